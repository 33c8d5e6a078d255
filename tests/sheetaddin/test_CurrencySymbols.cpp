// Number formats of converted cells: the symbol as a format writes it, a new currency format, and
// the currency signs of a cell's own format replaced with every other character kept.
#include "sheetaddin/CurrencySymbols.h"

#include "sheet/WorkbookFile.h"
#include "sheet/Workbook.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

TEST(CurrencySymbols, TheTableOfBothSymbolModes) {
  struct Case {
    const char *Format;
    const char *Replaced; // the cell's own format with its signs replaced
    const char *New;      // a new currency format with 2 decimals
  };
  const Case cases[] = {
      {"General", "General", "[$EUR] #,##0.00"},
      {"#,##0.00", "#,##0.00", "[$EUR] #,##0.00"},
      {"$#,##0.00", "[$EUR]#,##0.00", "[$EUR] #,##0.00"},
      {"$#,##0.00;[Red]-$#,##0.00", "[$EUR]#,##0.00;[Red]-[$EUR]#,##0.00", "[$EUR] #,##0.00"},
      {"[$USD] #,##0", "[$EUR] #,##0", "[$EUR] #,##0.00"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(c.Replaced, ReplaceCurrencySymbols(c.Format, "EUR"));
    EXPECT_EQ(c.New, NewCurrencyFormat("EUR", 2));
  }
}

TEST(CurrencySymbols, NewFormatFollowsTheDecimals) {
  struct Case {
    int Decimals;
    const char *Expected;
  };
  const Case cases[] = {{0, "[$EUR] #,##0"},       {-3, "[$EUR] #,##0"}, {1, "[$EUR] #,##0.0"},
                        {6, "[$EUR] #,##0.000000"}, {1000, "[$EUR] #,##0.000000000000000000000000000000"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Decimals);
    EXPECT_EQ(c.Expected, NewCurrencyFormat("EUR", c.Decimals));
  }
}

TEST(CurrencySymbols, EverySignReplacedAndNothingElse) {
  struct Case {
    const char *Format;
    const char *Expected;
  };
  const Case cases[] = {
      {"\\$#,##0.00", "[$EUR]#,##0.00"},                                  // escaped sign
      {"\"-$\"#,##0.00", "\"-\"[$EUR]#,##0.00"},                          // rest of the literal stays quoted
      {"\"$\"0", "[$EUR]0"},                                              // an emptied literal is dropped
      {"\"US$ \"0", "\"US\"[$EUR]\" \"0"},                                // both sides kept
      {"\"$$\"0", "[$EUR][$EUR]0"},                                       // two signs in one literal
      {"[$IR£-1809]\\ #,##0.00", "[$EUR]\\ #,##0.00"},                    // a group naming a symbol
      {"[$$-409]#,##0.00", "[$EUR]#,##0.00"},                             // "$" named before the locale
      {"#,##0.00 [$€-407]", "#,##0.00 [$EUR]"},                           // a symbol after the number
      {"[$-409]mmmm d, yyyy", "[$-409]mmmm d, yyyy"},                     // a locale alone is no sign
      {"_$#,##0.00", "_$#,##0.00"},                                       // spacing as wide as "$"
      {"*$#,##0.00", "*$#,##0.00"},                                       // fill with "$"
      {"\"USD \"#,##0.00", "\"USD \"#,##0.00"},                           // a currency as plain text
      {"$#,##0.00_);[Red]($#,##0.00)", "[$EUR]#,##0.00_);[Red]([$EUR]#,##0.00)"},
      {"[Red][>100]$0", "[Red][>100][$EUR]0"},                            // colour and condition kept
      {"0.00%", "0.00%"},
      {"", ""},
      {"£#,##0", "£#,##0"},                                               // only "$" is a sign
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(c.Expected, ReplaceCurrencySymbols(c.Format, "EUR"));
  }
}

TEST(CurrencySymbols, UnreadableRestIsKeptAsWritten) {
  struct Case {
    const char *Format;
    const char *Expected;
  };
  const Case cases[] = {
      {"$0 [$USD", "[$EUR]0 [$USD"},      // "[$" without "]": the rest unchanged
      {"[$USD", "[$USD"},                 // nothing readable before it
      {"$0;\"$ open", "[$EUR]0;\"$ open"}, // an open literal
      {"$0_", "[$EUR]0_"},                // spacing without its character
      {"$0\\", "[$EUR]0\\"},              // an escape at the end
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(c.Expected, ReplaceCurrencySymbols(c.Format, "EUR"));
  }
  // Longer than any code a sheet keeps: unreadable, it is not searched for a readable part.
  const std::string open = "$0" + std::string(300, ' ') + "[$USD";
  EXPECT_EQ(open, ReplaceCurrencySymbols(open, "EUR"));
  const std::string readable = "$0" + std::string(300, ' ');
  EXPECT_EQ("[$EUR]0" + std::string(300, ' '), ReplaceCurrencySymbols(readable, "EUR"));
}

TEST(CurrencySymbols, SymbolTextKeepsEveryCharacter) {
  struct Case {
    const char *ToSymbol;
    const char *Expected;
  };
  const Case cases[] = {
      {"\xC3\xA9", "EUR"},          // the symbol-font euro, code 233, is written by name
      {"\xE2\x82\xAC", "\xE2\x82\xAC"}, // the euro sign itself is kept
      {"IR\xC2\xA3", "IR\xC2\xA3"}, // not folded to "?"
      {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9"}, // only the single character is the euro
      {"e", "e"},
      {"", ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.ToSymbol);
    EXPECT_EQ(c.Expected, TargetSymbolText(c.ToSymbol));
  }
  EXPECT_EQ("[$IR\xC2\xA3]#,##0", ReplaceCurrencySymbols("$#,##0", "IR\xC2\xA3"));
}

TEST(CurrencySymbols, PercentFormatsAreNotConverted) {
  struct Case {
    const char *Format;
    bool Valid;
  };
  const Case cases[] = {{"0.00%", false}, {"0%", false}, {"\"%\"0", false}, {"0.00", true},
                        {"General", true}, {"$#,##0.00", true}, {"", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Format);
    EXPECT_EQ(c.Valid, IsValidConvertFormat(c.Format));
  }
}

// The formats a real spreadsheet program wrote: those with a sign are rewritten as listed, all
// others come back exactly as they were.
TEST(CurrencySymbols, FormatsOfARealWorkbook) {
  const std::map<std::string, std::string> rewritten = {
      {"\\$#,##0.00", "[$EUR]#,##0.00"},
      {"[$€-407]\\ #,##0.00", "[$EUR]\\ #,##0.00"},
      {"#,##0.00\\ [$€-407]", "#,##0.00\\ [$EUR]"},
      {"[$IR£-1809]#,##0.00", "[$EUR]#,##0.00"},
      {"\\$#,##0.00_);[RED]\"($\"#,##0.00\\)", "[$EUR]#,##0.00_);[RED]\"(\"[$EUR]#,##0.00\\)"},
      {"\\$#,##0.00;\"-$\"#,##0.00", "[$EUR]#,##0.00;\"-\"[$EUR]#,##0.00"},
      {"[$$-409]#,##0.00", "[$EUR]#,##0.00"},
  };
  const auto book = LoadWorkbook(std::string(VALUTRIX_SHARED_TESTDATA_DIR) + "/workbooks/formats.xlsx");
  std::set<std::string> seen;
  int formats = 0;
  for (const auto &[key, cell] : book->Sheet(0).Cells) {
    if (TCellAddr{}.Key() == key || cell.FormatCode == "General")
      continue;
    ++formats;
    SCOPED_TRACE(cell.FormatCode);
    const auto it = rewritten.find(cell.FormatCode);
    EXPECT_EQ(it == rewritten.end() ? cell.FormatCode : it->second, ReplaceCurrencySymbols(cell.FormatCode, "EUR"));
    seen.insert(cell.FormatCode);
  }
  EXPECT_GE(formats, 30);
  for (const auto &[code, expected] : rewritten)
    EXPECT_TRUE(seen.count(code)) << "the workbook has no cell formatted " << code;
}

} // namespace
