// The configuration window: its controls, loading the data at start-up and the editors of the
// current unit. Saving, switching modes and the window's other buttons are in fuTallysetSave.cpp.
#include "config/fuTallyset.h"

#include "qt/Application.h"
#include "dataset/ControlsPaused.h"
#include "qt/DBCheckControls.h"
#include "qt/DBControls.h"
#include "qt/DBGrid.h"
#include "sysutils/Format.h"
#include "shared/FormControls.h"
#include "shared/InstallFolder.h"
#include "qt/KeyPressFilter.h"
#include "shared/ModeFiles.h"
#include "config/SettingsCodec.h"
#include "shared/StylePicker.h"
#include "ui/UiPorts.h"
#include "config/dmuTallyset.h"
#include "config/fuCantFindData.h"
#include "qt/ModalDriver.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>

namespace config {

namespace {

QString Q(const std::string &text) { return QString::fromStdString(text); }

template <class Control> Control *Place(Control *control, QRect place) {
  control->setGeometry(place);
  return control;
}

// An editable drop-down whose typed text is never added to its items.
QComboBox *MakeEditableCombo(QWidget *parent, const QStringList &items, QRect place) {
  auto *combo = Place(new QComboBox(parent), place);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  combo->addItems(items);
  return combo;
}

void MakeBold(QLabel *label) {
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
}

// The installed screen fonts, offered for a symbol drawn in a symbol font.
std::vector<std::string> ScreenFonts() {
  std::vector<std::string> names;
  for (const QString &family : QFontDatabase::families())
    names.push_back(family.toStdString());
  return names;
}

} // namespace

TfTallyset::TfTallyset(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Configuration"));
  CreateControls();
  ConnectHandlers();
  FormCreate();
  ApplyHeight();
}

TfTallyset::~TfTallyset() {
  DisconnectControls(*this);
  // The grid is a Qt child and outlives this object's members: it lets go of the source first.
  DBGrid1->SetDataSource(nullptr);
  if (dm) {
    dm->OnSetSaved = nullptr;
    dm->OnFocusEditor = nullptr;
    dm->OnAskDataFolder = nullptr;
  }
}

void TfTallyset::CreateControls() {
  CreateUnitEditor();
  CreateSymbolPanel();
  CreateButtons();
  CreateSettingsPanel();
  CreateHiddenControls();
  SetTabOrder();
}

// Tab follows the screen: down the unit editor, the symbol panel before the buttons below it, the
// buttons from left to right, then the settings panel row by row.
void TfTallyset::SetTabOrder() {
  QWidget *const order[] = {btnModeSelect, DBGrid1,        dbeName,          dbeValue,          dbcbTextBased,
                            dbeText,       luFont,         btnAddCurr,       btnDeleteCurr,     btnMoreLess,
                            BitBtn2,       btnSaveData,    BitBtn1,          DBEdit3,           btnChangeBase,
                            btnAdvanced,   DBLookupComboBox2, DBLookupComboBox3, dbeDataPath,   dbcbAppend,
                            cbDefultPad,   btnFormat,      cbxParentheses,   DBComboBox2,       cboSymbolSearchMode,
                            cmbSeparator};
  for (std::size_t i = 1; i < std::size(order); ++i)
    QWidget::setTabOrder(order[i - 1], order[i]);
}

void TfTallyset::CreateUnitEditor() {
  btnModeSelect = MakeButton<QPushButton>(this, QStringLiteral("&Mode"), {4, 4, 60, 22});
  lblCategory = MakeLabel(this, QStringLiteral("Currency Settings"), {70, 4, 440, 22});
  MakeBold(lblCategory);
  lblUnit = MakeLabel(this, QStringLiteral("Currency"), {4, 30, 235, 16});
  DBGrid1 = Place(new TDBGrid(this), {4, 48, 235, 188});
  lblUName = MakeLabel(this, QStringLiteral("Name"), {246, 48, 268, 16});
  dbeName = Place(new TDBEdit(this), {246, 64, 268, 22});
  Label3 = MakeLabel(this, QStringLiteral("Value"), {246, 90, 268, 16});
  dbeValue = Place(new TDBEdit(this), {246, 106, 150, 22});
  btnAddCurr = MakeButton<QPushButton>(this, QStringLiteral("&New Currency"), {246, 212, 132, 24});
  btnDeleteCurr =
      MakeButton<QPushButton>(this, QStringLiteral("&Delete Currency"), {382, 212, 132, 24});
}

void TfTallyset::CreateSymbolPanel() {
  lblUSymbol = MakeLabel(this, QStringLiteral("Symbol"), {246, 132, 268, 16});
  Panel1 = Place(new QFrame(this), {246, 148, 268, 60});
  Panel1->setFrameShape(QFrame::StyledPanel);
  dbcbTextBased = Place(new TDBCheckBox(QStringLiteral("Text Based"), Panel1), {4, 4, 96, 22});
  lblText = MakeLabel(Panel1, QStringLiteral("Text"), {104, 4, 30, 22});
  dbeText = Place(new TDBEdit(Panel1), {136, 4, 128, 22});
  lblText->setBuddy(dbeText);
  lblFont = MakeLabel(Panel1, QStringLiteral("Font"), {4, 32, 30, 22});
  luFont = Place(new TDBComboBox(Panel1), {36, 32, 228, 22});
  luFont->SetStyle(TDBComboBox::csDropDown);
  lblFont->setBuddy(luFont);
  DBCheckBox4 = Place(new TDBCheckBox(QStringLiteral("Precedes Number"), Panel1), {4, 32, 120, 22});
  DBCheckBox4->hide();
}

void TfTallyset::CreateButtons() {
  btnMoreLess = MakeButton<QPushButton>(this, QStringLiteral("Global Settings"), {4, 242, 128, 24});
  BitBtn2 = MakeButton<QPushButton>(this, QStringLiteral("About"), {136, 242, 60, 24});
  SpeedButton1 = MakeButton<QToolButton>(this, QStringLiteral("Help"), {200, 242, 46, 24});
  SpeedButton1->setFocusPolicy(Qt::NoFocus);
  btnSaveData = MakeButton<QPushButton>(this, QStringLiteral("Save Settings"), {300, 242, 110, 24});
  BitBtn1 = MakeButton<QPushButton>(this, QStringLiteral("Close"), {414, 242, 100, 24});
}

void TfTallyset::CreateSettingsPanel() {
  pnlSettings = Place(new QFrame(this), {0, 270, 518, 503 - 296});
  pnlSettings->setFrameShape(QFrame::StyledPanel);
  Label13 = MakeLabel(pnlSettings, QStringLiteral("Global Settings"), {4, 2, 200, 18});
  MakeBold(Label13);
  CreateSettingsLists();
  CreateSettingsOptions();
}

void TfTallyset::CreateSettingsLists() {
  QWidget *panel = pnlSettings;
  lblBaseUnit = MakeLabel(panel, QStringLiteral("Base Currency"), {4, 20, 200, 16});
  DBEdit3 = Place(new TDBEdit(panel), {4, 36, 200, 22});
  DBEdit3->setEnabled(false);
  btnChangeBase = MakeButton<QPushButton>(panel, QStringLiteral("..."), {208, 36, 26, 22});
  btnAdvanced = MakeButton<QPushButton>(panel, QStringLiteral("Advanced"), {414, 36, 100, 22});
  lblSearchUnit = MakeLabel(panel, QStringLiteral("Default Search for Currency"), {4, 60, 250, 16});
  DBLookupComboBox2 = Place(new TDBLookupComboBox(panel), {4, 76, 250, 22});
  lblReplaceUnit =
      MakeLabel(panel, QStringLiteral("Default Replace/Append Currency"), {262, 60, 252, 16});
  DBLookupComboBox3 = Place(new TDBLookupComboBox(panel), {262, 76, 252, 22});
  Label12 = MakeLabel(panel, QStringLiteral("Valutrix Data Path ( \\\\Server\\Folder )"),
                      {4, 100, 400, 16});
  dbeDataPath = Place(new TDBEdit(panel), {4, 116, 510, 22});
}

void TfTallyset::CreateSettingsOptions() {
  QWidget *panel = pnlSettings;
  dbcbAppend = Place(new TDBCheckBox(QStringLiteral("Default Append"), panel), {4, 140, 120, 22});
  cbDefultPad = Place(new QCheckBox(QStringLiteral("Pad 1 Decimal with Zero"), panel),
                      {130, 140, 180, 22});
  btnFormat = MakeButton<QPushButton>(panel, QStringLiteral("Formatting"), {414, 139, 100, 24});
  lblParentheses = new QLabel(QStringLiteral("Default Parentheses"), panel);
  cbxParentheses = MakeEditableCombo(panel, {"  ", "()", "[]", "{}", "<>"}, {0, 0, 70, 22});
  cbxParentheses->setEditText(QStringLiteral("[]"));
  // A single character is a bracket text of its own: typing "[" must not complete it to "[]".
  cbxParentheses->setCompleter(nullptr);
  lblDecimals = new QLabel(QStringLiteral("Default No. of Decimal places"), panel);
  DBComboBox2 = Place(new TDBComboBox(panel), {0, 0, 70, 22});
  DBComboBox2->SetItems({"0", "2", "3", "6"});
  DBComboBox2->SetStyle(TDBComboBox::csDropDown);
  lblSearchMode = new QLabel(QStringLiteral("Search mode"), panel);
  cboSymbolSearchMode = MakeEditableCombo(panel, {"Before", "After", "Before/After"}, {0, 0, 100, 22});
  cboSymbolSearchMode->setCurrentIndex(2);
  lblSeparator = new QLabel(QStringLiteral("Separator Select"), panel);
  cmbSeparator = Place(new QComboBox(panel), {0, 0, 90, 22});
  cmbSeparator->addItems({"9,999.99", "9.999,99"});
  PlaceCaptionedRow(4, 164, 514,
                    {{lblParentheses, cbxParentheses},
                     {lblDecimals, DBComboBox2},
                     {lblSearchMode, cboSymbolSearchMode},
                     {lblSeparator, cmbSeparator}});
  cmbSeparator->setCurrentIndex(-1);
}

void TfTallyset::CreateHiddenControls() {
  DBCheckBox3 = Place(new TDBCheckBox(QStringLiteral("Enable Auto Update"), pnlSettings),
                      {130, 4, 140, 22});
  DBCheckBox3->hide();
  DBCheckBox2 = Place(new TDBCheckBox(QStringLiteral("Default Preceding"), pnlSettings),
                      {274, 4, 140, 22});
  DBCheckBox2->hide();
  btnSaveSettings = MakeButton<QPushButton>(pnlSettings, QStringLiteral("Save Global Settings"),
                                            {364, 4, 150, 22});
  btnSaveSettings->hide();
}

void TfTallyset::ConnectHandlers() {
  const std::pair<QAbstractButton *, void (TfTallyset::*)()> clicks[] = {
      {btnModeSelect, &TfTallyset::btnModeSelectClick},
      {btnAddCurr, &TfTallyset::btnAddCurrClick},
      {btnDeleteCurr, &TfTallyset::btnDeleteCurrClick},
      {btnMoreLess, &TfTallyset::btnMoreLessClick},
      {BitBtn2, &TfTallyset::BitBtn2Click},
      {SpeedButton1, &TfTallyset::SpeedButton1Click},
      {btnSaveData, &TfTallyset::btnSaveDataClick},
      {btnSaveSettings, &TfTallyset::btnSaveSettingsClick},
      {btnChangeBase, &TfTallyset::btnChangeBaseClick},
      {btnAdvanced, &TfTallyset::btnAdvancedClick},
      {btnFormat, &TfTallyset::btnFormatClick}};
  for (const auto &[button, handler] : clicks)
    connect(button, &QAbstractButton::clicked, this, Guarded([this, h = handler] { (this->*h)(); }));
  connect(BitBtn1, &QAbstractButton::clicked, this, Guarded([this] { close(); }));
  connect(dbeName, &QLineEdit::textChanged, this, Guarded([this] { dbeNameChange(); }));
  connect(dbeText, &QLineEdit::textChanged, this, Guarded([this] { dbeTextChange(); }));
  dbcbTextBased->OnClick = [this] { dbcbTextBasedClick(); };
  luFont->OnChange = [this] { luFontChange(); };
  SetOnKeyPress(dbeValue, [this](char32_t &key) { dbeValueKeyPress(key); });
  SetOnKeyPress(DBComboBox2, [this](char32_t &key) { DBComboBox2KeyPress(key); });
  ConnectOptionHandlers();
  connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
          Guarded([this] { SpeedButton1Click(); }));
}

