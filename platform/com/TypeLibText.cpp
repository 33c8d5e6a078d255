// Grammar of the text form (one statement per line; blank lines and lines starting with '#' are
// skipped; words are separated by blanks):
//   file      = library-statement { statement }
//   library   = "library" NAME GUID VERSION LCID TEXT
//   statement = "importlib" NAME GUID VERSION TEXT
//             | "interface" NAME GUID VERSION TEXT { "dual" | "oleautomation" }
//             | ("method" | "get" | "put") NAME DISPID [ "nofail" ]      -- of the last interface
//             | "param" NAME TYPE { "in" | "out" | "retval" | "optional" } [ "default" VALUE ]
//                                                                      -- of the last member
//             | "class" NAME GUID VERSION TEXT [ "creatable" ] "default" NAME
//   NAME    = letter { letter | digit | "_" }          VERSION = digits "." digits (16-bit each)
//   GUID    = the braced form                          LCID    = "0x" hex | digits (32-bit)
//   DISPID  = [ "-" ] digits (32-bit)                  TYPE    = VARIANT BOOL UI1 I2 I4 R8 BSTR DISPATCH
//   TEXT    = '"' { character | '\"' | '\\' } '"'      VALUE   = TEXT | word (read as TYPE)
// A returned value is the last parameter and at most one; a put takes at least one parameter;
// names of interfaces, classes and of one member's parameters are unique; a member's dispatch id
// and kind are unique in its interface; a class's default interface is one of the library's.
#include "com/TypeLibText.h"

#include "sysutils/TextUtils.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace {

struct TToken {
  std::string Text;
  bool Quoted = false;
};

// Succeeds only when the whole word is a number of type T: "12x" and "" fail, and from_chars takes
// no leading '+'.
template <class T> bool ReadNumber(std::string_view word, T &value) {
  const char *end = word.data() + word.size();
  const auto r = std::from_chars(word.data(), end, value);
  return !word.empty() && r.ec == std::errc() && r.ptr == end;
}

// A default value as written: a text in quotes, True or False, or a number written with '.'.
HRESULT ParseDefault(const TToken &token, TVarType type, TVariant &value) {
  // A quoted token is a text and fits only a text or variant parameter.
  if (token.Quoted) {
    if (type != VT_BSTR && type != VT_VARIANT)
      return DISP_E_TYPEMISMATCH;
    value = TVariant(token.Text);
    return S_OK;
  }
  std::int32_t i = 0;
  double d = 0;
  // Only the exact words True and False are booleans; a whole number is tried as a 32-bit integer
  // before a double, so "3" becomes an integer and "3.5" a double.
  if (token.Text == "True" || token.Text == "False")
    value = TVariant(token.Text == "True");
  else if (ReadNumber(token.Text, i))
    value = TVariant(i);
  else if (ReadNumber(token.Text, d))
    value = TVariant(d);
  else
    return DISP_E_TYPEMISMATCH;
  if (type == VT_BSTR || type == VT_DISPATCH)
    return DISP_E_TYPEMISMATCH; // a text default is written in quotes
  // The value read is copied because TryChangeType converts into value; "1" for a BOOL parameter
  // reads as integer 1 and is then changed to BOOL, and a failed change makes the default refused.
  const TVariant read = value;
  return read.TryChangeType(type, value);
}

// Writes a default in a form ParseDefault reads back: texts quoted with '"' and '\' escaped,
// booleans as True or False, doubles with a mark of their type, and other kinds as integers.
std::string DefaultText(const TVariant &value) {
  switch (value.Type()) {
  case VT_BSTR: {
    std::string text = "\"";
    for (char c : value.AsString()) {
      if (c == '"' || c == '\\')
        text += '\\';
      text += c;
    }
    return text + "\"";
  }
  case VT_BOOL:
    return value.AsBool() ? "True" : "False";
  case VT_R8: {
    char buffer[32];
    // to_chars gives the shortest text that reads back to the same double, so 2.0 prints as "2"
    // and gets ".0" below.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value.AsDouble());
    std::string text(buffer, r.ptr);
    // A whole number keeps a mark of its type, so it reads back as a double.
    if (text.find_first_of(".eEn") == std::string::npos)
      text += ".0";
    return text;
  }
  default:
    // Every other kind is written as an integer through AsInt.
    return std::to_string(value.AsInt());
  }
}

