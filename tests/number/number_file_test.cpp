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
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Events = std::vector<std::string>;

struct FileShape {
    const char* name;
    // Bytes that contain zeros need an explicit length, because a string built from a plain
    // literal stops at the first zero.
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
        // AtEnd goes by bytes, not by whole records. For "three_bytes" the count is 3 / 4 = 0, yet
        // the loop is entered, the first ReadNext throws error 100, and records stays empty with
        // shortRead set. For "forty_bytes" the loop ends by itself after ten records.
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
    // Only the last two records are written. Position 1 lies in the unwritten part, which reads as
    // zeros, so the result is 0; the count is (4294967296 + 8) / 4 = 1073741826.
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
        // An EXPECT is needed here: the ASSERT macros return without a value, which a function
        // returning a string does not allow.
        EXPECT_EQ(outcome.events, Events{});
        EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
        return outcome.failure;
    }

    std::string LinkTo(const std::string& target, const char* name) const
    {
        std::string link = folder_.PathOf(name);
        EXPECT_EQ(::symlink(target.c_str(), link.c_str()), 0) << link;
        return link;
    }

    // A socket's name in the folder; the socket itself is closed, the name stays.
    std::string BoundSocket(const char* name) const
    {
        std::string path = folder_.PathOf(name);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        const int bound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        EXPECT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
        ::close(bound);
        return path;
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
        {"link_to_a_directory", LinkTo(folder_.Path(), "directory-link"), "EInOutError 5 File access denied"},
        {"dangling_link", LinkTo(folder_.PathOf("missing"), "dangling-link"), "EInOutError 2 File not found"},
        {"socket", BoundSocket("socket"), "EInOutError 6 I/O error 6"},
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
        // Shows first that the child can reach and read the file. The refusal that follows then
        // comes from the missing write permission, not from the folder or from reading.
        const int reader = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (reader < 0)
            return std::string("the child cannot even read the file");
        ::close(reader);
        // Counted inside the child, because the parent's descriptor table is a separate one and
        // would not show a leak.
        const std::size_t descriptorsBefore = OpenDescriptorCount();
        const std::string outcome = Describe(RunRequest(path, "1"));
        return OpenDescriptorCount() == descriptorsBefore ? outcome : outcome + "; a descriptor was left open";
    });
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "EInOutError 5 File access denied");
    EXPECT_EQ(StateOfFile(path), before);
    EXPECT_FALSE(FileIsLockedAgainstWriters(path));
}

// As root no permission bit refuses; a read-only mount still does, at the read-write open.
TEST_F(NumberFileErrors, FileOnAReadOnlyMountIsRefused)
{
    const std::string path = folder_.WriteFile("numbers", RecordBytes({1, 2}));
    const auto child = RunInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("no mount namespace");
        const char* folder = folder_.Path().c_str();
        if (::mount(folder, folder, nullptr, MS_BIND, nullptr) != 0
            || ::mount(nullptr, folder, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
            return std::string("no read-only mount");
        return Describe(RunRequest(path, "1"));
    });
    if (child.output == "no mount namespace")
        GTEST_SKIP() << "this process may not make a mount namespace";
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "EInOutError 5 File access denied");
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
        // The soft limit may not exceed the hard one. A low limit also means few opens are needed
        // to fill the table.
        limit.rlim_cur = std::min<rlim_t>(64, limit.rlim_max);
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
            return std::string("setrlimit failed");
        // These descriptors are left open on purpose, to keep the table full during the request;
        // they go when the child exits. OpenDescriptorCount cannot be used from here on, as
        // listing the folder needs a descriptor of its own.
        while (::open("/dev/null", O_RDONLY | O_CLOEXEC) >= 0) {}
        if (errno != EMFILE)
            return std::string("the descriptor table did not fill up");
        return Describe(RunRequest(path, "1"));
    });
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "EInOutError 4 Too many open files");
}

