#pragma once
// Text helpers on UTF-8 text. Blanks and control characters are the characters up to code 32.
#include <cstddef>
#include <string>
#include <string_view>

std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
std::string UpperCase(std::string_view text); // a to z only
std::string LowerCase(std::string_view text); // A to Z only
// Case-insensitive compare of a-z/A-Z (<0, 0, >0) and equality.
int CompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);
// A hash of the text that ignores the case of a-z/A-Z: texts SameText finds equal hash alike.
std::size_t TextHash(std::string_view text);
// The value of a hex digit of either case, or -1 for another character.
int HexDigitValue(char c);
