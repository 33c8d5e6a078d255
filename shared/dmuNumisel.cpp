/*
 * Loads the data module's tables: the mode list and its configuration, then the current mode's
 * settings and unit files. When the configuration names a server folder, these files are first
 * copied from the server folder over the local ones. LoadData starts from the default mode,
 * RefreshData keeps the current one, and LoadModeData reloads only the mode files; each turns any
 * failure into one load error. FetchModeFiles uses the InstallKind, ServerFolder and mode-list row
 * that OpenCategories leaves. The unit fields are let go before each table load and bound again
 * afterwards, and ReadSettings hands the settings to OnSettings as one record.
 */
#include "shared/dmuNumisel.h"

#include "sysutils/Encoding.h"
#include "sysutils/Format.h"
#include "shared/InstallFolder.h"
#include "shared/ModeFiles.h"
#include "dataset/PacketDates.h"
#include "shared/StyleFlagsText.h"
#include "ui/UiPorts.h"

namespace {

constexpr const char *CRLF = "\r\n";

std::string TimeNow() {
  return TimeToStr(Now());
}

int DigitValue(char c) {
  // Any other character, a letter or a space, raises EConvertError. ReadSettings lets it pass, so
  // a malformed Enums field fails the whole load.
  if (c < '0' || c > '9')
    throw EConvertError(Format("'%s' is not a digit", {c}));
  return c - '0';
}

// The style flags byte of the settings field Bytes; 0 when the field is missing, blank or
// unreadable (a value of another type that cannot be written as text).
std::uint8_t ReadStyleFlags(TClientDataSet &cfg) {
  try {
    TField *bytes = cfg.FindField("Bytes");
    return bytes && !bytes->IsNull() ? StyleFlagsFromBytesText(bytes->AsString()) : 0;
  } catch (const Exception &) {
    return 0;
  }
}

// Cuts at a whole character, not at a byte: a text starting with a multi-byte UTF-8 character
// keeps all its bytes. An empty text gives an empty text.
std::string FirstCharacter(const std::string &text) {
  std::u32string chars = Utf8ToU32(text);
  return chars.empty() ? std::string() : U32ToUtf8(chars.substr(0, 1));
}

// LastUpdated is stored to the millisecond, so two moments are the same when their stored forms
// are; comparing the doubles themselves would see a difference after every round trip.
bool SameMoment(TDateTime a, TDateTime b) {
  return DateTimeToPacketDateTime(a) == DateTimeToPacketDateTime(b);
}

} // namespace

// Gives the settings table its fields and one row of built-in values, so the module holds settings
// before any load.
void CreateBuiltInSettings(TClientDataSet &table) {
  TFieldDefs &defs = table.FieldDefs();
  defs.Clear();
  for (const char *name : {"Unit", "U_Symbol", "U_Name"})
    defs.Add(name, TFieldType::ftString, 14);
  for (const char *name : {"Base_U", "Search_U", "Replace_U"})
    defs.Add(name, TFieldType::ftString, 20);
  defs.Add("Append", TFieldType::ftBoolean);
  defs.Add("ServerPath", TFieldType::ftString, 50);
  defs.Add("Last_UD", TFieldType::ftDateTime);
  defs.Add("Default_Preceding", TFieldType::ftBoolean);
  defs.Add("Auto_Update", TFieldType::ftBoolean);
  defs.Add("Digits_No", TFieldType::ftInteger);
  table.CreateDataSet();
  table.Append();
  table.FieldByName("Unit").SetAsString("Currency");
  table.FieldByName("U_Symbol").SetAsString("Symbol");
  table.FieldByName("U_Name").SetAsString("Name");
  table.FieldByName("Base_U").SetAsString("Euro");
  table.FieldByName("Search_U").SetAsString("Irish Pound");
  table.FieldByName("Replace_U").SetAsString("Euro");
  table.FieldByName("Append").SetAsBoolean(true);
  table.FieldByName("ServerPath").SetAsString("//fileserver/valutrix/data");
  table.FieldByName("Last_UD").SetAsDateTime(EncodeDate(1998, 5, 12) + EncodeTime(15, 34, 30, 680));
  table.FieldByName("Default_Preceding").SetAsBoolean(true);
  table.FieldByName("Auto_Update").SetAsBoolean(true);
  table.FieldByName("Digits_No").SetAsInteger(2);
  table.Post();
}

TdmEuro::TdmEuro() {
  CreateBuiltInSettings(cdsCFG);
  // ReadSettings skips the call until an owner sets a handler.
  OnSettings = nullptr;
  // Read once, here; every later local path is joined onto this folder.
  LocalPath = GetInstallFolder();
}