// Reads the text form line by line into FLib: each line is split into tokens, its first word picks
// a statement handler, and member and param statements attach to the last interface or member read
// before them. The reader keeps state across lines, so each one reads a single text once.
class TTypeLibReader {
public:
  explicit TTypeLibReader(std::string_view text) : FText(text) {}
  TTypeLibrary Read();

private:
  std::string_view FText;
  // Counts lines as they are read, so Fail names the line being read.
  int FLineNo = 0;
  std::vector<TToken> FTokens;
  // The next token a handler takes; Tokenise resets it to 0 for each line.
  std::size_t FNext = 0;
  TTypeLibrary FLib;
  bool FHaveLibrary = false;

  [[noreturn]] void Fail(const std::string &what) const {
    throw ETypeLibError("Type library line " + std::to_string(FLineNo) + ": " + what);
  }
  void Tokenise(std::string_view line);
  bool More() const { return FNext < FTokens.size(); }
  const TToken &Take(const char *what);
  std::string Word(const char *what);
  std::string Name(const char *what);
  std::string Text(const char *what);
  TGUID Guid();
  void Version(std::uint16_t &major, std::uint16_t &minor);
  std::uint32_t Number(const std::string &word, std::uint64_t max, int base, const char *what);
  bool TakeFlag(std::string_view flag);
  void ExpectEnd();

  void Statement();
  void Library();
  void ImportLib();
  void Interface();
  void Member(TMemberKind kind);
  void Param();
  void Class();
  void CheckLastPut();
  TInterfaceDesc &LastInterface();
  TMemberDesc &LastMember();
};

// Splits one line at spaces, tabs and carriage returns, so lines ending in CR LF read as well; a
// quoted text is one token even with blanks inside.
void TTypeLibReader::Tokenise(std::string_view line) {
  FTokens.clear();
  FNext = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    TToken token;
    if (c == '"') {
      token.Quoted = true;
      for (++i;; ++i) {
        if (i >= line.size())
          Fail("text without its closing quote");
        if (line[i] == '"')
          break;
        if (line[i] == '\\') {
          if (i + 1 >= line.size() || (line[i + 1] != '"' && line[i + 1] != '\\'))
            Fail("unknown escape in a text");
          ++i;
        }
        token.Text += line[i];
      }
      ++i;
      // A text must end its token, so "ab"c fails.
      if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
        Fail("blank expected after a text");
    } else {
      // An unquoted word may not hold a quote or any other control character.
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
        if (line[i] == '"')
          Fail("quote inside a word");
        if (static_cast<unsigned char>(line[i]) < 32)
          Fail("control character");
        token.Text += line[i++];
      }
    }
    FTokens.push_back(std::move(token));
  }
}

const TToken &TTypeLibReader::Take(const char *what) {
  if (!More())
    Fail(std::string(what) + " expected");
  return FTokens[FNext++];
}

std::string TTypeLibReader::Word(const char *what) {
  const TToken &t = Take(what);
  if (t.Quoted)
    Fail(std::string(what) + " expected, not a text");
  return t.Text;
}

// A name starts with a letter and goes on with letters, digits and '_': "x_1" passes, "1x" and
// "x-y" fail.
std::string TTypeLibReader::Name(const char *what) {
  std::string name = Word(what);
  const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  bool ok = letter(name[0]);
  for (char c : name)
    ok = ok && (letter(c) || (c >= '0' && c <= '9') || c == '_');
  if (!ok)
    Fail("'" + name + "' is not a valid " + what);
  return name;
}

std::string TTypeLibReader::Text(const char *what) {
  const TToken &t = Take(what);
  if (!t.Quoted)
    Fail(std::string(what) + " expected in quotes");
  return t.Text;
}

TGUID TTypeLibReader::Guid() {
  const std::string word = Word("GUID");
  auto g = TryStringToGUID(word);
  if (!g)
    Fail("'" + word + "' is not a GUID");
  return *g;
}

// The whole word must be consumed and the value must be at most max: a sign or trailing character
// fails, and "70000" fails as a 16-bit version part.
std::uint32_t TTypeLibReader::Number(const std::string &word, std::uint64_t max, int base, const char *what) {
  std::uint64_t v = 0;
  const char *end = word.data() + word.size();
  const auto r = std::from_chars(word.data(), end, v, base);
  if (word.empty() || r.ec != std::errc() || r.ptr != end || v > max)
    Fail("'" + word + "' is not a valid " + what);
  return static_cast<std::uint32_t>(v);
}

