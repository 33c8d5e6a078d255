// The built-in format numbers of workbook files and their codes.
#include <gtest/gtest.h>

#include "sheet/format/BuiltinFormats.h"
#include "sheet/format/NumberFormatRender.h"

using namespace sheetformat;

namespace {

// Each id must give its code, and that code must render the value as shown. For example, id 1 "0"
// shows 2.5 as "3", rounding half away from zero, and id 14 shows serial 36160 as 12/31/1998.
TEST(SheetFormatBuiltins, IdsMapToTheirCodesAndShowValues) {
  struct Case {
    int Id;
    const char *Code;
    double Value;
    const char *Shown;
  };
  const Case cases[] = {
      {0, "General", 1234.5, "1234.5"},           {1, "0", 2.5, "3"},
      {4, "#,##0.00", 1234.5, "1,234.50"},        {8, "$#,##0.00_);[Red]($#,##0.00)", -5, "($5.00)"},
      {10, "0.00%", 0.5, "50.00%"},               {11, "0.00E+00", 12345, "1.23E+04"},
      {13, "# ?\?/??", 0.5, "  1/2 "},            {14, "m/d/yyyy", 36160, "12/31/1998"},
      {18, "h:mm AM/PM", 0.75, "6:00 PM"},        {22, "m/d/yyyy h:mm", 36160.5, "12/31/1998 12:00"},
      {38, "#,##0_);[Red](#,##0)", 1234, "1,234 "}, {44, R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))", 0, " $-   "},
      {46, "[h]:mm:ss", 1.25, "30:00:00"},        {47, "mm:ss.0", 0.5 / 86400, "00:00.5"},
      {49, "@", 7, "7"},
  };
  for (const Case &c : cases) {
    const auto code = BuiltinFormatCode(c.Id);
    // ASSERT stops the test so that *code is never read from an empty result.
    ASSERT_TRUE(code) << "id " << c.Id;
    EXPECT_EQ(*code, c.Code) << "id " << c.Id;
    EXPECT_EQ(FormatNumber(TNumberFormat::Parse(*code), c.Value).Text, c.Shown) << "id " << c.Id;
  }
}

// Walks every id below kFirstCustomFormatId. Each id that has a code must parse and map back to
// the same id, and exactly 36 ids have one.
TEST(SheetFormatBuiltins, EveryBuiltinCodeReadsAndMapsBackToItsId) {
  int known = 0;
  for (int id = 0; id < kFirstCustomFormatId; ++id) {
    const auto code = BuiltinFormatCode(id);
    if (!code)
      continue;
    ++known;
    EXPECT_NO_THROW(TNumberFormat::Parse(*code)) << "id " << id;
    EXPECT_EQ(BuiltinFormatId(*code), id) << "id " << id;
  }
  EXPECT_EQ(known, 36);
}

TEST(SheetFormatBuiltins, OtherIdsAndCodesAreNotBuiltin) {
  for (int id : {-1, 23, 36, 50, 163, 164})
    EXPECT_FALSE(BuiltinFormatCode(id)) << "id " << id;
  // Lookup by code is exact: "general" is not id 0, and "0.000" is not a built-in code.
  EXPECT_FALSE(BuiltinFormatId("0.000"));
  EXPECT_FALSE(BuiltinFormatId("general"));
}

} // namespace
