#include "number/exceptions.h"
#include "number/number_file.h"
#include "process_and_file_state.h"
#include "record_bytes.h"
#include "request_outcome.h"
#include "run_in_child.h"
#include "scoped_system_calls.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Events = std::vector<std::string>;

struct FileShape {
    const char* name;
    std::string bytes;
    std::uint64_t recordCount;
    std::vector<std::int32_t> records;
    bool endsInShortRead; // 1 to 3 extra bytes: not at its end after the last record
};

TEST(NumberFileShapes, ReadsEveryRecordAndStopsExactlyAtTheEnd)
{
    const std::vector<std::int32_t> ten = {1,      -1,  std::numeric_limits<std::int32_t>::min(),
                                           779868, 0,   std::numeric_limits<std::int32_t>::max(),
                                           42,     -42, 256,
                                           65536};
    // clang-format off
    const FileShape rows[] = {
        {"empty", "", 0, {}, false},
        {"one_record_of_one", std::string("\x01\x00\x00\x00", 4), 1, {1}, false},
        {"one_record_of_minus_one", "\xFF\xFF\xFF\xFF", 1, {-1}, false},
        {"one_record_of_the_smallest", std::string("\x00\x00\x00\x80", 4), 1, {std::numeric_limits<std::int32_t>::min()}, false},
        {"one_record_of_779868", std::string("\x5c\xe6\x0b\x00", 4), 1, {779868}, false},
        {"three_bytes", std::string("\x01\x02\x03", 3), 0, {}, true},
        {"ten_bytes", RecordBytes({7, 8}) + "\x09\x0A", 2, {7, 8}, true},
        {"forty_bytes", RecordBytes(ten), 10, ten, false},
    };
    // clang-format on
    const TemporaryFolder folder;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TNumberFile file;
        file.Open(folder.WriteFile(row.name, row.bytes));
        EXPECT_EQ(file.RecordCount(), row.recordCount);

        std::vector<std::int32_t> records;
        bool shortRead = false;
        while (!file.AtEnd()) {
            std::int32_t number = 0;
            try {
                file.ReadNext(number);
            } catch (const EInOutError& failure) {
                EXPECT_EQ(failure.ErrorCode(), 100);
                EXPECT_EQ(failure.Message(), "Read beyond end of file");
                shortRead = true;
                break;
            }
            records.push_back(number);
        }
        file.Close();
        EXPECT_EQ(records, row.records);
        EXPECT_EQ(shortRead, row.endsInShortRead);
    }
}

// The record count of a file past 4 GiB, where 32-bit lengths would wrap to a count of 2.
TEST(NumberFileShapes, FileOfMoreThanFourGibibytesHasItsTrueCount)
{
    const TemporaryFolder folder;
    const std::uint64_t fourGibibytes = std::uint64_t{1} << 32;
    const auto path = folder.WriteSparseFile("large", fourGibibytes + 8, {{fourGibibytes, RecordBytes({779868, -1})}});
    if (!path)
        GTEST_SKIP() << "the file system under /tmp cannot hold a file of 4 GiB sparse";

    const auto outcome = RunRequest(*path, "1");
    EXPECT_EQ(outcome.events, (Events{"count 1073741826", "result 0", "beep"}));
    EXPECT_EQ(outcome.failure, "");
}

class NumberFileErrors : public testing::Test {
protected:
    // Runs a request that must fail before it shows anything, and checks it left nothing behind.
    std::string FailureOfRequestOn(const std::string& name)
    {
        const std::size_t descriptorsBefore = OpenDescriptorCount();
        const auto outcome = RunRequest(name, "1");
        EXPECT_EQ(outcome.events, Events{});
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
        return outcome.failure;
    }

    const TemporaryFolder folder_;
};

TEST_F(NumberFileErrors, EachFileSystemRefusalHasItsMessage)
{
    const std::string file = folder_.WriteFile("numbers", RecordBytes({1, 2}));
    // clang-format off
    struct Refusal {
        const char* name;
        std::string path;
        const char* failure;
    } rows[] = {
        {"missing_file", folder_.PathOf("missing"), "EInOutError 2 File not found"},
        {"missing_file_by_relative_name", "numeri-no-such-file-here", "EInOutError 2 File not found"},
        {"missing_folder", folder_.PathOf("missing/numbers"), "EInOutError 3 Invalid filename"},
        {"missing_folder_and_trailing_slash", folder_.PathOf("missing/numbers/"), "EInOutError 3 Invalid filename"},
        {"path_through_a_regular_file", file + "/numbers", "EInOutError 3 Invalid filename"},
        {"file_named_as_a_folder", file + "/", "EInOutError 3 Invalid filename"},
        {"directory", folder_.Path(), "EInOutError 5 File access denied"},
    };
    // clang-format on
    const FileState before = StateOfFile(file);
    for (const auto& row : rows)
        EXPECT_EQ(FailureOfRequestOn(row.path), row.failure) << row.name;
    EXPECT_EQ(StateOfFile(file), before);
}

