/*
 * Exercises the workbook's formula engine. The fixture fills two sheets with values of every kind,
 * and Eval writes a formula into Z1 and reads back its value. The tests check operators and
 * functions, dependents recalculated when a cell changes, cycles and unknown functions, batches
 * that defer recalculation, and a long chain. Show turns each value into a comparable string and
 * quotes texts, so a text "3" and the number 3 stay distinct.
 */
#include <gtest/gtest.h>

#include "sheet/CalcEngine.h"

namespace {

std::string Show(const TValue &v) {
  switch (v.Kind) {
  case TValueKind::Empty: return "(empty)";
  case TValueKind::Number: return NumberToText(v.Number);
  case TValueKind::Text: return "\"" + v.Text + "\"";
  // A boolean keeps its truth in Number, where nonzero means TRUE.
  case TValueKind::Boolean: return v.Number ? "TRUE" : "FALSE";
  case TValueKind::Error: return v.Text;
  }
  return "?";
}

// At dereferences the parsed address without checking it, so every name given to it must be a
// valid cell name.
TCellAddr At(const char *name) { return *ParseCellName(name); }

// A1 = 10, A2 = -2.5, A3 = "3" (a text), A4 = TRUE, A5 = "abc", A6 empty, A7 = #DIV/0!; on "Other": B2 = 7.
class CalcEngineTest : public ::testing::Test {
protected:
  CalcEngineTest() {
    Book.AddSheet("Data");
    Book.AddSheet("Other");
    Book.SetValue(0, At("A1"), TValue::MakeNumber(10));
    Book.SetValue(0, At("A2"), TValue::MakeNumber(-2.5));
    Book.SetValue(0, At("A3"), TValue::MakeText("3"));
    Book.SetValue(0, At("A4"), TValue::MakeBoolean(true));
    Book.SetValue(0, At("A5"), TValue::MakeText("abc"));
    Book.SetValue(0, At("A7"), TValue::MakeError("#DIV/0!"));
    Book.SetValue(1, At("B2"), TValue::MakeNumber(7));
  }

  // Each call overwrites the formula in Z1, and no case reads Z1, so every result comes only from
  // its own formula.
  std::string Eval(const std::string &formula) {
    Book.SetFormula(0, At("Z1"), formula);
    return Show(Book.Sheet(0).Find(At("Z1"))->Value);
  }

