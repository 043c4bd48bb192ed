#include "number_file.h"

#include "exceptions.h"
#include "failure_code.h"
#include "system_calls.h"

#include <cerrno>
#include <string_view>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(std::string_view name)
{
    const auto lastNameCharacter = name.find_last_not_of('/');
    if (lastNameCharacter == std::string_view::npos)
        return "/";
    const auto slash = name.find_last_of('/', lastNameCharacter);
    if (slash == std::string_view::npos)
        return ".";
    const auto lastFolderCharacter = name.find_last_not_of('/', slash);
    if (lastFolderCharacter == std::string_view::npos)
        return "/";
    return std::string(name.substr(0, lastFolderCharacter + 1));
}

bool FolderExists(const std::string& folder)
{
    struct stat status {};
    return SystemCalls().pathStatus(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

EInOutError OpenFailure(const std::string& name, int errorNumber)
{
    // The system says "no such file" for a missing folder too; the user is told which it was.
    if (errorNumber == ENOENT && !FolderExists(FolderOf(name)))
        return EInOutError(TFailureCode::InvalidFilename);
    return EInOutError(TFailureCode::FromErrno(errorNumber));
}

// Lets others read the file but not write it while it is open. An open-file-description lock
// belongs to this open alone: unlike a process-wide POSIX lock, no other descriptor of ours on the
// same file drops it by closing. Returns 0 when the lock is held or the file system cannot lock.
int ShareLockFailure(int handle)
{
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET; // start 0, length 0: the whole file, however long
    for (;;) {
        if (SystemCalls().setLock(handle, &lock) == 0)
            return 0;
        switch (errno) {
        case EINTR:
            continue;
        case EAGAIN:
        case EACCES: // the other answer POSIX allows for a lock held by someone else
            return EAGAIN;
        case ENOLCK:
        case EINVAL:
        case EOPNOTSUPP:
        case ENOSYS:
            return 0;
        default:
            return errno;
        }
    }
}

int OpenWithRetry(const char* path, int flags)
{
    int handle;
    do
        handle = SystemCalls().openFile(path, flags);
    while (handle < 0 && errno == EINTR);
    return handle;
}

// Opens the regular file that found, an O_PATH descriptor of name, stands for, as record files have
// always been opened: for reading and writing, so that a file that may not be written fails ("File
// access denied") although nothing is ever written. Returns -1 with errno set on failure.
int ReopenForReadingAndWriting(const std::string& name, int found)
{
    constexpr int Flags = O_RDWR | O_CLOEXEC | O_NOCTTY;
    const int handle = OpenWithRetry(("/proc/self/fd/" + std::to_string(found)).c_str(), Flags);
    // A descriptor's own entry is missing only where /proc is not mounted. There the name is
    // opened again: only a name changed since its look-up can then reach a FIFO or a device, which
    // still fails at the count.
    return handle >= 0 || errno != ENOENT ? handle : OpenWithRetry(name.c_str(), Flags);
}

} // namespace

TNumberFile::~TNumberFile()
{
    if (ownsHandle_ && handle_ >= 0)
        SystemCalls().closeFile(handle_);
}

void TNumberFile::Open(const std::string& name)
{
    position_ = 0;
    length_.reset();

    // Standard input is used as it is, and never fails here. A regular file on it reads as a
    // number file, from its first byte whatever its offset, so each request sees the same numbers.
    // A terminal or pipe has no length to count by and reading it would wait for typing or use up
    // its data, so the count fails with "I/O error 29" (ESPIPE) and nothing is read; a closed
    // descriptor fails there with "I/O error 9" (EBADF).
    if (name.empty()) {
        handle_ = STDIN_FILENO;
        ownsHandle_ = false;
        return;
    }

    // The name is looked up without opening what it names: opening a FIFO or a device is an act of
    // its own (it lets a FIFO's writer through, resets a serial port, rewinds a tape).
    const int found = OpenWithRetry(name.c_str(), O_PATH | O_CLOEXEC);
    if (found < 0)
        throw OpenFailure(name, errno);

    // Closes the looked-up name and gives the failure to throw for the system error.
    const auto refusal = [found](int errorNumber) {
        SystemCalls().closeFile(found);
        return EInOutError(TFailureCode::FromErrno(errorNumber));
    };
    struct stat status {};
    if (SystemCalls().fileStatus(found, &status) != 0)
        throw refusal(errno);
    // What the read-write open of each says.
    if (S_ISDIR(status.st_mode))
        throw refusal(EISDIR);
    if (S_ISSOCK(status.st_mode))
        throw refusal(ENXIO);
    if (!S_ISREG(status.st_mode)) {
        // A FIFO or a device: held unopened, it has no length, so the count fails with "I/O error
        // 29" (ESPIPE) and nothing is read. One that may not be read and written is refused first,
        // as its read-write open would be.
        if (SystemCalls().fileAccess(found, R_OK | W_OK) != 0)
            throw refusal(errno);
        handle_ = found;
        ownsHandle_ = true;
        return;
    }

    const int handle = ReopenForReadingAndWriting(name, found);
    const int openFailure = errno;
    SystemCalls().closeFile(found);
    if (handle < 0)
        throw OpenFailure(name, openFailure);
    if (const int lockFailure = ShareLockFailure(handle)) {
        SystemCalls().closeFile(handle);
        throw EInOutError(TFailureCode::FromErrno(lockFailure));
    }
    handle_ = handle;
    ownsHandle_ = true;
}

std::uint64_t TNumberFile::RecordCount()
{
    return FetchLength() / RecordSize;
}

std::uint64_t TNumberFile::FetchLength()
{
    struct stat status {};
    if (SystemCalls().fileStatus(handle_, &status) != 0)
        throw EInOutError(TFailureCode::FromErrno(errno));
    if (!S_ISREG(status.st_mode))
        throw EInOutError(TFailureCode::FromErrno(ESPIPE));
    length_ = static_cast<std::uint64_t>(status.st_size);
    return *length_;
}

void TNumberFile::ReadNext(std::int32_t& number)
{
    unsigned char record[RecordSize];
    std::size_t delivered = 0;
    while (delivered < RecordSize) {
        const ssize_t now = SystemCalls().readAt(handle_, record + delivered, RecordSize - delivered,
                                                 static_cast<off_t>(position_ + delivered));
        if (now < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(TFailureCode::FromErrno(errno));
        }
        if (now == 0) {
            position_ += delivered;
            throw EInOutError(TFailureCode::ReadBeyondEndOfFile);
        }
        delivered += static_cast<std::size_t>(now);
    }
    position_ += RecordSize;
    number = static_cast<std::int32_t>(std::uint32_t{record[0]} | std::uint32_t{record[1]} << 8
                                       | std::uint32_t{record[2]} << 16 | std::uint32_t{record[3]} << 24);
}

void TNumberFile::Close()
{
    const int handle = std::exchange(handle_, -1);
    if (!std::exchange(ownsHandle_, false))
        return; // standard input stays open for the next request
    // On Linux the descriptor is gone even when close reports EINTR, so that is no failure.
    if (SystemCalls().closeFile(handle) != 0 && errno != EINTR)
        throw EInOutError(TFailureCode::FromErrno(errno));
}
