#pragma once

#include <cstddef>
#include <string>

#include <time.h>

// What a request must leave as it found it, failed requests included: the descriptor table, the
// file's locks and the file itself, which is opened for writing although it is only read.

// The descriptors this process has open.
std::size_t OpenDescriptorCount();

// True while some open holds a lock on the file that keeps writers out.
bool FileIsLockedAgainstWriters(const std::string& path);

struct FileState {
    std::string bytes;
    timespec modified;

    bool operator==(const FileState& other) const
    {
        return bytes == other.bytes && modified.tv_sec == other.modified.tv_sec
               && modified.tv_nsec == other.modified.tv_nsec;
    }
};

FileState StateOfFile(const std::string& path);
