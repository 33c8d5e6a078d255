#include "FileCommands.h"

#include <iostream>
#include <sstream>

#include "ClientDataSet.h"
#include "sysutils/AtomicFile.h"
#include "TableJson.h"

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
  if (WantsHelp(ctx)) {
    ctx.Out << DumpUsage;
    return ExitOk;
  }
  if (ctx.Args.size() != 1 || ctx.Args[0].empty() || ctx.Args[0][0] == '-') {
    ctx.Err << DumpUsage;
    return ExitUsage;
  }
  try {
    TClientDataSet table;
    table.LoadFromFile(ctx.Args[0]);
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
  if (WantsHelp(ctx)) {
    ctx.Out << PackUsage;
    return ExitOk;
  }
  if (ctx.Args.size() != 2) {
    ctx.Err << PackUsage;
    return ExitUsage;
  }
  const std::string &in = ctx.Args[0];
  try {
    TClientDataSet table;
    ReadTableJson(ParseJson(ReadWholeFile(in)), table);
    table.SaveToFile(ctx.Args[1]);
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix pack: " << in << ": " << e.Message() << "\n";
    return ExitFailure;
  }
}
