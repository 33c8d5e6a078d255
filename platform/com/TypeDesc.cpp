#include "com/TypeDesc.h"

#include "sysutils/TextUtils.h"

std::size_t TMemberDesc::ArgCount() const {
  std::size_t n = 0;
  for (const auto &p : Params)
    n += p.IsRetVal() ? 0 : 1;
  return n;
}

int TMemberDesc::FindParam(std::string_view name) const {
  int index = 0;
  for (const auto &p : Params) {
    if (p.IsRetVal())
      continue;
    if (SameText(p.Name, name))
      return index;
    ++index;
  }
  return -1;
}

namespace {

bool Answers(TMemberKind kind, std::uint16_t flags) {
  switch (kind) {
  case TMemberKind::Method:
    return (flags & DISPATCH_METHOD) != 0;
  case TMemberKind::PropertyGet:
    return (flags & DISPATCH_PROPERTYGET) != 0;
  case TMemberKind::PropertyPut:
    return (flags & DISPATCH_PROPERTYPUT) != 0;
  }
  return false;
}

} // namespace

const TMemberDesc *TInterfaceDesc::FindMember(DISPID dispId, std::uint16_t flags) const {
  // A caller that says "method or get" (a script does) is answered by a method first.
  for (TMemberKind kind : {TMemberKind::Method, TMemberKind::PropertyGet, TMemberKind::PropertyPut})
    for (const auto &m : Members)
      if (m.DispId == dispId && m.Kind == kind && Answers(kind, flags))
        return &m;
  return nullptr;
}

DISPID TInterfaceDesc::FindDispId(std::string_view name) const {
  for (const auto &m : Members)
    if (SameText(m.Name, name))
      return m.DispId;
  return DISPID_UNKNOWN;
}

std::string_view MemberKindName(TMemberKind kind) {
  switch (kind) {
  case TMemberKind::Method:
    return "method";
  case TMemberKind::PropertyGet:
    return "get";
  case TMemberKind::PropertyPut:
    return "put";
  }
  return "method";
}
