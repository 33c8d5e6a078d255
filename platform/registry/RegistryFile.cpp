/*
 * Parses a registry scope file line by line into an in-memory map of keys to ordered value lists,
 * and writes that map back in the same format. Parse drives a TLineParser for each line, which
 * throws ERegistryException with the file name and line number at the first fault. AppendQuoted is
 * the writing counterpart of ReadString, so Serialise output parses back to the same keys and
 * values. Keys live in one map ordered without regard to case, and every query works on full
 * canonical paths, "" being the root.
 */
#include "registry/RegistryFile.h"

#include "sysutils/AtomicFile.h"
#include "sysutils/TextUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

// Registry file format (UTF-8 text, one scope per file):
//
//   ; comment                 lines starting with ';' or '#' and blank lines are ignored
//   [Software\Valutrix]       a key: its full path; the key exists even without values
//   "PATH"="/opt/valutrix"    a text value of the key above: quoted name, '=', quoted text
//   @="AmtWord.Converter"     the key's default (unnamed) value
//
// Grammar (blanks are spaces and tabs; a line may end in CR LF):
//   line    = blanks ( comment | section | value )? blanks
//   section = '[' segment ( '\' segment )* ']'      segment: 1+ characters, none of them '\'
//                                                  or a control character
//   value   = ( '@' | string ) blanks '=' blanks string
//   string  = '"' ( any character but '"' '\' and control characters
//                 | '\\' | '\"' | '\n' | '\r' | '\t' | '\x' hex hex )* '"'
// A value before the first section, a name given twice in one key (ignoring case), a line of
// any other shape or a file over 16 MiB is refused with the file name and the line number.
// A key named in a section implies its parent keys. Keys and value names compare without
// regard to ASCII case and keep the spelling first seen.

