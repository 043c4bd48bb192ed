/*
 * Creates a uniquely named temporary directory and removes it along two paths: the destructor
 * deletes the whole tree, while a signal handler unlinks just the announced files and then the
 * directory. The handler works from file-wide state that the constructor and AddFile fill, so only
 * one ScratchDirectory may exist at a time.
 */
#include "scratch_directory.h"

#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace {

// What the signal handler removes, kept as plain characters: it may only make async-signal-safe calls.
constexpr std::size_t maximumPathLength = 4096;
constexpr std::size_t maximumFiles = 8;
char directoryToRemove[maximumPathLength];
std::array<char[maximumPathLength], maximumFiles> filesToRemove;
volatile sig_atomic_t fileCount = 0;
constexpr std::array interruptions{SIGINT, SIGTERM, SIGHUP};

void CopyPath(char (&destination)[maximumPathLength], const std::string& path)
{
    if (path.size() >= maximumPathLength)
        throw std::length_error("path too long: " + path);
    std::memcpy(destination, path.c_str(), path.size() + 1);
}

void RemoveAndStop(int signalNumber)
{
    // rmdir removes only an empty directory, so the files must go first.
    for (sig_atomic_t file = 0; file < fileCount; ++file)
        unlink(filesToRemove[static_cast<std::size_t>(file)]);
    rmdir(directoryToRemove);
    // With the default action restored, the raised signal ends the process, and its parent sees a
    // death by that signal.
    signal(signalNumber, SIG_DFL);
    raise(signalNumber);
}

} // namespace

ScratchDirectory::ScratchDirectory()
{
    // mkdtemp overwrites the X characters in place, so pattern then holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "numeri-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    path_ = pattern;
    CopyPath(directoryToRemove, pattern);
    for (const int interruption : interruptions)
        signal(interruption, RemoveAndStop);
}

ScratchDirectory::~ScratchDirectory()
{
    // Handlers go first, so none runs on state being cleared.
    for (const int interruption : interruptions)
        signal(interruption, SIG_DFL);
    fileCount = 0;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::AddFile(const std::string& name)
{
    if (static_cast<std::size_t>(fileCount) == maximumFiles)
        throw std::length_error("too many scratch files");
    // The path is complete before the count grows, so a signal in between never meets a
    // half-written entry.
    CopyPath(filesToRemove[static_cast<std::size_t>(fileCount)], (path_ / name).string());
    fileCount = fileCount + 1;
}
