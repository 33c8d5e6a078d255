// The configuration window's operations on whole records and files: adding and deleting units,
// saving, switching modes, closing, the base-unit change and the window's small dialogs.
//
// Every file is written whole to a temporary file and renamed over the old one, so a save that
// fails (a full disk, a folder without write access) leaves the old file as it was. The failure
// is shown to the user, the window keeps the unsaved changes and "Save Settings" stays enabled.
#include "config/fuTallyset.h"

#include "qt/Application.h"
#include "qt/DBControls.h"
#include "sysutils/DateTime.h"
#include "sysutils/Format.h"
#include "shared/InstallFolder.h"
#include "qt/ModalDriver.h"
#include "shared/ModeFiles.h"
#include "config/SettingsCodec.h"
#include "shared/StylePicker.h"
#include "ui/UiPorts.h"
#include "config/dmuTallyset.h"
#include "config/fChangeBaseU.h"
#include "shared/fuAboutUS.h"
#include "config/fuAdvanced.h"
#include "config/fuNewCurrency.h"
#include "shared/frmCatSelectU.h"
#include "shared/zelCDS.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace config {

namespace {

const char *const SaveChangesQuestion = "Do you want to save the changes you made?";

QString Q(const std::string &text) { return QString::fromStdString(text); }

bool IsEditing(const TClientDataSet &table) {
  return table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert;
}

// Stores a record being edited; a refused unit record ends the caller's operation quietly.
void PostIfEditing(TClientDataSet &table) {
  if (IsEditing(table))
    table.Post();
}

void EditIfBrowsing(TClientDataSet &table) {
  if (table.State() == TDataSetState::dsBrowse)
    table.Edit();
}

// The initialisation record and the mode list's settings both carry a server installation's data
// folder; each is stored, with the folder the user typed, in its own file.
void SaveServerPathRecord(TClientDataSet &record, bool serverInstall, const std::string &newPath,
                          const std::string &fileName) {
  EditIfBrowsing(record);
  if (serverInstall)
    record.FieldByName("ServerPath").SetAsString(newPath);
  record.Post();
  record.SaveToFile(fileName);
}

template <class Dialog> Dialog &Checked(Dialog *dialog, const char *what) {
  if (!dialog)
    throw Exception(std::string("The configuration window has no ") + what);
  return *dialog;
}

} // namespace

// Adding a unit ---------------------------------------------------------------------------------

void TfTallyset::btnAddCurrClick() {
  TfNewCurrency &dialog = Checked(FDialogs.NewCurrency, "new-unit dialog");
  TClientDataSet &units = dm->cdsData;
  TClientDataSet &cfg = dm->cdsSettings;
  dialog.setWindowTitle(Q("New " + cfg.FieldByName("Unit").AsString()));
  dialog.Label1->setText(Q(cfg.FieldByName("U_Name").AsString()));
  PostIfEditing(units);
  if (ShowModal(dialog) != mrOk)
    return;
  const std::string name = dialog.edtCurrName->text().toStdString();
  if (units.Locate("Name", TVarValue(name), loCaseInsensitive)) {
    ShowMessage(Format("%s is not a new currency", {name}));
    return;
  }
  AddUnitRecord(name);
}

// The new unit is stored without value and symbol, then left in edit: the record checks run as
// soon as the user leaves it, so a value and a symbol must be given before anything else is stored.
void TfTallyset::AddUnitRecord(const std::string &name) {
  TClientDataSet &units = dm->cdsData;
  std::string storedName;
  {
    TdmTallyset::TBeforePostDetached detached(*dm);
    units.Append();
    units.FieldByName("Name").SetAsString(name);
    units.FieldByName("Preceding")
        .SetAsBoolean(dm->cdsSettings.FieldByName("Default_Preceding").AsBoolean());
    units.FieldByName("Text_Based").SetAsBoolean(true);
    units.Post();
    // A name longer than the field is stored cut: the record is found again by what was stored.
    storedName = units.FieldByName("Name").AsString();
  }
  units.First();
  if (!units.Locate("Name;Text", {TVarValue(storedName), TVarValue()}, loCaseInsensitive))
    return;
  units.Edit();
  dbeValue->setFocus();
  dbeValue->setText(QStringLiteral(" "));
  dbeValue->setText(QString());
}