namespace {

// 16 << 20 is 16777216 bytes; Load refuses only once more than this has been read, so a file of
// exactly this size passes.
constexpr std::size_t kMaxFileSize = 16u << 20;

// Bytes 0x00-0x1F and 0x7F; bytes of 0x80 and above pass, so UTF-8 text is untouched.
bool IsControl(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

// Reads one line left to right through FPos; each reader consumes what it accepts, and Fail, which
// never returns, ends the parse on anything else.
class TLineParser {
public:
  TLineParser(std::string_view line, const std::string &fileName, int lineNo)
      : FLine(line), FFileName(fileName), FLineNo(lineNo) {}

  [[noreturn]] void Fail(const std::string &what) const {
    throw ERegistryException("Malformed registry file " + FFileName + ", line " + std::to_string(FLineNo) +
                             ": " + what);
  }
  void SkipBlanks() {
    while (FPos < FLine.size() && (FLine[FPos] == ' ' || FLine[FPos] == '\t'))
      ++FPos;
  }
  bool AtEnd() const { return FPos >= FLine.size(); }
  // Returning '\0' at the end lets Expect compare without reading past the line.
  char Peek() const { return AtEnd() ? '\0' : FLine[FPos]; }
  void Expect(char c, const char *what) {
    if (Peek() != c)
      Fail(what);
    ++FPos;
  }
  std::string ReadString();
  std::string ReadSection();

private:
  std::string_view FLine;
  const std::string &FFileName;
  int FLineNo;
  std::size_t FPos = 0;

  char ReadEscape();
};

// Called with FPos just past a backslash. For "\x41" the digits 4 and 1 give 4*16+1 = 65, and both
// digits must be on the line. Fail never returns, so the switch needs no final return.
char TLineParser::ReadEscape() {
  const char c = Peek();
  ++FPos;
  switch (c) {
  case '\\':
  case '"':
    return c;
  case 'n':
    return '\n';
  case 'r':
    return '\r';
  case 't':
    return '\t';
  case 'x': {
    const int high = HexDigitValue(Peek());
    const int low = FPos + 1 < FLine.size() ? HexDigitValue(FLine[FPos + 1]) : -1;
    if (high < 0 || low < 0)
      Fail("\\x must be followed by two hexadecimal digits");
    FPos += 2;
    return static_cast<char>(high * 16 + low);
  }
  default:
    Fail("unknown escape in a quoted text");
  }
}

std::string TLineParser::ReadString() {
  Expect('"', "expected a quoted text");
  std::string text;
  while (true) {
    if (AtEnd())
      Fail("quoted text is not closed");
    const char c = FLine[FPos++];
    if (c == '"')
      return text;
    // A raw tab or other control byte is refused; it must be escaped, as AppendQuoted writes it.
    if (IsControl(static_cast<unsigned char>(c)))
      Fail("control character in a quoted text");
    text += c == '\\' ? ReadEscape() : c;
  }
}

std::string TLineParser::ReadSection() {
  Expect('[', "expected '['");
  // The line's last non-blank character must be the closing ']', and all between '[' and it is the
  // path: "[A\B]  " gives "A\B", while blanks inside the brackets stay in the path. The line holds
  // at least '[' here, so close is a valid index.
  const std::size_t close = FLine.find_last_not_of(" \t");
  if (FLine[close] != ']')
    Fail("key line does not end in ']'");
  const std::string path(FLine.substr(FPos, close - FPos));
  if (!TRegistryFile::IsValidPath(path))
    Fail("invalid key path '" + path + "'");
  return path;
}

// Quote and backslash get a backslash, newline, return and tab their letters, and other control
// bytes \x with two uppercase digits, so 0x01 becomes \x01.
void AppendQuoted(std::string &out, std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  out += '"';
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (IsControl(u)) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

std::string ParentOf(const std::string &path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The separator check keeps "AB" from counting as under "A", while "a\b" is under "A"; a path is
// never under itself.
bool IsUnder(const std::string &path, const std::string &parent) {
  return path.size() > parent.size() && path[parent.size()] == '\\' &&
         SameText(std::string_view(path).substr(0, parent.size()), parent);
}

[[noreturn]] void ThrowFileError(const std::string &what, const std::string &fileName) {
  throw ERegistryException(what + " registry file " + fileName + ": " + std::strerror(errno));
}

struct FileCloser {
  void operator()(std::FILE *f) const { std::fclose(f); }
};

} // namespace

// Orders the map without regard to case, so "Software" and "SOFTWARE" are one key; emplace never
// replaces, keeping the first spelling.
bool TRegistryFile::CaseLess::operator()(const std::string &a, const std::string &b) const {
  return CompareText(a, b) < 0;
}

bool TRegistryFile::IsValidPath(std::string_view path) {
  if (path.empty())
    return true;
  if (path.front() == '\\' || path.back() == '\\' || path.find("\\\\") != std::string_view::npos)
    return false;
  for (char c : path)
    if (IsControl(static_cast<unsigned char>(c)))
      return false;
  return true;
}

TRegistryFile TRegistryFile::Parse(std::string_view text, const std::string &fileName) {
  TRegistryFile file;
  std::string current;
  bool inSection = false;
  int lineNo = 0;
  while (!text.empty()) {
    // Takes text up to the next '\n' or the rest and drops one trailing '\r'; a final newline ends
    // the loop without an extra empty line.
    const std::size_t eol = std::min(text.find('\n'), text.size());
    std::string_view line = text.substr(0, eol);
    text.remove_prefix(std::min(eol + 1, text.size()));
    ++lineNo;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    TLineParser parser(line, fileName, lineNo);
    parser.SkipBlanks();
    const char first = parser.Peek();
    if (parser.AtEnd() || first == ';' || first == '#')
      continue;
    if (first == '[') {
      current = parser.ReadSection();
      if (current.empty())
        parser.Fail("empty key path");
      // Creating the key at once makes a section without values exist, with its parents.
      file.CreateKey(current);
      inSection = true;
      continue;
    }
    if (!inSection)
      parser.Fail("value outside a key");
    // '@' leaves the name "" for the default value; a quoted empty name is the same name, so both
    // in one key count as a duplicate.
    std::string name;
    if (first == '@')
      parser.Expect('@', "expected '@'");
    else
      name = parser.ReadString();
    parser.SkipBlanks();
    parser.Expect('=', "expected '=' after the value name");
    parser.SkipBlanks();
    std::string value = parser.ReadString();
    parser.SkipBlanks();
    if (!parser.AtEnd())
      parser.Fail("unexpected text after the value");
    // FindValue ignores case, so "Path" after "PATH" is refused, also when a later section names
    // the same key again.
    if (file.FindValue(current, name))
      parser.Fail("value '" + name + "' given twice");
    file.SetValue(current, name, value);
  }
  return file;
}

TRegistryFile TRegistryFile::Load(const std::string &fileName) {
  const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(fileName.c_str(), "rb"));
  if (!in) {
    // Only a missing file is an empty scope; any other open failure throws with the system's
    // reason.
    if (errno == ENOENT)
      return {};
    ThrowFileError("Cannot open", fileName);
  }
  std::string text;
  char buf[65536];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in.get())) > 0) {
    text.append(buf, n);
    // Checked after each 64 KiB chunk, so at most one chunk past the limit is held before
    // refusing.
    if (text.size() > kMaxFileSize)
      throw ERegistryException("Registry file " + fileName + " is larger than 16 MiB");
  }
  if (std::ferror(in.get()))
    ThrowFileError("Cannot read", fileName);
  return Parse(text, fileName);
}

