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
  // A caller that says "method or get" (a script does) is answered by a method first, then by
  // a get, then by a put: the first member of the first kind in that order, in one pass.
  const TMemberDesc *best = nullptr;
  for (const auto &m : Members) {
    if (m.DispId != dispId || !Answers(m.Kind, flags))
      continue;
    if (m.Kind == TMemberKind::Method)
      return &m;
    if (!best || static_cast<int>(m.Kind) < static_cast<int>(best->Kind))
      best = &m;
  }
  return best;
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
