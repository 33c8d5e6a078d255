#pragma once
// valutrix format [OPTIONS] CODE [--] VALUE...: each value shown through a spreadsheet number
// format code, one a line, as the spreadsheet host shows it.
#include "cli/Command.h"

int RunFormatCommand(TCommandContext &ctx);
