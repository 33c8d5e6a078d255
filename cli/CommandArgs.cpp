/*
 * Holds the two argument readers that need no template: one takes an option's value, the other the
 * plain names of a subcommand.
 */
#include "cli/CommandArgs.h"

const std::string &OptionValue(const std::vector<std::string> &args, std::size_t &i) {
  if (i + 1 >= args.size())
    throw EUsageError(args[i] + " wants a value");
  return args[++i];
}

TPlainArgs ReadPlainArgs(const std::vector<std::string> &args, std::size_t minCount, std::size_t maxCount,
                         const char *what) {
  TPlainArgs parsed;
  for (const std::string &arg : args) {
    if (IsHelpOption(arg))
      parsed.Help = true;
    else if (arg.size() > 1 && arg[0] == '-')
      throw EUsageError("unknown option " + arg);
    else
      parsed.Names.push_back(arg);
  }
  if (parsed.Help)
    return parsed;
  // The count is checked only without help; maxCount 0 means the subcommand takes none, so
  // ReadPlainArgs(args, 0, 0, "") with {"x"} reports that it takes no arguments.
  if (parsed.Names.size() < minCount || parsed.Names.size() > maxCount)
    throw EUsageError(maxCount == 0 ? std::string("takes no arguments") : "wants " + std::string(what));
  for (const std::string &name : parsed.Names)
    if (name.empty())
      throw EUsageError("an empty name where " + std::string(what) + " belongs");
  return parsed;
}
