#include "process_and_file_state.h"
#include "record_bytes.h"
#include "request_outcome.h"
#include "scoped_system_calls.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// Defined above Requests, whose rows copy it while the file's globals are initialized in order.
// The last value, -7, is what positions 10, 11 and 2147483647 show, and both ends of the 32-bit
// range are among the records.
const std::string TenRecords = RecordBytes({11, -1, std::numeric_limits<std::int32_t>::min(), 779868, 0,
                                            std::numeric_limits<std::int32_t>::max(), 3, -42, 256, -7});
// Two records of four bytes and two bytes more: ten bytes count as 2 records, and a read after the
// second finds only half a record.
const std::string TenBytes = RecordBytes({11, -1}) + "\x01\x02";

struct Request {
    const char* name;
    std::string file;
    std::string positionText;
    Events events;
    std::string failure; // empty when the request completes
};

class ReadNumbersTable : public testing::TestWithParam<Request> {};

TEST_P(ReadNumbersTable, ShowsCountThenResultThenBeepsAndLeavesTheFileAsItWas)
{
    const auto& row = GetParam();
    const TemporaryFolder folder;
    const std::string path = folder.WriteFile("numbers", row.file);
    const FileState before = StateOfFile(path);
    // Taken once the file is written and closed, so that a difference after the request comes from
    // the request.
    const std::size_t descriptorsBefore = OpenDescriptorCount();

    const auto outcome = RunRequest(path, row.positionText);

    EXPECT_EQ(outcome.events, row.events);
    EXPECT_EQ(outcome.failure, row.failure);
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "a descriptor was left open";
    EXPECT_FALSE(FileIsLockedAgainstWriters(path)) << "a lock was left on the file";
    EXPECT_EQ(StateOfFile(path), before) << "the file or its modification time changed";
}

const std::string NoFile; // an empty file

// clang-format off
const Request Requests[] = {
    {"first_record", TenRecords, "1", {"count 10", "result 11", "beep"}, ""},
    {"last_record_has_no_suffix", TenRecords, "10", {"count 10", "result -7", "beep"}, ""},
    {"one_past_the_last_shows_the_last_with_suffix", TenRecords, "11", {"count 10", "result -7 (è l'ultimo)", "beep"}, ""},
    {"far_past_the_last_is_the_same", TenRecords, "2147483647", {"count 10", "result -7 (è l'ultimo)", "beep"}, ""},
    {"hex_position", TenRecords, "$A", {"count 10", "result -7", "beep"}, ""},
    {"plus_sign_position", TenRecords, "+3", {"count 10", "result -2147483648", "beep"}, ""},
    {"leading_spaces_position", TenRecords, "  7", {"count 10", "result 3", "beep"}, ""},
    {"position_zero_shows_no_number", TenRecords, "0", {"count 10", "result ", "beep"}, ""},
    {"negative_position_shows_no_number", TenRecords, "-5", {"count 10", "result ", "beep"}, ""},
    {"hex_minus_one_is_a_negative_position", TenRecords, "$FFFFFFFF", {"count 10", "result ", "beep"}, ""},
    {"trailing_space_fails_after_the_count", TenRecords, "7 ", {"count 10"},
     "EConvertError '7 ' is not a valid integer value"},
    {"empty_position_fails_after_the_count", TenRecords, "", {"count 10"},
     "EConvertError '' is not a valid integer value"},
    {"empty_file_shows_only_the_suffix", NoFile, "1", {"count 0", "result  (è l'ultimo)", "beep"}, ""},
    {"empty_file_at_zero_shows_nothing", NoFile, "0", {"count 0", "result ", "beep"}, ""},
    {"extra_bytes_after_the_last_record_are_not_read_at_the_count", TenBytes, "2", {"count 2", "result -1", "beep"}, ""},
    {"extra_bytes_fail_one_past_the_last_record", TenBytes, "3", {"count 2"},
     "EInOutError 100 Read beyond end of file"},
    {"extra_bytes_fail_far_past_the_last_record", TenBytes, "50", {"count 2"},
     "EInOutError 100 Read beyond end of file"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Request, ReadNumbersTable, testing::ValuesIn(Requests),
                         [](const auto& info) { return std::string(info.param.name); });

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "è" is C3 A8 and counts one.
// This is right for well-formed text only.
std::size_t CharacterCount(std::string_view text)
{
    std::size_t characters = 0;
    for (const char byte : text)
        characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return characters;
}

TEST(ReadNumbersFileName, OnlyTheFirstFiftyCharactersNameTheFile)
{
    const TemporaryFolder folder;
    std::string name = "numeri-";
    // Each "è" adds one character, so the loop stops at exactly 50, while the path has more than
    // 50 bytes. A cut by bytes would name another file.
    while (CharacterCount(folder.PathOf(name)) < 50)
        name += "è";
    const std::string path = folder.WriteFile(name, RecordBytes({779868}));
    ASSERT_EQ(CharacterCount(path), 50u);

    // With the ten extra characters kept, the path would name a file that does not exist, so a
    // result proves the cut.
    const auto outcome = RunRequest(path + "€€€€€€€€€€", "1");
    EXPECT_EQ(outcome.events, (Events{"count 1", "result 779868", "beep"}));
    EXPECT_EQ(outcome.failure, "");
}

TEST(ReadNumbersFileName, BytesOfNoCharacterCountOneEachSoTheNameOpenedStaysShort)
{
    std::vector<std::string> opened;
    TSystemCalls calls = RealSystemCalls();
    // The capture copies the real openFile before the assignment replaces it, so the recorder can
    // still pass each call on.
    calls.openFile = [&opened, open = calls.openFile](const char* path, int flags) {
        opened.emplace_back(path);
        return open(path, flags);
    };
    const ScopedSystemCalls recording(std::move(calls));

    // One lead byte with ten thousand continuation bytes after it is no character at all.
    const auto outcome = RunRequest("\xF0" + std::string(10000, '\x80'), "1");

    // F0 followed by 80 starts no well-formed sequence, so each byte counts as one character: 1 +
    // 49 = 50 bytes reach open.
    EXPECT_EQ(opened, (std::vector<std::string>{"\xF0" + std::string(49, '\x80')}));
    EXPECT_EQ(outcome.failure, "EInOutError 2 File not found");
}

} // namespace
