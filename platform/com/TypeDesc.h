#pragma once
// The description of an automation interface: its members in table order, each with its
// dispatch id, kind and parameters. A type library holds these for its interfaces; an object
// that describes itself builds one from its member table. IDispatch is answered from it.
#include "com/Interfaces.h"
#include "com/Variant.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class TMemberKind { Method, PropertyGet, PropertyPut };

enum TParamFlag : unsigned {
  PARAMFLAG_NONE = 0,
  PARAMFLAG_FIN = 1,
  PARAMFLAG_FOUT = 2,
  PARAMFLAG_FRETVAL = 8,
  PARAMFLAG_FOPT = 16,
};

struct TParamDesc {
  std::string Name;
  TVarType Type = VT_VARIANT;
  unsigned Flags = PARAMFLAG_FIN;
  std::optional<TVariant> Default; // an optional parameter's value when it is left out

  bool IsRetVal() const { return (Flags & PARAMFLAG_FRETVAL) != 0; }
  bool IsOptional() const { return (Flags & PARAMFLAG_FOPT) != 0 || Default.has_value(); }
};

struct TMemberDesc {
  std::string Name;
  DISPID DispId = 0;
  TMemberKind Kind = TMemberKind::Method;
  std::vector<TParamDesc> Params; // in order; a returned value is the last, flagged retval
  bool NoFail = false;            // an accessor that cannot fail: always reports success
  std::string HelpText;

  // The parameters a caller passes: all but the returned value.
  std::size_t ArgCount() const;
  // The position among the passed parameters of the one named name (any case), or -1.
  int FindParam(std::string_view name) const;
};

// The members of a description found without a scan: by dispatch id (the first method, get and
// put of each) and by the hash of the name. A host answers every late-bound call through this.
struct TMemberIndex {
  struct TById {
    DISPID Id;
    int Member[3]; // the first method, get and put of that id in the table; -1 for none
  };
  struct TByName {
    std::size_t Hash; // TextHash of the name
    DISPID Id;
    int Member; // the first member of that name, whose spelling the lookup compares
  };
  std::vector<TById> Ids;     // by Id
  // The member that answers each id from 0 up called with each combination of the three
  // DISPATCH_ flags, at id * 8 + (flags & 7), -1 for none: ids numbered from 1 in table order, as
  // objects that describe themselves have, find their member with one look. Empty when the ids
  // are spread wide; those are searched in Ids.
  std::vector<int> ByCall;
  std::vector<TByName> Names; // by Hash
  std::size_t Indexed = 0;    // how many members the index covers; none until Index

  const TById *Entry(DISPID id) const; // nullptr for an id no member has
};

struct TInterfaceDesc {
  std::string Name;
  IID Guid{};
  std::uint16_t MajorVersion = 1;
  std::uint16_t MinorVersion = 0;
  std::string HelpText;
  bool Dual = false;
  bool OleAutomation = false;
  std::vector<TMemberDesc> Members; // table order, after the seven of IDispatch
  // Built by Index when the members are final. Members added since are found by a scan until
  // Index runs again; a member changed in place needs Index as well.
  TMemberIndex Lookup;

  void Index();
  // The member of that dispatch id answering a call of those DISPATCH_ flags; nullptr if none.
  // Every late-bound call asks this: ids numbered densely find their member here, with one look.
  const TMemberDesc *FindMember(DISPID dispId, std::uint16_t flags) const {
    constexpr unsigned kinds = DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT;
    const std::size_t at = std::size_t{static_cast<std::uint32_t>(dispId)} * 8 + (flags & kinds);
    if (at < Lookup.ByCall.size() && dispId >= 0 && Lookup.Indexed == Members.size()) {
      const int found = Lookup.ByCall[at];
      return found < 0 ? nullptr : &Members[static_cast<std::size_t>(found)];
    }
    return SearchMember(dispId, flags);
  }
  // The same by the index's entry of the id (ids spread wide), or by a scan of the members
  // (some added since the index was built).
  const TMemberDesc *SearchMember(DISPID dispId, std::uint16_t flags) const;
  // The dispatch id of the member named name (any case), or DISPID_UNKNOWN.
  DISPID FindDispId(std::string_view name) const;
};

std::string_view MemberKindName(TMemberKind kind); // "method", "get", "put"
