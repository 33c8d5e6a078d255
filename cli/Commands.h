#pragma once
// The table of the valutrix command's subcommands.
#include <span>
#include <string_view>

#include "cli/Command.h"

struct TCommandEntry {
  std::string_view Name;
  std::string_view Synopsis;
  std::string_view Summary;
  int (*Run)(TCommandContext &ctx);
};

std::span<const TCommandEntry> CommandTable();
