#pragma once
// A temporary classes scope that already holds an unrelated class, and the test server's path.
#include "com/ObjectCreation.h"

#include "../../support/ClassesScope.h"
#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

inline const std::string TestServerFile = VALUTRIX_TEST_SERVER;
inline const std::string NotAServerFile = VALUTRIX_NOT_A_SERVER;

// What the scope holds before the test server is registered: it must hold it again after.
inline const char ForeignRegistration[] = "[CLSID\\{11111111-2222-3333-4444-555555555555}]\n"
                                          "@=\"Other Object\"\n"
                                          "[Other.Object]\n"
                                          "@=\"Other Object\"\n"
                                          "[TypeLib]\n";

struct ServerFixture : ::testing::Test {
  TempFolder Folder;
  std::string ClassesFile = Folder.File("classes");
  ClassesScope Scope{ClassesFile};

  ServerFixture() { TempFolder::Write(ClassesFile, ForeignRegistration); }
  ~ServerFixture() override { CoFreeUnusedLibraries(); }
};
