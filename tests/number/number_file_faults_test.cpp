// Faults a real file system will not produce on demand, put into the number file's system calls.
#include "number/exceptions.h"
#include "number/int_conversion.h"
#include "number/number_file.h"
#include "process_and_file_state.h"
#include "record_bytes.h"
#include "request_outcome.h"
#include "scoped_system_calls.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sys/types.h>

namespace {

using Events = std::vector<std::string>;

constexpr std::size_t RecordsInFile = 1000;

// Distinct values, so that a record read from the wrong place shows.
std::vector<std::int32_t> Numbers(std::size_t count)
{
    std::vector<std::int32_t> numbers;
    // The multiplier is odd, so the products stay distinct when cut to 32 bits. The first,
    // 2654435761, becomes -1640531535 as a signed number, so negative values occur as well.
    for (std::size_t k = 1; k <= count; ++k)
        numbers.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(k * 2654435761u)));
    return numbers;
}

class NumberFileFaults : public testing::Test {
protected:
    // Members are initialised in the order declared, and path_ needs the other two: the folder to
    // write into and the numbers to write. The file is 4002 bytes long, 1000 records and two bytes
    // that make no record, so its end is not on a record boundary.
    const TemporaryFolder folder_;
    const std::vector<std::int32_t> numbers_ = Numbers(RecordsInFile);
    const std::string path_ = folder_.WriteFile("numbers", RecordBytes(numbers_) + "\x01\x02");
};

enum class SystemCall { Open, Lock, Status, Read, Close };

struct Fault {
    SystemCall call;
    int onCall; // the first call of that kind is 1
    int errorNumber;
};

// The real calls, but the chosen one fails once. A failing close still closes, as Linux's does.
TSystemCalls WithFault(const Fault& fault)
{
    const TSystemCalls real = RealSystemCalls();
    // Each lambda below holds its own copy of failsNow. The shared pointer makes all copies
    // advance one count, which lives as long as the last of them.
    const auto callsSeen = std::make_shared<int>(0);
    const auto failsNow = [fault, callsSeen](SystemCall call) {
        // Calls of another kind leave the count alone, because the first test ends the condition.
        // With {Read, 2, EIO} the first read goes through at count 1, the second fails at count 2,
        // and later reads go through again, since the count no longer equals 2.
        if (call != fault.call || ++*callsSeen != fault.onCall)
            return false;
        errno = fault.errorNumber;
        return true;
    };
    TSystemCalls faulty = real;
    faulty.openFile = [=](const char* path, int flags) {
        return failsNow(SystemCall::Open) ? -1 : real.openFile(path, flags);
    };
    faulty.setLock = [=](int descriptor, struct flock* lock) {
        return failsNow(SystemCall::Lock) ? -1 : real.setLock(descriptor, lock);
    };
    faulty.fileStatus = [=](int descriptor, struct stat* status) {
        return failsNow(SystemCall::Status) ? -1 : real.fileStatus(descriptor, status);
    };
    faulty.readAt = [=](int descriptor, void* buffer, std::size_t size, off_t offset) {
        return failsNow(SystemCall::Read) ? ssize_t{-1} : real.readAt(descriptor, buffer, size, offset);
    };
    faulty.closeFile = [=](int descriptor) {
        // The real close comes first, so the descriptor is gone even when failure is reported, and
        // a close that succeeds or fails cannot disturb the errno that failsNow sets afterwards.
        const int result = real.closeFile(descriptor);
        return failsNow(SystemCall::Close) ? -1 : result;
    };
    return faulty;
}

// completes chooses which expectations apply. When it is true the request must run to its beep in
// spite of the fault, and eventsOnFailure and failure are not looked at.
struct FailingCall {
    const char* name;
    Fault fault;
    std::string positionText;
    bool completes;
    Events eventsOnFailure;
    std::string failure;
};

const std::string CountEvent = "count " + IntToStr(RecordsInFile);
// 2147483647 in hexadecimal, the largest 32-bit signed integer and so a position far beyond the
// 1000 records.
const std::string ToTheEnd = "$7FFFFFFF";

