/*
 * Byte-level text helpers that treat only ASCII as letters. The anonymous helpers classify,
 * case-map and skip blanks one byte at a time, and the public trims, case maps, comparison, hash
 * and hex decoding are built on them, so bytes of 0x80 and above always pass through or compare
 * unchanged.
 */
#include "sysutils/TextUtils.h"

#include <algorithm>

namespace {
bool IsBlank(char c) {
  // The cast keeps bytes of 0x80 and above, which means every byte of a multibyte UTF-8 character,
  // from counting as blanks, so trimming never cuts into one.
  return static_cast<unsigned char>(c) <= ' ';
}

char AsciiUpper(char c) {
  return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
}
char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

std::string_view SkipLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i]))
    ++i;
  return text.substr(i);
}

std::string_view SkipRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && IsBlank(text[n - 1]))
    --n;
  return text.substr(0, n);
}

template <typename Map> std::string MapChars(std::string_view text, Map map) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(), map);
  return result;
}
} // namespace

std::string Trim(std::string_view text) {
  return std::string(SkipRight(SkipLeft(text)));
}
std::string TrimLeft(std::string_view text) {
  return std::string(SkipLeft(text));
}
std::string TrimRight(std::string_view text) {
  return std::string(SkipRight(text));
}

// Only ASCII letters change: UTF-8 sequences of other letters pass through byte for byte, so
// the result is always valid UTF-8 when the input was.
std::string UpperCase(std::string_view text) {
  return MapChars(text, AsciiUpper);
}
std::string LowerCase(std::string_view text) {
  return MapChars(text, AsciiLower);
}

// Bytes are compared after a-z become A-Z, so "_" (95) sorts after both "a" and "A" (65). For
// example, "abc" against "ABD" gives 67 - 68 = -1. When one text is a prefix of the other, the
// shorter one comes first.
int CompareText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int ca = static_cast<unsigned char>(AsciiUpper(a[i]));
    const int cb = static_cast<unsigned char>(AsciiUpper(b[i]));
    if (ca != cb)
      return ca - cb;
  }
  if (a.size() == b.size())
    return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool SameText(std::string_view a, std::string_view b) {
  // Texts of different lengths answer false at once; for texts of equal length only the bytes
  // decide.
  return a.size() == b.size() && CompareText(a, b) == 0;
}

std::size_t TextHash(std::string_view text) {
  std::size_t hash = 14695981039346656037ull; // 64-bit FNV-1a over the upper-cased bytes
  for (char c : text)
    hash = (hash ^ static_cast<unsigned char>(AsciiUpper(c))) * 1099511628211ull;
  return hash;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}