void TdmEuro::RaiseLoadError() const {
  // Each load's catch-all ends here, so a caller sees one exception type whatever failed.
  throw EAmtDataLoadError(TimeNow() + CRLF + CRLF + "Error :" + CRLF + CRLF +
                          "Cannot open local data :" + LocalPath + CRLF + CRLF + "Exiting !!");
}

std::string TdmEuro::ModeFile(const std::string &folder, const char *ext) const {
  // For example, folder /data, mode Rates and ext cfg give /data/Rates.cfg. An unsafe mode name
  // raises EUnsafeFileName.
  return ModeFilePath(folder, CurrentModeFile(), ext);
}

void TdmEuro::LoadData() {
  // Taken before anything loads: FetchModeFiles compares it with the mode's LastUpdated and stamps
  // it after a copy.
  LoadTime = Now();
  try {
    OpenCategories();
    // The default mode becomes the process-wide current mode before its files are fetched, since
    // ModeFile reads it.
    SetCurrentModeFile(FindDefaultMode());
    FetchModeFiles();
    OpenModeFiles();
    ReadSettings();
  } catch (...) {
    RaiseLoadError();
  }
}

void TdmEuro::RefreshData() {
  LoadTime = Now();
  try {
    OpenCategories();
    // Keeps the mode already current, and moves the reloaded mode list to its row, so that the
    // LastUpdated read next is that mode's.
    LocateCurrentMode();
    FetchModeFiles();
    OpenModeFiles();
  } catch (...) {
    RaiseLoadError();
  }
}

// Sets no LoadTime and opens no mode list: it works from what the last LoadData or RefreshData
// left.
void TdmEuro::LoadModeData() {
  try {
    FetchModeFiles();
    OpenModeFiles();
    ReadSettings();
  } catch (...) {
    RaiseLoadError();
  }
}

void TdmEuro::OpenCategories() {
  const std::string localCfg = JoinPath(LocalPath, "Categories.Cfg");
  try {
    // Only this first read gets its own message; a later failure reaches the caller's catch-all.
    cdsCatCfg.LoadFromFile(localCfg);
  } catch (const Exception &) {
    throw EAmtDataLoadError(Format("%s%s%sCannot open local configuration file %s %s%sExiting !!",
                                   {TimeNow(), CRLF, CRLF, localCfg, CRLF, CRLF}));
  }
  ServerFolder = cdsCatCfg.FieldByName("ServerPath").AsString();
  // An empty ServerPath means a single installation, read wholly from the local folder. Otherwise
  // the server's Categories files are read and saved over the local ones.
  InstallKind = ServerFolder.empty() ? "Single" : "Server";
  if (InstallKind == "Single") {
    cdsCatCfg.LoadFromFile(localCfg);
    cdsCat.SetIndexName("");
    cdsCat.LoadFromFile(JoinPath(LocalPath, "Categories.Dat"));
  } else {
    cdsCatCfg.Close();
    cdsCatCfg.LoadFromFile(JoinPath(ServerFolder, "Categories.Cfg"));
    cdsCatCfg.SaveToFile(localCfg);
    cdsCat.Close();
    cdsCat.SetIndexName("");
    cdsCat.LoadFromFile(JoinPath(ServerFolder, "Categories.Dat"));
    cdsCat.SaveToFile(JoinPath(LocalPath, "Categories.Dat"));
  }
  SetNameIndex(cdsCat, "DisplayName");
}

std::string TdmEuro::FindDefaultMode() {
  // Takes the first row marked Default, and the first row of all when none is.
  if (!cdsCat.Locate("Default", TVarValue(true)))
    cdsCat.First();
  ModeDisplayName = cdsCat.FieldByName("DisplayName").AsString();
  return cdsCat.FieldByName("FileName").AsString();
}

void TdmEuro::LocateCurrentMode() {
  cdsCat.Locate("FileName", TVarValue(CurrentModeFile()), loCaseInsensitive);
}

void TdmEuro::FetchModeFiles() {
  // An unusable mode name is a load error, not a failed copy: nothing may be joined into a path.
  CheckModeFileName(CurrentModeFile());
  // A single installation has nothing to fetch; only the name check applies.
  if (InstallKind != "Server")
    return;
  TField &lastUpdated = cdsCat.FieldByName("LastUpdated");
  // No copy when this mode was already copied at this LoadTime. A null LastUpdated always leads to
  // a copy.
  if (!lastUpdated.IsNull() && SameMoment(lastUpdated.AsDateTime(), LoadTime))
    return;
  try {
    CopyModeFilesFromServer();
  } catch (const std::exception &) {
    cdsCat.Cancel(); // a refused post must not leave the mode list in edit state
    ShowMessage(TimeNow() + CRLF + CRLF + "Cannot update data:" + CRLF + CRLF +
                "Cannot open server data :" + ServerFolder + CRLF + CRLF + "Using local copy");
  }
}

