#include <gtest/gtest.h>

#include "sheet/UndoStack.h"

namespace {

TEST(UndoStack, AStepOfManyCellsIsUndoneAndRedoneAtOnceWithItsDependents) {
  TWorkbook book;
  book.AddSheet("Data");
  TUndoStack undo(book);
  book.SetValue(0, {0, 0}, TValue::MakeNumber(1));
  book.SetFormula(0, {0, 1}, "A1*10");
  undo.BeginStep(); // a macro run: two cells, one step
  undo.Note(0, {0, 0});
  undo.Note(0, {1, 0});
  book.SetValue(0, {0, 0}, TValue::MakeNumber(5));
  book.SetInput(0, {1, 0}, "text");
  undo.Note(0, {0, 0}); // noted twice, kept once
  book.SetFormatCode(0, {0, 0}, "0.00");
  undo.EndStep();
  EXPECT_EQ(book.Sheet(0).Find({0, 1})->Value, TValue::MakeNumber(50));
  ASSERT_TRUE(undo.CanUndo());
  undo.Undo();
  EXPECT_EQ(book.Sheet(0).Find({0, 0})->Value, TValue::MakeNumber(1));
  EXPECT_EQ(book.Sheet(0).Find({0, 0})->FormatCode, "General");
  EXPECT_EQ(book.Sheet(0).Find({1, 0})->Kind(), TCellKind::Empty);
  EXPECT_EQ(book.Sheet(0).Find({0, 1})->Value, TValue::MakeNumber(10));
  EXPECT_FALSE(undo.CanUndo());
  undo.Redo();
  EXPECT_EQ(book.Sheet(0).Find({0, 1})->Value, TValue::MakeNumber(50));
  EXPECT_EQ(book.Sheet(0).Find({1, 0})->Value, TValue::MakeText("text"));
  EXPECT_EQ(book.Sheet(0).Find({0, 0})->FormatCode, "0.00");
}

TEST(UndoStack, ANewStepDropsWhatCouldBeRedoneAndEmptyStepsAreNotKept) {
  TWorkbook book;
  book.AddSheet("Data");
  TUndoStack undo(book);
  auto edit = [&](double value) {
    undo.BeginStep();
    undo.Note(0, {0, 0});
    book.SetValue(0, {0, 0}, TValue::MakeNumber(value));
    undo.EndStep();
  };
  edit(1);
  edit(2);
  undo.Undo();
  edit(3);
  EXPECT_FALSE(undo.CanRedo());
  edit(3); // no change
  undo.Undo();
  EXPECT_EQ(book.Sheet(0).Find({0, 0})->Value, TValue::MakeNumber(1));
  undo.Undo();
  EXPECT_EQ(book.Sheet(0).Find({0, 0})->Kind(), TCellKind::Empty);
}

TEST(UndoStack, UndoingANewFormulaRestoresTheConstantAndRecalculatesReaders) {
  TWorkbook book;
  book.AddSheet("Data");
  TUndoStack undo(book);
  book.SetValue(0, {0, 0}, TValue::MakeNumber(2));
  book.SetValue(0, {1, 0}, TValue::MakeNumber(3));
  book.SetFormula(0, {2, 0}, "A2+1");
  undo.BeginStep();
  undo.Note(0, {1, 0});
  book.SetFormula(0, {1, 0}, "A1*100");
  undo.EndStep();
  EXPECT_EQ(book.Sheet(0).Find({2, 0})->Value, TValue::MakeNumber(201));
  undo.Undo();
  EXPECT_FALSE(book.Sheet(0).Find({1, 0})->IsFormula());
  EXPECT_EQ(book.Sheet(0).Find({2, 0})->Value, TValue::MakeNumber(4));
  book.SetValue(0, {0, 0}, TValue::MakeNumber(7)); // A2 no longer reads A1
  EXPECT_EQ(book.Sheet(0).Find({2, 0})->Value, TValue::MakeNumber(4));
}

} // namespace
