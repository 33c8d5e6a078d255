// valutrix modes | units | settings. Grammar of the arguments:
//   modes    { "--data" DIR } [ "--help" ]
//   units    { "--data" DIR } [ "--" ] [ FILENAME ] { "--data" DIR }
//   settings { "--data" DIR } [ "--" ] [ FILENAME ] { "--data" DIR }
// FILENAME is a mode's FileName in Categories.Dat (any case); without it the default mode is used.
// Output: one line per row, fields separated by a tab, Booleans as true/false.
#include "cli/DataCommands.h"

#include <charconv>
#include <functional>
#include <iostream>

#include "shared/InstallFolder.h"
#include "sysutils/FloatParse.h"

namespace {

// The help text passed to ParseCommandArgs. The 'default' marker it describes comes from comparing
// each row of the mode list with the row recorded in Load.
const char *const ModesUsage =
    "usage: valutrix modes [--data DIR]\n"
    "Lists the modes in display order, one line each: FileName<TAB>DisplayName<TAB>, followed by\n"
    "'default' on the mode that is loaded at start.\n"
    "  --data DIR   the data folder (default: the installation folder from the registry)\n"
    "Exit status: 0 done, 1 the data cannot be loaded, 2 wrong usage.\n";

const char *const UnitsUsage =
    "usage: valutrix units [--data DIR] [FILENAME]\n"
    "Lists the units of the mode FILENAME (default: the default mode) in the order the programs\n"
    "show them, one line each: Name<TAB>Value<TAB>Text<TAB>Text_Based<TAB>Font<TAB>Preceding.\n"
    "  --data DIR   the data folder (default: the installation folder from the registry)\n"
    "Exit status: 0 done, 1 the data cannot be loaded or there is no such mode, 2 wrong usage.\n";

const char *const SettingsUsage =
    "usage: valutrix settings [--data DIR] [FILENAME]\n"
    "Prints the settings the programs apply for the mode FILENAME (default: the default mode),\n"
    "one Field<TAB>value line per field.\n"
    "  --data DIR   the data folder (default: the installation folder from the registry)\n"
    "Exit status: 0 done, 1 the data cannot be loaded or there is no such mode, 2 wrong usage.\n";

const char *Flag(bool value) {
  return value ? "true" : "false";
}

// Mode stays empty when no FILENAME is given, and Load takes an empty name to mean keep the
// default mode.
struct TDataArgs {
  std::optional<std::string> DataFolder;
  std::string Mode;
  bool Help = false;
};

// Options may stand before or after FILENAME; after "--" nothing is an option.
TDataArgs ParseDataArgs(const std::vector<std::string> &args, bool takesMode) {
  TDataArgs parsed;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    // Any argument that is shorter than two characters or does not start with '-' is positional,
    // so a lone "-" and an empty "" count as positional. After "--", every argument is positional,
    // including a second "--".
    if (optionsEnded || arg.size() < 2 || arg[0] != '-')
      positional.push_back(arg);
    else if (arg == "--")
      optionsEnded = true;
    else if (arg == "--help" || arg == "-h")
      parsed.Help = true;
    else if (!ReadDataOption(args, i, parsed.DataFolder))
      throw EUsageError("unknown option " + arg);
  }
  // modes allows no FILENAME and units and settings allow at most one. The error names the last
  // extra argument, so "units A B" reports B.
  if (positional.size() > (takesMode ? 1u : 0u))
    throw EUsageError("unexpected argument " + positional.back());
  if (!positional.empty()) {
    parsed.Mode = positional[0];
    // An empty argument gets here as a positional one and is refused, instead of being taken
    // silently as the default mode.
    if (parsed.Mode.empty())
      throw EUsageError("the mode file name is empty");
  }
  return parsed;
}

// Moving the cursor changes which cdsCat row is current. The default mode is therefore identified
// by the row number Load recorded, not by the cursor.
void ListModes(TDataSession &session, std::ostream &out) {
  TClientDataSet &cat = session.Module().cdsCat;
  for (cat.First(); !cat.Eof(); cat.Next())
    out << cat.FieldByName("FileName").AsString() << '\t' << cat.FieldByName("DisplayName").AsString() << '\t'
        << (cat.RecNo() == session.DefaultModeRecNo() ? "default" : "") << '\n';
}

// Lists the units of the mode that is current after Load, in cdsDAT's order. The value goes
// through ShortestNumber, so 0.5 prints as 0.5 and not with padded zeros.
void ListUnits(TdmEuro &dm, std::ostream &out) {
  TClientDataSet &units = dm.cdsDAT;
  for (units.First(); !units.Eof(); units.Next())
    out << dm.cdsDATName->AsString() << '\t' << ShortestNumber(dm.cdsDATValue->AsFloat()) << '\t'
        << dm.cdsDATText->AsString() << '\t' << Flag(dm.cdsDATText_Based->AsBoolean()) << '\t'
        << dm.cdsDATFont->AsString() << '\t' << Flag(dm.cdsDATPreceding->AsBoolean()) << '\n';
}

