#include "utf8_prefix.h"

namespace {

bool IsContinuationByte(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

std::string_view Utf8Prefix(std::string_view text, std::size_t characters)
{
    std::size_t charactersStarted = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A stray continuation byte at the very start still begins a character of its own.
        if (i > 0 && IsContinuationByte(text[i]))
            continue;
        if (charactersStarted == characters)
            return text.substr(0, i);
        ++charactersStarted;
    }
    return text;
}
