/*
 * Scans a process's /proc status text for one labelled line and returns its number.
 */
#include "process_status.h"

#include <fstream>
#include <stdexcept>

long StatusKibibytes(const std::string& process, const std::string& field)
{
    std::ifstream status("/proc/" + process + "/status");
    // The colon keeps a field from matching a longer name that starts alike.
    const auto label = field + ":";
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(label))
            return std::stol(line.substr(label.size()));
    throw std::runtime_error("no " + field + " in /proc/" + process + "/status");
}
