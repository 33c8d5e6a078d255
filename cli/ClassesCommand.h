#pragma once
// valutrix classes: the automation classes registered in the classes scope in force, one a line:
// ProgID, CLSID and library file, separated by tabs.
#include "cli/Command.h"

int RunClassesCommand(TCommandContext &ctx);