void TdmEuro::CopyModeFilesFromServer() {
  UnbindUnitFields();
  cdsCFG.Close();
  // Each server file is saved over its local copy. cdsDAT is closed again, since OpenModeFiles
  // reloads it from the local file.
  cdsCFG.LoadFromFile(ModeFile(ServerFolder, "cfg"));
  cdsCFG.SaveToFile(ModeFile(LocalPath, "cfg"));
  cdsDAT.SetIndexName("");
  cdsDAT.Close();
  cdsDAT.LoadFromFile(ModeFile(ServerFolder, "dat"));
  cdsDAT.SaveToFile(ModeFile(LocalPath, "dat"));
  cdsDAT.Close();
  // Stamped only after every copy succeeded; a failure before this leaves LastUpdated as it was.
  cdsCat.Edit();
  cdsCat.FieldByName("LastUpdated").SetAsDateTime(LoadTime);
  cdsCat.Post();
}

void TdmEuro::OpenModeFiles() {
  UnbindUnitFields();
  cdsCFG.Close();
  cdsCFG.LoadFromFile(ModeFile(LocalPath, "cfg"));
  cdsDAT.SetIndexName("");
  cdsDAT.Close();
  cdsDAT.LoadFromFile(ModeFile(LocalPath, "dat"));
  // Bound only after the unit table loaded. After a failed load the fields stay null, and
  // CurrentUnit reports no unit.
  BindUnitFields();
  SetNameIndex(cdsDAT, "Name;Text");
}

// The index named "Name" that readers see the table in, case-insensitively.
void TdmEuro::SetNameIndex(TClientDataSet &table, const std::string &fields) {
  // An index of the same name is dropped first, so the name can be added again after each reload.
  if (table.IndexDefs().Find("Name"))
    table.DeleteIndex("Name");
  table.AddIndex("Name", fields, ixCaseInsensitive);
  table.SetIndexName("Name");
}

// A load replaces the table's fields, so the unit fields are let go before it and bound again
// only once the local unit table is open: after a failed load they are null, never dangling.
void TdmEuro::UnbindUnitFields() {
  cdsDATName = cdsDATValue = cdsDATText_Based = cdsDATText = cdsDATFont = cdsDATPreceding = nullptr;
}

void TdmEuro::BindUnitFields() {
  // All six are looked up before any pointer is set, so a failed lookup leaves every pointer null,
  // never half bound.
  TField &name = cdsDAT.FieldByName("Name");
  TField &value = cdsDAT.FieldByName("Value");
  TField &textBased = cdsDAT.FieldByName("Text_Based");
  TField &text = cdsDAT.FieldByName("Text");
  TField &font = cdsDAT.FieldByName("Font");
  TField &preceding = cdsDAT.FieldByName("Preceding");
  cdsDATName = &name;
  cdsDATValue = &value;
  cdsDATText_Based = &textBased;
  cdsDATText = &text;
  cdsDATFont = &font;
  cdsDATPreceding = &preceding;
}

void TdmEuro::ReadSettings() {
  TDMConfigRec config;
  config.SearchUnit = cdsCFG.FieldByName("Search_U").AsString();
  config.ReplaceUnit = cdsCFG.FieldByName("Replace_U").AsString();
  config.Decimals = cdsCFG.FieldByName("Digits_No").AsInteger();
  // Append true gives 0, append; false gives 1, replace.
  config.DefaultAction = cdsCFG.FieldByName("Append").AsBoolean() ? 0 : 1;
  config.Parentheses = FirstCharacter(cdsCFG.FieldByName("LText").AsString()) +
                       FirstCharacter(cdsCFG.FieldByName("RText").AsString());
  config.InstallKind = InstallKind;
  // The padding lets a short or empty Enums read as zeros. For example, "" gives SeparatorStyle
  // -1, no padding and search mode -1, which is turned into 2. "213" gives 1, padding on, and 2.
  const std::string enums = cdsCFG.FieldByName("Enums").AsString() + "00000";
  config.SeparatorStyle = DigitValue(enums[0]) - 1;
  config.PadOneDecimal = enums[1] != '0';
  int searchMode = DigitValue(enums[2]) - 1;
  config.SymbolSearchMode = static_cast<std::uint8_t>(searchMode < 0 || searchMode > 2 ? 2 : searchMode);
  // Unlike the fields above, a missing Bytes field is no error; it reads as 0.
  config.StyleFlags = ReadStyleFlags(cdsCFG);
  if (OnSettings)
    OnSettings(config);
}
