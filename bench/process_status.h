#pragma once

#include <string>

// A size field of /proc/<process>/status in KiB ("VmRSS", "VmHWM"); process is a number or "self".
// Throws when the field is missing.
long StatusKibibytes(const std::string& process, const std::string& field);
