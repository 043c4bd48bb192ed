#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

// A fresh folder under /tmp that anyone may enter and read (mode 0755), so that a child that has
// dropped to an unprivileged user still reaches the files in it. Removed with all it holds.
class TTemporaryFolder {
public:
    TTemporaryFolder();
    ~TTemporaryFolder();
    TTemporaryFolder(const TTemporaryFolder&) = delete;
    TTemporaryFolder& operator=(const TTemporaryFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string PathOf(std::string_view name) const;

    // Writes a file of these bytes and returns its path.
    std::string WriteFile(std::string_view name, std::string_view bytes, mode_t mode = 0644) const;

private:
    std::string path_;
};

// The bytes of a number file holding these numbers.
std::string RecordBytes(const std::vector<std::int32_t>& numbers);