// Only what the user does to the unbound settings controls is a change to save; the window
// filling them from the settings record is not.
void TfTallyset::ConnectOptionHandlers() {
  connect(cbxParentheses->lineEdit(), &QLineEdit::textEdited, this,
          Guarded([this] { cbxParenthesesChange(); }));
  connect(cbxParentheses, &QComboBox::activated, this, Guarded([this] { cbxParenthesesChange(); }));
  connect(cmbSeparator, &QComboBox::activated, this, Guarded([this] { UserOptionChange(); }));
  connect(cboSymbolSearchMode, &QComboBox::activated, this, Guarded([this] { UserOptionChange(); }));
  connect(cboSymbolSearchMode->lineEdit(), &QLineEdit::textEdited, this,
          Guarded([this] { UserOptionChange(); }));
  connect(cbDefultPad, &QCheckBox::clicked, this, Guarded([this] { UserOptionChange(); }));
}

void TfTallyset::SetDataModule(TdmTallyset *dataModule) {
  dm = dataModule;
  BindControls();
  if (!dm)
    return;
  dm->OnSetSaved = [this](bool value) { SetSaved(value); };
  dm->OnFocusEditor = [this](TUnitEditor editor) { FocusEditor(editor); };
  dm->OnAskDataFolder = [this] { return AskDataFolder(); };
}

