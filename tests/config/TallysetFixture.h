#pragma once
// The configuration program on a temporary installation: a program folder with Valutrix.sin and,
// for a single-user installation, the data files beside it; for a server installation the data
// files in a folder of their own that Valutrix.sin names. The forms are made in the program's
// order and the window is shown, which loads the data.
#include "dataset/ClientDataSet.h"
#include "qt/DBCheckControls.h"
#include "qt/DBControls.h"
#include "qt/DBGrid.h"
#include "shared/InstallFolder.h"
#include "QtTestUi.h"
#include "TallysetTestData.h"
#include "config/dmuTallyset.h"
#include "config/fChangeBaseU.h"
#include "shared/frmCatSelectU.h"
#include "config/fuAdvanced.h"
#include "config/fuNewCurrency.h"
#include "config/fuTallyset.h"

#include <gtest/gtest.h>

#include "../support/Keyboard.h"
#include "../support/ModeSelectorAnswer.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace tallyset_test {

namespace fs = std::filesystem;
using config::TfTallyset;
using namespace configtest;

inline std::string Str(const QString &text) { return text.toStdString(); }

inline const char *const StartFailure =
    "Can't start up configuration. One of the data file is Missing/ Corrupt /Wrong version.";
inline const char *const SaveQuestion = "Do you want to save the changes you made?";

class TallysetWindow : public ::testing::Test {
protected:
  void SetUp() override {
    CopyPackets(ProgramDir(), DataFolderFiles);
    CopyPackets(ProgramDir(), {"Valutrix.sin"});
  }

  void TearDown() override { Stop(); }

  // The program's end: the selector, the window with its dialogs, then the data module.
  void Stop() {
    Selector.reset();
    Advanced = nullptr;
    NewCurrency = nullptr;
    ChangeBase = nullptr;
    Form.reset();
    Dm.reset();
  }

  std::string ProgramDir() const { return (FDir / "program").string(); }
  std::string ServerDir() const { return (FDir / "server").string(); }

  // Moves the data to a server folder and makes the installation a server installation.
  void MakeServerInstall(const std::string &serverPath) {
    CopyPackets(ServerDir(), DataFolderFiles);
    for (const std::string &file : DataFolderFiles)
      fs::remove(FDir / "program" / file);
    EditTable(ProgramDir() + "/Valutrix.sin", [&](TClientDataSet &init) {
      init.FieldByName("InstallType").SetAsString("Server");
      init.FieldByName("ServerPath").SetAsString(serverPath);
    });
  }

  // Changes the one (current) row of a table file.
  static void EditTable(const std::string &path, const std::function<void(TClientDataSet &)> &change) {
    TClientDataSet table;
    table.LoadFromFile(path);
    table.Edit();
    change(table);
    table.Post();
    table.SaveToFile(path);
  }

  static std::unique_ptr<TClientDataSet> ReadTable(const std::string &path) {
    auto table = std::make_unique<TClientDataSet>();
    table->LoadFromFile(path);
    return table;
  }
  // The value of field in the row whose Name is name, read from the file.
  static TVarValue UnitField(const std::string &path, const std::string &name, const char *field) {
    auto table = ReadTable(path);
    if (!table->Locate("Name", TVarValue(name)))
      return TVarValue("<no unit " + name + ">");
    return table->FieldByName(field).Value();
  }

  // The program's start: window, data module, dialogs, selector; then the window is shown.
  void Start() {
    Form = std::make_unique<TfTallyset>();
    Form->ProgramFolderOverride = ProgramDir();
    Dm = std::make_unique<config::TdmTallyset>();
    // Children of the window, which owns them.
    Advanced = new config::TfAdvanced(*Dm, Form.get());
    NewCurrency = new config::TfNewCurrency(Form.get());
    ChangeBase = new config::TfChangeBase(*Dm, Form.get());
    Selector = std::make_unique<TfrmCatSelect>();
    Form->SetDataModule(Dm.get());
    Form->SetDialogs({Advanced, NewCurrency, ChangeBase, Selector.get()});
    Form->show();
    if (!Form->StartupFailed())
      keyboard::Activate(*Form);
  }

  // Clicks the unit's row in the grid.
  void SelectUnit(const std::string &name) {
    QAbstractItemModel *model = Form->DBGrid1->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      if (Str(model->data(index).toString()) == name) {
        Form->DBGrid1->scrollTo(index);
        QTest::mouseClick(Form->DBGrid1->viewport(), Qt::LeftButton, Qt::NoModifier,
                          Form->DBGrid1->visualRect(index).center());
        return;
      }
    }
    ADD_FAILURE() << "no row " << name << " in the grid";
  }
  std::string CurrentUnit() const { return Dm->cdsData.FieldByName("Name").AsString(); }

  // Clicks into an editor, selects what it holds (Ctrl+A) and types keys over it.
  static void Retype(QWidget *editor, const QString &keys) {
    auto *combo = qobject_cast<QComboBox *>(editor);
    keyboard::Click(combo && combo->lineEdit() ? combo->lineEdit() : editor);
    keyboard::Press(Qt::Key_A, Qt::ControlModifier);
    keyboard::Type(keys);
  }
  // Opens a drop-down with the mouse and picks item.
  static void Pick(QComboBox *combo, const QString &item) { keyboard::Choose(combo, item); }

  // The mode selector: the user moves to the mode shown as displayName and closes it with result.
  void ExpectSelector(const QString &displayName, TModalResult result) {
    Ui.ExpectDialog<TfrmCatSelect>([displayName, result](TfrmCatSelect &d) {
      EXPECT_TRUE(d.pnlConfig->isVisibleTo(&d)) << "the configuration program manages modes";
      return ChooseMode(d, displayName, result);
    });
  }

  std::string UnitsFile(const std::string &folder, const char *mode = "Currency") const {
    return folder + "/" + mode + ".dat";
  }
  std::string SettingsFile(const std::string &folder, const char *mode = "Currency") const {
    return folder + "/" + mode + ".cfg";
  }

  TQtTestUi Ui; // first: the application, the ports and the modal driver
  TempFolder FRoot;
  const fs::path FDir{FRoot.Path()};
  std::unique_ptr<TfTallyset> Form;
  std::unique_ptr<config::TdmTallyset> Dm;
  config::TfAdvanced *Advanced = nullptr; // owned by Form
  config::TfNewCurrency *NewCurrency = nullptr;
  config::TfChangeBase *ChangeBase = nullptr;
  std::unique_ptr<TfrmCatSelect> Selector;
};

} // namespace tallyset_test
