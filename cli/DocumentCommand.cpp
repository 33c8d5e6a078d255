// valutrix document IN OUT [OPTIONS]: opens IN (.docx or .txt) in the document host's model, without a
// window, connects the word add-in's engine to the document's Application object, puts the
// insertion point at the start and does what the add-in dialog's Append All (or Replace All)
// does, searching down and answering No, silently, at the end of the document. Saves OUT (which
// may be IN) and prints how many amounts it converted, or with --json one line per amount found.
#include "cli/DocumentCommand.h"

#include "cli/CommandArgs.h"
#include "cli/DataCommands.h"
#include "sysutils/Json.h"
#include "wordaddin/NumiselWorkU.h"
#include "document/DocumentFile.h"
#include "document/automation/ApplicationObject.h"
#include "sysutils/FloatParse.h"
#include "ui/UiPorts.h"

#include <optional>
#include <ostream>

namespace {

const char *const Usage =
    "usage: valutrix document IN OUT [OPTIONS]\n"
    "Converts every amount of the document IN (.docx or .txt) and saves the result as OUT (which\n"
    "may be IN), as the word add-in's Append All does from the document's start.\n"
    "  --data DIR          the data folder (default: the installation folder from the registry)\n"
    "  --mode MODE         the mode (default: the default mode)\n"
    "  --find UNIT         the unit whose amounts are searched (default: the mode's)\n"
    "  --to UNIT           the unit written (default: the mode's)\n"
    "  --action append|replace   write after the amount or in its place (default: the mode's)\n"
    "  --decimals N        decimal places, 0 to 18 (default: the mode's)\n"
    "  --separators DT     \".,\" or \",.\": decimal and thousands separator (default: the mode's)\n"
    "  --result intelligent|number|exponential|scientific   how results are written (default\n"
    "                      intelligent: the way each amount is written)\n"
    "  --parentheses TEXT  the opening and closing text around an appended result (default: the mode's)\n"
    "  --descriptor default|before|after   where the symbol goes (default: where it was found)\n"
    "  --json              one line per amount found: {\"found\", \"converted\", \"written\"}\n"
    "Exit status: 0 done, 1 a file or data error or an unknown unit, 2 wrong usage.\n";

// An unset optional means the mode's own setting is used. Result defaults to rsIntelligent, and
// Descriptor defaults to 0, the first --descriptor choice ("default").
struct TDocumentArgs {
  std::optional<std::string> DataFolder;
  std::string Mode;
  std::optional<std::string> Find, To;
  std::optional<bool> Append;
  std::optional<int> Decimals;
  std::optional<int> SeparatorStyle;
  int Result = rsIntelligent;
  std::optional<std::string> Parentheses;
  int Descriptor = 0;
  bool Json = false;
  bool Help = false;
  std::string In, Out;
};

// The index of value among names; EUsageError naming the option otherwise.
int Choice(const std::string &option, const std::string &value, std::initializer_list<const char *> names) {
  // Returns the position of the value in names, so "--result number" gives 1. When nothing
  // matches, the loop has built the full comma-separated list of names for the error message.
  int i = 0;
  std::string list;
  for (const char *name : names) {
    if (value == name)
      return i;
    list += (i++ ? ", " : "") + std::string(name);
  }
  throw EUsageError(option + " wants one of " + list + ", not \"" + value + "\"");
}

void ReadOption(const std::vector<std::string> &args, std::size_t &i, TDocumentArgs &parsed) {
  const std::string &arg = args[i];
  // value() and unit() read an option's value only in the branches that call them, so flags such
  // as --json use up no following argument.
  auto value = [&]() -> const std::string & { return OptionValue(args, i); };
  auto unit = [&]() {
    const std::string &name = value();
    if (name.empty())
      throw EUsageError(arg + " wants a unit name");
    return name;
  };
  if (arg == "--help" || arg == "-h")
    parsed.Help = true;
  else if (arg == "--json")
    parsed.Json = true;
  else if (ReadDataOption(args, i, parsed.DataFolder))
    return;
  else if (arg == "--mode") {
    parsed.Mode = value();
    if (parsed.Mode.empty())
      throw EUsageError("--mode wants a mode name");
  } else if (arg == "--find")
    parsed.Find = unit();
  else if (arg == "--to")
    parsed.To = unit();
  else if (arg == "--action")
    parsed.Append = Choice(arg, value(), {"append", "replace"}) == 0;
  else if (arg == "--decimals")
    parsed.Decimals = DecimalsArgument(value());
  else if (arg == "--separators")
    parsed.SeparatorStyle = Choice(arg, value(), {".,", ",."});
  else if (arg == "--result")
    parsed.Result = Choice(arg, value(), {"intelligent", "number", "exponential", "scientific"});
  else if (arg == "--parentheses")
    parsed.Parentheses = value();
  else if (arg == "--descriptor")
    parsed.Descriptor = Choice(arg, value(), {"default", "before", "after"});
  else
    throw EUsageError("unknown option " + arg);
}

TDocumentArgs ParseArguments(const std::vector<std::string> &args) {
  TDocumentArgs parsed;
  const std::vector<std::string> files =
      SplitOptions(args, [&](const std::vector<std::string> &all, std::size_t &i) { ReadOption(all, i, parsed); });
  if (parsed.Help)
    return parsed;
  // The arguments that SplitOptions did not pass to ReadOption must be exactly IN and OUT.
  if (files.size() != 2)
    throw EUsageError("wants IN and OUT");
  parsed.In = files[0];
  parsed.Out = files[1];
  // Only IN's file name is checked. Refusing here ends the run as a usage error before any data or
  // file is opened.
  if (parsed.Result == rsExponential && document::IsTextFileName(parsed.In))
    throw EUsageError("--result exponential cannot be written into plain text, which has no raised exponent");
  return parsed;
}

// The end-of-document question answered No without a word: a batch run searches down once.
class TSilentNo : public IMessagePort {
public:
  // Every message box is answered with SafestAnswer for the buttons it offers, and nothing is
  // shown to the user.
  TModalResult ShowMessageBox(const TMessageRequest &request) override { return SafestAnswer(request.Buttons); }
};

// Installs the given port for the guard's lifetime and puts the previous ports back in its
// destructor, including when an exception leaves the block.
class TPortsGuard {
public:
  explicit TPortsGuard(IMessagePort &port) : FBefore(InstallUiPorts(TUiPorts{&port})) {}
  ~TPortsGuard() { InstallUiPorts(FBefore); }
  TPortsGuard(const TPortsGuard &) = delete;
  TPortsGuard &operator=(const TPortsGuard &) = delete;

private:
  TUiPorts FBefore;
};

// LocateUnit moves the unit list to the named row and CurrentUnit reads that row, so nothing may
// move the cursor between the two calls.
TUnitChoice UnitNamed(TdmEuro &dm, const std::string &name) {
  if (!LocateUnit(dm, name))
    throw Exception("no unit \"" + name + "\" in this mode");
  return CurrentUnit(dm);
}

struct TAmountLine {
  std::string Found;
  bool Converted = false;
  std::string Written;
};

// The dialog's settings and options in the order the dialog applies them.
void SetUp(TNumiselWork &work, TDataSession &session, const TDocumentArgs &args) {
  // Works on a copy, so the command-line overrides affect only this run and the session's record
  // stays unchanged.
  TDMConfigRec settings = session.Settings();
  if (args.Append)
    settings.DefaultAction = *args.Append ? 0 : 1;
  if (args.Decimals)
    settings.Decimals = *args.Decimals;
  if (args.SeparatorStyle)
    settings.SeparatorStyle = *args.SeparatorStyle;
  if (args.Parentheses)
    settings.Parentheses = *args.Parentheses;
  // The settings are applied before the units are chosen and PrepareEngines runs. The default
  // units are read from the settings after the overrides have been applied.
  work.ApplySettings(settings);
  work.ChooseFindUnit(UnitNamed(session.Module(), args.Find.value_or(settings.SearchUnit)));
  work.ChooseReplaceUnit(UnitNamed(session.Module(), args.To.value_or(settings.ReplaceUnit)));
  work.PrepareEngines();
  work.SetDescriptorLocation(args.Descriptor);
  work.SetResultStyle(args.Result);
  work.SetFreeMode(false);
  work.SetUseSymbol(true);
}

int ConvertDocument(const TDocumentArgs &args, std::ostream &out) {
  TDataSession session(args.DataFolder);
  session.Load(args.Mode);
  auto file = document::DocumentFile::Open(args.In);
  // These objects are destroyed in reverse order of declaration: work first, then app, link and
  // file, so the document outlives everything that refers to it.
  auto link = document::DocumentLink::Make(file->GetDocument());
  TOleObject app(document::NewApplicationObject(link));

  TNumiselWork work;
  SetUp(work, session, args);
  if (!work.Engine.Connect(TVariant(app.Dispatch())))
    throw Exception("the document's Application object does not answer");
  std::vector<TAmountLine> lines;
  // OnFound adds a line for each amount found, and OnWritten fills in the newest line, so
  // OnWritten relies on OnFound having run first. An empty written text counts as not converted.
  work.OnFound = [&] { lines.push_back({work.Convert.AmountText(), false, ""}); };
  work.OnWritten = [&](const std::string &written) {
    lines.back().Converted = !written.empty();
    lines.back().Written = written;
  };
  {
    TSilentNo no;
    TPortsGuard guard(no);
    // The insertion point is set to offset 0 so that the downward search starts at the beginning
    // of the document.
    file->GetDocument().Select(0, 0);
    work.Engine.BeginOperation();
    // EAbort marks the end of the document. Any other exception skips EndOperation and Save and
    // propagates to RunGuarded, while the guard still restores the ports.
    try {
      work.AppendAll();
    } catch (const EAbort &) {
      // The end of the document: every amount has been visited.
    }
    work.Engine.EndOperation();
  }
  // Saving happens after the ports are restored. OUT may name the same file as IN.
  file->Save(args.Out);
  int converted = 0;
  for (const TAmountLine &line : lines) {
    // The bool adds 0 or 1 to the count.
    converted += line.Converted;
    if (args.Json)
      out << "{\"found\":" << JsonQuote(line.Found) << ",\"converted\":" << (line.Converted ? "true" : "false")
          << ",\"written\":" << JsonQuote(line.Written) << "}\n";
  }
  if (!args.Json)
    out << converted << (converted == 1 ? " amount" : " amounts") << " converted\n";
  return ExitOk;
}

} // namespace

int RunDocumentCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const std::optional<TDocumentArgs> parsed =
      ParseCommandArgs(ctx, "document", Usage, status, [&] { return ParseArguments(ctx.Args); });
  if (!parsed)
    return status;
  const TDocumentArgs &args = *parsed;
  // Failures are printed with the prefix "valutrix document", whereas the data commands pass only
  // their bare names.
  return RunGuarded("valutrix document", ctx.Err, [&] { return ConvertDocument(args, ctx.Out); });
}
