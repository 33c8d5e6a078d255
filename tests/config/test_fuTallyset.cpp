// The configuration window driven as a user drives it on a copy of a single-user installation:
// start-up, the unit editor, adding and deleting units, the settings controls and saving, with the
// written files read back.
#include "TallysetFixture.h"

#include "shared/StylePicker.h"
#include "shared/fuAboutUS.h"

#include <QApplication>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace tallyset_test;

// The window is windowHeight high with its title bar and borders, so the area inside is lower by
// them; it ends just below the last row of controls shown, with no empty strip.
void ExpectHeldAt(TfTallyset &form, int windowHeight) {
  // WindowHeight is the outer height the form records; the inner height must be smaller by exactly
  // NonClientHeight.
  EXPECT_EQ(windowHeight, form.WindowHeight);
  EXPECT_EQ(windowHeight - TfTallyset::NonClientHeight, form.height());
  // With the settings panel shown it is the lowest control, and otherwise BitBtn1 is. The cast
  // gives both branches of the conditional one pointer type.
  QWidget *lowest = form.pnlSettings->isVisible() ? static_cast<QWidget *>(form.pnlSettings) : form.BitBtn1;
  // geometry().bottom() is the last pixel row inside the widget, so one is added to get the first
  // row below it. For example, a widget ending at row 270 in a form 274 high leaves a gap of 3,
  // which is within the 0 to 4 allowed.
  EXPECT_LE(form.height() - (lowest->geometry().bottom() + 1), 4) << "an empty strip at the bottom";
  EXPECT_GE(form.height() - (lowest->geometry().bottom() + 1), 0) << "the lowest controls cut off";
}

TEST_F(TallysetWindow, StartsOnTheDefaultModeWithEverythingSaved) {
  Start();
  EXPECT_EQ("Currencies - Settings", Str(Form->lblCategory->text()));
  EXPECT_EQ("Currency", CurrentModeFile());
  EXPECT_EQ(ProgramDir(), Form->DataPath);
  EXPECT_EQ("/Currency.dat", Form->DataFileName);
  EXPECT_EQ("/Currency.cfg", Form->SettingsFileName);
  EXPECT_FALSE(Form->ServerInstall);
  EXPECT_FALSE(Form->dbeDataPath->isEnabled());
  EXPECT_EQ("Euro", Form->BaseUnit);
  EXPECT_EQ("Currency", Form->UnitLabel);
  const std::pair<QWidget *, const char *> captions[] = {
      {Form->lblUnit, "Currency"},
      {Form->lblBaseUnit, "Base Currency"},
      {Form->lblSearchUnit, "Default Search for Currency"},
      {Form->lblReplaceUnit, "Default Replace/Append Currency"},
      {Form->lblUName, "Name"},
      {Form->lblUSymbol, "Symbol"},
      {Form->btnAddCurr, "&New Currency"},
      {Form->btnDeleteCurr, "&Delete Currency"},
      {Form->btnMoreLess, "Global Settings   "},
  };
  for (const auto &[control, caption] : captions) {
    SCOPED_TRACE(caption);
    const QVariant text = control->property("text");
    EXPECT_EQ(caption, Str(text.toString()));
  }
  // Settings decoded from Enums 113, brackets "(" ")" and a blank Bytes.
  EXPECT_EQ("()", Str(Form->cbxParentheses->currentText()));
  EXPECT_EQ("9,999.99", Str(Form->cmbSeparator->currentText()));
  EXPECT_TRUE(Form->cbDefultPad->isChecked());
  EXPECT_EQ("Before/After", Str(Form->cboSymbolSearchMode->currentText()));
  EXPECT_EQ(0, Form->StyleFlags);
  EXPECT_EQ("2", Str(Form->DBComboBox2->currentText()));
  EXPECT_EQ("Irish Pound", Str(Form->DBLookupComboBox2->currentText()));
  EXPECT_EQ("Euro", Str(Form->DBLookupComboBox3->currentText()));
  // Saved, with the settings panel hidden.
  EXPECT_TRUE(Form->Saved);
  EXPECT_FALSE(Form->btnSaveData->isEnabled());
  EXPECT_FALSE(Form->pnlSettings->isVisible());
  // 296 is the height with the settings panel closed; opening Global Settings raises it to 503, as
  // GlobalSettingsAboutAndHelp checks.
  EXPECT_EQ(296, Form->WindowHeight);
  ExpectHeldAt(*Form, 296);
  EXPECT_EQ(518, Form->width());
  EXPECT_EQ(QPoint(34, 1), Form->pos());
  // The 11 rows are the units in the copied sample table, and the later add and delete tests count
  // from this number.
  EXPECT_EQ(11, Form->DBGrid1->model()->rowCount());
}

