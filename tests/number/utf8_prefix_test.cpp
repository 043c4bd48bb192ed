#include "number/utf8_prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeated(std::string_view piece, int times)
{
    std::string text;
    while (times-- > 0)
        text += piece;
    return text;
}

struct PrefixCase {
    const char* name;
    std::string text;
    std::string expected; // the first 50 characters
};

TEST(Utf8Prefix, TakesFiftyCharactersNeverHalfOfOne)
{
    const std::string ascii49 = Repeated("a", 49);
    const PrefixCase rows[] = {
        {"empty", "", ""},
        {"shorter", "abc", "abc"},
        {"exactly_fifty", Repeated("a", 50), Repeated("a", 50)},
        {"sixty_ascii", Repeated("a", 60), Repeated("a", 50)},
        {"two_byte_characters", Repeated("è", 60), Repeated("è", 50)},
        {"three_byte_character_last", ascii49 + "€" + "tail", ascii49 + "€"},
        {"four_byte_character_last", ascii49 + "😀" + "tail", ascii49 + "😀"},
        {"four_byte_character_first_past", Repeated("a", 50) + "😀", Repeated("a", 50)},
        {"mixed_widths", Repeated("aè€😀", 20), Repeated("aè€😀", 12) + "aè"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Utf8Prefix(row.text, 50), row.expected) << row.name;
}

} // namespace
