/*
 * Converts text between UTF-16LE bytes and UTF-8, cuts UTF-8 text to a number of characters and
 * finds the first malformed UTF-8 sequence. AppendUtf8 is the one encoder: Utf16LeToUtf8 feeds it
 * decoded code points, and the XML parser uses it for character references. Utf8ToUtf16Le takes
 * its code points from Utf8ToU32 and splits those above 0xFFFF into surrogate pairs.
 */
#include "Utf8Text.h"

#include <cstdint>
#include <cstring>

#include "Encoding.h"

std::string_view Utf8Prefix(std::string_view text, std::size_t maxChars) {
  // A zero limit means no limit, and a text with no more bytes than the limit cannot hold more
  // characters, so both cases return it whole.
  if (maxChars == 0 || text.size() <= maxChars)
    return text;
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Characters are counted by their lead bytes and the cut falls before the lead byte of
    // character maxChars + 1, so no character is split: "héllo" with limit 2 gives "hé", three
    // bytes.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
      continue; // continuation byte
    if (chars == maxChars)
      return text.substr(0, i);
    ++chars;
  }
  return text;
}

void AppendUtf8(std::string &out, char32_t code) {
  if (code < 0x80) {
    out.push_back(static_cast<char>(code));
  } else if (code < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code >> 6)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else if (code < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
  }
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
    // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600, and the low unit is consumed.
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < units && unit(i + 1) >= 0xDC00 &&
        unit(i + 1) < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (unit(i + 1) - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code < 0xE000) {
      code = 0xFFFD;
    }
    AppendUtf8(out, code);
  }
  // A trailing odd byte is no whole unit and adds one U+FFFD.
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
    // E.g. 0x1F600 less 0x10000 is 0xF600; its top ten bits give D83D, its low ten DE00.
    if (code >= 0x10000) {
      put(0xD800 + ((code - 0x10000) >> 10));
      put(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      put(code);
    }
  }
  return out;
}

std::size_t FindInvalidUtf8(std::string_view text) {
  // The result is the offset of the lead byte of the first bad sequence, or npos: a stray
  // continuation or bad lead byte, a sequence cut short, an overlong form, a value above 0x10FFFF
  // or a surrogate.
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return i;
    }
    if (i + length > text.size())
      return i;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80)
        return i;
      code = (code << 6) | (next & 0x3F);
    }
    // Indexed by length; a value below its entry has a shorter form, so C0 80 (zero in two bytes)
    // is rejected.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < Smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000))
      return i;
    i += length;
  }
  return std::string_view::npos;
}
