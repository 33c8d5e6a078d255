/*
 * Builds the spreadsheet window and routes each user action to the workbook it owns. Typing in a
 * cell or in the formula bar goes through Edit, which wraps SetInput in an undo step. Undo, redo
 * and conversion runs go through Changed, which rebuilds the tabs when the set of sheets changed
 * and otherwise refreshes the grid. ShowWorkbook replaces the book, its undo stack, the file name
 * and the tabs together. Handlers run inside the application's Guard. Recent files are kept in the
 * registry, newest first.
 */
#include "sheet/window/SheetWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <filesystem>
#include <limits>
#include <optional>

#include "qt/Application.h"
#include "qt/ModalDriver.h"
#include "sheet/window/SheetGridModel.h"
#include "ui/UiPorts.h"
#include "com/ObjectCreation.h"
#include "com/OleObject.h"
#include "sheetaddin/SheetMacro.h"
#include "registry/Registry.h"
#include "sheet/WorkbookFile.h"

namespace {

// Values File1 to File4 under this key hold the recent files, File1 the newest.
const char *const RecentKey = "Software\\Valutrix\\Sheet\\Recent";
constexpr int RecentCount = 4;
const char *const FileFilter = "Workbooks (*.xlsx *.csv);;Office Open XML workbooks (*.xlsx);;Comma-separated text (*.csv)";

// Used for the window title and the save prompt.
std::string BaseName(const std::string &fileName) { return std::filesystem::path(fileName).filename().string(); }

} // namespace

// The selection model exists only after setModel, so the currentChanged connection must come after
// it. The constructor ends by showing a one-sheet workbook with no file name, so FBook is set
// before any handler can run.
TSheetWindow::TSheetWindow(QWidget *parent) : QMainWindow(parent) {
  setObjectName("TSheetWindow");
  resize(800, 500);
  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->setContentsMargins(2, 2, 2, 2);
  auto *bar = new QHBoxLayout;
  lblCell = new QLabel("A1", central);
  lblCell->setMinimumWidth(60);
  edtFormula = new QLineEdit(central);
  edtFormula->setObjectName("edtFormula");
  bar->addWidget(lblCell);
  bar->addWidget(edtFormula, 1);
  layout->addLayout(bar);
  grdCells = new QTableView(central);
  grdCells->setObjectName("grdCells");
  FModel = new TSheetGridModel(this);
  grdCells->setModel(FModel);
  grdCells->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
  grdCells->setSelectionMode(QAbstractItemView::ContiguousSelection);
  grdCells->installEventFilter(this);
  grdCells->setWordWrap(false); // a text too long for its cell runs on, as in the spreadsheet
  grdCells->verticalHeader()->setDefaultSectionSize(grdCells->fontMetrics().height() + 6);
  grdCells->horizontalHeader()->setDefaultSectionSize(80);
  layout->addWidget(grdCells, 1);
  tabSheets = new QTabBar(central);
  tabSheets->setShape(QTabBar::RoundedSouth);
  tabSheets->setExpanding(false);
  layout->addWidget(tabSheets);
  setCentralWidget(central);
  BuildMenus();

  connect(FModel, &TSheetGridModel::CellEdited, this,
          [this](TCellAddr addr, const QString &text) { Application().Guard([&] { Edit(addr, text.toStdString()); }); });
  connect(grdCells->selectionModel(), &QItemSelectionModel::currentChanged, this, Guarded([this] { CurrentChanged(); }));
  connect(edtFormula, &QLineEdit::returnPressed, this, Guarded([this] { FormulaEntered(); }));
  // Switching tabs makes that sheet the workbook's active one and puts the cursor on A1. An index
  // of -1 comes when no tab is current and is ignored.
  connect(tabSheets, &QTabBar::currentChanged, this, [this](int index) {
    Application().Guard([&] {
      if (index < 0 || !FBook)
        return;
      FBook->ActiveSheet = index;
      FModel->SetSheet(FBook.get(), index);
      FitColumns();
      grdCells->setCurrentIndex(FModel->index(0, 0));
      CurrentChanged();
    });
  });
  auto book = std::make_unique<TWorkbook>();
  book->AddSheet("Sheet1");
  ShowWorkbook(std::move(book), "");
}