void TfTallyset::btnDeleteCurrClick() {
  TClientDataSet &units = dm->cdsData;
  if (!units.Active() || units.IsEmpty())
    return;
  const std::string name = CurrentUnitName();
  if (name == BaseUnit) {
    ShowMessage(Format("You cannot delete the %s it is the base %s.", {BaseUnit, UnitLabel}));
    return;
  }
  if (MessageDlg("Delete " + name + "?", TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
    return;
  units.Delete();
  SetSaved(false);
}

// Saving ----------------------------------------------------------------------------------------

void TfTallyset::btnSaveDataClick() {
  TBusyCursor busy;
  TClientDataSet &units = dm->cdsData;
  // With every mode deleted no mode is open, and nothing may be written for one.
  if (CurrentModeFile().empty())
    return;
  PostIfEditing(units);
  units.SaveToFile(DataPath + DataFileName);
  btnSaveSettingsClick();
  SetSaved(true);
}

void TfTallyset::btnSaveSettingsClick() {
  TClientDataSet &cfg = dm->cdsSettings;
  EditIfBrowsing(cfg);
  cfg.FieldByName("Last_UD").SetAsDateTime(Now());
  StoreUserOptions();
  cfg.Post();
  cfg.SaveToFile(DataPath + SettingsFileName);
  // The user may have typed another data folder for a server installation.
  const std::string newPath = cfg.FieldByName("ServerPath").AsString();
  SaveServerPathRecord(dm->cdsInit, ServerInstall, newPath, JoinPath(ProgramFolder, "Valutrix.sin"));
  SaveServerPathRecord(dm->cdsCategoriesCfg, ServerInstall, newPath, JoinPath(DataPath, "Categories.Cfg"));
  if (ServerInstall && newPath != DataPath)
    ShowMessage(Format("IMPORTANT: The Data Path has changed\r\n\r\nYou need to do the "
                       "following.\r\n  1) Close the Tallyset program\r\n  2) Copy all the files "
                       "%2:s   From: %:0s %2:s   To: %1:s.",
                       {DataPath, newPath, "\r\n"}));
}

// The unbound settings controls go into the settings record being edited.
void TfTallyset::StoreUserOptions() {
  TClientDataSet &cfg = dm->cdsSettings;
  const TBrackets brackets = SplitBrackets(cbxParentheses->currentText().toStdString());
  cfg.FieldByName("LText").SetAsString(brackets.LText);
  cfg.FieldByName("RText").SetAsString(brackets.RText);
  TEnumsOptions options;
  options.SeparatorIndex = cmbSeparator->currentIndex();
  options.PadOneDecimal = cbDefultPad->isChecked();
  // A typed search mode counts only when it is one of the items, exactly.
  options.SearchModeIndex = cboSymbolSearchMode->findText(cboSymbolSearchMode->currentText());
  cfg.FieldByName("Enums").SetAsInteger(EncodeEnums(options));
  // Older settings files have no Bytes field; with no style there is nothing to keep in it.
  if (StyleFlags != 0 || cfg.FindField("Bytes"))
    cfg.FieldByName("Bytes").SetAsString(StyleFlagsToBytesText(StyleFlags));
}

// Switching the mode ----------------------------------------------------------------------------

void TfTallyset::btnModeSelectClick() {
  TBusyCursor busy;
  TfrmCatSelect &selector = Checked(FDialogs.ModeSelector, "mode selector");
  if (!Saved) {
    const TModalResult answer = MessageDlg(SaveChangesQuestion, TMsgDlgType::mtWarning, mbYesNoCancel);
    if (answer == mrCancel)
      return;
    if (answer == mrYes)
      btnSaveDataClick();
    else
      CancelUnsavedEdits();
  }
  selector.DataPath = DataPath;
  selector.Categories = &dm->cdsCategories;
  selector.UnitTable = &dm->cdsData;
  selector.Settings = &dm->cdsSettings;
  std::string displayName, fileName;
  selector.ShowSelector(true, displayName, fileName);
  SwitchMode(displayName, fileName);
}

// The user chose to lose them: a record still being edited is not stored on the way out.
void TfTallyset::CancelUnsavedEdits() {
  for (TClientDataSet *table : {&dm->cdsData, &dm->cdsSettings, &dm->cdsInit})
    if (IsEditing(*table))
      table->Cancel();
}

// Opens the chosen mode. When it cannot be opened after the tables were closed, the user is told
// and the mode that was open is opened again, so the window never shows closed tables.
void TfTallyset::SwitchMode(const std::string &displayName, const std::string &fileName) {
  const std::string previousFile = CurrentModeFile();
  const std::string previousName = FModeDisplayName;
  const std::string previousPath = DataPath;
  std::string chosenName = displayName;
  if (dm->cdsCategories.IsEmpty()) {
    CloseWithoutMode();
    return;
  }
  // The selector hands back a mode deleted while it was open after Cancel: the start-up choice
  // (the default mode) takes its place.
  if (dm->cdsCategories.Locate("FileName", TVarValue(fileName)))
    SetCurrentModeFile(fileName);
  else {
    ChooseStartMode();
    chosenName = FModeDisplayName;
  }
  ResetClientDataSet(dm->cdsData);
  ResetClientDataSet(dm->cdsSettings);
  try {
    OpenAndShowMode();
  } catch (const std::exception &e) {
    ShowMessage(Format("The mode \"%s\" could not be opened.\r\n\r\n%s\r\n\r\nThe mode \"%s\" is "
                       "opened again.",
                       {chosenName, std::string(e.what()), previousName}));
    DataPath = previousPath;
    ReopenMode(previousFile);
    ShowModeCaption(previousName);
    return;
  }
  SetSaved(true);
  ShowModeCaption(chosenName);
  ShowModeOpen(true);
}

// Every mode was deleted: the window lets go of the one it showed, which no longer exists, and
// waits for the user to make a new mode. The tables stay open, emptied of units, as the pattern
// the mode selector copies for that new mode.
void TfTallyset::CloseWithoutMode() {
  SetCurrentModeFile("");
  CancelUnsavedEdits();
  dm->cdsData.EmptyDataSet();
  BaseUnit.clear();
  FModeDisplayName.clear();
  lblCategory->clear();
  ShowModeOpen(false);
  SetSaved(true);
}

// The current mode's tables, reset by the caller, are opened and its settings shown; a mode whose
// files cannot be found or read throws.
void TfTallyset::OpenAndShowMode() {
  if (!OpenMode())
    throw Exception("Its data files were not found.");
  ShowSettings();
}

void TfTallyset::ReopenMode(const std::string &fileName) {
  SetCurrentModeFile(fileName);
  dm->cdsCategories.Locate("FileName", TVarValue(fileName));
  ResetClientDataSet(dm->cdsData);
  ResetClientDataSet(dm->cdsSettings);
  try {
    OpenAndShowMode();
  } catch (...) {
    // No mode can be shown: the window closes, and with it the program, after the error is told.
    SetSaved(true);
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
    throw;
  }
  SetSaved(true);
  ShowModeOpen(true);
}

// Closing ---------------------------------------------------------------------------------------

void TfTallyset::FormCloseQuery(bool &CanClose) {
  CanClose = true;
  if (Saved)
    return;
  const TModalResult answer = MessageDlg(SaveChangesQuestion, TMsgDlgType::mtWarning, mbYesNoCancel);
  if (answer == mrCancel) {
    CanClose = false;
  } else if (answer == mrYes) {
    // A refused record or a failed save keeps the window open with the changes in it.
    CanClose = false;
    btnSaveDataClick();
    CanClose = true;
  }
}

void TfTallyset::closeEvent(QCloseEvent *event) {
  bool canClose = false;
  Application().Guard([&] { FormCloseQuery(canClose); });
  if (!canClose) {
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
  if (TApplication *app = TApplication::Current(); app && app->MainForm == this)
    app->Terminate();
}

// The settings dialogs --------------------------------------------------------------------------

void TfTallyset::btnAdvancedClick() {
  ShowModal(Checked(FDialogs.Advanced, "advanced-options dialog"));
  PostIfEditing(dm->cdsSettings);
  ShowSettings();
}

void TfTallyset::btnChangeBaseClick() {
  TfChangeBase &dialog = Checked(FDialogs.ChangeBase, "base-unit dialog");
  PostIfEditing(dm->cdsSettings);
  PostIfEditing(dm->cdsData);
  dialog.SetUnitLabel(UnitLabel);
  if (ShowModal(dialog) != mrOk)
    return;
  BaseUnit = dm->cdsSettings.FieldByName("Base_U").AsString();
  ShowMessage(Format("The Base %s has been changed and the new conversion rates have been "
                     "calculated to 15 decimals.%sUse the %:0s Setting Dialog Box to edit the "
                     "conversion rates to suit your requirements.",
                     {UnitLabel, "\r\n"}));
  dbeNameChange();
}

void TfTallyset::BitBtn2Click() {
  TfAboutUS about(this);
  about.lblTytle->setText(QStringLiteral("Configuration"));
  about.PlaceTitleLabels();
  ShowModal(about);
}

void TfTallyset::SpeedButton1Click() { ShowHelpContext(HelpContext); }

} // namespace config
