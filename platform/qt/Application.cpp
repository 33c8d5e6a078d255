#include "qt/Application.h"

#include "sysutils/Exceptions.h"
#include "qt/InstanceServer.h"
#include "qt/QtPorts.h"

#include <QApplication>
#include <QMetaObject>

#include <filesystem>

namespace {

TApplication *GCurrent = nullptr;

// The QApplication of a library inside a host that has none, or of a test.
std::unique_ptr<QApplication> MakeQApplicationIfNone() {
  if (QApplication::instance())
    return nullptr;
  static int argc = 1;
  static char name[] = "valutrix";
  static char *argv[] = {name, nullptr};
  return std::make_unique<QApplication>(argc, argv);
}

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : FOwnApp(std::make_unique<QApplication>(argc, argv)) {
  Init();
}

TApplication::TApplication() : FOwnApp(MakeQApplicationIfNone()) { Init(); }

void TApplication::Init() {
  GCurrent = this;
  FMessages = std::make_unique<TQtMessagePort>();
  FClipboard = std::make_unique<TQtClipboardPort>();
  FCursor = std::make_unique<TQtCursorPort>();
  FHelp = std::make_unique<TQtHelpPort>();
  FInstance = std::make_unique<TQtInstancePort>([this] { BringToFront(); });
  SetDefaultUiPorts(
      TUiPorts{FMessages.get(), FClipboard.get(), FHelp.get(), FCursor.get(), FInstance.get()});
  connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive)
      Activate();
  });
}

TApplication::~TApplication() {
  SetDefaultUiPorts(TUiPorts{});
  if (GCurrent == this)
    GCurrent = nullptr;
}

TApplication *TApplication::Current() { return GCurrent; }

TApplication &Application() {
  if (GCurrent)
    return *GCurrent;
  // Kept until the process ends and never destroyed: Qt's own global objects, some made lazily
  // at the first key press, are gone by the time static objects are destroyed, and a
  // QApplication destroyed after them crashes on the way out.
  static TApplication *const implicit = std::make_unique<TApplication>().release();
  return *implicit;
}

void DisconnectControls(QObject &form) {
  for (QObject *control : form.findChildren<QObject *>())
    QObject::disconnect(control, nullptr, &form, nullptr);
}

void TApplication::SetTitle(const std::string &title) {
  // Kept to ourselves, not given to Qt as the display name: the window system would add it to
  // every window and message box title, which must read as the product gives them.
  FTitle = title;
}

void TApplication::Guard(const std::function<void()> &handler) noexcept {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::HandleException(std::exception_ptr error) noexcept {
  try {
    try {
      std::rethrow_exception(error);
    } catch (const EAbort &) {
    } catch (const Exception &e) {
      MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
    } catch (const std::exception &e) {
      MessageDlg(e.what(), TMsgDlgType::mtError, mbOK);
    } catch (...) {
      MessageDlg("Unknown error", TMsgDlgType::mtError, mbOK);
    }
  } catch (...) {
    // The error box itself failed; there is nobody left to tell.
    qWarning("an error could not be shown");
  }
}

std::string TApplication::ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::canonical("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

std::string TApplication::HelpFolder() const {
  const auto slash = HelpFile.rfind('/');
  const std::string folder =
      slash == std::string::npos ? ProgramFolder() : HelpFile.substr(0, slash);
  return folder + "/help";
}

int TApplication::Run() {
  if (FTerminated)
    return 0;
  return QApplication::exec();
}

void TApplication::Terminate() {
  FTerminated = true;
  // Queued, so that it also ends a loop that starts only after the current handler returns.
  QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void TApplication::Activate() {
  if (OnActivate)
    Guard(OnActivate);
}

void TApplication::BringToFront() { ::BringToFront(MainForm); }