// Split at the first dot: "1.0.2" fails because its minor part "0.2" is not a number, and "1"
// fails for lacking a dot.
void TTypeLibReader::Version(std::uint16_t &major, std::uint16_t &minor) {
  const std::string word = Word("version");
  const auto dot = word.find('.');
  if (dot == std::string::npos)
    Fail("'" + word + "' is not a version");
  major = static_cast<std::uint16_t>(Number(word.substr(0, dot), 0xFFFF, 10, "version"));
  minor = static_cast<std::uint16_t>(Number(word.substr(dot + 1), 0xFFFF, 10, "version"));
}

// A quoted token never counts as a flag, so "dual" in quotes is not the dual flag.
bool TTypeLibReader::TakeFlag(std::string_view flag) {
  if (More() && !FTokens[FNext].Quoted && FTokens[FNext].Text == flag) {
    ++FNext;
    return true;
  }
  return false;
}

void TTypeLibReader::ExpectEnd() {
  if (More())
    Fail("unexpected '" + FTokens[FNext].Text + "'");
}

// Member and param statements do not name their owner; they belong to the interface or member read
// last.
TInterfaceDesc &TTypeLibReader::LastInterface() {
  if (FLib.Interfaces.empty())
    Fail("member outside an interface");
  return FLib.Interfaces.back();
}

TMemberDesc &TTypeLibReader::LastMember() {
  if (FLib.Interfaces.empty() || FLib.Interfaces.back().Members.empty())
    Fail("parameter outside a member");
  return FLib.Interfaces.back().Members.back();
}

void TTypeLibReader::Library() {
  if (FHaveLibrary)
    Fail("a second library statement");
  FHaveLibrary = true;
  FLib.Name = Name("library name");
  FLib.Guid = Guid();
  Version(FLib.MajorVersion, FLib.MinorVersion);
  const std::string lcid = Word("locale");
  // The locale is hex after 0x or 0X and decimal otherwise: 0x409 and 1033 give the same value.
  FLib.Lcid = lcid.starts_with("0x") || lcid.starts_with("0X")
                  ? Number(lcid.substr(2), 0xFFFFFFFF, 16, "locale")
                  : Number(lcid, 0xFFFFFFFF, 10, "locale");
  FLib.HelpText = Text("help text");
}

void TTypeLibReader::ImportLib() {
  TImportedLibrary lib;
  lib.Name = Name("library name");
  lib.Guid = Guid();
  Version(lib.MajorVersion, lib.MinorVersion);
  lib.FileName = Text("file name");
  FLib.Imports.push_back(std::move(lib));
}

// A put's parameters come on the lines after it, so it can be checked only when the next member,
// interface or class starts, or at the end of the text. A put whose only parameter is a returned
// value fails too, as ArgCount leaves that out.
void TTypeLibReader::CheckLastPut() {
  if (!FLib.Interfaces.empty() && !FLib.Interfaces.back().Members.empty() &&
      FLib.Interfaces.back().Members.back().Kind == TMemberKind::PropertyPut &&
      FLib.Interfaces.back().Members.back().ArgCount() == 0)
    Fail("a put without its value parameter");
}

void TTypeLibReader::Interface() {
  CheckLastPut();
  TInterfaceDesc desc;
  desc.Name = Name("interface name");
  if (FLib.FindInterface(desc.Name))
    Fail("interface '" + desc.Name + "' described twice");
  desc.Guid = Guid();
  Version(desc.MajorVersion, desc.MinorVersion);
  desc.HelpText = Text("help text");
  // The flags may come in any order and may repeat; the first other word fails in ExpectEnd.
  while (More()) {
    if (TakeFlag("dual"))
      desc.Dual = true;
    else if (TakeFlag("oleautomation"))
      desc.OleAutomation = true;
    else
      ExpectEnd();
  }
  FLib.Interfaces.push_back(std::move(desc));
}

void TTypeLibReader::Member(TMemberKind kind) {
  CheckLastPut();
  TInterfaceDesc &desc = LastInterface();
  TMemberDesc member;
  member.Kind = kind;
  member.Name = Name("member name");
  const std::string id = Word("dispatch id");
  // The magnitude allows one more for negatives, as a 32-bit signed id does: -2147483648 is taken
  // and 2147483648 is not. The negation is done in 64 bits so that magnitude 0x80000000 does not
  // overflow; "-5" gives magnitude 5 and id -5.
  const bool negative = id.starts_with('-');
  const std::uint32_t magnitude =
      Number(negative ? id.substr(1) : id, negative ? 0x80000000u : 0x7FFFFFFFu, 10, "dispatch id");
  member.DispId =
      negative ? static_cast<DISPID>(-static_cast<std::int64_t>(magnitude)) : static_cast<DISPID>(magnitude);
  member.NoFail = TakeFlag("nofail");
  ExpectEnd();
  // Only the same id with the same kind collides, so a get and a put may share an id, as a
  // property's do.
  for (const auto &m : desc.Members)
    if (m.DispId == member.DispId && m.Kind == kind)
      Fail("dispatch id " + id + " given twice to a " + std::string(MemberKindName(kind)));
  desc.Members.push_back(std::move(member));
}