std::string TRegistryFile::Serialise() const {
  std::string out = "; Valutrix registry scope. Keys in [ ], values as \"name\"=\"text\", "
                    "@ for the default value.\n";
  // Keys come out in case-insensitive order and values in the order first set; a key without
  // values still gets its section line, so it survives a round trip.
  for (const auto &[path, values] : FKeys) {
    out += "\n[" + path + "]\n";
    for (const auto &[name, value] : values) {
      if (name.empty())
        out += '@';
      else
        AppendQuoted(out, name);
      out += '=';
      AppendQuoted(out, value);
      out += '\n';
    }
  }
  return out;
}

void TRegistryFile::Save(const std::string &fileName) const {
  const std::filesystem::path path(fileName);
  std::error_code ec;
  // A folder that cannot be made is ignored here; the write that follows then fails.
  if (path.has_parent_path())
    std::filesystem::create_directories(path.parent_path(), ec);
  // Written whole beside the old file and renamed over it, so a crash or a full disk never
  // leaves a half-written registry file; the file keeps its permissions.
  try {
    WriteFileAtomically(fileName, Serialise());
  } catch (const EFileError &e) {
    throw ERegistryException(e.Message());
  }
}

bool TRegistryFile::KeyExists(const std::string &path) const {
  return path.empty() || FKeys.count(path) > 0;
}

void TRegistryFile::CreateKey(const std::string &path) {
  // Walks up adding each missing key and stops at the first one present: with "A" stored, "A\B\C"
  // adds "A\B\C", then "A\B".
  for (std::string p = path; !p.empty() && !FKeys.count(p); p = ParentOf(p))
    FKeys.emplace(p, TValues{});
}

bool TRegistryFile::DeleteKey(const std::string &path) {
  if (path.empty() || !FKeys.count(path))
    return false;
  std::erase_if(FKeys,
                [&](const auto &key) { return SameText(key.first, path) || IsUnder(key.first, path); });
  return true;
}

std::vector<std::string> TRegistryFile::SubKeyNames(const std::string &path) const {
  std::vector<std::string> names;
  for (const auto &key : FKeys) {
    // Direct children only: under "A", keys "A\B", "A\B\C" and "A\D" give "B" and "D" in map
    // order; under the root, keys without a backslash.
    if (!path.empty() && !IsUnder(key.first, path))
      continue;
    std::string rest = path.empty() ? key.first : key.first.substr(path.size() + 1);
    if (rest.find('\\') == std::string::npos)
      names.push_back(std::move(rest));
  }
  return names;
}

const std::string *TRegistryFile::FindValue(const std::string &path, std::string_view name) const {
  const auto key = FKeys.find(path);
  if (key == FKeys.end())
    return nullptr;
  for (const auto &[valueName, value] : key->second)
    if (SameText(valueName, name))
      return &value;
  return nullptr;
}

void TRegistryFile::SetValue(const std::string &path, const std::string &name, const std::string &value) {
  if (path.empty())
    throw ERegistryException("Failed to set data for '" + name + "': the root key holds no values");
  CreateKey(path);
  // CreateKey just made sure the entry exists; a replaced value keeps its stored name spelling and
  // position.
  TValues &values = FKeys.find(path)->second;
  for (auto &[valueName, existing] : values) {
    if (SameText(valueName, name)) {
      existing = value;
      return;
    }
  }
  values.emplace_back(name, value);
}

bool TRegistryFile::DeleteValue(const std::string &path, std::string_view name) {
  const auto key = FKeys.find(path);
  if (key == FKeys.end())
    return false;
  return std::erase_if(key->second, [&](const auto &v) { return SameText(v.first, name); }) > 0;
}

std::vector<std::string> TRegistryFile::ValueNames(const std::string &path) const {
  std::vector<std::string> names;
  const auto key = FKeys.find(path);
  if (key != FKeys.end())
    for (const auto &value : key->second)
      names.push_back(value.first);
  return names;
}
