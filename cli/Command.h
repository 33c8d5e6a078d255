#pragma once
// What every subcommand of the valutrix command gets: its arguments (after the subcommand's
// name) and the three standard streams. A subcommand returns the process exit status:
// 0 success, 1 a file could not be read or written or there is no result, 2 wrong usage.
#include <iosfwd>
#include <string>
#include <vector>

struct TCommandContext {
  std::vector<std::string> Args;
  std::istream &In;
  std::ostream &Out;
  std::ostream &Err;
};

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;
