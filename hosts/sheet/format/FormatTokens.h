#pragma once
// The lexical pieces of a spreadsheet number format code. The tokens cover the code exactly: their
// Source texts joined give the code back, so a caller can rewrite some tokens (the add-in replaces
// currency signs) and leave every other character as it was, quoted literals and escapes included.
//
// Lexical grammar (one token each, tried in this order; letters are matched regardless of case):
//   quoted   = '"' { any character but '"' } '"'        literal text
//   escaped  = '\' character                              the character, literally
//   skip     = '_' character                              a space as wide as the character
//   fill     = '*' character                              repeat the character to fill the cell
//   bracket  = '[' { any character but ']' } ']'          colour, condition, [$...] or [h] [m] [s]
//   ';'                                                   ends a section
//   '0' | '#' | '?'                                       digit placeholders
//   '.' | ',' | '%' | '/' | '@'                           point, comma, percent, slash, text
//   exponent = ('E' | 'e') ('+' | '-')
//   "General"
//   ampm     = "AM/PM" | "A/P"
//   datepart = a run of one of the letters y m d h s
//   plain    = any other character (UTF-8), shown as itself
// A quote, bracket or escape left open, and a '_' or '*' at the end, are faults (EFormatCodeError).
#include <string>
#include <string_view>
#include <vector>

#include "sysutils/Exceptions.h"

namespace sheetformat {

class EFormatCodeError : public Exception {
public:
  using Exception::Exception;
};

enum class TTokenKind {
  Quoted,    // Text: the characters between the quotes
  Escaped,   // Text: the escaped character
  Skip,      // Text: the character whose width is left blank
  Fill,      // Text: the fill character
  Bracket,   // Text: the characters between the brackets
  Semicolon,
  Zero,      // 0
  Hash,      // #
  Question,  // ?
  Point,
  Comma,
  Percent,
  Slash,
  At,
  Exponent,  // Text: "+" or "-"
  General,
  AmPm,      // Text: as written, "AM/PM" or "a/p"
  DatePart,  // Text: as written, "yyyy", "MM", "d", ...
  Plain,     // Text: the character
};

struct TFormatToken {
  TTokenKind Kind;
  std::string Source; // the token exactly as written in the code
  std::string Text;   // what the token holds (see TTokenKind)
  std::size_t Offset; // byte offset of Source in the code
};

std::vector<TFormatToken> TokenizeFormatCode(std::string_view code);

// The code written back from tokens: their Source texts joined.
std::string JoinTokens(const std::vector<TFormatToken> &tokens);

} // namespace sheetformat
