#pragma once
// The configuration window "Configuration": the user edits the units of the current mode (name,
// value, symbol), adds and deletes units, switches, creates and deletes modes through the mode
// selector, changes the base unit, edits the settings the other programs read and saves it all
// back to the data files.
//
// The window works on the tables of the data module; the program makes the module and the
// dialogs after the window and hands them over before the window is first shown, which loads
// the data.
//
// Where the program's folder is: the folder of the running program, unless ProgramFolderOverride
// names another (tests run the window on a temporary installation that way).
#include <QIcon>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TDBGrid;
class TDBLookupComboBox;
class TTextStyleFlags;
class TfrmCatSelect;

namespace config {

class TdmTallyset;
class TfAdvanced;
class TfChangeBase;
class TfNewCurrency;
enum class TUnitEditor;

// The dialogs the window shows; made once by the program, not owned by the window.
struct TTallysetDialogs {
  TfAdvanced *Advanced = nullptr;
  TfNewCurrency *NewCurrency = nullptr;
  TfChangeBase *ChangeBase = nullptr;
  TfrmCatSelect *ModeSelector = nullptr;
};

class TfTallyset : public QWidget {
  Q_OBJECT
public:
  explicit TfTallyset(QWidget *parent = nullptr);
  ~TfTallyset() override;
  TfTallyset(const TfTallyset &) = delete;
  TfTallyset &operator=(const TfTallyset &) = delete;

  // Binds the controls to the module's tables and takes its change notices.
  void SetDataModule(TdmTallyset *dataModule);
  void SetDialogs(const TTallysetDialogs &dialogs) { FDialogs = dialogs; }

  // Controls of the unit editor, with the names, captions and roles users and tests know.
  QPushButton *btnModeSelect;
  QLabel *lblCategory;
  QLabel *lblUnit;
  TDBGrid *DBGrid1;
  QLabel *lblUName;
  TDBEdit *dbeName;
  QLabel *Label3;
  TDBEdit *dbeValue;
  QPushButton *btnAddCurr;
  QPushButton *btnDeleteCurr;
  QLabel *lblUSymbol;
  QFrame *Panel1;
  TDBCheckBox *dbcbTextBased;
  QLabel *lblText;
  TDBEdit *dbeText;
  QLabel *lblFont;
  TDBComboBox *luFont;
  TDBCheckBox *DBCheckBox4; // "Precedes Number", hidden
  QPushButton *btnMoreLess;
  QPushButton *BitBtn2;      // "About"
  QToolButton *SpeedButton1; // "Help"
  QPushButton *btnSaveData;
  QPushButton *BitBtn1;      // "Close"

  // The global settings panel.
  QFrame *pnlSettings;
  QLabel *Label13;
  QLabel *lblBaseUnit;
  TDBEdit *DBEdit3;
  QPushButton *btnChangeBase;
  QPushButton *btnAdvanced;
  QLabel *lblSearchUnit;
  TDBLookupComboBox *DBLookupComboBox2;
  QLabel *lblReplaceUnit;
  TDBLookupComboBox *DBLookupComboBox3;
  QLabel *Label12;
  TDBEdit *dbeDataPath;
  TDBCheckBox *dbcbAppend;
  QCheckBox *cbDefultPad;
  QLabel *lblParentheses;
  QComboBox *cbxParentheses;
  QLabel *lblDecimals;
  TDBComboBox *DBComboBox2;
  QLabel *lblSearchMode;
  QComboBox *cboSymbolSearchMode;
  QLabel *lblSeparator;
  QComboBox *cmbSeparator;
  QPushButton *btnFormat;
  TDBCheckBox *DBCheckBox3; // "Enable Auto Update", hidden
  TDBCheckBox *DBCheckBox2; // "Default Preceding", hidden
  QPushButton *btnSaveSettings; // "Save Global Settings", hidden

  // The window's state.
  std::string ProgramFolderOverride; // empty: the running program's folder
  std::string ProgramFolder;
  std::string DataPath;
  std::string DataFileName;     // "/<mode>.dat", appended to DataPath
  std::string SettingsFileName; // "/<mode>.cfg"
  bool ServerInstall = false;
  std::string BaseUnit;
  std::string UnitLabel;
  std::uint8_t StyleFlags = 0;
  std::unique_ptr<TTextStyleFlags> Style;
  bool SettingsShown = false;
  int WindowHeight = 296;            // of the whole window, title bar and borders included
  static constexpr int NonClientHeight = 26; // the title bar and borders the design allowed for
  bool Saved = false;
  int HelpContext = 4000;
  QIcon GlyphMore, GlyphLess;

  // True once the start-up load failed; the window then closes and the program ends.
  bool StartupFailed() const { return FStartupFailed; }

  // Operations and handlers; Qt's signals call the handlers through the application's guard.
  void FormCreate();
  void FormShow();
  void ApplyHeight();
  void LoadAll();
  void ReadInitFile();
  void LoadModeList();
  bool OpenMode(); // false: the user gave up looking for the mode's files
  bool AskDataFolder(); // the missing-data dialog; true when the user gave a folder
  void ShowSettings();
  void SetSaved(bool value);
  void SetStyleFlags(std::uint8_t flags);
  void dbeNameChange();
  void dbcbTextBasedClick();
  void luFontChange();
  void dbeTextChange();
  void dbeValueKeyPress(char32_t &key);
  void DBComboBox2KeyPress(char32_t &key);
  void cbxParenthesesChange();
  void UserOptionChange();
  void btnFormatClick();
  void btnAddCurrClick();
  void btnDeleteCurrClick();
  void btnSaveDataClick();
  void btnSaveSettingsClick();
  void btnModeSelectClick();
  void FormCloseQuery(bool &CanClose);
  void btnMoreLessClick();
  void btnAdvancedClick();
  void btnChangeBaseClick();
  void BitBtn2Click();
  void SpeedButton1Click();

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

private:
  void CreateControls();
  void CreateUnitEditor();
  void CreateSymbolPanel();
  void CreateButtons();
  void CreateSettingsPanel();
  void CreateSettingsLists();
  void CreateSettingsOptions();
  void CreateHiddenControls();
  void SetTabOrder();
  void ShowModeOpen(bool open);
  void CloseWithoutMode();
  void ConnectHandlers();
  void ConnectOptionHandlers();
  void BindControls();
  void FocusEditor(TUnitEditor editor);
  void ShowModeCaption(const std::string &displayName);
  bool HasUnit() const;
  std::string CurrentUnitName() const;
  bool TextBasedChecked() const;
  void AddUnitRecord(const std::string &name);
  void StoreUserOptions();
  void SwitchMode(const std::string &displayName, const std::string &fileName);
  void ReopenMode(const std::string &fileName);
  void OpenAndShowMode();
  void CancelUnsavedEdits();
  void ChooseStartMode();

  TdmTallyset *dm = nullptr; // not owned: made by the program after the window
  TTallysetDialogs FDialogs;
  std::string FModeDisplayName;
  bool FStartupFailed = false;
};

} // namespace config
