/*
 * Finds members of an interface description by dispatch id and call flags or by name, and builds
 * the index that speeds both up. Index copies what it learns from Members into Lookup and records
 * in Indexed how many members it covered. FindMember, SearchMember and FindDispId use the index
 * only while that count equals Members.size(), and scan the table otherwise, so both paths must
 * pick the same member. For an id, each kind keeps its first member in table order, and a call
 * allowing several kinds is answered by a method first, then a get, then a put.
 */
#include "com/TypeDesc.h"

#include "sysutils/TextUtils.h"

#include <algorithm>

std::size_t TMemberDesc::ArgCount() const {
  // Returned values are not passed by a caller, so they are left out: parameters (a, b, retval r)
  // give 2.
  std::size_t n = 0;
  for (const auto &p : Params)
    n += p.IsRetVal() ? 0 : 1;
  return n;
}

int TMemberDesc::FindParam(std::string_view name) const {
  // The position skips returned values, so it counts only the arguments a caller passes, as
  // ArgCount does.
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

// A call may carry several DISPATCH_ flags at once; a member answers if its own kind is among
// them.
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

const TMemberIndex::TById *TMemberIndex::Entry(DISPID id) const {
  // Ids is sorted by Index, so a binary search finds the entry; an id no member has gives nullptr.
  auto it = std::lower_bound(Ids.begin(), Ids.end(), id, [](const TById &e, DISPID v) { return e.Id < v; });
  return it == Ids.end() || it->Id != id ? nullptr : &*it;
}

namespace {

constexpr unsigned CallFlags = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;

// Of an id's first method, get and put, the one a call of those flags reaches; -1 for none.
int Answering(const int (&member)[3], unsigned flags) {
  // With flags DISPATCH_METHOD | DISPATCH_PROPERTYGET and both a method and a get under the id,
  // the method answers.
  return (flags & DISPATCH_METHOD) && member[0] >= 0        ? member[0]
         : (flags & DISPATCH_PROPERTYGET) && member[1] >= 0 ? member[1]
         : (flags & DISPATCH_PROPERTYPUT) && member[2] >= 0 ? member[2]
                                                            : -1;
}

} // namespace

// A caller that says "method or get" (a script does) is answered by a method first, then by a
// get, then by a put: the first member of the first kind in that order.
const TMemberDesc *TInterfaceDesc::SearchMember(DISPID dispId, std::uint16_t flags) const {
  // The index is used only when it covers every member; an empty table falls to the scan, which
  // finds nothing.
  if (Lookup.Indexed == Members.size() && !Members.empty()) {
    int found = -1;
    if (!Lookup.ByCall.empty()) {
      // Each id owns eight slots, one per flag combination: id 3 called with method and get (flags
      // 3) reads slot 3 * 8 + 3 = 27. Negative ids and ids past the table leave found at -1.
      const std::size_t at = static_cast<std::size_t>(static_cast<std::uint32_t>(dispId)) * 8 + (flags & CallFlags);
      if (dispId >= 0 && at < Lookup.ByCall.size())
        found = Lookup.ByCall[at];
    } else if (const TMemberIndex::TById *entry = Lookup.Entry(dispId)) {
      found = Answering(entry->Member, flags);
    }
    return found < 0 ? nullptr : &Members[static_cast<std::size_t>(found)];
  }
  const TMemberDesc *best = nullptr;
  // The scan gives the index's answer: the first method of the id in table order, or else the
  // first get before the first put, since a later member of the same kind never replaces an
  // earlier one.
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
  if (Lookup.Indexed == Members.size() && !Members.empty()) {
    // Names is sorted by hash; entries sharing a hash are walked in turn and told apart by a
    // case-blind compare of the spelling.
    const std::size_t hash = TextHash(name);
    auto it = std::lower_bound(Lookup.Names.begin(), Lookup.Names.end(), hash,
                               [](const TMemberIndex::TByName &e, std::size_t h) { return e.Hash < h; });
    for (; it != Lookup.Names.end() && it->Hash == hash; ++it)
      if (SameText(Members[static_cast<std::size_t>(it->Member)].Name, name))
        return it->Id;
    return DISPID_UNKNOWN;
  }
  for (const auto &m : Members)
    if (SameText(m.Name, name))
      return m.DispId;
  return DISPID_UNKNOWN;
}

void TInterfaceDesc::Index() {
  // The new index is built aside and moved into Lookup only once it is complete.
  TMemberIndex index;
  for (std::size_t i = 0; i < Members.size(); ++i) {
    const TMemberDesc &m = Members[i];
    const int member = static_cast<int>(i);
    // A linear search, because Ids is sorted only after the loop.
    auto id = std::find_if(index.Ids.begin(), index.Ids.end(), [&](const auto &e) { return e.Id == m.DispId; });
    if (id == index.Ids.end())
      id = index.Ids.insert(index.Ids.end(), {m.DispId, {-1, -1, -1}});
    // Member holds one slot per TMemberKind, in the order method, get, put; the first member of
    // each kind keeps its slot.
    int &slot = id->Member[static_cast<int>(m.Kind)];
    if (slot < 0)
      slot = member;
    const std::size_t hash = TextHash(m.Name);
    const bool named = std::any_of(index.Names.begin(), index.Names.end(), [&](const auto &e) {
      return e.Hash == hash && SameText(Members[static_cast<std::size_t>(e.Member)].Name, m.Name);
    });
    if (!named) // the first member of a name gives its id, as a scan in table order would
      index.Names.push_back({hash, m.DispId, member});
  }
  std::sort(index.Ids.begin(), index.Ids.end(), [](const auto &a, const auto &b) { return a.Id < b.Id; });
  // A dense table is built only for non-negative ids no larger than twice their count plus 16: ids
  // 1 to 5 give (5 + 1) * 8 = 48 slots, while three ids reaching 1000 (over 22) are left to the
  // binary search.
  if (!index.Ids.empty() && index.Ids.front().Id >= 0 &&
      static_cast<std::size_t>(index.Ids.back().Id) < 2 * index.Ids.size() + 16) {
    index.ByCall.assign((static_cast<std::size_t>(index.Ids.back().Id) + 1) * 8, -1);
    for (const TMemberIndex::TById &e : index.Ids)
      for (unsigned flags = 0; flags <= CallFlags; ++flags)
        index.ByCall[static_cast<std::size_t>(e.Id) * 8 + flags] = Answering(e.Member, flags);
  }
  // Names holds one entry per distinct name, so the stable order only fixes the order of entries
  // sharing a hash.
  std::stable_sort(index.Names.begin(), index.Names.end(),
                   [](const auto &a, const auto &b) { return a.Hash < b.Hash; });
  // A member added later makes Members.size() differ from this count, and every lookup then scans
  // until Index runs again.
  index.Indexed = Members.size();
  Lookup = std::move(index);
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
  // Reached only by a value outside the three kinds.
  return "method";
}
