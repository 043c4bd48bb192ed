/*
 * Cuts a text after a number of characters without splitting a UTF-8 sequence. Utf8Prefix steps
 * through the text by the lengths Utf8SequenceLength reports, where 0 means no valid sequence
 * starts there.
 */
#include "utf8_prefix.h"

namespace {

bool InRange(char byte, unsigned char low, unsigned char high)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= low && value <= high;
}

} // namespace

std::size_t Utf8SequenceLength(std::string_view text)
{
    if (text.empty())
        return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Some lead bytes narrow the second byte's range: E0 and F0 to refuse overlong forms such as
    // E0 80 80, ED to refuse surrogates, F4 to stay within U+10FFFF.
    unsigned char secondLow = 0x80, secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            secondLow = 0xA0;
        else if (lead == 0xED)
            secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            secondLow = 0x90;
        else if (lead == 0xF4)
            secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (text.size() < length || !InRange(text[1], secondLow, secondHigh))
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (!InRange(text[i], 0x80, 0xBF))
            return 0;
    return length;
}

std::string_view Utf8Prefix(std::string_view text, std::size_t characters)
{
    std::size_t end = 0;
    for (std::size_t taken = 0; taken < characters && end < text.size(); ++taken) {
        const std::size_t length = Utf8SequenceLength(text.substr(end));
        // An invalid byte counts as one character, which also keeps the loop moving.
        end += length > 0 ? length : 1;
    }
    return text.substr(0, end);
}
