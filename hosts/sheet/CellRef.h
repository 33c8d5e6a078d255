#pragma once
// A1 references, as formulas and files write them. Grammar:
//   reference = [sheet "!"] area
//   sheet     = name | "'" (char | "''")+ "'"        name: letters, digits, "_" and "."
//   area      = cell [":" cell] | col ":" col | row ":" row
//   cell      = ["$"] col ["$"] row                   col: A..XFD, row: 1..1048576
// Rows and columns are counted from 0 inside the model.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

constexpr int MaxRows = 1048576;
constexpr int MaxCols = 16384;

struct TCellAddr {
  int Row = 0;
  int Col = 0;
  auto operator<=>(const TCellAddr &) const = default;
  // Row-major order, the order in which a sheet's file lists its cells.
  std::uint64_t Key() const { return std::uint64_t(Row) * MaxCols + std::uint64_t(Col); }
  static TCellAddr FromKey(std::uint64_t key) { return {int(key / MaxCols), int(key % MaxCols)}; }
};

struct TCellRef {
  TCellAddr Addr;
  bool AbsRow = false;
  bool AbsCol = false;
  bool operator==(const TCellRef &) const = default;
};

enum class TAreaKind { Cell, Range, WholeRows, WholeCols };

struct TAreaRef {
  std::string Sheet; // empty: the sheet of the formula
  TAreaKind Kind = TAreaKind::Cell;
  TCellRef First;
  TCellRef Last; // equal to First for a single cell
  bool operator==(const TAreaRef &) const = default;
  bool Contains(TCellAddr addr) const;
};

std::string ColumnName(int col);        // 0 -> "A", 16383 -> "XFD"
std::string CellName(TCellAddr addr);   // "B2"
std::string CellRefText(const TCellRef &ref); // "$B2"
std::string AreaRefText(const TAreaRef &ref); // "'My Sheet'!$A$1:B2"
std::string QuoteSheetName(std::string_view name); // quotes only when the name needs it

// Reads a whole text as a reference; nullopt when it is not one (or lies past the grid).
std::optional<TAreaRef> ParseAreaRef(std::string_view text);
std::optional<TCellAddr> ParseCellName(std::string_view text); // plain "B2" (no "$", no sheet)

// Reads the longest reference that starts at `pos`; on success moves `pos` past it.
std::optional<TAreaRef> ScanAreaRef(std::string_view text, std::size_t &pos);
