/*
 * Evaluates a parsed formula by walking its nodes in index order into operands, each either a
 * plain value or a still-unread reference (sheet plus area). Operators and most functions reduce
 * an operand to one value through Scalar, which reads a single cell from TEvalSource. Aggregates,
 * COUNT, AND and OR instead walk whole areas with VisitArea. Errors travel as values, and an
 * undefined name or unhandled call clears the shared FSupported flag. The number and text
 * conversions at the end serve "&", arithmetic and the host.
 */
#include "sheet/FormulaEval.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <map>

#include "sysutils/TextUtils.h"

namespace {

// Shared error values that the helpers below return.
const TValue ErrValue = TValue::MakeError("#VALUE!");
const TValue ErrDiv0 = TValue::MakeError("#DIV/0!");
const TValue ErrNum = TValue::MakeError("#NUM!");
const TValue ErrName = TValue::MakeError("#NAME?");
const TValue ErrRef = TValue::MakeError("#REF!");

// A node's result: a value, or a reference that a function may read as a whole.
struct TOperand {
  TValue Value;
  // When set, Value is unused and Sheet and Area say which cells to read.
  bool IsRef = false;
  // An empty argument slot such as the second in "ROUND(A1,)"; callers read it as 0 or skip it.
  bool Missing = false;
  int Sheet = 0;
  TAreaRef Area;
};

bool IsError(const TValue &v) { return v.Kind == TValueKind::Error; }

// Non-finite results become #NUM!: 1e308*10 overflows, and pow(-8, 0.5) gives NaN.
TValue Number(double value) { return std::isfinite(value) ? TValue::MakeNumber(value) : ErrNum; }

// A value as a number in arithmetic: empty is 0, Booleans 1/0, texts only when they read as one.
bool AsNumber(const TValue &v, double &n, TValue &error) {
  // On success `error` is left untouched; on failure it holds the value to return. " 2 " reads as
  // 2, while "abc" gives #VALUE!.
  switch (v.Kind) {
  case TValueKind::Empty:
    n = 0;
    return true;
  case TValueKind::Number:
  case TValueKind::Boolean:
    n = v.Number;
    return true;
  case TValueKind::Text:
    if (TextToNumber(v.Text, n))
      return true;
    error = ErrValue;
    return false;
  case TValueKind::Error:
    error = v;
    return false;
  }
  return false;
}

// Comparison order of the spreadsheet: numbers < texts < Booleans; texts ignore case.
int Compare(TValue a, TValue b) {
  // An empty side takes the zero of the other side's kind, so an empty cell equals "", FALSE and
  // 0. When both are empty, both become 0.
  if (a.Kind == TValueKind::Empty)
    a = b.Kind == TValueKind::Text ? TValue::MakeText("") : b.Kind == TValueKind::Boolean ? TValue::MakeBoolean(false) : TValue::MakeNumber(0);
  if (b.Kind == TValueKind::Empty)
    b = a.Kind == TValueKind::Text ? TValue::MakeText("") : a.Kind == TValueKind::Boolean ? TValue::MakeBoolean(false) : TValue::MakeNumber(0);
  // Booleans and anything else rank 2; errors never arrive here because Arithmetic returns them
  // first. So "1">1 is TRUE, since texts rank above numbers.
  auto rank = [](TValueKind k) { return k == TValueKind::Number ? 0 : k == TValueKind::Text ? 1 : 2; };
  if (rank(a.Kind) != rank(b.Kind))
    return rank(a.Kind) < rank(b.Kind) ? -1 : 1;
  if (a.Kind == TValueKind::Text) {
    const int c = CompareText(a.Text, b.Text);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  // Booleans compare by their 1/0, so FALSE < TRUE.
  return a.Number < b.Number ? -1 : a.Number > b.Number ? 1 : 0;
}

// For "&" and comparisons the left error wins, then the right. Every other operator converts both
// sides with AsNumber, and the first failure is the result.
TValue Arithmetic(const std::string &op, const TValue &a, const TValue &b) {
  if (op == "&") {
    if (IsError(a))
      return a;
    if (IsError(b))
      return b;
    // Numbers join with 15 significant digits: (1/3)&"" gives "0.333333333333333".
    return TValue::MakeText(ValueText(a) + ValueText(b));
  }
  if (op == "=" || op == "<>" || op == "<" || op == ">" || op == "<=" || op == ">=") {
    if (IsError(a))
      return a;
    if (IsError(b))
      return b;
    const int c = Compare(a, b);
    const bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == ">" ? c > 0 : op == "<=" ? c <= 0 : c >= 0;
    return TValue::MakeBoolean(r);
  }
  double x = 0, y = 0;
  TValue error;
  if (!AsNumber(a, x, error) || !AsNumber(b, y, error))
    return error;
  switch (op[0]) {
  case '+': return Number(x + y);
  case '-': return Number(x - y);
  case '*': return Number(x * y);
  case '/': return y == 0 ? ErrDiv0 : Number(x / y);
  // 0^0 is #NUM!, and an overflowing power becomes #NUM! through Number.
  case '^': return x == 0 && y == 0 ? ErrNum : Number(std::pow(x, y));
  }
  // Reached only for an operator not listed above.
  return ErrValue;
}

// Rounds |x| * 10^digits on its decimal form, so 2.675 rounds as the 2.675 the user sees.
double Scaled(double x, double digits) {
  // Formatting with 15 significant digits and reading back drops binary noise: 2.675*100 is
  // 267.49999999999997, which reads back as 267.5, so ROUND(2.675,2) gives 2.68.
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x) * std::pow(10.0, digits),
                                     std::chars_format::general, 15);
  double y = 0;
  std::from_chars(buffer, written.ptr, y);
  return y;
}

