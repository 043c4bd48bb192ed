#pragma once

#include <cstddef>
#include <string_view>

// The first `characters` characters of UTF-8 text, or all of it when it is shorter. It counts
// characters, not bytes, and never ends inside one.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters);
