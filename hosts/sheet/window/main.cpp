// Sheet: the spreadsheet host. "Sheet FILE" opens a .xlsx or .csv workbook; without a file it
// opens the sample workbook of the installation folder.
#include <QTimer>

#include <filesystem>

#include "qt/Application.h"
#include "sysutils/Exceptions.h"
#include "sheet/window/SheetWindow.h"
#include "ui/UiPorts.h"

int main(int argc, char **argv) {
  TApplication app(argc, argv);
  app.SetTitle("Sheet");
  std::string file = argc > 1 ? argv[1] : TApplication::ProgramFolder() + "/samples/prices.xlsx";
  TSheetWindow window;
  app.MainForm = &window;
  window.show();
  if (std::filesystem::exists(file) || argc > 1)
    app.Guard([&] { window.OpenFile(file); });
  return app.Run();
}