TValue Round(double x, double digits, int mode) {
  // Digits are truncated toward zero: ROUND(x, 1.9) uses 1.
  digits = std::trunc(digits);
  // Past ±300, pow would overflow or underflow; many positive digits keep x, many negative digits
  // give 0.
  if (digits > 300 || digits < -300)
    return Number(digits > 0 ? x : 0);
  const double y = Scaled(x, digits);
  // y is built from |x| and the sign is restored after. Mode 0 therefore rounds half away from
  // zero (ROUND(-2.5,0) is -3), ROUNDUP goes away from zero and ROUNDDOWN toward it
  // (ROUNDDOWN(-2.7,0) is -2).
  const double r = mode == 0 ? std::floor(y + 0.5) : mode > 0 ? std::ceil(y) : std::floor(y);
  const double result = r / std::pow(10.0, digits);
  return Number(x < 0 ? -result : result);
}

// Used once per evaluation. It keeps references to the formula and the source, so both must
// outlive Run.
class TEvaluator {
public:
  TEvaluator(const TFormula &formula, int sheet, const TEvalSource &source)
      : FFormula(formula), FSheet(sheet), FSource(source) {}

  TEvalResult Run() {
    // Results share indices with the nodes; because every Args index is smaller than its node's,
    // each operand is ready before it is used.
    std::vector<TOperand> results(FFormula.Nodes.size());
    for (std::size_t i = 0; i < FFormula.Nodes.size(); ++i)
      results[i] = Node(FFormula.Nodes[i], results);
    TEvalResult result;
    result.Supported = FSupported;
    // No nodes gives #VALUE!. The last operand is reduced to a scalar, so a formula that is just
    // A1:B2 gives #VALUE!.
    result.Value = results.empty() ? ErrValue : Scalar(results.back());
    if (result.Value.Kind == TValueKind::Empty)
      result.Value = TValue::MakeNumber(0); // a formula pointing at an empty cell shows 0
    return result;
  }

private:
  TOperand Node(const TNode &node, const std::vector<TOperand> &r) {
    TOperand op;
    switch (node.Kind) {
    case TNodeKind::Number: op.Value = TValue::MakeNumber(node.Number); break;
    case TNodeKind::Text: op.Value = TValue::MakeText(node.Text); break;
    case TNodeKind::Boolean: op.Value = TValue::MakeBoolean(node.Number != 0); break;
    case TNodeKind::Error: op.Value = TValue::MakeError(node.Text); break;
    case TNodeKind::Missing: op.Missing = true; break;
    // References and names return operands that are read later, not values.
    case TNodeKind::Ref: return Reference(node.Ref);
    case TNodeKind::Name: return Name(node.Text);
    case TNodeKind::Unary: {
      const TValue v = Scalar(r[node.Args[0]]);
      // Computing 0-v or 0+v converts texts and passes errors along: -"3" is -3, -"x" is #VALUE!.
      op.Value = node.Text == "-" ? Arithmetic("-", TValue::MakeNumber(0), v) : Arithmetic("+", TValue::MakeNumber(0), v);
      // For plus, the operand itself replaces the sum, so +"abc" stays the text "abc" and +TRUE
      // stays TRUE.
      if (node.Text == "+" && v.Kind != TValueKind::Error)
        op.Value = v.Kind == TValueKind::Empty ? TValue::MakeNumber(0) : v; // unary plus changes nothing
      break;
    }
    // 50% gives 0.5; "x"% gives #VALUE!.
    case TNodeKind::Percent: op.Value = Arithmetic("/", Scalar(r[node.Args[0]]), TValue::MakeNumber(100)); break;
    case TNodeKind::Binary: op.Value = Arithmetic(node.Text, Scalar(r[node.Args[0]]), Scalar(r[node.Args[1]])); break;
    case TNodeKind::Call: op.Value = Call(node, r); break;
    }
    return op;
  }

