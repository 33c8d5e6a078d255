/*
 * Checks that HResultName and SysErrorMessage give the name and text of each code in a table. A
 * code with no name prints as hex, and its message is "Unspecified error" followed by that hex.
 * Also checks that Succeeded and Failed split codes by sign, and that OleCheck raises EOleSysError
 * only for a failing code.
 */
#include "com/HResult.h"
#include "com/OleErrors.h"

#include "../../support/Raises.h"

#include <gtest/gtest.h>

TEST(HResult, NamesAndMessagesOfTheCodes) {
  struct Case {
    HRESULT Code;
    const char *Name;
    const char *Message;
  };
  // The last row builds an unnamed code with MakeHResult, so its name falls back to "0x80001234"
  // and its message to "Unspecified error (0x80001234)".
  const Case cases[] = {
      {S_OK, "S_OK", "The operation completed successfully"},
      {E_UNEXPECTED, "E_UNEXPECTED", "Catastrophic failure"},
      {E_NOINTERFACE, "E_NOINTERFACE", "No such interface supported"},
      {E_POINTER, "E_POINTER", "Invalid pointer"},
      {E_FAIL, "E_FAIL", "Unspecified error"},
      {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "ClassFactory cannot supply requested class"},
      {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "Class not registered"},
      {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "Member not found"},
      {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME", "Unknown name"},
      {DISP_E_PARAMNOTFOUND, "DISP_E_PARAMNOTFOUND", "Parameter not found"},
      {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "Type mismatch"},
      {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "Invalid number of parameters"},
      {DISP_E_EXCEPTION, "DISP_E_EXCEPTION", "Exception occurred"},
      {RPC_E_WRONG_THREAD, "RPC_E_WRONG_THREAD",
       "The application called an interface that was marshalled for a different thread"},
      {MakeHResult(0x80001234), "0x80001234", "Unspecified error (0x80001234)"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(HResultName(c.Code), c.Name);
    EXPECT_EQ(SysErrorMessage(c.Code), c.Message);
  }
}

TEST(HResult, OnlyNegativeCodesFail) {
  EXPECT_TRUE(Succeeded(S_OK));
  // S_FALSE is not S_OK, yet it counts as success because its value is not negative.
  EXPECT_TRUE(Succeeded(S_FALSE));
  EXPECT_TRUE(Failed(E_FAIL));
  // OleCheck must pass S_FALSE through without raising, because the code has not failed.
  EXPECT_NO_THROW(OleCheck(S_FALSE));
  if (const auto e = Caught<EOleSysError>([] { OleCheck(DISP_E_TYPEMISMATCH); })) {
    EXPECT_EQ(e->ErrorCode(), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(e->Message(), "Type mismatch");
  }
}
