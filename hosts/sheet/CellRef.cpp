/*
 * Reads and writes A1-style references. ScanAreaRef tries an optional sheet prefix, then ScanArea
 * tries a cell or cell range, then a column range, then a row range. Each of these is built from
 * ScanCol and ScanRow, which move the position only when they succeed. Ranges then have their
 * corners put in order. The writers build text in the same grammar and quote a sheet name whenever
 * it would otherwise be read as something else.
 */
#include "sheet/CellRef.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Bytes from 0x80 up count as name characters, so UTF-8 letters in sheet names pass.
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c) || c == '_' || c == '.' || static_cast<unsigned char>(c) >= 0x80;
}

// ["$"] letters: a column, or nothing when there is none or it lies past XFD.
bool ScanCol(std::string_view text, std::size_t &pos, int &col, bool &abs) {
  std::size_t p = pos;
  abs = p < text.size() && text[p] == '$';
  if (abs)
    ++p;
  long value = 0;
  std::size_t start = p;
  // Letters count in bijective base 26, with case folded by "| 0x20". "XFD" gives 24*676 + 6*26 +
  // 4 = 16384, the last allowed column, which is stored as 16383.
  while (p < text.size() && IsLetter(text[p]) && p - start < 4) {
    value = value * 26 + ((text[p] | 0x20) - 'a' + 1);
    ++p;
  }
  // Fails when there are no letters, when a fifth letter follows four, or when the column is past
  // MaxCols. On failure pos is left as it was.
  if (p == start || (p < text.size() && IsLetter(text[p])) || value > MaxCols)
    return false;
  col = int(value - 1);
  pos = p;
  return true;
}

bool ScanRow(std::string_view text, std::size_t &pos, int &row, bool &abs) {
  std::size_t p = pos;
  abs = p < text.size() && text[p] == '$';
  if (abs)
    ++p;
  long value = 0;
  std::size_t start = p;
  while (p < text.size() && IsDigit(text[p]) && p - start < 8) {
    value = value * 10 + (text[p] - '0');
    ++p;
  }
  // Refuses a leading zero ("A01"), a ninth digit and any row past 1048576. The test for no digits
  // comes first, so text[start] is only read when a digit is there.
  if (p == start || text[start] == '0' || (p < text.size() && IsDigit(text[p])) || value > MaxRows)
    return false;
  row = int(value - 1);
  pos = p;
  return true;
}

bool ScanCell(std::string_view text, std::size_t &pos, TCellRef &ref) {
  std::size_t p = pos;
  // Column and row must follow with no gap between them. pos moves only when both succeed, but ref
  // may already be partly written.
  if (!ScanCol(text, p, ref.Addr.Col, ref.AbsCol) || !ScanRow(text, p, ref.Addr.Row, ref.AbsRow))
    return false;
  pos = p;
  return true;
}

// A reference must not run on into a name ("A1B"), nor be a function's name ("LOG10(").
bool EndsCleanly(std::string_view text, std::size_t pos) {
  return pos >= text.size() || (!IsNameChar(text[pos]) && text[pos] != '(' && text[pos] != '!');
}

// A quoted name takes any characters, with "''" standing for one quote. A bare name takes name
// characters only. Either kind must be non-empty and followed by "!", which is consumed.
bool ScanSheet(std::string_view text, std::size_t &pos, std::string &sheet) {
  std::size_t p = pos;
  std::string name;
  if (p < text.size() && text[p] == '\'') {
    ++p;
    for (;;) {
      if (p >= text.size())
        return false;
      if (text[p] == '\'') {
        if (p + 1 < text.size() && text[p + 1] == '\'') {
          name += '\'';
          p += 2;
          continue;
        }
        ++p;
        break;
      }
      name += text[p++];
    }
  } else {
    while (p < text.size() && IsNameChar(text[p]))
      name += text[p++];
  }
  if (name.empty() || p >= text.size() || text[p] != '!')
    return false;
  sheet = std::move(name);
  pos = p + 1;
  return true;
}

bool ScanArea(std::string_view text, std::size_t &pos, TAreaRef &ref) {
  std::size_t p = pos;
  if (ScanCell(text, p, ref.First)) {
    ref.Kind = TAreaKind::Cell;
    ref.Last = ref.First;
    std::size_t q = p;
    // The second corner must also end cleanly. Otherwise the range is dropped and only the first
    // cell is kept, leaving the ":" for the caller to read.
    if (q < text.size() && text[q] == ':' && ScanCell(text, ++q, ref.Last) && EndsCleanly(text, q)) {
      ref.Kind = TAreaKind::Range;
      p = q;
    } else {
      ref.Last = ref.First;
    }
    if (!EndsCleanly(text, p))
      return false;
    pos = p;
    return true;
  }
  // Not a cell, so try "A:C" as whole columns and then "1:3" as whole rows. Each attempt starts
  // again from the original position, and the missing axis spans the whole grid.
  p = pos;
  std::size_t q = pos;
  TCellRef a, b;
  if (ScanCol(text, p, a.Addr.Col, a.AbsCol) && p < text.size() && text[p] == ':' &&
      ScanCol(text, ++p, b.Addr.Col, b.AbsCol) && EndsCleanly(text, p)) {
    a.Addr.Row = 0;
    b.Addr.Row = MaxRows - 1;
    ref.Kind = TAreaKind::WholeCols;
    ref.First = a;
    ref.Last = b;
    pos = p;
    return true;
  }
  // The failed column attempt may have written into a and b.
  a = b = TCellRef{};
  if (ScanRow(text, q, a.Addr.Row, a.AbsRow) && q < text.size() && text[q] == ':' &&
      ScanRow(text, ++q, b.Addr.Row, b.AbsRow) && EndsCleanly(text, q)) {
    a.Addr.Col = 0;
    b.Addr.Col = MaxCols - 1;
    ref.Kind = TAreaKind::WholeRows;
    ref.First = a;
    ref.Last = b;
    pos = q;
    return true;
  }
  return false;
}

