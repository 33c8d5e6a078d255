// Configuration: the configuration program. A second start only brings the running one to the
// front. Otherwise it makes its data module, its window, the dialogs and the mode selector, in
// that order, and runs the message loop; the window loads the data when it is first shown, so
// every other form exists by then. The missing-data dialog is made by the data module when a
// server installation needs it.
#include "qt/Application.h"
#include "config/dmuTallyset.h"
#include "config/fChangeBaseU.h"
#include "shared/frmCatSelectU.h"
#include "config/fuAdvanced.h"
#include "config/fuNewCurrency.h"
#include "config/fuTallyset.h"
#include "shared/zelWin.h"

#include <filesystem>
#include <memory>

int main(int argc, char **argv) {
  TApplication app(argc, argv);
  app.SetTitle("Configuration");
  app.HelpFile = "VALUTRIX.HLP";
  // The program's own folder is the current one, where the help file is found.
  std::error_code ec;
  std::filesystem::current_path(TApplication::ProgramFolder(), ec);
  if (!IsFirstInstance())
    return 0;

  // The data module first, so it outlives the forms bound to it; the dialogs are children of the
  // window, which owns them.
  auto dmTallyset = std::make_unique<config::TdmTallyset>();
  auto fTallyset = std::make_unique<config::TfTallyset>();
  auto *fAdvanced = new config::TfAdvanced(*dmTallyset, fTallyset.get());
  auto *fNewCurrency = new config::TfNewCurrency(fTallyset.get());
  auto *fChangeBase = new config::TfChangeBase(*dmTallyset, fTallyset.get());
  auto frmCatSelect = std::make_unique<TfrmCatSelect>(); // makes its new-mode dialog too
  fTallyset->SetDataModule(dmTallyset.get());
  fTallyset->SetDialogs({fAdvanced, fNewCurrency, fChangeBase, frmCatSelect.get()});
  app.MainForm = fTallyset.get();
  fTallyset->show();

  const int result = app.Run();
  return fTallyset->StartupFailed() ? 1 : result;
}
