// One read request as the window makes it, from the command line, for timing as a whole process
// beside od and xxd: read-request FILE POSITION prints the count text and the result text.
// With --peak-memory first it also prints the process's peak resident memory (VmHWM, KiB).

#include "process_status.h"

#include "number/read_numbers.h"

#include <cstdio>
#include <exception>
#include <string>
#include <string_view>

int main(int argumentCount, char** arguments)
{
    const bool printPeakMemory = argumentCount == 4 && std::string_view(arguments[1]) == "--peak-memory";
    if (argumentCount != 3 && !printPeakMemory) {
        std::fprintf(stderr, "usage: %s [--peak-memory] FILE POSITION\n", arguments[0]);
        return 2;
    }
    const char* const* request = arguments + (printPeakMemory ? 2 : 1);
    try {
        // The core's beep is silent until a window installs one, as wanted here.
        ReadNumbers(
            request[0], request[1], [](const std::string& text) { std::printf("%s\n", text.c_str()); },
            [](const std::string& text) { std::printf("%s\n", text.c_str()); });
        if (printPeakMemory)
            std::printf("%ld\n", StatusKibibytes("self", "VmHWM"));
        return 0;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "read-request: %s\n", failure.what());
        return 1;
    }
}
