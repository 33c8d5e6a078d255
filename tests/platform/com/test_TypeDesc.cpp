#include "com/TypeDesc.h"

#include <gtest/gtest.h>

#include <vector>

// A call names a dispatch id and what it may be (method, get, put); a script's call says
// "method or get". The member answering is a method first, then a get, then a put, and among
// members of one kind the first in table order, wherever the others stand in the table.
TEST(TypeDesc, FindMemberPrefersMethodThenGetThenPut) {
  // The ids as an object that describes itself numbers them (1 up, looked up by indexing), and
  // spread as a type library may have them (searched): each found by a scan, before the index
  // is built, and through the index after.
  for (DISPID base : {DISPID(0), DISPID(0x60020000)}) {
    TInterfaceDesc desc;
    desc.Members = {
        {"Value", base + 1, TMemberKind::PropertyPut, {}, false, {}},
        {"Value", base + 1, TMemberKind::PropertyGet, {}, false, {}},
        {"Run", base + 2, TMemberKind::PropertyGet, {}, false, {}},
        {"Run", base + 2, TMemberKind::Method, {}, false, {}},
        {"Twice", base + 3, TMemberKind::PropertyGet, {}, false, {}},
        {"Twice", base + 3, TMemberKind::PropertyGet, {}, false, {}},
        {"Negative", -5, TMemberKind::Method, {}, false, {}},
    };
    struct Case {
      DISPID Id;
      std::uint16_t Flags;
      int Expected; // index in desc.Members, -1 for none
    };
    const Case cases[] = {
        {base + 1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1},
        {base + 1, DISPATCH_PROPERTYPUT, 0},
        {base + 1, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 1},
        {base + 1, DISPATCH_METHOD, -1},
        {base + 2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 3},
        {base + 2, DISPATCH_PROPERTYGET, 2},
        {base + 2, DISPATCH_PROPERTYPUT, -1},
        {base + 3, DISPATCH_PROPERTYGET, 4},
        {base + 4, DISPATCH_METHOD | DISPATCH_PROPERTYGET, -1},
        {base, DISPATCH_METHOD | DISPATCH_PROPERTYGET, -1},
        {-5, DISPATCH_METHOD, 6},
        {-4, DISPATCH_METHOD, -1},
        {1000, DISPATCH_METHOD | DISPATCH_PROPERTYGET, -1},
    };
    for (bool indexed : {false, true}) {
      if (indexed)
        desc.Index();
      for (const Case &c : cases) {
        const TMemberDesc *found = desc.FindMember(c.Id, c.Flags);
        const int index = found ? static_cast<int>(found - desc.Members.data()) : -1;
        EXPECT_EQ(index, c.Expected) << "id " << c.Id << ", flags " << c.Flags << (indexed ? ", indexed" : "");
      }
    }
  }
}

// The index answers a call of any id and any flags as the scan does: the three kinds alone and
// combined, no kind at all, and flags beyond the three (which neither looks at).
TEST(TypeDesc, IndexFindsWhatTheScanFinds) {
  struct Case {
    const char *Name;
    std::vector<TMemberDesc> Members;
  };
  const Case cases[] = {
      {"ids from 1, kinds mixed and repeated",
       {{"Put", 1, TMemberKind::PropertyPut, {}, false, {}},
        {"Get", 1, TMemberKind::PropertyGet, {}, false, {}},
        {"Both", 2, TMemberKind::PropertyGet, {}, false, {}},
        {"Both", 2, TMemberKind::Method, {}, false, {}},
        {"Both", 2, TMemberKind::PropertyPut, {}, false, {}},
        {"Again", 2, TMemberKind::Method, {}, false, {}},
        {"Gap", 4, TMemberKind::PropertyPut, {}, false, {}},
        {"Gap", 4, TMemberKind::PropertyPut, {}, false, {}}}},
      {"id 0 only", {{"Value", 0, TMemberKind::PropertyGet, {}, false, {}}}},
      {"one method", {{"Run", 1, TMemberKind::Method, {}, false, {}}}},
      {"ids spread wide", {{"Low", 3, TMemberKind::Method, {}, false, {}},
                           {"High", 0x60020000, TMemberKind::PropertyGet, {}, false, {}}}},
  };
  const std::uint16_t flagSets[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 0x8002, 0xFFFF};
  for (const Case &c : cases) {
    TInterfaceDesc desc;
    desc.Members = c.Members;
    std::vector<DISPID> ids = {-3, -1, 0x60020000, 0x60020001, 1000};
    for (DISPID id = 0; id <= 6; ++id)
      ids.push_back(id);
    std::vector<const TMemberDesc *> scanned;
    for (DISPID id : ids)
      for (std::uint16_t flags : flagSets)
        scanned.push_back(desc.FindMember(id, flags));
    desc.Index();
    std::size_t next = 0;
    for (DISPID id : ids)
      for (std::uint16_t flags : flagSets)
        EXPECT_EQ(desc.FindMember(id, flags), scanned[next++]) << c.Name << ": id " << id << ", flags " << flags;
  }
}

// Late binding ignores the case of a name; the first member of a name gives its id. A member added
// after the index was built is still found (by a scan) until the index is built again.
TEST(TypeDesc, FindDispIdIgnoresCaseAndKnowsOnlyItsNames) {
  TInterfaceDesc desc;
  desc.Members = {
      {"Selection", 7, TMemberKind::PropertyGet, {}, false, {}},
      {"MoveRight", 3, TMemberKind::Method, {}, false, {}},
      {"moveright", 9, TMemberKind::Method, {}, false, {}}, // a second spelling: the first one wins
      {"Start", 1, TMemberKind::PropertyGet, {}, false, {}},
      {"Start", 1, TMemberKind::PropertyPut, {}, false, {}},
  };
  struct Case {
    const char *Name;
    DISPID Expected;
  };
  const Case cases[] = {
      {"Selection", 7}, {"SELECTION", 7}, {"selection", 7},         {"MoveRight", 3},
      {"mOVErIGHT", 3}, {"Start", 1},     {"Star", DISPID_UNKNOWN}, {"Starts", DISPID_UNKNOWN},
      {"", DISPID_UNKNOWN}, {"Selectio\xC3\xB1", DISPID_UNKNOWN}, {"Added", DISPID_UNKNOWN},
  };
  for (bool indexed : {false, true}) {
    if (indexed)
      desc.Index();
    for (const Case &c : cases)
      EXPECT_EQ(desc.FindDispId(c.Name), c.Expected) << c.Name << (indexed ? ", indexed" : "");
  }
  desc.Members.push_back({"Added", 12, TMemberKind::Method, {}, false, {}});
  EXPECT_EQ(desc.FindDispId("ADDED"), 12);
  EXPECT_EQ(desc.FindMember(12, DISPATCH_METHOD), &desc.Members.back());
  desc.Index();
  EXPECT_EQ(desc.FindDispId("added"), 12);
  EXPECT_EQ(desc.FindMember(12, DISPATCH_METHOD), &desc.Members.back());
}