void TTypeLibReader::Param() {
  TMemberDesc &member = LastMember();
  // A returned value must be the last parameter, so nothing may follow it.
  if (!member.Params.empty() && member.Params.back().IsRetVal())
    Fail("a parameter after the returned value");
  TParamDesc p;
  // The flags start empty: a parameter written without in, out, retval or optional has none of
  // them.
  p.Flags = PARAMFLAG_NONE;
  p.Name = Name("parameter name");
  for (const auto &q : member.Params)
    if (SameText(q.Name, p.Name))
      Fail("parameter '" + p.Name + "' named twice");
  const std::string type = Word("type");
  if (!TypeFromName(type, p.Type))
    Fail("unknown type '" + type + "'");
  // Words are taken as flags until an unquoted default; any word that is not a flag makes
  // ExpectEnd fail.
  while (More() && !(FTokens[FNext].Text == "default" && !FTokens[FNext].Quoted)) {
    if (TakeFlag("in"))
      p.Flags |= PARAMFLAG_FIN;
    else if (TakeFlag("out"))
      p.Flags |= PARAMFLAG_FOUT;
    else if (TakeFlag("retval"))
      p.Flags |= PARAMFLAG_FRETVAL;
    else if (TakeFlag("optional"))
      p.Flags |= PARAMFLAG_FOPT;
    else
      ExpectEnd();
  }
  if (TakeFlag("default")) {
    const TToken &value = Take("default value");
    TVariant converted;
    // The default is read against the declared type: an unquoted 5 for a BSTR parameter fails,
    // while "5" in quotes is taken.
    if (Failed(ParseDefault(value, p.Type, converted)))
      Fail("'" + value.Text + "' is not a value of type " + type);
    p.Default = converted;
  }
  ExpectEnd();
  // A default also makes a parameter optional through IsOptional, so neither may go with a
  // returned value.
  if (p.IsRetVal() && (p.Flags & PARAMFLAG_FOPT || p.Default))
    Fail("a returned value cannot be optional");
  member.Params.push_back(std::move(p));
}

void TTypeLibReader::Class() {
  CheckLastPut();
  TClassDesc c;
  c.Name = Name("class name");
  if (FLib.FindClass(c.Name))
    Fail("class '" + c.Name + "' described twice");
  c.Guid = Guid();
  Version(c.MajorVersion, c.MinorVersion);
  c.HelpText = Text("help text");
  c.Creatable = TakeFlag("creatable");
  // creatable, when present, must come before default.
  if (!TakeFlag("default"))
    Fail("'default' and the class's interface expected");
  c.DefaultInterface = Name("interface name");
  ExpectEnd();
  // The default interface must be declared on an earlier line, since only the interfaces read so
  // far are searched.
  if (!FLib.FindInterface(c.DefaultInterface))
    Fail("unknown interface '" + c.DefaultInterface + "'");
  FLib.Classes.push_back(std::move(c));
}

void TTypeLibReader::Statement() {
  // The first token is the keyword; a quoted keyword fails in Word.
  const std::string keyword = Word("statement");
  if (!FHaveLibrary && keyword != "library")
    Fail("the library statement must come first");
  if (keyword == "library")
    Library();
  else if (keyword == "importlib")
    ImportLib();
  else if (keyword == "interface")
    Interface();
  else if (keyword == "method")
    Member(TMemberKind::Method);
  else if (keyword == "get")
    Member(TMemberKind::PropertyGet);
  else if (keyword == "put")
    Member(TMemberKind::PropertyPut);
  else if (keyword == "param")
    Param();
  else if (keyword == "class")
    Class();
  else
    Fail("unknown statement '" + keyword + "'");
  // Tokens a handler left unread fail here: for example, a trailing word after an importlib
  // statement is refused.
  ExpectEnd();
}

