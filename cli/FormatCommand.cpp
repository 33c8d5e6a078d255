// valutrix format: the spreadsheet host's number formats on the command line. Grammar of the
// arguments:
//   format { OPTION } CODE { OPTION } [ "--" ] { VALUE }
//   OPTION = "--1904" | "--json" | "--help" | "-h"
// Before "--" every argument that begins with '-' is an option, so a negative value (or a code
// that begins with '-') follows "--". A VALUE written as a JSON number (1.5, -2e-3) is a number;
// anything else is a text.
#include "cli/FormatCommand.h"

#include <iostream>
#include <optional>
#include <variant>

#include "cli/DataCommands.h"
#include "sysutils/Json.h"
#include "sheet/format/NumberFormatRender.h"

using namespace sheetformat;

namespace {

const char *const Usage =
    "usage: valutrix format [--1904] [--json] CODE [--] VALUE...\n"
    "Prints each VALUE shown through the spreadsheet number format CODE, one a line, as the\n"
    "spreadsheet host shows it (English names, '.' and ','; fill characters left out).\n"
    "A VALUE written as a JSON number (1.5, -2e-3) is a number, any other VALUE a text.\n"
    "  --1904   count date serial numbers in the 1904 date system (default: the 1900 system)\n"
    "  --json   print one JSON object a line: value, shown text and colour\n"
    "Negative values follow --, as in: valutrix format \"0.00;(0.00)\" -- -5\n"
    "Exit status: 0 shown, 1 CODE cannot be read (the values are then shown as General, as the\n"
    "host shows such a cell), 2 wrong usage.\n";

using TValue = std::variant<double, std::string>;

struct TFormatArgs {
  bool Date1904 = false;
  bool Json = false;
  bool Help = false;
  std::optional<std::string> Code;
  std::vector<std::string> Values;
};

TFormatArgs ParseArguments(const std::vector<std::string> &args) {
  TFormatArgs parsed;
  bool options = true;
  for (const std::string &arg : args) {
    if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      if (arg == "--1904")
        parsed.Date1904 = true;
      else if (arg == "--json")
        parsed.Json = true;
      else if (IsHelpOption(arg))
        parsed.Help = true;
      else
        throw EUsageError("unknown option " + arg + " (a negative value follows --)");
    } else if (!parsed.Code) {
      parsed.Code = arg;
    } else {
      parsed.Values.push_back(arg);
    }
  }
  if (!parsed.Help && !parsed.Code)
    throw EUsageError("a format code is needed");
  return parsed;
}

// A number when the whole argument is a JSON number; EUsageError for one beyond the range of doubles.
TValue ReadValue(const std::string &arg) {
  TJsonValue json;
  try {
    json = ParseJson(arg);
  } catch (const EJsonError &) {
    return arg;
  }
  if (json.Kind() != TJsonValue::TKind::Number || json.NumberText() != arg)
    return arg;
  try {
    return json.AsDouble();
  } catch (const EJsonError &) {
    throw EUsageError("the value " + arg + " lies beyond the range of numbers");
  }
}

void PrintShown(std::ostream &out, const TValue &value, const std::string &arg, const TShownValue &shown, bool json) {
  if (!json) {
    out << shown.Text << "\n";
    return;
  }
  out << "{\"value\":" << (std::holds_alternative<double>(value) ? arg : JsonQuote(arg))
      << ",\"shown\":" << JsonQuote(shown.Text) << ",\"colour\":" << JsonQuote(shown.Colour) << "}\n";
}

} // namespace

int RunFormatCommand(TCommandContext &ctx) {
  std::vector<TValue> values;
  int status = ExitOk;
  const auto parsed = ParseCommandArgs(ctx, "format", Usage, status, [&] {
    TFormatArgs read = ParseArguments(ctx.Args);
    for (const std::string &arg : read.Values)
      values.push_back(ReadValue(arg));
    return read;
  });
  if (!parsed)
    return status;
  const TFormatArgs &args = *parsed;
  TNumberFormat format = TNumberFormat::General();
  try {
    format = TNumberFormat::Parse(*args.Code);
  } catch (const EFormatCodeError &e) {
    ctx.Err << "format: " << e.Message() << "; the values are shown as General\n";
    status = ExitFailure;
  }
  const TDateSystem system = args.Date1904 ? TDateSystem::Date1904 : TDateSystem::Date1900;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const TShownValue shown = std::holds_alternative<double>(values[i])
                                  ? FormatNumber(format, std::get<double>(values[i]), system)
                                  : FormatText(format, std::get<std::string>(values[i]));
    PrintShown(ctx.Out, values[i], args.Values[i], shown, args.Json);
  }
  return status;
}
