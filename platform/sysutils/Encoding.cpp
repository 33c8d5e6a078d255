#include "sysutils/Encoding.h"

#include "sysutils/Exceptions.h"

#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Windows-1252 is Latin-1 except for 0x80-0x9F, which hold typographic characters. The five
// bytes the code page leaves undefined (0x81 0x8D 0x8F 0x90 0x9D) map to the C1 control
// characters of the same number and back, so every byte string survives a round trip.
// Data files are converted on every load, so pure ASCII runs are copied eight bytes at a time.

namespace {

constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

constexpr char32_t kReplacement = 0xFFFD;
constexpr std::size_t kNoByte = 0x100;

// Length of the leading ASCII run of text.
std::size_t AsciiPrefix(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t block;
    std::memcpy(&block, text.data() + i, 8);
    if (block & 0x8080808080808080ULL)
      break;
  }
  while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
    ++i;
  return i;
}

char32_t Cp1252Char(unsigned char byte) {
  return byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte;
}

// The Windows-1252 byte of a character, or kNoByte.
std::size_t Cp1252Byte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
    return c;
  for (std::size_t i = 0; i < kHighControls.size(); ++i)
    if (kHighControls[i] == c)
      return 0x80 + i;
  return kNoByte;
}

// Decodes one UTF-8 character at text[pos] and advances pos. Overlong forms, surrogates,
// values beyond U+10FFFF and truncated sequences are invalid: the result is then kReplacement
// and pos moves by one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t &pos, bool &valid) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  valid = true;
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
  char32_t c = lead & (0x7F >> length);
  bool ok = length > 0 && lead < 0xF8 && pos + std::size_t(length) <= text.size();
  for (int i = 1; ok && i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + std::size_t(i)]);
    ok = (next & 0xC0) == 0x80;
    c = (c << 6) | (next & 0x3F);
  }
  ok = ok && c >= kMinimum[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
  if (!ok) {
    valid = false;
    ++pos;
    return kReplacement;
  }
  pos += std::size_t(length);
  return c;
}

std::string CharName(char32_t c) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string digits;
  for (char32_t v = c; v != 0 || digits.size() < 4; v >>= 4)
    digits.insert(digits.begin(), kHex[v & 0xF]);
  return "U+" + digits;
}

// Converts text to Windows-1252 into out; returns false (with the reason in error) when a
// character cannot be held or the UTF-8 is invalid.
bool EncodeCp1252(std::string_view text, std::string *out, std::string *error) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t run = AsciiPrefix(text.substr(pos));
    if (out)
      out->append(text.substr(pos, run));
    pos += run;
    if (pos >= text.size())
      break;
    const std::size_t start = pos;
    bool valid = true;
    const char32_t c = DecodeUtf8(text, pos, valid);
    const std::size_t byte = valid ? Cp1252Byte(c) : kNoByte;
    if (byte == kNoByte) {
      if (error)
        *error = valid ? "Character " + CharName(c) + " cannot be stored in a Windows-1252 text"
                       : "Invalid UTF-8 byte at position " + std::to_string(start) +
                             " cannot be stored in a Windows-1252 text";
      return false;
    }
    if (out)
      *out += static_cast<char>(byte);
  }
  return true;
}

} // namespace

std::string Cp1252ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const std::size_t run = AsciiPrefix(bytes.substr(pos));
    out.append(bytes.substr(pos, run));
    pos += run;
    if (pos < bytes.size())
      AppendUtf8(out, Cp1252Char(static_cast<unsigned char>(bytes[pos++])));
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::string error;
  if (!EncodeCp1252(text, &out, &error))
    throw EEncodingError(error);
  return out;
}

bool IsCp1252Representable(std::string_view text) {
  return EncodeCp1252(text, nullptr, nullptr);
}

namespace {

// Writes the leading characters of text below 0x80 to out, a byte each; their count.
std::size_t NarrowAscii(std::u32string_view text, char *out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Eight characters at a time while all of them are ASCII.
  const __m128i beyondAscii = _mm_set1_epi32(~0x7F);
  const __m128i zero = _mm_setzero_si128();
  for (; i + 8 <= text.size(); i += 8) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i + 4));
    const __m128i ascii = _mm_cmpeq_epi32(_mm_and_si128(_mm_or_si128(low, high), beyondAscii), zero);
    if (_mm_movemask_epi8(ascii) != 0xFFFF)
      break;
    const __m128i words = _mm_packs_epi32(low, high);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(out + i), _mm_packus_epi16(words, words));
  }
