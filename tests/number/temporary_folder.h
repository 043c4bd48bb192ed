#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// A fresh folder under /tmp that anyone may enter and read (mode 0755), so that a child that has
// dropped to an unprivileged user still reaches the files in it. Removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;

    // Writes a file of these bytes and returns its path.
    std::string WriteFile(std::string_view name, std::string_view bytes, mode_t mode = 0644) const;

    struct Piece {
        std::uint64_t offset;
        std::string bytes;
    };
    // Writes a file of length bytes that holds the pieces and reads as zeros elsewhere, with no
    // disk under the zeros, and returns its path; nothing, and no file, when the file system
    // cannot hold it that way.
    std::optional<std::string> WriteSparseFile(std::string_view name, std::uint64_t length,
                                               const std::vector<Piece>& pieces) const;

private:
    std::string path_;
};
