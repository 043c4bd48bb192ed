#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// Starts arguments[0] (looked up on PATH when it has no slash) with the given arguments and
// environment, its standard output and error going to /dev/null; other descriptors without
// FD_CLOEXEC are inherited. Throws on failure.
pid_t StartProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment);

// Waits for the started program to end and returns its exit status as waitpid gives it.
int WaitForExit(pid_t child);

// This process's environment with each of replacements ("NAME=value") set and each of removals unset.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replacements,
                                         const std::vector<std::string>& removals = {});