  TOperand Reference(const TAreaRef &area) {
    TOperand op;
    op.IsRef = true;
    op.Area = area;
    // A reference without a sheet name uses the formula's own sheet; an unknown sheet name (-1)
    // turns the operand into a plain #REF! value.
    op.Sheet = area.Sheet.empty() ? FSheet : FSource.SheetByName(area.Sheet);
    if (op.Sheet < 0) {
      op.IsRef = false;
      op.Value = ErrRef;
    }
    return op;
  }

  TOperand Name(const std::string &name) {
    TOperand op;
    TAreaRef area;
    // Starts as the formula's sheet and is handed to NameRef as refSheet.
    int sheet = FSheet;
    if (!FSource.NameRef(name, FSheet, area, sheet)) {
      op.Value = ErrName;
      FSupported = false;
      return op;
    }
    op.IsRef = true;
    op.Area = area;
    op.Sheet = sheet;
    return op;
  }

  // A reference used as one value: a single cell gives its value, a larger area #VALUE!.
  TValue Scalar(const TOperand &op) const {
    if (!op.IsRef)
      return op.Value;
    // An area of another kind whose corners match, such as A1:A1, still reads as its one cell.
    if (op.Area.Kind != TAreaKind::Cell && op.Area.First.Addr != op.Area.Last.Addr)
      return ErrValue;
    return FSource.CellValue(op.Sheet, op.Area.First.Addr);
  }

  // Values of the arguments as aggregate functions see them: numbers from references, and
  // direct arguments read as numbers (Booleans and number texts count).
  template <typename Visit> bool Numbers(const TNode &node, const std::vector<TOperand> &r, TValue &error, Visit visit) {
    // From references, only Number cells count; texts and Booleans there are skipped, and the
    // first error cell stops the walk. Direct arguments go through AsNumber, so TRUE adds 1 and
    // "abc" fails with #VALUE!. SUM(A1:A3,TRUE,"2") with A1=1, A2="x", A3=3 gives 1+3+1+2 = 7.
    for (int arg : node.Args) {
      const TOperand &op = r[arg];
      if (op.IsRef) {
        bool ok = true;
        FSource.VisitArea(op.Sheet, op.Area, [&](const TValue &v) {
          // VisitArea cannot be stopped, so after an error the remaining cells are passed over.
          if (!ok)
            return;
          if (v.Kind == TValueKind::Error) {
            error = v;
            ok = false;
          } else if (v.Kind == TValueKind::Number) {
            visit(v.Number);
          }
        });
        if (!ok)
          return false;
        continue;
      }
      if (op.Missing)
        continue;
      double n = 0;
      if (!AsNumber(op.Value, n, error))
        return false;
      visit(n);
    }
    return true;
  }

