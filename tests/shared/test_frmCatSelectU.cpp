#include "shared/frmCatSelectU.h"

#include "sysutils/DateTime.h"
#include "qt/ModalDriver.h"
#include "QtTestUi.h"
#include "shared/fNewCatU.h"

#include <gtest/gtest.h>

#include "../support/FixedClock.h"
#include "../support/Keyboard.h"
#include "../support/SharedPackets.h"
#include "../support/TempFolder.h"

#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>

namespace {

namespace fs = std::filesystem;

// One row of Categories.Dat as read back from the file, in stored order.
struct TModeRow {
  std::string FileName, DisplayName;
  std::string Default; // "True", "False" or "blank"
  bool LastUpdatedBlank;
  bool operator==(const TModeRow &) const = default;
};

std::ostream &operator<<(std::ostream &out, const TModeRow &r) {
  return out << "{" << r.FileName << ", " << r.DisplayName << ", " << r.Default << ", "
             << (r.LastUpdatedBlank ? "no date" : "dated") << "}";
}

std::vector<TModeRow> ReadModes(const fs::path &file) {
  TClientDataSet cats;
  cats.LoadFromFile(file.string());
  std::vector<TModeRow> rows;
  for (cats.First(); !cats.Eof(); cats.Next()) {
    TField &def = cats.FieldByName("Default");
    rows.push_back({cats.FieldByName("FileName").AsString(), cats.FieldByName("DisplayName").AsString(),
                    def.IsNull() ? "blank" : (def.AsBoolean() ? "True" : "False"),
                    cats.FieldByName("LastUpdated").IsNull()});
  }
  return rows;
}

std::string FileBytes(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::set<std::string> FolderFiles(const fs::path &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// What the user sees in the grid: the names in order, and the row that is selected.
std::vector<std::string> Shown(const TfrmCatSelect &d) {
  const QAbstractItemModel *model = d.DBGrid1->model();
  std::vector<std::string> names;
  for (int row = 0; row < model->rowCount(); ++row)
    names.push_back(model->index(row, 0).data().toString().toStdString());
  return names;
}

std::string Selected(const TfrmCatSelect &d) {
  const QModelIndex current = d.DBGrid1->currentIndex();
  return current.isValid() ? current.data().toString().toStdString() : "";
}

// The user clicks (or double-clicks) the nth row showing name.
void ClickRow(TfrmCatSelect &d, const std::string &name, int nth = 0, bool dbl = false) {
  const std::vector<std::string> names = Shown(d);
  for (int row = 0; row < static_cast<int>(names.size()); ++row)
    if (names[static_cast<std::size_t>(row)] == name && nth-- == 0) {
      const QPoint at = d.DBGrid1->visualRect(d.DBGrid1->model()->index(row, 0)).center();
      QTest::mouseClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, at);
      if (dbl)
        QTest::mouseDClick(d.DBGrid1->viewport(), Qt::LeftButton, {}, at);
      return;
    }
  ADD_FAILURE() << "no row " << name;
}

// Whether the default mark is painted left of a row's name: any pixel there, above the row line,
// that is not the cell's own colour (the selection's for the selected row, which stays marked).
bool MarkDrawn(TfrmCatSelect &d, int row) {
  const QImage image = d.DBGrid1->viewport()->grab().toImage();
  const QRect cell = d.DBGrid1->visualRect(d.DBGrid1->model()->index(row, 0));
  const bool selected = row == d.DBGrid1->currentIndex().row();
  const QColor ground =
      d.DBGrid1->palette().color(QPalette::Active, selected ? QPalette::Highlight : QPalette::Base);
  for (int y = cell.top(); y < cell.top() + 16 && y < cell.bottom(); ++y)
    for (int x = cell.left() + 2; x < cell.left() + 18; ++x)
      if (image.pixelColor(x, y) != ground)
        return true;
  return false;
}

std::vector<bool> Marks(TfrmCatSelect &d) {
  std::vector<bool> marks;
  for (int row = 0; row < d.DBGrid1->model()->rowCount(); ++row)
    marks.push_back(MarkDrawn(d, row));
  return marks;
}

template <class TDialog> TModalResult Press(TDialog &d, QPushButton *button) {
  button->click();
  return static_cast<TModalResult>(d.result());
}

// A data folder holding the sample modes: "Currencies" (Currency, the default and the mode in
// use) and "lengths" (Length), stored out of display-name order. The selector is set up as the
// configuration program sets it, with Currency's unit table and settings open.
class ModeSelector : public ::testing::Test {
protected:
  void SetUp() override {
    CopyPackets(Data, {"Categories.Dat", "Currency.cfg", "Currency.dat", "Length.cfg", "Length.dat"});
  }
  void TearDown() override { Form.reset(); }

  // Adds rows to Categories.Dat before the selector opens it.
  void AddModes(const std::vector<std::pair<std::string, std::string>> &modes) {
    TClientDataSet cats;
    cats.LoadFromFile((Data / "Categories.Dat").string());
    for (const auto &[fileName, displayName] : modes) {
      cats.Append();
      cats.FieldByName("FileName").SetAsString(fileName);
      cats.FieldByName("DisplayName").SetAsString(displayName);
      cats.Post();
    }
    cats.SaveToFile((Data / "Categories.Dat").string());
  }

  // Opens the mode list as the data modules do and makes the selector.
  void Open(const std::string &modeInUse = "Currency") {
    Cats.SetIndexName("");
    Cats.LoadFromFile((Data / "Categories.Dat").string());
    if (Cats.IndexDefs().Find("Name"))
      Cats.DeleteIndex("Name");
    Cats.AddIndex("Name", "DisplayName", ixCaseInsensitive);
    Cats.SetIndexName("Name");
    ASSERT_TRUE(Cats.Locate("FileName", TVarValue(modeInUse)));
    Units.LoadFromFile((Data / "Currency.dat").string());
    Settings.LoadFromFile((Data / "Currency.cfg").string());
    Form = std::make_unique<TfrmCatSelect>();
    Form->Categories = &Cats;
    Form->DataPath = Data.string();
    Form->UnitTable = &Units;
    Form->Settings = &Settings;
  }

  struct TChoice {
    std::string DisplayName, FileName;
  };
  TChoice Show(bool showConfig = true) {
    TChoice choice{"(unset)", "(unset)"};
    Form->ShowSelector(showConfig, choice.DisplayName, choice.FileName);
    return choice;
  }
  std::string CurrentFileName() { return Cats.FieldByName("FileName").AsString(); }

  TQtTestUi Ui;
  TempFolder FRoot;
  const fs::path Root{FRoot.Path()};
  const fs::path Data = Root / "data";
  TClientDataSet Cats, Units, Settings;
  std::unique_ptr<TfrmCatSelect> Form;
};

TEST_F(ModeSelector, IsLaidOutWithTheGridAboveTwoPanels) {
  Open();
  TfrmCatSelect &d = *Form;
  EXPECT_EQ("Mode Selector", d.windowTitle().toStdString());
  EXPECT_EQ(QSize(307, 375), d.size());
  struct Case {
    QPushButton *Button;
    const char *Caption;
    bool Picture;
  };
  const Case cases[] = {{d.btnDefault, "Set as &Default", true},
                        {d.btnNew, "&New", true},
                        {d.btnDelete, "&Delete", true},
                        {d.btnSelect, "&Select", false},
                        {d.BitBtn1, "&Cancel", false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Caption);
    EXPECT_EQ(c.Caption, c.Button->text().toStdString());
    EXPECT_EQ(c.Picture, !c.Button->icon().isNull());
  }
  EXPECT_TRUE(d.btnSelect->isDefault());
  const QAbstractItemModel *grid = d.DBGrid1->model();
  EXPECT_EQ(1, grid->columnCount());
  EXPECT_EQ("Name", grid->headerData(0, Qt::Horizontal).toString().toStdString());
  EXPECT_TRUE(grid->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
  EXPECT_EQ(262, d.DBGrid1->columnWidth(0));
  EXPECT_EQ(static_cast<TDBGridOptions>(dgTitles | dgIndicator | dgColLines | dgRowLines | dgRowSelect |
                                        dgAlwaysShowSelection),
            d.DBGrid1->Options());
  EXPECT_EQ(QAbstractItemView::NoEditTriggers, d.DBGrid1->editTriggers());
  EXPECT_EQ(QAbstractItemView::SelectRows, d.DBGrid1->selectionBehavior());
  d.show();
  EXPECT_TRUE(d.DBGrid1->verticalHeader()->isVisible()) << "the row indicator";
  EXPECT_LT(d.DBGrid1->geometry().bottom(), d.pnlConfig->y());
  EXPECT_LT(d.pnlConfig->geometry().bottom(), d.pnlSelect->y());
  EXPECT_EQ(d.height(), d.pnlSelect->geometry().bottom() + 1) << "pnlSelect at the very bottom";
  d.hide();
}

// The user picks "lengths" and closes with "&Select", by the button or a double click.
TEST_F(ModeSelector, SelectReturnsTheChosenModeAndLeavesTheListOnIt) {
  for (bool doubleClick : {false, true}) {
    SCOPED_TRACE(doubleClick ? "double click" : "Select button");
    Open();
    // The mode selector: click "lengths", then Select or double-click it.
    Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
      EXPECT_EQ((std::vector<std::string>{"Currencies", "lengths"}), Shown(d));
      EXPECT_EQ("Currencies", Selected(d)) << "the mode in use";
      ClickRow(d, "lengths", 0, doubleClick);
      EXPECT_EQ("lengths", Selected(d));
      return doubleClick ? static_cast<TModalResult>(d.result()) : Press(d, d.btnSelect);
    });
    const TChoice choice = Show(false);
    EXPECT_EQ("lengths", choice.DisplayName);
    EXPECT_EQ("Length", choice.FileName);
    EXPECT_EQ("Length", CurrentFileName());
    Form.reset();
    Cats.Close();
  }
}

TEST_F(ModeSelector, CancelAfterMovingReturnsTheModeInUse) {
  Open("Length");
  // The mode selector: move to "Currencies" and back and forth, then Cancel.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    EXPECT_EQ("lengths", Selected(d));
    ClickRow(d, "Currencies");
    EXPECT_EQ("Currency", CurrentFileName()) << "the list follows the grid";
    return Press(d, d.BitBtn1);
  });
  const TChoice choice = Show(false);
  EXPECT_EQ("lengths", choice.DisplayName);
  EXPECT_EQ("Length", choice.FileName);
  EXPECT_EQ("Length", CurrentFileName());
}

