// Every form and dialog of the programs as a user finds it: no caption cut off with the fonts in
// use, no control reaching out of its window, no title with anything added. Each is checked as it
// stands when the user meets it: the programs' windows with their data loaded (captions are filled
// in from the mode's words) and every panel the user can open shown.
#include "sheetaddin/AddinQuestions.h"
#include "qt/Application.h"
#include "sheet/window/SheetWindow.h"
#include "document/window/DocumentWindow.h"
#include "qt/QtPorts.h"
#include "shared/StylePicker.h"
#include "shared/dmuNumisel.h"
#include "shared/fNewCatU.h"
#include "shared/fuAboutUS.h"
#include "config/fuCantFindData.h"
#include "calculator/fuNumiselt.h"
#include "wordaddin/fuNumiselWord.h"

#include "../config/TallysetFixture.h"
#include "../hosts/document/automation/AutomationHost.h"
#include "../support/FormFit.h"
#include "../support/Keyboard.h"
#include "../support/RegistryScope.h"

#include <QApplication>

#include <fstream>

namespace {

using namespace tallyset_test;

// A form, as the user meets it, and its name in the report.
struct FormCase {
  const char *Name;
  QWidget *Form;
};

void ExpectFit(const FormCase &c) {
  SCOPED_TRACE(c.Name);
  ASSERT_NE(nullptr, c.Form);
  c.Form->show();
  QCoreApplication::sendPostedEvents(); // the layouts a window asks for when it is shown
  for (const std::string &fault : formfit::FormFitFaults(*c.Form))
    ADD_FAILURE() << fault;
  c.Form->hide();
}

// The two programs on one installation: the configuration program's fixture, and the calculator
// finding the same data folder through its registry file.
class FormsFit : public TallysetWindow {
protected:
  void StartCalculator() {
    std::ofstream(FDir / "machine") << "[Software\\Valutrix]\n\"PATH\"=\"" << ProgramDir() << "\"\n";
    Calculator = std::make_unique<calculator::TfNumisel>();
    CalculatorData = std::make_unique<TdmEuro>();
    Calculator->SetDataModule(CalculatorData.get());
    Calculator->SetModeSelector(Selector.get());
    Calculator->show();
    keyboard::Activate(*Calculator);
  }
  void TearDown() override {
    Calculator.reset();
    CalculatorData.reset();
    TallysetWindow::TearDown();
  }

