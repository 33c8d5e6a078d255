// Convert: the calculator program. It makes its window, the mode selector and the data module, in
// that order, and runs the message loop; the window loads the data when it is first shown.
//
// With VALUTRIX_STARTUP_TIMING set in the environment the program writes, once its window is shown
// with the data loaded, "startup N ms" (the time since the process started) to stderr and ends:
// the start-up benchmark runs it that way.
#include "qt/Application.h"
#include "sysutils/Exceptions.h"
#include "ui/UiPorts.h"
#include "shared/dmuNumisel.h"
#include "shared/frmCatSelectU.h"
#include "calculator/fuNumiselt.h"

#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// Milliseconds since this process started, from the kernel's record of its start (in clock ticks
// since boot); -1 when that record cannot be read.
double MillisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line))
    return -1;
  // The program name in parentheses may hold blanks: the fields are counted after it.
  const auto close = line.rfind(')');
  if (close == std::string::npos)
    return -1;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  for (int i = 3; i <= 22 && fields >> field; ++i)
    if (i == 22) {
      timespec now{};
      clock_gettime(CLOCK_BOOTTIME, &now);
      const double startSeconds = std::strtod(field.c_str(), nullptr) / sysconf(_SC_CLK_TCK);
      return (now.tv_sec + now.tv_nsec / 1e9 - startSeconds) * 1000.0;
    }
  return -1;
}

void ReportStartupAndEnd(TApplication &app) {
  std::fprintf(stderr, "startup %.1f ms\n", MillisecondsSinceProcessStart());
  app.Terminate();
}

} // namespace

int main(int argc, char **argv) {
  TApplication app(argc, argv);
  app.SetTitle("Sumwise");
  // The program's own folder is the current one, where the help file is found.
  std::error_code ec;
  std::filesystem::current_path(TApplication::ProgramFolder(), ec);
  app.HelpFile = "VALUTRIX.HLP";

  auto fNumisel = std::make_unique<calculator::TfNumisel>();
  auto frmCatSelect = std::make_unique<TfrmCatSelect>();
  std::unique_ptr<TdmEuro> dmEuro;
  try {
    dmEuro = std::make_unique<TdmEuro>(); // reads the registry: a damaged file is refused
  } catch (const Exception &e) {
    MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK);
    return 1;
  }
  fNumisel->SetDataModule(dmEuro.get());
  fNumisel->SetModeSelector(frmCatSelect.get());
  app.MainForm = fNumisel.get();
  fNumisel->show();
  if (std::getenv("VALUTRIX_STARTUP_TIMING") && fNumisel->DataLoaded())
    QTimer::singleShot(0, &app, [&app] { ReportStartupAndEnd(app); });

  const int result = app.Run();
  const bool loaded = fNumisel->DataLoaded();
  // The window goes first: its unit lists are bound to the data module's tables.
  fNumisel.reset();
  return loaded ? result : 1;
}