// Quotes are needed for an empty name, any character outside the name set, a leading digit, a name
// that reads whole as a cell, or TRUE or FALSE in any case.
bool NeedsQuotes(std::string_view name) {
  if (name.empty())
    return true;
  for (char c : name)
    if (!IsNameChar(c))
      return true;
  if (IsDigit(name[0]))
    return true;
  // A name that reads as a cell ("A1") or a row or column would be taken for one.
  std::size_t pos = 0;
  TCellRef ref;
  if (ScanCell(name, pos, ref) && pos == name.size())
    return true;
  std::string upper(name);
  for (char &c : upper)
    c = char(c >= 'a' && c <= 'z' ? c - 32 : c);
  return upper == "TRUE" || upper == "FALSE";
}

} // namespace

// Compares addresses only; Sheet and Kind are ignored. Whole rows and columns work because their
// corners span the grid.
bool TAreaRef::Contains(TCellAddr addr) const {
  return addr.Row >= First.Addr.Row && addr.Row <= Last.Addr.Row && addr.Col >= First.Addr.Col &&
         addr.Col <= Last.Addr.Col;
}

std::string ColumnName(int col) {
  std::string name;
  // Bijective base 26 again: col 27 gives c = 28, which yields 'B', then c = 1, which yields 'A',
  // so the result is "AB".
  for (int c = col + 1; c > 0; c = (c - 1) / 26)
    name.insert(name.begin(), char('A' + (c - 1) % 26));
  return name;
}

std::string CellName(TCellAddr addr) { return ColumnName(addr.Col) + std::to_string(addr.Row + 1); }

std::string CellRefText(const TCellRef &ref) {
  return (ref.AbsCol ? "$" : "") + ColumnName(ref.Addr.Col) + (ref.AbsRow ? "$" : "") +
         std::to_string(ref.Addr.Row + 1);
}

std::string QuoteSheetName(std::string_view name) {
  if (!NeedsQuotes(name))
    return std::string(name);
  std::string quoted = "'";
  // Each quote inside the name is doubled, so "it's" becomes "'it''s'".
  for (char c : name) {
    if (c == '\'')
      quoted += '\'';
    quoted += c;
  }
  return quoted + "'";
}

std::string AreaRefText(const TAreaRef &ref) {
  std::string text = ref.Sheet.empty() ? std::string() : QuoteSheetName(ref.Sheet) + "!";
  auto col = [](const TCellRef &r) { return (r.AbsCol ? "$" : "") + ColumnName(r.Addr.Col); };
  auto row = [](const TCellRef &r) { return (r.AbsRow ? "$" : "") + std::to_string(r.Addr.Row + 1); };
  switch (ref.Kind) {
  case TAreaKind::Cell:
    return text + CellRefText(ref.First);
  case TAreaKind::Range:
    return text + CellRefText(ref.First) + ":" + CellRefText(ref.Last);
  case TAreaKind::WholeCols:
    return text + col(ref.First) + ":" + col(ref.Last);
  case TAreaKind::WholeRows:
    return text + row(ref.First) + ":" + row(ref.Last);
  }
  return text;
}

std::optional<TAreaRef> ScanAreaRef(std::string_view text, std::size_t &pos) {
  TAreaRef ref;
  std::size_t p = pos;
  // When no sheet prefix scans, reading restarts at pos, so text without "!" is tried as an area.
  if (!ScanSheet(text, p, ref.Sheet))
    p = pos;
  if (!ScanArea(text, p, ref))
    return std::nullopt;
  // Ranges are kept with their corners in order, as the spreadsheet normalises "B2:A1".
  if (ref.Last.Addr.Row < ref.First.Addr.Row)
    std::swap(ref.First.Addr.Row, ref.Last.Addr.Row), std::swap(ref.First.AbsRow, ref.Last.AbsRow);
  if (ref.Last.Addr.Col < ref.First.Addr.Col)
    std::swap(ref.First.Addr.Col, ref.Last.Addr.Col), std::swap(ref.First.AbsCol, ref.Last.AbsCol);
  pos = p;
  return ref;
}

std::optional<TAreaRef> ParseAreaRef(std::string_view text) {
  std::size_t pos = 0;
  auto ref = ScanAreaRef(text, pos);
  // The whole text must be consumed, so "A1 " or "A1+1" gives nullopt.
  if (!ref || pos != text.size())
    return std::nullopt;
  return ref;
}

std::optional<TCellAddr> ParseCellName(std::string_view text) {
  std::size_t pos = 0;
  TCellRef ref;
  // Any "$" makes the result nullopt.
  if (!ScanCell(text, pos, ref) || pos != text.size() || ref.AbsCol || ref.AbsRow)
    return std::nullopt;
  return ref.Addr;
}
