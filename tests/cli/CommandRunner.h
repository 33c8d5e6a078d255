/*
 * RunCommand wraps the input in a string stream, calls the subcommand's run function with a
 * context over the streams and returns its status with all it wrote to out and err.
 */
#pragma once
// Runs a subcommand in-process and keeps what it wrote.
#include <sstream>
#include <string>
#include <vector>

#include "cli/Command.h"

struct TCommandRun {
  int Status = -1;
  std::string Out;
  std::string Err;
};

inline TCommandRun RunCommand(int (*run)(TCommandContext &), std::vector<std::string> args,
                              const std::string &input = "") {
  std::istringstream in(input);
  std::ostringstream out, err;
  TCommandContext ctx{std::move(args), in, out, err};
  TCommandRun result;
  result.Status = run(ctx);
  result.Out = out.str();
  result.Err = err.str();
  return result;
}
