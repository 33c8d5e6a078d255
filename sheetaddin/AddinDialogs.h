#pragma once
// The conversion frame's dialogs as windows.
#include "sheetaddin/NsConverterComFrameU.h"

class TAddinDialogs : public INsConverterDialogs {
public:
  bool ShowConverterOptions(TDMConfigRec &settings, bool &showOptions, std::uint8_t &convertMode,
                            bool &convertDependencies, std::uint8_t &symbolMode, tZelEuroConvert &converter,
                            TdmEuro &dataModule) override;
  bool AskInsertRowCol() override;
};

// The one set of dialogs every object of the library uses.
INsConverterDialogs &AddinDialogs();

