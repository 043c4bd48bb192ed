#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The bytes of a number file holding these numbers: four each, least significant first, written
// out byte by byte so that the fixture is the same on any machine.
std::string RecordBytes(const std::vector<std::int32_t>& numbers);
