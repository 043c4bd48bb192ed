#pragma once

#include <cstddef>
#include <string_view>

// The first `characters` characters of UTF-8 text, or all of it when it is shorter. A well-formed
// sequence is one character and is never cut; each byte that is not part of one counts as a
// character of its own, so the prefix is never longer than `characters` times four bytes.
std::string_view Utf8Prefix(std::string_view text, std::size_t characters);

// The length of the well-formed sequence at the start of text, or 0 where none starts there: no
// overlong forms, no surrogates, nothing past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text);
