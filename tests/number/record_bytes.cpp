#include "record_bytes.h"

std::string RecordBytes(const std::vector<std::int32_t>& numbers)
{
    std::string bytes;
    for (const std::int32_t number : numbers) {
        const auto bits = static_cast<std::uint32_t>(number);
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((bits >> shift) & 0xFF);
    }
    return bytes;
}
