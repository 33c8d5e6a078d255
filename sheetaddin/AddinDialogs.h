#pragma once
// The conversion frame's dialogs as windows, and the user interface of the library inside its host.
#include "NsConverterComFrameU.h"

class TAddinDialogs : public INsConverterDialogs {
public:
  bool ShowConverterOptions(TDMConfigRec &settings, bool &showOptions, std::uint8_t &convertMode,
                            bool &convertDependencies, std::uint8_t &symbolMode, tZelEuroConvert &converter,
                            TdmEuro &dataModule) override;
  bool AskInsertRowCol() override;
};

// The one set of dialogs every object of the library uses.
INsConverterDialogs &AddinDialogs();

// The library's user interface inside its host: where the host installed no ports of its own, the
// library's dialogs and message boxes run in the host's event loop, each modal in its own loop,
// the cursor through the window system; help goes to the window system's help. Where the host
// did (a scripted user), they go to the host's. Called once, when the library is first asked for
// its classes.
void InstallAddinUi();
