// valutrix numbers: the recognizer on the command line. Grammar of the arguments:
//   numbers { OPTION } [ "--" ] [ TEXT | "-" ]
//   OPTION = "--decimal" C | "--thousands" C | "--backward" | "--superscript" WHICH | "--help" | "-h"
//   WHICH  = "all" | "none" | POSITION { "," POSITION }     (1-based positions, as the recognizer
//                                                            reports them to its superscript check)
// C is one character. Without TEXT, or with "-", the text is read from standard input. A text
// that begins with '-' follows "--".
#include "cli/NumbersCommand.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <set>

#include "recognizer/AmtParserNumbersU.h"
#include "cli/CommandArgs.h"
#include "sysutils/Encoding.h"
#include "sysutils/FloatParse.h"
#include "sysutils/Json.h"

namespace {

// Printed by ParseCommandArgs for --help; the exit statuses it lists match what RunNumbersCommand
// and ListNumbers return.
const char *const Usage =
    "usage: valutrix numbers [--decimal C] [--thousands C] [--backward]\n"
    "                        [--superscript all|none|LIST] [--] [TEXT | -]\n"
    "Finds the numbers written in TEXT (or in standard input for - or no TEXT) and prints one\n"
    "JSON object per number, in scan order.\n"
    "  --decimal C          decimal separator (default .)\n"
    "  --thousands C        thousands separator (default ,)\n"
    "  --backward           look once, from the end, for the number nearest the end\n"
    "  --superscript WHICH  which digits count as superscript exponent digits: all, none, or a\n"
    "                       comma-separated list of 1-based positions (default: all)\n"
    "Exit status: 0 done, 1 unreadable text or a number beyond range, 2 wrong usage.\n";

// Settings gathered by ParseArguments and read once by RunNumbersCommand and ListNumbers; the
// defaults are '.' and ',' as separators, a forward scan, and no superscript handler.
struct TNumbersOptions {
  char32_t Decimal = U'.';
  char32_t Thousands = U',';
  bool Backward = false;
  std::optional<std::set<int>> Superscript; // none: every digit counts
  std::optional<std::string> Text;          // none: standard input
  bool Help = false;
};

// The value must decode to exactly one code point, and a U+FFFD is refused too, so "--decimal ab"
// or an empty value is a usage error.
char32_t SeparatorArgument(const std::string &option, const std::string &value) {
  const std::u32string chars = Utf8ToU32(value);
  if (chars.size() != 1 || chars[0] == U'\uFFFD')
    throw EUsageError(option + " wants one character, not \"" + value + "\"");
  const char32_t c = chars[0];
  // Digits, signs, space, line feed and the codes 7 and 0 are refused as separators.
  if (AmtIsDigit(c) || c == U'+' || c == U'-' || c == U' ' || c == 10 || c == 7 || c == 0)
    throw EUsageError(option + " cannot be a digit, a sign, a space or a control character");
  return c;
}

// Splits on commas, so "3,7" gives {3,7}. Each item must be a non-empty run of ASCII digits that
// TryStrToInt accepts and that is at least 1. Because of that, "3,,7", a trailing comma, "0" and
// "-2" all throw. A repeated position collapses in the set.
std::set<int> SuperscriptPositions(const std::string &value) {
  std::set<int> positions;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = value.find(',', start);
    // When no comma is left, comma is npos, and the length wraps so large that substr takes the
    // rest of the string.
    const std::string item = value.substr(start, comma - start);
    int position = 0;
    if (item.empty() || item.find_first_not_of("0123456789") != std::string::npos ||
        !TryStrToInt(item, position) || position < 1)
      throw EUsageError("--superscript wants all, none or a list of positions such as 3,7; not \"" + value + "\"");
    positions.insert(position);
    if (comma == std::string::npos)
      return positions;
    start = comma + 1;
  }
}

// Options are read until "--", the first argument that is not an option, or the end. A lone "-" is
// not an option because of the size check, so it ends the loop and becomes the standard-input
// marker. A later --superscript, --decimal or --thousands overrides an earlier one.
TNumbersOptions ParseArguments(const std::vector<std::string> &args) {
  TNumbersOptions options;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    const std::string &arg = args[i];
    if (arg == "--") {
      ++i;
      break;
    }
    if (IsHelpOption(arg))
      options.Help = true;
    else if (arg == "--backward")
      options.Backward = true;
    else if (arg == "--decimal")
      options.Decimal = SeparatorArgument(arg, OptionValue(args, i));
    else if (arg == "--thousands")
      options.Thousands = SeparatorArgument(arg, OptionValue(args, i));
    else if (arg == "--superscript") {
      const std::string &which = OptionValue(args, i);
      // "none" stores an empty set, so the handler accepts no position; "all" clears the set, so
      // no handler is installed at all.
      if (which == "none")
        options.Superscript = std::set<int>{};
      else if (which == "all")
        options.Superscript.reset();
      else
        options.Superscript = SuperscriptPositions(which);
    } else if (arg.size() > 1 && arg[0] == '-')
      throw EUsageError("unknown option " + arg);
    else
      break;
  }
  // i now points at the text, if any. "-" leaves Text unset, which selects standard input, and any
  // argument after the text is refused.
  if (i < args.size()) {
    if (args[i] != "-")
      options.Text = args[i];
    if (++i < args.size())
      throw EUsageError("one text at most; a text with spaces goes in quotes");
  }
  // Checked only after all options, so "--decimal , --thousands ." is accepted in either order.
  if (options.Decimal == options.Thousands)
    throw EUsageError("the decimal and thousands separators must differ");
  return options;
}

