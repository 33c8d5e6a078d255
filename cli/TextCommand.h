#pragma once
// valutrix text FILE [--escaped | --json]: prints the main story of a .docx or .txt document.
#include "cli/Command.h"

int RunTextCommand(TCommandContext &ctx);