// With the keyboard: Tab leaves the list for the buttons without moving through the modes, the
// arrows move through the modes, Enter presses the button that has the focus.
TEST_F(ModeSelector, TabMovesToTheButtonsAndTheArrowsThroughTheModes) {
  struct Case {
    std::vector<Qt::Key> Keys;
    const char *Chosen;
  };
  const Case cases[] = {
      {{Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, "Currencies"}, // Cancel
      {{Qt::Key_Tab, Qt::Key_Return}, "Currencies"},              // Select, on the mode in use
      {{Qt::Key_Down, Qt::Key_Tab, Qt::Key_Return}, "lengths"},
      {{Qt::Key_Down, Qt::Key_Escape}, "Currencies"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Chosen);
    Open();
    Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
      keyboard::Activate(d);
      d.DBGrid1->setFocus(Qt::ActiveWindowFocusReason); // where the dialog opens
      for (Qt::Key key : c.Keys)
        keyboard::Press(key);
      EXPECT_FALSE(d.isVisible()) << "the keys closed the dialog";
      return static_cast<TModalResult>(d.result());
    });
    EXPECT_EQ(c.Chosen, Show(false).DisplayName);
    Form.reset();
    Cats.Close();
  }
}

TEST_F(ModeSelector, ConfigurationPanelIsShownOnlyWhenAskedFor) {
  Open();
  for (bool showConfig : {false, true, false}) {
    SCOPED_TRACE(showConfig);
    // The mode selector: look at the buttons, press Select.
    Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
      EXPECT_EQ(showConfig, d.pnlConfig->isVisible());
      for (QPushButton *button : {d.btnDefault, d.btnNew, d.btnDelete})
        EXPECT_EQ(showConfig, button->isVisible());
      EXPECT_TRUE(d.btnSelect->isVisible());
      EXPECT_TRUE(d.BitBtn1->isVisible());
      return Press(d, d.btnSelect);
    });
    EXPECT_EQ("Currency", Show(showConfig).FileName);
  }
}

