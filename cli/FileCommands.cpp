/*
 * Two subcommands move a table between a data packet file and JSON. dump loads FILE into a client
 * dataset and writes it out as JSON, and pack parses a JSON file into a dataset and saves that
 * dataset as OUT. Each checks its arguments through ParseCommandArgs with ReadPlainArgs, which
 * fixes the exact number of names. Each reports any Exception as one prefixed line and returns
 * ExitFailure.
 */
#include "cli/FileCommands.h"

#include <iostream>
#include <sstream>

#include "dataset/ClientDataSet.h"
#include "sysutils/AtomicFile.h"
#include "cli/CommandArgs.h"
#include "cli/TableJson.h"

namespace {

constexpr const char *DumpUsage =
    "usage: valutrix dump FILE\n"
    "Prints the table in the data packet FILE (binary, or XML when FILE ends in \".xml\") as JSON:\n"
    "{\"fields\":[{\"name\":..,\"type\":..,\"size\":..}],\"rows\":[{field: value, ...}]}\n";

constexpr const char *PackUsage =
    "usage: valutrix pack IN.json OUT\n"
    "Writes the table described by IN.json (the form 'valutrix dump' prints) as a data packet OUT,\n"
    "in XML when OUT ends in \".xml\". OUT is replaced atomically.\n";

} // namespace

int RunDumpCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const auto args =
      ParseCommandArgs(ctx, "dump", DumpUsage, status, [&] { return ReadPlainArgs(ctx.Args, 1, 1, "FILE"); });
  if (!args)
    return status;
  try {
    TClientDataSet table;
    table.LoadFromFile(args->Names[0]);
    // The JSON is built in a string stream and written out in one piece, so a failure partway
    // through prints no partial output.
    std::ostringstream json;
    WriteTableJson(table, json);
    ctx.Out << json.str();
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix dump: " << e.Message() << "\n";
    return ExitFailure;
  }
}

int RunPackCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const auto args = ParseCommandArgs(ctx, "pack", PackUsage, status,
                                     [&] { return ReadPlainArgs(ctx.Args, 2, 2, "IN.json and OUT"); });
  if (!args)
    return status;
  const std::string &in = args->Names[0];
  try {
    TClientDataSet table;
    // Reading, parsing and filling the table all happen before SaveToFile, so a bad IN.json leaves
    // OUT untouched.
    ReadTableJson(ParseJson(ReadWholeFile(in)), table);
    table.SaveToFile(args->Names[1]);
    return ExitOk;
  } catch (const Exception &e) {
    // The message names IN even when the failure came from writing OUT.
    ctx.Err << "valutrix pack: " << in << ": " << e.Message() << "\n";
    return ExitFailure;
  }
}
