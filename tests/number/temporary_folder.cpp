/*
 * Makes a uniquely named folder and fills it with ordinary or sparse files for tests, then deletes
 * it in the destructor. Failed system calls become std::system_error, except where WriteSparseFile
 * reports by an empty result that the file system cannot hold the file as asked.
 */
#include "temporary_folder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowSystemError(const std::string& what)
{
    throw std::system_error(errno, std::generic_category(), what);
}

} // namespace

TemporaryFolder::TemporaryFolder()
{
    // mkdtemp writes the chosen name over the six X characters, so it needs a buffer it may
    // change.
    std::string pattern = "/tmp/numeri-test-XXXXXX";
    if (!::mkdtemp(pattern.data()))
        ThrowSystemError("mkdtemp");
    path_ = pattern;
    // mkdtemp creates the folder with mode 0700, which would keep other users out.
    if (::chmod(path_.c_str(), 0755) != 0)
        ThrowSystemError("chmod " + path_);
}

TemporaryFolder::~TemporaryFolder()
{
    // The error code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::PathOf(std::string_view name) const
{
    return path_ + "/" + std::string(name);
}

std::string TemporaryFolder::WriteFile(std::string_view name, std::string_view bytes, mode_t mode) const
{
    std::string path = PathOf(name);
    // O_EXCL makes a name used twice in one folder an error instead of overwriting the first file.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0)
        ThrowSystemError("create " + path);
    for (std::size_t written = 0; written < bytes.size();) {
        const ssize_t now = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (now < 0) {
            ::close(descriptor);
            ThrowSystemError("write " + path);
        }
        written += static_cast<std::size_t>(now);
    }
    ::close(descriptor);
    // Set after writing, so even a mode without write permission can be asked for, and by chmod
    // because the umask would take bits from the mode given to open.
    if (::chmod(path.c_str(), mode) != 0)
        ThrowSystemError("chmod " + path);
    return path;
}

std::optional<std::string> TemporaryFolder::WriteSparseFile(std::string_view name, std::uint64_t length,
                                                            const std::vector<Piece>& pieces) const
{
    const std::string path = WriteFile(name, "");
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (descriptor < 0)
        ThrowSystemError("open " + path);
    // Lengthening the file this way adds a hole that reads as zeros. After a first failure, made
    // stays false and later steps are skipped.
    bool made = ::ftruncate(descriptor, static_cast<off_t>(length)) == 0;
    for (const auto& piece : pieces) {
        made = made
               && ::pwrite(descriptor, piece.bytes.data(), piece.bytes.size(), static_cast<off_t>(piece.offset))
                      == static_cast<ssize_t>(piece.bytes.size());
    }
    struct stat status {};
    // st_blocks counts units of 512 bytes. More than 16 MiB on disk means that the hole was really
    // allocated, and the file is removed.
    made = made && ::fstat(descriptor, &status) == 0 && status.st_blocks * 512 <= blkcnt_t{16} * 1024 * 1024;
    ::close(descriptor);
    if (!made)
        ::unlink(path.c_str());
    return made ? std::optional(path) : std::nullopt;
}
