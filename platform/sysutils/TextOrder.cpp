#include "sysutils/TextOrder.h"

#include "sysutils/Encoding.h"

#include <algorithm>

namespace {

// The base letters of U+00C0 to U+00FF, one per character; "-" for the multiplication and
// division signs and for the ligature, the sharp s and thorn, which Base spells out.
constexpr char kLatin1Base[] = "AAAAAA-CEEEEIIII" "DNOOOOO-OUUUUY--"  // C0-DF
                               "AAAAAA-CEEEEIIII" "DNOOOOO-OUUUUY-Y"; // E0-FF
static_assert(sizeof kLatin1Base == 64 + 1);

// Up to two primary units of a character: its base letter(s) in upper case, or the character.
int Base(char32_t c, char32_t units[2]) {
  if (c >= 'a' && c <= 'z') {
    units[0] = c - 'a' + 'A';
    return 1;
  }
  const auto pair = [&](char first, char second) {
    units[0] = static_cast<unsigned char>(first);
    units[1] = static_cast<unsigned char>(second);
    return 2;
  };
  switch (c) {
  case 0xC6: case 0xE6: return pair('A', 'E');              // Æ æ
  case 0x152: case 0x153: return pair('O', 'E');            // Œ œ
  case 0xDF: return pair('S', 'S');                         // ß
  case 0xDE: case 0xFE: return pair('T', 'H');              // Þ þ
  case 0x160: case 0x161: units[0] = 'S'; return 1;         // Š š
  case 0x17D: case 0x17E: units[0] = 'Z'; return 1;         // Ž ž
  case 0x178: units[0] = 'Y'; return 1;                     // Ÿ
  case 0x192: units[0] = 'F'; return 1;                     // ƒ
  case 0xAA: units[0] = 'A'; return 1;                      // ª
  case 0xBA: units[0] = 'O'; return 1;                      // º
  default: break;
  }
  if (c >= 0xC0 && c <= 0xFF && kLatin1Base[c - 0xC0] != '-') {
    units[0] = static_cast<unsigned char>(kLatin1Base[c - 0xC0]);
    return 1;
  }
  units[0] = c;
  return 1;
}

// The small letter of a Windows-1252 capital; other characters are their own.
char32_t Small(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
    return c + 0x20;
  switch (c) {
  case 0x160: case 0x152: case 0x17D: return c + 1; // Š Œ Ž
  case 0x178: return 0xFF;                            // Ÿ
  default: return c;
  }
}

// Walks the primary units of a text, one at a time.
class TBaseUnits {
public:
  TBaseUnits(std::string_view text, std::size_t pos) : FText(text), FPos(pos) {}
  bool Next(char32_t &unit) {
    if (FPending != 0) {
      unit = FPending;
      FPending = 0;
      return true;
    }
    if (FPos >= FText.size())
      return false;
    char32_t units[2] = {0, 0};
    const int count = Base(DecodeUtf8Char(FText, FPos), units);
    unit = units[0];
    FPending = count == 2 ? units[1] : 0;
    return true;
  }

private:
  std::string_view FText;
  std::size_t FPos;
  char32_t FPending = 0;
};

template <typename T> int Order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

int CompareBase(std::string_view a, std::string_view b, std::size_t from) {
  TBaseUnits left(a, from), right(b, from);
  char32_t x = 0, y = 0;
  for (;;) {
    const bool moreLeft = left.Next(x);
    const bool moreRight = right.Next(y);
    if (!moreLeft || !moreRight)
      return Order(moreLeft, moreRight);
    if (x != y)
      return Order(x, y);
  }
}

int CompareAccents(std::string_view a, std::string_view b, std::size_t from) {
  std::size_t i = from, j = from;
  while (i < a.size() && j < b.size()) {
    const char32_t x = Small(DecodeUtf8Char(a, i));
    const char32_t y = Small(DecodeUtf8Char(b, j));
    if (x != y)
      return Order(x, y);
  }
  return Order(i < a.size(), j < b.size());
}

unsigned char AsciiUpper(unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

} // namespace

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
  // Names are mostly ASCII: an ASCII character is one unit on both levels, so the first ASCII
  // difference decides, and an equal ASCII start needs no second look.
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x >= 0x80 || y >= 0x80)
      break;
    if (AsciiUpper(x) != AsciiUpper(y))
      return AsciiUpper(x) < AsciiUpper(y) ? -1 : 1;
  }
  if (i == n)
    return Order(a.size(), b.size());
  const int base = CompareBase(a, b, i);
  return base != 0 ? base : CompareAccents(a, b, i);
}