// Describes one way to damage the copied program folder before start-up. BadInitFile marks the
// case that reports the initialisation file before the general start failure.
struct TStartDamage {
  const char *Name;
  std::function<void(const fs::path &program)> Damage;
  bool BadInitFile;
};

// gtest prints each parameter through this overload, so failure messages show the case name.
void PrintTo(const TStartDamage &c, std::ostream *out) {
  *out << c.Name;
}

const TStartDamage StartDamages[] = {
    {"NoInitFile", [](const fs::path &p) { fs::remove(p / "Valutrix.sin"); }, true},
    {"NoModeList", [](const fs::path &p) { fs::remove(p / "Categories.Dat"); }, false},
    {"NoModeSettings", [](const fs::path &p) { fs::remove(p / "Categories.Cfg"); }, false},
    {"DamagedUnitTable",
     [](const fs::path &p) {
       // Overwrites the unit table with the shared broken packet, so the file is present but
       // cannot be read.
       fs::copy_file(SharedPacket("broken-truncated-row.dat"), p / "Currency.dat",
                     fs::copy_options::overwrite_existing);
     },
     false},
    {"NoSettingsFile", [](const fs::path &p) { fs::remove(p / "Currency.cfg"); }, false},
};

class TallysetStartDamage : public TallysetWindow, public ::testing::WithParamInterface<TStartDamage> {};

TEST_P(TallysetStartDamage, AStartUpThatCannotReadItsFilesTellsTheUserAndCloses) {
  const TStartDamage &c = GetParam();
  c.Damage(FDir / "program");
  // The expected messages are queued in the order they must appear: the initialisation-file notice
  // only when Valutrix.sin is missing, then StartFailure in every case.
  if (c.BadInitFile)
    Ui.ExpectInformation("Error initialisation file\r\n\r\nAborting Valutrix Config");
  Ui.ExpectInformation(StartFailure);
  Start();
  // Pending events are handled first, so a close queued during start-up has happened before
  // visibility is checked.
  QCoreApplication::processEvents();
  EXPECT_TRUE(Form->StartupFailed());
  EXPECT_FALSE(Form->isVisible()) << "the window closes without asking to save";
  Ui.Verify();
}

// The name generator gives each instance its case name, e.g.
// Files/TallysetStartDamage.AStartUpThatCannotReadItsFilesTellsTheUserAndCloses/NoInitFile; the
// names in the table are plain identifiers, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Files, TallysetStartDamage, ::testing::ValuesIn(StartDamages),
                         [](const ::testing::TestParamInfo<TStartDamage> &info) { return info.param.Name; });

TEST_F(TallysetWindow, TheBaseUnitsRowCannotBeEdited) {
  Start();
  // Euro is the base in the sample settings, so its row has the name, the value and Panel1
  // disabled; any other unit enables them.
  SelectUnit("Euro");
  EXPECT_FALSE(Form->dbeName->isEnabled());
  EXPECT_FALSE(Form->dbeValue->isEnabled());
  EXPECT_FALSE(Form->Panel1->isEnabled());
  SelectUnit("Deutsche Mark");
  EXPECT_EQ("Deutsche Mark", Str(Form->dbeName->text()));
  EXPECT_TRUE(Form->dbeName->isEnabled());
  EXPECT_TRUE(Form->dbeValue->isEnabled());
  EXPECT_TRUE(Form->Panel1->isEnabled());
}

TEST_F(TallysetWindow, AFontSymbolShowsItsFontListAndIsDrawnInItsFont) {
  Start();
  // A unit that is not text-based shows the font list, and its symbol editor uses that unit's
  // font.
  SelectUnit("Euro (symbol font)");
  EXPECT_FALSE(Form->dbcbTextBased->isChecked());
  EXPECT_TRUE(Form->luFont->isVisibleTo(Form.get()));
  EXPECT_EQ("Markface", Str(Form->dbeText->font().family()));
  SelectUnit("Deutsche Mark");
  EXPECT_TRUE(Form->dbcbTextBased->isChecked());
  EXPECT_FALSE(Form->luFont->isVisibleTo(Form.get()));
  EXPECT_FALSE(Form->lblFont->isVisibleTo(Form.get()));
  EXPECT_EQ(Form->luFont->font().family(), Form->dbeText->font().family());
}