void TfTallyset::BindControls() {
  TDataSource *units = dm ? &dm->dsData : nullptr;
  TDataSource *settings = dm ? &dm->dsSettings : nullptr;
  DBGrid1->SetDataSource(units);
  DBGrid1->SetColumns({{"Name", QStringLiteral("Name"), false, 235}});
  dbeName->SetDataSource(units, "Name");
  dbeValue->SetDataSource(units, "Value");
  dbcbTextBased->SetDataSource(units, "Text_Based");
  dbeText->SetDataSource(units, "Text");
  luFont->SetDataSource(units, "Font");
  DBCheckBox4->SetDataSource(units, "Preceding");
  DBEdit3->SetDataSource(settings, "Base_U");
  DBLookupComboBox2->SetListSource(units, "Name", "Name");
  DBLookupComboBox2->SetDataSource(settings, "Search_U");
  DBLookupComboBox3->SetListSource(units, "Name", "Name");
  DBLookupComboBox3->SetDataSource(settings, "Replace_U");
  dbeDataPath->SetDataSource(settings, "ServerPath");
  dbcbAppend->SetDataSource(settings, "Append");
  DBComboBox2->SetDataSource(settings, "Digits_No");
  DBCheckBox3->SetDataSource(settings, "Auto_Update");
  DBCheckBox2->SetDataSource(settings, "Default_Preceding");
}

