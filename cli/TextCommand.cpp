// valutrix text FILE [--escaped | --json]
//   default    the text, each paragraph mark (and cell or row end) a line end
//   --escaped  every control character written as \r \a \t \v \f or \xNN, one line end at the end
//   --json     {"text": ..., "runs": [[start, end, {properties}], ...]}: the runs of direct
//              formatting as ranges of the text, where a cell or row end is the two characters 13 7
#include "cli/TextCommand.h"

#include "cli/CommandArgs.h"

#include "sysutils/Json.h"
#include "document/DocumentError.h"
#include "document/DocumentFile.h"
#include "document/PrintedStory.h"
#include "sysutils/Encoding.h"

#include <ostream>

namespace {

const char *const Usage =
    "usage: valutrix text FILE [--escaped | --json]\n"
    "Prints the main story of the document FILE (.docx, or UTF-8 .txt):\n"
    "  (default)   the text with each paragraph mark, cell end and row end as a line end\n"
    "  --escaped   control characters as \\r \\a \\t \\v \\f or \\xNN, ending with one line end\n"
    "  --json      {\"text\": ..., \"runs\": [[start, end, {\"font\", \"b\", \"i\", \"u\", \"strike\",\n"
    "              \"smallCaps\", \"vertAlign\"}], ...]}: the direct formatting of the runs\n";

// A cell or row end stored as 13 7 becomes a single line end, because the 13 turns into '\n' and
// the 7 is dropped, as is any lone 7. Other control characters pass through unchanged.
std::string Plain(const std::u32string &text) {
  std::u32string out;
  for (char32_t c : text) {
    if (c == U'\r')
      out.push_back(U'\n');
    else if (c != U'\a')
      out.push_back(c);
  }
  return U32ToUtf8(out);
}

std::string Escaped(const std::u32string &text) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char32_t c : text) {
    switch (c) {
    case U'\r':
      out += "\\r";
      break;
    case U'\a':
      out += "\\a";
      break;
    case U'\t':
      out += "\\t";
      break;
    case U'\v':
      out += "\\v";
      break;
    case U'\f':
      out += "\\f";
      break;
    default:
      // Any other control character or DEL becomes \xNN in upper-case hex, so a line feed prints
      // as \x0A and 27 as \x1B. Everything else is written as UTF-8 one character at a time.
      if (c < 0x20 || c == 0x7F) {
        out += "\\x";
        out += hex[(c >> 4) & 0xF];
        out += hex[c & 0xF];
      } else {
        out += U32ToUtf8(std::u32string(1, c));
      }
    }
  }
  // Every line end inside the text is already escaped, so this is the only one.
  return out + "\n";
}

// Only the properties a run sets directly appear, so a run with none gives {}. The add helper puts
// a comma before every entry but the first.
std::string PropsJson(const document::CharProps &p) {
  std::string out;
  auto add = [&](const char *name, const std::string &value) {
    out += (out.empty() ? "" : ",") + JsonQuote(name) + ":" + value;
  };
  auto flag = [](bool v) { return std::string(v ? "true" : "false"); };
  if (p.Font)
    add("font", JsonQuote(*p.Font));
  if (p.Bold)
    add("b", flag(*p.Bold));
  if (p.Italic)
    add("i", flag(*p.Italic));
  if (p.Underline)
    add("u", JsonQuote(*p.Underline));
  if (p.Strike)
    add("strike", flag(*p.Strike));
  if (p.SmallCaps)
    add("smallCaps", flag(*p.SmallCaps));
  // An unset vertical alignment is left out. Any value other than Superscript or Subscript is
  // written as baseline.
  if (p.Vert != document::VertAlign::Unset)
    add("vertAlign", JsonQuote(p.Vert == document::VertAlign::Superscript ? "superscript"
                               : p.Vert == document::VertAlign::Subscript ? "subscript"
                                                                          : "baseline"));
  return "{" + out + "}";
}

// Start and End are written as the runs hold them, untouched by the UTF-8 conversion of the text.
std::string Json(const document::PrintedStory &printed) {
  std::string out = "{\"text\":" + JsonQuote(U32ToUtf8(printed.Text)) + ",\"runs\":[";
  bool first = true;
  for (const document::FormattedRange &r : printed.Runs) {
    out += (first ? "" : ",") + std::string("[") + std::to_string(r.Start) + "," + std::to_string(r.End) +
           "," + PropsJson(r.Direct) + "]";
    first = false;
  }
  return out + "]}\n";
}


struct TTextArgs {
  bool Help = false;
  std::string File;
  std::string Mode; // "--escaped", "--json" or empty
};

// Options and the file may come in any order. A second --escaped or --json, even a repeat of the
// same one, is a usage error, as is any other argument starting with '-' or a second file. An
// empty argument before the file leaves File empty and is not counted.
TTextArgs ParseArguments(const std::vector<std::string> &args) {
  TTextArgs parsed;
  for (const std::string &arg : args) {
    if (IsHelpOption(arg)) {
      parsed.Help = true;
    } else if (arg == "--escaped" || arg == "--json") {
      if (!parsed.Mode.empty())
        throw EUsageError("--escaped and --json exclude each other");
      parsed.Mode = arg;
    } else if (!arg.empty() && arg[0] == '-') {
      throw EUsageError("unknown option " + arg);
    } else if (parsed.File.empty()) {
      parsed.File = arg;
    } else {
      throw EUsageError("one file at most");
    }
  }
  // With a help option the file may be left out.
  if (!parsed.Help && parsed.File.empty())
    throw EUsageError("wants FILE");
  return parsed;
}

} // namespace

int RunTextCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const auto args = ParseCommandArgs(ctx, "text", Usage, status, [&] { return ParseArguments(ctx.Args); });
  // With no parsed arguments the command ends with the status ParseCommandArgs left in status.
  if (!args)
    return status;
  const std::string &file = args->File;
  const std::string &mode = args->Mode;
  // Each form is built as a whole string before it goes to Out, so a failure while opening or
  // printing the document reports only on Err.
  try {
    auto doc = document::DocumentFile::Open(file);
    document::PrintedStory printed = document::PrintStory(doc->GetDocument().GetStory());
    // With no mode given, Mode is empty and the plain form is chosen.
    if (mode == "--json")
      ctx.Out << Json(printed);
    else if (mode == "--escaped")
      ctx.Out << Escaped(printed.Text);
    else
      ctx.Out << Plain(printed.Text);
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix text: " << e.Message() << "\n";
    return ExitFailure;
  }
}
