// Colour names reported with a shown value, as the grid paints them.
#include <gtest/gtest.h>

#include "sheet/format/FormatColours.h"
#include "sheet/format/NumberFormatRender.h"

using namespace sheetformat;

namespace {

// Each code's colour name, reported while formatting 1, is mapped to RGB. Both plain names and
// numbered "ColorN" names are covered, written in any case.
TEST(SheetFormatColours, ReportedNamesGiveTheirColour) {
  struct Case {
    const char *Code;
    std::uint32_t Rgb;
  };
  const Case cases[] = {
      {"[RED]0", 0xFF0000},     {"[blue]0", 0x0000FF},    {"[Black]0", 0x000000},   {"[Color1]0", 0x000000},
      {"[Color3]0", 0xFF0000},  {"[Color10]0", 0x008000}, {"[Color56]0", 0x333333}, {"[Magenta]0", 0xFF00FF},
  };
  for (const Case &c : cases) {
    const auto rgb = ColourRgb(FormatNumber(c.Code, 1).Colour);
    ASSERT_TRUE(rgb) << "code " << c.Code;
    EXPECT_EQ(*rgb, c.Rgb) << "code " << c.Code;
  }
}

// ColourName accepts any case and returns the canonical spelling, such as "color7" becoming
// "Color7". Numbers run from 1 to 56, so Color0 and Color57 fail, and trailing space or extra
// characters are refused.
TEST(SheetFormatColours, WrittenNamesReadRegardlessOfCase) {
  struct Case {
    const char *Written;
    const char *Name;
  };
  const Case cases[] = {{"RED", "Red"}, {"yellow", "Yellow"}, {"color7", "Color7"}, {"COLOR56", "Color56"}};
  for (const Case &c : cases)
    EXPECT_EQ(ColourName(c.Written), c.Name) << "written " << c.Written;
  for (const char *written : {"", "Purple", "Color0", "Color57", "Color", "Color+1", "Colour1", "Red "})
    EXPECT_FALSE(ColourName(written)) << "written " << written;
}

// ColourRgb takes only canonical names, so lower-case "red" has no colour here, although
// ColourName reads it.
TEST(SheetFormatColours, OtherNamesHaveNoColour) {
  for (const char *name : {"", "Purple", "Color0", "Color57", "Color", "Color1x", "red"})
    EXPECT_FALSE(ColourRgb(name)) << "name " << name;
}

} // namespace
