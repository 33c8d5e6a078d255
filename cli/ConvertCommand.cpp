// valutrix convert. Grammar of the arguments:
//   convert { OPTION } [ "--" ] AMOUNT FROM TO
//   OPTION = "--data" DIR | "--mode" FILENAME | "--decimals" N | "--separators" DT
//          | "--pad" ("on" | "off") | "--style" ("0" | "1" | "2" | "3") | "--json" | "--help"
// N is 0 to 18. DT is two different characters, the decimal and then the thousands separator,
// neither a digit, a sign, a blank or a control character. FROM and TO are unit names of the mode
// (an exact match first, then one regardless of case). Options may also follow the three
// positional arguments; an argument after "--", or one that begins with '-' and a digit, '.' or
// ',', is never an option, so negative amounts can be written either way.
#include "cli/ConvertCommand.h"

#include <iostream>
#include <optional>

#include "cli/CommandArgs.h"
#include "cli/DataCommands.h"
#include "sysutils/FloatParse.h"
#include "shared/InstallFolder.h"
#include "sysutils/Json.h"
#include "sysutils/NumberSettings.h"
#include "shared/zelEuroConvert.h"

namespace {

const char *const Usage =
    "usage: valutrix convert [OPTIONS] [--] AMOUNT FROM TO\n"
    "Converts AMOUNT from the unit named FROM to the unit named TO of a mode and prints the result\n"
    "as the calculator writes it.\n"
    "  --data DIR          the data folder (default: the installation folder from the registry)\n"
    "  --mode FILENAME     the mode (default: the default mode)\n"
    "  --decimals N        decimal places, 0 to 18 (default: the mode's)\n"
    "  --separators DT     decimal and thousands separator, for example \".,\" (default: the mode's\n"
    "                      number style)\n"
    "  --pad on|off        write a second decimal 0 after one decimal (default: the mode's)\n"
    "  --style 0|1|2|3     1 number (0 is the same here), 2 power of ten, 3 scientific (default 1)\n"
    "  --json              print every field of the conversion as one JSON object\n"
    "A negative AMOUNT follows --, as in: valutrix convert -- -5 Euro \"Irish Pound\"\n"
    "Exit status: 0 converted, 1 no result or the data cannot be loaded, 2 wrong usage.\n";

struct TConvertArgs {
  std::optional<std::string> DataFolder;
  std::string Mode;
  std::optional<int> Decimals;
  std::optional<std::pair<char, char>> Separators;
  std::optional<bool> Pad;
  std::uint8_t Style = 1;
  bool Json = false;
  bool Help = false;
  std::string Amount, From, To;
};

bool UsableSeparator(char c) {
  return c > ' ' && c < 0x7F && !(c >= '0' && c <= '9') && c != '+' && c != '-';
}

std::pair<char, char> SeparatorsArgument(const std::string &value) {
  if (value.size() != 2 || !UsableSeparator(value[0]) || !UsableSeparator(value[1]) || value[0] == value[1])
    throw EUsageError("--separators wants two different characters, the decimal and the thousands "
                      "separator (neither a digit, a sign nor a blank), not \"" +
                      value + "\"");
  return {value[0], value[1]};
}

bool PadArgument(const std::string &value) {
  if (value != "on" && value != "off")
    throw EUsageError("--pad wants on or off, not \"" + value + "\"");
  return value == "on";
}

std::uint8_t StyleArgument(const std::string &value) {
  if (value.size() != 1 || value[0] < '0' || value[0] > '3')
    throw EUsageError("--style wants 0, 1, 2 or 3, not \"" + value + "\"");
  return static_cast<std::uint8_t>(value[0] - '0');
}

// An argument that starts with '-' is an option unless it reads as a negative amount.
bool IsOption(const std::string &arg) {
  return arg.size() > 1 && arg[0] == '-' && !(arg[1] >= '0' && arg[1] <= '9') && arg[1] != '.' &&
         arg[1] != ',';
}

// Reads the option at args[i], advancing i past its value.
void ReadOption(const std::vector<std::string> &args, std::size_t &i, TConvertArgs &parsed) {
  const std::string &arg = args[i];
  auto value = [&]() -> const std::string & { return OptionValue(args, i); };
  if (arg == "--help" || arg == "-h")
    parsed.Help = true;
  else if (arg == "--json")
    parsed.Json = true;
  else if (ReadDataOption(args, i, parsed.DataFolder))
    return;
  else if (arg == "--mode") {
    parsed.Mode = value();
    if (parsed.Mode.empty())
      throw EUsageError("--mode wants a mode file name");
  } else if (arg == "--decimals")
    parsed.Decimals = DecimalsArgument(value());
  else if (arg == "--separators")
    parsed.Separators = SeparatorsArgument(value());
  else if (arg == "--pad")
    parsed.Pad = PadArgument(value());
  else if (arg == "--style")
    parsed.Style = StyleArgument(value());
  else
    throw EUsageError("unknown option " + arg);
}

// Options may stand before, between or after AMOUNT FROM TO; after "--" nothing is an option.
TConvertArgs ParseArguments(const std::vector<std::string> &args) {
  TConvertArgs parsed;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (!optionsEnded && args[i] == "--")
      optionsEnded = true;
    else if (!optionsEnded && IsOption(args[i]))
      ReadOption(args, i, parsed);
    else
      positional.push_back(args[i]);
  }
  if (parsed.Help)
    return parsed;
  if (positional.size() != 3)
    throw EUsageError("wants AMOUNT FROM TO");
  parsed.Amount = positional[0];
  parsed.From = positional[1];
  parsed.To = positional[2];
  return parsed;
}

