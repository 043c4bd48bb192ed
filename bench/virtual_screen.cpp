/*
 * Starts Xvfb with a pipe on which it reports its display number, and turns that number into the
 * name clients use. The constructor returns only after the number has been read, so the server is
 * ready by then; the destructor stops it and waits for its exit.
 */
#include "virtual_screen.h"

#include "start_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <system_error>

namespace {

constexpr int ServerStartTimeoutMilliseconds = 20000;

// Xvfb writes the display number it chose, then a newline, once it accepts connections.
std::string ReadDisplayName(int descriptor)
{
    std::string name(1, ':');
    for (;;) {
        pollfd readable{descriptor, POLLIN, 0};
        // The timeout applies to each byte awaited, not to the whole name.
        if (poll(&readable, 1, ServerStartTimeoutMilliseconds) == 0)
            throw std::runtime_error("Xvfb did not report a display");
        char character;
        const ssize_t count = read(descriptor, &character, 1);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw std::runtime_error("Xvfb ended before reporting a display");
        if (character == '\n')
            return name;
        name.push_back(character);
    }
}

} // namespace

VirtualScreen::VirtualScreen()
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    fcntl(pipeEnds[1], F_SETFD, 0); // the server inherits the end it reports on
    try {
        server_ = StartProgram({"Xvfb", "-displayfd", std::to_string(pipeEnds[1]), "-screen", "0", "1280x1024x24",
                              "-nolisten", "tcp"},
                             EnvironmentWith({}));
        // With our copy of the write end closed, a server that dies gives end of file at once
        // instead of a full timeout.
        close(pipeEnds[1]);
        displayName_ = ReadDisplayName(pipeEnds[0]);
        close(pipeEnds[0]);
    } catch (...) {
        close(pipeEnds[0]);
        // A constructor that throws gets no destructor call, so the server is stopped here. If
        // none was started, server_ is still -1, which kill would take as every process.
        if (server_ > 0) {
            kill(server_, SIGTERM);
            WaitForExit(server_);
        }
        throw;
    }
}

VirtualScreen::~VirtualScreen()
{
    kill(server_, SIGTERM);
    WaitForExit(server_);
}