  // One pass collects every statistic and f picks one. The final return serves MAX, since Call
  // sends only these five names here.
  TValue Aggregate(const TNode &node, const std::vector<TOperand> &r) {
    const std::string &f = node.Text;
    TValue error;
    double sum = 0, product = 1, low = INFINITY, high = -INFINITY;
    long count = 0;
    if (!Numbers(node, r, error, [&](double n) {
          sum += n;
          product *= n;
          low = std::min(low, n);
          high = std::max(high, n);
          ++count;
        }))
      return error;
    if (f == "SUM")
      return Number(sum);
    if (f == "PRODUCT")
      return Number(count ? product : 0);
    if (f == "AVERAGE")
      return count ? Number(sum / double(count)) : ErrDiv0;
    if (f == "MIN")
      return Number(count ? low : 0);
    return Number(count ? high : 0);
  }

  // COUNT counts Number cells in areas and direct arguments that read as numbers, never errors.
  // COUNTA counts every visited cell and every direct argument, including errors and empty slots.
  // So COUNT(1,"a",TRUE) is 2 and COUNTA(1,) is 2.
  TValue Count(const TNode &node, const std::vector<TOperand> &r, bool all) {
    double count = 0;
    for (int arg : node.Args) {
      const TOperand &op = r[arg];
      if (op.IsRef) {
        FSource.VisitArea(op.Sheet, op.Area, [&](const TValue &v) {
          count += all ? v.Kind != TValueKind::Empty : v.Kind == TValueKind::Number;
        });
      } else if (!op.Missing) {
        double n = 0;
        TValue ignored;
        count += all || (op.Value.Kind != TValueKind::Error && AsNumber(op.Value, n, ignored));
      } else if (all) {
        ++count;
      }
    }
    return TValue::MakeNumber(count);
  }

  TValue Logical(const TNode &node, const std::vector<TOperand> &r, bool isAnd) {
    // Starts at the identity: true for AND, false for OR.
    bool result = isAnd, any = false;
    TValue error;
    for (int arg : node.Args) {
      const TOperand &op = r[arg];
      auto take = [&](const TValue &v) {
        // An error of kind Empty means none seen yet; the first error found is returned after the
        // loop, ahead of any result.
        if (v.Kind == TValueKind::Error && error.Kind == TValueKind::Empty)
          error = v;
        if (v.Kind != TValueKind::Number && v.Kind != TValueKind::Boolean)
          return;
        any = true;
        result = isAnd ? result && v.Number != 0 : result || v.Number != 0;
      };
      if (op.IsRef) {
        FSource.VisitArea(op.Sheet, op.Area, take);
      } else if (op.Value.Kind == TValueKind::Text) {
        return ErrValue;
      } else if (!op.Missing) {
        take(op.Value);
      }
    }
    if (error.Kind != TValueKind::Empty)
      return error;
    // AND(A1:A2) with A1=1 and A2="x" is TRUE; with nothing countable the result is #VALUE!.
    return any ? TValue::MakeBoolean(result) : ErrValue;
  }

  bool Arg(const std::vector<TOperand> &r, const TNode &node, std::size_t i, double &n, TValue &error) const {
    // An absent or empty slot reads as 0, so ROUND(2.5,) rounds to 0 digits and gives 3.
    if (i >= node.Args.size() || r[node.Args[i]].Missing) {
      n = 0;
      return true;
    }
    return AsNumber(Scalar(r[node.Args[i]]), n, error);
  }

  bool Condition(const TValue &v, bool &truth, TValue &error) const {
    // Only "TRUE" or "FALSE" in any case pass as texts; number texts such as "1" give #VALUE!
    // here, although AsNumber would accept them. An empty value counts as false.
    if (v.Kind == TValueKind::Text) {
      if (SameText(v.Text, "TRUE") || SameText(v.Text, "FALSE")) {
        truth = SameText(v.Text, "TRUE");
        return true;
      }
      error = ErrValue;
      return false;
    }
    double n = 0;
    if (!AsNumber(v, n, error))
      return false;
    truth = n != 0;
    return true;
  }