TEST_F(ModeSelector, SetAsDefaultMarksTheSelectedModeOnlyAndSavesTheList) {
  Open();
  // The mode selector: the default mark is on "Currencies"; click "lengths", press "Set as
  // Default" and see the mark move, then Select.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    EXPECT_EQ((std::vector<bool>{true, false}), Marks(d));
    ClickRow(d, "lengths");
    d.btnDefault->click();
    EXPECT_EQ((std::vector<std::string>{"Currencies", "lengths"}), Shown(d));
    EXPECT_EQ("lengths", Selected(d));
    EXPECT_EQ((std::vector<bool>{false, true}), Marks(d));
    return Press(d, d.btnSelect);
  });
  EXPECT_EQ("Length", Show().FileName);
  EXPECT_EQ(
      (std::vector<TModeRow>{{"Length", "lengths", "True", true}, {"Currency", "Currencies", "False", true}}),
      ReadModes(Data / "Categories.Dat"));
}

// Two modes listed as "lengths": the one the user selected becomes the default, not merely the
// first of that name.
TEST_F(ModeSelector, SetAsDefaultWithASharedDisplayNameMarksTheSelectedMode) {
  AddModes({{"Gold", "lengths"}, {"Silver", "Metals"}});
  Open();
  // The mode selector: click the second "lengths", press "Set as Default", then Select.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    EXPECT_EQ((std::vector<std::string>{"Currencies", "lengths", "lengths", "Metals"}), Shown(d));
    ClickRow(d, "lengths", 1);
    EXPECT_EQ("Gold", CurrentFileName());
    d.btnDefault->click();
    EXPECT_EQ((std::vector<bool>{false, false, true, false}), Marks(d));
    return Press(d, d.btnSelect);
  });
  const TChoice choice = Show();
  EXPECT_EQ("Gold", choice.FileName);
  EXPECT_EQ((std::vector<TModeRow>{{"Length", "lengths", "False", true},
                                   {"Currency", "Currencies", "False", true},
                                   {"Gold", "lengths", "True", true},
                                   {"Silver", "Metals", "False", true}}),
            ReadModes(Data / "Categories.Dat"));
}

