/*
 * Forwards the conversion frame's dialog requests to the free functions that show the windows. It
 * hands out one function-local instance, created on the first call.
 */
#include "sheetaddin/AddinDialogs.h"

#include "sheetaddin/AddinQuestions.h"
#include "sheetaddin/FConvererOptionsU.h"

bool TAddinDialogs::ShowConverterOptions(TDMConfigRec &settings, bool &showOptions, std::uint8_t &convertMode,
                                         bool &convertDependencies, std::uint8_t &symbolMode,
                                         tZelEuroConvert &converter, TdmEuro &dataModule) {
  // The global-scope qualifier picks the free function, so this member does not call itself.
  return ::ShowConverterOptions(settings, showOptions, convertMode, convertDependencies, symbolMode, converter,
                                dataModule);
}

bool TAddinDialogs::AskInsertRowCol() { return ::AskInsertRowCol(); }

INsConverterDialogs &AddinDialogs() {
  static TAddinDialogs dialogs;
  return dialogs;
}
