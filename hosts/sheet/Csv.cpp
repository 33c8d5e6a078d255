/*
 * Reads and writes comma-separated files for a one-sheet workbook. ReadCsv limits the size, strips
 * and remembers a byte order mark, checks the bytes are UTF-8, and lets TCsvReader walk the text
 * once, record by record. Each field's raw bytes are kept as its cell's source text, and the
 * workbook notes the file's first line break and each row's field count. WriteCsv uses those notes
 * to write the same shape back: unchanged cells as their source text, other cells from their
 * values.
 */
#include "sheet/Csv.h"

#include <charconv>
#include <cmath>
#include <filesystem>

#include "sheet/FormulaEval.h"
#include "sheet/XlsxPackage.h"
#include "sheet/XlsxSheetWriter.h"
#include "sysutils/Encoding.h"

namespace {

constexpr std::string_view Bom = "\xEF\xBB\xBF";
// 256 << 20 is 268435456 bytes.
constexpr std::size_t MaxCsvSize = 256u << 20;

// Takes an optional "-", then digits with an optional "." fraction (at least one digit in all),
// then an optional exponent with its own digits. "-75.50", ".5", "1." and "1e3" pass; "+1", "1e"
// and " 1" fail.
bool IsCsvNumber(std::string_view text) {
  if (text.empty())
    return false;
  std::size_t p = text[0] == '-' ? 1 : 0;
  std::size_t digits = 0;
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
    ++digits;
  if (p < text.size() && text[p] == '.')
    for (++p; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p)
      ++digits;
  if (digits == 0)
    return false;
  if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
    ++p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-'))
      ++p;
    const std::size_t start = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9')
      ++p;
    if (p == start)
      return false;
  }
  return p == text.size();
}

class TCsvReader {
public:
  TCsvReader(const std::string &fileName, std::string_view text, TWorkbook &book)
      : FFileName(fileName), FText(text), FBook(book) {}

  void Run() {
    TSheet &sheet = FBook.Sheet(0);
    // A trailing line break ends the last record and leaves nothing after it, so it adds no empty
    // row.
    while (FPos < FText.size()) {
      Record(sheet);
      if (++FRow > MaxRows)
        Fail("more rows than a sheet holds");
    }
  }

private:
  [[noreturn]] void Fail(const std::string &what) const {
    throw EWorkbookError(FFileName + ": line " + std::to_string(FLine) + ": " + what);
  }

  // Reads one line break at FPos, if there is one; notes the kind the file uses.
  bool LineBreak() {
    // CRLF counts as one break, and a lone CR or LF as one. The first break seen becomes
    // CsvLineEnd, so writing uses the same kind.
    if (FPos >= FText.size() || (FText[FPos] != '\r' && FText[FPos] != '\n'))
      return false;
    const std::size_t width = FText[FPos] == '\r' && FPos + 1 < FText.size() && FText[FPos + 1] == '\n' ? 2 : 1;
    if (!FSeenBreak) {
      FBook.CsvLineEnd = std::string(FText.substr(FPos, width));
      FSeenBreak = true;
    }
    FPos += width;
    ++FLine;
    return true;
  }

  void Record(TSheet &sheet) {
    // An unquoted field stops only at a comma, a line break or the end. So the failure at the end
    // of the loop can only come after a closing quote, as in "\"a\"b".
    for (int col = 0;; ++col) {
      if (col >= MaxCols)
        Fail("more fields than a sheet has columns");
      const std::size_t start = FPos;
      bool quoted = false;
      const std::string value = Field(quoted);
      // raw includes any quotes and doubled quotes, so an unchanged cell is written back byte for
      // byte.
      const std::string_view raw = FText.substr(start, FPos - start);
      // An empty field, as between ",,", makes no cell.
      if (!raw.empty()) {
        TCell &cell = sheet.At({FRow, col});
        cell.SourceText = std::string(raw);
        double number = 0;
        // "1e999" fits the pattern but does not fit a double, so from_chars reports an error and
        // the field stays text.
        if (IsCsvNumber(value) && std::from_chars(value.data(), value.data() + value.size(), number).ec == std::errc() &&
            std::isfinite(number))
          cell.Value = TValue::MakeNumber(number);
        else
          cell.Value = TValue::MakeText(value);
      }
      if (FPos < FText.size() && FText[FPos] == ',') {
        ++FPos;
        continue;
      }
      if (FPos < FText.size() && !LineBreak())
        Fail("text after a closing quote");
      // The field count is kept so trailing empty fields survive writing. "a,," records 3.
      FBook.CsvRowFields[FRow] = col + 1;
      return;
    }
  }

