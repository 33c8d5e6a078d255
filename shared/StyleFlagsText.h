#pragma once
// The text style flags byte as a mode's settings store it: the field Bytes holds the byte as one
// character whose code (in the data files' code page) is the byte, and a byte of 0 as an empty
// field. The data module reads it, the configuration window writes it and the style picker
// edits the byte in between.
#include <cstdint>
#include <string>
#include <string_view>

// The text the field Bytes holds for flags; empty for 0.
std::string StyleFlagsToBytesText(std::uint8_t flags);
// The code of the field's first character; 0 for an empty text or one that cannot be read.
std::uint8_t StyleFlagsFromBytesText(std::string_view text);
