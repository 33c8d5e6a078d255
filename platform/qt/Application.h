#pragma once
// The application object: title, help file, main window, activation event and the guard that
// every event handler runs in. Qt never sees an exception: the guard shows the message of an
// escaped error in an error box and swallows the silent abort.
//
// A program makes one in main (it owns the QApplication); a library inside a host or a test
// gets one from Application(), which makes it, and the QApplication when there is none, at
// first use. It installs the Qt ports as the defaults.
#include <QObject>

#include <exception>
#include <functional>
#include <memory>
#include <string>

class QApplication;
class QWidget;
class TQtMessagePort;
class TQtClipboardPort;
class TQtCursorPort;
class TQtHelpPort;
class TQtInstancePort;

class TApplication : public QObject {
  Q_OBJECT
public:
  TApplication(int &argc, char **argv);
  // For a library inside a host, or a test: uses the QApplication there is, or makes one.
  TApplication();
  ~TApplication() override;

  const std::string &Title() const { return FTitle; }
  void SetTitle(const std::string &title);
  std::string HelpFile; // a name without folder is looked for in the program's folder
  QWidget *MainForm = nullptr;
  // Runs, through the guard, whenever the application becomes active.
  std::function<void()> OnActivate;

  // Runs handler; an escaped Exception shows its message in an error box, EAbort shows nothing.
  void Guard(const std::function<void()> &handler) noexcept;
  // Shows the error box for an escaped error (nothing for EAbort).
  void HandleException(std::exception_ptr error) noexcept;

  // The folder of the help topics: "help" beside the help file.
  std::string HelpFolder() const;
  // The folder of the running program.
  static std::string ProgramFolder();

  int Run();        // the message loop
  void Terminate(); // ends the message loop
  bool Terminated() const { return FTerminated; }
  void Activate();  // what becoming active does
  void BringToFront();
  TQtHelpPort &HelpPort() { return *FHelp; }

  static TApplication *Current();

private:
  void Init();

  std::unique_ptr<QApplication> FOwnApp; // destroyed last
  std::string FTitle;
  bool FTerminated = false;
  std::unique_ptr<TQtMessagePort> FMessages;
  std::unique_ptr<TQtClipboardPort> FClipboard;
  std::unique_ptr<TQtCursorPort> FCursor;
  std::unique_ptr<TQtHelpPort> FHelp;
  std::unique_ptr<TQtInstancePort> FInstance;
};

TApplication &Application();

// Disconnects every signal of form's controls from form. A form calls it first in its destructor:
// Qt takes the controls down only after the form's own members are gone, and the control that
// has the focus still reports losing it then (an editable list reports the item typed as
// chosen), which would run a handler on a half-destroyed form.
void DisconnectControls(QObject &form);

// A slot that runs handler through the application's guard: connect(button, &QPushButton::clicked,
// form, Guarded([this] { btnFlipClick(); })).
template <class F> auto Guarded(F handler) {
  return [handler = std::move(handler)]() { Application().Guard(handler); };
}

// The same for a handler that takes the signal's arguments.
template <class... Args, class F> auto GuardedWith(F handler) {
  return [handler = std::move(handler)](Args... args) {
    Application().Guard([&] { handler(args...); });
  };
}
