#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

using TTextSetter = std::function<void(const std::string& text)>;

// How many characters of the file name text name the file; the file name field holds no more.
constexpr std::size_t FileNameCharacters = 50;

// Opens the number file named by the first FileNameCharacters characters of fileNameText, shows
// its record count through setCountText, reads the record at positionText (the last one when the
// position lies beyond it) and shows it through setResultText, then beeps. Any failure leaves as an EInOutError or
// EConvertError, with the file closed.
void ReadNumbers(std::string_view fileNameText, std::string_view positionText, const TTextSetter& setCountText,
                 const TTextSetter& setResultText);