// clang-format off
const FailingCall FailingCalls[] = {
    {"look_up_with_the_system_out_of_descriptors", {SystemCall::Open, 1, ENFILE}, "1", false, {}, "EInOutError 4 Too many open files"},
    {"file_kind_unreadable", {SystemCall::Status, 1, EIO}, "1", false, {}, "EInOutError 5 I/O error 5"},
    {"open_on_a_read_only_medium", {SystemCall::Open, 2, EROFS}, "1", false, {}, "EInOutError 5 File access denied"},
    {"open_with_the_system_out_of_descriptors", {SystemCall::Open, 2, ENFILE}, "1", false, {}, "EInOutError 4 Too many open files"},
    {"open_of_an_executable_in_use", {SystemCall::Open, 2, ETXTBSY}, "1", false, {}, "EInOutError 5 File access denied"},
    {"open_with_an_input_output_error", {SystemCall::Open, 2, EIO}, "1", false, {}, "EInOutError 5 I/O error 5"},
    {"open_without_proc_opens_the_name", {SystemCall::Open, 2, ENOENT}, "1", true, {}, ""},
    {"file_system_without_locks", {SystemCall::Lock, 1, ENOLCK}, "1", true, {}, ""},
    {"kernel_without_open_file_locks", {SystemCall::Lock, 1, EINVAL}, "1", true, {}, ""},
    {"lock_not_supported", {SystemCall::Lock, 1, EOPNOTSUPP}, "1", true, {}, ""},
    {"lock_not_implemented", {SystemCall::Lock, 1, ENOSYS}, "1", true, {}, ""},
    {"lock_held_by_a_writer", {SystemCall::Lock, 1, EAGAIN}, "1", false, {}, "EInOutError 11 I/O error 11"},
    {"lock_held_by_a_writer_said_the_other_way", {SystemCall::Lock, 1, EACCES}, "1", false, {}, "EInOutError 11 I/O error 11"},
    {"lock_failing_otherwise", {SystemCall::Lock, 1, EBADF}, "1", false, {}, "EInOutError 9 I/O error 9"},
    {"length_unreadable", {SystemCall::Status, 2, EOVERFLOW}, "1", false, {}, "EInOutError 75 I/O error 75"},
    {"length_is_asked_for_once", {SystemCall::Status, 3, EIO}, "1", true, {}, ""},
    {"read_error_at_the_first_read", {SystemCall::Read, 1, EIO}, "1", false, {CountEvent}, "EInOutError 5 I/O error 5"},
    {"read_error_at_the_last_record", {SystemCall::Read, 1, EIO}, IntToStr(RecordsInFile), false, {CountEvent},
     "EInOutError 5 I/O error 5"},
    {"read_error_at_the_extra_bytes_past_the_last_record", {SystemCall::Read, 2, EIO}, ToTheEnd, false, {CountEvent},
     "EInOutError 5 I/O error 5"},
    {"read_error_past_the_position_is_never_met", {SystemCall::Read, 2, EIO}, "1", true, {}, ""},
    // The first close is the one of the name looked up, which has nothing to report.
    {"close_error_of_the_looked_up_name_is_no_failure", {SystemCall::Close, 1, EIO}, "1", true, {}, ""},
    {"close_error_after_reading", {SystemCall::Close, 2, EIO}, "1", false, {CountEvent}, "EInOutError 5 I/O error 5"},
    {"close_error_while_a_bad_position_unwinds", {SystemCall::Close, 2, EIO}, "x", false, {CountEvent},
     "EConvertError 'x' is not a valid integer value"},
    {"close_interrupted_has_still_closed", {SystemCall::Close, 2, EINTR}, "1", true, {}, ""},
};
// clang-format on

class FailingCallTable : public NumberFileFaults, public testing::WithParamInterface<FailingCall> {};

// Takes the file's state and the descriptor count, runs one request with the row's fault in place,
// then checks both what the request showed and that the measurements are unchanged. The same
// leftover checks apply whether the request completes or fails.
TEST_P(FailingCallTable, StopsTheRequestWithItsFailureAndLeavesNothingBehind)
{
    const auto& row = GetParam();
    const FileState before = StateOfFile(path_);
    const std::size_t descriptorsBefore = OpenDescriptorCount();

    RequestOutcome outcome;
    {
        // The faulty calls are confined to this block, and outcome is declared outside it so that
        // the checks can follow once the block has ended.
        const ScopedSystemCalls faulty(WithFault(row.fault));
        outcome = RunRequest(path_, row.positionText);
    }

    if (row.completes) {
        // The rows that complete all ask for position 1, hence the first number. A completing row
        // with another position would need its own expected number here.
        EXPECT_EQ(outcome.events, (Events{CountEvent, "result " + IntToStr(numbers_[0]), "beep"}));
        EXPECT_EQ(outcome.failure, "");
    } else {
        EXPECT_EQ(outcome.events, row.eventsOnFailure);
        EXPECT_EQ(outcome.failure, row.failure);
    }
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore) << "a descriptor was left open";
    EXPECT_FALSE(FileIsLockedAgainstWriters(path_)) << "a lock was left on the file";
    EXPECT_EQ(StateOfFile(path_), before);
}

