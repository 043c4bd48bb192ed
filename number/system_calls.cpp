#include "system_calls.h"

#include <utility>

#include <unistd.h>

namespace {

TSystemCalls& InstalledSystemCalls()
{
    static TSystemCalls calls = RealSystemCalls();
    return calls;
}

} // namespace

TSystemCalls RealSystemCalls()
{
    return {
        .openFile = [](const char* path, int flags) { return ::open(path, flags); },
        .pathStatus = [](const char* path, struct stat* status) { return ::stat(path, status); },
        .readAt = [](int descriptor, void* buffer, std::size_t size,
                     off_t offset) { return ::pread(descriptor, buffer, size, offset); },
        .fileStatus = [](int descriptor, struct stat* status) { return ::fstat(descriptor, status); },
        .fileAccess = [](int descriptor,
                         int mode) { return ::faccessat(descriptor, "", mode, AT_EMPTY_PATH | AT_EACCESS); },
        .setLock = [](int descriptor, struct flock* lock) { return ::fcntl(descriptor, F_OFD_SETLK, lock); },
        .closeFile = [](int descriptor) { return ::close(descriptor); },
    };
}

// The reference is to the table itself, so one kept across a swap sees the new calls.
const TSystemCalls& SystemCalls()
{
    return InstalledSystemCalls();
}

TSystemCalls SetSystemCalls(TSystemCalls calls)
{
    return std::exchange(InstalledSystemCalls(), std::move(calls));
}