// A missing file's folder is looked at after the open. Should it have become a file meanwhile, the
// name now runs through a file: an invalid file name, as an open of it would now say.
TEST_F(NumberFileErrors, FolderThatBecameAFileAfterTheOpenMakesAnInvalidFilename)
{
    const std::string folder = folder_.PathOf("folder");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    TSystemCalls calls = RealSystemCalls();
    calls.openFile = [&, realOpen = calls.openFile](const char* path, int flags) {
        const int descriptor = realOpen(path, flags);
        const int openError = errno;
        if (::rmdir(folder.c_str()) == 0)
            folder_.WriteFile("folder", "");
        errno = openError;
        return descriptor;
    };
    const ScopedSystemCalls replaced(calls);

    EXPECT_EQ(FailureOfRequestOn(folder + "/numbers"), "EInOutError 3 Invalid filename");
}

// Root may write any file, so the read-only case runs in a child that has given up root.
TEST_F(NumberFileErrors, FileThatMayBeReadButNotWrittenIsRefused)
{
    const std::string path = folder_.WriteFile("read-only", RecordBytes({1, 2}), 0444);
    const FileState before = StateOfFile(path);

    const auto child = RunInChild([&] {
        DropRootPrivileges();
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader < 0)
            return std::string("the child cannot even read the file");
        ::close(reader);
        const std::size_t descriptorsBefore = OpenDescriptorCount();
        const std::string outcome = Describe(RunRequest(path, "1"));
        return OpenDescriptorCount() == descriptorsBefore ? outcome : outcome + "; a descriptor was left open";
    });
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "EInOutError 5 File access denied");
    EXPECT_EQ(StateOfFile(path), before);
    EXPECT_FALSE(FileIsLockedAgainstWriters(path));
}

TEST_F(NumberFileErrors, FullDescriptorTableIsTooManyOpenFiles)
{
    const std::string path = folder_.WriteFile("numbers", RecordBytes({1, 2}));
    const auto child = RunInChild([&] {
        // The undefined-behaviour sanitizer needs a pipe the first time it checks a failure's
        // type; let it make one while descriptors are left.
        RunRequest(folder_.PathOf("missing"), "1");
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        limit.rlim_cur = std::min<rlim_t>(64, limit.rlim_max);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("setrlimit failed");
        while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {}
        if (errno != EMFILE)
            return std::string("the descriptor table did not fill up");
        return Describe(RunRequest(path, "1"));
    });
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "EInOutError 4 Too many open files");
}

int OpenWithOfdLock(const std::string& path, int openFlags, short lockType)
{
    const int descriptor = ::open(path.c_str(), openFlags | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct flock lock {};
    lock.l_type = lockType;
    lock.l_whence = SEEK_SET;
    if (::fcntl(descriptor, F_OFD_SETLK, &lock) != 0) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

TEST_F(NumberFileErrors, FileHeldForWritingBySomeoneElseIsRefusedWithTheSystemsNumber)
{
    const std::string path = folder_.WriteFile("numbers", RecordBytes({5, 6}));
    const int writer = OpenWithOfdLock(path, O_RDWR, F_WRLCK);
    ASSERT_GE(writer, 0) << "no write lock on " << path;

    EXPECT_EQ(FailureOfRequestOn(path), "EInOutError 11 I/O error 11");

    ::close(writer);
    EXPECT_EQ(RunRequest(path, "2").events, (Events{"count 2", "result 6", "beep"}));
}

TEST(NumberFileSharing, OthersMayReadButNotWriteWhileItIsOpen)
{
    const TemporaryFolder folder;
    const std::string path = folder.WriteFile("numbers", RecordBytes({5, 6}));
    TNumberFile file;
    file.Open(path);

    EXPECT_TRUE(FileIsLockedAgainstWriters(path));
    const int reader = OpenWithOfdLock(path, O_RDONLY, F_RDLCK);
    EXPECT_GE(reader, 0) << "another reader was kept out";
    ::close(reader);

    file.Close();
    EXPECT_FALSE(FileIsLockedAgainstWriters(path));
}

// The lock belongs to the open, not to the process: another open of the same file in this process,
// closed, leaves it in place, where a process-wide POSIX lock would go with that close.
TEST(NumberFileSharing, ClosingAnotherOpenOfTheFileInThisProcessKeepsWritersOut)
{
    const TemporaryFolder folder;
    const std::string path = folder.WriteFile("numbers", RecordBytes({5, 6}));
    TNumberFile file;
    file.Open(path);

    TNumberFile other;
    other.Open(path);
    other.Close();

    EXPECT_TRUE(FileIsLockedAgainstWriters(path)) << "closing another open of the file let writers in";
    file.Close();
}

} // namespace