// GoogleTest builds test names from these, so each name in the table must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fault, FailingCallTable, testing::ValuesIn(FailingCalls),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NumberFileFaults, InterruptedCallsAreRetried)
{
    const TSystemCalls real = RealSystemCalls();
    // Every call is interrupted once before it goes through.
    const auto interruptNext = std::make_shared<bool>(true);
    // The flag is flipped before it is tested. It starts true, so the first call finds false and
    // fails with EINTR, the second finds true and goes through, and so on. Open, lock and read
    // share the one flag, which keeps in step only if each interrupted call is repeated before
    // another kind is made.
    const auto interrupted = [interruptNext] {
        *interruptNext = !*interruptNext;
        if (*interruptNext)
            return false;
        errno = EINTR;
        return true;
    };
    // Status and close stay real. An interrupted close must not be repeated, because Linux has
    // already released the descriptor; the close_interrupted_has_still_closed row covers that
    // case.
    TSystemCalls interrupting = real;
    interrupting.openFile = [=](const char* path, int flags) {
        return interrupted() ? -1 : real.openFile(path, flags);
    };
    interrupting.setLock = [=](int descriptor, struct flock* lock) {
        return interrupted() ? -1 : real.setLock(descriptor, lock);
    };
    interrupting.readAt = [=](int descriptor, void* buffer, std::size_t size, off_t offset) {
        return interrupted() ? ssize_t{-1} : real.readAt(descriptor, buffer, size, offset);
    };
    const std::size_t descriptorsBefore = OpenDescriptorCount();

    RequestOutcome outcome;
    {
        const ScopedSystemCalls faulty(interrupting);
        outcome = RunRequest(path_, IntToStr(RecordsInFile));
    }
    EXPECT_EQ(outcome.events, (Events{CountEvent, "result " + IntToStr(numbers_.back()), "beep"}));
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
}

// As a limit this never cuts a read short: the smaller of it and the requested size is the
// requested size.
constexpr std::size_t Whole = std::numeric_limits<std::size_t>::max();

struct Delivery {
    const char* name;
    // Must hold at least one limit, as its size is used as a divisor, and no limit may be 0, since
    // a read that returns 0 means the end of the file. With {1, Whole} a four-byte record comes as
    // one byte and then the three still wanted.
    std::vector<std::size_t> byteLimits; // each read delivers at most the next of these, in turn
};

// clang-format off
const Delivery Deliveries[] = {
    {"one_byte_at_a_time", {1}},
    {"two_bytes_at_a_time", {2}},
    {"three_bytes_at_a_time", {3}},
    {"one_byte_then_the_rest", {1, Whole}},
    {"two_bytes_then_the_rest", {2, Whole}},
    {"three_bytes_then_the_rest", {3, Whole}},
    {"whole_record_then_three_bytes", {Whole, 3}},
};
// clang-format on

class ShortDeliveryTable : public NumberFileFaults, public testing::WithParamInterface<Delivery> {};

TSystemCalls Stingy(const std::vector<std::size_t>& byteLimits)
{
    const TSystemCalls real = RealSystemCalls();
    const auto readsDone = std::make_shared<std::size_t>(0);
    TSystemCalls stingy = real;
    stingy.readAt = [=](int descriptor, void* buffer, std::size_t size, off_t offset) {
        // The limits are used in a cycle, starting with the first. The count belongs to this set
        // of calls and not to a file, so a second request made under the same calls carries on in
        // the cycle where the previous one stopped.
        const std::size_t limit = byteLimits[(*readsDone)++ % byteLimits.size()];
        return real.readAt(descriptor, buffer, std::min(size, limit), offset);
    };
    return stingy;
}

