#pragma once
// Reading a subcommand's arguments, the same way for every subcommand: the arguments are read by a
// parse function that throws EUsageError for wrong usage; the subcommand then prints
// "valutrix NAME: reason" and its usage to standard error and exits 2, or, for "-h" or "--help",
// prints the usage to standard output and exits 0.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "cli/Command.h"
#include "sysutils/Exceptions.h"

// Wrong arguments: the subcommand prints the reason and its usage and exits 2.
class EUsageError : public Exception {
public:
  using Exception::Exception;
};

inline bool IsHelpOption(const std::string &arg) {
  return arg == "--help" || arg == "-h";
}

// Reads a subcommand's arguments with parse, whose result has a member Help. Wrong usage prints
// "valutrix NAME: reason" and the usage (exit status 2 in status); help prints the usage (status
// 0). Either way no arguments come back.
template <class Parse>
auto ParseCommandArgs(TCommandContext &ctx, const char *name, const char *usage, int &status, Parse parse)
    -> std::optional<decltype(parse())> {
  try {
    auto args = parse();
    if (!args.Help)
      return args;
    ctx.Out << usage;
    status = ExitOk;
  } catch (const EUsageError &e) {
    ctx.Err << "valutrix " << name << ": " << e.Message() << "\n" << usage;
    status = ExitUsage;
  }
  return std::nullopt;
}

// The value after the option at args[i], which i moves onto; an option at the end is wrong usage.
const std::string &OptionValue(const std::vector<std::string> &args, std::size_t &i);

// The arguments that are not options, in order. Each option (an argument of more than one character
// that begins with '-') goes to readOption(args, i), which takes the values after it by moving i.
template <class ReadOption>
std::vector<std::string> SplitOptions(const std::vector<std::string> &args, ReadOption readOption) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].size() > 1 && args[i][0] == '-')
      readOption(args, i);
    else
      names.push_back(args[i]);
  }
  return names;
}

// The arguments of a subcommand that takes files or names and no options.
struct TPlainArgs {
  bool Help = false;
  std::vector<std::string> Names;
};

// Reads between minCount and maxCount names (what says which, for the message); "-h" or "--help"
// asks for help; any other argument that begins with '-' is an unknown option.
TPlainArgs ReadPlainArgs(const std::vector<std::string> &args, std::size_t minCount, std::size_t maxCount,
                         const char *what);
