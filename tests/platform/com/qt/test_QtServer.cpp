// A server library that links Qt shares the program's application object and modal driver, so
// the test's hook answers the library's dialog; loading it makes no Qt object; it stays loaded.
#include "com/OleObject.h"
#include "qt/Application.h"
#include "qt/ModalDriver.h"
#include "registry/Registry.h"

#include "../ServerFixture.h"

#include <QCoreApplication>
#include <QDialog>

#include <dlfcn.h>

namespace {

const std::string QtServerFile = VALUTRIX_QT_SERVER;

class TTitleHook : public IModalHook {
public:
  TModalResult RunModal(QDialog &dialog) override {
    Titles.push_back(dialog.windowTitle().toStdString());
    return mrYes;
  }
  std::vector<std::string> Titles;
};

} // namespace

TEST_F(ServerFixture, AServerThatLinksQtSharesTheProgramsApplicationAndModalDriver) {
  RegisterServerLibrary(QtServerFile);
  EXPECT_EQ(QCoreApplication::instance(), nullptr) << "loading the library made a Qt object";
  // A single-threaded class is registered without a threading model.
  TRegistry classes;
  classes.SetRootKey(HKEY_CLASSES_ROOT);
  ASSERT_TRUE(classes.OpenKeyReadOnly("\\CLSID\\{6F1D2A52-3C8B-4E55-9A61-0B7C2D9E4F11}\\InprocServer32"));
  EXPECT_EQ(classes.ReadString(""), QtServerFile);
  EXPECT_FALSE(classes.ValueExists("ThreadingModel"));
  Application().SetTitle("Sumwise");
  TTitleHook hook;
  IModalHook *previous = SetModalHook(&hook);
  {
    const TOleObject asker(CreateOleObject("VxQtServer.Asker"));
    EXPECT_EQ(asker.Call("Ask", {"Options"}).AsInt(), mrYes);
    EXPECT_EQ(asker.Get("ApplicationTitle").AsString(), "Sumwise");
  }
  SetModalHook(previous);
  EXPECT_EQ(hook.Titles, std::vector<std::string>{"Options"});
  // Released, it still says it cannot be unloaded, and the loader keeps it even when asked.
  CoFreeUnusedLibraries();
  const auto loaded = LoadedServerLibraries();
  EXPECT_NE(std::find(loaded.begin(), loaded.end(), QtServerFile), loaded.end());
  void *lib = dlopen(QtServerFile.c_str(), RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(lib, nullptr);
  dlclose(lib);
  dlclose(lib);
  EXPECT_NE(dlopen(QtServerFile.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "unloaded";
}
