/*
 * Compares StrToInt with a second, simpler parser on a large set of texts. The texts are numbers
 * around the limits of the ranges, followed by random jumbles and near-valid numbers from
 * TextMaker. Both sides are brought to an optional value, empty for a refused text, so one
 * comparison covers values and refusals. A final count makes sure that neither answer was rare.
 */
#include "number/exceptions.h"
#include "number/int_conversion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Written apart from StrToInt on purpose: one character at a time, the value kept in 64 bits and
// checked against the bounds after every digit.
std::optional<std::int32_t> ReferenceValue(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && text[i] == '$') {
        ++i;
        // A lone "$" has no digits and is refused.
        if (i == text.size())
            return std::nullopt;
        std::uint64_t bits = 0;
        for (; i < text.size(); ++i) {
            const char c = text[i];
            int digit;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                return std::nullopt;
            bits = bits * 16 + static_cast<std::uint64_t>(digit);
            // Checked after each digit, so bits never passes 36 bits and cannot overflow, however
            // long the text is. Leading zeros do no harm: "$0000FFFFFFFF" is accepted.
            if (bits > 0xFFFF'FFFFu)
                return std::nullopt;
        }
        // Hex texts name the 32 bits, not a signed amount: "$FFFFFFFF" gives -1 and "$80000000"
        // gives -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Refuses the empty text, spaces alone and a sign with nothing after it.
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        magnitude = magnitude * 10 + (text[i] - '0');
        // The limit is one above the largest positive value because "-2147483648" is valid. The
        // check after the sign is applied then refuses "2147483648".
        if (magnitude > 2147483648)
            return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > 2147483647)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Turns the exception into an empty optional and checks its message on the way, so each refused
// text also tests the wording, with the text quoted unchanged, spaces and zero bytes included.
std::optional<std::int32_t> StrToIntValue(const std::string& text)
{
    try {
        return StrToInt(text);
    } catch (const EConvertError& failure) {
        EXPECT_EQ(failure.Message(), "'" + text + "' is not a valid integer value");
        return std::nullopt;
    }
}

class TextMaker {
public:
    // Characters of every kind the syntax tells apart, digits most often.
    std::string Jumble()
    {
        static constexpr char Alphabet[] = "0123456789012345678901234567890123456789abcdefABCDEF  +-$\t\0xg.,";
        // The length is given because the alphabet holds a zero byte, at which a plain C string
        // would end. Only the closing terminator is left off.
        static constexpr std::string_view Characters(Alphabet, sizeof Alphabet - 1);
        std::string text;
        for (int length = Between(0, 12); length > 0; --length)
            text += Characters[Between(0, Characters.size() - 1)];
        return text;
    }

    // Near-valid numbers: a prefix, zeros, digits, sometimes something after them.
    std::string NearNumber()
    {
        // Repeated entries raise the odds: no prefix and "$" come up twice as often as "+". "-$"
        // and "+$" are there to be refused.
        static const std::vector<std::string> Prefixes = {"", "", "+", "-", "$", "$", "-$", "+$", " "};
        static const std::vector<std::string> Endings = {"", "", "", "", " ", "\t", "x", std::string(1, '\0')};
        const bool hex = Between(0, 1) == 1;
        const std::string_view digits = hex ? "0123456789abcdefABCDEF" : "0123456789";
        std::string text(Between(0, 3), ' ');
        text += Pick(Prefixes);
        // One time in four, up to twelve zeros make the text longer than a valid number usually is
        // without changing its value.
        text += std::string(Between(0, 3) == 0 ? Between(1, 12) : 0, '0');
        for (int length = Between(0, 11); length > 0; --length)
            text += digits[Between(0, digits.size() - 1)];
        text += Pick(Endings);
        return text;
    }

private:
    int Between(std::size_t lowest, std::size_t highest)
    {
        // Both ends are included, so callers pass size() - 1 for an index, and the choices must
        // not be empty.
        return static_cast<int>(std::uniform_int_distribution<std::size_t>(lowest, highest)(random_));
    }

    const std::string& Pick(const std::vector<std::string>& choices) { return choices[Between(0, choices.size() - 1)]; }

    // A fixed seed gives the same texts on each run, so a mismatch can be repeated.
    std::mt19937_64 random_{20261218};
};

// Each value near the edges of the two ranges, written as decimal and as hex with and without
// leading zeros.
std::vector<std::string> BoundaryTexts()
{
    std::vector<std::int64_t> values;
    // The edges are the signed limits, the unsigned limit and the value after it, numbers of ten
    // and eleven decimal digits, and 68719476735, which is nine F digits in hex. Two steps either
    // way put values on both sides of each.
    for (const std::int64_t edge :
         {0LL, 2147483647LL, -2147483648LL, 4294967295LL, 4294967296LL, 1000000000LL, 10000000000LL, 68719476735LL}) {
        for (std::int64_t step = -2; step <= 2; ++step) {
            values.push_back(edge + step);
            values.push_back(-(edge + step));
        }
    }
    std::vector<std::string> texts;
    for (const std::int64_t value : values) {
        const std::string decimal = std::to_string(value);
        texts.push_back(decimal);
        texts.push_back("  " + decimal);
        if (value >= 0) {
            texts.push_back("+" + decimal);
            texts.push_back("000" + decimal);
            char hex[32];
            std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(value));
            texts.push_back(std::string("$") + hex);
            texts.push_back(std::string("$0000") + hex);
            std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(value));
            texts.push_back(std::string("$") + hex);
        } else {
            // substr(1) drops the minus sign so that the zeros go after it: -5 becomes "-0005".
            texts.push_back("-000" + decimal.substr(1));
        }
    }
    return texts;
}

TEST(StrToIntDifferential, AgreesWithAReferenceModelOnRandomAndBoundaryTexts)
{
    std::vector<std::string> texts = BoundaryTexts();
    TextMaker maker;
    for (int i = 0; i < 100000; ++i) {
        texts.push_back(maker.Jumble());
        texts.push_back(maker.NearNumber());
    }

    std::size_t accepted = 0;
    for (const auto& text : texts) {
        const auto expected = ReferenceValue(text);
        const auto actual = StrToIntValue(text);
        // Stops at the first mismatch, as one fault could otherwise print thousands of failures.
        ASSERT_EQ(actual, expected) << "text '" << text << "'";
        accepted += expected.has_value();
    }
    // Guards the generator: both answers must come up often enough to compare.
    EXPECT_GT(accepted, texts.size() / 10);
    // With nearly everything accepted, refusals would hardly be tested; the line above guards the
    // opposite case.
    EXPECT_LT(accepted, texts.size() * 9 / 10);
}

} // namespace
