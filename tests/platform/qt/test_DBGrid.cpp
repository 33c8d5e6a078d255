/*
 * Tests a TDBGrid bound through a TDataSource to a TClientDataSet of three modes, checking that
 * the grid's model mirrors the dataset. They cover the columns shown, rows in the active index's
 * order, the row indicator for browse, edit and insert, and a current row that follows the cursor
 * both ways. They also check reading rows for display without moving the cursor, owner drawing,
 * and cell editing. TModes builds and fills the table. TGridFixture binds a sized, shown grid to
 * it and reads back what the model displays, the indicator text and the points to click.
 */
#include "qt/DBControls.h"
#include "qt/DBGrid.h"
#include "QtTestUi.h"

#include "../../support/Keyboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QPainter>
#include <QTest>

namespace {

// A mode list in the order added; the "Name" index orders it by display name.
struct TModes {
  // Holds a three-letter FileName, the DisplayName and a Default flag per mode; Source is what the
  // grid and any bound edit attach to.
  TClientDataSet Table;
  TDataSource Source{&Table};
  // Rows go in as Weight, Currency, Length, with only Currency marked default. The Name index is
  // created but not made active, so the table stays in insertion order until a test calls
  // SetIndexName("Name"). First leaves the cursor on Weight.
  TModes() {
    Table.FieldDefs().Add("FileName", TFieldType::ftString, 20);
    Table.FieldDefs().Add("DisplayName", TFieldType::ftString, 40);
    Table.FieldDefs().Add("Default", TFieldType::ftBoolean);
    Table.CreateDataSet();
    // The name is wrapped in std::string so that == compares text; comparing two char pointers
    // would compare addresses.
    for (const char *name : {"Weight", "Currency", "Length"})
      Add(name, std::string(name) == "Currency");
    // Case-insensitive ordering by display name, giving Currency, Length, Weight for the starting
    // rows.
    Table.AddIndex("Name", "DisplayName", ixCaseInsensitive);
    Table.First();
  }
  // Appends and posts at once, leaving the cursor on the new record; FileName takes the first
  // three characters, so "Currency" stores "Cur".
  void Add(const std::string &name, bool isDefault = false) {
    Table.Append();
    Table.FieldByName("FileName").SetAsString(name.substr(0, 3));
    Table.FieldByName("DisplayName").SetAsString(name);
    Table.FieldByName("Default").SetAsBoolean(isDefault);
    Table.Post();
  }
  // Reads the current record, so tests can tell where the dataset's cursor is, as opposed to the
  // grid's highlight.
  std::string Current() { return Table.FieldByName("DisplayName").AsString(); }
};

// The mode selector's grid: one bold column over the display names.
struct TGridFixture {
  TQtTestUi Ui;
  TModes Modes;
  TDBGrid Grid;
  TGridFixture() {
    Grid.SetDataSource(&Modes.Source);
    // One column entry: field, title, bold title and a width of 262 pixels, as the first test
    // checks.
    Grid.SetColumns({{"DisplayName", QStringLiteral("Name"), true, 262}});
    Grid.resize(300, 200);
    Grid.show();
  }
  // Reads through the grid's model rather than the dataset, so it returns what the grid displays,
  // including values not yet posted.
  std::vector<std::string> Shown(int column = 0) {
    std::vector<std::string> texts;
    for (int row = 0; row < Grid.model()->rowCount(); ++row)
      texts.push_back(Grid.model()->index(row, column).data().toString().toStdString());
    return texts;
  }
  std::string Indicator(int row) {
    return Grid.model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString().toStdString();
  }
  // Viewport coordinates, as QTest mouse events on the viewport expect.
  QPoint CellCentre(int row) { return Grid.visualRect(Grid.model()->index(row, 0)).center(); }
};

// The indicator text expected on the current row while browsing.
const std::string Pointer = "\u25BA";

TEST(DBGrid, ShowsTheChosenColumnWithItsTitleOrEveryField) {
  TGridFixture f;
  ASSERT_EQ(1, f.Grid.model()->columnCount());
  EXPECT_EQ("Name", f.Grid.model()->headerData(0, Qt::Horizontal).toString().toStdString());
  EXPECT_TRUE(f.Grid.model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(262, f.Grid.columnWidth(0));
  // No index is active yet, so the rows appear in the order they were added.
  EXPECT_EQ((std::vector<std::string>{"Weight", "Currency", "Length"}), f.Shown());
  EXPECT_TRUE(f.Grid.horizontalHeader()->isVisibleTo(&f.Grid));
  EXPECT_TRUE(f.Grid.verticalHeader()->isVisibleTo(&f.Grid)) << "the row indicator";
  EXPECT_EQ(QAbstractItemView::NoEditTriggers, f.Grid.editTriggers()) << "read-only";
  EXPECT_EQ(QAbstractItemView::SelectRows, f.Grid.selectionBehavior());

  // An empty column list shows every field, titled by field name with no font role; the Boolean
  // field reads "False" or "True".
  f.Grid.SetColumns({});
  ASSERT_EQ(3, f.Grid.model()->columnCount());
  EXPECT_EQ("FileName", f.Grid.model()->headerData(0, Qt::Horizontal).toString().toStdString());
  EXPECT_FALSE(f.Grid.model()->headerData(0, Qt::Horizontal, Qt::FontRole).isValid());
  EXPECT_EQ((std::vector<std::string>{"Wei", "Cur", "Len"}), f.Shown(0));
  EXPECT_EQ((std::vector<std::string>{"False", "True", "False"}), f.Shown(2));

  // With dgIndicator alone, the title row is hidden and selection falls back to single items.
  f.Grid.SetOptions(dgIndicator);
  EXPECT_FALSE(f.Grid.horizontalHeader()->isVisibleTo(&f.Grid));
  EXPECT_EQ(QAbstractItemView::SelectItems, f.Grid.selectionBehavior());
}

TEST(DBGrid, RowsFollowTheActiveIndexAndTheHighlightFollowsTheCursor) {
  TGridFixture f;
  EXPECT_EQ(0, f.Grid.currentIndex().row());
  EXPECT_EQ(Pointer, f.Indicator(0));

  // Moving the dataset's cursor moves the grid's current row, its selection and the indicator.
  f.Modes.Table.Last();
  EXPECT_EQ(2, f.Grid.currentIndex().row());
  EXPECT_TRUE(f.Grid.selectionModel()->isRowSelected(2, {}));
  EXPECT_FALSE(f.Grid.selectionModel()->isRowSelected(0, {}));
  EXPECT_EQ("", f.Indicator(0));
  EXPECT_EQ(Pointer, f.Indicator(2));

  f.Modes.Table.SetIndexName("Name");
  EXPECT_EQ((std::vector<std::string>{"Currency", "Length", "Weight"}), f.Shown());
  // Length was third in insertion order; under the Name index it sorts second, and the grid keeps
  // it current.
  EXPECT_EQ(1, f.Grid.currentIndex().row()) << "the cursor stays on Length, now the second row";

  f.Modes.Table.Locate("DisplayName", TVarValue("Weight"));
  EXPECT_EQ(2, f.Grid.currentIndex().row());
}

TEST(DBGrid, IndicatorAndRowsFollowEditInsertPostAndDelete) {
  TGridFixture f;
  f.Modes.Table.SetIndexName("Name");
  f.Modes.Table.First();
  f.Modes.Table.Edit();
  // Under the Name index, row 0 is Currency, now being edited.
  EXPECT_EQ("I", f.Indicator(0));
  f.Modes.Table.FieldByName("DisplayName").SetAsString("Money");
  EXPECT_EQ("Money", f.Shown()[0]) << "the row being edited shows the value being typed";
  // Posting re-sorts: Money falls between Length and Weight, so it moves from row 0 to row 1.
  f.Modes.Table.Post();
  EXPECT_EQ((std::vector<std::string>{"Length", "Money", "Weight"}), f.Shown());
  EXPECT_EQ(1, f.Grid.currentIndex().row()) << "the stored row moved to its place and the highlight with it";
  EXPECT_EQ(Pointer, f.Indicator(1));

  // Appending adds a fourth row marked "*" and makes it current.
  f.Modes.Table.Append();
  ASSERT_EQ(4, f.Grid.model()->rowCount());
  EXPECT_EQ("*", f.Indicator(3));
  EXPECT_EQ(3, f.Grid.currentIndex().row());
  f.Modes.Table.FieldByName("DisplayName").SetAsString("Area");
  EXPECT_EQ((std::vector<std::string>{"Length", "Money", "Weight", "Area"}), f.Shown())
      << "the row being inserted is shown last";
  f.Modes.Table.Post();
  // Once posted, Area sorts first, so the highlight goes to row 0.
  EXPECT_EQ((std::vector<std::string>{"Area", "Length", "Money", "Weight"}), f.Shown());
  EXPECT_EQ(0, f.Grid.currentIndex().row());

  f.Modes.Table.Append();
  f.Modes.Table.Cancel();
  EXPECT_EQ(4, f.Grid.model()->rowCount()) << "a cancelled insert leaves no row";

  // Deletes the current record, Area; the cursor lands on Length, now row 0.
  f.Modes.Table.Delete();
  EXPECT_EQ((std::vector<std::string>{"Length", "Money", "Weight"}), f.Shown());
  EXPECT_EQ(0, f.Grid.currentIndex().row());

  // Closing empties the rows but keeps the chosen column.
  f.Modes.Table.Close();
  EXPECT_EQ(0, f.Grid.model()->rowCount());
  EXPECT_EQ(1, f.Grid.model()->columnCount()) << "chosen columns stay titled on a closed table";
  f.Modes.Table.Open();
  EXPECT_EQ(3, f.Grid.model()->rowCount());
}

TEST(DBGrid, ClickKeysAndDoubleClickMoveTheCursor) {
  TGridFixture f;
  std::vector<std::string> doubleClicked;
  // Records the current record at the moment of each double click.
  f.Grid.OnDblClick = [&] { doubleClicked.push_back(f.Modes.Current()); };

  // Row 2 in insertion order is Length.
  QTest::mouseClick(f.Grid.viewport(), Qt::LeftButton, {}, f.CellCentre(2));
  EXPECT_EQ("Length", f.Modes.Current());
  QTest::keyClick(&f.Grid, Qt::Key_Up);
  EXPECT_EQ("Currency", f.Modes.Current());
  QTest::keyClick(&f.Grid, Qt::Key_Up);
  QTest::keyClick(&f.Grid, Qt::Key_Up);
  // From Currency (row 1), one Up reaches Weight; the second Up cannot go further.
  EXPECT_EQ("Weight", f.Modes.Current()) << "up on the first row stays there";
  QTest::keyClick(&f.Grid, Qt::Key_Down);
  EXPECT_EQ("Currency", f.Modes.Current());
  EXPECT_EQ(1, f.Grid.currentIndex().row());

  // A double click is a click, then the second press reported as a double click.
  QTest::mouseClick(f.Grid.viewport(), Qt::LeftButton, {}, f.CellCentre(2));
  QTest::mouseDClick(f.Grid.viewport(), Qt::LeftButton, {}, f.CellCentre(2));
  EXPECT_EQ((std::vector<std::string>{"Length"}), doubleClicked);
  // Three pixels above the viewport's bottom edge lies below the three rows of a 200-pixel-high
  // grid.
  QTest::mouseDClick(f.Grid.viewport(), Qt::LeftButton, {}, QPoint(5, f.Grid.viewport()->height() - 3));
  EXPECT_EQ(1u, doubleClicked.size()) << "a double click below the rows is on no row";
}

TEST(DBGrid, MovingOffAnEditedRowStoresItAndARefusedStoreKeepsTheHighlight) {
  TGridFixture f;
  // A second bound control, so the record being edited has another observer.
  TDBEdit dbeName;
  dbeName.SetDataSource(&f.Modes.Source, "DisplayName");
  f.Modes.Table.Edit();
  f.Modes.Table.FieldByName("DisplayName").SetAsString("Mass");
  // Clicking another row posts the pending edit first, so Weight is stored as Mass before the
  // cursor moves.
  QTest::mouseClick(f.Grid.viewport(), Qt::LeftButton, {}, f.CellCentre(2));
  EXPECT_EQ(TDataSetState::dsBrowse, f.Modes.Table.State());
  EXPECT_EQ("Length", f.Modes.Current());
  EXPECT_EQ((std::vector<std::string>{"Mass", "Currency", "Length"}), f.Shown());

  // Every later post is refused by aborting in BeforePost.
  f.Modes.Table.BeforePost = [](TClientDataSet &) { throw EAbort(); };
  f.Modes.Table.Edit();
  // The move off the edited Length row tries to post and is refused, so the cursor stays put and
  // the grid restores its highlight.
  QTest::mouseClick(f.Grid.viewport(), Qt::LeftButton, {}, f.CellCentre(0));
  EXPECT_EQ(TDataSetState::dsEdit, f.Modes.Table.State());
  EXPECT_EQ("Length", f.Modes.Current());
  EXPECT_EQ(2, f.Grid.currentIndex().row()) << "the highlight goes back to the row still edited";
}

// A new record is stored, the cursor goes to it by a search and it is edited again at once, as the
// configuration window does with a unit just added: every other row still shows its name.
TEST(DBGrid, RowsStayShownWhileARecordIsEditedOrInserted) {
  TGridFixture f;
  f.Modes.Table.SetIndexName("Name");
  f.Modes.Add("Area");
  ASSERT_TRUE(f.Modes.Table.Locate("DisplayName", TVarValue(std::string("Area"))));
  f.Modes.Table.Edit();
  // Renders the grid off screen, which makes it read every visible row while a record is in edit
  // mode.
  f.Grid.grab();
  EXPECT_EQ((std::vector<std::string>{"Area", "Currency", "Length", "Weight"}), f.Shown());
  EXPECT_EQ(0, f.Grid.currentIndex().row()) << "the highlight is on the record being edited";
  f.Modes.Table.Cancel();
  f.Modes.Table.Close();
  f.Modes.Table.Open(); // nothing read yet
  f.Modes.Table.Append();
  f.Grid.grab();
  // The appended, unposted record shows an empty name in the last row.
  EXPECT_EQ((std::vector<std::string>{"Area", "Currency", "Length", "Weight", ""}), f.Shown());
}

// Tab leaves a read-only grid for the next control, as in any dialog; the arrows move the rows.
TEST(DBGrid, TabLeavesAReadOnlyGrid) {
  TQtTestUi ui;
  TModes modes;
  QWidget window;
  // The window owns the grid and the button, so both go with it.
  auto *grid = new TDBGrid(&window);
  grid->SetDataSource(&modes.Source);
  grid->setGeometry(0, 0, 200, 120);
  auto *next = new QPushButton(QStringLiteral("Next"), &window);
  next->setGeometry(0, 124, 80, 24);
  window.show();
  keyboard::Activate(window);
  grid->setFocus(Qt::MouseFocusReason);
  // Down moves the cursor from Weight to Currency.
  keyboard::Press(Qt::Key_Down);
  EXPECT_EQ("Currency", modes.Current());
  keyboard::Tab();
  EXPECT_EQ(next, QApplication::focusWidget());
  EXPECT_EQ("Currency", modes.Current()) << "Tab moved no row";
  keyboard::Press(Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(grid, QApplication::focusWidget());
  // Adding dgEditing turns on Tab navigation between cells.
  grid->SetOptions(TDBGrid::DefaultOptions | dgEditing);
  EXPECT_TRUE(grid->tabKeyNavigation()) << "in an editing grid Tab goes from cell to cell";
}

// Reading the rows to show leaves the cursor where the form put it; nothing may notice.
TEST(DBGrid, ReadingRowsLeavesCursorEventsAndOtherControlsAlone) {
  TGridFixture f;
  int scrolls = 0;
  // Counts cursor moves, to show that painting causes none.
  f.Modes.Table.AfterScroll = [&](TClientDataSet &) { ++scrolls; };
  TDBEdit dbeName;
  dbeName.SetDataSource(&f.Modes.Source, "DisplayName");
  f.Modes.Table.Last();
  ASSERT_EQ(1, scrolls);
  ASSERT_TRUE(f.Modes.Table.Eof());

  f.Grid.grab(); // paints every row
  EXPECT_EQ((std::vector<std::string>{"Weight", "Currency", "Length"}), f.Shown());
  EXPECT_EQ(1, scrolls) << "reading rows fires no AfterScroll";
  EXPECT_TRUE(f.Modes.Table.Eof()) << "nor forgets that the cursor is at the end";
  // The third of three records, as left by Last.
  EXPECT_EQ(3, f.Modes.Table.RecNo());
  // The bound edit still shows Length, so reading rows changed no control's contents.
  EXPECT_EQ("Length", dbeName.text().toStdString());

  f.Modes.Table.First();
  f.Grid.grab();
  EXPECT_TRUE(f.Modes.Table.Bof());
  EXPECT_EQ(1, f.Modes.Table.RecNo());
}

TEST(DBGrid, ThousandsOfRowsAreReadABlockAtATime) {
  TGridFixture f;
  // Appended after the three starting modes in insertion order, so "Mode n" sits at row n + 3.
  for (int i = 0; i < 5000; ++i)
    f.Modes.Add("Mode " + std::to_string(i));
  f.Modes.Table.First();
  // A second data source that counts every change notice the table sends.
  TDataSource watcher(&f.Modes.Table);
  int notices = 0;
  watcher.OnDataChange = [&](TDataSource &, TField *) { ++notices; };

  ASSERT_EQ(5003, f.Grid.model()->rowCount());
  // Row 3999 holds the mode with index 3999 - 3 = 3996.
  EXPECT_EQ("Mode 3996", f.Grid.model()->index(3999, 0).data().toString().toStdString());
  EXPECT_EQ("Mode 4000", f.Grid.model()->index(4003, 0).data().toString().toStdString());
  EXPECT_EQ(0, notices) << "rows are read without a notice to the bound controls";
  EXPECT_EQ(1, f.Modes.Table.RecNo());

  // Puts Weight, row 0, into edit mode with an unposted name.
  f.Modes.Table.Edit();
  f.Modes.Table.FieldByName("DisplayName").SetAsString("First");
  notices = 0;
  EXPECT_EQ("Mode 4000", f.Grid.model()->index(4003, 0).data().toString().toStdString())
      << "rows read before the edit still show";
  // Row 100 holds "Mode 97". It is read while Weight is still in edit mode, without posting or
  // cancelling that edit.
  EXPECT_EQ("Mode 97", f.Grid.model()->index(100, 0).data().toString().toStdString())
      << "rows not read yet are read in place, the record still being edited";
  EXPECT_EQ("First", f.Grid.model()->index(0, 0).data().toString().toStdString());
  EXPECT_EQ(0, notices);
  EXPECT_EQ(TDataSetState::dsEdit, f.Modes.Table.State());
}

TEST(DBGrid, OwnerDrawingGetsThePaintedRowsValuesAndState) {
  TGridFixture f;
  // Moves the cursor from Weight to Currency.
  f.Modes.Table.Next(); // Currency, the default mode, is current
  struct Drawn {
    int Row;
    std::string Name;
    bool IsDefault;
    bool Selected;
    bool operator==(const Drawn &) const = default;
  };
  std::vector<Drawn> drawn;
  // Fills the cell with the painter's current brush, draws the text 20 pixels in, and records each
  // painted row's values from cell.Record and whether it was drawn selected.
  f.Grid.OnDrawColumnCell = [&](QPainter &canvas, const QRect &rect, const TDBGridCell &cell) {
    canvas.fillRect(rect, canvas.brush());
    canvas.drawText(rect.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop, cell.Text);
    drawn.push_back({cell.Row, cell.Record.AsString("DisplayName"), cell.Record.AsBoolean("Default"),
                     (cell.State & gdSelected) != 0});
  };
  f.Grid.grab();
  // Only the current row, Currency, is drawn selected, and drawing leaves the cursor where it was.
  EXPECT_EQ((std::vector<Drawn>{
                {0, "Weight", false, false}, {1, "Currency", true, true}, {2, "Length", false, false}}),
            drawn);
  EXPECT_EQ("Currency", f.Modes.Current());

  drawn.clear();
  // Row 0 asks for a missing field and throws before its push_back, so only rows 1 and 2 are
  // recorded.
  f.Grid.OnDrawColumnCell = [&](QPainter &, const QRect &, const TDBGridCell &cell) {
    if (cell.Row == 0)
      cell.Record.AsString("NoSuchField");
    drawn.push_back({cell.Row, "", false, false});
  };
  // The error is expected before the grab that raises it.
  f.Ui.ExpectError("Field 'NoSuchField' not found");
  f.Grid.grab();
  EXPECT_EQ(2u, drawn.size()) << "a failing handler shows its error and the other rows still draw";

  drawn.clear();
  f.Grid.OnDrawColumnCell = nullptr; // the default drawing takes over
  f.Grid.grab();
  EXPECT_TRUE(drawn.empty());
}

TEST(DBGrid, EditingModeWritesCellsExceptOnReadOnlyRows) {
  TGridFixture f;
  // Keeps the default options and adds cell editing.
  f.Grid.SetOptions(TDBGrid::DefaultOptions | dgEditing);
  // The rule is asked per row; here the row whose first cell shows Currency is read-only.
  f.Grid.SetReadOnlyRow(
      [&](int row) { return f.Grid.model()->index(row, 0).data().toString() == "Currency"; });
  QAbstractItemModel &model = *f.Grid.model();
  EXPECT_FALSE(model.flags(model.index(1, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model.flags(model.index(2, 0)) & Qt::ItemIsEditable);
  // A write to the read-only row is refused and leaves the dataset browsing.
  EXPECT_FALSE(model.setData(model.index(1, 0), "Money"));
  EXPECT_EQ(TDataSetState::dsBrowse, f.Modes.Table.State());

  // An accepted write moves the cursor to row 2 and puts the dataset into edit mode with the new
  // value.
  EXPECT_TRUE(model.setData(model.index(2, 0), "Distance"));
  EXPECT_EQ(TDataSetState::dsEdit, f.Modes.Table.State());
  EXPECT_EQ("Distance", f.Modes.Current()) << "editing a cell makes its row current";
  // Moving to another row posts the edit.
  QTest::mouseClick(f.Grid.viewport(), Qt::LeftButton, {}, f.CellCentre(0));
  EXPECT_EQ(TDataSetState::dsBrowse, f.Modes.Table.State());
  EXPECT_EQ((std::vector<std::string>{"Weight", "Currency", "Distance"}), f.Shown());
}

} // namespace
