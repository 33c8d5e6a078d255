#pragma once
// valutrix sheet: converts the amounts of a range of a workbook as the spreadsheet add-in's run
// from the Tools menu does, without a window.
#include "cli/Command.h"

int RunSheetCommand(TCommandContext &ctx);
