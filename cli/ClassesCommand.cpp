/*
 * Prints the automation classes from RegisteredClasses, one tab-separated line each with ProgID,
 * CLSID and library; it takes no arguments but -h or --help, and an Exception from the listing
 * ends it with its message on standard error and status 1.
 */
#include "cli/ClassesCommand.h"

#include "cli/CommandArgs.h"

#include "com/Registration.h"

#include <ostream>

namespace {

constexpr const char *ClassesUsage =
    "usage: valutrix classes\n"
    "Lists the automation classes registered in the classes scope ($VALUTRIX_CLASSES_REGISTRY,\n"
    "else ~/.config/valutrix/classes), one a line: ProgID, CLSID and library, tab-separated.\n";

} // namespace

int RunClassesCommand(TCommandContext &ctx) {
  int status = ExitOk;
  if (!ParseCommandArgs(ctx, "classes", ClassesUsage, status, [&] { return ReadPlainArgs(ctx.Args, 0, 0, ""); }))
    return status;
  try {
    for (const auto &cls : RegisteredClasses())
      ctx.Out << cls.ProgId << "\t" << cls.Clsid << "\t" << cls.Library << "\n";
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix classes: " << e.Message() << "\n";
    return ExitFailure;
  }
}