TSheetWindow::~TSheetWindow() {
  // An editor still open in the grid commits when the grid goes, after the workbook has gone.
  disconnect(FModel, nullptr, this, nullptr);
}

void TSheetWindow::BuildMenus() {
  QMenu *file = menuBar()->addMenu("&File");
  actOpen = file->addAction("&Open...", this, Guarded([this] { actOpenClick(); }));
  actOpen->setShortcut(QKeySequence::Open);
  actSave = file->addAction("&Save", this, Guarded([this] { actSaveClick(); }));
  actSave->setShortcut(QKeySequence::Save);
  actSaveAs = file->addAction("Save &As...", this, Guarded([this] { actSaveAsClick(); }));
  mnuRecent = file->addMenu("&Recent Files");
  file->addSeparator();
  // Goes through close() so closeEvent gets to ask about unsaved changes.
  actQuit = file->addAction("&Quit", this, [this] { close(); });
  actQuit->setShortcut(QKeySequence::Quit);
  QMenu *edit = menuBar()->addMenu("&Edit");
  actUndo = edit->addAction("&Undo", this, Guarded([this] { actUndoClick(); }));
  actUndo->setShortcut(QKeySequence::Undo);
  actRedo = edit->addAction("&Redo", this, Guarded([this] { actRedoClick(); }));
  actRedo->setShortcut(QKeySequence::Redo);
  actCopy = edit->addAction("&Copy", this, Guarded([this] { actCopyClick(); }));
  actCopy->setShortcut(QKeySequence::Copy);
  QMenu *tools = menuBar()->addMenu("&Tools");
  actConvert = tools->addAction("Convert with Valutrix...", this, Guarded([this] { actConvertClick(); }));
  // Runs last because it fills mnuRecent, which must already exist.
  FillRecentMenu();
}

// The undo stack is built on the new book, so the old book's history goes with it. FUndo must be
// set before UpdateTitle reads CanUndo.
void TSheetWindow::ShowWorkbook(std::unique_ptr<TWorkbook> book, const std::string &fileName) {
  FBook = std::move(book);
  FUndo = std::make_unique<TUndoStack>(*FBook);
  FFileName = fileName;
  FModified = false;
  ShowSheets();
  UpdateTitle();
}

void TSheetWindow::ShowSheets() {
  // The blocker keeps removeTab, addTab and setCurrentIndex from firing the tab handler, which
  // would otherwise set ActiveSheet from a half-built tab bar. SetSheet is then called once,
  // directly.
  const QSignalBlocker block(tabSheets);
  while (tabSheets->count() > 0)
    tabSheets->removeTab(0);
  for (const auto &sheet : FBook->Sheets)
    tabSheets->addTab(QString::fromStdString(sheet->Name));
  tabSheets->setCurrentIndex(FBook->ActiveSheet);
  FModel->SetSheet(FBook.get(), FBook->ActiveSheet);
  const TSheet &sheet = FBook->Sheet(FBook->ActiveSheet);
  FitColumns();
  // The cursor goes back to the cell the sheet stores as active.
  grdCells->setCurrentIndex(FModel->index(sheet.ActiveCell.Row, sheet.ActiveCell.Col));
  CurrentChanged();
}

void TSheetWindow::Changed() {
  FModified = true;
  // A step that copied a sheet or inserted columns changed the sheets and their layout.
  if (tabSheets->count() != int(FBook->Sheets.size()) || FModel->Sheet() >= int(FBook->Sheets.size())) {
    // Example: with ActiveSheet 2 and two sheets left, ActiveSheet is clamped to 1.
    FBook->ActiveSheet = std::min(FBook->ActiveSheet, int(FBook->Sheets.size()) - 1);
    ShowSheets();
  } else {
    FModel->Refresh();
    FitColumns();
    CurrentChanged();
  }
  UpdateTitle();
}

