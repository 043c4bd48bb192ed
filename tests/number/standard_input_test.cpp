#include "number/exceptions.h"
#include "number/number_file.h"
#include "number/standard_input.h"
#include "process_and_file_state.h"
#include "record_bytes.h"
#include "request_outcome.h"
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Events = std::vector<std::string>;

// Puts a descriptor, or nothing at all, on standard input for one test.
class ScopedStandardInput {
public:
    static constexpr int Closed = -1;

    // The copy gets a number of 3 or higher, so it never takes the place of a standard stream. It
    // has to be made before the body closes or replaces descriptor 0.
    explicit ScopedStandardInput(int descriptor) : saved_(::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3))
    {
        if (descriptor == Closed)
            ::close(STDIN_FILENO);
        else
            ::dup2(descriptor, STDIN_FILENO);
    }
    ~ScopedStandardInput()
    {
        ::dup2(saved_, STDIN_FILENO);
        ::close(saved_);
    }
    ScopedStandardInput(const ScopedStandardInput&) = delete;
    ScopedStandardInput& operator=(const ScopedStandardInput&) = delete;

private:
    int saved_;
};

class StandardInput : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's own standard input may be closed (CI has none); give it one to set aside.
        if (::fcntl(STDIN_FILENO, F_GETFD) < 0) {
            // open returns the lowest free descriptor, which is 0 when standard input is closed,
            // so no dup2 is needed.
            ASSERT_EQ(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        }
    }

    const TemporaryFolder folder_;
};

TEST_F(StandardInput, RegularFileReadsFromItsStartAtEachRequestAndStaysOpen)
{
    const int file = ::open(folder_.WriteFile("numbers", RecordBytes({4, 5, 6})).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    // Starts the file after its second record. The duplicate on standard input shares this offset,
    // so a request that read from the current place would show 6 for position 1, not 4.
    ASSERT_EQ(::lseek(file, 8, SEEK_SET), 8);
    const ScopedStandardInput input(file);
    ::close(file);

    EXPECT_EQ(RunRequest("", "1").events, (Events{"count 3", "result 4", "beep"}));
    EXPECT_EQ(RunRequest("", "9").events, (Events{"count 3", "result 6 (è l'ultimo)", "beep"}));
    // Comes after a request for the last record, so it also shows that an offset left by one
    // request does not shift the next.
    EXPECT_EQ(RunRequest("", "2").events, (Events{"count 3", "result 5", "beep"}));
    EXPECT_GE(::fcntl(STDIN_FILENO, F_GETFD), 0) << "standard input was closed";
}

TEST_F(StandardInput, PipeIsNotCountedAndKeepsItsData)
{
    int pipeEnds[2];
    // Non-blocking, so that if a request did take the data, the read at the end would fail rather
    // than wait for more.
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK), 0);
    const std::string data = RecordBytes({1, 2});
    ASSERT_EQ(::write(pipeEnds[1], data.data(), data.size()), static_cast<ssize_t>(data.size()));
    {
        const ScopedStandardInput input(pipeEnds[0]);
        const auto outcome = RunRequest("", "1");
        EXPECT_EQ(outcome.events, Events{});
        // On Linux 29 is ESPIPE, the error for seeking in something that has no position, such as
        // a pipe.
        EXPECT_EQ(outcome.failure, "EInOutError 29 I/O error 29");
    }
    // One byte more than was written, so the read could also show surplus data. Getting exactly 8
    // bytes back means the request consumed none.
    std::string left(data.size() + 1, '\0');
    EXPECT_EQ(::read(pipeEnds[0], left.data(), left.size()), static_cast<ssize_t>(data.size()));
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

// Reading a terminal would wait for someone to type; the request must fail at once instead.
TEST_F(StandardInput, TerminalIsNotCountedAndNotWaitedFor)
{
    // O_NOCTTY keeps the pseudo-terminal from becoming the controlling terminal of the test
    // process.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        if (master >= 0)
            ::close(master);
        GTEST_SKIP() << "this machine makes no pseudo-terminal to stand for a terminal";
    }
    const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    {
        const ScopedStandardInput input(terminal);
        const auto outcome = RunRequest("", "1");
        EXPECT_EQ(outcome.events, Events{});
        EXPECT_EQ(outcome.failure, "EInOutError 29 I/O error 29");
    }
    ::close(terminal);
    ::close(master);
}

TEST_F(StandardInput, ClosedDescriptorOpensButFailsAtTheCount)
{
    const ScopedStandardInput input(ScopedStandardInput::Closed);
    TNumberFile file;
    // Must pass without an exception: the test expects the closed descriptor to show only at
    // RecordCount, where error 9 is EBADF.
    file.Open("");
    try {
        file.RecordCount();
        ADD_FAILURE() << "a closed standard input was counted";
    } catch (const EInOutError& failure) {
        EXPECT_EQ(failure.Message(), "I/O error 9");
    }
    file.Close();
}

// Started with standard input closed, the program holds /dev/null there, so that a number file it
// opens later does not land on descriptor 0 and an empty name still reads standard input, not it.
TEST_F(StandardInput, ClosedDescriptorIsReservedBeforeAFileCanTakeIt)
{
    const ScopedStandardInput input(ScopedStandardInput::Closed);
    const std::size_t before = OpenDescriptorCount();
    ReserveStandardInput();
    EXPECT_EQ(OpenDescriptorCount(), before + 1);

    struct stat held {};
    struct stat devNull {};
    ASSERT_EQ(::fstat(STDIN_FILENO, &held), 0) << "standard input is still closed";
    ASSERT_EQ(::stat("/dev/null", &devNull), 0);
    EXPECT_TRUE(S_ISCHR(held.st_mode));
    EXPECT_EQ(held.st_rdev, devNull.st_rdev);
    // Inherited by what the program starts, as a standard input is.
    EXPECT_EQ(::fcntl(STDIN_FILENO, F_GETFD), 0);

    const int file = ::open(folder_.WriteFile("numbers", RecordBytes({4, 5, 6})).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GT(file, STDIN_FILENO);
    const auto outcome = RunRequest("", "1");
    EXPECT_EQ(outcome.events, Events{});
    EXPECT_EQ(outcome.failure, "EInOutError 29 I/O error 29");
    ::close(file);
}

TEST_F(StandardInput, OpenDescriptorIsLeftAsItIs)
{
    const int file = ::open(folder_.WriteFile("numbers", RecordBytes({7})).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    const ScopedStandardInput input(file);
    ::close(file);
    struct stat given {};
    ASSERT_EQ(::fstat(STDIN_FILENO, &given), 0);
    const std::size_t before = OpenDescriptorCount();

    ReserveStandardInput();

    struct stat held {};
    ASSERT_EQ(::fstat(STDIN_FILENO, &held), 0);
    EXPECT_EQ(held.st_dev, given.st_dev);
    EXPECT_EQ(held.st_ino, given.st_ino);
    EXPECT_EQ(OpenDescriptorCount(), before);
    EXPECT_EQ(RunRequest("", "1").events, (Events{"count 1", "result 7", "beep"}));
}

} // namespace
