/*
 * Shows one open document read-only in a QTextEdit and routes every command to the document rather
 * than to the view. Opening builds a chain of DocumentFile, DocumentLink, Application object and
 * AddInLauncher, and CloseDocument tears it down, releasing the add-in before the link closes.
 * Changes made by the add-in reach BeforeChange through the link, which opens one undo step and
 * queues one Refresh. Refresh closes that step and lays the story out again. FMap translates
 * positions between story and view in both directions, and FShowing keeps the window's own cursor
 * moves from being read back as the user's selection.
 */
#include "document/window/DocumentWindow.h"

#include "qt/Application.h"
#include "document/automation/ApplicationObject.h"
#include "document/window/RecentFiles.h"
#include "sysutils/Format.h"
#include "ui/UiPorts.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include <filesystem>

namespace document {

namespace {

const char *const FileFilter = "Documents (*.docx *.txt);;Word documents (*.docx);;Text files (*.txt)";

QString Q(const std::string &text) {
  return QString::fromStdString(text);
}

std::string BaseName(const std::string &path) {
  return std::filesystem::path(path).filename().string();
}

} // namespace

DocumentWindow::DocumentWindow(QWidget *parent) : QMainWindow(parent) {
  FView = new QTextEdit(this);
  FView->setObjectName("view");
  // Read-only yet selectable: the user picks text in the view, but every change goes through the
  // document.
  FView->setReadOnly(true);
  FView->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  FView->setFocusPolicy(Qt::StrongFocus);
  // eventFilter below keeps the document's shortcut keys away from the view.
  FView->installEventFilter(this);
  FView->document()->setUndoRedoEnabled(false); // laying the story out is no edit of the user's
  setCentralWidget(FView);
  FPosition = new QLabel(this);
  FPosition->setObjectName("position");
  statusBar()->addPermanentWidget(FPosition);
  // Both signals lead to one handler, so a caret move with no selection still updates the
  // document's selection and the position label.
  connect(FView, &QTextEdit::selectionChanged, this, Guarded([this] { ViewSelectionChanged(); }));
  connect(FView, &QTextEdit::cursorPositionChanged, this, Guarded([this] { ViewSelectionChanged(); }));
  BuildMenus();
  resize(800, 600);
  // With no document open, this disables the document actions and sets the bare title.
  UpdateTitleAndActions();
}

DocumentWindow::~DocumentWindow() {
  CloseDocument();
}

const std::string &DocumentWindow::FileName() const {
  // A static empty string, so the returned reference stays valid when no file is open.
  static const std::string none;
  return FFile ? FFile->FileName() : none;
}

void DocumentWindow::BuildMenus() {
  QMenu *file = menuBar()->addMenu("&File");
  file->addAction("&Open...", QKeySequence::Open, this, Guarded([this] { Open(); }));
  FSave = file->addAction("&Save", QKeySequence::Save, this, Guarded([this] { Save(); }));
  FSaveAs = file->addAction("Save &As...", QKeySequence::SaveAs, this, Guarded([this] { SaveAs(); }));
  file->addSeparator();
  FRecent = file->addMenu("&Recent Files");
  file->addSeparator();
  // Not wrapped in Guarded: close() runs closeEvent, which guards MayDiscard itself.
  file->addAction("&Quit", QKeySequence::Quit, this, [this] { close(); });
  QMenu *edit = menuBar()->addMenu("&Edit");
  FUndo = edit->addAction("&Undo", QKeySequence::Undo, this, Guarded([this] { Undo(false); }));
  FRedo = edit->addAction("&Redo", QKeySequence::Redo, this, Guarded([this] { Undo(true); }));
  edit->addSeparator();
  FCopy = edit->addAction("&Copy", QKeySequence::Copy, this, Guarded([this] { GetDocument().Copy(); }));
  FSelectAll =
      edit->addAction("Select &All", QKeySequence::SelectAll, this, Guarded([this] { SelectAll(); }));
  QMenu *tools = menuBar()->addMenu("&Tools");
  FLaunch = tools->addAction("Valutrix...", this, Guarded([this] { Launch(); }));
  // The view would take these keys for its own copy and select-all; the document's go first.
  for (QAction *a : {FCopy, FSelectAll, FUndo, FRedo})
    a->setShortcutContext(Qt::ApplicationShortcut);
  RebuildRecentMenu();
}

void DocumentWindow::RebuildRecentMenu() {
  FRecent->clear();
  for (const std::string &path : RecentFiles())
    FRecent->addAction(Q(path), this, Guarded([this, path] { OpenFile(path); }));
  // An empty list leaves the submenu disabled.
  FRecent->setEnabled(!FRecent->isEmpty());
}

bool DocumentWindow::OpenFile(const std::string &fileName) {
  // Asked first, so cancelling leaves the current document open.
  if (!MayDiscard())
    return false;
  std::unique_ptr<DocumentFile> opened;
  // The new file is opened before the old one is closed, so a file that fails to open shows its
  // error and leaves the current document in place.
  try {
    opened = DocumentFile::Open(fileName);
  } catch (const Exception &e) {
    MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
    return false;
  }
  CloseDocument();
  FFile = std::move(opened);
  FLink = DocumentLink::Make(FFile->GetDocument());
  // The hook captures this. Once CloseDocument closes the link, Edit raises in Get before it
  // reaches the hook, so objects the add-in still holds cannot call into a closed window.
  FLink->BeforeChange = [this] { BeforeChange(); };
  FApplication = NewApplicationObject(FLink);
  FLauncher = std::make_unique<AddInLauncher>(FApplication);
  // Stored as an absolute path, so the recent list reopens it from any working directory.
  AddRecentFile(std::filesystem::absolute(fileName).string());
  RebuildRecentMenu();
  Refresh();
  FView->moveCursor(QTextCursor::Start);
  return true;
}

// The add-in goes before the document, so its last calls (restoring an option) still find it;
// objects it leaked are cut off by the closed link.
void DocumentWindow::CloseDocument() {
  if (FLauncher)
    FLauncher->Release();
  FLauncher.reset();
  FApplication.Reset();
  if (FLink)
    FLink->Close();
  FLink.reset();
  FFile.reset();
  FActionOpen = false;
}

bool DocumentWindow::MayDiscard() {
  // No file, or no unsaved change: there is nothing to ask.
  if (!FFile || !GetDocument().GetStory().Modified())
    return true;
  switch (MessageDlg(Format("Save changes to %s?", {BaseName(FileName())}), TMsgDlgType::mtConfirmation,
                     mbYesNoCancel)) {
  case mrYes:
    // Yes returns Save's result; an error raised while saving leaves MayDiscard without an answer
    // and the document open.
    return Save();
  case mrNo:
    return true;
  // Cancel, or any other answer, keeps the document.
  default:
    return false;
  }
}

bool DocumentWindow::Save() {
  if (!FFile)
    return false;
  FFile->Save();
  // The modified flag is cleared only after FFile->Save returns, so a save that throws leaves the
  // document marked modified.
  GetDocument().GetStory().SetModified(false);
  UpdateTitleAndActions();
  return true;
}

bool DocumentWindow::SaveAs() {
  if (!FFile)
    return false;
  QString name = QFileDialog::getSaveFileName(this, "Save As", Q(FileName()), FileFilter);
  if (name.isEmpty())
    return false;
  // The file is written under the new name first; OpenFile then reopens that file.
  FFile->Save(name.toStdString());
  // The saved copy is the document from now on: open it, so later saves go there.
  GetDocument().GetStory().SetModified(false);
  // Because modified was cleared just before, MayDiscard inside OpenFile does not ask to save what
  // was just saved.
  return OpenFile(name.toStdString());
}

void DocumentWindow::Open() {
  QString name = QFileDialog::getOpenFileName(this, "Open", Q(FileName()), FileFilter);
  if (!name.isEmpty())
    OpenFile(name.toStdString());
}

void DocumentWindow::Launch() {
  if (!FLauncher)
    return;
  FLauncher->Launch();
}

void DocumentWindow::Undo(bool redo) {
  if (!FFile)
    return;
  if (FActionOpen) { // an add-in action still collecting is finished first
    GetDocument().EndAction();
    FActionOpen = false;
  }
  // Refresh then lays the story out again and updates the Undo and Redo actions.
  redo ? GetDocument().Redo() : GetDocument().Undo();
  Refresh();
}

void DocumentWindow::SelectAll() {
  if (!FFile)
    return;
  // Selects from 0 to Size, the whole story, then moves the view's cursor to match.
  GetDocument().Select(0, GetDocument().GetStory().Size());
  ShowSelection();
}

// Called before each change the add-in makes: the first one after a return to the event loop
// opens the undo step and schedules the repaint that closes it.
void DocumentWindow::BeforeChange() {
  // Example: three changes within one add-in call open one step and queue one Refresh, and the
  // timer fires only once control returns to the event loop.
  if (!FActionOpen) {
    GetDocument().BeginAction();
    FActionOpen = true;
  }
  if (!FRefreshPending) {
    FRefreshPending = true;
    QTimer::singleShot(0, this, Guarded([this] { Refresh(); }));
  }
}

void DocumentWindow::Refresh() {
  // Cleared first, so a change made after this point queues a new refresh.
  FRefreshPending = false;
  if (FFile && FActionOpen) {
    GetDocument().EndAction();
    FActionOpen = false;
  }
  // While the view is rebuilt, the selection signals it emits are ignored by ViewSelectionChanged.
  FShowing = true;
  if (FFile)
    FMap = LayOutStory(GetDocument().GetStory(), *FView->document());
  else
    FView->clear();
  FShowing = false;
  // Laying out resets the view's cursor; ShowSelection puts the document's selection back.
  ShowSelection();
  UpdateTitleAndActions();
}

void DocumentWindow::ShowSelection() {
  if (!FFile) {
    FPosition->clear();
    return;
  }
  const Document &d = GetDocument();
  QTextCursor cursor(FView->document());
  // Anchor at the selection's start and cursor at its end, both mapped from story to view
  // positions through FMap.
  cursor.setPosition(FMap.ToText(d.Selection().Start));
  cursor.setPosition(FMap.ToText(d.Selection().End), QTextCursor::KeepAnchor);
  FShowing = true;
  FView->setTextCursor(cursor);
  FView->ensureCursorVisible();
  FShowing = false;
  ShowPosition();
}

void DocumentWindow::ShowPosition() {
  const Document &d = GetDocument();
  // Information(10) fills the label's line and Information(9) its column.
  FPosition->setText(Q(Format("Line %d, Column %d",
                              {static_cast<int>(d.Information(10)), static_cast<int>(d.Information(9))})));
}

// What the user selects in the view becomes the document's selection.
void DocumentWindow::ViewSelectionChanged() {
  if (FShowing || !FFile)
    return;
  QTextCursor cursor = FView->textCursor();
  // Qt gives selectionStart no greater than selectionEnd, whichever way the user dragged.
  std::size_t start = FMap.ToStory(cursor.selectionStart());
  std::size_t end = FMap.ToStory(cursor.selectionEnd());
  GetDocument().Select(start, end);
  ShowPosition();
  // Copy follows the selection at once; the other actions wait for UpdateTitleAndActions.
  FCopy->setEnabled(start != end);
}

void DocumentWindow::UpdateTitleAndActions() {
  bool open = static_cast<bool>(FFile);
  bool modified = open && GetDocument().GetStory().Modified();
  // Example: report.docx with unsaved changes shows "report.docx* - Document".
  setWindowTitle(open ? Q(BaseName(FileName()) + (modified ? "*" : "") + " - Document") : "Document");
  for (QAction *a : {FSave, FSaveAs, FSelectAll, FLaunch})
    a->setEnabled(open);
  FUndo->setEnabled(open && GetDocument().GetStory().CanUndo());
  FRedo->setEnabled(open && GetDocument().GetStory().CanRedo());
  FCopy->setEnabled(open && GetDocument().Start() != GetDocument().End());
}

// The view would answer Ctrl+C, Ctrl+A and the undo keys itself, on its own rendering of the
// text; the document's Copy, Select All, Undo and Redo are the ones that count, so their keys are
// left to the menu.
bool DocumentWindow::eventFilter(QObject *watched, QEvent *event) {
  if (watched == FView && event->type() == QEvent::ShortcutOverride) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll) ||
        key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
      // Ignoring the override and filtering the event out stops the view from claiming the key, so
      // the menu action's application-wide shortcut fires instead.
      event->ignore();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void DocumentWindow::closeEvent(QCloseEvent *event) {
  bool mayClose = false;
  // Guard runs MayDiscard, so an error raised while saving is handled there; mayClose then stays
  // false and the close is refused.
  Application().Guard([&] { mayClose = MayDiscard(); });
  if (!mayClose) {
    event->ignore();
    return;
  }
  // Closed while the window still exists; the destructor's later call then finds nothing left to
  // close.
  CloseDocument();
  event->accept();
}

} // namespace document
