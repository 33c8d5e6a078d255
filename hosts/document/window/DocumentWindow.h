#pragma once
// The host window Document: a reader's view of one document that the user selects in and the
// add-in edits. File opens, saves and closes documents (asking before unsaved changes are lost),
// Edit undoes and redoes whole add-in actions and copies, Tools ▸ "Valutrix..." starts the
// add-in. Typing is not offered: the window is a viewer.
//
// The selection shown is the document's own, the one the add-in's Selection reads: what the user
// selects with the mouse or Shift+arrows goes to the document at once, and what the add-in does
// comes back in one repaint when control returns to the event loop. The edits made between two
// such returns are one undo step.
#include "com/ComPtr.h"
#include "document/DocumentFile.h"
#include "document/automation/AddInLauncher.h"
#include "document/automation/DocumentLink.h"
#include "document/window/StoryView.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTextEdit;

namespace document {

class DocumentWindow : public QMainWindow {
  Q_OBJECT
public:
  explicit DocumentWindow(QWidget *parent = nullptr);
  ~DocumentWindow() override;

  // Opens fileName in place of the open document (after the unsaved-changes question); false when
  // the user kept the old one or the file could not be read (its error shown).
  bool OpenFile(const std::string &fileName);
  bool HasDocument() const { return static_cast<bool>(FFile); }
  Document &GetDocument() { return FFile->GetDocument(); }
  const std::string &FileName() const;
  // The Application object an add-in gets; empty without a document.
  TComPtr<IDispatch> ApplicationObject() const { return FApplication; }
  // Shows the document's state now rather than at the next return to the event loop.
  void Refresh();

  QTextEdit *View() const { return FView; }
  QLabel *Position() const { return FPosition; }
  QAction *LaunchAction() const { return FLaunch; }

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildMenus();
  void RebuildRecentMenu();
  void CloseDocument();
  // Asks about unsaved changes; true when the document may go.
  bool MayDiscard();
  bool Save();
  bool SaveAs();
  void Open();
  void Launch();
  void Undo(bool redo);
  void SelectAll();
  void BeforeChange();
  void ShowSelection();
  void ShowPosition();
  void ViewSelectionChanged();
  void UpdateTitleAndActions();

  std::unique_ptr<DocumentFile> FFile;
  std::shared_ptr<DocumentLink> FLink;
  TComPtr<IDispatch> FApplication;
  std::unique_ptr<AddInLauncher> FLauncher;
  PositionMap FMap;
  bool FShowing = false;        // the view is being set from the document
  bool FRefreshPending = false; // a repaint is scheduled for the next return to the event loop
  bool FActionOpen = false;     // an undo step is collecting the add-in's edits

  QTextEdit *FView = nullptr;
  QLabel *FPosition = nullptr;
  QMenu *FRecent = nullptr;
  QAction *FSave = nullptr, *FSaveAs = nullptr, *FUndo = nullptr, *FRedo = nullptr, *FCopy = nullptr,
          *FSelectAll = nullptr, *FLaunch = nullptr;
};

} // namespace document