  RegistryScope FRegistry{(FDir / "machine").string(), (FDir / "user").string()};
  std::unique_ptr<calculator::TfNumisel> Calculator;
  std::unique_ptr<TdmEuro> CalculatorData;
};

TEST_F(FormsFit, TheConfigurationProgramsWindowAndDialogs) {
  Application().SetTitle("Configuration"); // as the program starts
  Start();
  Form->btnMoreLess->click(); // the global settings panel open
  ASSERT_TRUE(Form->pnlSettings->isVisible());
  ChangeBase->SetUnitLabel(Form->UnitLabel);
  Selector->pnlConfig->show();
  config::TfCantFindData cantFind(*Dm, Form.get());
  const FormCase cases[] = {
      {"configuration window", Form.get()}, {"advanced options", Advanced},
      {"new unit", NewCurrency},      {"base-unit change", ChangeBase},
      {"data folder not found", &cantFind}, {"mode selector with its management panel", Selector.get()},
  };
  for (const FormCase &c : cases)
    ExpectFit(c);
}

// The mode's word for a unit goes into captions of the window and the base-unit dialog: a longer
// word than "Currency" fits as well.
TEST_F(FormsFit, CaptionsWithALongerWordForAUnit) {
  Application().SetTitle("Configuration");
  EditTable(SettingsFile(ProgramDir()), [](TClientDataSet &cfg) {
    cfg.FieldByName("Unit").SetAsString("Temperature");
    cfg.FieldByName("U_Symbol").SetAsString("Unit sign");
  });
  Start();
  Form->btnMoreLess->click();
  ChangeBase->SetUnitLabel(Form->UnitLabel);
  const FormCase cases[] = {
      {"configuration window", Form.get()},
      {"base-unit change", ChangeBase},
  };
  for (const FormCase &c : cases)
    ExpectFit(c);
}

TEST_F(FormsFit, TheCalculatorWindow) {
  Application().SetTitle("Sumwise");
  Start(); // the mode selector comes with it
  StartCalculator();
  keyboard::Click(Calculator->edtValue);
  keyboard::Type("QZW"); // shows the hidden clipboard-mode switch
  ASSERT_TRUE(Calculator->cbxAutoMod->isVisible());
  ExpectFit({"calculator window", Calculator.get()});
  Calculator->cbxAutoMod->hide();
  Calculator->lblAutoMod->hide();
  Calculator->cbxNumberFormat->show(); // hidden in the product; it must fit all the same
  Calculator->lblFormat->show();
  ExpectFit({"calculator window with its number style", Calculator.get()});
}

TEST_F(FormsFit, TheSharedDialogsAndMessageBoxes) {
  Application().SetTitle("Sumwise");
  TfNewCat newMode;
  TfAboutUS about;
  about.lblTytle->setText(QStringLiteral("Configuration"));
  about.PlaceTitleLabels();
  TfStylePicker stylePicker;
  TBuiltMessageBox question =
      BuildMessageBox({"Do you want to save the changes you made?", TMsgDlgType::mtWarning, mbYesNoCancel});
  const FormCase cases[] = {
      {"new mode", &newMode},
      {"About box", &about},
      {"style picker", &stylePicker},
      {"message box", question.Box.get()},
  };
  for (const FormCase &c : cases)
    ExpectFit(c);
}

// The spreadsheet add-in's two questions and the two office hosts' windows, as the user first meets
// them: the hosts with no file open.
TEST_F(FormsFit, TheAddinQuestionsAndTheHostWindows) {
  TfrmConvertDependencies dependencies;
  TfrmInsetRowColDialog insertRowCol;
  document::DocumentWindow documentWindow;
  TSheetWindow sheetWindow;
  const FormCase cases[] = {
      {"convert dependencies question", &dependencies},
      {"insert row or column question", &insertRowCol},
      {"document host window", &documentWindow},
      {"spreadsheet host window", &sheetWindow},
  };
  for (const FormCase &c : cases)
    ExpectFit(c);
}

// The word-processor add-in's dialog over a document, with its options open: in normal mode, and in
// free number selection mode.
TEST_F(FormsFit, TheWordAddinDialog) {
  std::ofstream(FDir / "machine") << "[Software\\Valutrix]\n\"PATH\"=\"" << ProgramDir() << "\"\n";
  AutomationHost host("Rates 12 and 3.5, then IR£ 7.\r");
  TdmEuro data;
  wordaddin::TfNumisel dialog;
  dialog.DataModule = &data;
  ASSERT_TRUE(dialog.Connect(TVariant(host.App.Dispatch())));
  dialog.Prepare();
  dialog.btnMoreLessClick();
  ASSERT_TRUE(dialog.pnlMore->isVisibleTo(&dialog));
  ExpectFit({"word add-in dialog", &dialog});
  host.SetBounds(6, 16);
  Ui.ExpectConfirmation("You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?", mrYes);
  ExpectFit({"word add-in dialog in free number selection mode", &dialog});
  EXPECT_TRUE(dialog.FreeMode);
}

// Free number selection mode over selections whose counts make the info line long: the line keeps
// clear of the currency symbol box beside it.
TEST_F(FormsFit, TheWordAddinInfoLineOverLongSelections) {
  std::ofstream(FDir / "machine") << "[Software\\Valutrix]\n\"PATH\"=\"" << ProgramDir() << "\"\n";
  struct Case {
    int Lines;
    int NumbersPerLine;
  };
  const Case cases[] = {{1, 1}, {12, 10}, {150, 12}};
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.Lines) + " lines of " + std::to_string(c.NumbersPerLine) + " numbers");
    std::string text;
    for (int line = 0; line < c.Lines; ++line) {
      for (int n = 0; n < c.NumbersPerLine; ++n)
        text += std::to_string(n + 1) + (n + 1 < c.NumbersPerLine ? " " : "");
      text += "\r";
    }
    AutomationHost host(text);
    TdmEuro data;
    wordaddin::TfNumisel dialog;
    dialog.DataModule = &data;
    ASSERT_TRUE(dialog.Connect(TVariant(host.App.Dispatch())));
    dialog.Prepare();
    host.SetBounds(0, static_cast<int>(text.size()) - 1);
    Ui.ExpectConfirmation("You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?",
                          mrYes);
    ExpectFit({"word add-in dialog in free number selection mode", &dialog});
    EXPECT_TRUE(dialog.FreeMode);
    EXPECT_EQ(c.Lines * c.NumbersPerLine, dialog.FreeCount);
  }
}

} // namespace