// The new-mode dialog as the user fills it in.
auto TypeNewMode(std::string name, std::string description, bool ok = true) {
  return [=](TfNewCat &n) {
    EXPECT_EQ("New Mode", n.windowTitle().toStdString());
    EXPECT_EQ(QSize(266, 165), n.size());
    EXPECT_EQ("", n.edtName->text().toStdString()) << "the fields start empty";
    EXPECT_EQ("", n.edtDescription->text().toStdString());
    keyboard::Activate(n);
    keyboard::Type(QString::fromStdString(name));
    keyboard::Tab();
    keyboard::Type(QString::fromStdString(description));
    if (ok)
      keyboard::Press(Qt::Key_Return); // OK is the default button
    else
      keyboard::Press(Qt::Key_Escape);
    return static_cast<TModalResult>(n.result());
  };
}

TEST_F(ModeSelector, NewMakesAnEmptyModeWithDefaultSettingsListedByDisplayName) {
  Open();
  const int unitsBefore = Units.RecordCount();
  const TDateTime moment = EncodeDate(2003, 3, 4) + EncodeTime(5, 6, 7, 0);
  const FixedClock clock(moment);
  // The mode selector: press New; the new-mode dialog: type Gold and Metal, press OK; then
  // press New again; the new-mode dialog opens empty: press Cancel; then Select.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    d.btnNew->click();
    EXPECT_EQ((std::vector<std::string>{"Currencies", "lengths", "Metal"}), Shown(d));
    EXPECT_EQ("Metal", Selected(d));
    EXPECT_EQ((std::vector<bool>{true, false, false}), Marks(d));
    d.btnNew->click();
    return Press(d, d.btnSelect);
  });
  Ui.ExpectDialog<TfNewCat>(TypeNewMode("Gold", "Metal"));
  Ui.ExpectDialog<TfNewCat>(TypeNewMode("", "", false));
  const TChoice choice = Show();
  EXPECT_EQ("Metal", choice.DisplayName);
  EXPECT_EQ("Gold", choice.FileName);
  EXPECT_EQ((std::vector<TModeRow>{{"Length", "lengths", "False", true},
                                   {"Currency", "Currencies", "True", true},
                                   {"Gold", "Metal", "blank", true}}),
            ReadModes(Data / "Categories.Dat"));

  TClientDataSet units;
  units.LoadFromFile((Data / "Gold.dat").string());
  EXPECT_EQ(0, units.RecordCount());
  ASSERT_EQ(Units.FieldCount(), units.FieldCount());
  for (int i = 0; i < units.FieldCount(); ++i) {
    SCOPED_TRACE(Units.Fields(i).FieldName());
    EXPECT_EQ(Units.Fields(i).FieldName(), units.Fields(i).FieldName());
    EXPECT_EQ(Units.Fields(i).DataType(), units.Fields(i).DataType());
    EXPECT_EQ(Units.Fields(i).Size(), units.Fields(i).Size());
  }

  TClientDataSet cfg;
  cfg.LoadFromFile((Data / "Gold.cfg").string());
  ASSERT_EQ(1, cfg.RecordCount());
  ASSERT_EQ(Settings.FieldCount(), cfg.FieldCount());
  struct Case {
    const char *Field;
    std::string Text; // as AsString gives it; "blank" for a blank field
  };
  const Case cases[] = {
      {"Unit", "Unit"},        {"U_Symbol", "Symbol"}, {"U_Name", "Name"},
      {"Base_U", ""},          {"Search_U", ""},       {"Replace_U", ""},
      {"Append", "True"},      {"ServerPath", ""},     {"Default_Preceding", "True"},
      {"Auto_Update", "True"}, {"Digits_No", "2"},     {"LText", "("},
      {"RText", ")"},          {"Enums", "113"},       {"Bytes", "blank"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Field);
    TField &field = cfg.FieldByName(c.Field);
    EXPECT_EQ(c.Text, field.IsNull() && c.Text == "blank" ? "blank" : field.AsString());
  }
  EXPECT_EQ(cfg.FieldByName("Last_UD").AsDateTime(), moment);

  EXPECT_EQ(unitsBefore, Units.RecordCount()) << "the open unit table is left as it was";
  EXPECT_EQ("Currency", Settings.FieldByName("Unit").AsString());
}

