/*
 * Looks up a TTypeLibrary's interfaces and classes by name in any case, writes version text, and
 * maps parameter types to and from their text-form names through the one TypeNames table.
 */
#include "com/TypeLibrary.h"

#include "sysutils/TextUtils.h"

namespace {

struct TTypeName {
  TVarType Type;
  const char *Name;
};

const TTypeName TypeNames[] = {
    {VT_VARIANT, "VARIANT"}, {VT_BOOL, "BOOL"}, {VT_UI1, "UI1"},   {VT_I2, "I2"},
    {VT_I4, "I4"},           {VT_R8, "R8"},     {VT_BSTR, "BSTR"}, {VT_DISPATCH, "DISPATCH"}};

template <class T> const T *FindByName(const std::vector<T> &items, std::string_view name) {
  for (const auto &item : items)
    if (SameText(item.Name, name))
      return &item;
  return nullptr;
}

} // namespace

const TInterfaceDesc *TTypeLibrary::FindInterface(std::string_view name) const {
  return FindByName(Interfaces, name);
}

const TClassDesc *TTypeLibrary::FindClass(std::string_view name) const {
  return FindByName(Classes, name);
}

std::string TTypeLibrary::VersionText() const {
  return ::VersionText(MajorVersion, MinorVersion);
}

std::string VersionText(std::uint16_t major, std::uint16_t minor) {
  return std::to_string(major) + "." + std::to_string(minor);
}

std::string_view TypeNameOf(TVarType type) {
  for (const auto &t : TypeNames)
    if (t.Type == type)
      return t.Name;
  // A type not in the table, such as VT_EMPTY or VT_NULL, is written as VARIANT.
  return "VARIANT";
}

bool TypeFromName(std::string_view name, TVarType &type) {
  for (const auto &t : TypeNames)
    if (name == t.Name) {
      type = t.Type;
      return true;
    }
  return false;
}
