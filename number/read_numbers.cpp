#include "read_numbers.h"

#include "int_conversion.h"
#include "message_beep.h"
#include "number_file.h"
#include "utf8_prefix.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr std::string_view BeyondLastRecordSuffix = " (è l'ultimo)";

} // namespace

void ReadNumbers(std::string_view fileNameText, std::string_view positionText, const TTextSetter& setCountText,
                 const TTextSetter& setResultText)
{
    TNumberFile file; // closed by its destructor on every failure from here on
    file.Open(std::string(Utf8Prefix(fileNameText, FileNameCharacters)));
    // One length for the whole request, so that the count shown and the test against the position
    // agree even while a writer that ignores the lock changes the file.
    const std::uint64_t recordCount = file.RecordCount();
    setCountText(IntToStr(recordCount));

    const std::int32_t position = StrToInt(positionText);
    std::string_view suffix;
    if (std::cmp_greater(position, recordCount))
        suffix = BeyondLastRecordSuffix;

    std::int32_t number = 0;
    std::int32_t recordsRead = 0;
    // Before the last whole record the loop will reach, neither of its tests can end it, and what
    // those records hold is never shown: they are passed over unread, and the loop reads only the
    // record it ends on (and, past the last whole record, the 1 to 3 extra bytes, which fail).
    const std::uint64_t lastWholeRecordReached =
        position > 0 ? std::min(static_cast<std::uint64_t>(position), recordCount) : 0;
    if (lastWholeRecordReached > 1) {
        file.PassOver(lastWholeRecordReached - 1);
        recordsRead = static_cast<std::int32_t>(lastWholeRecordReached - 1);
    }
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
