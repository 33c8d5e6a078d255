#pragma once
// The automation value: empty, null, Boolean (true is -1), byte, 16- and 32-bit integers, double,
// text (UTF-8 here, a wide string on the wire of the original platform), a dispatch reference,
// and "missing" for an optional argument the caller left out. ChangeType converts between them
// as automation does; an impossible conversion raises EOleSysError DISP_E_TYPEMISMATCH, a value
// out of the target's range DISP_E_OVERFLOW.
#include "com/ComPtr.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

enum TVarType : std::uint16_t {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12, // as a target of ChangeType or a parameter type: any value as it is
  VT_UI1 = 17,
};

using VARIANT_BOOL = std::int16_t;
inline constexpr VARIANT_BOOL VARIANT_TRUE = -1;
inline constexpr VARIANT_BOOL VARIANT_FALSE = 0;

class TVariant {
public:
  TVariant() = default;
  TVariant(bool value) : FType(VT_BOOL), FInt(value ? VARIANT_TRUE : VARIANT_FALSE) {}
  TVariant(std::uint8_t value) : FType(VT_UI1), FInt(value) {}
  TVariant(std::int16_t value) : FType(VT_I2), FInt(value) {}
  TVariant(std::int32_t value) : FType(VT_I4), FInt(value) {}
  TVariant(double value) : FType(VT_R8), FDouble(value) {}
  TVariant(std::string value) : FType(VT_BSTR), FText(std::move(value)) {}
  TVariant(std::string_view value) : TVariant(std::string(value)) {}
  TVariant(const char *value) : TVariant(std::string(value)) {}
  TVariant(IDispatch *value) : FType(VT_DISPATCH), FDispatch(value) {}
  TVariant(TComPtr<IDispatch> value) : FType(VT_DISPATCH), FDispatch(std::move(value)) {}
  // Only a value that holds a text has one to copy or move: the others pass the text by, which
  // spares the work of an empty string on every argument and result of a late-bound call. The
  // text's own copy and move are kept out of line, so that the rest inlines where values pass.
  TVariant(const TVariant &other)
      : FType(other.FType), FInt(other.FInt), FDouble(other.FDouble), FDispatch(other.FDispatch) {
    if (!other.FText.empty())
      CopyText(other);
  }
  TVariant(TVariant &&other) noexcept
      : FType(other.FType), FInt(other.FInt), FDouble(other.FDouble), FDispatch(std::move(other.FDispatch)) {
    if (!other.FText.empty())
      MoveText(other);
  }
  TVariant &operator=(const TVariant &other) {
    if (!other.FText.empty() || !FText.empty())
      CopyText(other);
    FDispatch = other.FDispatch;
    FType = other.FType;
    FInt = other.FInt;
    FDouble = other.FDouble;
    return *this;
  }
  TVariant &operator=(TVariant &&other) noexcept {
    if (!other.FText.empty() || !FText.empty())
      MoveText(other);
    FDispatch = std::move(other.FDispatch);
    FType = other.FType;
    FInt = other.FInt;
    FDouble = other.FDouble;
    return *this;
  }
  ~TVariant() = default;

  static TVariant Null();
  static TVariant Missing(); // VT_ERROR holding DISP_E_PARAMNOTFOUND
  static TVariant Error(HRESULT code);

  TVarType Type() const { return FType; }
  bool IsEmpty() const { return FType == VT_EMPTY; }
  bool IsNull() const { return FType == VT_NULL; }
  bool IsMissing() const { return FType == VT_ERROR && FInt == DISP_E_PARAMNOTFOUND; }

  // The value converted to type, or the error of ChangeType.
  TVariant ChangeType(TVarType type) const;
  // As ChangeType, but the failure is returned instead of raised.
  HRESULT TryChangeType(TVarType type, TVariant &result) const;

  bool AsBool() const;
  std::uint8_t AsByte() const;
  std::int16_t AsShort() const;
  std::int32_t AsInt() const;
  double AsDouble() const;
  std::string AsString() const &;
  // A value about to go hands its text over instead of copying it (a text a member returns).
  std::string AsString() && {
    if (FType == VT_BSTR)
      return std::move(FText);
    return static_cast<const TVariant &>(*this).AsString();
  }
  TComPtr<IDispatch> AsDispatch() const &;
  // A value about to go hands its reference over instead of sharing it (a member's result that is
  // an object, as most late-bound calls return).
  TComPtr<IDispatch> AsDispatch() && {
    if (FType == VT_DISPATCH)
      return std::move(FDispatch);
    return static_cast<const TVariant &>(*this).AsDispatch();
  }
  HRESULT AsError() const; // the code of a VT_ERROR value

  // Same type and same value (a dispatch reference: the same object).
  friend bool operator==(const TVariant &a, const TVariant &b);
  // "VT_I4 3", "VT_BSTR \"abc\"": for messages and test output.
  std::string Describe() const;

private:
  TVarType FType = VT_EMPTY;
  std::int32_t FInt = 0; // Boolean, byte, integers, error code
  double FDouble = 0;
  std::string FText;
  TComPtr<IDispatch> FDispatch;

  void CopyText(const TVariant &other);
  void MoveText(TVariant &other) noexcept;
};

// "VT_BSTR" and so on; "VT_<n>" for another number.
std::string VarTypeName(TVarType type);
