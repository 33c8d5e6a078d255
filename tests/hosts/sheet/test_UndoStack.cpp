#include <gtest/gtest.h>

#include "sheet/SheetStructure.h"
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

// A run that converts cells and changes the layout in one step: a cell changed before the layout
// was noted, a sheet copied, rows inserted and the copy edited. Undo gives back the workbook as it
// was (sheets, names, the recorded changes the next save replays, the values of the formulas);
// redo the workbook after the run, and the formulas keep following their inputs.
TEST(UndoStack, AStepThatChangesTheLayoutIsUndoneWhole) {
  TWorkbook book;
  book.AddSheet("Data");
  book.AddSheet("Sum");
  book.SetValue(0, {0, 0}, TValue::MakeNumber(2));
  book.SetFormula(1, {0, 0}, "Data!A1*10");
  book.Names.push_back({"First", "Data!$A$1", 0});
  TUndoStack undo(book);
  undo.BeginStep();
  undo.Note(0, {0, 0});
  book.SetValue(0, {0, 0}, TValue::MakeNumber(3)); // changed before the layout is noted
  undo.NoteLayout();
  std::vector<std::string> warnings;
  const int copy = CopySheet(book, 0, "Data (2)", warnings);
  InsertRows(book, 0, 0, 2);
  book.SetValue(copy, {0, 0}, TValue::MakeNumber(7));
  undo.EndStep();
  auto shape = [&] {
    std::string text;
    for (const auto &sheet : book.Sheets)
      text += sheet->Name + ":" + std::to_string(sheet->Cells.size()) + " ";
    for (const TDefinedName &name : book.Names)
      text += name.Name + "=" + name.Formula + "@" + std::to_string(name.LocalSheet) + " ";
    return text + "ops " + std::to_string(book.StructureOps.size());
  };
  const std::string after = shape();
  EXPECT_EQ(after,
            "Data:1 Data (2):1 Sum:1 First=Data!$A$3@0 First='Data (2)'!$A$1@1 ops 2"); // the copy's name
                                                                                        // stays on the copy
  EXPECT_EQ(book.Sheet(2).Find({0, 0})->Formula, "Data!A3*10");
  ASSERT_TRUE(undo.CanUndo());
  undo.Undo();
  EXPECT_EQ(shape(), "Data:1 Sum:1 First=Data!$A$1@0 ops 0");
  EXPECT_EQ(book.Sheet(0).Find({0, 0})->Value, TValue::MakeNumber(2));
  EXPECT_EQ(book.Sheet(1).Find({0, 0})->Formula, "Data!A1*10");
  EXPECT_EQ(book.Sheet(1).Find({0, 0})->Value, TValue::MakeNumber(20));
  book.SetValue(0, {0, 0}, TValue::MakeNumber(4)); // the index of dependents was rebuilt
  EXPECT_EQ(book.Sheet(1).Find({0, 0})->Value, TValue::MakeNumber(40));
  book.SetValue(0, {0, 0}, TValue::MakeNumber(2));
  undo.Redo();
  EXPECT_EQ(shape(), after);
  EXPECT_EQ(book.Sheet(1).Find({0, 0})->Value, TValue::MakeNumber(7));
  EXPECT_EQ(book.Sheet(2).Find({0, 0})->Value, TValue::MakeNumber(30));
  book.SetValue(0, {2, 0}, TValue::MakeNumber(5));
  EXPECT_EQ(book.Sheet(2).Find({0, 0})->Value, TValue::MakeNumber(50));
}

} // namespace
