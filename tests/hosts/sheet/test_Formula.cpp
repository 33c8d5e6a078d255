/*
 * Tests the formula parser and TranslateFormula. Shape prints a parsed tree in prefix form so that
 * each case can state the structure it expects. Broken text must raise EFormulaError with a
 * position in the message. Oversized text must raise rather than crash. Translation must move only
 * the reference parts that no dollar sign fixes.
 */
#include <gtest/gtest.h>

#include "../../support/Raises.h"
#include "sheet/Formula.h"

namespace {

// The parsed tree written back in prefix form, so a case states the structure it expects.
std::string Shape(const TFormula &f, int index) {
  const TNode &n = f.Nodes[index];
  auto args = [&] {
    std::string s;
    for (int a : n.Args)
      s += " " + Shape(f, a);
    return s;
  };
  switch (n.Kind) {
  case TNodeKind::Number: {
    // std::to_string prints six decimals, so the trailing zeros are cut and then any bare point:
    // 5.000000 becomes 5. and then 5, and 0.500000 becomes 0.5.
    std::string s = std::to_string(n.Number);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.')
      s.pop_back();
    return s;
  }
  case TNodeKind::Text: return "\"" + n.Text + "\"";
  case TNodeKind::Boolean: return n.Number ? "TRUE" : "FALSE";
  case TNodeKind::Error: return n.Text;
  case TNodeKind::Ref: return AreaRefText(n.Ref);
  case TNodeKind::Name: return "name:" + n.Text;
  case TNodeKind::Missing: return "_";
  // Text keeps the sign, so a unary plus prints as neg+ and stays distinct from a minus.
  case TNodeKind::Unary: return "(neg" + std::string(n.Text == "+" ? "+" : "") + args() + ")";
  case TNodeKind::Percent: return "(%" + args() + ")";
  case TNodeKind::Binary: return "(" + n.Text + args() + ")";
  case TNodeKind::Call: return "(" + n.Text + args() + ")";
  }
  return "?";
}

std::string Shape(const std::string &text) {
  const TFormula f = ParseFormula(text);
  // The last node is taken as the root, so the parser must store every node after its arguments.
  return Shape(f, int(f.Nodes.size()) - 1);
}

TEST(Formula, ParsesWithTheSpreadsheetsPrecedence) {
  struct Case {
    const char *Text;
    const char *Shape;
  };
  // Among these, 2^3^2 groups from the left, a leading minus binds tighter than ^, function names
  // come out in upper case, an empty argument becomes a Missing node (_), and a doubled quote
  // inside text reads as one quote.
  const Case cases[] = {
      {"1+2*3", "(+ 1 (* 2 3))"},
      {"(1+2)*3", "(* (+ 1 2) 3)"},
      {"2^3^2", "(^ (^ 2 3) 2)"},
      {"-2^2", "(^ (neg 2) 2)"},
      {"--1", "(neg (neg 1))"},
      {"+A1", "(neg+ A1)"},
      {"50%*2", "(* (% 50) 2)"},
      {"1&2=\"12\"", "(= (& 1 2) \"12\")"},
      {"A1<>B1", "(<> A1 B1)"},
      {"A1<=B1", "(<= A1 B1)"},
      {"B2*(1+C2)", "(* B2 (+ 1 C2))"},
      {"SUM(B2:B4)", "(SUM B2:B4)"},
      {"sum(a1, 2)", "(SUM A1 2)"},
      {"ROUND(A1,)", "(ROUND A1 _)"},
      {"NOW()", "(NOW)"},
      {"IF(A1>0,\"say \"\"hi\"\"\",#N/A)", "(IF (> A1 0) \"say \"hi\"\" #N/A)"},
      {"Prices!$B$5", "Prices!$B$5"},
      {"'My Sheet'!B2+1", "(+ 'My Sheet'!B2 1)"},
      {"SUM(A:A,2:2)", "(SUM A:A 2:2)"},
      {"Rate*2", "(* name:Rate 2)"},
      {"LOG10(100)", "(LOG10 100)"},
      {"true", "TRUE"},
      {" 1 + 2 ", "(+ 1 2)"},
      {".5e1", "5"},
      {"_xlfn.STDEV.S(A1:A3)", "(_XLFN.STDEV.S A1:A3)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_EQ(Shape(c.Text), c.Shape);
  }
}

TEST(Formula, RefusesBrokenFormulasWithThePlace) {
  struct Case {
    const char *Text;
    const char *Message;
  };
  // Positions count from 1 and may point one past the end: 1+ has two characters, so its early end
  // is reported at position 3.
  const Case cases[] = {
      {"", "position 1: formula ends too early"},
      {"1+", "position 3: formula ends too early"},
      {"(1", "position 3: ')' expected"},
      {"SUM(1;2)", "position 6: unexpected character ';'"},
      {"\"open", "position 1: text without its closing quote"},
      {"1 2", "position 3: unexpected text after the formula"},
      {"#BAD!", "position 1: unknown error value"},
      {"*2", "position 1: value expected"},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(Raises<EFormulaError>([&] { ParseFormula(c.Text); }, c.Message)) << c.Text;
  }
}

TEST(Formula, RefusesDeepNestingAndOverlongTextWithoutCrashing) {
  // Two hundred nested parentheses and nine thousand operators must each be refused with
  // EFormulaError; the exact limits are not pinned here.
  EXPECT_THROW(ParseFormula(std::string(200, '(') + "1" + std::string(200, ')')), EFormulaError);
  EXPECT_THROW(ParseFormula("1" + std::string(9000, '+')), EFormulaError);
  std::string signs(4000, '-');
  EXPECT_NO_THROW(ParseFormula(signs + "1")); // signs are gathered without recursion
}

TEST(Formula, TranslatesRelativePartsOnly) {
  struct Case {
    const char *Text;
    int Rows, Cols;
    const char *Expected;
  };
  // Dollar-fixed parts and quoted text stay put. A whole column ignores the row shift (A:A by 5
  // rows and 1 column gives B:B). A part moved off the sheet becomes #REF!: A1 moved up one row
  // would need row 0.
  const Case cases[] = {
      {"B2*(1+C2)", 1, 0, "B3*(1+C3)"},
      {"$B$2+B$2+$B2", 2, 1, "$B$2+C$2+$B4"},
      {"SUM(A1:A3)", 0, 2, "SUM(C1:C3)"},
      {"SUM(A:A)", 5, 1, "SUM(B:B)"},
      {"Prices!B2&\"B2\"", 1, 1, "Prices!C3&\"B2\""},
      {"A1+1", -1, 0, "#REF!+1"},
      {"'My Sheet'!A1", 0, -1, "'My Sheet'!#REF!"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TranslateFormula(c.Text, c.Rows, c.Cols), c.Expected) << c.Text;
}

} // namespace
