#pragma once
// UTF-8 helpers of the dataset: cutting a text to a number of characters and the UTF-16LE form
// that wide-string fields have in data packets.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The first maxChars characters of a UTF-8 text; the whole text when maxChars is 0.
std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars);
// True when no byte is 0x80 or above. Inline: the packet reader asks it of every text it reads.
inline bool IsAscii(std::string_view bytes) {
  const char *p = bytes.data();
  std::size_t n = bytes.size();
  for (; n >= 8; p += 8, n -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    if (word & 0x8080808080808080ULL)
      return false;
  }
  unsigned char any = 0;
  for (; n > 0; ++p, --n)
    any |= static_cast<unsigned char>(*p);
  return (any & 0x80) == 0;
}
// UTF-16LE bytes to UTF-8; a lone surrogate or an odd last byte becomes U+FFFD.
std::string Utf16LeToUtf8(std::string_view bytes);
// UTF-8 to UTF-16LE bytes; invalid UTF-8 bytes become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view text);
