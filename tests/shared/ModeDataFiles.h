#pragma once
// Writes small data folders for the data module's tests: the mode list, Categories.Cfg, a mode's
// settings row and its unit table, each as a data packet written by the project's own writer.
#include "dataset/ClientDataSet.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace modedata {

struct TColumn {
  std::string Name;
  TFieldType Type;
  int Size = 0;
};
using TRow = std::vector<TVarValue>;

inline void WriteTable(const std::string &path, const std::vector<TColumn> &columns,
                       const std::vector<TRow> &rows) {
  TClientDataSet table;
  for (const TColumn &column : columns)
    table.FieldDefs().Add(column.Name, column.Type, column.Size);
  table.CreateDataSet();
  for (const TRow &row : rows) {
    table.Append();
    for (std::size_t i = 0; i < row.size(); ++i)
      table.Fields(static_cast<int>(i)).SetValue(row[i]);
    table.Post();
  }
  table.SaveToFile(path);
}

struct TMode {
  std::string FileName;
  std::string DisplayName;
  TVarValue Default;
};

inline void WriteModeList(const std::string &folder, const std::vector<TMode> &modes) {
  std::vector<TRow> rows;
  for (const TMode &mode : modes)
    rows.push_back({mode.FileName, mode.DisplayName, mode.Default, TVarValue()});
  WriteTable(folder + "/Categories.Dat",
             {{"FileName", TFieldType::ftString, 20},
              {"DisplayName", TFieldType::ftString, 40},
              {"Default", TFieldType::ftBoolean},
              {"LastUpdated", TFieldType::ftDateTime}},
             rows);
}

inline void WriteServerPath(const std::string &folder, const std::string &serverPath) {
  WriteTable(folder + "/Categories.Cfg", {{"ServerPath", TFieldType::ftString, 50}}, {{serverPath}});
}

// One mode's settings row; a field left out of the file is marked absent.
struct TSettings {
  TVarValue SearchU = "Irish Pound";
  TVarValue ReplaceU = "Euro";
  TVarValue Append = true;
  TVarValue Digits = 2;
  std::optional<TVarValue> LText = TVarValue("(");
  std::optional<TVarValue> RText = TVarValue(")");
  std::optional<TVarValue> Enums = TVarValue(113);
  std::optional<TVarValue> Bytes = TVarValue();
  TFieldType EnumsType = TFieldType::ftInteger;
};

inline void WriteSettings(const std::string &folder, const std::string &mode, const TSettings &s) {
  std::vector<TColumn> columns = {
      {"Unit", TFieldType::ftString, 14},     {"Base_U", TFieldType::ftString, 20},
      {"Search_U", TFieldType::ftString, 20}, {"Replace_U", TFieldType::ftString, 20},
      {"Append", TFieldType::ftBoolean},      {"Digits_No", TFieldType::ftInteger}};
  TRow row = {"Currency", "Euro", s.SearchU, s.ReplaceU, s.Append, s.Digits};
  auto optional = [&](const char *name, const std::optional<TVarValue> &value, TFieldType type, int size) {
    if (!value)
      return;
    columns.push_back({name, type, size});
    row.push_back(*value);
  };
  optional("LText", s.LText, TFieldType::ftString, 5);
  optional("RText", s.RText, TFieldType::ftString, 5);
  optional("Enums", s.Enums, s.EnumsType, s.EnumsType == TFieldType::ftString ? 10 : 0);
  optional("Bytes", s.Bytes, TFieldType::ftString, 5);
  WriteTable(folder + "/" + mode + ".cfg", columns, {row});
}

struct TUnit {
  std::string Name;
  double Value;
  std::string Text;
  std::string Font = ""; // a symbol of that font's characters; none for a symbol of letters
};

inline void WriteUnits(const std::string &folder, const std::string &mode, const std::vector<TUnit> &units) {
  std::vector<TRow> rows;
  for (const TUnit &unit : units)
    rows.push_back({unit.Name, unit.Value, unit.Font.empty(), unit.Text,
                    unit.Font.empty() ? TVarValue() : TVarValue(unit.Font), true});
  WriteTable(folder + "/" + mode + ".dat",
             {{"Name", TFieldType::ftString, 40},
              {"Value", TFieldType::ftCurrency},
              {"Text_Based", TFieldType::ftBoolean},
              {"Text", TFieldType::ftString, 14},
              {"Font", TFieldType::ftString, 25},
              {"Preceding", TFieldType::ftBoolean}},
             rows);
}

// A complete data folder: Currency (the default) and Length, single-user unless a server is named.
// The tag marks the base units, to tell a server's files from the local ones.
inline void WriteDataFolder(const std::string &folder, const std::string &serverPath = "",
                            const std::string &tag = "") {
  std::filesystem::create_directories(folder);
  WriteServerPath(folder, serverPath);
  WriteModeList(folder, {{"Currency", "Currencies", true}, {"Length", "Lengths", false}});
  WriteSettings(folder, "Currency", {});
  WriteUnits(folder, "Currency", {{"Euro" + tag, 1, "EUR"}, {"Irish Pound", 0.787564, "IR£"}});
  TSettings length;
  length.SearchU = "Foot";
  length.ReplaceU = "metre";
  length.Enums = TVarValue(213);
  WriteSettings(folder, "Length", length);
  WriteUnits(folder, "Length", {{"metre" + tag, 1, "m"}, {"Foot", 3.28084, "ft"}});
}

} // namespace modedata