  TValue Call(const TNode &node, const std::vector<TOperand> &r) {
    const std::string &f = node.Text;
    const std::size_t argc = node.Args.size();
    // Both bounds are inclusive.
    auto arity = [&](std::size_t low, std::size_t high) { return argc >= low && argc <= high; };
    if (f == "SUM" || f == "AVERAGE" || f == "MIN" || f == "MAX" || f == "PRODUCT")
      return argc ? Aggregate(node, r) : ErrValue;
    if (f == "COUNT" || f == "COUNTA")
      return Count(node, r, f == "COUNTA");
    if (f == "AND" || f == "OR")
      return argc ? Logical(node, r, f == "AND") : ErrValue;
    if ((f == "ROUND" || f == "ROUNDUP" || f == "ROUNDDOWN") && arity(2, 2)) {
      double x = 0, d = 0;
      TValue error;
      if (!Arg(r, node, 0, x, error) || !Arg(r, node, 1, d, error))
        return error;
      return Round(x, d, f == "ROUND" ? 0 : f == "ROUNDUP" ? 1 : -1);
    }
    if ((f == "ABS" || f == "NOT") && arity(1, 1)) {
      double x = 0;
      TValue error;
      bool truth = false;
      if (f == "ABS")
        return Arg(r, node, 0, x, error) ? Number(std::fabs(x)) : error;
      return Condition(Scalar(r[node.Args[0]]), truth, error) ? TValue::MakeBoolean(!truth) : error;
    }
    if (f == "IF" && arity(1, 3)) {
      bool truth = false;
      TValue error;
      if (!Condition(Scalar(r[node.Args[0]]), truth, error))
        return error;
      // Slot 1 serves true and slot 2 false: IF(0,5) has no slot 2 and gives FALSE, while IF(0,5,)
      // has an empty slot and gives 0.
      const std::size_t pick = truth ? 1 : 2;
      if (pick >= argc)
        return TValue::MakeBoolean(false);
      return r[node.Args[pick]].Missing ? TValue::MakeNumber(0) : Scalar(r[node.Args[pick]]);
    }
    if (f == "IFERROR" && arity(2, 2)) {
      const TValue v = Scalar(r[node.Args[0]]);
      // An empty first value shows as 0, as it would at the top of a formula.
      if (!IsError(v))
        return v.Kind == TValueKind::Empty ? TValue::MakeNumber(0) : v;
      return r[node.Args[1]].Missing ? TValue::MakeNumber(0) : Scalar(r[node.Args[1]]);
    }
    FSupported = false; // an unknown function, or a known one with the wrong number of arguments
    return ErrName;
  }

  const TFormula &FFormula;
  int FSheet;
  const TEvalSource &FSource;
  // Only ever goes from true to false during a run.
  bool FSupported = true;
};

} // namespace

TEvalResult EvaluateFormula(const TFormula &formula, int sheet, const TEvalSource &source) {
  return TEvaluator(formula, sheet, source).Run();
}

std::string ValueText(const TValue &v) {
  switch (v.Kind) {
  case TValueKind::Number:
    return NumberToText(v.Number);
  case TValueKind::Boolean:
    return v.Number != 0 ? "TRUE" : "FALSE";
  case TValueKind::Text:
  case TValueKind::Error:
    return v.Text;
  case TValueKind::Empty:
    break;
  }
  return "";
}

std::string NumberToText(double value) {
  if (value == 0)
    return "0";
  char buffer[40];
  const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, written.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos)
    return text;
  // 1e+20 -> 1E+20, 1.5e-07 -> 1.5E-07
  text[e] = 'E';
  return text;
}

bool TextToNumber(const std::string &text, double &value) {
  // After Trim, only digits, points, "e", "E" and signs may remain, so "1,000", "$5", "inf" and
  // "nan" fail before parsing.
  const std::string trimmed = Trim(text);
  if (trimmed.empty())
    return false;
  for (char c : trimmed)
    if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
      return false;
  // Locale-free: the spreadsheet reads "." whatever the machine's settings.
  const char *first = trimmed.data() + (trimmed[0] == '+' ? 1 : 0);
  const char *last = trimmed.data() + trimmed.size();
  const auto read = std::from_chars(first, last, value);
  // The whole text must be consumed and the value finite: "1-2" stops early, and "1e999" is out of
  // range.
  return read.ec == std::errc() && read.ptr == last && std::isfinite(value);
}
