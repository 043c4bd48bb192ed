/*
 * Turns a position text into a 32-bit number. StrToInt drops leading spaces and lets a "$" choose
 * between the hex and decimal readers; both check that the text is digits to its end before
 * converting, because from_chars would stop quietly at the first stray character. An empty result
 * from either becomes the one EConvertError, which quotes the text with its spaces.
 */
#include "int_conversion.h"

#include "exceptions.h"

#include <algorithm>
#include <optional>

namespace {

constexpr std::size_t MaxSignificantHexDigits = 8;

bool IsDecimalDigit(char character)
{
    return character >= '0' && character <= '9';
}

bool IsHexDigit(char character)
{
    return IsDecimalDigit(character) || (character >= 'a' && character <= 'f')
           || (character >= 'A' && character <= 'F');
}

bool IsDigitRun(std::string_view digits, bool (*isDigit)(char))
{
    return !digits.empty() && std::all_of(digits.begin(), digits.end(), isDigit);
}

std::optional<std::int32_t> HexValue(std::string_view digits)
{
    if (!IsDigitRun(digits, IsHexDigit))
        return std::nullopt;
    // Leading zeros don't count towards the limit: "$00000001F" leaves "1F", which is 31. For all
    // zeros the search gives npos, min turns it into an empty run, and bits stays 0.
    const auto significant = digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() > MaxSignificantHexDigits)
        return std::nullopt;
    std::uint32_t bits = 0;
    std::from_chars(significant.data(), significant.data() + significant.size(), bits, 16);
    return static_cast<std::int32_t>(bits);
}

std::optional<std::int32_t> DecimalValue(std::string_view signedDigits)
{
    const bool hasSign = signedDigits.starts_with('+') || signedDigits.starts_with('-');
    // One sign at most is skipped, so "+-5" fails here; past this check, from_chars would read it
    // as -5.
    if (!IsDigitRun(signedDigits.substr(hasSign ? 1 : 0), IsDecimalDigit))
        return std::nullopt;
    // from_chars reads a "-" itself but not a "+".
    const auto text = signedDigits.starts_with('+') ? signedDigits.substr(1) : signedDigits;
    std::int32_t value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc{})
        return std::nullopt; // outside the 32-bit range
    return value;
}

} // namespace

std::int32_t StrToInt(std::string_view text)
{
    const auto afterSpaces = text.substr(std::min(text.find_first_not_of(' '), text.size()));
    const auto value = afterSpaces.starts_with('$') ? HexValue(afterSpaces.substr(1)) : DecimalValue(afterSpaces);
    if (!value)
        throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
    return *value;
}