// Each name is refused with a message; the folder and the list stay exactly as they were.
// A name the new-mode dialog refuses, and why.
struct TRefusedName {
  const char *Name;
  std::string Description;
  std::string Message;
};

std::ostream &operator<<(std::ostream &out, const TRefusedName &c) {
  return out << '"' << c.Name << "\" / \"" << c.Description << '"';
}

const std::string UnsafeName = "Operation Aborted: Mode name must not be empty, \".\" or \"..\", or "
                               "hold \"/\", \"\\\" or a control character!";

const TRefusedName RefusedNames[] = {
    {"Length", "Other lengths", "Operation Aborted: File name already in use!"},
    {"currency", "Money", "Operation Aborted: File name already in use!"},
    {"", "No name", UnsafeName},
    {"   ", "Blanks", UnsafeName},
    {"../Gold", "Escapes", UnsafeName},
    {"Gold/Silver", "Separator", UnsafeName},
    {"Gold\\Silver", "Backslash", UnsafeName},
    {"..", "Dots", UnsafeName},
    {".", "Dot", UnsafeName},
    {"Gold\tSilver", "Tab", UnsafeName},
    {"Gold\u2713", "Tick", "Operation Aborted: Mode name holds a character that cannot be stored!"},
    {"Gold", "Metal \u2713", "Operation Aborted: Description holds a character that cannot be stored!"},
    {"GoldSilverPlatinumTin", "Too long", "Operation Aborted: Mode name is longer than 20 characters!"},
};

class ModeSelectorRefusal : public ModeSelector, public ::testing::WithParamInterface<TRefusedName> {};

TEST_P(ModeSelectorRefusal, NewRefusesANameInUseOrUnfitForAFile) {
  const TRefusedName &c = GetParam();
  Open();
  const std::string listBefore = FileBytes(Data / "Categories.Dat");
  const std::set<std::string> filesBefore = FolderFiles(Data);
  // The mode selector: press New; the new-mode dialog: type the name, press OK; a message
  // refusing it; then Cancel.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    d.btnNew->click();
    EXPECT_EQ((std::vector<std::string>{"Currencies", "lengths"}), Shown(d));
    return Press(d, d.BitBtn1);
  });
  Ui.ExpectDialog<TfNewCat>([&](TfNewCat &n) {
    // Pasted, as a tab or a tick cannot be typed into the box.
    keyboard::Activate(n);
    keyboard::Paste(QString::fromUtf8(c.Name));
    keyboard::Tab();
    keyboard::Paste(QString::fromStdString(c.Description));
    EXPECT_EQ(c.Name, n.edtName->text().toStdString());
    keyboard::Press(Qt::Key_Return);
    return static_cast<TModalResult>(n.result());
  });
  Ui.ExpectInformation(c.Message);
  EXPECT_EQ("Currency", Show().FileName);
  Ui.Verify();
  EXPECT_EQ(listBefore, FileBytes(Data / "Categories.Dat"));
  EXPECT_EQ(filesBefore, FolderFiles(Data));
  EXPECT_EQ(2, Cats.RecordCount());
}

INSTANTIATE_TEST_SUITE_P(Names, ModeSelectorRefusal, ::testing::ValuesIn(RefusedNames));