// The int casts make the stream write SymbolSearchMode and StyleFlags as numbers, even if those
// fields are character-sized.
void PrintSettings(const TDMConfigRec &rec, std::ostream &out) {
  out << "SearchUnit\t" << rec.SearchUnit << "\nReplaceUnit\t" << rec.ReplaceUnit << "\nDecimals\t"
      << rec.Decimals << "\nDefaultAction\t" << rec.DefaultAction << "\nParentheses\t" << rec.Parentheses
      << "\nInstallKind\t" << rec.InstallKind << "\nSeparatorStyle\t" << rec.SeparatorStyle
      << "\nPadOneDecimal\t" << Flag(rec.PadOneDecimal) << "\nSymbolSearchMode\t" << int(rec.SymbolSearchMode)
      << "\nStyleFlags\t" << int(rec.StyleFlags) << '\n';
}

// The common frame of the three commands: arguments, help, session, errors.
int RunDataCommand(TCommandContext &ctx, const char *name, const char *usage, bool takesMode,
                   const std::function<void(TDataSession &)> &print) {
  // ParseCommandArgs sets status when it returns nothing, that is, when help was shown or the
  // usage was refused. Data and load errors are handled later by RunGuarded, so the two kinds of
  // failure end with different statuses.
  int status = ExitOk;
  const std::optional<TDataArgs> parsed =
      ParseCommandArgs(ctx, name, usage, status, [&] { return ParseDataArgs(ctx.Args, takesMode); });
  if (!parsed)
    return status;
  const TDataArgs &args = *parsed;
  return RunGuarded(name, ctx.Err, [&] {
    // The session is built inside the guarded lambda, so a failure in its constructor or in Load
    // is also reported by RunGuarded.
    TDataSession session(args.DataFolder);
    session.Load(args.Mode);
    print(session);
    return ExitOk;
  });
}

} // namespace

// Only the exact argument "--data" is recognised. "--data=DIR" returns false here and becomes the
// caller's unknown-option error.
bool ReadDataOption(const std::vector<std::string> &args, std::size_t &i,
                    std::optional<std::string> &dataFolder) {
  if (args[i] != "--data")
    return false;
  // A missing or empty value is refused before i moves, so a trailing "--data" on its own fails
  // here.
  if (i + 1 >= args.size() || args[i + 1].empty())
    throw EUsageError("--data wants a folder");
  // Pre-increment leaves i on the value, and the caller's ++i then moves past it. If --data is
  // repeated, the last value wins.
  dataFolder = args[++i];
  return true;
}

TDataSession::TDataSession(const std::optional<std::string> &dataFolder) {
  // The folder overrides LocalPath only when one is given. Without one, LocalPath keeps whatever
  // value the module has.
  if (dataFolder)
    FModule.LocalPath = *dataFolder;
  // Every settings record the module hands out is copied into FSettings, so Settings() returns the
  // latest one. The lambda captures this, which is why copying a session is deleted.
  FModule.OnSettings = [this](TDMConfigRec &rec) { FSettings = rec; };
}

void TDataSession::Load(const std::string &mode) {
  FModule.LoadData();
  // Recorded right after LoadData and before any switch, so the number names the row LoadData left
  // current. ListModes marks that row as the default.
  FDefaultRecNo = FModule.cdsCat.RecNo();
  if (!mode.empty())
    SwitchToMode(FModule, mode);
}

void SwitchToMode(TdmEuro &module, const std::string &mode) {
  TClientDataSet &cat = module.cdsCat;
  // The lookup ignores case, so "abc" finds a row stored as "ABC". The stored FileName, not the
  // typed name, becomes the current mode file.
  if (!cat.Locate("FileName", TVarValue(mode), loCaseInsensitive))
    throw EUnknownMode("no mode \"" + mode + "\" in the mode list of " + module.LocalPath);
  SetCurrentModeFile(cat.FieldByName("FileName").AsString());
  module.LoadModeData();
}

int DecimalsArgument(const std::string &value) {
  int decimals = 0;
  // Only digits are accepted, so "+5", "-1" and " 5" are refused before TryStrToInt is called.
  // "07" passes as 7, and "19" fails the upper bound.
  if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos ||
      !TryStrToInt(value, decimals) || decimals > 18)
    throw EUsageError("--decimals wants a number of places from 0 to 18, not \"" + value + "\"");
  return decimals;
}

// The load error is caught first and prints its bare message. Any other Exception is printed with
// the command name in front. Exceptions of other types are not caught here.
int RunGuarded(const char *name, std::ostream &err, const std::function<int()> &work) {
  try {
    return work();
  } catch (const EAmtDataLoadError &e) {
    err << e.Message() << "\n";
  } catch (const Exception &e) {
    err << name << ": " << e.Message() << "\n";
  }
  return ExitFailure;
}

std::string ShortestNumber(double value) {
  // The 64-character buffer holds the shortest form of any double. to_chars writes no terminator,
  // so result.ptr marks where the text ends.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

// takesMode is false, so any FILENAME given to modes is a usage error.
int RunModesCommand(TCommandContext &ctx) {
  return RunDataCommand(ctx, "modes", ModesUsage, false,
                        [&](TDataSession &session) { ListModes(session, ctx.Out); });
}

int RunUnitsCommand(TCommandContext &ctx) {
  return RunDataCommand(ctx, "units", UnitsUsage, true,
                        [&](TDataSession &session) { ListUnits(session.Module(), ctx.Out); });
}

// Prints the record the session kept last, which is the one handed out while Load ran, including
// after a mode switch.
int RunSettingsCommand(TCommandContext &ctx) {
  return RunDataCommand(ctx, "settings", SettingsUsage, true,
                        [&](TDataSession &session) { PrintSettings(session.Settings(), ctx.Out); });
}
