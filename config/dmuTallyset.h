#pragma once
// The configuration program's data module: the tables the window and its dialogs edit, the checks
// a unit record must pass before it is stored, the search for a data folder that really holds the
// current mode's files, and the notice that there is something to save.
#include <functional>
#include <memory>
#include <string>

#include "dataset/ClientDataSet.h"
#include "dataset/DataSource.h"

namespace config {

// The unit editors the record checks move the focus to.
enum class TUnitEditor { Name, Value, Text, Font };

class TdmTallyset {
public:
  TdmTallyset();
  ~TdmTallyset();
  TdmTallyset(const TdmTallyset &) = delete;
  TdmTallyset &operator=(const TdmTallyset &) = delete;

  TClientDataSet cdsInit;          // Valutrix.sin in the program folder
  TClientDataSet cdsCategories;    // Categories.Dat in the data path
  TClientDataSet cdsCategoriesCfg; // Categories.Cfg in the data path
  TClientDataSet cdsData;          // the current mode's units (declared fields, see below)
  TClientDataSet cdsSettings;      // the current mode's settings record
  TDataSource dsInit{&cdsInit};
  TDataSource dsCategories{&cdsCategories};
  TDataSource dsData{&cdsData};
  TDataSource dsSettings{&cdsSettings};

  // Set by the window: SetSaved(false) on a state change of cdsInit, cdsData or cdsSettings, and
  // moving the focus to an editor when a unit record is refused.
  std::function<void(bool)> OnSetSaved;
  std::function<void(TUnitEditor)> OnFocusEditor;
  // Set by the window: asks the user for the folder that holds the data (the missing-data dialog,
  // which edits cdsInit's ServerPath); true when the user gave one, false when they gave up. The
  // module itself holds no window.
  std::function<bool()> OnAskDataFolder;

  // cdsData's declared fields in their order: Name (string 40), Value (currency), Text_Based,
  // Text (string 14), Font (string 25), Preceding.
  static void DeclareUnitFields(TClientDataSet &table);
  // True while the table's record is being edited or inserted, so a store is due.
  static bool IsEditing(const TClientDataSet &table);

  // Loads the unit table and makes the case-insensitive "Name" index on "Name;Text" active. A file
  // without the six unit fields (or with one of another kind) is refused: the table is closed
  // and EDatabaseError names the file and the field.
  void LoadUnits(const std::string &fileName);
  // Loads the mode list and makes the case-insensitive "Name" index on "DisplayName" active.
  void LoadCategories(const std::string &fileName);

  // True once DataPath + DataFileName and DataPath + SettingsFileName both exist; asks the user for
  // another folder (TfCantFindData) until they do, or returns false when the user gives up.
  bool FindDataFiles(const std::string &ProgramFolder, const std::string &DataFileName, std::string &DataPath,
                     const std::string &SettingsFileName);

  // Handlers.
  void cdsDataBeforePost(TClientDataSet &table); // refuses a bad unit record with EAbort
  void dsInitStateChange(TDataSource &source);

  // The before-post check is detached while a caller stores records that would not pass; the
  // guard puts it back when it goes out of scope, also on failure.
  class TBeforePostDetached {
  public:
    explicit TBeforePostDetached(TdmTallyset &module);
    ~TBeforePostDetached();

  private:
    TdmTallyset &FModule;
    TClientDataSet::TDataSetNotifyEvent FPrevious; // put back as it was, so guards may nest
  };
};

// The folder that holds the running program's file, without a trailing separator.
std::string GetProgramFolder();
// The same for any program file: characters are taken off the end up to and including the last
// separator, but one character always stays ("/prog" gives "/").
std::string ProgramFolderOf(std::string ExeName);

} // namespace config
