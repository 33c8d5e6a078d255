#pragma once
// Formulas as the spreadsheet writes them (without the leading "="). Grammar, loosest first:
//   formula    = comparison
//   comparison = concat (("=" | "<>" | "<" | ">" | "<=" | ">=") concat)*
//   concat     = additive ("&" additive)*
//   additive   = term (("+" | "-") term)*
//   term       = power (("*" | "/") power)*
//   power      = unary ("^" unary)*
//   unary      = ("+" | "-") unary | percent          (so -2^2 is 4, as the spreadsheet has it)
//   percent    = primary "%"*
//   primary    = number | text | TRUE | FALSE | error | reference | name
//              | function "(" [argument ("," argument)*] ")" | "(" comparison ")"
//   argument   = comparison | nothing                  (a missing argument: "ROUND(A1,)")
//   number     = digits ["." digits] [("e" | "E") ["+" | "-"] digits]  |  "." digits ...
//   text       = '"' (char | '""')* '"'
//   error      = "#NULL!" | "#DIV/0!" | "#VALUE!" | "#REF!" | "#NAME?" | "#NUM!" | "#N/A"
//   reference  = an A1 reference as sheet/CellRef.h reads it;  name = a defined name
//   function   = letters, digits, "_" and "." directly followed by "("
// Blanks between tokens are ignored. Formulas longer than 8192 characters or nested deeper than
// 64 levels are refused, as the spreadsheet refuses them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sysutils/Exceptions.h"
#include "sheet/CellRef.h"

class EFormulaError : public Exception {
public:
  using Exception::Exception;
};

enum class TTokenKind { Number, Text, Boolean, Error, Ref, Name, Function, Op, LParen, RParen, Comma, End };

struct TToken {
  TTokenKind Kind = TTokenKind::End;
  std::size_t Pos = 0;   // where it starts in the formula
  std::size_t Len = 0;
  std::string Text;      // a text's value, an operator, a name, a function (upper case), an error
  double Number = 0;
  TAreaRef Ref;
};

// Splits a formula into tokens; EFormulaError on a character or text that cannot start one.
std::vector<TToken> TokenizeFormula(std::string_view formula);

enum class TNodeKind { Number, Text, Boolean, Error, Ref, Name, Unary, Binary, Percent, Call, Missing };

struct TNode {
  TNodeKind Kind = TNodeKind::Missing;
  double Number = 0;
  std::string Text; // text, error code, name, operator or function name
  TAreaRef Ref;
  std::vector<int> Args; // the operands' node indices, always smaller than this node's
};

// A parsed formula. Operands come before the node that uses them, so the nodes can be evaluated
// in index order without recursion; the last node is the formula's value.
struct TFormula {
  std::vector<TNode> Nodes;
};

TFormula ParseFormula(std::string_view formula); // EFormulaError "position P: what is wrong"

// Rewrites every reference of a formula through `map`, keeping everything else as written;
// `map` returns nullopt for a reference that no longer exists, which becomes #REF!.
using TRefMap = std::function<std::optional<TAreaRef>(const TAreaRef &)>;
std::string RewriteReferences(std::string_view formula, const TRefMap &map);

// The formula of a cell `rows` and `cols` away from the one it was written for: relative parts
// of its references move with it (shared formulas, copies). Past the grid they become #REF!.
std::string TranslateFormula(std::string_view formula, int rows, int cols);
