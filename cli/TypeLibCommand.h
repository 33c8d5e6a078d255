#pragma once
// valutrix typelib LIB: the type library embedded in a server library, as JSON: the library,
// its imports, its interfaces with their members in table order (slot, dispatch id, kind,
// parameters) and its classes. The library is read from its file, never loaded.
#include "cli/Command.h"

int RunTypeLibCommand(TCommandContext &ctx);
