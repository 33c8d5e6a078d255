#pragma once
// Globally unique identifiers of classes, interfaces and type libraries, and their braced text
// form "{00020400-0000-0000-C000-000000000046}" as the registry and type libraries write them.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::array<std::uint8_t, 8> D4{};

  friend bool operator==(const TGUID &, const TGUID &) = default;
};

using IID = TGUID;
using CLSID = TGUID;

inline constexpr TGUID GUID_NULL{};

// The braced form with upper-case hex digits.
std::string GUIDToString(const TGUID &guid);
// Reads the braced form (hex digits of either case); nothing for any other text.
std::optional<TGUID> TryStringToGUID(std::string_view text);
// As TryStringToGUID; raises EOleSysError CO_E_CLASSSTRING for a text that is not a GUID.
TGUID StringToGUID(std::string_view text);

struct TGUIDHash {
  std::size_t operator()(const TGUID &guid) const noexcept;
};
