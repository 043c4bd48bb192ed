#pragma once

#include <cstddef>
#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

// The few system calls the number file makes, in one place so that tests can put in their path the
// faults a real file system will not produce on demand: EIO in the middle of a file, EINTR, reads
// that stop short. Each behaves as the call it wraps: on failure it returns -1 and sets errno.
struct TSystemCalls {
    std::function<int(const char* path, int flags)> openFile;                                    // open
    std::function<int(const char* path, struct stat* status)> pathStatus;                        // stat
    std::function<ssize_t(int descriptor, void* buffer, std::size_t size, off_t offset)> readAt; // pread
    std::function<int(int descriptor, struct stat* status)> fileStatus;                          // fstat
    std::function<int(int descriptor, int mode)> fileAccess;        // faccessat AT_EMPTY_PATH
    std::function<int(int descriptor, struct flock* lock)> setLock; // fcntl F_OFD_SETLK
    std::function<int(int descriptor)> closeFile;                   // close
};

// The calls in use: the system's own unless SetSystemCalls replaced them.
const TSystemCalls& SystemCalls();

// Makes the number file use calls from now on; returns the calls it replaces.
TSystemCalls SetSystemCalls(TSystemCalls calls);

// The system's own calls, for a replacement to pass on to.
TSystemCalls RealSystemCalls();