#endif
  for (; i < text.size() && text[i] < 0x80; ++i)
    out[i] = static_cast<char>(text[i]);
  return i;
}

// Writes the UTF-8 form of c at p (the replacement character's for a surrogate or a number
// beyond the code range); the end of what it wrote.
char *EncodeUtf8(char32_t c, char *p) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    c = kReplacement;
  if (c < 0x80) {
    *p++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *p++ = static_cast<char>(0xC0 | (c >> 6));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (c >> 12));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (c >> 18));
    *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (c & 0x3F));
  }
  return p;
}

} // namespace

void AppendUtf8(std::string &out, char32_t c) {
  char bytes[4];
  out.append(bytes, static_cast<std::size_t>(EncodeUtf8(c, bytes) - bytes));
}

std::size_t FindInvalidUtf8(std::string_view text) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    pos += AsciiPrefix(text.substr(pos));
    if (pos >= text.size())
      break;
    const std::size_t start = pos;
    bool valid = true;
    DecodeUtf8(text, pos, valid);
    if (!valid)
      return start;
  }
  return std::string_view::npos;
}

void CheckUtf8(std::string_view text, std::string_view what) {
  const std::size_t at = FindInvalidUtf8(text);
  if (at == std::string_view::npos)
    return;
  static const char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(text[at]);
  throw EEncodingError(std::string(what) + " is not valid UTF-8: the byte " + kHex[byte >> 4] + kHex[byte & 15] +
                       " at offset " + std::to_string(at) + " begins no character");
}

char32_t DecodeUtf8Char(std::string_view text, std::size_t &pos) {
  bool valid = true;
  return DecodeUtf8(text, pos, valid);
}

// Widens through a small buffer, so the result string grows by whole blocks, never one character
// at a time, and its room is written once instead of being zero-filled first; the recognizer
// converts every text it scans, and most of a document is ASCII.
void AppendBytesAsChars(std::u32string &out, std::string_view text) {
  const char *bytes = text.data();
  std::size_t count = text.size();
  constexpr std::size_t kShort = 32;
  if (count <= kShort) {
    // A word or a number: one small copy, without setting up the block loop.
    char32_t chars[kShort];
    for (std::size_t i = 0; i < count; ++i)
      chars[i] = static_cast<unsigned char>(bytes[i]);
    out.append(chars, count);
    return;
  }
  constexpr std::size_t kBlock = 256;
  char32_t buffer[kBlock];
  while (count > 0) {
    const std::size_t n = count < kBlock ? count : kBlock;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + i));
      const __m128i lo = _mm_unpacklo_epi8(b, zero);
      const __m128i hi = _mm_unpackhi_epi8(b, zero);
      _mm_storeu_si128(reinterpret_cast<__m128i *>(buffer + i), _mm_unpacklo_epi16(lo, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(buffer + i + 4), _mm_unpackhi_epi16(lo, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(buffer + i + 8), _mm_unpacklo_epi16(hi, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i *>(buffer + i + 12), _mm_unpackhi_epi16(hi, zero));
    }
#endif
    for (; i < n; ++i)
      buffer[i] = static_cast<unsigned char>(bytes[i]);
    out.append(buffer, n);
    bytes += n;
    count -= n;
  }
}

std::u32string Utf8ToU32(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  bool valid = true;
  while (pos < text.size()) {
    const std::size_t run = AsciiPrefix(text.substr(pos));
    AppendBytesAsChars(out, text.substr(pos, run));
    pos += run;
    if (pos < text.size())
      out += DecodeUtf8(text, pos, valid);
  }
  return out;
}

std::string U32ToUtf8(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  AppendUtf8(out, text);
  return out;
}

void AppendUtf8(std::string &out, std::u32string_view text) {
  // Written in place and cut to its length after: a byte a character while the text is ASCII,
  // as most is; from the first other character on, room for the longest form of the rest.
  const std::size_t start = out.size();
  out.resize(start + text.size());
  std::size_t at = start, pos = 0;
  bool roomForAll = false;
  while (pos < text.size()) {
    const std::size_t run = NarrowAscii(text.substr(pos), out.data() + at);
    at += run;
    pos += run;
    if (pos == text.size())
      break;
    if (!roomForAll) {
      out.resize(at + 4 * (text.size() - pos));
      roomForAll = true;
    }
    at = static_cast<std::size_t>(EncodeUtf8(text[pos++], out.data() + at) - out.data());
  }
  out.resize(at);
}
