#include "config/dmuTallyset.h"

#include "sysutils/Exceptions.h"
#include "sysutils/Format.h"
#include "shared/ModeFiles.h"
#include "sysutils/TextUtils.h"
#include "ui/UiPorts.h"

#include <filesystem>
#include <optional>
#include <system_error>

namespace config {

namespace {

// What a unit record lacks, in the words of the message, and where the user fixes it.
struct TMissingItem {
  const char *Item;
  TUnitEditor Editor;
};

bool IsBlank(const TField &field) {
  return Trim(field.AsString()).empty();
}

// The checks run in this order and the first failure is the one reported, so the user fixes one
// thing at a time, from the top of the editor down.
std::optional<TMissingItem> FindMissingItem(TClientDataSet &table) {
  const TField &value = table.FieldByName("Value");
  if (IsBlank(table.FieldByName("Name")))
    return TMissingItem{"name ", TUnitEditor::Name};
  if (value.IsNull())
    return TMissingItem{"value ", TUnitEditor::Value};
  if (value.AsFloat() == 0)
    return TMissingItem{"value other then 0 ", TUnitEditor::Value};
  if (IsBlank(table.FieldByName("Text")))
    return TMissingItem{"text ", TUnitEditor::Text};
  if (!table.FieldByName("Text_Based").AsBoolean() && IsBlank(table.FieldByName("Font")))
    return TMissingItem{"font ", TUnitEditor::Font};
  return std::nullopt;
}

bool FileExists(const std::string &path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// An empty folder would make the suffixes absolute paths in the root folder: it holds nothing.
bool DataFilesExist(const std::string &DataPath, const std::string &DataFileName,
                    const std::string &SettingsFileName) {
  return !DataPath.empty() && FileExists(DataPath + DataFileName) && FileExists(DataPath + SettingsFileName);
}

struct TUnitField {
  const char *Name;
  bool (*KindFits)(TFieldType);
};

bool IsBooleanKind(TFieldType type) {
  return type == TFieldType::ftBoolean;
}

const TUnitField UnitFields[] = {{"Name", IsTextKind}, {"Value", IsFloatKind}, {"Text_Based", IsBooleanKind},
                                 {"Text", IsTextKind}, {"Font", IsTextKind},   {"Preceding", IsBooleanKind}};

// The fields the editors and the checks rely on, by name and kind; other fields may come along.
std::string UnitLayoutFault(const TClientDataSet &table) {
  for (const TUnitField &wanted : UnitFields) {
    const int index = table.FieldDefs().IndexOf(wanted.Name);
    if (index < 0)
      return Format("field \"%s\" is missing", {wanted.Name});
    const TFieldType type = table.FieldDefs().Items(index).DataType();
    if (!wanted.KindFits(type))
      return Format("field \"%s\" is of kind %s", {wanted.Name, std::string(FieldKindName(type))});
  }
  return {};
}

// Loading the same table again must not find the index of the previous load in the way.
void MakeNameIndex(TClientDataSet &table, const std::string &fields) {
  if (table.IndexDefs().Find("Name") != nullptr)
    table.DeleteIndex("Name");
  table.AddIndex("Name", fields, ixCaseInsensitive);
  table.SetIndexName("Name");
}

} // namespace

TdmTallyset::TdmTallyset() {
  DeclareUnitFields(cdsData);
  cdsData.BeforePost = [this](TClientDataSet &table) { cdsDataBeforePost(table); };
  // The mode list is not among them: switching or listing modes is no change to save.
  for (TDataSource *source : {&dsInit, &dsData, &dsSettings})
    source->OnStateChange = [this](TDataSource &s) { dsInitStateChange(s); };
}

TdmTallyset::~TdmTallyset() = default;

void TdmTallyset::DeclareUnitFields(TClientDataSet &table) {
  TFieldDefs &defs = table.FieldDefs();
  defs.Clear();
  defs.Add("Name", TFieldType::ftString, 40);
  defs.Add("Value", TFieldType::ftCurrency);
  defs.Add("Text_Based", TFieldType::ftBoolean);
  defs.Add("Text", TFieldType::ftString, 14);
  defs.Add("Font", TFieldType::ftString, 25);
  defs.Add("Preceding", TFieldType::ftBoolean);
}

bool TdmTallyset::IsEditing(const TClientDataSet &table) {
  return table.State() == TDataSetState::dsEdit || table.State() == TDataSetState::dsInsert;
}

void TdmTallyset::LoadUnits(const std::string &fileName) {
  cdsData.LoadFromFile(fileName);
  if (const std::string fault = UnitLayoutFault(cdsData); !fault.empty()) {
    cdsData.Close();
    throw EDatabaseError(BaseFileName(fileName) + ": not a unit table: " + fault);
  }
  MakeNameIndex(cdsData, "Name;Text");
}

void TdmTallyset::LoadCategories(const std::string &fileName) {
  cdsCategories.LoadFromFile(fileName);
  MakeNameIndex(cdsCategories, "DisplayName");
}

bool TdmTallyset::FindDataFiles(const std::string &ProgramFolder, const std::string &DataFileName,
                                std::string &DataPath, const std::string &SettingsFileName) {
  while (!DataFilesExist(DataPath, DataFileName, SettingsFileName)) {
    if (!OnAskDataFolder || !OnAskDataFolder()) {
      // The folder typed before giving up was never found to hold the data: it is not kept.
      cdsInit.Cancel();
      return false;
    }
    if (IsEditing(cdsInit))
      cdsInit.Post();
    DataPath = cdsInit.FieldByName("ServerPath").AsString();
    // The next start reads the same file, so it begins with the folder the user typed.
    cdsInit.SaveToFile(JoinPath(ProgramFolder, "Valutrix.sin"));
  }
  return true;
}

void TdmTallyset::cdsDataBeforePost(TClientDataSet &table) {
  const std::optional<TMissingItem> missing = FindMissingItem(table);
  if (!missing)
    return;
  MessageDlg(Format("You have to enter a %s!", {missing->Item}), TMsgDlgType::mtInformation, mbOK);
  if (OnFocusEditor)
    OnFocusEditor(missing->Editor);
  Abort();
}

void TdmTallyset::dsInitStateChange(TDataSource &) {
  if (OnSetSaved)
    OnSetSaved(false);
}

TdmTallyset::TBeforePostDetached::TBeforePostDetached(TdmTallyset &module)
    : FModule(module), FPrevious(std::move(module.cdsData.BeforePost)) {
  FModule.cdsData.BeforePost = nullptr;
}

TdmTallyset::TBeforePostDetached::~TBeforePostDetached() {
  FModule.cdsData.BeforePost = std::move(FPrevious);
}

std::string ProgramFolderOf(std::string ExeName) {
  while (ExeName.size() > 1) {
    const char last = ExeName.back();
    ExeName.pop_back();
    if (last == PathDelim)
      break;
  }
  return ExeName;
}

std::string GetProgramFolder() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec)
    throw Exception("The program's own file cannot be found: " + ec.message());
  return ProgramFolderOf(exe.string());
}

} // namespace config