// Columns the file sizes keep their width (a character of the default font is about 7 pixels);
// the others widen to what they show, so no value is cut off.
void TSheetWindow::FitColumns() {
  const TSheet &sheet = FBook->Sheet(FModel->Sheet());
  const int standard = grdCells->horizontalHeader()->defaultSectionSize();
  for (int col = 0; col < FModel->columnCount(); ++col) {
    // A stored width of 10 characters gives 10 * 7 + 5 = 75 pixels. A column with no stored width
    // gets its content width, but never less than the default 80.
    const auto width = sheet.ColWidths.find(col);
    if (width != sheet.ColWidths.end())
      grdCells->setColumnWidth(col, int(width->second * 7 + 5));
    else {
      grdCells->resizeColumnToContents(col);
      grdCells->setColumnWidth(col, std::max(standard, grdCells->columnWidth(col)));
    }
  }
}

// LoadWorkbook runs before ShowWorkbook, so a file that cannot be read throws with the current
// workbook still shown and the recent list unchanged.
void TSheetWindow::OpenFile(const std::string &fileName) {
  ShowWorkbook(LoadWorkbook(fileName), fileName);
  AddRecent(fileName);
}

// With no current index, the default TCellAddr is returned.
TCellAddr TSheetWindow::Current() const {
  const QModelIndex index = grdCells->currentIndex();
  return index.isValid() ? TCellAddr{index.row(), index.column()} : TCellAddr{};
}

void TSheetWindow::CurrentChanged() {
  const TCellAddr addr = Current();
  lblCell->setText(QString::fromStdString(CellName(addr)));
  edtFormula->setText(QString::fromStdString(CellInputText(FBook->Sheet(FModel->Sheet()).Find(addr))));
}

// The cell is noted in the undo step before SetInput changes it. If SetInput throws, EndStep still
// closes the step so the stack is not left open, and the error is rethrown without refreshing the
// grid.
void TSheetWindow::Edit(TCellAddr addr, const std::string &text) {
  const int sheet = FModel->Sheet();
  FUndo->BeginStep();
  FUndo->Note(sheet, addr);
  try {
    FBook->SetInput(sheet, addr, text);
  } catch (...) {
    FUndo->EndStep();
    throw;
  }
  FUndo->EndStep();
  FModified = true;
  FModel->Refresh();
  CurrentChanged();
  UpdateTitle();
}

void TSheetWindow::FormulaEntered() {
  Edit(Current(), edtFormula->text().toStdString());
  // Focus goes back to the grid so arrow keys move the cursor again.
  grdCells->setFocus();
}

