#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

// The number a position text stands for. Accepted, and nothing else: any number of leading spaces,
// then either an optional sign and decimal digits within the 32-bit signed range, or "$" and hex
// digits of which at most 8 are significant, their 32 bits taken as they are ("$FFFFFFFF" is -1).
// Anything else fails with EConvertError "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

// Plain decimal: "-" before a negative value, no leading zeros, grouping or plus sign.
template <std::integral Integer>
std::string IntToStr(Integer value)
{
    char digits[std::numeric_limits<Integer>::digits10 + 2];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    return std::string(digits, end);
}
