// Configuration: the configuration program. A second start only brings the running one to the
// front. Otherwise it makes its window, its data module, the dialogs and the mode selector, in
// that order, and runs the message loop; the window loads the data when it is first shown, so
// every other form exists by then. The missing-data dialog is made by the data module when a
// server installation needs it.
#include "Application.h"
#include "dmuTallyset.h"
#include "fChangeBaseU.h"
#include "frmCatSelectU.h"
#include "fuAdvanced.h"
#include "fuNewCurrency.h"
#include "fuTallyset.h"
#include "zelWin.h"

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

  auto fTallyset = std::make_unique<config::TfTallyset>();
  auto dmTallyset = std::make_unique<config::TdmTallyset>();
  auto fAdvanced = std::make_unique<config::TfAdvanced>(*dmTallyset, fTallyset.get());
  auto fNewCurrency = std::make_unique<config::TfNewCurrency>(fTallyset.get());
  auto fChangeBase = std::make_unique<config::TfChangeBase>(*dmTallyset, fTallyset.get());
  auto frmCatSelect = std::make_unique<TfrmCatSelect>(); // makes its new-mode dialog too
  fTallyset->SetDataModule(dmTallyset.get());
  fTallyset->SetDialogs({fAdvanced.get(), fNewCurrency.get(), fChangeBase.get(), frmCatSelect.get()});
  app.MainForm = fTallyset.get();
  fTallyset->show();

  const int result = app.Run();
  const bool started = !fTallyset->StartupFailed();
  // The forms go before the data module their controls are bound to; the dialogs are children
  // of the window, so they go before it.
  frmCatSelect.reset();
  fChangeBase.reset();
  fNewCurrency.reset();
  fAdvanced.reset();
  fTallyset.reset();
  return started ? result : 1;
}
