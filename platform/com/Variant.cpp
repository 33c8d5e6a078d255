// Conversions follow automation: Booleans are -1 and 0 as numbers and "True"/"False" as text;
// a text converts to a number when it reads as one with the process-wide decimal separator;
// a double converts to an integer rounded to the nearest, halves to even; empty converts to
// 0, "" and False; null, errors and dispatch references convert to nothing else.
#include "com/Variant.h"

#include "com/OleErrors.h"
#include "sysutils/FloatFormat.h"
#include "sysutils/FloatParse.h"
#include "sysutils/TextUtils.h"

#include <cmath>

namespace {

bool IsNumeric(TVarType t) {
  return t == VT_BOOL || t == VT_UI1 || t == VT_I2 || t == VT_I4 || t == VT_R8;
}

// The value of a number held in a text; false when the text is not a number.
bool TextToNumber(const std::string &text, double &value) {
  if (SameText(Trim(text), "True")) {
    value = VARIANT_TRUE;
    return true;
  }
  if (SameText(Trim(text), "False")) {
    value = VARIANT_FALSE;
    return true;
  }
  return TryStrToFloat(text, value);
}

// The integer of type target nearest to value; DISP_E_OVERFLOW when it does not fit.
HRESULT ToInteger(double value, TVarType target, TVariant &out) {
  const double r = std::nearbyint(value); // the default rounding mode: halves to even
  const double lo = target == VT_UI1 ? 0 : target == VT_I2 ? -32768.0 : -2147483648.0;
  const double hi = target == VT_UI1 ? 255 : target == VT_I2 ? 32767.0 : 2147483647.0;
  if (!(r >= lo && r <= hi))
    return DISP_E_OVERFLOW;
  if (target == VT_UI1)
    out = TVariant(static_cast<std::uint8_t>(r));
  else if (target == VT_I2)
    out = TVariant(static_cast<std::int16_t>(r));
  else
    out = TVariant(static_cast<std::int32_t>(r));
  return S_OK;
}

HRESULT NumberTo(double value, TVarType target, TVariant &out) {
  switch (target) {
  case VT_BOOL:
    out = TVariant(value != 0);
    return S_OK;
  case VT_R8:
    out = TVariant(value);
    return S_OK;
  case VT_UI1:
  case VT_I2:
  case VT_I4:
    return ToInteger(value, target, out);
  default:
    return DISP_E_TYPEMISMATCH;
  }
}

} // namespace

void TVariant::CopyText(const TVariant &other) {
  FText = other.FText;
}

void TVariant::MoveText(TVariant &other) noexcept {
  FText = std::move(other.FText);
}

TVariant TVariant::Null() {
  TVariant v;
  v.FType = VT_NULL;
  return v;
}

TVariant TVariant::Missing() {
  return Error(DISP_E_PARAMNOTFOUND);
}

TVariant TVariant::Error(HRESULT code) {
  TVariant v;
  v.FType = VT_ERROR;
  v.FInt = code;
  return v;
}

HRESULT TVariant::TryChangeType(TVarType type, TVariant &result) const {
  if (type == VT_VARIANT || type == FType) {
    result = *this;
    return S_OK;
  }
  if (FType == VT_EMPTY) {
    if (type == VT_BSTR) {
      result = TVariant(std::string());
      return S_OK;
    }
    return NumberTo(0, type, result);
  }
  if (FType == VT_BSTR) {
    double value = 0;
    if (!TextToNumber(FText, value))
      return DISP_E_TYPEMISMATCH;
    return NumberTo(value, type, result);
  }
  if (!IsNumeric(FType))
    return DISP_E_TYPEMISMATCH;
  if (type == VT_BSTR) {
    if (FType == VT_BOOL)
      result = TVariant(FInt ? "True" : "False");
    else if (FType == VT_R8)
      result = TVariant(FloatToStr(FDouble));
    else
      result = TVariant(IntToStr(FInt));
    return S_OK;
  }
  return NumberTo(FType == VT_R8 ? FDouble : FInt, type, result);
}

TVariant TVariant::ChangeType(TVarType type) const {
  TVariant result;
  const HRESULT hr = TryChangeType(type, result);
  if (Failed(hr))
    throw EOleSysError(hr);
  return result;
}

// A value already of the asked type is read without a converted copy (the calls a host answers
// mostly return the type their caller asks for).
bool TVariant::AsBool() const {
  if (FType == VT_BOOL)
    return FInt != 0;
  return ChangeType(VT_BOOL).FInt != 0;
}
std::uint8_t TVariant::AsByte() const {
  return static_cast<std::uint8_t>(ChangeType(VT_UI1).FInt);
}
std::int16_t TVariant::AsShort() const {
  return static_cast<std::int16_t>(ChangeType(VT_I2).FInt);
}
std::int32_t TVariant::AsInt() const {
  if (FType == VT_I4)
    return FInt;
  return ChangeType(VT_I4).FInt;
}
double TVariant::AsDouble() const {
  return ChangeType(VT_R8).FDouble;
}
std::string TVariant::AsString() const & {
  if (FType == VT_BSTR)
    return FText;
  return ChangeType(VT_BSTR).FText;
}
TComPtr<IDispatch> TVariant::AsDispatch() const & {
  if (FType == VT_DISPATCH)
    return FDispatch;
  return ChangeType(VT_DISPATCH).FDispatch;
}

HRESULT TVariant::AsError() const {
  if (FType != VT_ERROR)
    throw EOleSysError(DISP_E_TYPEMISMATCH);
  return FInt;
}

bool operator==(const TVariant &a, const TVariant &b) {
  if (a.FType != b.FType)
    return false;
  switch (a.FType) {
  case VT_R8:
    return a.FDouble == b.FDouble;
  case VT_BSTR:
    return a.FText == b.FText;
  case VT_DISPATCH:
    return a.FDispatch == b.FDispatch;
  default:
    return a.FInt == b.FInt;
  }
}

std::string TVariant::Describe() const {
  const std::string name = VarTypeName(FType);
  switch (FType) {
  case VT_EMPTY:
  case VT_NULL:
    return name;
  case VT_BSTR:
    return name + " \"" + FText + "\"";
  case VT_DISPATCH:
    return name + (FDispatch ? " object" : " nil");
  case VT_ERROR:
    return name + " " + HResultName(FInt);
  case VT_R8:
    return name + " " + FloatToStr(FDouble);
  default:
    return name + " " + IntToStr(FInt);
  }
}

std::string VarTypeName(TVarType type) {
  switch (type) {
  case VT_EMPTY:
    return "VT_EMPTY";
  case VT_NULL:
    return "VT_NULL";
  case VT_I2:
    return "VT_I2";
  case VT_I4:
    return "VT_I4";
  case VT_R8:
    return "VT_R8";
  case VT_BSTR:
    return "VT_BSTR";
  case VT_DISPATCH:
    return "VT_DISPATCH";
  case VT_ERROR:
    return "VT_ERROR";
  case VT_BOOL:
    return "VT_BOOL";
  case VT_VARIANT:
    return "VT_VARIANT";
  case VT_UI1:
    return "VT_UI1";
  }
  return "VT_" + IntToStr(type);
}
