#pragma once

#include <filesystem>
#include <string>

// A fresh directory under the system's temporary directory, removed with all it holds when the
// object goes. The files announced with AddFile are also removed when the program is interrupted
// (SIGINT, SIGTERM, SIGHUP), so that a stopped benchmark leaves no gigabyte behind.
class ScratchDirectory {
public:
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Announces a file the caller will create in the directory under that name.
    void AddFile(const std::string& name);

private:
    std::filesystem::path path_;
};
