#include "number_file.h"

#include "exceptions.h"
#include "failure_code.h"
#include "system_calls.h"

#include <algorithm>
#include <cerrno>
#include <memory>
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

std::size_t PageSize()
{
    static const auto pageSize = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return pageSize;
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
    bufferBegin_ = bufferEnd_ = 0;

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

void TNumberFile::Refill()
{
    if (!buffer_) {
        // From a page boundary: the kernel copies into a destination 16 bytes past one, where
        // malloc puts a block this large, more slowly (a quarter slower on Intel Xeon, about five
        // times on AMD EPYC). aligned_alloc would align it too, but on every request it hands out
        // fresh pages to fault in, which costs a small request more than the copy.
        const std::size_t pageSize = PageSize();
        std::size_t space = BufferSize + pageSize;
        bufferStorage_ = std::make_unique_for_overwrite<unsigned char[]>(space);
        void* start = bufferStorage_.get();
        buffer_ = static_cast<unsigned char*>(std::align(pageSize, BufferSize, start, space));
    }

    // Reads go by offset, so the 1 to 3 bytes of a record cut by the buffer's end are read again
    // with the rest of it.
    bufferBegin_ = bufferEnd_ = 0;
    while (bufferEnd_ < RecordSize) {
        const ssize_t delivered = SystemCalls().readAt(handle_, buffer_ + bufferEnd_, BufferSize - bufferEnd_,
                                                       static_cast<off_t>(position_ + bufferEnd_));
        if (delivered < 0) {
            if (errno == EINTR)
                continue;
            throw EInOutError(TFailureCode::FromErrno(errno));
        }
        if (delivered == 0) {
            position_ += std::exchange(bufferEnd_, 0);
            throw EInOutError(TFailureCode::ReadBeyondEndOfFile);
        }
        bufferEnd_ += static_cast<std::size_t>(delivered);
    }
}

void TNumberFile::SkipRecords(std::uint64_t count)
{
    while (count > 0) {
        if (bufferEnd_ - bufferBegin_ < RecordSize)
            Refill();
        const std::uint64_t skipped = std::min<std::uint64_t>(count, (bufferEnd_ - bufferBegin_) / RecordSize);
        bufferBegin_ += skipped * RecordSize;
        position_ += skipped * RecordSize;
        count -= skipped;
    }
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