// A record the system delivers in pieces is put back together.
TEST_P(ShortDeliveryTable, RecordsCutBetweenReadsAreWhole)
{
    const ScopedSystemCalls faulty(Stingy(GetParam().byteLimits));

    TNumberFile file;
    file.Open(path_);
    ASSERT_EQ(file.RecordCount(), RecordsInFile);
    std::vector<std::int32_t> records;
    std::int32_t number = 0;
    // The size bound is what ends this loop. The two extra bytes keep AtEnd false after record
    // 1000, and one more ReadNext would throw here instead of in the check below.
    while (records.size() < RecordsInFile && !file.AtEnd()) {
        file.ReadNext(number);
        records.push_back(number);
    }
    EXPECT_TRUE(records == numbers_) << "the records read differ from the file's";
    ASSERT_FALSE(file.AtEnd()) << "the two extra bytes were not counted as unread";
    try {
        // The two bytes arrive, but the record cannot be filled, so this must throw. The line
        // after it is reached only when it did not.
        file.ReadNext(number);
        ADD_FAILURE() << "two bytes were read as a record";
    } catch (const EInOutError& failure) {
        EXPECT_EQ(failure.ErrorCode(), 100);
    }
    file.Close();
}

TEST_P(ShortDeliveryTable, RequestShowsTheRecordAtItsPosition)
{
    const ScopedSystemCalls faulty(Stingy(GetParam().byteLimits));
    // Positions count from 1 and the vector from 0, so position 500 shows numbers_[499].
    EXPECT_EQ(RunRequest(path_, IntToStr(RecordsInFile / 2)).events,
              (Events{CountEvent, "result " + IntToStr(numbers_[RecordsInFile / 2 - 1]), "beep"}));
    EXPECT_EQ(RunRequest(path_, IntToStr(RecordsInFile)).events,
              (Events{CountEvent, "result " + IntToStr(numbers_.back()), "beep"}));
    // Position 1001 meets the two extra bytes. They are unread data but no whole record, so the
    // request fails after showing the count, rather than falling back on the last record as it
    // would in a file of whole records.
    const auto pastTheEnd = RunRequest(path_, IntToStr(RecordsInFile + 1));
    EXPECT_EQ(pastTheEnd.events, Events{CountEvent});
    EXPECT_EQ(pastTheEnd.failure, "EInOutError 100 Read beyond end of file");
}

INSTANTIATE_TEST_SUITE_P(Delivery, ShortDeliveryTable, testing::ValuesIn(Deliveries),
                         [](const auto& info) { return std::string(info.param.name); });

struct Read {
    off_t offset;
    std::size_t size;