TEST_F(ModeSelector, NewCancelledChangesNothing) {
  Open();
  const std::string listBefore = FileBytes(Data / "Categories.Dat");
  const std::set<std::string> filesBefore = FolderFiles(Data);
  // The mode selector: press New; the new-mode dialog: type Gold and Metal, press Cancel; Select.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    d.btnNew->click();
    return Press(d, d.btnSelect);
  });
  Ui.ExpectDialog<TfNewCat>(TypeNewMode("Gold", "Metal", false));
  EXPECT_EQ("Currency", Show().FileName);
  EXPECT_EQ(listBefore, FileBytes(Data / "Categories.Dat"));
  EXPECT_EQ(filesBefore, FolderFiles(Data));
}

TEST_F(ModeSelector, DeleteAsksThenRemovesTheFilesAndTheRow) {
  struct Case {
    TModalResult Answer;
    std::vector<std::string> ListAfter;
    bool FilesKept;
  };
  const Case cases[] = {{mrNo, {"Currencies", "lengths"}, true}, {mrYes, {"Currencies"}, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(ModalResultName(c.Answer));
    Open();
    // The mode selector: click "lengths", press Delete; a confirmation "Delete Length ?": answer
    // as the case says; then Cancel.
    Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
      ClickRow(d, "lengths");
      d.btnDelete->click();
      EXPECT_EQ(c.ListAfter, Shown(d));
      return Press(d, d.BitBtn1);
    });
    Ui.ExpectMessage({"Delete Length ?", TMsgDlgType::mtConfirmation, mbYesNo}, c.Answer);
    EXPECT_EQ("Currency", Show().FileName);
    Ui.Verify();
    EXPECT_EQ(c.FilesKept, fs::exists(Data / "Length.dat"));
    EXPECT_EQ(c.FilesKept, fs::exists(Data / "Length.cfg"));
    EXPECT_TRUE(fs::exists(Data / "Currency.dat"));
    EXPECT_EQ(c.FilesKept ? 2u : 1u, ReadModes(Data / "Categories.Dat").size());
    Form.reset();
    Cats.Close();
  }
}

// Deleting the mode in use and cancelling returns the deleted mode's names: the caller then
// finds it gone from the list.
TEST_F(ModeSelector, DeleteTheModeInUseThenCancel) {
  Open();
  // The mode selector: press Delete on the selected "Currencies"; a confirmation "Delete
  // Currency ?": answer Yes; then Cancel.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    d.btnDelete->click();
    EXPECT_EQ((std::vector<std::string>{"lengths"}), Shown(d));
    EXPECT_EQ("lengths", Selected(d));
    return Press(d, d.BitBtn1);
  });
  Ui.ExpectConfirmation("Delete Currency ?", mrYes);
  const TChoice choice = Show();
  EXPECT_EQ("Currencies", choice.DisplayName);
  EXPECT_EQ("Currency", choice.FileName);
  EXPECT_FALSE(fs::exists(Data / "Currency.dat"));
  EXPECT_FALSE(fs::exists(Data / "Currency.cfg"));
  EXPECT_EQ((std::vector<TModeRow>{{"Length", "lengths", "False", true}}),
            ReadModes(Data / "Categories.Dat"));
  EXPECT_FALSE(Cats.Locate("FileName", TVarValue("Currency")));
}

// A row whose file name points outside the data folder loses only its row.
TEST_F(ModeSelector, DeleteARowWithAPathForAFileNameLeavesFilesAlone) {
  fs::copy_file(Data / "Currency.dat", Root / "Currency.dat");
  AddModes({{"../Currency", "Escape"}});
  Open();
  // The mode selector: click "Escape", press Delete; a confirmation "Delete ../Currency ?":
  // answer Yes; then Select.
  Ui.ExpectDialog<TfrmCatSelect>([&](TfrmCatSelect &d) {
    ClickRow(d, "Escape");
    d.btnDelete->click();
    return Press(d, d.btnSelect);
  });
  Ui.ExpectConfirmation("Delete ../Currency ?", mrYes);
  Show();
  EXPECT_TRUE(fs::exists(Root / "Currency.dat"));
  EXPECT_TRUE(fs::exists(Data / "Currency.dat"));
  EXPECT_EQ(2u, ReadModes(Data / "Categories.Dat").size());
}

TEST_F(ModeSelector, ShowingWithoutAModeListIsRefused) {
  Open();
  Form->Categories = nullptr;
  std::string display, file;
  EXPECT_THROW(Form->ShowSelector(false, display, file), Exception);
}

} // namespace