bool TSheetWindow::eventFilter(QObject *watched, QEvent *event) {
  // The edit keys work in the grid also where the window system delivers no shortcuts.
  if (watched == grdCells && event->type() == QEvent::KeyPress) { // an open editor gets its own keys
    const auto *key = static_cast<QKeyEvent *>(event);
    for (QAction *action : {actUndo, actRedo, actCopy})
      if (key->keyCombination() == action->shortcut()[0]) {
        action->trigger();
        return true;
      }
    // Delete clears only the current cell, not the whole selection. It does so through Edit with
    // empty text, so the clear can be undone. Returning true keeps the grid from also seeing the
    // key.
    if (key->key() == Qt::Key_Delete) {
      Application().Guard([this] { Edit(Current(), ""); });
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Undo may remove or restore sheets, so Changed runs rather than a plain refresh.
void TSheetWindow::actUndoClick() {
  FUndo->Undo();
  Changed();
}

void TSheetWindow::actRedoClick() {
  FUndo->Redo();
  Changed();
}

// Takes the bounding rectangle of the selected indexes, or the current cell when nothing is
// selected. The extremes start at int max and 0 so the first index sets all four. Example: a
// selection from B2 to D5 gives rows 1 to 4 and columns 1 to 3.
TAreaRef TSheetWindow::SelectedArea() const {
  const QModelIndexList selected = grdCells->selectionModel()->selectedIndexes();
  const TCellAddr current = Current();
  int top = current.Row, left = current.Col, bottom = current.Row, right = current.Col;
  if (!selected.isEmpty()) {
    top = left = std::numeric_limits<int>::max();
    bottom = right = 0;
  }
  for (const QModelIndex &index : selected) {
    top = std::min(top, index.row());
    left = std::min(left, index.column());
    bottom = std::max(bottom, index.row());
    right = std::max(right, index.column());
  }
  TAreaRef area;
  area.First.Addr = {top, left};
  area.Last.Addr = {bottom, right};
  return area;
}

// Copies the shown, formatted text as tab-separated columns with CRLF after every row, the last
// included. Unlike SelectedArea, nothing is copied when no cell is selected.
void TSheetWindow::actCopyClick() {
  if (grdCells->selectionModel()->selectedIndexes().isEmpty())
    return;
  const TAreaRef area = SelectedArea();
  std::string text;
  for (int row = area.First.Addr.Row; row <= area.Last.Addr.Row; ++row) {
    for (int col = area.First.Addr.Col; col <= area.Last.Addr.Col; ++col)
      text += (col > area.First.Addr.Col ? "\t" : "") + FModel->index(row, col).data().toString().toStdString();
    text += "\r\n";
  }
  SetClipboardText(text);
}

void TSheetWindow::actConvertClick() {
  // The add-in's object is created on the first run and kept; while the add-in is not installed
  // and registered, the creation error is what the user sees. Its data are loaded again on the
  // next run after a load that failed.
  if (!FConverter)
    FConverter = TOleObject(CreateOleObject("NsServer.Converter"));
  if (!FConverterLoaded) {
    FConverter.Call("Load");
    FConverterLoaded = true;
  }
  // A cancelled options dialog returns nullopt and leaves the workbook untouched.
  const std::optional<TRunOptions> options = AskRunOptions(FConverter);
  if (!options)
    return;
  const TAreaRef area = SelectedArea();
  const TSelection selection{FModel->Sheet(), area.First.Addr, area.Last.Addr};
  TOleSheetConverter converter(FConverter);
  TRunResult result;
  try {
    result = RunConversion(*FBook, selection, converter, *options, FUndo.get(), IsCsvFileName(FFileName));
  } catch (const ESingleSheetFile &) {
    throw; // refused before anything changed
  } catch (...) {
    Changed(); // a run that failed part way shows what it did; Undo takes it back
    throw;
  }
  if (result.Stopped)
    return;
  Changed(); // a new sheet's run shows the copy, made active
  // The cells converted stay selected, on the copy for a new sheet's run.
  const int lastRow = std::min(selection.Last.Row, FModel->rowCount() - 1);
  const int lastCol = std::min(selection.Last.Col, FModel->columnCount() - 1);
  grdCells->setCurrentIndex(FModel->index(selection.First.Row, selection.First.Col));
  grdCells->selectionModel()->select(QItemSelection(FModel->index(selection.First.Row, selection.First.Col),
                                                    FModel->index(lastRow, lastCol)),
                                     QItemSelectionModel::ClearAndSelect);
  grdCells->setFocus();
  // Warnings come after the selection is restored, so the converted cells show behind them.
  for (const std::string &warning : result.Warnings)
    MessageDlg(warning, TMsgDlgType::mtWarning, mbOK);
}

void TSheetWindow::actOpenClick() {
  // Asked before the dialog, so Cancel leaves everything as it was.
  if (!AskSaveChanges())
    return;
  QFileDialog dialog(this, "Open", QString(), FileFilter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty())
    return;
  OpenFile(dialog.selectedFiles().front().toStdString());
}

// Returns false only when Save As was cancelled, and AskSaveChanges passes that on to stop the
// open or close.
bool TSheetWindow::actSaveClick() {
  if (FFileName.empty())
    return actSaveAsClick();
  SaveTo(FFileName);
  return true;
}

bool TSheetWindow::actSaveAsClick() {
  QFileDialog dialog(this, "Save As", QString::fromStdString(FFileName), FileFilter);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension is saved as .xlsx.
  dialog.setDefaultSuffix("xlsx");
  if (ShowModal(dialog) != mrOk || dialog.selectedFiles().isEmpty())
    return false;
  SaveTo(dialog.selectedFiles().front().toStdString());
  return true;
}

// If SaveWorkbook throws, the file name, the modified flag and the recent list stay as they were.
void TSheetWindow::SaveTo(const std::string &fileName) {
  SaveWorkbook(*FBook, fileName);
  FFileName = fileName;
  FModified = false;
  AddRecent(fileName);
  UpdateTitle();
}

bool TSheetWindow::AskSaveChanges() {
  if (!FModified)
    return true;
  const std::string name = FFileName.empty() ? "Sheet1" : BaseName(FFileName);
  // Yes saves, and a cancelled Save As returns false. No discards the changes. Cancel, or closing
  // the box, answers false.
  switch (MessageDlg("Save changes to \"" + name + "\"?", TMsgDlgType::mtConfirmation, mbYesNoCancel)) {
  case mrYes: return actSaveClick();
  case mrNo: return true;
  default: return false;
  }
}

// If AskSaveChanges throws, for example when saving fails, close stays false and the window stays
// open.
void TSheetWindow::closeEvent(QCloseEvent *event) {
  bool close = false;
  Application().Guard([&] { close = AskSaveChanges(); });
  if (close)
    event->accept();
  else
    event->ignore();
}

// Also sets whether Undo and Redo are enabled, which is why every change ends here.
void TSheetWindow::UpdateTitle() {
  const std::string name = FFileName.empty() ? "Sheet1" : BaseName(FFileName);
  setWindowTitle(QString::fromStdString("Sheet - " + name + (FModified ? " *" : "")));
  actUndo->setEnabled(FUndo->CanUndo());
  actRedo->setEnabled(FUndo->CanRedo());
}

// The path is made absolute so one file opened from different folders matches itself. Example:
// with A, B, C, D stored, opening C stores C, A, B, D; opening E stores E, A, B, C and drops D. If
// the key cannot be opened, nothing is recorded.
void TSheetWindow::AddRecent(const std::string &fileName) {
  TRegistry registry;
  if (!registry.OpenKey(RecentKey, true))
    return;
  std::vector<std::string> files{std::filesystem::absolute(fileName).string()};
  for (int i = 1; i <= RecentCount; ++i) {
    const std::string file = registry.ReadString("File" + std::to_string(i));
    if (!file.empty() && file != files.front())
      files.push_back(file);
  }
  for (int i = 1; i <= RecentCount && i <= int(files.size()); ++i)
    registry.WriteString("File" + std::to_string(i), files[std::size_t(i - 1)]);
  FillRecentMenu();
}

// Items are numbered by their registry slot, and empty slots are skipped. Each item copies its
// path and asks to save before opening it. The menu is disabled when it is empty.
void TSheetWindow::FillRecentMenu() {
  mnuRecent->clear();
  TRegistry registry;
  if (registry.OpenKeyReadOnly(RecentKey))
    for (int i = 1; i <= RecentCount; ++i) {
      const std::string file = registry.ReadString("File" + std::to_string(i));
      if (file.empty())
        continue;
      mnuRecent->addAction(QString::fromStdString("&" + std::to_string(i) + " " + file), this, Guarded([this, file] {
                             if (AskSaveChanges())
                               OpenFile(file);
                           }));
    }
  mnuRecent->setEnabled(!mnuRecent->isEmpty());
}