// Two dynamic_casts pick the fields that apply. A simple format reports an empty pattern and false
// for both exponent flags. An exponential format reports false for showPlus. Any other kind
// reports only its Kind number.
std::string OutputFormatJson(const TOutputFormat &format) {
  const auto *simple = dynamic_cast<const TSimpleOutputFormat *>(&format);
  const auto *exponential = dynamic_cast<const TExponentialOutputFormat *>(&format);
  auto flag = [](bool b) { return b ? "true" : "false"; };
  return std::string("{\"kind\":") + std::to_string(format.Kind) +
         ",\"pattern\":" + JsonQuote(exponential ? exponential->Pattern : "") +
         ",\"showPlus\":" + flag(simple && simple->ShowPlus) +
         ",\"mantissaPlus\":" + flag(exponential && exponential->MantissaPlus) +
         ",\"exponentPlus\":" + flag(exponential && exponential->ExponentPlus) + "}";
}

// One line for the current match; false when its value lies beyond range.
bool PrintMatch(const TAmtNumberParser &parser, std::ostream &out) {
  // Assumes every match the parser reports carries a TAmtNumberFormat; the static_cast does not
  // check this.
  const auto &format = static_cast<const TAmtNumberFormat &>(*parser.MatchFormat);
  std::string value;
  std::string error;
  // A value beyond range still gives a line, with "value":null and an "error" member holding the
  // exception message.
  try {
    value = JsonNumber(format.Value());
  } catch (const Exception &e) {
    value = "null";
    error = ",\"error\":" + JsonQuote(e.Message());
  }
  out << "{\"position\":" << parser.MatchPosition << ",\"text\":" << JsonQuote(U32ToUtf8(parser.MatchText))
      << ",\"value\":" << value << error << ",\"format\":" << JsonQuote(format.ClassName())
      << ",\"output\":" << OutputFormatJson(*format.CreateOutputFormat()) << "}\n";
  // True when Value() did not throw, so the caller can turn any out-of-range match into exit
  // status 1.
  return error.empty();
}

// Configures a parser from the options, then prints every match in scan order. The result is
// ExitOk only when every printed match had a value.
int ListNumbers(const TNumbersOptions &options, const std::string &utf8, std::ostream &out) {
  TAmtNumberParser parser;
  parser.SetDecimalSeparator(options.Decimal);
  parser.SetThousandSeparator(options.Thousands);
  if (options.Superscript) {
    const std::set<int> positions = *options.Superscript;
    // The lambda keeps its own copy of the positions; a digit counts as superscript only if the
    // parser's 1-based position is in the set.
    parser.OnSuperscriptCheck = [positions](char32_t, int position, bool &accept) {
      accept = positions.count(position) != 0;
    };
  }
  parser.SetText(std::string_view(utf8), options.Backward ? AmtBackward : AmtForward);
  bool allValued = true;
  for (parser.FindNext(); parser.Found; parser.FindNext()) {
    // PrintMatch comes first so that && cannot skip it: a failed match still lets later matches be
    // printed.
    allValued = PrintMatch(parser, out) && allValued;
    if (options.Backward)
      break; // one look from the end, as the word-processor add-in makes it
  }
  return allValued ? ExitOk : ExitFailure;
}

} // namespace

// Reads the text from the argument or from all of standard input, refuses it unless it is valid
// UTF-8, then lists its numbers.
int RunNumbersCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const auto parsed = ParseCommandArgs(ctx, "numbers", Usage, status, [&] { return ParseArguments(ctx.Args); });
  if (!parsed)
    return status;
  const TNumbersOptions &options = *parsed;
  std::string text;
  if (options.Text)
    text = *options.Text;
  else
    text.assign(std::istreambuf_iterator<char>(ctx.In), std::istreambuf_iterator<char>());
  // Valid only if decoding and re-encoding gives back the same bytes. Any byte sequence that
  // changes on the way round fails with exit status 1 before the parser sees it.
  if (U32ToUtf8(Utf8ToU32(text)) != text) {
    ctx.Err << "numbers: the text is not valid UTF-8\n";
    return ExitFailure;
  }
  return ListNumbers(options, text, ctx.Out);
}
