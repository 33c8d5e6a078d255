/*
 * Checks Format, a printf-like formatter that takes a braced list of mixed arguments. It supports
 * width, '-' for left alignment, precision, an argument index, the types d u x f e g n m s (S as
 * well), and %% for a percent sign. Floating output follows the process-wide separators. A type
 * that does not fit its argument, a missing argument or a malformed directive raises EConvertError
 * quoting the whole format string.
 */
#include "sysutils/Format.h"

#include "../../support/SeparatorGuard.h"
#include "sysutils/Exceptions.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

TEST(Format, WritesTheProductsDirectives) {
  struct Case {
    const char *format;
    std::string expected;
    std::string actual;
  };
  // Every Format call runs while the table is built, before any check, so a call that throws fails
  // the whole test rather than one case. The defaults seen here: %f gives two decimals, %e gives
  // fifteen significant digits with three exponent digits, and %n and %m group thousands. %x and
  // %u read -1 as 32 bits, and %.3d pads the digits but not the sign.
  const Case cases[] = {
      {"%s", "Euro", Format("%s", {"Euro"})},
      {"%d", "-42", Format("%d", {-42})},
      {"Delete %s ?", "Delete Gold ?", Format("Delete %s ?", {"Gold"})},
      {"%s\\%s.%s", "/data\\Gold.cfg", Format("%s\\%s.%s", {"/data", "Gold", "cfg"})},
      {"%s%s[$%s]", "0.00[$€]", Format("%s%s[$%s]", {"0", ".00", "€"})},
      {"%d.%d.%d.%d", "1.0.0.1", Format("%d.%d.%d.%d", {1, 0, 0, 1})},
      {"%%", "100%", Format("%d%%", {100})},
      {"no directives", "no directives", Format("no directives", {})},
      {"%5d|%-5d|", "   42|42   |", Format("%5d|%-5d|", {42, 42})},
      {"%.3d", "-007", Format("%.3d", {-7})},
      {"%6s|%-6s|", "  Euro|Euro  |", Format("%6s|%-6s|", {"Euro", "Euro"})},
      {"%.2s", "Eu", Format("%.2s", {"Euro"})},
      {"%4s (UTF-8 counts characters)", "  €£", Format("%4s", {"€£"})},
      {"%x", "FF", Format("%x", {255})},
      {"%.4x", "00FF", Format("%.4x", {255})},
      {"%x of -1", "FFFFFFFF", Format("%x", {-1})},
      {"%u of -1", "4294967295", Format("%u", {-1})},
      {"%.2f", "3.14", Format("%.2f", {3.14159})},
      {"%f", "2.50", Format("%f", {2.5})},
      {"%.1f of an integer", "7.0", Format("%.1f", {7})},
      {"%8.2f", "   -1.50", Format("%8.2f", {-1.5})},
      {"%n", "1,234,567.89", Format("%n", {1234567.891})},
      {"%m", "1,234.50", Format("%m", {1234.5})},
      {"%e", "1.23450000000000E+003", Format("%e", {1234.5})},
      {"%.4e", "1.235E+003", Format("%.4e", {1234.5})},
      {"%g", "1E20", Format("%g", {1e20})},
      {"%S upper-case type", "a", Format("%S", {"a"})},
      {"%s of a char", "x", Format("%s", {'x'})},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(c.actual, c.expected);
  }
}

TEST(Format, IndexPicksTheArgumentAndLaterDirectivesContinueAfterIt) {
  // "%:0s" is argument 0 with width 0.
  EXPECT_EQ(Format("Copy all the files %2:s   From: %:0s %2:s   To: %1:s.", {"/old", "/new", "\r\n"}),
            "Copy all the files \r\n   From: /old \r\n   To: /new.");
  EXPECT_EQ(Format("The Base %s has changed.%sUse the %:0s Setting", {"Currency", "\r\n"}),
            "The Base Currency has changed.\r\nUse the Currency Setting");
  // An index also sets where the next plain directive reads: %1:s gives b, the next %s gives c,
  // %0:s gives a, and the last %s gives b again.
  EXPECT_EQ(Format("%1:s %s %0:s %s", {"a", "b", "c"}), "b c a b");
  // The index comes first, then the '-' flag and the width.
  EXPECT_EQ(Format("%1:-4s|", {"a", "b"}), "b   |");
}

TEST(Format, FollowsTheProcessWideSeparators) {
  SeparatorGuard guard(',', '.');
  EXPECT_EQ(Format("%.2f", {1234.5}), "1234,50");
  EXPECT_EQ(Format("%n", {1234.5}), "1.234,50");
}

TEST(Format, RaisesOnAMissingOrUnfittingArgument) {
  struct Case {
    const char *format;
    std::string expected;
    // Captureless lambdas convert to this plain function pointer, so each case carries its own
    // call.
    void (*call)();
  };
  // Each message quotes the whole format string, as 'ab%' and '%s%s' show.
  const Case cases[] = {
      {"%d with a text", "Format '%d' invalid or incompatible with argument", [] { Format("%d", {"12"}); }},
      {"%d with a double", "Format '%d' invalid or incompatible with argument", [] { Format("%d", {1.5}); }},
      {"%s with a number", "Format '%s' invalid or incompatible with argument", [] { Format("%s", {12}); }},
      {"%f with a text", "Format '%f' invalid or incompatible with argument", [] { Format("%f", {"1.5"}); }},
      {"%d without argument", "No argument for format '%d'", [] { Format("%d", {}); }},
      {"%s%s with one argument", "No argument for format '%s%s'", [] { Format("%s%s", {"a"}); }},
      {"%3:s with three", "No argument for format '%3:s'",
       [] {
         // Indexes count from 0, so %3:s would need a fourth argument.
         Format("%3:s", {"a", "b", "c"});
       }},
      {"unknown type", "Format '%q' invalid or incompatible with argument", [] { Format("%q", {"a"}); }},
      {"lone percent at the end", "Format 'ab%' invalid or incompatible with argument",
       [] { Format("ab%", {"a"}); }},
      {"precision without digits", "Format '%.s' invalid or incompatible with argument",
       [] { Format("%.s", {"a"}); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_TRUE(Raises<EConvertError>([&] { c.call(); }, c.expected));
  }
}
