#pragma once

#include <string>
#include <string_view>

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

private:
    std::string path_;
};
