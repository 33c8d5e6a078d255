/*
 * Checks the sysutils exception family. Each exception keeps its message, and its help context is
 * 0 when none is given. File errors also keep the file name. Abort raises EAbort with its fixed
 * text, and each class tried is caught through its base classes, down to std::exception.
 */
#include "sysutils/Exceptions.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

TEST(Exceptions, CarryMessageHelpContextAndFileName) {
  const Exception plain("Something failed", 3000);
  EXPECT_STREQ(plain.what(), "Something failed");
  EXPECT_EQ(plain.HelpContext(), 3000);

  const EConvertError convert("bad");
  EXPECT_EQ(convert.Message(), "bad");
  EXPECT_EQ(convert.HelpContext(), 0);

  const EFCreateError create("/tmp/x.dat", "Cannot create file /tmp/x.dat");
  EXPECT_EQ(create.FileName(), "/tmp/x.dat");
  EXPECT_EQ(create.Message(), "Cannot create file /tmp/x.dat");
}

TEST(Exceptions, AbortRaisesTheSilentAbort) {
  EXPECT_TRUE(Raises<EAbort>([] { Abort(); }, "Operation aborted"));
}

TEST(Exceptions, FamilyIsCaughtAsException) {
  EXPECT_THROW(throw EReadError("f", "m"), EFileError);
  EXPECT_THROW(throw EEncodingError("m"), Exception);
  EXPECT_THROW(throw EAbort(), std::exception);
}