TTypeLibrary TTypeLibReader::Read() {
  std::size_t pos = 0;
  while (pos < FText.size()) {
    // A last line without a newline is read too; a text ending in a newline gives no empty extra
    // line.
    std::size_t end = FText.find('\n', pos);
    if (end == std::string_view::npos)
      end = FText.size();
    ++FLineNo;
    const std::string_view line = FText.substr(pos, end - pos);
    pos = end + 1;
    Tokenise(line);
    // A line is skipped when it is blank or when its first word starts with '#'. It is tokenised
    // first, so even a skipped line must follow the token rules.
    if (FTokens.empty() || (!FTokens[0].Quoted && FTokens[0].Text.starts_with('#')))
      continue;
    Statement();
  }
  // Errors found after the text name the line after its last.
  ++FLineNo;
  if (!FHaveLibrary)
    Fail("no library statement");
  CheckLastPut();
  // Each interface is indexed only after all its members and parameters are read, so the index
  // covers them all.
  for (TInterfaceDesc &desc : FLib.Interfaces)
    desc.Index(); // the library's objects answer their calls through it
  return std::move(FLib);
}

} // namespace

namespace {

// A text is written with the same escapes as a text default, so Tokenise reads it back unchanged.
std::string Quote(const std::string &text) {
  return DefaultText(TVariant(text));
}

std::string Version(std::uint16_t major, std::uint16_t minor) {
  return VersionText(major, minor);
}

// The flags are written in the order in, out, retval, optional, and the default after them, which
// is the order Param reads them in.
void WriteParam(std::string &out, const TParamDesc &p) {
  out += "    param " + p.Name + " " + std::string(TypeNameOf(p.Type));
  const std::pair<unsigned, const char *> flags[] = {{PARAMFLAG_FIN, "in"},
                                                     {PARAMFLAG_FOUT, "out"},
                                                     {PARAMFLAG_FRETVAL, "retval"},
                                                     {PARAMFLAG_FOPT, "optional"}};
  for (const auto &[flag, word] : flags)
    if (p.Flags & flag)
      out += std::string(" ") + word;
  if (p.Default)
    out += " default " + DefaultText(*p.Default);
  out += "\n";
}

// Each member is followed by its own parameters, since the reader attaches a param to the last
// member. The two- and four-blank indents only help a human reader; Tokenise skips leading blanks.
void WriteInterface(std::string &out, const TInterfaceDesc &desc) {
  out += "interface " + desc.Name + " " + GUIDToString(desc.Guid) + " " +
         Version(desc.MajorVersion, desc.MinorVersion) + " " + Quote(desc.HelpText);
  out += desc.Dual ? " dual" : "";
  out += desc.OleAutomation ? " oleautomation" : "";
  out += "\n";
  for (const auto &m : desc.Members) {
    out += "  " + std::string(MemberKindName(m.Kind)) + " " + m.Name + " " + std::to_string(m.DispId) +
           (m.NoFail ? " nofail" : "") + "\n";
    for (const auto &p : m.Params)
      WriteParam(out, p);
  }
}

} // namespace

// One reader per call, as a reader keeps state for a single text.
TTypeLibrary ParseTypeLibrary(std::string_view text) {
  return TTypeLibReader(text).Read();
}

std::string WriteTypeLibrary(const TTypeLibrary &lib) {
  char lcid[16];
  // The locale is written in hex, so 1033 gives 0x409; 16 bytes hold the longest, 0xFFFFFFFF, and
  // its terminator.
  std::snprintf(lcid, sizeof lcid, "0x%X", static_cast<unsigned>(lib.Lcid));
  std::string out = "library " + lib.Name + " " + GUIDToString(lib.Guid) + " " + lib.VersionText() + " " +
                    lcid + " " + Quote(lib.HelpText) + "\n";
  for (const auto &i : lib.Imports)
    out += "importlib " + i.Name + " " + GUIDToString(i.Guid) + " " +
           Version(i.MajorVersion, i.MinorVersion) + " " + Quote(i.FileName) + "\n";
  for (const auto &desc : lib.Interfaces)
    WriteInterface(out, desc);
  // Classes are written after all interfaces, so each class's default interface is declared before
  // it when the text is read back.
  for (const auto &c : lib.Classes)
    out += "class " + c.Name + " " + GUIDToString(c.Guid) + " " + Version(c.MajorVersion, c.MinorVersion) +
           " " + Quote(c.HelpText) + (c.Creatable ? " creatable" : "") + " default " + c.DefaultInterface +
           "\n";
  return out;
}