TEST_F(TallysetWindow, KeyFiltersDropWhatCannotBeAValueOrADecimalCount) {
  Start();
  SelectUnit("Deutsche Mark");
  // The filter keeps digits, comma and point and drops the signs and the letter, so "-1a2,5.0+"
  // becomes "12,5.0".
  Retype(Form->dbeValue, "-1a2,5.0+");
  EXPECT_EQ("12,5.0", Str(Form->dbeValue->text()));
  // What the filter lets through is still checked when the editor is left.
  Ui.ExpectError("'12,5.0' is not a valid floating point value");
  // Clicking btnMoreLess takes the focus from the value editor, and that is when the text is
  // parsed and refused.
  keyboard::Click(Form->btnMoreLess);
  // The decimal-count box accepts only digits.
  Retype(Form->DBComboBox2, "-+3");
  EXPECT_EQ("3", Str(Form->DBComboBox2->currentText()));
  keyboard::Paste("-4"); // pasted signs are dropped as typed ones are
  EXPECT_EQ("34", Str(Form->DBComboBox2->currentText()));
}

TEST_F(TallysetWindow, EditedUnitIsSavedAndTheSaveButtonFollowsTheChanges) {
  Start();
  // The No answer is queued before the click; a declined deletion must leave Saved true.
  Ui.ExpectConfirmation("Delete Irish Pound?", mrNo);
  SelectUnit("Irish Pound");
  keyboard::Click(Form->btnDeleteCurr);
  EXPECT_TRUE(Form->Saved) << "a deletion answered No is no change";
  SelectUnit("Deutsche Mark");
  Retype(Form->dbeValue, "1.96");
  EXPECT_FALSE(Form->Saved);
  EXPECT_TRUE(Form->btnSaveData->isEnabled());
  keyboard::Click(Form->btnSaveData);
  EXPECT_TRUE(Form->Saved);
  EXPECT_FALSE(Form->btnSaveData->isEnabled());
  // The save shows the busy cursor once, and by the end it has been taken down again.
  EXPECT_EQ(1, Ui.BusyCount);
  EXPECT_EQ(0, Ui.BusyDepth);
  EXPECT_DOUBLE_EQ(1.96, UnitField(UnitsFile(ProgramDir()), "Deutsche Mark", "Value").AsFloat());
  // All 11 units are still written, including the unit whose deletion was declined.
  EXPECT_EQ(11, ReadTable(UnitsFile(ProgramDir()))->RecordCount());
  auto cfg = ReadTable(SettingsFile(ProgramDir()));
  EXPECT_EQ(113, cfg->FieldByName("Enums").AsInteger());
  // Last_UD is only checked to lie after a fixed bound, so any recent save time passes.
  EXPECT_GT(cfg->FieldByName("Last_UD").AsDateTime(), EncodeDate(2026, 12, 2) - 400);
}

// One pass through the settings controls, with what the settings file must hold after the save.
struct TSettingsCase {
  const char *Separator; // nullptr: leave it
  bool Pad;
  const char *SearchMode; // typed
  const char *Brackets;   // typed
  std::uint8_t Flags;     // ticked in the style picker: bold 1, underline 4
  int Enums;
  const char *LText, *RText;
};

void PrintTo(const TSettingsCase &c, std::ostream *out) {
  *out << "Enums " << c.Enums;
}

// Read from these cases, the hundreds digit of Enums follows the separator (2 for 9.999,99, 1 for
// 9,999.99), the tens digit the padding, and the ones digit the search mode (1 Before, 2 After, 3
// Before/After, 0 for anything else, as Sideways shows). The first two typed bracket characters go
// to LText and RText, so "[" alone leaves RText empty and "{}x" drops the x.
const TSettingsCase SettingsCases[] = {
    {"9.999,99", false, "Before", "[]", 0, 201, "[", "]"},
    {"9,999.99", true, "Before/After", "  ", 5, 113, " ", " "},
    {"9.999,99", true, "Sideways", "[", 1, 210, "[", ""},
    {nullptr, false, "After", "{}x", 4, 102, "{", "}"},
};

class TallysetSettings : public TallysetWindow, public ::testing::WithParamInterface<TSettingsCase> {};

