// Braced GUID text. Grammar: "{" 8 hex "-" 4 hex "-" 4 hex "-" 4 hex "-" 12 hex "}", nothing else.
#include "com/Guid.h"

#include "com/HResult.h"
#include "com/OleErrors.h"
#include "sysutils/TextUtils.h"

#include <cstdio>

namespace {

// Reads digits hex digits at text[at...] into value; false on a character that is not one.
bool ReadHex(std::string_view text, std::size_t at, int digits, std::uint64_t &value) {
  // The value is reset here so that a caller can reuse one variable for every field.
  value = 0;
  for (int i = 0; i < digits; ++i) {
    // Indexing is unchecked; TryStringToGUID has already fixed the length at 38, so every position
    // it passes is in range.
    const int v = HexDigitValue(text[at + i]);
    if (v < 0)
      return false;
    // Each digit shifts in four bits: "1A" gives 0x1 and then 0x1A.
    value = value << 4 | static_cast<std::uint64_t>(v);
  }
  return true;
}

} // namespace

std::string GUIDToString(const TGUID &g) {
  // The 38 characters of the braced form plus the terminator fit in 40.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                static_cast<unsigned>(g.D1), g.D2, g.D3, g.D4[0], g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5],
                g.D4[6], g.D4[7]);
  return text;
}

std::optional<TGUID> TryStringToGUID(std::string_view text) {
  // Length, braces and the four dashes are checked before any digit is read.
  if (text.size() != 38 || text[0] != '{' || text[37] != '}' || text[9] != '-' || text[14] != '-' ||
      text[19] != '-' || text[24] != '-')
    return std::nullopt;
  TGUID g;
  std::uint64_t v = 0;
  if (!ReadHex(text, 1, 8, v))
    return std::nullopt;
  g.D1 = static_cast<std::uint32_t>(v);
  if (!ReadHex(text, 10, 4, v))
    return std::nullopt;
  g.D2 = static_cast<std::uint16_t>(v);
  if (!ReadHex(text, 15, 4, v))
    return std::nullopt;
  g.D3 = static_cast<std::uint16_t>(v);
  // These are the offsets of the eight bytes of D4: two before the dash at 24 and six after it.
  const std::size_t bytesAt[8] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!ReadHex(text, bytesAt[i], 2, v))
      return std::nullopt;
    g.D4[i] = static_cast<std::uint8_t>(v);
  }
  return g;
}

TGUID StringToGUID(std::string_view text) {
  if (auto g = TryStringToGUID(text))
    return *g;
  throw EOleSysError(CO_E_CLASSSTRING);
}

std::size_t TGUIDHash::operator()(const TGUID &g) const noexcept {
  // Folds D1, D2, D3 and then each byte of D4 in turn by multiplying and xoring, so equal GUIDs
  // hash equal.
  std::uint64_t h = g.D1;
  h = h * 1000003u ^ g.D2;
  h = h * 1000003u ^ g.D3;
  for (auto b : g.D4)
    h = h * 1000003u ^ b;
  return static_cast<std::size_t>(h);
}
