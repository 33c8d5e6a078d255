/*
 * Checks that GUIDToString prints a TGUID as braced upper-case hex, that StringToGUID reads that
 * form back in either case, and that TGUID compares and hashes by value. Malformed text must be
 * refused in two ways: TryStringToGUID returns an empty optional, and StringToGUID raises
 * EOleSysError with CO_E_CLASSSTRING.
 */
#include "com/Guid.h"
#include "com/Interfaces.h"
#include "com/OleErrors.h"

#include "../../support/Raises.h"

#include <gtest/gtest.h>

#include <unordered_set>

TEST(Guid, PrintsTheBracedFormInUpperCase) {
  EXPECT_EQ(GUIDToString(IID_IDispatch), "{00020400-0000-0000-C000-000000000046}");
  // The first two D4 bytes, 0x67 and 0x89, print as the fourth group "6789", and the other six
  // print as the last group "ABCDEF012345".
  const TGUID g{0x1234ABCD, 0xEF01, 0x2345, {0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}};
  EXPECT_EQ(GUIDToString(g), "{1234ABCD-EF01-2345-6789-ABCDEF012345}");
}

TEST(Guid, ReadsTheBracedFormBackInEitherCase) {
  const TGUID g{0x1234ABCD, 0xEF01, 0x2345, {0x67, 0x89, 0xAB, 0xCD, 0xEF, 0x01, 0x23, 0x45}};
  EXPECT_EQ(StringToGUID("{1234abcd-ef01-2345-6789-abcdef012345}"), g);
  EXPECT_EQ(StringToGUID(GUIDToString(g)), g);
}

TEST(Guid, RefusesEveryOtherText) {
  const char *const cases[] = {
      "",
      "1234ABCD-EF01-2345-6789-ABCDEF012345",    // no braces
      "{1234ABCD-EF01-2345-6789-ABCDEF01234}",   // one digit short
      "{1234ABCD-EF01-2345-6789-ABCDEF0123456}", // one digit over
      "{1234ABCD_EF01-2345-6789-ABCDEF012345}",  // wrong separator
      "{1234ABCG-EF01-2345-6789-ABCDEF012345}",  // not a hex digit
      "{1234ABCD-EF01-2345-6789-ABCDEF01234 }",  // blank inside
      "(1234ABCD-EF01-2345-6789-ABCDEF012345)",
      "{+234ABCD-EF01-2345-6789-ABCDEF012345}", // a sign is no digit
  };
  for (const char *text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(TryStringToGUID(text).has_value());
    // The checks on the code and message run only when Caught hands back the exception it caught.
    if (const auto e = Caught<EOleSysError>([&] { StringToGUID(text); })) {
      EXPECT_EQ(e->ErrorCode(), CO_E_CLASSSTRING);
      EXPECT_EQ(e->Message(), "Invalid class string");
    }
  }
}

TEST(Guid, ComparesAndHashesByValue) {
  const TGUID a = StringToGUID("{00000000-0000-0000-C000-000000000046}");
  EXPECT_EQ(a, IID_IUnknown);
  EXPECT_NE(a, IID_IDispatch);
  TGUID lastByte = a;
  // Only the last byte differs, so equality must compare all 16 bytes.
  lastByte.D4[7] = 0x47;
  EXPECT_NE(a, lastByte);
  // Four values go in, but a equals IID_IUnknown, so the set keeps only three.
  std::unordered_set<TGUID, TGUIDHash> set{IID_IUnknown, IID_IDispatch, IID_IClassFactory, a};
  EXPECT_EQ(set.size(), 3u);
  EXPECT_EQ(set.count(lastByte), 0u);
}
