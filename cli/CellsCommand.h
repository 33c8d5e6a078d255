#pragma once
// valutrix cells FILE: every non-empty cell of a workbook with its value, formula, number format
// and the text the spreadsheet window shows.
#include "cli/Command.h"

int RunCellsCommand(TCommandContext &ctx);
