#pragma once
// The data module through which the calculator and the add-ins reach the data folder: it finds the
// local data folder, tells a single-user installation from a shared one, copies the files from the
// server folder in a shared one, opens the mode list and the current mode's settings and units,
// and hands the settings to its owner through OnSettings.
#include <functional>
#include <string>

#include "dataset/ClientDataSet.h"
#include "shared/DMConfigRec.h"
#include "dataset/DataSource.h"
#include "sysutils/DateTime.h"
#include "sysutils/Exceptions.h"

// Every failed load of the data files.
class EAmtDataLoadError : public Exception {
public:
  using Exception::Exception;
};

class TdmEuro {
public:
  using TSettingsEvent = std::function<void(TDMConfigRec &)>;

  TdmEuro(); // dmEuroCreate
  TdmEuro(const TdmEuro &) = delete;
  TdmEuro &operator=(const TdmEuro &) = delete;

  TClientDataSet cdsCFG; // the current mode's settings row; starts as the built-in table
  TClientDataSet cdsDAT; // the current mode's units, ordered by Name then Text
  TDataSource dsCFG{&cdsCFG};
  TDataSource dsDAT{&cdsDAT};
  TClientDataSet cdsCat;    // the mode list, ordered by DisplayName
  TClientDataSet cdsCatCfg; // Categories.Cfg

  // The unit table's persistent fields, bound at every load of the local unit table; null until
  // the first successful load and after a failed one.
  TField *cdsDATName = nullptr;
  TField *cdsDATValue = nullptr;
  TField *cdsDATText_Based = nullptr;
  TField *cdsDATText = nullptr;
  TField *cdsDATFont = nullptr;
  TField *cdsDATPreceding = nullptr;

  TSettingsEvent OnSettings;
  std::string ServerFolder;
  std::string LocalPath;
  std::string InstallKind;
  TDateTime LoadTime = 0;
  std::string ModeDisplayName;

  void LoadData();
  void RefreshData();
  void LoadModeData();

private:
  void OpenCategories();
  std::string FindDefaultMode();
  void FetchModeFiles();
  void CopyModeFilesFromServer();
  void OpenModeFiles();
  void ReadSettings();
  void BindUnitFields();
  void UnbindUnitFields();
  static void SetNameIndex(TClientDataSet &table, const std::string &fields);
  void LocateCurrentMode();
  std::string ModeFile(const std::string &folder, const char *ext) const;
  [[noreturn]] void RaiseLoadError() const;
};

// The built-in settings table the settings component holds before a mode is loaded.
void CreateBuiltInSettings(TClientDataSet &table);
