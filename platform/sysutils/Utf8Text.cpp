/*
 * UTF-8 helpers. The prefix counts characters by their lead bytes and skips continuation bytes.
 * The conversions pair surrogates when reading UTF-16LE and split code points above U+FFFF into
 * pairs when writing it.
 */
#include "sysutils/Utf8Text.h"

#include <cstdint>
#include <cstring>

#include "sysutils/Encoding.h"

std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
  if (maxChars == 0 || text.size() <= maxChars)
    return text;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      continue; // continuation byte
    // For example, "héllo" with maxChars 2 counts h and é, and the cut falls at the lead byte of
    // the first l, giving "hé" (3 bytes).
    if (chars == maxChars)
      return text.substr(0, i);
    ++chars;
  }
  return text;
}

std::string Utf16LeToUtf8(std::string_view bytes) {
  std::string out;
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                 (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
  };
  for (std::size_t i = 0; i < units; ++i) {
    char32_t code = unit(i);
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 && unit(i + 1) < 0xE000) {
      // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the pair takes
      // up two units.
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  if (bytes.size() % 2 != 0)
    AppendUtf8(out, 0xFFFD);
  return out;
}

std::string Utf8ToUtf16Le(std::string_view text) {
  std::string out;
  for (const char32_t code : Utf8ToU32(text)) {
    auto put = [&](char32_t unit) {
      out.push_back(static_cast<char>(unit & 0xFF));
      out.push_back(static_cast<char>(unit >> 8));
    };
    if (code >= 0x10000) {
      // 0x1F600 gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00, each written low byte
      // first.
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}
