#pragma once
// The fixture of the subcommands that read a data folder: a temporary root holding the registry
// files, a copy of the shared test packets ("fixtures") and the bundled sample folder packed from
// its sources ("sample").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "SampleData.h"

#include "../support/FixedClock.h"
#include "../support/RegistryScope.h"
#include "../support/TempFolder.h"

class DataFolderTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(VALUTRIX_SHARED_TESTDATA_DIR) / "packets", Fixtures);
    PackSampleFolder(Sample);
  }

  FixedClock FClock{EncodeDate(1999, 12, 31) + EncodeTime(23, 59, 58, 0)};
  TempFolder FRoot;
  RegistryScope FRegistry{FRoot.File("machine.reg"), FRoot.File("user.reg")};
  const std::string Fixtures = FRoot.File("fixtures");
  const std::string Sample = FRoot.File("sample");
};
