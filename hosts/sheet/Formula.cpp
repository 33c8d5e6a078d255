/*
 * Turns formula text into tokens and then into a flat tree, and rewrites the references inside
 * formula text. TLexer cuts the text into tokens that record their position and length, trying
 * references through ScanAreaRef before names or numbers. TParser descends recursively over those
 * tokens, appending nodes to TFormula::Nodes with children before parents and linking them by
 * index. RewriteReferences uses the token spans to splice new reference text into the otherwise
 * untouched formula, and TranslateFormula uses it to shift relative references.
 */
#include "sheet/Formula.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::size_t MaxFormulaLength = 8192;
// Only Comparison counts depth. Each parenthesis or call argument enters it again, so the top
// level plus at most 63 nested levels parse.
constexpr int MaxDepth = 64;

const char *const ErrorCodes[] = {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// The backslash and bytes from 0x80 may start a name; digits and "." may only follow.
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '\\' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool IsNameChar(char c) { return IsNameStart(c) || IsDigit(c) || c == '.'; }

std::string Upper(std::string_view text) {
  std::string upper(text);
  for (char &c : upper)
    if (c >= 'a' && c <= 'z')
      c = char(c - 32);
  return upper;
}

// Positions are reported counting from 1.
[[noreturn]] void Fail(std::size_t pos, const std::string &what) {
  throw EFormulaError("position " + std::to_string(pos + 1) + ": " + what);
}

class TLexer {
public:
  explicit TLexer(std::string_view text) : FText(text) {}

  std::vector<TToken> Run() {
    std::vector<TToken> tokens;
    for (;;) {
      // Spaces, CR and LF are skipped between tokens; tabs are not.
      while (FPos < FText.size() && (FText[FPos] == ' ' || FText[FPos] == '\n' || FText[FPos] == '\r'))
        ++FPos;
      TToken token;
      token.Pos = FPos;
      if (FPos >= FText.size()) {
        // The last token is a default token at the end position, which marks the end for the
        // parser.
        tokens.push_back(token);
        return tokens;
      }
      Next(token);
      token.Len = FPos - token.Pos;
      tokens.push_back(std::move(token));
    }
  }

private:
  void Next(TToken &token) {
    const char c = FText[FPos];
    // A digit may start "1:3", so a reference is tried before a number. A "." followed by a digit
    // makes ".5" a number.
    if (IsDigit(c) || (c == '.' && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      if (ScanReference(token)) // a row range "1:3"
        return;
      ScanNumber(token);
    } else if (c == '"') {
      ScanText(token);
    } else if (c == '#') {
      ScanError(token);
    } else if (c == '\'' || c == '$' || IsNameStart(c)) {
      // Name-like text is tried as a reference first. "A1" and "Sheet1!A1" become references, but
      // "LOG10(" fails the clean-end test and is read as a function name.
      if (!ScanReference(token))
        ScanName(token);
    } else {
      ScanPunctuation(token);
    }
  }

  bool ScanReference(TToken &token) {
    std::size_t pos = FPos;
    auto ref = ScanAreaRef(FText, pos);
    if (!ref)
      return false;
    token.Kind = TTokenKind::Ref;
    token.Ref = *ref;
    FPos = pos;
    return true;
  }

  void ScanNumber(TToken &token) {
    std::size_t p = FPos;
    while (p < FText.size() && IsDigit(FText[p]))
      ++p;
    if (p < FText.size() && FText[p] == '.')
      for (++p; p < FText.size() && IsDigit(FText[p]);)
        ++p;
    // The exponent is taken only when digits follow it, so "2E" reads 2 and leaves "E" for a name
    // token.
    if (p < FText.size() && (FText[p] == 'e' || FText[p] == 'E')) {
      std::size_t q = p + 1;
      if (q < FText.size() && (FText[q] == '+' || FText[q] == '-'))
        ++q;
      if (q < FText.size() && IsDigit(FText[q])) {
        while (q < FText.size() && IsDigit(FText[q]))
          ++q;
        p = q;
      }
    }
    token.Kind = TTokenKind::Number;
    const auto read = std::from_chars(FText.data() + FPos, FText.data() + p, token.Number);
    // Overflow such as "1e400" makes from_chars report an error, which fails with the number's
    // start position.
    if (read.ec != std::errc() || !std::isfinite(token.Number))
      Fail(FPos, "number out of range");
    FPos = p;
  }

  // Text holds the content without its outer quotes, with "\"\"" read as one quote. FPos ends past
  // the closing quote. An unclosed text fails at its opening quote.
  void ScanText(TToken &token) {
    std::size_t p = FPos + 1;
    for (;;) {
      if (p >= FText.size())
        Fail(FPos, "text without its closing quote");
      if (FText[p] == '"') {
        if (p + 1 < FText.size() && FText[p + 1] == '"') {
          token.Text += '"';
          p += 2;
          continue;
        }
        break;
      }
      token.Text += FText[p++];
    }
    token.Kind = TTokenKind::Text;
    FPos = p + 1;
  }

  void ScanError(TToken &token) {
    for (const char *code : ErrorCodes) {
      const std::string_view c(code);
      // Matching ignores case, so "#div/0!" reads as "#DIV/0!" and is stored in the listed
      // spelling.
      if (Upper(FText.substr(FPos, c.size())) == c) {
        token.Kind = TTokenKind::Error;
        token.Text = code;
        FPos += c.size();
        return;
      }
    }
    Fail(FPos, "unknown error value");
  }

  void ScanName(TToken &token) {
    std::size_t p = FPos;
    if (!IsNameStart(FText[p]))
      Fail(FPos, "unexpected character '" + std::string(1, FText[p]) + "'");
    while (p < FText.size() && IsNameChar(FText[p]))
      ++p;
    token.Text = std::string(FText.substr(FPos, p - FPos));
    FPos = p;
    // Only a "(" directly after the name makes a function, so "SUM (" lexes as a name and then a
    // parenthesis. Function names are upper-cased; other names keep their case.
    if (FPos < FText.size() && FText[FPos] == '(') {
      token.Kind = TTokenKind::Function;
      token.Text = Upper(token.Text);
      return;
    }
    const std::string upper = Upper(token.Text);
    if (upper == "TRUE" || upper == "FALSE") {
      token.Kind = TTokenKind::Boolean;
      // TRUE and FALSE, in any case, become Booleans with Number 1 or 0.
      token.Number = upper == "TRUE";
      return;
    }
    token.Kind = TTokenKind::Name;
  }

  void ScanPunctuation(TToken &token) {
    const char c = FText[FPos];
    const char n = FPos + 1 < FText.size() ? FText[FPos + 1] : '\0';
    // Two-character operators are matched before single ones, so "<=" is never split.
    if ((c == '<' && (n == '>' || n == '=')) || (c == '>' && n == '=')) {
      token.Kind = TTokenKind::Op;
      token.Text = std::string{c, n};
      FPos += 2;
      return;
    }
    const std::string_view ops = "+-*/^&%=<>";
    ++FPos;
    if (ops.find(c) != std::string_view::npos) {
      token.Kind = TTokenKind::Op;
      token.Text = std::string(1, c);
    } else if (c == '(') {
      token.Kind = TTokenKind::LParen;
    } else if (c == ')') {
      token.Kind = TTokenKind::RParen;
    } else if (c == ',') {
      token.Kind = TTokenKind::Comma;
    } else {
      // Anything else fails, ":" and ";" included, at the offending character.
      Fail(FPos - 1, "unexpected character '" + std::string(1, c) + "'");
    }
  }

  std::string_view FText;
  std::size_t FPos = 0;
};

class TParser {
public:
  explicit TParser(std::vector<TToken> tokens) : FTokens(std::move(tokens)) {}

  TFormula Run() {
    Comparison();
    // The whole token list must be used up.
    if (Peek().Kind != TTokenKind::End)
      Fail(Peek().Pos, "unexpected text after the formula");
    return std::move(FFormula);
  }

private:
  const TToken &Peek() const { return FTokens[FIndex]; }
  bool PeekOp(std::string_view op) const { return Peek().Kind == TTokenKind::Op && Peek().Text == op; }

  int Add(TNode node) {
    FFormula.Nodes.push_back(std::move(node));
    // Nodes are only ever appended, so returned indices stay valid.
    return int(FFormula.Nodes.size()) - 1;
  }
  int Binary(std::string op, int left, int right) {
    TNode node;
    node.Kind = TNodeKind::Binary;
    node.Text = std::move(op);
    node.Args = {left, right};
    return Add(std::move(node));
  }

  // Builds left-associative chains: "1-2-3" becomes (1-2)-3 and "2^3^2" becomes (2^3)^2 = 64. The
  // lexer makes "<" and "<=" distinct tokens, so at most one candidate matches.
  template <typename Operand> int Level(std::initializer_list<std::string_view> ops, Operand operand) {
    int left = operand();
    for (;;) {
      std::string op;
      for (auto candidate : ops)
        if (PeekOp(candidate))
          op = candidate;
      if (op.empty())
        return left;
      ++FIndex;
      left = Binary(op, left, operand());
    }
  }

  int Comparison() {
    if (++FDepth > MaxDepth)
      Fail(Peek().Pos, "formula nested too deeply");
    // Precedence rises through the calls below: comparison, "&", "+ -", "* /", "^", sign, "%",
    // then a value.
    const int node = Level({"=", "<>", "<", ">", "<=", ">="}, [this] { return Concat(); });
    --FDepth;
    return node;
  }
  int Concat() { return Level({"&"}, [this] { return Additive(); }); }
  int Additive() { return Level({"+", "-"}, [this] { return Term(); }); }
  int Term() { return Level({"*", "/"}, [this] { return Power(); }); }
  int Power() { return Level({"^"}, [this] { return Unary(); }); }

  int Unary() {
    // Signs are gathered first so a long run of them needs no recursion.
    std::vector<std::string> signs;
    while (PeekOp("+") || PeekOp("-"))
      signs.push_back(FTokens[FIndex++].Text);
    // Signs bind tighter than "^", because Power takes a Unary as its operand: "-2^2" gives (-2)^2
    // = 4.
    int node = Percent();
    // Applied from the last sign read outward: "-+x" becomes -(+x).
    for (auto it = signs.rbegin(); it != signs.rend(); ++it) {
      TNode unary;
      unary.Kind = TNodeKind::Unary;
      unary.Text = *it;
      unary.Args = {node};
      node = Add(std::move(unary));
    }
    return node;
  }

  int Percent() {
    int node = Primary();
    // Percent repeats, so "50%%" nests two Percent nodes.
    while (PeekOp("%")) {
      ++FIndex;
      TNode percent;
      percent.Kind = TNodeKind::Percent;
      percent.Args = {node};
      node = Add(std::move(percent));
    }
    return node;
  }

  int Primary() {
    const TToken &token = FTokens[FIndex];
    TNode node;
    switch (token.Kind) {
    case TTokenKind::Number:
      node.Kind = TNodeKind::Number;
      node.Number = token.Number;
      break;
    case TTokenKind::Text:
      node.Kind = TNodeKind::Text;
      node.Text = token.Text;
      break;
    case TTokenKind::Boolean:
      node.Kind = TNodeKind::Boolean;
      node.Number = token.Number;
      break;
    case TTokenKind::Error:
      node.Kind = TNodeKind::Error;
      node.Text = token.Text;
      break;
    case TTokenKind::Ref:
      node.Kind = TNodeKind::Ref;
      node.Ref = token.Ref;
      break;
    case TTokenKind::Name:
      node.Kind = TNodeKind::Name;
      node.Text = token.Text;
      break;
    case TTokenKind::Function:
      return Call();
    // Parentheses add no node; the inner expression's index is returned.
    case TTokenKind::LParen: {
      ++FIndex;
      const int inner = Comparison();
      Expect(TTokenKind::RParen, "')' expected");
      return inner;
    }
    default:
      // A closing parenthesis, comma, operator or the end token cannot start a value.
      Fail(token.Pos, token.Kind == TTokenKind::End ? "formula ends too early" : "value expected");
    }
    ++FIndex;
    return Add(std::move(node));
  }

  int Call() {
    TNode node;
    node.Kind = TNodeKind::Call;
    node.Text = FTokens[FIndex].Text;
    // The lexer makes a Function token only when "(" follows, so skipping two tokens is sound.
    FIndex += 2; // the name and its "("
    if (Peek().Kind == TTokenKind::RParen) {
      ++FIndex;
      return Add(std::move(node));
    }
    for (;;) {
      // An empty argument becomes a default node. "IF(A1,,2)" gets one in the middle, and "F(1,)"
      // gets one at the end.
      if (Peek().Kind == TTokenKind::Comma || Peek().Kind == TTokenKind::RParen)
        node.Args.push_back(Add(TNode{}));
      else
        node.Args.push_back(Comparison());
      if (Peek().Kind == TTokenKind::Comma) {
        ++FIndex;
        continue;
      }
      Expect(TTokenKind::RParen, "')' or ',' expected");
      return Add(std::move(node));
    }
  }

  void Expect(TTokenKind kind, const char *what) {
    if (Peek().Kind != kind)
      Fail(Peek().Pos, what);
    ++FIndex;
  }

  std::vector<TToken> FTokens;
  std::size_t FIndex = 0;
  int FDepth = 0;
  TFormula FFormula;
};

} // namespace

std::vector<TToken> TokenizeFormula(std::string_view formula) {
  // The limit counts bytes, before lexing.
  if (formula.size() > MaxFormulaLength)
    throw EFormulaError("formula longer than 8192 characters");
  return TLexer(formula).Run();
}

TFormula ParseFormula(std::string_view formula) { return TParser(TokenizeFormula(formula)).Run(); }

std::string RewriteReferences(std::string_view formula, const TRefMap &map) {
  const std::vector<TToken> tokens = TokenizeFormula(formula);
  std::string out;
  std::size_t done = 0;
  for (const TToken &token : tokens) {
    if (token.Kind != TTokenKind::Ref)
      continue;
    // Text between references is copied unchanged, spacing included. Only each reference's span is
    // replaced.
    out.append(formula.substr(done, token.Pos - done));
    const auto mapped = map(token.Ref);
    if (!mapped)
      out += token.Ref.Sheet.empty() ? "#REF!" : QuoteSheetName(token.Ref.Sheet) + "!#REF!";
    else
      out += AreaRefText(*mapped);
    done = token.Pos + token.Len;
  }
  out.append(formula.substr(done));
  return out;
}

namespace {

bool MoveCell(TCellRef &ref, int rows, int cols, TAreaKind kind) {
  // Whole-column references move only by columns and whole-row references only by rows. "$" parts
  // never move.
  if (!ref.AbsRow && kind != TAreaKind::WholeCols)
    ref.Addr.Row += rows;
  if (!ref.AbsCol && kind != TAreaKind::WholeRows)
    ref.Addr.Col += cols;
  // Fails once either part leaves the grid.
  return ref.Addr.Row >= 0 && ref.Addr.Row < MaxRows && ref.Addr.Col >= 0 && ref.Addr.Col < MaxCols;
}

} // namespace

std::string TranslateFormula(std::string_view formula, int rows, int cols) {
  // Moving by 1 row and 2 columns turns "A1+$B$2" into "C2+$B$2". Moving "A1" up by one row gives
  // "#REF!".
  return RewriteReferences(formula, [&](const TAreaRef &ref) -> std::optional<TAreaRef> {
    TAreaRef moved = ref;
    if (!MoveCell(moved.First, rows, cols, ref.Kind) || !MoveCell(moved.Last, rows, cols, ref.Kind))
      return std::nullopt;
    return moved;
  });
}
