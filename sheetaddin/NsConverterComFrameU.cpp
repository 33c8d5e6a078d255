/*
 * Implements the conversion frame that the automation object and batch runs use. The constructor
 * makes the data module and the engine, and the data module's settings callback copies each record
 * it reports into ModeSettings. ConvertIt may show the options dialog, which can overwrite the
 * frame's choice fields. It then hands the text to the engine and returns the engine's text.
 */
#include "sheetaddin/NsConverterComFrameU.h"

#include "sheetaddin/CurrencySymbols.h"
#include "ui/UiPorts.h"

TNsConverterComFrame::TNsConverterComFrame(INsConverterDialogs &dialogs)
    : DataModule(std::make_unique<TdmEuro>()), Converter(std::make_unique<tZelEuroConvert>()),
      FDialogs(dialogs) {
  // Each settings record the data module reports replaces ModeSettings as a whole.
  DataModule->OnSettings = [this](TDMConfigRec &rec) { ApplySettings(rec); };
}

TNsConverterComFrame::~TNsConverterComFrame() {
  // The engine is freed before the data module.
  Converter.reset();
  DataModule.reset();
}

void TNsConverterComFrame::Load() { DataModule->LoadData(); }

void TNsConverterComFrame::Reload() {
  // A shared installation copies its files from the server only when asked to load.
  if (DataModule->InstallKind == "Single")
    DataModule->RefreshData();
}

bool TNsConverterComFrame::ShowOptionsDialog() {
  return FDialogs.ShowConverterOptions(ModeSettings, ShowOptions, ConvertMode, ConvertDependencies, SymbolMode,
                                       *Converter, *DataModule);
}

void TNsConverterComFrame::SelectCurrency() {
  // Choosing units is all this is for; a failure leaves the choices as they were.
  try {
    ShowOptionsDialog();
  } catch (const std::exception &) {
  }
}

std::string TNsConverterComFrame::ConvertIt(const std::string &text) {
  // Reset on every call, so Canceled reports only this call's dialog; -1 with an empty result
  // means the user cancelled.
  Canceled = 0;
  try {
    if (ShowOptions && !ShowOptionsDialog()) {
      Canceled = -1;
      return std::string();
    }
    Converter->SetAmountText(text);
    // An empty engine result gives back the input itself, so a caller can detect "not converted"
    // by comparing with what it passed.
    return Converter->ResultText().empty() ? text : Converter->ResultText();
  } catch (const Exception &e) {
    MessageDlg(e.Message(), TMsgDlgType::mtError, mbOK, e.HelpContext());
    return text;
  }
}

std::string TNsConverterComFrame::GetExcelFormat(const std::string &format) const {
  const std::string symbol = TargetSymbolText(Converter->ToSymbol());
  // SymbolMode 2 builds a fresh currency format with the engine's decimals; any other value keeps
  // the cell's format and only replaces its currency symbols.
  if (SymbolMode == 2)
    return NewCurrencyFormat(symbol, Converter->Decimals());
  return ReplaceCurrencySymbols(format, symbol);
}

bool TNsConverterComFrame::IsValidConvertFormat(const std::string &format) {
  return ::IsValidConvertFormat(format);
}
