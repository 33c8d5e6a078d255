#pragma once
// The work behind the spreadsheet add-in's automation object: it owns the data module and a
// conversion engine, keeps the user's choices between calls, shows the options dialog, converts
// cell texts and rewrites number formats. It never touches a sheet: texts in, texts out.
// The dialogs come through INsConverterDialogs, so this unit needs no window system.
#include "shared/DMConfigRec.h"
#include "shared/dmuNumisel.h"
#include "shared/zelEuroConvert.h"

#include <cstdint>
#include <memory>
#include <string>

class INsConverterDialogs {
public:
  virtual ~INsConverterDialogs() = default;
  // The options dialog; true when the user pressed OK, the four choices then hold the new ones.
  virtual bool ShowConverterOptions(TDMConfigRec &settings, bool &showOptions, std::uint8_t &convertMode,
                                    bool &convertDependencies, std::uint8_t &symbolMode,
                                    tZelEuroConvert &converter, TdmEuro &dataModule) = 0;
  // The question asked before a row or column is inserted; true for Yes.
  virtual bool AskInsertRowCol() = 0;
};

class TNsConverterComFrame {
public:
  explicit TNsConverterComFrame(INsConverterDialogs &dialogs);
  ~TNsConverterComFrame();
  TNsConverterComFrame(const TNsConverterComFrame &) = delete;
  TNsConverterComFrame &operator=(const TNsConverterComFrame &) = delete;

  // Declared before Converter: the engine goes first when the frame is freed.
  std::unique_ptr<TdmEuro> DataModule;
  std::unique_ptr<tZelEuroConvert> Converter;
  TDMConfigRec ModeSettings;
  bool ShowOptions = true;
  std::int16_t Canceled = 0; // 0 false, -1 true
  bool ConvertDependencies = true;
  std::uint8_t SymbolMode = 1;  // 1 replace the symbols of the cell's format, 2 a new currency format
  std::uint8_t ConvertMode = 0; // 0 "Convert Selection", 1 "Create New Sheet", 2 "Insert A New Row/Column"

  void ApplySettings(const TDMConfigRec &rec) { ModeSettings = rec; }
  void Load();
  void Reload();
  void SelectCurrency();
  std::string ConvertIt(const std::string &text);
  std::string GetExcelFormat(const std::string &format) const;
  std::string CurrSymbol() const { return Converter->ToSymbol(); }
  static bool IsValidConvertFormat(const std::string &format);
  bool InsetRowColDialog() { return FDialogs.AskInsertRowCol(); }

private:
  INsConverterDialogs &FDialogs;

  bool ShowOptionsDialog();
};
