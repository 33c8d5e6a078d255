#pragma once
// valutrix convert AMOUNT FROM TO: converts an amount between two units of a mode with the
// conversion engine, set up from the mode's settings the way the calculator sets it up.
#include "cli/Command.h"

int RunConvertCommand(TCommandContext &ctx);