  std::string Field(bool &quoted) {
    std::string value;
    // Inside quotes, commas and line breaks are kept literally and "\"\"" becomes one quote. FLine
    // counts breaks inside the field for later messages, and counts a CRLF once, at its LF.
    if (FPos < FText.size() && FText[FPos] == '"') {
      quoted = true;
      const std::size_t line = FLine;
      for (++FPos;; ++FPos) {
        if (FPos >= FText.size()) {
          // The message for an unclosed field names the line where the field began.
          FLine = line;
          Fail("a quoted field is not closed");
        }
        const char c = FText[FPos];
        if (c == '"') {
          if (FPos + 1 < FText.size() && FText[FPos + 1] == '"') {
            value += '"';
            ++FPos;
            continue;
          }
          ++FPos;
          return value;
        }
        if (c == '\n' || (c == '\r' && !(FPos + 1 < FText.size() && FText[FPos + 1] == '\n')))
          ++FLine;
        value += c;
      }
    }
    // A quote inside an unquoted field is kept as an ordinary character.
    while (FPos < FText.size() && FText[FPos] != ',' && FText[FPos] != '\r' && FText[FPos] != '\n')
      value += FText[FPos++];
    return value;
  }

  // A reference: the reader must not outlive the name it was given, as in ReadCsv, where it is a
  // temporary.
  const std::string &FFileName;
  std::string_view FText;
  TWorkbook &FBook;
  std::size_t FPos = 0;
  std::size_t FLine = 1;
  int FRow = 0;
  bool FSeenBreak = false;
};

void CheckUtf8(const std::string &fileName, std::string_view text) {
  std::size_t line = 1;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    if (text[pos] == '\n')
      ++line;
    // A decoded U+FFFD counts as bad input unless the bytes there are that character's own
    // encoding. The line count is taken before decoding, so the message names the line of the bad
    // byte.
    if (DecodeUtf8Char(text, pos) == 0xFFFD && text.substr(start, 3) != "\xEF\xBF\xBD")
      throw EWorkbookError(fileName + ": line " + std::to_string(line) + ": not UTF-8 text");
  }
}

std::string Quoted(const std::string &text) {
  // Quotes a field holding a comma, quote, CR or LF, or one with a leading or trailing space, and
  // doubles inner quotes: he"y is written as "he""y".
  if (text.find_first_of(",\"\r\n") == std::string::npos && (text.empty() || (text.front() != ' ' && text.back() != ' ')))
    return text;
  std::string out = "\"";
  for (char c : text) {
    if (c == '"')
      out += '"';
    out += c;
  }
  return out + "\"";
}

std::string FieldText(const TCell &cell) {
  // Source text is returned as read, quotes included.
  if (!cell.ValueChanged && !cell.SourceText.empty())
    return cell.SourceText;
  const TValue &v = cell.Value;
  switch (v.Kind) {
  case TValueKind::Number: return CellNumberText(v.Number);
  case TValueKind::Boolean: return v.Number != 0 ? "TRUE" : "FALSE";
  case TValueKind::Text:
  case TValueKind::Error: return Quoted(v.Text);
  case TValueKind::Empty: break;
  }
  return "";
}

} // namespace

std::unique_ptr<TWorkbook> ReadCsv(const std::string &fileName, std::string_view bytes) {
  if (bytes.size() > MaxCsvSize)
    throw EWorkbookError(fileName + ": larger than 256 MB");
  auto book = std::make_unique<TWorkbook>();
  book->CsvBom = bytes.substr(0, 3) == Bom;
  if (book->CsvBom)
    bytes.remove_prefix(3);
  CheckUtf8(fileName, bytes);
  book->AddSheet(std::filesystem::path(fileName).stem().string());
  TCsvReader(fileName, bytes, *book).Run();
  return book;
}

std::string WriteCsv(const TWorkbook &book, int sheet) {
  const TSheet &s = book.Sheet(sheet);
  std::string out = book.CsvBom ? std::string(Bom) : std::string();
  int lastRow = -1;
  std::map<int, int> widths; // row -> last column written
  // For the sheet that was read, each row starts at its read width (fields - 1 is its last column
  // index). Any non-empty cell further right widens it, and lastRow covers both sources.
  if (sheet == 0)
    for (const auto &[row, fields] : book.CsvRowFields) {
      widths[row] = fields - 1;
      lastRow = std::max(lastRow, row);
    }
  for (const auto &[key, cell] : s.Cells)
    if (cell.Kind() != TCellKind::Empty) {
      const TCellAddr a = TCellAddr::FromKey(key);
      widths[a.Row] = std::max(widths.count(a.Row) ? widths[a.Row] : -1, a.Col);
      lastRow = std::max(lastRow, a.Row);
    }
  // One iterator is shared by every row and advances while its cell lies on the current row. This
  // relies on Cells iterating in key order, which Key makes row-major.
  auto it = s.Cells.begin();
  for (int row = 0; row <= lastRow; ++row) {
    const auto width = widths.find(row);
    const int last = width == widths.end() ? -1 : width->second;
    int col = 0;
    for (; it != s.Cells.end() && TCellAddr::FromKey(it->first).Row == row; ++it) {
      const TCellAddr a = TCellAddr::FromKey(it->first);
      if (a.Col > last || it->second.Kind() == TCellKind::Empty)
        continue;
      // Commas fill the gap from the last written column. The first cell at column 0 gets none.
      out.append(std::size_t(a.Col - col), ',');
      col = a.Col;
      out += FieldText(it->second);
    }
    // Pads the row to its width, so "a,," read as 3 fields writes "a" followed by two commas.
    // Every row, the last one included, ends with CsvLineEnd.
    out.append(std::size_t(std::max(0, last - col)), ',');
    out += book.CsvLineEnd;
  }
  return out;
}
