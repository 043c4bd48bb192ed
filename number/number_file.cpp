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

    // Read and write access, as record files have always been opened: a file that may not be
    // written ("File access denied") fails here although nothing is ever written.
    int handle;
    do
        handle = SystemCalls().openFile(name.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    while (handle < 0 && errno == EINTR);
    if (handle < 0)
        throw OpenFailure(name, errno);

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
