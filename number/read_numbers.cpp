#include "read_numbers.h"

#include "int_conversion.h"
#include "message_beep.h"
#include "number_file.h"
#include "utf8_prefix.h"

#include <cstdint>
#include <utility>

namespace {

constexpr std::size_t FileNameCharacters = 50;
constexpr std::string_view BeyondLastRecordSuffix = " (è l'ultimo)";

} // namespace

void ReadNumbers(std::string_view fileNameText, std::string_view positionText,
                 const TextSetter& setCountText, const TextSetter& setResultText)
{
    TNumberFile file; // closed by its destructor on every failure from here on
    file.Open(std::string(Utf8Prefix(fileNameText, FileNameCharacters)));
    setCountText(IntToStr(file.RecordCount()));

    const std::int32_t position = StrToInt(positionText);
    std::string_view suffix;
    if (std::cmp_greater(position, file.RecordCount()))
        suffix = BeyondLastRecordSuffix;

    std::int32_t number = 0;
    std::int32_t recordsRead = 0;
    while (!file.AtEnd() && recordsRead < position) {
        ++recordsRead;
        file.ReadNext(number);
    }
    file.Close();

    // With no record read there is no number to show: never one the file does not hold.
    std::string result = recordsRead > 0 ? IntToStr(number) : std::string();
    result += suffix;
    setResultText(result);
    MessageBeep();
}