  TWorkbook Book;
};

TEST_F(CalcEngineTest, EvaluatesOperatorsAndFunctions) {
  struct Case {
    const char *Formula;
    const char *Value;
  };
  // In SUM, a text or boolean reached through a reference is skipped, while one typed directly
  // counts: SUM(A1:A5,A3,TRUE) is 10 - 2.5 + 1 = 8.5, and SUM(A1,"3",TRUE) is 14. Unary minus
  // binds before ^, so -2^2 is 4. An empty cell equals both 0 and "".
  const Case cases[] = {
      {"1+2*3", "7"}, {"-2^2", "4"}, {"2^-1", "0.5"}, {"50%", "0.5"}, {"7/0", "#DIV/0!"}, {"0^0", "#NUM!"},
      {"A1+A3", "13"}, {"A1+A5", "#VALUE!"}, {"A1*A4", "10"}, {"A6+1", "1"}, {"A7+1", "#DIV/0!"},
      {"A1&\"x\"&A2", "\"10x-2.5\""}, {"0.1+0.2&\"\"", "\"0.3\""}, {"A4&\"\"", "\"TRUE\""},
      {"A1>A2", "TRUE"}, {"\"abc\"=\"ABC\"", "TRUE"}, {"\"a\"<1", "FALSE"}, {"TRUE>\"z\"", "TRUE"}, {"A6=0", "TRUE"},
      {"A6=\"\"", "TRUE"},
      {"SUM(A1:A6)", "7.5"}, {"SUM(A1:A5,A3,TRUE)", "8.5"}, {"SUM(A1,\"3\",TRUE)", "14"}, {"SUM(A1:A7)", "#DIV/0!"}, {"SUM(\"x\")", "#VALUE!"},
      {"AVERAGE(A1:A2)", "3.75"}, {"AVERAGE(A5:A6)", "#DIV/0!"}, {"MIN(A1:A6)", "-2.5"}, {"MAX(A5:A6)", "0"},
      {"MAX(A1:A2,12)", "12"}, {"PRODUCT(A1:A2,2)", "-50"}, {"COUNT(A1:A7)", "2"}, {"COUNT(1,\"2\",\"x\")", "2"},
      {"COUNTA(A1:A7)", "6"}, {"COUNTA(A6)", "0"},
      {"ROUND(2.675,2)", "2.68"}, {"ROUND(1.005,2)", "1.01"}, {"ROUND(-2.5,0)", "-3"}, {"ROUND(1234.5,-2)", "1200"},
      {"ROUNDUP(1.201,2)", "1.21"}, {"ROUNDUP(-1.201,2)", "-1.21"}, {"ROUNDDOWN(-1.299,1)", "-1.2"},
      {"ABS(A2)", "2.5"}, {"ABS(A5)", "#VALUE!"},
      {"IF(A1>5,\"big\",\"small\")", "\"big\""}, {"IF(A2>5,\"big\")", "FALSE"}, {"IF(A6,1,2)", "2"},
      {"IF(\"true\",1,2)", "1"}, {"IF(A5,1,2)", "#VALUE!"},
      {"AND(A1>0,A4)", "TRUE"}, {"AND(A1:A5)", "TRUE"}, {"OR(A2>0,FALSE)", "FALSE"}, {"OR(A5:A6)", "#VALUE!"},
      {"NOT(A6)", "TRUE"}, {"IFERROR(A7,\"bad\")", "\"bad\""}, {"IFERROR(A1/2,0)", "5"},
      {"Other!B2*2", "14"}, {"'Other'!B2:B2+1", "8"}, {"Nowhere!A1", "#REF!"}, {"A1:A2+1", "#VALUE!"}, {"A6", "0"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Eval(c.Formula), c.Value) << c.Formula;
}

// The name Rate points at Other!B2, so B1 is 10 * 7 = 70, B2 is 71 and C1 is 141. After B2 on
// Other becomes 1 they are 10, 11 and 21 without any explicit recalculation. Dependents of A1 come
// back as B1, B2 and then the cross-sheet C1.
TEST_F(CalcEngineTest, DependentsFollowAChangeAtOnceAcrossSheetsAndNames) {
  Book.Names.push_back({"Rate", "Other!$B$2", -1});
  Book.SetFormula(0, At("B1"), "A1*Rate");
  Book.SetFormula(0, At("B2"), "B1+1");
  Book.SetFormula(1, At("C1"), "SUM(Data!B1:B2)");
  EXPECT_EQ(Show(Book.Sheet(1).Find(At("C1"))->Value), "141");
  Book.SetValue(1, At("B2"), TValue::MakeNumber(1)); // through the name
  EXPECT_EQ(Show(Book.Sheet(0).Find(At("B2"))->Value), "11");
  EXPECT_EQ(Show(Book.Sheet(1).Find(At("C1"))->Value), "21");
  const auto dependents = Book.Calc().Dependents({{0, At("A1")}});
  ASSERT_EQ(dependents.size(), 3u);
  EXPECT_EQ(dependents[0], (TSheetCell{0, At("B1")}));
  EXPECT_EQ(dependents[1], (TSheetCell{0, At("B2")}));
  EXPECT_EQ(dependents[2], (TSheetCell{1, At("C1")}));
  EXPECT_TRUE(Book.Calc().Dependents({{0, At("A5")}}).empty());
}

// These cells are written through At and skip SetFormula, so Invalidate is called before the
// change. The cycle C1-C2 keeps its stored 111 and 222, the unknown FANCY keeps 5, and
// NeedsFullRecalc is raised.
TEST_F(CalcEngineTest, CyclesKeepTheirCachedValuesAndUnknownFunctionsAskForFullRecalc) {
  Book.Sheet(0).At(At("C1")).Value = TValue::MakeNumber(111);
  Book.Sheet(0).At(At("C1")).Formula = "C2+A1";
  Book.Sheet(0).At(At("C2")).Value = TValue::MakeNumber(222);
  Book.Sheet(0).At(At("C2")).Formula = "C1";
  Book.Sheet(0).At(At("D1")).Value = TValue::MakeNumber(5);
  Book.Sheet(0).At(At("D1")).Formula = "FANCY(A1)";
  Book.Calc().Invalidate();
  Book.SetValue(0, At("A1"), TValue::MakeNumber(1));
  EXPECT_EQ(Show(Book.Sheet(0).Find(At("C1"))->Value), "111");
  EXPECT_EQ(Show(Book.Sheet(0).Find(At("C2"))->Value), "222");
  EXPECT_EQ(Show(Book.Sheet(0).Find(At("D1"))->Value), "5");
  EXPECT_TRUE(Book.NeedsFullRecalc);
}

// Inside the batch, B1 still shows 10 + -2.5 = 7.5. Only EndBatch brings it to 1 + 2 = 3.
TEST_F(CalcEngineTest, ABatchRecalculatesOnceAtItsEnd) {
  Book.SetFormula(0, At("B1"), "A1+A2");
  Book.BeginBatch();
  Book.SetValue(0, At("A1"), TValue::MakeNumber(1));
  Book.SetValue(0, At("A2"), TValue::MakeNumber(2));
  EXPECT_EQ(Show(Book.Sheet(0).Find(At("B1"))->Value), "7.5"); // not yet
  Book.EndBatch();
  EXPECT_EQ(Show(Book.Sheet(0).Find(At("B1"))->Value), "3");
}

// Each of 100000 rows adds 1 to the cell above. Setting A1 to 1 must therefore carry the change
// down to the last cell, which shows 100000.
TEST(CalcEngine, ALongChainRecalculatesWithoutRecursion) {
  TWorkbook book;
  book.AddSheet("Chain");
  const int length = 100000;
  book.Sheet(0).At({0, 0}).Value = TValue::MakeNumber(0);
  for (int row = 1; row < length; ++row)
    book.Sheet(0).At({row, 0}).Formula = "A" + std::to_string(row) + "+1";
  book.Calc().Invalidate();
  book.SetValue(0, {0, 0}, TValue::MakeNumber(1));
  EXPECT_EQ(Show(book.Sheet(0).Find({length - 1, 0})->Value), std::to_string(length));
}

} // namespace

// The plain text of each kind of value, as the grid's edit line and the cells command show it and
// as "&" joins it.
TEST(CalcEngine, ValueTextOfEveryKind) {
  // ValueText gives an empty value no text, shows booleans as TRUE and FALSE, and writes numbers
  // in the General form, so 0.1+0.2 shows 0.3 and 1e21 shows 1E+21.
  const std::pair<TValue, std::string> cases[] = {
      {TValue{}, ""},
      {TValue::MakeNumber(1234.5), "1234.5"},
      {TValue::MakeNumber(0.1 + 0.2), "0.3"},
      {TValue::MakeNumber(1e21), "1E+21"},
      {TValue::MakeBoolean(true), "TRUE"},
      {TValue::MakeBoolean(false), "FALSE"},
      {TValue::MakeText("IR£ 5"), "IR£ 5"},
      {TValue::MakeError("#DIV/0!"), "#DIV/0!"},
  };
  for (const auto &[value, text] : cases)
    EXPECT_EQ(ValueText(value), text) << Show(value);
}
