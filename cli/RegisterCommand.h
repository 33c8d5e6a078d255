#pragma once
// valutrix register LIB: runs the in-process server library's own registration into the classes
// scope in force ($VALUTRIX_CLASSES_REGISTRY) and lists the classes it registered.
#include "cli/Command.h"

int RunRegisterCommand(TCommandContext &ctx);

// The shared body of register and unregister: checks that LIB is a server library carrying a
// type library, then calls its entry point.
int RunServerRegistration(TCommandContext &ctx, bool unregister);
