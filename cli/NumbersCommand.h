#pragma once
// valutrix numbers [OPTIONS] [TEXT | -]: lists the numbers the recognizer finds in a text, one
// JSON object per match, with its position, value, notation and output format.
#include "cli/Command.h"

int RunNumbersCommand(TCommandContext &ctx);
