// The configuration window's mode switch, closing with and without saving, and the server
// installation: the data path it works in, the missing-data dialog and a changed data path.
#include "TallysetFixture.h"

#include "shared/fNewCatU.h"
#include "config/fuCantFindData.h"

#include "../support/MessageOf.h"

#include <QApplication>

#include <ostream>

namespace {

using namespace tallyset_test;

// The message the data layer gives for a file it cannot read.
std::string LoadError(const std::string &path) {
  return MessageOf([&] {
    TClientDataSet table;
    table.LoadFromFile(path);
  });
}

// Deleting a unit leaves the window unsaved, so each click on the mode switch first asks the save
// question. Cancel stops the switch before the selector opens. No drops the deletion and goes on
// to the selector.
TEST_F(TallysetWindow, SwitchingModeAsksAboutUnsavedChangesAndShowsTheNewMode) {
  Start();
  SelectUnit("Irish Pound");
  Ui.ExpectConfirmation("Delete Irish Pound?", mrYes);
  keyboard::Click(Form->btnDeleteCurr);
  // Cancel ends the switch before the selector.
  Ui.ExpectWarning(SaveQuestion, mrCancel);
  keyboard::Click(Form->btnModeSelect);
  // After Cancel nothing has moved: the Currency mode is still open and the deletion is still
  // pending.
  EXPECT_EQ("Currency", CurrentModeFile());
  EXPECT_FALSE(Form->Saved);
  // No: the deletion is lost.
  Ui.ExpectWarning(SaveQuestion, mrNo);
  // The expectations are queued in the order the dialogs appear: the save question first, then the
  // selector where lengths is picked with OK.
  ExpectSelector("lengths", mrOk);
  keyboard::Click(Form->btnModeSelect);
  EXPECT_EQ("Length", CurrentModeFile());
  // Every caption and option below is read from the Length mode's settings, so none of them may
  // keep a value left over from Currency.
  EXPECT_EQ("lengths - Settings", Str(Form->lblCategory->text()));
  EXPECT_EQ("metre", Form->BaseUnit);
  EXPECT_EQ("Unit", Str(Form->lblUnit->text()));
  EXPECT_EQ("Base Unit", Str(Form->lblBaseUnit->text()));
  EXPECT_EQ("&New Unit", Str(Form->btnAddCurr->text()));
  EXPECT_EQ("[]", Str(Form->cbxParentheses->currentText()));
  EXPECT_EQ("9.999,99", Str(Form->cmbSeparator->currentText()));
  EXPECT_TRUE(Form->cbDefultPad->isChecked());
  EXPECT_EQ("Before/After", Str(Form->cboSymbolSearchMode->currentText()));
  EXPECT_EQ(5, Form->StyleFlags);
  EXPECT_EQ(5, Form->DBGrid1->model()->rowCount());
  EXPECT_TRUE(Form->Saved);
  EXPECT_FALSE(Form->btnSaveData->isEnabled());
  EXPECT_EQ(11, ReadTable(UnitsFile(ProgramDir()))->RecordCount());
  // The busy count on Ui is back to zero once the switch is done, even though the switch passed
  // through two dialogs.
  EXPECT_EQ(0, Ui.BusyDepth);
}

TEST_F(TallysetWindow, SwitchingModeWithYesSavesFirst) {
  Start();
  SelectUnit("Irish Pound");
  Ui.ExpectConfirmation("Delete Irish Pound?", mrYes);
  keyboard::Click(Form->btnDeleteCurr);
  Ui.ExpectWarning(SaveQuestion, mrYes);
  ExpectSelector("lengths", mrOk);
  keyboard::Click(Form->btnModeSelect);
  // The eleven units minus Irish Pound leave ten: Yes saved the deletion before the selector
  // opened.
  EXPECT_EQ(10, ReadTable(UnitsFile(ProgramDir()))->RecordCount());
  EXPECT_EQ("Length", CurrentModeFile());
}

TEST_F(TallysetWindow, CancellingTheSelectorReloadsTheModeFromItsFiles) {
  Start();
  SelectUnit("Deutsche Mark");
  Retype(Form->dbeValue, "3");
  Ui.ExpectWarning(SaveQuestion, mrNo);
  // Cancel in the selector does not keep the edited data. The Currency mode is read again from its
  // files, so the typed 3 is gone, Deutsche Mark is back to 1.95583 and Saved is true.
  ExpectSelector("lengths", mrCancel);
  keyboard::Click(Form->btnModeSelect);
  EXPECT_EQ("Currency", CurrentModeFile());
  EXPECT_EQ("Currencies - Settings", Str(Form->lblCategory->text()));
  ASSERT_TRUE(Dm->cdsData.Locate("Name", TVarValue("Deutsche Mark")));
  EXPECT_DOUBLE_EQ(1.95583, Dm->cdsData.FieldByName("Value").AsFloat());
  EXPECT_TRUE(Form->Saved);
}

TEST_F(TallysetWindow, AModeThatCannotBeOpenedLeavesTheOpenModeShown) {
  // Length.dat is overwritten with a broken packet, so opening lengths from the selector fails to
  // load.
  fs::copy_file(SharedPacket("broken-string-length.dat"), FDir / "program" / "Length.dat",
                fs::copy_options::overwrite_existing);
  Start();
  ExpectSelector("lengths", mrOk);
  // The message has three parts: the mode that failed, the data layer's own error for the Length
  // units file, and the name of the mode opened again.
  Ui.ExpectInformation("The mode \"lengths\" could not be opened.\r\n\r\n" +
                       LoadError(UnitsFile(ProgramDir(), "Length")) +
                       "\r\n\r\nThe mode \"Currencies\" is opened again.");
  keyboard::Click(Form->btnModeSelect);
  EXPECT_EQ("Currency", CurrentModeFile());
  EXPECT_EQ("Currencies - Settings", Str(Form->lblCategory->text()));
  // The old mode is fully open again, not only named: both tables are active, Euro is the base
  // unit, and there are eleven rows.
  EXPECT_TRUE(Dm->cdsData.Active());
  EXPECT_TRUE(Dm->cdsSettings.Active());
  EXPECT_EQ("Euro", Form->BaseUnit);
  EXPECT_EQ(11, Form->DBGrid1->model()->rowCount());
  EXPECT_EQ("Currency", Dm->cdsCategories.FieldByName("FileName").AsString());
  EXPECT_TRUE(Form->Saved);
}

TEST_F(TallysetWindow, DeletingTheModeInUseAndCancellingOpensTheRemainingMode) {
  Start();
  Ui.ExpectDialog<TfrmCatSelect>([](TfrmCatSelect &d) {
    keyboard::Activate(d);
    keyboard::Click(d.btnDelete); // the list stands on the mode in use
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  // The selector asks before each deletion. After Yes the Currency units file is gone from disk
  // and the remaining Length mode is opened.
  Ui.ExpectConfirmation("Delete Currency ?", mrYes);
  keyboard::Click(Form->btnModeSelect);
  EXPECT_FALSE(fs::exists(UnitsFile(ProgramDir())));
  EXPECT_EQ("Length", CurrentModeFile());
  EXPECT_EQ("lengths - Settings", Str(Form->lblCategory->text()));
  EXPECT_TRUE(Dm->cdsData.Active());
}

// In the selector the user deletes every mode, one after the other, and cancels. No mode is left
// to show or to save into: the window shows none, and nothing is written until a new mode is made.
TEST_F(TallysetWindow, DeletingEveryModeLeavesNothingToShowOrSave) {
  Start();
  SelectUnit("Deutsche Mark");
  Retype(Form->dbeValue, "2.5"); // an unsaved change, given up below
  Ui.ExpectWarning(SaveQuestion, mrNo);
  Ui.ExpectDialog<TfrmCatSelect>([](TfrmCatSelect &d) {
    keyboard::Activate(d);
    keyboard::Click(d.btnDelete);
    keyboard::Click(d.btnDelete);
    EXPECT_EQ(0, d.DBGrid1->model()->rowCount());
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  Ui.ExpectConfirmation("Delete Currency ?", mrYes);
  Ui.ExpectConfirmation("Delete Length ?", mrYes);
  keyboard::Click(Form->btnModeSelect);
  // With no mode left, the mode file name and the category caption are both empty.
  EXPECT_EQ("", CurrentModeFile());
  EXPECT_EQ("", Str(Form->lblCategory->text()));
  EXPECT_EQ(0, Form->DBGrid1->model()->rowCount()) << "no unit of the deleted mode is shown";
  EXPECT_EQ("", Str(Form->dbeName->text()));
  // Every control that would edit or save is disabled. The failure message names the control by
  // its text property.
  for (QWidget *control : std::initializer_list<QWidget *>{Form->btnSaveData, Form->btnAddCurr,
                                                           Form->btnDeleteCurr, Form->dbeValue})
    EXPECT_FALSE(control->isEnabled()) << Str(control->property("text").toString());
  EXPECT_TRUE(Form->close()) << "nothing to save, nothing asked";
  // Neither mode's units file nor its settings file is left on disk.
  for (const char *mode : {"Currency", "Length"}) {
    EXPECT_FALSE(fs::exists(UnitsFile(ProgramDir(), mode))) << mode;
    EXPECT_FALSE(fs::exists(SettingsFile(ProgramDir(), mode))) << mode;
  }
}

// A new mode starts without units; its first unit is typed in like any other and saved.
TEST_F(TallysetWindow, ANewModesFirstUnitIsTypedInAndSaved) {
  Start();
  Ui.ExpectDialog<TfrmCatSelect>([](TfrmCatSelect &d) {
    keyboard::Activate(d);
    keyboard::Click(d.btnNew);
    return ChooseMode(d, "Metals", mrOk);
  });
  Ui.ExpectDialog<TfNewCat>([](TfNewCat &n) {
    keyboard::Activate(n);
    keyboard::Type("Gold");
    keyboard::Tab();
    keyboard::Type("Metals");
    keyboard::Press(Qt::Key_Return);
    return static_cast<TModalResult>(n.result());
  });
  keyboard::Click(Form->btnModeSelect);
  ASSERT_EQ("Gold", CurrentModeFile());
  // The new mode has no units, yet the add button keeps its caption for the mode's unit word.
  EXPECT_EQ(0, Form->DBGrid1->model()->rowCount());
  EXPECT_EQ("&New Unit", Str(Form->btnAddCurr->text()));
  Ui.ExpectDialog<config::TfNewCurrency>([](config::TfNewCurrency &d) {
    keyboard::Activate(d);
    keyboard::Type("Troy ounce");
    keyboard::Press(Qt::Key_Return);
    return static_cast<TModalResult>(d.result());
  });
  keyboard::Click(Form->btnAddCurr);
  // After the unit is named, focus goes straight to its value. The first Tab reaches the
  // text-based check box, and the second reaches the field that takes the text "oz t".
  ASSERT_EQ(Form->dbeValue, QApplication::focusWidget()) << "the value is asked for first";
  EXPECT_TRUE(Form->dbeName->isEnabled());
  EXPECT_TRUE(Form->Panel1->isEnabled());
  keyboard::Type("31.1");
  keyboard::Tab();
  EXPECT_EQ(Form->dbcbTextBased, QApplication::focusWidget());
  keyboard::Tab();
  keyboard::Type("oz t");
  keyboard::Click(Form->btnSaveData);
  EXPECT_TRUE(Form->Saved);
  const std::string units = UnitsFile(ProgramDir(), "Gold");
  // Both the value and the text are read back from the Gold units file, so they must have been
  // written to disk, not only shown.
  EXPECT_DOUBLE_EQ(31.1, UnitField(units, "Troy ounce", "Value").AsFloat());
  EXPECT_EQ("oz t", UnitField(units, "Troy ounce", "Text").AsString());
}

// One row of the closing test: the answer given to the save question, whether close() succeeds,
// and the Deutsche Mark value found in the file afterwards.
struct TCloseAnswer {
  TModalResult Answer;
  bool Closes;
  double StoredValue;
};

// Lets googletest show a parameter by the name of its answer in failure messages.
void PrintTo(const TCloseAnswer &c, std::ostream *out) {
  *out << ModalResultName(c.Answer);
}

// Cancel keeps the window open and the file at 1.95583. No closes and drops the typed 2.5. Yes
// closes and stores 2.5.
const TCloseAnswer CloseAnswers[] = {{mrCancel, false, 1.95583}, {mrNo, true, 1.95583}, {mrYes, true, 2.5}};

class TallysetClosing : public TallysetWindow, public ::testing::WithParamInterface<TCloseAnswer> {};

TEST_P(TallysetClosing, ClosingAsksToSaveUnsavedChanges) {
  const TCloseAnswer &c = GetParam();
  Start();
  SelectUnit("Deutsche Mark");
  Retype(Form->dbeValue, "2.5");
  Ui.ExpectWarning(SaveQuestion, c.Answer);
  // close() returns whether the window closed, and visibility must agree with it.
  EXPECT_EQ(c.Closes, Form->close());
  EXPECT_EQ(!c.Closes, Form->isVisible());
  EXPECT_DOUBLE_EQ(c.StoredValue, UnitField(UnitsFile(ProgramDir()), "Deutsche Mark", "Value").AsFloat());
  Ui.Verify();
}

// Each instance is named after its answer through ModalResultName.
INSTANTIATE_TEST_SUITE_P(Answers, TallysetClosing, ::testing::ValuesIn(CloseAnswers),
                         [](const ::testing::TestParamInfo<TCloseAnswer> &info) {
                           return ModalResultName(info.param.Answer);
                         });

// A unit named Gold with no value is added. Answering Yes to save fails with the value message and
// refuses the close, and the units file has no Gold unit. No then closes without saving.
TEST_F(TallysetWindow, ClosingWithoutChangesAsksNothingAndARefusedUnitKeepsTheWindowOpen) {
  Start();
  Ui.ExpectDialog<config::TfNewCurrency>([](config::TfNewCurrency &d) {
    keyboard::Activate(d);
    Retype(d.edtCurrName, "Gold");
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  keyboard::Click(Form->btnAddCurr);
  Ui.ExpectWarning(SaveQuestion, mrYes);
  Ui.ExpectInformation("You have to enter a value !");
  EXPECT_FALSE(Form->close());
  EXPECT_EQ("<no unit Gold>", UnitField(UnitsFile(ProgramDir()), "Gold", "Name").AsString());
  Ui.ExpectWarning(SaveQuestion, mrNo);
  EXPECT_TRUE(Form->close());
  // After a restart on the files as they are, closing asks nothing, since no question is queued.
  Stop();
  Start();
  EXPECT_TRUE(Form->close()) << "nothing changed: no question";
}

TEST_F(TallysetWindow, AServerInstallationWorksInTheSharedFolder) {
  // The installation is set up as a server install in ServerDir.
  MakeServerInstall(ServerDir());
  Start();
  EXPECT_TRUE(Form->ServerInstall);
  EXPECT_EQ(ServerDir(), Form->DataPath);
  EXPECT_TRUE(Form->dbeDataPath->isEnabled());
  // The settings take the folder they were found in at once.
  EXPECT_EQ(ServerDir(), ReadTable(SettingsFile(ServerDir()))->FieldByName("ServerPath").AsString());
  EXPECT_TRUE(Form->Saved);
  // This opens the settings panel that holds the data path field.
  keyboard::Click(Form->btnMoreLess);
  const std::string newPath = "/srv/valutrix";
  Retype(Form->dbeDataPath, QString::fromStdString(newPath));
  // The message tells the user to copy the files from the old folder to the new one.
  Ui.ExpectInformation("IMPORTANT: The Data Path has changed\r\n\r\nYou need to do the following."
                       "\r\n  1) Close the Tallyset program\r\n  2) Copy all the files \r\n   "
                       "From: " + ServerDir() + " \r\n   To: " + newPath + ".");
  keyboard::Click(Form->btnSaveData);
  // DataPath keeps the old folder, while the new path is written to all three tables: Valutrix.sin
  // in the program folder, and Categories.Cfg and the settings file in the server folder.
  EXPECT_EQ(ServerDir(), Form->DataPath) << "the old folder until the next start";
  EXPECT_EQ(newPath, ReadTable(ProgramDir() + "/Valutrix.sin")->FieldByName("ServerPath").AsString());
  EXPECT_EQ(newPath, ReadTable(ServerDir() + "/Categories.Cfg")->FieldByName("ServerPath").AsString());
  EXPECT_EQ(newPath, ReadTable(SettingsFile(ServerDir()))->FieldByName("ServerPath").AsString());
}

// Only the mode's own files are looked for: the folder named holds the mode list but not them.
TEST_F(TallysetWindow, AServerFolderWithoutTheModesFilesAsksForAnother) {
  const fs::path stale = FDir / "stale";
  // The stale folder is made a server install and gets only the mode list packets, Categories.Cfg
  // and Categories.Dat.
  MakeServerInstall(stale.string());
  CopyPackets(stale, {"Categories.Cfg", "Categories.Dat"});
  // The missing-data dialog opens during start-up, so it is queued before Start. In it the user
  // types the real server folder.
  Ui.ExpectDialog<config::TfCantFindData>([this](config::TfCantFindData &d) {
    keyboard::Activate(d);
    Retype(d.DBEdit1, QString::fromStdString(ServerDir()));
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  Start();
  EXPECT_FALSE(Form->StartupFailed());
  EXPECT_EQ(ServerDir(), Form->DataPath);
  // The chosen folder is also written to Valutrix.sin, and the window starts with the Currency
  // mode's eleven units.
  EXPECT_EQ(ServerDir(), ReadTable(ProgramDir() + "/Valutrix.sin")->FieldByName("ServerPath").AsString());
  EXPECT_EQ(11, Form->DBGrid1->model()->rowCount());
}

TEST_F(TallysetWindow, GivingUpOnTheServerFolderEndsTheProgram) {
  MakeServerInstall(ServerDir());
  // Removing the settings file leaves the server folder without the mode's data, which brings up
  // the missing-data dialog.
  fs::remove(SettingsFile(ServerDir()));
  // Cancel in that dialog leads to the start-failure message.
  Ui.ExpectDialog<config::TfCantFindData>(mrCancel);
  Ui.ExpectInformation(StartFailure);
  Start();
  // Events posted during the failed start run before the window is checked to be hidden.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->StartupFailed());
  EXPECT_FALSE(Form->isVisible());
}

} // namespace