    bool operator==(const Read&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Read. A
// mismatch then prints text such as "4 bytes at 3996".
void PrintTo(const Read& read, std::ostream* out)
{
    *out << read.size << " bytes at " << read.offset;
}

struct ReadsOfARequest {
    const char* name;
    std::string positionText;
    // Chooses between the fixture's file of 4002 bytes and one of exactly 4000. Past the last
    // record, the first leads to further reads and the second does not.
    bool fileEndsInExtraBytes;
    std::vector<Read> reads;
};

// The byte where record 1000 starts: 4 * 999 = 3996.
constexpr off_t LastRecord = 4 * (RecordsInFile - 1);

// clang-format off
const ReadsOfARequest RequestReads[] = {
    {"first_record", "1", true, {{0, 4}}},
    {"record_in_the_middle", "500", true, {{off_t{4} * 499, 4}}},
    {"last_record", IntToStr(RecordsInFile), true, {{LastRecord, 4}}},
    {"past_the_last_of_a_whole_file_reads_the_last", ToTheEnd, false, {{LastRecord, 4}}},
    // The two extra bytes come, and the read for the other two finds the end.
    {"past_the_last_reads_the_last_and_the_extra_bytes", ToTheEnd, true,
     {{LastRecord, 4}, {LastRecord + 4, 4}, {LastRecord + 6, 2}}},
    {"position_zero_reads_nothing", "0", true, {}},
    {"negative_position_reads_nothing", "-1", true, {}},
};
// clang-format on

class RequestReadTable : public NumberFileFaults, public testing::WithParamInterface<ReadsOfARequest> {};

// The records before the one shown are passed over, never read, whatever the file's size.
TEST_P(RequestReadTable, ReadsOnlyTheRecordItShows)
{
    const auto& row = GetParam();
    const std::string path = row.fileEndsInExtraBytes ? path_ : folder_.WriteFile("whole", RecordBytes(numbers_));
    const TSystemCalls real = RealSystemCalls();
    const auto reads = std::make_shared<std::vector<Read>>();
    const auto lengthQueries = std::make_shared<std::size_t>(0);
    TSystemCalls counting = real;
    counting.readAt = [=](int descriptor, void* buffer, std::size_t size, off_t offset) {
        reads->push_back({offset, size});
        return real.readAt(descriptor, buffer, size, offset);
    };
    counting.fileStatus = [=](int descriptor, struct stat* status) {
        ++*lengthQueries;
        return real.fileStatus(descriptor, status);
    };
    {
        const ScopedSystemCalls faulty(counting);
        RunRequest(path, row.positionText);
    }
    EXPECT_EQ(*reads, row.reads);
    EXPECT_EQ(*lengthQueries, 2u) << "the file's kind at the open and its length, and none for the at-end test";
}

INSTANTIATE_TEST_SUITE_P(Position, RequestReadTable, testing::ValuesIn(RequestReads),
                         [](const auto& info) { return std::string(info.param.name); });

// The real calls, but each status that shows a regular file shows the next of these lengths, in
// turn: the file as writers that ignore the lock, truncating and writing it, leave it from one
// look to the next.
TSystemCalls WithLengths(const std::vector<off_t>& lengths)
{
    const TSystemCalls real = RealSystemCalls();
    const auto looks = std::make_shared<std::size_t>(0);
    TSystemCalls changing = real;
    changing.fileStatus = [=](int descriptor, struct stat* status) {
        const int result = real.fileStatus(descriptor, status);
        if (result == 0 && S_ISREG(status->st_mode))
            status->st_size = lengths[(*looks)++ % lengths.size()];
        return result;
    };
    return changing;
}

// What a whole file of count of numbers shows at the position.
Events OutcomeOfAFileOf(std::size_t count, const std::vector<std::int32_t>& numbers, std::int32_t position)
{
    const std::string suffix = position > 0 && static_cast<std::size_t>(position) > count ? " (è l'ultimo)" : "";
    const std::size_t shown = position > 0 ? std::min(static_cast<std::size_t>(position), count) : 0;
    return {"count " + IntToStr(count), "result " + (shown > 0 ? IntToStr(numbers[shown - 1]) : "") + suffix, "beep"};
}

struct LengthChange {
    const char* name;
    std::vector<off_t> lengths;
};

constexpr off_t WholeFile = 4 * RecordsInFile;

// clang-format off
const LengthChange LengthChanges[] = {
    {"whole_then_empty", {WholeFile, 0}},
    {"empty_then_whole", {0, WholeFile}},
    {"whole_then_ten_records", {WholeFile, 40}},
    {"ten_records_then_whole", {40, WholeFile}},
};
// clang-format on

class LengthChangeTable : public NumberFileFaults, public testing::WithParamInterface<LengthChange> {};

// Whichever length the request went by, its count and its result are those of one file: never a
// count of 1000 with the first record shown as the last.
TEST_P(LengthChangeTable, CountAndResultComeFromOneLength)
{
    const std::string path = folder_.WriteFile("whole", RecordBytes(numbers_));
    for (const std::int32_t position : {0, 1, 10, 11, 500, 1000, 1001}) {
        SCOPED_TRACE("position " + IntToStr(position));
        RequestOutcome outcome;
        {
            const ScopedSystemCalls changing(WithLengths(GetParam().lengths));
            outcome = RunRequest(path, IntToStr(position));
        }
        ASSERT_FALSE(outcome.events.empty()) << outcome.failure;
        ASSERT_EQ(outcome.events[0].rfind("count ", 0), 0u) << outcome.events[0];
        const std::size_t countShown = std::stoul(outcome.events[0].substr(6));
        EXPECT_EQ(outcome.events, OutcomeOfAFileOf(countShown, numbers_, position));
        EXPECT_EQ(outcome.failure, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Change, LengthChangeTable, testing::ValuesIn(LengthChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// A record counted but gone by the time it is read is no number of the file.
TEST_F(NumberFileFaults, RecordGoneByTheTimeItIsReadIsBeyondTheEnd)
{
    const std::string path = folder_.WriteFile("whole", RecordBytes(numbers_));
    const ScopedSystemCalls changing(WithLengths({2 * WholeFile}));

    const auto outcome = RunRequest(path, IntToStr(RecordsInFile + 1));
    EXPECT_EQ(outcome.events, Events{"count " + IntToStr(2 * RecordsInFile)});
    EXPECT_EQ(outcome.failure, "EInOutError 100 Read beyond end of file");
}

} // namespace
