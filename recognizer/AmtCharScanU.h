#pragma once
// Bulk passes over a text for the recognizer, sixteen characters at a time where the processor
// allows: widening ASCII to characters, narrowing characters to bytes, and finding the next place
// where a number can begin.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// How many bytes from the first are below 0x80, and such bytes as characters (out holds count).
std::size_t AmtAsciiPrefix(const char *bytes, std::size_t count);
void AmtWidenAscii(char32_t *out, const char *bytes, std::size_t count);

// Appends count characters as bytes: a character beyond 254 becomes 255, which begins nothing and
// belongs to no notation, so the bytes can stand for the text in every test the scanner makes.
void AmtNarrowAppend(std::vector<std::uint8_t> &out, const char32_t *chars, std::size_t count);

// The characters that begin an attempt besides the digits: the two signs, the two separators and
// two skip characters (an unused place may hold any byte: it only begins a few attempts in vain).
using TAmtStarters = std::array<std::uint8_t, 6>;

// The first position from `from` on, at most `last`, where a digit or a skip character stands, or
// a sign or separator followed by a digit, separator or skip character; or, where the processor
// cannot look at sixteen at a time, the position where the caller must go on one by one.
// bytes[last + 1] must be readable.
int AmtFindStarter(const std::uint8_t *bytes, int from, int last, const TAmtStarters &starters);
