/*
 * Spawns other programs with posix_spawnp, collects how they ended and, on request, what they
 * printed. OutputOfChild joins the pieces: EnvironmentWith supplies the variables, StartChild
 * spawns with a pipe as standard output, the parent reads that pipe to its end, and WaitForChild
 * then collects the status. Whoever calls StartChild directly owns the returned pid and must wait
 * for it, or the ended child stays a zombie.
 */
#include "child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace {

// The pointers borrow the characters of texts, so texts must outlive the result unchanged. The
// closing null is how exec finds the end of an argument or environment list.
std::vector<char*> NullTerminated(const std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (const auto& text : texts)
        pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// "A=b=c" gives "A"; text without '=' comes back whole, since substr accepts npos as its length.
std::string NameOf(const std::string& assignment)
{
    return assignment.substr(0, assignment.find('='));
}

} // namespace

pid_t StartChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 int outputDescriptor)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 leaves FD_CLOEXEC off the copy, so a close-on-exec pipe end still reaches the child as
    // its standard output.
    if (outputDescriptor >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputDescriptor, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    auto argumentPointers = NullTerminated(arguments);
    auto environmentPointers = NullTerminated(environment);
    pid_t child = 0;
    // posix_spawnp returns the error number instead of setting errno, so the exception is built
    // from that result.
    const int error = posix_spawnp(&child, arguments.at(0).c_str(), &actions, nullptr,
                                  argumentPointers.data(), environmentPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        throw std::system_error(error, std::generic_category(), "cannot start " + arguments.at(0));
    return child;
}

int WaitForChild(pid_t child)
{
    int status = 0;
    // A signal handled during the wait interrupts waitpid without the child having ended, so EINTR
    // only repeats the call.
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            throw std::system_error(errno, std::generic_category(), "waitpid");
    return status;
}

std::string OutputOfChild(const std::vector<std::string>& arguments)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t child = StartChild(arguments, EnvironmentWith({}), pipeEnds[1]);
    // While the parent holds a write end, read never reports end of file and the loop below would
    // hang.
    close(pipeEnds[1]);

    std::string output;
    char block[4096];
    for (;;) {
        const ssize_t count = read(pipeEnds[0], block, sizeof block);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        output.append(block, static_cast<std::size_t>(count));
    }
    close(pipeEnds[0]);

    // Waiting comes after reading: a child that fills the pipe blocks until someone drains it, so
    // the opposite order could deadlock.
    const int status = WaitForChild(child);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments.at(0) + " failed: " + output);
    return output;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replacements,
                                         const std::vector<std::string>& removals)
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string assignment = *entry;
        const auto name = NameOf(assignment);
        // Names are compared whole. With A=1, B=2, C=3, replacing "B=9" and removing "C" gives
        // A=1, B=9.
        const auto replaced = [&](const std::string& other) { return NameOf(other) == name; };
        if (std::none_of(replacements.begin(), replacements.end(), replaced)
            && std::find(removals.begin(), removals.end(), name) == removals.end())
            environment.push_back(assignment);
    }
    // Appended without consulting removals, so a name in both lists ends up set.
    environment.insert(environment.end(), replacements.begin(), replacements.end());
    return environment;
}
