// valutrix: inspect and make data files, list modes and units, convert amounts and find numbers
// in text. Each subcommand lives in its own unit; this file only dispatches.
#include <cstring>
#include <iostream>

#include "cli/Command.h"
#include "cli/Commands.h"

namespace {

void PrintUsage(std::ostream &out) {
  out << "usage: valutrix COMMAND [OPTIONS] [ARGS]\n\ncommands:\n";
  for (const TCommandEntry &entry : CommandTable())
    out << "  " << entry.Synopsis << "\n      " << entry.Summary << "\n";
  out << "\nRun 'valutrix COMMAND --help' for a command's options.\n";
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 2) {
    PrintUsage(std::cerr);
    return ExitUsage;
  }
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    PrintUsage(std::cout);
    return ExitOk;
  }
  for (const TCommandEntry &entry : CommandTable()) {
    if (entry.Name != argv[1])
      continue;
    TCommandContext ctx{{argv + 2, argv + argc}, std::cin, std::cout, std::cerr};
    return entry.Run(ctx);
  }
  std::cerr << "valutrix: unknown command '" << argv[1] << "'\n";
  PrintUsage(std::cerr);
  return ExitUsage;
}
