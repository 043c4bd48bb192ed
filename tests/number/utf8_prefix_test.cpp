#include "number/utf8_prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Joins copies of the piece; zero or fewer times gives an empty text.
std::string Repeated(std::string_view piece, int times)
{
    std::string text;
    while (times-- > 0)
        text += piece;
    return text;
}

// Eight characters: U+0080, U+07FF, U+0800, U+D7FF, U+E000, U+FFFF, U+10000 and U+10FFFF.
const std::string WellFormedEdges =
    "\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF";

struct PrefixCase {
    const char* name;
    std::string text;
    std::string expected; // the first 50 characters
};

TEST(Utf8Prefix, TakesFiftyCharactersNeverHalfOfOneAndEachBrokenByteAsOne)
{
    const std::string ascii48 = Repeated("a", 48);
    const std::string ascii49 = ascii48 + "a";
    // clang-format off
    const PrefixCase rows[] = {
        {"empty", "", ""},
        {"shorter", "abc", "abc"},
        {"exactly_fifty", Repeated("a", 50), Repeated("a", 50)},
        {"sixty_ascii", Repeated("a", 60), Repeated("a", 50)},
        {"two_byte_characters", Repeated("è", 60), Repeated("è", 50)},
        {"three_byte_character_last", ascii49 + "€" + "tail", ascii49 + "€"},
        {"four_byte_character_last", ascii49 + "😀" + "tail", ascii49 + "😀"},
        {"four_byte_character_first_past", Repeated("a", 50) + "😀", Repeated("a", 50)},
        // The first and last code point of each width and each side of the surrogates and U+10FFFF.
        {"edges_of_well_formed_sequences", "aa" + Repeated(WellFormedEdges, 10), "aa" + Repeated(WellFormedEdges, 6)},
        {"mixed_widths", Repeated("aè€😀", 20), Repeated("aè€😀", 12) + "aè"},
        // Each byte that is not part of a well-formed sequence is a character of its own.
        {"lead_byte_then_ten_thousand_continuation_bytes", "\xF0" + Repeated("\x80", 10000),
         "\xF0" + Repeated("\x80", 49)},
        {"two_byte_character_then_stray_continuation_bytes", "è" + Repeated("\x80", 100),
         "è" + Repeated("\x80", 49)},
        {"stray_continuation_bytes", Repeated("\x80", 60), Repeated("\x80", 50)},
        {"overlong_forms", Repeated("\xC0\x80", 30), Repeated("\xC0\x80", 25)},
        {"largest_overlong_two_byte_form", Repeated("\xC1\xBF", 30), Repeated("\xC1\xBF", 25)},
        {"largest_overlong_three_byte_form", Repeated("\xE0\x9F\xBF", 20), Repeated("\xE0\x9F\xBF", 16) + "\xE0\x9F"},
        {"largest_overlong_four_byte_form", Repeated("\xF0\x8F\xBF\xBF", 20), Repeated("\xF0\x8F\xBF\xBF", 12) + "\xF0\x8F"},
        {"encoded_surrogates", Repeated("\xED\xA0\x80", 20), Repeated("\xED\xA0\x80", 16) + "\xED\xA0"},
        {"past_the_last_code_point", Repeated("\xF4\x90\x80\x80", 20), Repeated("\xF4\x90\x80\x80", 12) + "\xF4\x90"},
        {"bytes_that_never_start_a_character", Repeated("\xFE\xFF\xF5", 20), Repeated("\xFE\xFF\xF5", 16) + "\xFE\xFF"},
        {"sequence_cut_short_by_a_letter", ascii48 + "\xE2\x82" + "abc", ascii48 + "\xE2\x82"},
        {"sequence_cut_short_by_the_end", ascii49 + "\xF0\x9F\x98", ascii49 + "\xF0"},
        {"well_formed_after_a_broken_byte", "\xFF" + ascii48 + "😀" + "tail", "\xFF" + ascii48 + "😀"},
    };
    // clang-format on
    for (const auto& row : rows)
        EXPECT_EQ(Utf8Prefix(row.text, 50), row.expected) << row.name;
}

} // namespace
