/*
 * Starts a program with its output discarded, and waits for it in a separate call. The caller
 * typically builds the variables with EnvironmentWith, passes them to StartProgram and keeps the
 * returned pid, which stays a zombie after the program ends until WaitForExit collects it.
 */
#include "start_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

extern char** environ;

namespace {

// Holds pointers into texts, which must stay alive and unchanged until the spawn call returns; the
// final null marks the end of the list.
std::vector<char*> NullTerminated(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    pointers.reserve(texts.size() + 1);
    for (const auto& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::string NameOf(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

} // namespace

pid_t StartProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    auto argumentPointers = NullTerminated(arguments);
    auto environmentPointers = NullTerminated(environment);
    pid_t child = 0;
    // The failure code is the return value, not errno; at(0) throws std::out_of_range for an empty
    // argument list.
    const int error = posix_spawnp(&child, arguments.at(0).c_str(), &actions, nullptr, argumentPointers.data(),
                                   environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start " + arguments.at(0));
    return child;
}

// Retries when a signal interrupts the wait. The result is the encoded status, to be read with
// WIFEXITED and WEXITSTATUS: on Linux, exit code 3 arrives as 768.
int WaitForExit(pid_t child)
{
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    return status;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replacements,
                                         const std::vector<std::string>& removals)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string assignment = *entry;
        const auto name = NameOf(assignment);
        const auto replaced = [&](const std::string& other) { return NameOf(other) == name; };
        // An inherited entry is dropped if its name is in either list, so a replaced variable
        // doesn't appear twice.
        if (std::none_of(replacements.begin(), replacements.end(), replaced)
            && std::find(removals.begin(), removals.end(), name) == removals.end())
            environment.push_back(assignment);
    }
    environment.insert(environment.end(), replacements.begin(), replacements.end());
    return environment;
}