void TfTallyset::FocusEditor(TUnitEditor editor) {
  switch (editor) {
  case TUnitEditor::Name: dbeName->setFocus(); break;
  case TUnitEditor::Value: dbeValue->setFocus(); break;
  case TUnitEditor::Text: dbeText->setFocus(); break;
  case TUnitEditor::Font: luFont->setFocus(); break;
  }
}

void TfTallyset::FormCreate() {
  luFont->SetItems(ScreenFonts());
  // The glyphs of the Global Settings button: "more" opens the panel, "less" closes it.
  GlyphMore = style()->standardIcon(QStyle::SP_ArrowDown);
  GlyphLess = style()->standardIcon(QStyle::SP_ArrowUp);
  SettingsShown = true;
  Style = std::make_unique<TTextStyleFlags>();
}

void TfTallyset::showEvent(QShowEvent *event) {
  // Restoring a minimised window shows it again without it ever having been hidden.
  if (!event->spontaneous())
    Application().Guard([this] { FormShow(); });
  QWidget::showEvent(event);
}

void TfTallyset::FormShow() {
  move(34, 1);
  WindowHeight = 296;
  btnMoreLessClick();
  LoadAll();
  dbeNameChange();
}

// The user cannot resize the window: it is held at its width and the height of the panels shown.
// WindowHeight counts the title bar and the borders, as the design measures a window; the area
// inside is that much lower.
void TfTallyset::ApplyHeight() { setFixedSize(518, WindowHeight - NonClientHeight); }

void TfTallyset::btnMoreLessClick() {
  btnMoreLess->setText(QStringLiteral("Global Settings   "));
  if (SettingsShown) {
    btnMoreLess->setIcon(GlyphMore);
    pnlSettings->hide();
    WindowHeight = 296;
  } else {
    btnMoreLess->setIcon(GlyphLess);
    pnlSettings->show();
    WindowHeight = 503;
  }
  SettingsShown = !SettingsShown;
  ApplyHeight();
}