// What a file that is neither a regular file nor a folder is made as, and how this test opens it to
// show that its watch reports an open.
struct SpecialFile {
    const char* name;
    mode_t kind;
    dev_t device;
    int ownOpenFlags;
};

// clang-format off
const SpecialFile SpecialFiles[] = {
    {"fifo", S_IFIFO, 0, O_RDWR | O_NONBLOCK},
    {"character_device", S_IFCHR, makedev(1, 3), O_RDWR}, // as /dev/null
};
// clang-format on

class SpecialFileTable : public testing::TestWithParam<SpecialFile> {};

// Opening a FIFO or a device is an act of its own, so the request never opens one: it fails at the
// count, as a file with no length, and an inotify watch on the file sees no open.
TEST_P(SpecialFileTable, FailsAtTheCountWithoutAnOpen)
{
    const auto& row = GetParam();
    const TemporaryFolder folder;
    const std::string path = folder.PathOf(row.name);
    if (::mknod(path.c_str(), row.kind | 0666, row.device) != 0)
        GTEST_SKIP() << "this process may not make a " << row.name << ": " << std::strerror(errno);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, path.c_str(), IN_OPEN), 0);
    const auto opensSeen = [watch] {
        alignas(inotify_event) char events[4096];
        std::size_t opens = 0;
        for (ssize_t now; (now = ::read(watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < now;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                opens += (event->mask & IN_OPEN) != 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    };
    const std::size_t descriptorsBefore = OpenDescriptorCount();

    const auto outcome = RunRequest(path, "1");

    EXPECT_EQ(outcome.events, Events{});
    EXPECT_EQ(outcome.failure, "EInOutError 29 I/O error 29");
    EXPECT_EQ(OpenDescriptorCount(), descriptorsBefore);
    EXPECT_EQ(opensSeen(), 0u) << "the request opened the " << row.name;
    // The watch does see an open: the test's own.
    const int own = ::open(path.c_str(), row.ownOpenFlags | O_CLOEXEC);
    ASSERT_GE(own, 0);
    ::close(own);
    EXPECT_EQ(opensSeen(), 1u) << "the watch missed the test's own open";
    ::close(watch);
}

// Held unopened, it is still refused where its read-write open would be: for a user who may only
// read it, its owner included where the tests do not run as root.
TEST_P(SpecialFileTable, OneThatMayNotBeWrittenIsRefused)
{
    const auto& row = GetParam();
    const TemporaryFolder folder;
    const std::string path = folder.PathOf(row.name);
    if (::mknod(path.c_str(), row.kind | 0444, row.device) != 0)
        GTEST_SKIP() << "this process may not make a " << row.name << ": " << std::strerror(errno);

    const auto child = RunInChild([&] {
        DropRootPrivileges();
        return Describe(RunRequest(path, "1"));
    });
    EXPECT_TRUE(child.exitedNormally);
    EXPECT_EQ(child.output, "EInOutError 5 File access denied");
}

INSTANTIATE_TEST_SUITE_P(Kind, SpecialFileTable, testing::ValuesIn(SpecialFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// Waits until descriptor has something to read, or is closed at the other end, for at most 10 s.
bool ReadyWithinTenSeconds(int descriptor)
{
    pollfd ready{descriptor, POLLIN, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        if (::poll(&ready, 1, 100) > 0)
            return true;
    }
    return false;
}

// A FIFO's writer waits in its open for a reader. The request must not be that reader: letting the
// writer through and leaving loses what it wrote, and its next write kills it with SIGPIPE.
TEST(NumberFileFifo, WriterKeepsItsDataAndItsLife)
{
    const TemporaryFolder folder;
    const std::string path = folder.PathOf("fifo");
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    int wroteA[2];
    int requestOver[2];
    ASSERT_EQ(::pipe2(wroteA, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(requestOver, O_CLOEXEC), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // Writes "a" once a reader has opened the FIFO, says so, and writes "b" once the request is over.
        ::close(wroteA[0]);
        ::close(requestOver[1]);
        const int fifo = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        char over = 0;
        const bool written = fifo >= 0 && ::write(fifo, "a", 1) == 1 && ::write(wroteA[1], "a", 1) == 1
                             && ::read(requestOver[0], &over, 1) == 1 && ::write(fifo, "b", 1) == 1;
        ::_exit(written ? 0 : 1);
    }
    ::close(wroteA[1]);
    ::close(requestOver[0]);
    // The request comes while the writer waits in its open, as it would for a reader that is late.
    std::string waitingIn;
    const auto waitUntil = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (waitingIn != "wait_for_partner" && std::chrono::steady_clock::now() < waitUntil) {
        std::ifstream channel("/proc/" + std::to_string(writer) + "/wchan");
        std::getline(channel, waitingIn);
        ::poll(nullptr, 0, 1);
    }
    if (waitingIn != "wait_for_partner") {
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        FAIL() << "the writer was not seen waiting in its open of the FIFO within 10 s; it waited in \"" << waitingIn
               << "\"";
    }
    // A request that has opened the FIFO for reading has let the writer through: it closes only
    // once the writer has written, as a writer that runs at once would have.
    TSystemCalls calls = RealSystemCalls();
    calls.closeFile = [&, realClose = calls.closeFile](int descriptor) {
        struct stat status {};
        if (::fstat(descriptor, &status) == 0 && S_ISFIFO(status.st_mode)
            && (::fcntl(descriptor, F_GETFL) & O_PATH) == 0)
            ReadyWithinTenSeconds(wroteA[0]);
        return realClose(descriptor);
    };
    RequestOutcome outcome;
    {
        const ScopedSystemCalls closingLate(calls);
        outcome = RunRequest(path, "1");
    }
    EXPECT_EQ(outcome.failure, "EInOutError 29 I/O error 29");
    ASSERT_EQ(::write(requestOver[1], "x", 1), 1);
    ::close(requestOver[1]);
    // A writer that the request let through writes again before a reader comes, as one that keeps
    // writing does: the later reader waits until it has ended.
    pollfd wrote{wroteA[0], POLLIN, 0};
    if (::poll(&wrote, 1, 0) > 0) {
        char a = 0;
        ASSERT_EQ(::read(wroteA[0], &a, 1), 1);
        EXPECT_TRUE(ReadyWithinTenSeconds(wroteA[0])) << "the writer was let through and did not end within 10 s";
    }

    // A later reader gets all the writer wrote, up to its end.
    const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::string data;
    bool writerClosed = false;
    while (!writerClosed && ReadyWithinTenSeconds(reader)) {
        char chunk[16];
        const ssize_t now = ::read(reader, chunk, sizeof chunk);
        if (now > 0)
            data.append(chunk, static_cast<std::size_t>(now));
        writerClosed = now == 0;
    }
    ::close(reader);
    ::close(wroteA[0]);
    if (!writerClosed)
        ::kill(writer, SIGKILL);
    int status = 0;
    while (::waitpid(writer, &status, 0) < 0 && errno == EINTR) {}

    EXPECT_TRUE(writerClosed) << "the writer had not closed the FIFO within 10 s; read so far: \"" << data << "\"";
    EXPECT_EQ(data, "ab");
    EXPECT_FALSE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "the writer was killed by SIGPIPE";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the writer's status " << status;
}

// Returns a descriptor that the caller must close, which also drops the lock, or -1 when the open
// or the lock fails. The lock belongs to this open of the file and not to the process, so it
// conflicts with other opens made by the same process. A conflict is reported at once, without
// waiting.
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
    // Once the writer has gone the same file opens normally, which shows that the lock alone
    // caused the refusal.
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
    // The second reader has to be closed before this check, because its own read lock would also
    // be reported as keeping writers out.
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
