// valutrix sheet IN OUT --range [SHEET!]A1:B9 [OPTIONS]: opens the workbook IN (.xlsx or .csv),
// sets up a conversion frame of the spreadsheet add-in as its options dialog would (the mode's
// settings, with the units, decimals and choices given here), runs the spreadsheet macro over the
// range with it, answering Yes where the macro asks before inserting, and saves OUT (which may be
// IN). Prints how many cells it converted, or with --json one line per cell changed.
#include "cli/SheetCommand.h"

#include "cli/CommandArgs.h"
#include "cli/DataCommands.h"
#include "shared/InstallFolder.h"
#include "sysutils/Json.h"
#include "sheetaddin/NsConverterComFrameU.h"
#include "wordaddin/NumiselWorkU.h"
#include "sheetaddin/SheetMacro.h"
#include "sheet/WorkbookFile.h"

#include <optional>
#include <ostream>

namespace {

// Printed by ParseCommandArgs for --help; ParseArguments enforces the rules it states for IN, OUT
// and --range.
const char *const Usage =
    "usage: valutrix sheet IN OUT --range [SHEET!]A1:B9 [OPTIONS]\n"
    "Converts the amounts in a range of the workbook IN (.xlsx or .csv) and saves the result as OUT\n"
    "(which may be IN), as the spreadsheet add-in does from the Tools menu.\n"
    "  --range [SHEET!]A1:B9  the cells to convert (default sheet: the active one)\n"
    "  --data DIR          the data folder (default: the installation folder from the registry)\n"
    "  --mode MODE         the mode (default: the default mode)\n"
    "  --from UNIT         the unit of the cells' amounts (default: the mode's)\n"
    "  --to UNIT           the unit to convert to (default: the mode's)\n"
    "  --decimals N        decimal places, 0 to 18 (default: the mode's)\n"
    "  --insert-symbol     give converted cells a new currency format instead of replacing the\n"
    "                      currency signs of their own\n"
    "  --new-sheet         convert on a copy of the sheet, placed after it (not for a .csv OUT)\n"
    "  --insert            put the converted values into new columns right of the range (new rows\n"
    "                      below it when it is wider than tall); the original cells stay\n"
    "  --no-dependents     in place, give the new symbol only to dependent formulas in the range\n"
    "  --json              one line per cell changed: {\"cell\", \"before\", \"after\", \"format\",\n"
    "                      \"dependent\"}\n"
    "Exit status: 0 done, 1 a file or data error or an unknown unit or sheet, 2 wrong usage.\n";

// Everything the command line gives. The optional members fall back to the mode's settings in
// SetUp, and Run starts as InPlace until --new-sheet or --insert changes it.
struct TSheetArgs {
  std::optional<std::string> DataFolder;
  std::string Mode;
  std::optional<std::string> From, To;
  std::optional<int> Decimals;
  bool InsertSymbol = false;
  TRunMode Run = TRunMode::InPlace;
  bool NoDependents = false;
  bool Json = false;
  bool Help = false;
  std::optional<TAreaRef> Range;
  std::string In, Out;
};

// Only a single cell or a rectangular range is accepted; any other area kind that ParseAreaRef
// returns is a usage error.
TAreaRef RangeArgument(const std::string &value) {
  const std::optional<TAreaRef> range = ParseAreaRef(value);
  if (!range || (range->Kind != TAreaKind::Cell && range->Kind != TAreaKind::Range))
    throw EUsageError("--range wants cells such as A1:B9 or 'My Sheet'!B2:B5, not \"" + value + "\"");
  return *range;
}

// Handles the option at args[i]. The value lambda refuses an empty value. The run lambda lets
// --new-sheet or --insert repeat, but not both together.
void ReadOption(const std::vector<std::string> &args, std::size_t &i, TSheetArgs &parsed) {
  const std::string &arg = args[i];
  auto value = [&]() -> const std::string & {
    const std::string &given = OptionValue(args, i);
    if (given.empty())
      throw EUsageError(arg + " wants a value");
    return given;
  };
  auto run = [&](TRunMode mode) {
    if (parsed.Run != TRunMode::InPlace && parsed.Run != mode)
      throw EUsageError("--new-sheet and --insert exclude each other");
    parsed.Run = mode;
  };
  // ReadDataOption is tried before the remaining options, and it returns at once when it has
  // consumed --data.
  if (arg == "--help" || arg == "-h")
    parsed.Help = true;
  else if (arg == "--json")
    parsed.Json = true;
  else if (ReadDataOption(args, i, parsed.DataFolder))
    return;
  else if (arg == "--range")
    parsed.Range = RangeArgument(value());
  else if (arg == "--mode")
    parsed.Mode = value();
  else if (arg == "--from")
    parsed.From = value();
  else if (arg == "--to")
    parsed.To = value();
  else if (arg == "--decimals")
    parsed.Decimals = DecimalsArgument(value());
  else if (arg == "--insert-symbol")
    parsed.InsertSymbol = true;
  else if (arg == "--new-sheet")
    run(TRunMode::NewSheet);
  else if (arg == "--insert")
    run(TRunMode::InsertRowCol);
  else if (arg == "--no-dependents")
    parsed.NoDependents = true;
  else
    throw EUsageError("unknown option " + arg);
}

// --help returns before the checks, so "sheet --help" needs neither files nor --range.
TSheetArgs ParseArguments(const std::vector<std::string> &args) {
  TSheetArgs parsed;
  const std::vector<std::string> files =
      SplitOptions(args, [&](const std::vector<std::string> &all, std::size_t &i) { ReadOption(all, i, parsed); });
  if (parsed.Help)
    return parsed;
  if (files.size() != 2)
    throw EUsageError("wants IN and OUT");
  if (!parsed.Range)
    throw EUsageError("wants --range");
  parsed.In = files[0];
  parsed.Out = files[1];
  // A .csv file holds one sheet, so a copied sheet could not be saved; this is refused before any
  // file is opened.
  if (parsed.Run == TRunMode::NewSheet && IsCsvFileName(parsed.Out))
    throw EUsageError("--new-sheet cannot be saved into " + parsed.Out + ": a .csv file holds one sheet");
  return parsed;
}

// The frame's questions in a batch run: the options come from the command line, and the question
// before inserting is answered Yes.
class TBatchAnswers : public INsConverterDialogs {
public:
  // Returns true without filling in any of the references; SetUp turns ShowOptions off before any
  // run.
  bool ShowConverterOptions(TDMConfigRec &, bool &, std::uint8_t &, bool &, std::uint8_t &, tZelEuroConvert &,
                            TdmEuro &) override {
    return true; // never asked: the frame's ShowOptions is off
  }
  // Every question before inserting rows or columns is answered Yes, so --insert runs unattended.
  bool AskInsertRowCol() override { return true; }
};

// Throws, naming the current mode file, when LocateUnit cannot find name; otherwise it returns the
// current unit of dm.
TUnitChoice Unit(TdmEuro &dm, const std::string &name) {
  if (!LocateUnit(dm, name))
    throw Exception("no unit \"" + name + "\" in the mode " + CurrentModeFile());
  return CurrentUnit(dm);
}

// The frame loaded and its engine set as the options dialog sets it when the user presses OK.
void SetUp(TNsConverterComFrame &frame, const TSheetArgs &args) {
  // LocalPath is set before Load so that Load reads the given data folder.
  if (args.DataFolder)
    frame.DataModule->LocalPath = *args.DataFolder;
  frame.Load();
  // The mode is switched after Load and before the settings and units are read, so the defaults
  // below come from the frame after the switch.
  if (!args.Mode.empty())
    SwitchToMode(*frame.DataModule, args.Mode);
  const TDMConfigRec &settings = frame.ModeSettings;
  tZelEuroConvert &engine = *frame.Converter;
  engine.PadOneDecimal = settings.PadOneDecimal;
  // Missing --from and --to fall back to the mode's SearchUnit and ReplaceUnit. Each unit's symbol
  // and value go into the engine.
  const TUnitChoice from = Unit(*frame.DataModule, args.From.value_or(settings.SearchUnit));
  engine.SetFromSymbol(from.Text);
  engine.SetFromValue(from.Value);
  const TUnitChoice to = Unit(*frame.DataModule, args.To.value_or(settings.ReplaceUnit));
  engine.SetToSymbol(to.Text);
  engine.SetToValue(to.Value);
  engine.SetDecimals(args.Decimals.value_or(settings.Decimals));
  // Checked after the target symbol is set: a target unit without a symbol stops the run before
  // any workbook is loaded.
  if (frame.CurrSymbol().empty())
    throw Exception("the unit \"" + to.Name + "\" has no symbol to write into the cells' formats");
  frame.ShowOptions = false;
  // TRunMode is passed to the frame as its underlying number.
  frame.ConvertMode = static_cast<std::uint8_t>(args.Run);
  frame.ConvertDependencies = !args.NoDependents;
  // SymbolMode 2 inserts a new currency format, and 1 replaces the cells' own currency signs.
  frame.SymbolMode = args.InsertSymbol ? 2 : 1;
}

// An empty sheet name picks the active sheet. The corners are put in order, so B9:A1 and A1:B9
// both give rows 1 to 9 and columns A to B.
TSelection SelectionOf(const TWorkbook &book, const TAreaRef &range) {
  const int sheet = range.Sheet.empty() ? book.ActiveSheet : book.SheetIndex(range.Sheet);
  if (sheet < 0)
    throw Exception("the workbook has no sheet \"" + range.Sheet + "\"");
  const TCellAddr a = range.First.Addr, b = range.Last.Addr;
  return {sheet, {std::min(a.Row, b.Row), std::min(a.Col, b.Col)}, {std::max(a.Row, b.Row), std::max(a.Col, b.Col)}};
}

// A Boolean is stored in Number, where any non-zero value is true. Text and Error values are both
// written as strings, and an empty cell is null.
std::string JsonValue(const TValue &value) {
  switch (value.Kind) {
  case TValueKind::Number: return JsonNumber(value.Number);
  case TValueKind::Boolean: return value.Number != 0 ? "true" : "false";
  case TValueKind::Text:
  case TValueKind::Error: return JsonQuote(value.Text);
  case TValueKind::Empty: break;
  }
  return "null";
}

// The cell is named as quoted sheet name, "!" and the A1 name, taken from the saved book so a
// copied sheet shows its own name.
void PrintChange(const TWorkbook &book, const TCellChange &change, std::ostream &out) {
  const std::string cell = QuoteSheetName(book.Sheet(change.Cell.Sheet).Name) + "!" + CellName(change.Cell.Addr);
  out << "{\"cell\":" << JsonQuote(cell) << ",\"before\":" << JsonValue(change.Before)
      << ",\"after\":" << JsonValue(change.After) << ",\"format\":" << JsonQuote(change.Format)
      << ",\"dependent\":" << (change.Dependent ? "true" : "false") << "}\n";
}

// The frame is set up before IN is loaded, so an unknown unit or mode fails without reading the
// workbook. OUT is saved before the warnings and changes are reported, so they describe the saved
// file.
int ConvertSheet(const TSheetArgs &args, std::ostream &out, std::ostream &err) {
  TBatchAnswers answers;
  TNsConverterComFrame frame(answers);
  SetUp(frame, args);
  std::unique_ptr<TWorkbook> book = LoadWorkbook(args.In);
  const TSelection selection = SelectionOf(*book, *args.Range);
  TFrameSheetConverter converter(frame);
  const TRunResult result =
      RunConversion(*book, selection, converter, {args.Run, !args.NoDependents}, nullptr, IsCsvFileName(args.Out));
  // A text file stores only the active sheet, so for a .csv OUT the sheet the run converted is
  // made active.
  if (IsCsvFileName(args.Out))
    book->ActiveSheet = result.Sheet; // a text file holds the sheet converted
  SaveWorkbook(*book, args.Out);
  for (const std::string &warning : result.Warnings) // what a copy or an insertion could not carry
    err << "valutrix sheet: " << warning << "\n";
  int converted = 0, dependents = 0;
  // Dependent formulas are counted apart from converted cells. For example, 3 conversions and 1
  // dependent print "3 cells converted (1 dependent formula follows)".
  for (const TCellChange &change : result.Changes) {
    (change.Dependent ? dependents : converted) += 1;
    if (args.Json)
      PrintChange(*book, change, out);
  }
  if (!args.Json) {
    out << converted << (converted == 1 ? " cell" : " cells") << " converted";
    if (dependents > 0)
      out << " (" << dependents << (dependents == 1 ? " dependent formula follows" : " dependent formulas follow") << ")";
    out << "\n";
  }
  // Failures leave this function as exceptions, not as a status.
  return ExitOk;
}

} // namespace

// Usage errors end here with ParseCommandArgs's status. Exceptions from the conversion are passed
// to RunGuarded under the "valutrix sheet" prefix.
int RunSheetCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const std::optional<TSheetArgs> parsed =
      ParseCommandArgs(ctx, "sheet", Usage, status, [&] { return ParseArguments(ctx.Args); });
  if (!parsed)
    return status;
  const TSheetArgs &args = *parsed;
  return RunGuarded("valutrix sheet", ctx.Err, [&] { return ConvertSheet(args, ctx.Out, ctx.Err); });
}
