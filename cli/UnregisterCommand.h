#pragma once
// valutrix unregister LIB: runs the in-process server library's own unregistration against the
// classes scope in force ($VALUTRIX_CLASSES_REGISTRY).
#include "cli/Command.h"

int RunUnregisterCommand(TCommandContext &ctx);
