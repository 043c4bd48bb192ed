#include "process_and_file_state.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::size_t OpenDescriptorCount()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    // Less the descriptor that lists the folder.
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries))) - 1;
}

bool FileIsLockedAgainstWriters(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    const int result = ::fcntl(descriptor, F_OFD_GETLK, &lock);
    const int error = errno;
    ::close(descriptor);
    if (result != 0)
        throw std::system_error(error, std::generic_category(), "F_OFD_GETLK " + path);
    return lock.l_type != F_UNLCK;
}

FileState StateOfFile(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw std::system_error(errno, std::generic_category(), "stat " + path);
    std::ifstream file(path, std::ios::binary);
    return {std::string(std::istreambuf_iterator<char>(file), {}), status.st_mtim};
}
