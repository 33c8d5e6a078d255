#pragma once
// valutrix dump FILE: prints a data packet as JSON.
// valutrix pack IN.json OUT: writes a data packet (XML when OUT ends in ".xml") from that JSON.
#include "cli/Command.h"

int RunDumpCommand(TCommandContext &ctx);
int RunPackCommand(TCommandContext &ctx);
