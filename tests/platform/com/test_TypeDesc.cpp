#include "com/TypeDesc.h"

#include <gtest/gtest.h>

// A call names a dispatch id and what it may be (method, get, put); a script's call says
// "method or get". The member answering is a method first, then a get, then a put, and among
// members of one kind the first in table order, wherever the others stand in the table.
TEST(TypeDesc, FindMemberPrefersMethodThenGetThenPut) {
  TInterfaceDesc desc;
  desc.Members = {
      {"Value", 1, TMemberKind::PropertyPut, {}, false, {}},
      {"Value", 1, TMemberKind::PropertyGet, {}, false, {}},
      {"Run", 2, TMemberKind::PropertyGet, {}, false, {}},
      {"Run", 2, TMemberKind::Method, {}, false, {}},
      {"Twice", 3, TMemberKind::PropertyGet, {}, false, {}},
      {"Twice", 3, TMemberKind::PropertyGet, {}, false, {}},
  };
  struct Case {
    DISPID Id;
    std::uint16_t Flags;
    int Expected; // index in desc.Members, -1 for none
  };
  const Case cases[] = {
      {1, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 1},
      {1, DISPATCH_PROPERTYPUT, 0},
      {1, DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT, 1},
      {1, DISPATCH_METHOD, -1},
      {2, DISPATCH_METHOD | DISPATCH_PROPERTYGET, 3},
      {2, DISPATCH_PROPERTYGET, 2},
      {2, DISPATCH_PROPERTYPUT, -1},
      {3, DISPATCH_PROPERTYGET, 4},
      {4, DISPATCH_METHOD | DISPATCH_PROPERTYGET, -1},
  };
  for (const Case &c : cases) {
    const TMemberDesc *found = desc.FindMember(c.Id, c.Flags);
    const int index = found ? static_cast<int>(found - desc.Members.data()) : -1;
    EXPECT_EQ(index, c.Expected) << "id " << c.Id << ", flags " << c.Flags;
  }
}