// The separators of a number style: 0 "9,999.99", 1 "9.999,99". Any other style leaves the
// separators the process starts with, as the calculator leaves its own unchanged.
std::pair<char, char> StyleSeparators(std::int32_t style) {
  return style == 1 ? std::pair{',', '.'} : std::pair{'.', ','};
}

struct TUnitChoice {
  std::string Text;
  double Value = 0;
};

TUnitChoice FindUnit(TdmEuro &dm, const std::string &name) {
  if (!dm.cdsDAT.Locate("Name", TVarValue(name)) &&
      !dm.cdsDAT.Locate("Name", TVarValue(name), loCaseInsensitive))
    throw Exception("no unit \"" + name + "\" in the mode " + CurrentModeFile());
  return {dm.cdsDATText->AsString(), dm.cdsDATValue->AsFloat()};
}

// Why the engine has no result, in the user's terms.
std::string NoResultReason(const tZelEuroConvert &engine, const TConvertArgs &args) {
  if (engine.AmountText() == "Unmatched" && args.Amount != "Unmatched")
    return "\"" + args.Amount + "\" is not an amount written with the decimal separator '" +
           engine.DecimalSeparator + "' and the thousands separator '" + engine.ThousandSeparator + "'";
  if (args.Amount.empty() || args.Amount == "Unmatched" || args.Amount == "Converted")
    return "\"" + args.Amount + "\" is not an amount";
  if (engine.FromValue() == 0 || engine.ToValue() == 0)
    return "the unit \"" + (engine.FromValue() == 0 ? args.From : args.To) + "\" has the value 0";
  return "an amount of 0 gives no result";
}

void PrintJson(tZelEuroConvert &engine, std::ostream &out) {
  const TOutputFormat *format = engine.GetCurrentFormat();
  const int kind = format ? format->Kind : 1; // an empty custom slot writes plain numbers
  out << "{\"AmountText\":" << JsonQuote(engine.AmountText()) << ",\"Amount\":" << JsonNumber(engine.Amount())
      << ",\"Valid\":" << (engine.Valid() ? "true" : "false")
      << ",\"ResultText\":" << JsonQuote(engine.ResultText())
      << ",\"ResultValue\":" << JsonNumber(engine.ResultValue()) << ",\"Kind\":" << kind
      << ",\"ExponentStart\":" << (format ? format->ExponentStart : 0)
      << ",\"ExponentLength\":" << (format ? format->ExponentLength : 0) << "}\n";
}

// The engine set up in the order every program uses: separators and padding, decimals, the two
// units, then the amount.
int Convert(const TConvertArgs &args, std::ostream &out, std::ostream &err) {
  TDataSession session(args.DataFolder);
  session.Load(args.Mode);
  const TDMConfigRec &settings = session.Settings();
  const auto [decimal, thousands] = args.Separators.value_or(StyleSeparators(settings.SeparatorStyle));
  SetDecimalSeparator(decimal);
  SetThousandSeparator(thousands);
  const TUnitChoice from = FindUnit(session.Module(), args.From);
  const TUnitChoice to = FindUnit(session.Module(), args.To);

  tZelEuroConvert engine;
  engine.DecimalSeparator = decimal;
  engine.ThousandSeparator = thousands;
  engine.PadOneDecimal = args.Pad.value_or(settings.PadOneDecimal);
  engine.SetDecimals(args.Decimals.value_or(settings.Decimals));
  engine.SetStyle(args.Style);
  engine.SetFromSymbol(from.Text);
  engine.SetFromValue(from.Value);
  engine.SetToSymbol(to.Text);
  engine.SetToValue(to.Value);
  engine.SetAmountText(args.Amount);

  if (args.Json)
    PrintJson(engine, out);
  else if (engine.Valid())
    out << engine.ResultText() << "\n";
  if (engine.Valid())
    return ExitOk;
  err << "convert: " << NoResultReason(engine, args) << "\n";
  return ExitFailure;
}

} // namespace

int RunConvertCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const std::optional<TConvertArgs> parsed =
      ParseCommandArgs(ctx, "convert", Usage, status, [&] { return ParseArguments(ctx.Args); });
  if (!parsed)
    return status;
  const TConvertArgs &args = *parsed;
  return RunGuarded("convert", ctx.Err, [&] { return Convert(args, ctx.Out, ctx.Err); });
}
