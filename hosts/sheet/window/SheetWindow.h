#pragma once
// The spreadsheet host's window: sheet tabs, the grid of cells shown through their number formats,
// a formula bar, typing with recalculation, File (Open, Save, Save As, recent files, Quit), Edit
// (Undo, Redo, Copy) and Tools > "Convert with Valutrix...".
#include <QMainWindow>

#include <memory>
#include <string>

#include "com/OleObject.h"
#include "sheet/UndoStack.h"
#include "sheet/Workbook.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTabBar;
class QTableView;
class TSheetGridModel;

class TSheetWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit TSheetWindow(QWidget *parent = nullptr);
  ~TSheetWindow() override;

  void OpenFile(const std::string &fileName); // Exception when it cannot be read
  bool Modified() const { return FModified; }
  TWorkbook &Book() { return *FBook; }
  const std::string &FileName() const { return FFileName; }

  QTableView *grdCells;
  QLineEdit *edtFormula;
  QLabel *lblCell;
  QTabBar *tabSheets;
  QMenu *mnuRecent;
  QAction *actOpen, *actSave, *actSaveAs, *actQuit;
  QAction *actUndo, *actRedo, *actCopy, *actConvert;

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildMenus();
  void FitColumns();
  void ShowWorkbook(std::unique_ptr<TWorkbook> book, const std::string &fileName);
  void ShowSheets(); // the tabs and the grid after sheets came or went
  void Changed();    // the workbook changed: grid, formula bar, title
  void Edit(TCellAddr addr, const std::string &text);
  void CurrentChanged();
  void FormulaEntered();
  void actOpenClick();
  bool actSaveClick();
  bool actSaveAsClick();
  void actUndoClick();
  void actRedoClick();
  void actCopyClick();
  void actConvertClick();
  bool AskSaveChanges(); // false: the user cancelled
  void SaveTo(const std::string &fileName);
  void UpdateTitle();
  void AddRecent(const std::string &fileName);
  void FillRecentMenu();
  TCellAddr Current() const;
  TAreaRef SelectedArea() const; // the selected rectangle, or the current cell

  std::unique_ptr<TWorkbook> FBook;
  std::unique_ptr<TUndoStack> FUndo;
  TSheetGridModel *FModel;
  std::string FFileName;
  bool FModified = false;
  // The add-in's object: one per window, kept between runs; its data loaded once it loaded well.
  TOleObject FConverter;
  bool FConverterLoaded = false;
};
