#pragma once
// valutrix document: converts every amount of a document as the word add-in's Append All does.
#include "cli/Command.h"

int RunDocumentCommand(TCommandContext &ctx);