TEST_P(TallysetSettings, SettingsControlsAreStoredAsDigitsBracketsAndStyle) {
  const TSettingsCase &c = GetParam();
  Start();
  keyboard::Click(Form->btnMoreLess);
  // A null Separator leaves the loaded 9,999.99 in place.
  if (c.Separator)
    Pick(Form->cmbSeparator, c.Separator);
  // The box is clicked only when its state differs, so every case reaches its Pad value whatever
  // was loaded.
  if (Form->cbDefultPad->isChecked() != c.Pad)
    keyboard::Click(Form->cbDefultPad);
  Retype(Form->cboSymbolSearchMode->lineEdit(), c.SearchMode);
  Retype(Form->cbxParentheses->lineEdit(), c.Brackets);
  // The brackets box keeps at most the first two characters typed.
  EXPECT_EQ(Str(QString::fromUtf8(c.Brackets).left(2)), Str(Form->cbxParentheses->currentText()));
  // The handler answers the style picker that btnFormat opens below: it ticks bold and underline
  // to match Flags and confirms.
  Ui.ExpectDialog<TfStylePicker>([&c](TfStylePicker &d) {
    keyboard::Activate(d);
    if (d.CheckBox1->isChecked() != bool(c.Flags & fsBold))
      keyboard::Click(d.CheckBox1);
    if (d.CheckBox3->isChecked() != bool(c.Flags & fsUnderline))
      keyboard::Click(d.CheckBox3);
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  keyboard::Click(Form->btnFormat);
  // StyleFlags takes the picked bits; for example, Flags 5 is bold (1) plus underline (4).
  EXPECT_EQ(c.Flags, Form->StyleFlags);
  EXPECT_FALSE(Form->Saved);
  keyboard::Click(Form->btnSaveData);
  auto cfg = ReadTable(SettingsFile(ProgramDir()));
  EXPECT_EQ(c.Enums, cfg->FieldByName("Enums").AsInteger());
  EXPECT_EQ(c.LText, cfg->FieldByName("LText").AsString());
  EXPECT_EQ(c.RText, cfg->FieldByName("RText").AsString());
  EXPECT_EQ(StyleFlagsToBytesText(c.Flags), cfg->FieldByName("Bytes").AsString());
  Ui.Verify();
}

INSTANTIATE_TEST_SUITE_P(Controls, TallysetSettings, ::testing::ValuesIn(SettingsCases),
                         [](const ::testing::TestParamInfo<TSettingsCase> &info) {
                           // Instances are named after their expected Enums, e.g. Enums201.
                           return "Enums" + std::to_string(info.param.Enums);
                         });

TEST_F(TallysetWindow, AFreshModeShowsDefaultsAndStoresAReadableStyleDigit) {
  // Clearing Enums and Bytes in the copied settings file gives a mode with no stored settings, so
  // the window has to fall back on its defaults.
  EditTable(SettingsFile(ProgramDir()), [](TClientDataSet &cfg) {
    cfg.FieldByName("Enums").Clear();
    cfg.FieldByName("Bytes").Clear();
  });
  Start();
  EXPECT_EQ(-1, Form->cmbSeparator->currentIndex());
  EXPECT_FALSE(Form->cbDefultPad->isChecked());
  EXPECT_EQ("Before/After", Str(Form->cboSymbolSearchMode->currentText()));
  EXPECT_EQ(0, Form->StyleFlags);
  keyboard::Click(Form->btnMoreLess);
  keyboard::Click(Form->cbDefultPad);
  keyboard::Click(Form->btnSaveData);
  // No style chosen: "9,999.99" is stored, so the padding digit stays in its place.
  auto cfg = ReadTable(SettingsFile(ProgramDir()));
  // Pad ticked with everything else left at its default stores 113: separator 9,999.99, padding
  // on, Before/After.
  EXPECT_EQ(113, cfg->FieldByName("Enums").AsInteger());
  EXPECT_TRUE(cfg->FieldByName("Bytes").AsString().empty());
}

TEST_F(TallysetWindow, AnUnknownSearchModeIsStoredAsZeroAndReadBackAsBeforeAfter) {
  Start();
  keyboard::Click(Form->btnMoreLess);
  Retype(Form->cboSymbolSearchMode->lineEdit(), "Around");
  keyboard::Click(Form->btnSaveData);
  // An Enums of 110 keeps the sample's separator and padding, with 0 for the unknown search mode.
  EXPECT_EQ(110, ReadTable(SettingsFile(ProgramDir()))->FieldByName("Enums").AsInteger());
  // Stopping and starting again reloads the window from the written files.
  Stop();
  Start();
  EXPECT_EQ("Before/After", Str(Form->cboSymbolSearchMode->currentText()));
}

TEST_F(TallysetWindow, ANewUnitMustGetAValueAndASymbolBeforeItIsStored) {
  Start();
  Ui.ExpectDialog<config::TfNewCurrency>([](config::TfNewCurrency &d) {
    keyboard::Activate(d);
    EXPECT_EQ("New Currency", Str(d.windowTitle()));
    EXPECT_EQ("Name", Str(d.Label1->text()));
    Retype(d.edtCurrName, "Swiss Franc");
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  keyboard::Click(Form->btnAddCurr);
  EXPECT_EQ("Swiss Franc", CurrentUnit());
  // The new record is left in edit with the focus on its value, so the user has to fill it in
  // before moving on.
  EXPECT_EQ(TDataSetState::dsEdit, Dm->cdsData.State());
  EXPECT_TRUE(Form->dbeValue->hasFocus());
  // The list goes on showing every unit, the new one highlighted where its name puts it.
  const QAbstractItemModel *list = Form->DBGrid1->model();
  const auto rowOf = [list](const QString &name) {
    const auto rows = list->match(list->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
    return rows.empty() ? -1 : rows.front().row();
  };
  // grab renders the grid as a paint does, so the rows read next are the ones the grid draws.
  Form->DBGrid1->grab();
  // The 11 sample units plus the new one.
  ASSERT_EQ(12, list->rowCount());
  for (int row = 0; row < list->rowCount(); ++row)
    EXPECT_NE("", Str(list->index(row, 0).data().toString())) << "row " << row << " shows blank";
  EXPECT_EQ(rowOf("Swiss Franc"), Form->DBGrid1->currentIndex().row());
  // Leaving the record runs the checks: first the value, then the symbol. A click on another
  // row is refused, and the highlight stays on the record still being edited.
  Ui.ExpectInformation("You have to enter a value !");
  SelectUnit("Austrian Schilling");
  EXPECT_EQ("Swiss Franc", CurrentUnit());
  EXPECT_EQ(rowOf("Swiss Franc"), Form->DBGrid1->currentIndex().row());
  // Saving also leaves the record, so it meets the same value check and the window stays unsaved.
  Ui.ExpectInformation("You have to enter a value !");
  keyboard::Click(Form->btnSaveData);
  EXPECT_FALSE(Form->Saved);
  Retype(Form->dbeValue, "1.5");
  // Once a value is given, the next check is the symbol.
  Ui.ExpectInformation("You have to enter a text !");
  keyboard::Click(Form->btnSaveData);
  Retype(Form->dbeText, "CHF");
  keyboard::Click(Form->btnSaveData);
  EXPECT_TRUE(Form->Saved);
  const std::string units = UnitsFile(ProgramDir());
  EXPECT_DOUBLE_EQ(1.5, UnitField(units, "Swiss Franc", "Value").AsFloat());
  EXPECT_EQ("CHF", UnitField(units, "Swiss Franc", "Text").AsString());
  // The new unit is stored text-based with a preceding symbol, although the user never set either.
  EXPECT_EQ("True", UnitField(units, "Swiss Franc", "Text_Based").AsString());
  EXPECT_EQ("True", UnitField(units, "Swiss Franc", "Preceding").AsString());
}

TEST_F(TallysetWindow, AUnitNameThatDiffersOnlyInCaseIsNotNew) {
  Start();
  Ui.ExpectDialog<config::TfNewCurrency>([](config::TfNewCurrency &d) {
    keyboard::Activate(d);
    Retype(d.edtCurrName, "deutsche MARK");
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  // The name matches Deutsche Mark when case is ignored, so the add is refused with a notice and
  // the count stays at 11.
  Ui.ExpectInformation("deutsche MARK is not a new currency");
  keyboard::Click(Form->btnAddCurr);
  EXPECT_EQ(11, Dm->cdsData.RecordCount());
  // Cancelling the name dialog adds nothing and leaves the window saved.
  Ui.ExpectDialog<config::TfNewCurrency>(mrCancel);
  keyboard::Click(Form->btnAddCurr);
  EXPECT_EQ(11, Dm->cdsData.RecordCount());
  EXPECT_TRUE(Form->Saved);
}

TEST_F(TallysetWindow, TheBaseUnitCannotBeDeletedAndOthersAreDeletedOnYes) {
  Start();
  SelectUnit("Euro");
  Ui.ExpectInformation("You cannot delete the Euro it is the base Currency.");
  keyboard::Click(Form->btnDeleteCurr);
  SelectUnit("Irish Pound");
  Ui.ExpectConfirmation("Delete Irish Pound?", mrYes);
  keyboard::Click(Form->btnDeleteCurr);
  EXPECT_FALSE(Dm->cdsData.Locate("Name", TVarValue("Irish Pound")));
  EXPECT_FALSE(Form->Saved);
  keyboard::Click(Form->btnSaveData);
  EXPECT_EQ(10, ReadTable(UnitsFile(ProgramDir()))->RecordCount());
  // UnitField returns this placeholder text when the unit is not in the file.
  EXPECT_EQ("<no unit Irish Pound>", UnitField(UnitsFile(ProgramDir()), "Irish Pound", "Name").AsString());
}

TEST_F(TallysetWindow, ChangingTheBaseRecomputesValuesAndMovesTheReadOnlyRow) {
  Start();
  keyboard::Click(Form->btnMoreLess);
  Ui.ExpectDialog<config::TfChangeBase>([](config::TfChangeBase &d) {
    keyboard::Activate(d);
    EXPECT_EQ("New Base Currency", Str(d.Label2->text()));
    Pick(d.DBLookupComboBox1, "Deutsche Mark");
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  // The notice follows the dialog. Both are queued before the click, so they are answered in that
  // order.
  Ui.ExpectInformation("The Base Currency has been changed and the new conversion rates have been "
                       "calculated to 15 decimals.\r\nUse the Currency Setting Dialog Box to edit "
                       "the conversion rates to suit your requirements.");
  keyboard::Click(Form->btnChangeBase);
  EXPECT_EQ("Deutsche Mark", Form->BaseUnit);
  SelectUnit("Deutsche Mark");
  // The read-only row follows the base: Deutsche Mark is now locked and Euro can be edited.
  EXPECT_FALSE(Form->dbeValue->isEnabled());
  SelectUnit("Euro");
  EXPECT_TRUE(Form->dbeValue->isEnabled());
  keyboard::Click(Form->btnSaveData);
  const std::string units = UnitsFile(ProgramDir());
  EXPECT_DOUBLE_EQ(1, UnitField(units, "Deutsche Mark", "Value").AsFloat());
  // Every value is divided by the new base's old value of 1.95583, so Euro, formerly 1, becomes
  // 1/1.95583.
  EXPECT_DOUBLE_EQ(1 / 1.95583, UnitField(units, "Euro", "Value").AsFloat());
  EXPECT_EQ("Deutsche Mark",
            ReadTable(SettingsFile(ProgramDir()))->FieldByName("Base_U").AsString());
}

TEST_F(TallysetWindow, AdvancedOptionsRenameTheModesWords) {
  Start();
  keyboard::Click(Form->btnMoreLess);
  Ui.ExpectDialog<config::TfAdvanced>([](config::TfAdvanced &d) {
    keyboard::Activate(d);
    Retype(d.DBEdit1, "Coin");
    Retype(d.DBEdit2, "Title");
    keyboard::Click(d.BitBtn1);
    return static_cast<TModalResult>(d.result());
  });
  keyboard::Click(Form->btnAdvanced);
  // Captions are rebuilt from the new UnitLabel, giving "Base Coin" and "&Delete Coin"; renaming
  // counts as an unsaved change.
  EXPECT_EQ("Coin", Form->UnitLabel);
  EXPECT_EQ("Base Coin", Str(Form->lblBaseUnit->text()));
  EXPECT_EQ("Title", Str(Form->lblUName->text()));
  EXPECT_EQ("&Delete Coin", Str(Form->btnDeleteCurr->text()));
  EXPECT_FALSE(Form->Saved);
}

// Tab goes round the window in the order of the screen, and going through every control
// without changing any leaves nothing to save.
TEST_F(TallysetWindow, TabFollowsTheScreenAndChangesNothing) {
  Start();
  keyboard::Click(Form->btnMoreLess);
  SelectUnit("Deutsche Mark");
  // SelectUnit leaves the focus in the grid, which is where the Tab tour starts and where it must
  // end after wrapping round.
  ASSERT_EQ(Form->DBGrid1, QApplication::focusWidget());
  const std::vector<QWidget *> expected = {
      Form->dbeName,       Form->dbeValue,          Form->dbcbTextBased,     Form->dbeText,
      Form->btnAddCurr,    Form->btnDeleteCurr,     Form->btnMoreLess,       Form->BitBtn2,
      Form->BitBtn1,       Form->btnChangeBase,     Form->btnAdvanced,       Form->DBLookupComboBox2,
      Form->DBLookupComboBox3, Form->dbcbAppend,    Form->cbDefultPad,       Form->btnFormat,
      Form->cbxParentheses, Form->DBComboBox2,      Form->cboSymbolSearchMode, Form->cmbSeparator,
      Form->btnModeSelect, Form->DBGrid1};
  for (QWidget *next : expected) {
    keyboard::Tab();
    // ASSERT stops at the first wrong stop, and the message names the class and the text of the
    // widget that Tab reached.
    ASSERT_EQ(next, QApplication::focusWidget())
        << "Tab reached " << QApplication::focusWidget()->metaObject()->className() << " \""
        << Str(QApplication::focusWidget()->property("text").toString()) << "\"";
  }
  EXPECT_EQ("Deutsche Mark", CurrentUnit()) << "Tab leaves the grid without moving its row";
  EXPECT_TRUE(Form->Saved);
  EXPECT_FALSE(Form->btnSaveData->isEnabled());
  // Clicking into the brackets box and leaving it is no change either.
  keyboard::Click(Form->cbxParentheses->lineEdit());
  keyboard::Tab();
  EXPECT_TRUE(Form->Saved);
  EXPECT_EQ("()", Str(Form->cbxParentheses->currentText()));
}

TEST_F(TallysetWindow, GlobalSettingsAboutAndHelp) {
  Start();
  keyboard::Click(Form->btnMoreLess);
  EXPECT_TRUE(Form->pnlSettings->isVisible());
  ExpectHeldAt(*Form, 503);
  EXPECT_EQ("Global Settings   ", Str(Form->btnMoreLess->text()));
  keyboard::Click(Form->btnMoreLess);
  EXPECT_FALSE(Form->pnlSettings->isVisible());
  ExpectHeldAt(*Form, 296);
  Ui.ExpectDialog<TfAboutUS>([](TfAboutUS &d) {
    keyboard::Activate(d);
    EXPECT_EQ("Configuration", Str(d.lblTytle->text()));
    return mrOk;
  });
  keyboard::Click(Form->BitBtn2);
  // SpeedButton1 must ask for help exactly once, with context 4000.
  keyboard::Click(Form->SpeedButton1);
  EXPECT_EQ(std::vector<int>{4000}, Ui.HelpShown);
  EXPECT_TRUE(Form->Saved) << "looking is no change";
}

TEST_F(TallysetWindow, AFailingSaveKeepsTheFilesAndTheChanges) {
  Start();
  SelectUnit("Deutsche Mark");
  Retype(Form->dbeValue, "2");
  const std::string units = UnitsFile(ProgramDir());
  fs::remove(units);
  // The units file is replaced by a directory of the same name, so writing it fails.
  fs::create_directories(fs::path(units) / "in-the-way");
  const auto settingsBefore = fs::last_write_time(SettingsFile(ProgramDir()));
  Ui.ExpectError("Cannot write file \"" + units + "\". Is a directory");
  keyboard::Click(Form->btnSaveData);
  EXPECT_FALSE(Form->Saved);
  EXPECT_TRUE(Form->btnSaveData->isEnabled());
  EXPECT_DOUBLE_EQ(2, Dm->cdsData.FieldByName("Value").AsFloat());
  // The settings file keeps its modification time, so it is not rewritten when the units file
  // cannot be written.
  EXPECT_EQ(settingsBefore, fs::last_write_time(SettingsFile(ProgramDir())));
  EXPECT_EQ(0, Ui.BusyDepth) << "the hourglass goes also when the save fails";
  // Closing asks again, and a save that fails again keeps the window open.
  Ui.ExpectWarning(SaveQuestion, mrYes);
  Ui.ExpectError("Cannot write file \"" + units + "\". Is a directory");
  // close returns false, so the window stays open after the failed save.
  EXPECT_FALSE(Form->close());
  EXPECT_TRUE(Form->isVisible());
}

} // namespace
