/*
 * Forks a child, runs a function in it and carries the returned text back to the parent through a
 * pipe. The parent reads until the pipe ends and only then waits for the child's status.
 * DropRootPrivileges is meant to be called from within such a body, as the process cannot undo it.
 */
#include "run_in_child.h"

#include <cerrno>
#include <exception>
#include <stdexcept>
#include <system_error>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

void WriteAll(int descriptor, const std::string& text)
{
    // A write may take only part of the text or be interrupted, so the loop goes on from what was
    // written. Another error ends it quietly, and the reader gets a shorter text.
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t now = ::write(descriptor, text.data() + written, text.size() - written);
        if (now < 0 && errno != EINTR)
            return;
        if (now > 0)
            written += static_cast<std::size_t>(now);
    }
}

std::string ReadAll(int descriptor)
{
    std::string text;
    char chunk[4096];
    for (;;) {
        const ssize_t now = ::read(descriptor, chunk, sizeof chunk);
        if (now < 0 && errno == EINTR)
            continue;
        if (now <= 0)
            return text;
        text.append(chunk, static_cast<std::size_t>(now));
    }
}

} // namespace

ChildOutcome RunInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    const pid_t child = ::fork();
    if (child < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    if (child == 0) {
        ::close(channel[0]);
        int exitCode = 0;
        std::string output;
        // Nothing may escape from here: an exception would unwind into the child's copy of the
        // test runner, and the tests would go on in two processes.
        try {
            output = body();
        } catch (const std::exception& failure) {
            output = std::string("the child failed: ") + failure.what();
            exitCode = 1;
        } catch (...) {
            output = "the child failed with an unknown exception";
            exitCode = 1;
        }
        WriteAll(channel[1], output);
        ::_exit(exitCode);
    }
    ::close(channel[1]);
    // Reading comes before waiting: a child with more output than the pipe holds would block in
    // write while the parent blocked in waitpid.
    ChildOutcome outcome{false, -1, ReadAll(channel[0])};
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    outcome.exitedNormally = WIFEXITED(status);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

void DropRootPrivileges()
{
    if (::geteuid() != 0)
        return;
    const passwd* nobody = ::getpwnam("nobody");
    const uid_t user = nobody ? nobody->pw_uid : 65534;
    const gid_t group = nobody ? nobody->pw_gid : 65534;
    // The user goes last, since changing the groups needs the privileges that setuid gives up.
    if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
        throw std::system_error(errno, std::generic_category(), "dropping root privileges");
    if (::setuid(0) == 0)
        throw std::runtime_error("root privileges came back after dropping them");
}
