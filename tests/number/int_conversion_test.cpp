#include "number/exceptions.h"
#include "number/int_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace {

using namespace std::string_literals;

constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();

struct PositionText {
    const char* name;
    std::string text;
    std::optional<std::int32_t> value; // none: the text is rejected
};

class StrToIntTable : public testing::TestWithParam<PositionText> {};

TEST_P(StrToIntTable, AcceptsExactlyThePositionSyntax)
{
    const auto& row = GetParam();
    if (row.value) {
        EXPECT_EQ(StrToInt(row.text), *row.value);
        return;
    }
    try {
        const std::int32_t value = StrToInt(row.text);
        ADD_FAILURE() << "accepted as " << value;
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.Message(), "'" + row.text + "' is not a valid integer value");
    }
}

// clang-format off
const PositionText PositionTexts[] = {
    {"digits", "7", 7},
    {"leading_spaces", "  7", 7},
    {"many_leading_spaces", "        12", 12},
    {"plus_sign", "+3", 3},
    {"minus_sign", "-3", -3},
    {"spaces_then_sign", "  -12", -12},
    {"leading_zeros", "007", 7},
    {"minus_zero", "-0", 0},
    {"plus_zero", "+0", 0},
    {"largest", "2147483647", Largest},
    {"smallest", "-2147483648", Smallest},
    {"largest_with_many_leading_zeros", "0000000000002147483647", Largest},
    {"smallest_with_many_leading_zeros", "-0000000000002147483648", Smallest},
    {"hex_upper_case", "$A", 10},
    {"hex_lower_case", "$a", 10},
    {"hex_mixed_case", "$fF", 255},
    {"hex_eight_digits_is_negative", "$FFFFFFFF", -1},
    {"hex_smallest", "$80000000", Smallest},
    {"hex_largest", "$7FFFFFFF", Largest},
    {"hex_leading_zeros_do_not_count", "$0000000000FFFFFFFF", -1},
    {"hex_zero", "$0", 0},
    {"hex_only_zeros", "$0000000000000", 0},
    {"spaces_then_hex", "  $10", 16},

    {"empty_is_rejected", "", std::nullopt},
    {"only_spaces_are_rejected", "   ", std::nullopt},
    {"plus_alone_is_rejected", "+", std::nullopt},
    {"minus_alone_is_rejected", "-", std::nullopt},
    {"dollar_alone_is_rejected", "$", std::nullopt},
    {"minus_before_dollar_is_rejected", "-$5", std::nullopt},
    {"plus_before_dollar_is_rejected", "+$5", std::nullopt},
    {"sign_after_dollar_is_rejected", "$-5", std::nullopt},
    {"trailing_space_is_rejected", "7 ", std::nullopt},
    {"trailing_space_after_hex_is_rejected", "$7 ", std::nullopt},
    {"leading_tab_is_rejected", "\t7", std::nullopt},
    {"trailing_tab_is_rejected", "7\t", std::nullopt},
    {"space_after_sign_is_rejected", "- 7", std::nullopt},
    {"space_after_dollar_is_rejected", "$ 7", std::nullopt},
    {"two_signs_are_rejected", "+-5", std::nullopt},
    {"two_minus_signs_are_rejected", "--5", std::nullopt},
    {"one_past_largest_is_rejected", "2147483648", std::nullopt},
    {"one_past_smallest_is_rejected", "-2147483649", std::nullopt},
    {"far_past_largest_is_rejected", "99999999999999999999", std::nullopt},
    {"hex_nine_significant_digits_are_rejected", "$100000000", std::nullopt},
    {"c_hex_prefix_is_rejected", "0x10", std::nullopt},
    {"hex_digits_without_dollar_are_rejected", "1A", std::nullopt},
    {"hex_letter_past_f_is_rejected", "$G", std::nullopt},
    {"embedded_nul_is_rejected", "1\0"s "2", std::nullopt},
    {"trailing_nul_is_rejected", "7\0"s, std::nullopt},
    {"decimal_point_is_rejected", "1.0", std::nullopt},
    {"digit_grouping_is_rejected", "1,000", std::nullopt},
    {"no_break_space_is_rejected", "\u00A07", std::nullopt},
    {"fullwidth_digit_is_rejected", "\uFF17", std::nullopt},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(PositionText, StrToIntTable, testing::ValuesIn(PositionTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IntToStr, WritesPlainDecimal)
{
    EXPECT_EQ(IntToStr(std::int32_t{0}), "0");
    EXPECT_EQ(IntToStr(std::int32_t{779868}), "779868");
    EXPECT_EQ(IntToStr(std::int32_t{-1}), "-1");
    EXPECT_EQ(IntToStr(Smallest), "-2147483648");
    EXPECT_EQ(IntToStr(Largest), "2147483647");
    EXPECT_EQ(IntToStr(std::uint64_t{1073741826}), "1073741826");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::uint64_t>::max()), "18446744073709551615");
}

} // namespace
