// Document: the document host. "Document FILE" opens the file; without one it opens the sample
// document in the installation folder's samples folder.
#include "qt/Application.h"
#include "document/window/DocumentWindow.h"

#include <QCoreApplication>
#include <QStringList>

#include <filesystem>

int main(int argc, char **argv) {
  TApplication app(argc, argv);
  app.SetTitle("Document");
  QStringList args = QCoreApplication::arguments();
  std::string file =
      args.size() > 1
          ? args[1].toStdString()
          : (std::filesystem::path(TApplication::ProgramFolder()) / "samples" / "Amounts.docx").string();
  document::DocumentWindow window;
  app.MainForm = &window;
  window.show();
  app.Guard([&] { window.OpenFile(file); });
  return app.Run();
}
