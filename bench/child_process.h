#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts arguments[0] (looked up on PATH when it has no slash) with the given arguments and
// environment. Its standard output goes to outputDescriptor, or to /dev/null when that is -1, and
// its standard error to /dev/null; other descriptors without FD_CLOEXEC are inherited. Throws on
// failure.
pid_t StartChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                 int outputDescriptor = -1);

// Waits for the child to end and returns its exit status as waitpid gives it.
int WaitForChild(pid_t child);

// Runs the program to its end in this process's environment and returns what it wrote to standard
// output; throws when it does not exit with 0.
std::string OutputOfChild(const std::vector<std::string>& arguments);

// This process's environment with each of replacements ("NAME=value") set and each of removals unset.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replacements,
                                         const std::vector<std::string>& removals = {});
