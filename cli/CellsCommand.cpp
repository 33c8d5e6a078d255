// valutrix cells. Grammar of the arguments:
//   cells { OPTION } FILE      OPTION = "--sheet" NAME | "--json" | "--help"
// Options may also follow FILE. FILE is a .xlsx workbook, or comma-separated text when it ends
// in ".csv".
#include "cli/CellsCommand.h"

#include <iostream>
#include <optional>

#include "cli/DataCommands.h"
#include "sysutils/Json.h"
#include "sheet/CellDisplay.h"
#include "sheet/FormulaEval.h"
#include "sheet/WorkbookFile.h"

namespace {

// The help text, printed to standard output for -h or --help and, after the reason, to standard
// error for wrong usage; ParseCommandArgs does both.
const char *const Usage =
    "usage: valutrix cells FILE [--sheet NAME] [--json]\n"
    "Prints every non-empty cell of the workbook FILE (.xlsx, or .csv), one a line, tab separated:\n"
    "sheet, cell, kind (number, text, bool, error, formula), value (a formula's computed or cached\n"
    "value), formula (empty for a constant), number format code and the text the window shows.\n"
    "Tabs and line breaks in texts are written as \\t, \\n and \\r.\n"
    "  --sheet NAME   only the sheet NAME\n"
    "  --json         one JSON object a line: sheet, cell, kind, value, formula, format, shown\n"
    "Exit status: 0 printed, 1 the file cannot be read or has no such sheet, 2 wrong usage.\n";

// What ParseArgs makes of the arguments: Sheet stays empty when every sheet is wanted, and File
// may be empty only when Help is set.
struct TCellsArgs {
  std::string File;
  std::optional<std::string> Sheet;
  bool Json = false;
  bool Help = false;
};

// Reads the options and the one FILE in any order, throwing EUsageError for wrong usage; for
// example {"--json", "book.xlsx", "--sheet", "Rates"} gives File book.xlsx, Sheet Rates and Json
// true.
TCellsArgs ParseArgs(const std::vector<std::string> &args) {
  TCellsArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--help" || arg == "-h") {
      parsed.Help = true;
    } else if (arg == "--json") {
      parsed.Json = true;
    } else if (arg == "--sheet") {
      // The name comes from the next argument, so "--sheet" as the last argument, or followed by
      // an empty one, is wrong usage.
      if (i + 1 >= args.size() || args[i + 1].empty())
        throw EUsageError("--sheet wants a sheet name");
      parsed.Sheet = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw EUsageError("unknown option " + arg);
    } else if (parsed.File.empty()) {
      parsed.File = arg;
    } else {
      throw EUsageError("wants one FILE");
    }
  }
  // Help needs no FILE, so "cells --help" alone passes here and ParseCommandArgs then prints the
  // usage.
  if (parsed.File.empty() && !parsed.Help)
    throw EUsageError("wants FILE");
  return parsed;
}

// A field of a tab-separated line: its own tabs and line breaks escaped, so one cell stays one line.
std::string Field(const std::string &text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '\t': out += "\\t"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    default: out += c;
    }
  }
  return out;
}

void PrintCell(std::ostream &out, const TWorkbook &book, const TSheet &sheet, TCellAddr addr, const TCell &cell,
               bool json) {
  const std::string kind = CellKindName(cell.Kind());
  const std::string value = ValueText(cell.Value);
  const std::string formula = cell.IsFormula() ? "=" + cell.Formula : "";
  const std::string shown = ShownText(cell, book.Date1904);
  // In JSON a number value is written as a JSON number and every other value as a quoted string,
  // so a text "12" and the number 12 stay apart.
  if (json) {
    out << "{\"sheet\":" << JsonQuote(sheet.Name) << ",\"cell\":" << JsonQuote(CellName(addr))
        << ",\"kind\":" << JsonQuote(kind) << ",\"value\":"
        << (cell.Value.Kind == TValueKind::Number ? JsonNumber(cell.Value.Number) : JsonQuote(value))
        << ",\"formula\":" << JsonQuote(formula) << ",\"format\":" << JsonQuote(cell.FormatCode)
        << ",\"shown\":" << JsonQuote(shown) << "}\n";
    return;
  }
  out << Field(sheet.Name) << '\t' << CellName(addr) << '\t' << kind << '\t' << Field(value) << '\t' << Field(formula)
      << '\t' << Field(cell.FormatCode) << '\t' << Field(shown) << '\n';
}

} // namespace

int RunCellsCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const std::optional<TCellsArgs> parsed =
      ParseCommandArgs(ctx, "cells", Usage, status, [&] { return ParseArgs(ctx.Args); });
  if (!parsed)
    return status;
  const TCellsArgs &args = *parsed;
  try {
    const auto book = LoadWorkbook(args.File);
    // -1 stands for all sheets; otherwise only holds the index SheetIndex gives, which is negative
    // when no sheet has that name.
    int only = -1;
    if (args.Sheet) {
      only = book->SheetIndex(*args.Sheet);
      if (only < 0) {
        ctx.Err << "valutrix cells: " << args.File << " has no sheet \"" << *args.Sheet << "\"\n";
        return ExitFailure;
      }
    }
    for (int s = 0; s < int(book->Sheets.size()); ++s) {
      if (only >= 0 && s != only)
        continue;
      const TSheet &sheet = book->Sheet(s);
      // Cells whose kind is Empty are skipped, so a sheet with no other cells prints nothing.
      for (const auto &[key, cell] : sheet.Cells)
        if (cell.Kind() != TCellKind::Empty)
          PrintCell(ctx.Out, *book, sheet, TCellAddr::FromKey(key), cell, args.Json);
    }
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix cells: " << e.Message() << "\n";
    return ExitFailure;
  }
}