void TfTallyset::LoadAll() {
  bool failed = false;
  try {
    ReadInitFile();
  } catch (const std::exception &) {
    SetSaved(true);
    ShowMessage("Error initialisation file\r\n\r\nAborting Valutrix Config");
    failed = true;
  }
  if (!failed) {
    try {
      LoadModeList();
      failed = !OpenMode(); // the user gave up looking for the mode's files
      if (!failed) {
        ShowSettings();
        ShowModeOpen(true);
        SetSaved(true);
      }
    } catch (const std::exception &) {
      failed = true;
    }
  }
  if (!failed)
    return;
  ShowMessage("Can't start up configuration. One of the data file is Missing/ Corrupt /Wrong "
              "version.");
  SetSaved(true);
  FStartupFailed = true;
  // Closing ends the program; it waits until the window has finished showing.
  QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TfTallyset::ReadInitFile() {
  ProgramFolder = ProgramFolderOverride.empty() ? GetProgramFolder() : ProgramFolderOverride;
  TClientDataSet &init = dm->cdsInit;
  init.LoadFromFile(JoinPath(ProgramFolder, "Valutrix.sin"));
  ServerInstall = init.FieldByName("InstallType").AsString() == "Server";
  DataPath = ServerInstall ? init.FieldByName("ServerPath").AsString() : ProgramFolder;
  dbeDataPath->setEnabled(ServerInstall);
}

void TfTallyset::LoadModeList() {
  dm->LoadCategories(JoinPath(DataPath, "Categories.Dat"));
  ChooseStartMode();
  dm->cdsCategoriesCfg.LoadFromFile(JoinPath(DataPath, "Categories.Cfg"));
}

// The mode marked as default, or the first in display-name order when none is.
void TfTallyset::ChooseStartMode() {
  TClientDataSet &modes = dm->cdsCategories;
  if (modes.IsEmpty())
    throw Exception("The mode list " + JoinPath(DataPath, "Categories.Dat") + " holds no mode");
  if (!modes.FindField("Default") || !modes.Locate("Default", TVarValue(true)))
    modes.First();
  SetCurrentModeFile(modes.FieldByName("FileName").AsString());
  ShowModeCaption(modes.FieldByName("DisplayName").AsString());
}

void TfTallyset::ShowModeCaption(const std::string &displayName) {
  FModeDisplayName = displayName;
  lblCategory->setText(Q(Format("%s - Settings", {displayName})));
}

bool TfTallyset::AskDataFolder() {
  // One dialog a question, owned here alone; the window is its parent only while it is shown.
  TfCantFindData dialog(*dm, this);
  return ShowModal(dialog) == mrOk;
}

bool TfTallyset::OpenMode() {
  // The name comes from the mode list: one that could reach outside the data folder is refused.
  CheckModeFileName(CurrentModeFile());
  DataFileName = std::string(1, PathDelim) + CurrentModeFile() + ".dat";
  SettingsFileName = std::string(1, PathDelim) + CurrentModeFile() + ".cfg";
  if (ServerInstall && !dm->FindDataFiles(ProgramFolder, DataFileName, DataPath, SettingsFileName))
    return false;
  dm->LoadUnits(DataPath + DataFileName);
  TClientDataSet &cfg = dm->cdsSettings;
  TControlsPaused paused(cfg);
  cfg.LoadFromFile(DataPath + SettingsFileName);
  paused.Resume();
  // In a server installation the settings keep the folder they were found in, at once.
  if (ServerInstall && cfg.FieldByName("ServerPath").AsString() != DataPath) {
    cfg.Edit();
    cfg.FieldByName("ServerPath").SetAsString(DataPath);
    cfg.Post();
    cfg.SaveToFile(DataPath + SettingsFileName);
  }
  return true;
}

void TfTallyset::ShowSettings() {
  TClientDataSet &cfg = dm->cdsSettings;
  BaseUnit = cfg.FieldByName("Base_U").AsString();
  UnitLabel = cfg.FieldByName("Unit").AsString();
  lblUnit->setText(Q(UnitLabel));
  lblBaseUnit->setText(Q(Format("Base %s", {UnitLabel})));
  lblSearchUnit->setText(Q(Format("Default Search for %s", {UnitLabel})));
  lblReplaceUnit->setText(Q(Format("Default Replace/Append %s", {UnitLabel})));
  lblUName->setText(Q(cfg.FieldByName("U_Name").AsString()));
  lblUSymbol->setText(Q(cfg.FieldByName("U_Symbol").AsString()));
  btnAddCurr->setText(Q("&New " + UnitLabel));
  btnDeleteCurr->setText(Q("&Delete " + UnitLabel));
  // The item shown and the text agree, so leaving the box unchanged picks nothing.
  const QString brackets =
      Q(BracketsText(cfg.FieldByName("LText").AsString(), cfg.FieldByName("RText").AsString()));
  cbxParentheses->setCurrentIndex(cbxParentheses->findText(brackets));
  cbxParentheses->setEditText(brackets);
  const TEnumsOptions options = DecodeEnums(cfg.FieldByName("Enums").AsString());
  cmbSeparator->setCurrentIndex(options.SeparatorIndex);
  cbDefultPad->setChecked(options.PadOneDecimal);
  cboSymbolSearchMode->setCurrentIndex(options.SearchModeIndex);
  cboSymbolSearchMode->setEditText(cboSymbolSearchMode->itemText(options.SearchModeIndex));
  // Bytes may be missing from older settings files: no style then.
  const TField *bytes = cfg.FindField("Bytes");
  StyleFlags = bytes ? StyleFlagsFromBytesText(bytes->AsString()) : 0;
}

void TfTallyset::SetSaved(bool value) {
  if (value == Saved)
    return;
  Saved = value;
  btnSaveData->setEnabled(!value);
}

void TfTallyset::SetStyleFlags(std::uint8_t flags) {
  if (flags == StyleFlags)
    return;
  StyleFlags = flags;
  SetSaved(false);
}

// The first unit of an empty table is a unit while it is being appended, before it is stored.
bool TfTallyset::HasUnit() const {
  return dm && dm->cdsData.Active() &&
         (!dm->cdsData.IsEmpty() || dm->cdsData.State() == TDataSetState::dsInsert);
}

std::string TfTallyset::CurrentUnitName() const {
  return HasUnit() ? dm->cdsData.FieldByName("Name").AsString() : std::string();
}

// The base unit's name, value and symbol cannot be edited here: its value is 1 by definition and
// the other units' values are counted against it. With no unit there is nothing to edit.
void TfTallyset::dbeNameChange() {
  const bool editable = HasUnit() && CurrentUnitName() != BaseUnit;
  Panel1->setEnabled(editable);
  dbeName->setEnabled(editable);
  dbeValue->setEnabled(editable);
}

// Without an open mode there is nothing to add, delete or set: only the Mode button, which can
// make a new mode, stays of use.
void TfTallyset::ShowModeOpen(bool open) {
  for (QWidget *control : std::initializer_list<QWidget *>{btnAddCurr, btnDeleteCurr, pnlSettings})
    control->setEnabled(open);
  dbeNameChange();
}

bool TfTallyset::TextBasedChecked() const { return dbcbTextBased->isChecked(); }

void TfTallyset::dbcbTextBasedClick() {
  luFont->setVisible(!TextBasedChecked());
  lblFont->setVisible(!TextBasedChecked());
  luFontChange();
}

// A symbol drawn in a symbol font is shown in that font while the user edits it.
void TfTallyset::luFontChange() {
  if (TextBasedChecked()) {
    dbeText->setFont(luFont->font());
    return;
  }
  QFont font = dbeText->font();
  font.setFamily(luFont->currentText());
  dbeText->setFont(font);
}

void TfTallyset::dbeTextChange() {
  if (TextBasedChecked()) {
    dbeText->setFont(luFont->font());
    return;
  }
  const TField *fontField = dm && dm->cdsData.Active() ? dm->cdsData.FindField("Font") : nullptr;
  QFont font = dbeText->font();
  font.setFamily(Q(fontField ? fontField->AsString() : std::string()));
  dbeText->setFont(font);
}

// A value is typed as digits and separators only, so it cannot be made negative.
void TfTallyset::dbeValueKeyPress(char32_t &key) {
  const bool digit = key >= U'0' && key <= U'9';
  const bool kept = digit || key == U',' || key == U'.' || key == 8 || key == 3 || key == 22 ||
                    key == 24;
  if (!kept)
    key = 0;
}

void TfTallyset::DBComboBox2KeyPress(char32_t &key) {
  if (key == U'-' || key == U'+')
    key = 0;
}

void TfTallyset::cbxParenthesesChange() {
  const QString text = cbxParentheses->currentText();
  if (text.size() > 2)
    cbxParentheses->setEditText(text.left(2));
  SetSaved(false);
}

void TfTallyset::UserOptionChange() { SetSaved(false); }

void TfTallyset::btnFormatClick() {
  Style->SetFlags(StyleFlags);
  EditTextStyle(*Style);
  SetStyleFlags(Style->Flags());
}

} // namespace config
