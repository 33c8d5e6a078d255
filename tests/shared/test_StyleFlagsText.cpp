// The style flags byte as the settings field Bytes holds it. Built without Qt: the data module
// and the command-line tool read it too.
#include "shared/StyleFlagsText.h"

#include "dataset/ClientDataSet.h"

#include <gtest/gtest.h>

#include "../support/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Hex(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

TEST(BytesField, HoldsTheByteAsOneCharacterAndZeroAsEmpty) {
  struct Case {
    std::uint8_t Flags;
    std::string Text; // as the settings field holds it in memory (UTF-8)
  };
  const Case cases[] = {
      {0x00, ""}, {0x05, "\x05"}, {0x40, "@"}, {0x7F, "\x7F"}, {0x80, "\xE2\x82\xAC"}, // euro sign
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(Hex(c.Flags));
    EXPECT_EQ(c.Text, StyleFlagsToBytesText(c.Flags));
    EXPECT_EQ(c.Flags, StyleFlagsFromBytesText(c.Text));
  }
}

// Texts that no byte writes: the first character decides, and one the data files' code page cannot
// hold (or bytes that are no UTF-8 at all) is no style.
TEST(BytesField, ReadsOnlyTheFirstCharacterAndRefusesTheUnstorable) {
  struct Case {
    const char *Text;
    std::uint8_t Flags;
  };
  const Case cases[] = {
      {"\x05(ignored)", 0x05}, // only the first character counts
      {"\xC3\xA9x", 0xE9},     // e acute, then more
      {"\xE2\x9C\x93", 0x00},  // a tick mark: not in the code page
      {"\xFF", 0x00},          // not UTF-8
      {"\xE2\x82", 0x00},      // a cut-off character
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(c.Flags, StyleFlagsFromBytesText(c.Text));
  }
}

// Every byte the style picker can make (bit 0x80 is never set) survives the trip through the text.
TEST(BytesField, EveryPickerByteRoundTrips) {
  for (unsigned flags = 0; flags < 0x80; ++flags) {
    SCOPED_TRACE(Hex(flags));
    const std::string text = StyleFlagsToBytesText(static_cast<std::uint8_t>(flags));
    EXPECT_EQ(flags == 0, text.empty());
    EXPECT_EQ(flags, StyleFlagsFromBytesText(text));
  }
}

// A settings row written with each byte and read back from its file.
TEST(BytesField, ByteSurvivesASettingsFile) {
  TempFolder dir;
  const std::string file = dir.File("Mode.cfg");
  for (std::uint8_t flags : {std::uint8_t(0x00), std::uint8_t(0x05), std::uint8_t(0x48)}) {
    SCOPED_TRACE(Hex(flags));
    {
      TClientDataSet cfg;
      cfg.FieldDefs().Add("Unit", TFieldType::ftString, 14);
      cfg.FieldDefs().Add("Bytes", TFieldType::ftString, 5);
      cfg.CreateDataSet();
      cfg.Append();
      cfg.FieldByName("Unit").SetAsString("Unit");
      cfg.FieldByName("Bytes").SetAsString(StyleFlagsToBytesText(flags));
      cfg.Post();
      cfg.SaveToFile(file);
    }
    TClientDataSet cfg;
    cfg.LoadFromFile(file);
    EXPECT_EQ(flags == 0, cfg.FieldByName("Bytes").AsString().empty());
    EXPECT_EQ(flags, StyleFlagsFromBytesText(cfg.FieldByName("Bytes").AsString()));
  }
}

TEST(BytesField, ReadsTheSampleSettings) {
  struct Case {
    const char *File;
    std::uint8_t Flags;
  };
  const Case cases[] = {{"Currency.cfg", 0x00}, {"Length.cfg", 0x05}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.File);
    TClientDataSet cfg;
    cfg.LoadFromFile(std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/packets/" + c.File);
    EXPECT_EQ(c.Flags, StyleFlagsFromBytesText(cfg.FieldByName("Bytes").AsString()));
  }
}

} // namespace
