/*
 * Loads a spreadsheet package into a TWorkbook. FindXlsxLayout follows the package's root
 * relationships to the workbook part. It then follows that part's relationships to the styles part
 * and to each tab's part, and records them on the package. ReadXlsx reads shared strings, styles,
 * defined names and the date system, then runs one TSheetReader per worksheet tab in tab order,
 * each filling the TSheet it is given and reporting anything unreadable through the package's Fail
 * with the part name. SheetPlaces holds each worksheet's tab position and links worksheet indexes
 * to the tab numbers used by defined names and the active tab.
 */
#include "sheet/XlsxReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "sheet/Formula.h"
#include "sheet/XlsxStyles.h"
#include "sheet/XmlPart.h"

namespace {

// Relationship types are compared by their tail only, so these match whatever namespace URI comes
// before them.
const char *const RelWorksheet = "/worksheet";
const char *const RelStyles = "/styles";
const char *const RelSharedStrings = "/sharedStrings";
const char *const RelOfficeDocument = "/officeDocument";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The folder of a part name with its trailing slash: "xl/workbook.xml" gives "xl/", and a name
// with no slash gives an empty folder, the package root.
std::string Folder(const std::string &part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the package root gives "_rels/"
// plus its name plus ".rels".
std::string RelsOf(const std::string &part) {
  const std::size_t slash = part.rfind('/');
  const std::string file = slash == std::string::npos ? part : part.substr(slash + 1);
  return Folder(part) + "_rels/" + file + ".rels";
}

struct TRel {
  std::string Type;
  std::string Target; // resolved part name
};

// Maps each relationship Id to its type and its target resolved against base; a package without
// the rels part gives an empty map. External targets are left out, and a repeated Id keeps the
// last entry read.
std::map<std::string, TRel> ReadRels(const TXlsxPackage &package, const std::string &relsPart,
                                     const std::string &base) {
  std::map<std::string, TRel> rels;
  if (!package.Has(relsPart))
    return rels;
  const TXmlPart part(package, relsPart);
  for (pugi::xml_node rel : part.Root().children("Relationship"))
    if (std::string_view(rel.attribute("TargetMode").value()) != "External")
      rels[rel.attribute("Id").value()] = {rel.attribute("Type").value(),
                                           ResolvePartName(base, rel.attribute("Target").value())};
  return rels;
}

// Relations are scanned in the map's Id order, so when several share a type the first Id in string
// order wins; the empty result means none, and callers test for it.
std::string FindRel(const std::map<std::string, TRel> &rels, const char *type) {
  for (const auto &[id, rel] : rels)
    if (EndsWith(rel.Type, type))
      return rel.Target;
  return "";
}

// The text of a shared or inline string: its plain text, or its runs' texts (phonetic hints left out).
std::string ItemText(pugi::xml_node item) {
  // The item's own t and each run's t are joined in document order before the whole text is
  // decoded once.
  std::string text = item.child("t").text().get();
  for (pugi::xml_node run : item.children("r"))
    text += run.child("t").text().get();
  return DecodeCellText(text);
}

// Unindented serialization, so the stored rich-text XML gains no whitespace.
std::string NodeXml(pugi::xml_node node) {
  std::ostringstream out;
  node.print(out, "", pugi::format_raw);
  return out.str();
}

// Rich holds the whole si element's XML only when it has runs and is empty for plain strings, so a
// cell's RichText can be set from it unconditionally.
struct TString {
  std::string Text;
  std::string Rich;
};

// Reads one worksheet part into a TSheet. All members are references that must outlive Run;
// FShared carries each shared-formula first cell forward to the later cells of the same sheet.
class TSheetReader {
public:
  TSheetReader(const TXlsxPackage &package, const std::string &partName, TSheet &sheet,
               const TXlsxStyles &styles, const std::vector<TString> &strings)
      : FPackage(package), FPartName(partName), FSheet(sheet), FStyles(styles), FStrings(strings) {}

  void Run() {
    const TXmlPart part(FPackage, FPartName);
    const pugi::xml_node root = part.Root();
    Rows(root.child("sheetData"));
    for (pugi::xml_node merge : root.child("mergeCells").children("mergeCell"))
      FSheet.Merges.push_back(Area(merge.attribute("ref").value(), "merged range"));
    Columns(root.child("cols"));
    Selection(root.child("sheetViews").child("sheetView"));
  }

private:
  [[noreturn]] void Fail(const std::string &what) const { FPackage.Fail(FPartName, what); }

  // Accepts only a range with no sheet qualifier: "A1:B2" passes, while "Sheet2!A1" or unparsable
  // text fails the whole read.
  TAreaRef Area(const std::string &text, const char *what) const {
    const auto ref = ParseAreaRef(text);
    if (!ref || !ref->Sheet.empty())
      Fail(std::string(what) + " '" + text + "' is not a range of this sheet");
    return *ref;
  }

  // A row's r is 1-based; a row without one follows the previous row, starting at 0, so rows r="3"
  // then none become 2 and 3. An r of 0 or non-numeric text gives -1 and fails.
  void Rows(pugi::xml_node data) {
    int row = -1;
    for (pugi::xml_node r : data.children("row")) {
      row = r.attribute("r") ? r.attribute("r").as_int(0) - 1 : row + 1;
      if (row < 0 || row >= MaxRows)
        Fail("row " + std::string(r.attribute("r").value()) + " is past the grid");
      if (r.attribute("ht"))
        FSheet.RowHeights[row] = r.attribute("ht").as_double();
      int col = -1;
      for (pugi::xml_node c : r.children("c"))
        Cell(c, row, col);
    }
  }

  // A cell without r takes the column after the previous cell in its row (the first gets column
  // 0), and col is updated so the next unnamed cell follows this one. A cell with no s gets Style
  // -1 but the format code of style 0; if it ends up Empty and unstyled it is not stored.
  void Cell(pugi::xml_node c, int row, int &col) {
    TCellAddr addr{row, col + 1};
    if (const char *name = c.attribute("r").value(); *name) {
      const auto parsed = ParseCellName(name);
      if (!parsed)
        Fail("cell reference '" + std::string(name) + "' is past the grid or no cell reference");
      addr = *parsed;
    }
    if (addr.Col >= MaxCols)
      Fail("a cell in row " + std::to_string(row + 1) + " is past the grid");
    col = addr.Col;
    TCell cell;
    cell.Style = c.attribute("s") ? c.attribute("s").as_int(0) : -1;
    cell.FormatCode = FStyles.CodeOf(cell.Style < 0 ? 0 : cell.Style);
    cell.Value = Value(c, addr, cell);
    Formula(c.child("f"), addr, cell);
    if (cell.Kind() == TCellKind::Empty && cell.Style < 0)
      return;
    FSheet.Cells[addr.Key()] = std::move(cell);
  }

  // Inline strings are read from is even when v is absent; any other cell without v is empty. Type
  // d stays text and is not turned into a date number, and a boolean is true only for "1" or
  // "true". Any other type, absent t included, must be one whole finite number: "12abc" or an
  // out-of-range "1e400" fails the read.
  TValue Value(pugi::xml_node c, TCellAddr addr, TCell &cell) const {
    const std::string_view type = c.attribute("t").value();
    const pugi::xml_node v = c.child("v");
    const std::string text = v.text().get();
    if (type == "inlineStr") {
      const pugi::xml_node is = c.child("is");
      if (is.child("r"))
        cell.RichText = NodeXml(is);
      return TValue::MakeText(ItemText(is));
    }
    if (!v)
      return {};
    if (type == "s") {
      const long index = v.text().as_llong(-1);
      if (index < 0 || index >= long(FStrings.size()))
        Fail("cell " + CellName(addr) + ": shared string " + text + " does not exist");
      cell.RichText = FStrings[std::size_t(index)].Rich;
      return TValue::MakeText(FStrings[std::size_t(index)].Text);
    }
    if (type == "str" || type == "d")
      return TValue::MakeText(DecodeCellText(text));
    if (type == "b")
      return TValue::MakeBoolean(text == "1" || text == "true");
    if (type == "e")
      return TValue::MakeError(text);
    double number = 0;
    const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
    if (read.ec != std::errc() || read.ptr != text.data() + text.size() || !std::isfinite(number))
      Fail("cell " + CellName(addr) + ": '" + text + "' is not a number");
    return TValue::MakeNumber(number);
  }

  // The cell with both text and ref is a group's first cell, recorded by si; a later member with
  // empty text gets that formula moved by its offset, so first cell B2 and member B5 give offsets
  // 3 and 0. A member before its first cell in document order fails, and a second first cell with
  // the same si replaces the first.
  void Formula(pugi::xml_node f, TCellAddr addr, TCell &cell) {
    if (!f)
      return;
    const std::string_view type = f.attribute("t").value();
    if (type == "dataTable")
      return; // computed by the spreadsheet's what-if tables; the cached value stands
    std::string text = f.text().get();
    if (type == "shared") {
      const int group = f.attribute("si").as_int(-1);
      if (!text.empty() && f.attribute("ref")) {
        FShared[group] = {addr, text};
      } else {
        const auto it = FShared.find(group);
        if (it == FShared.end())
          Fail("cell " + CellName(addr) + ": shared formula " + std::string(f.attribute("si").value()) +
               " has no first cell");
        try {
          text = TranslateFormula(it->second.second, addr.Row - it->second.first.Row,
                                  addr.Col - it->second.first.Col);
        } catch (const EFormulaError &e) {
          Fail("cell " + CellName(addr) + ": shared formula " + std::string(f.attribute("si").value()) +
               " cannot be read: " + e.Message());
        }
      }
    }
    if (!text.empty())
      cell.Formula = text;
  }

  void Columns(pugi::xml_node cols) {
    // Widths are kept for as many columns as a sheet has; a file that names them over and over
    // costs no more than that.
    long budget = 4L * MaxCols;
    for (pugi::xml_node col : cols.children("col")) {
      // min and max are 1-based and inclusive, and an element is checked even without a width;
      // min=2 max=4 sets the widths of 0-based columns 1 to 3.
      const int first = col.attribute("min").as_int(0), last = col.attribute("max").as_int(0);
      if (first < 1 || last < first || last > MaxCols)
        Fail("column range " + std::to_string(first) + ":" + std::to_string(last) + " is past the grid");
      if (!col.attribute("width"))
        continue;
      // Once the budget is spent, further widths are skipped without failing.
      for (int c = first - 1; c < last && budget-- > 0; ++c)
        FSheet.ColWidths[c] = col.attribute("width").as_double();
    }
  }

  // The first selection is used unless the pane's activePane matches a selection's pane attribute,
  // the last match winning. activeCell sets a one-cell selection, which a non-empty sqref then
  // replaces with its first range only: "A1:B2 D4" keeps A1:B2.
  void Selection(pugi::xml_node view) {
    pugi::xml_node selection = view.child("selection");
    const std::string_view pane = view.child("pane").attribute("activePane").value();
    for (pugi::xml_node s : view.children("selection"))
      if (!pane.empty() && pane == s.attribute("pane").value())
        selection = s;
    if (!selection)
      return;
    if (const char *active = selection.attribute("activeCell").value(); *active) {
      const auto addr = ParseCellName(active);
      if (!addr)
        Fail("selection's active cell '" + std::string(active) + "' is past the grid");
      FSheet.ActiveCell = *addr;
      FSheet.Selection.First.Addr = FSheet.Selection.Last.Addr = *addr;
    }
    std::string sqref = selection.attribute("sqref").value();
    if (!sqref.empty())
      FSheet.Selection = Area(sqref.substr(0, sqref.find(' ')), "selection");
  }

  const TXlsxPackage &FPackage;
  const std::string &FPartName;
  TSheet &FSheet;
  const TXlsxStyles &FStyles;
  const std::vector<TString> &FStrings;
  std::map<int, std::pair<TCellAddr, std::string>> FShared; // group -> first cell, formula
};

// An empty part name, meaning no shared-strings relation, gives an empty table, after which any
// cell of type s fails as a missing string.
std::vector<TString> ReadStrings(const TXlsxPackage &package, const std::string &partName) {
  std::vector<TString> strings;
  if (partName.empty())
    return strings;
  const TXmlPart part(package, partName);
  for (pugi::xml_node si : part.Root().children("si"))
    strings.push_back({ItemText(si), si.child("r") ? NodeXml(si) : std::string()});
  return strings;
}

// A name's sheet is given by its tab: a worksheet's becomes the sheet's index, a chart sheet's
// is kept as its tab.
void ReadNames(const pugi::xml_node root, const TXlsxPackage &package, TWorkbook &book) {
  // Without localSheetId, or with a negative one, local stays -1 and the name is workbook-wide;
  // otherwise the tab position is looked up in SheetPlaces.
  for (pugi::xml_node name : root.child("definedNames").children("definedName")) {
    int local = -1;
    if (pugi::xml_attribute tab = name.attribute("localSheetId"); tab && tab.as_int(-1) >= 0) {
      const auto &places = package.SheetPlaces;
      const auto it = std::find(places.begin(), places.end(), tab.as_int(-1));
      local = it != places.end() ? int(it - places.begin()) : ChartSheetName(tab.as_int(-1));
    }
    book.Names.push_back({name.attribute("name").value(), name.text().get(), local});
  }
}

} // namespace

// Requires [Content_Types].xml, then takes the first officeDocument relation of the root rels as
// the workbook part, whose relationship targets resolve against its folder. A sheet's relation id
// is read from whichever attribute name ends in ":id", so any prefix works; a sheet whose id is
// missing or unknown fails. Every tab's part goes into TabParts, and worksheets also go into
// SheetParts with their tab position in SheetPlaces. The lists are cleared first, so a second call
// rebuilds them instead of appending.
void FindXlsxLayout(TXlsxPackage &package) {
  if (!package.Has("[Content_Types].xml"))
    package.Fail("[Content_Types].xml", "part missing: not a workbook package");
  const TXmlPart types(package, "[Content_Types].xml");
  const auto rootRels = ReadRels(package, "_rels/.rels", "");
  package.WorkbookPart = FindRel(rootRels, RelOfficeDocument);
  if (package.WorkbookPart.empty())
    package.Fail("_rels/.rels", "no workbook part named");
  package.WorkbookRelsPart = RelsOf(package.WorkbookPart);
  const auto rels = ReadRels(package, package.WorkbookRelsPart, Folder(package.WorkbookPart));
  package.StylesPart = FindRel(rels, RelStyles);
  const TXmlPart workbook(package, package.WorkbookPart);
  package.SheetParts.clear();
  package.TabParts.clear();
  package.SheetPlaces.clear();
  for (pugi::xml_node sheet : workbook.Root().child("sheets").children("sheet")) {
    pugi::xml_attribute idAttr;
    for (pugi::xml_attribute a : sheet.attributes())
      if (EndsWith(a.name(), ":id"))
        idAttr = a;
    const auto it = rels.find(idAttr.value());
    if (it == rels.end())
      package.Fail(package.WorkbookPart,
                   "sheet '" + std::string(sheet.attribute("name").value()) + "' has no part");
    if (EndsWith(it->second.Type, RelWorksheet)) {
      package.SheetPlaces.push_back(int(package.TabParts.size()));
      package.SheetParts.push_back(it->second.Target);
    }
    package.TabParts.push_back(it->second.Target);
  }
}

// Returns the first worksheet whose tab position is at or after tab. With SheetPlaces {0, 2, 3},
// tab 2 gives 1, tab 1 (a chart sheet) also gives 1, tab 9 gives the last, 2, and a package with
// no worksheet gives 0.
int WorksheetAtTab(const TXlsxPackage &package, int tab) {
  for (std::size_t i = 0; i < package.SheetPlaces.size(); ++i)
    if (package.SheetPlaces[i] >= tab)
      return int(i);
  return package.SheetPlaces.empty() ? 0 : int(package.SheetPlaces.size()) - 1;
}

// FindXlsxLayout must run first: it sets WorkbookPart, WorkbookRelsPart and SheetParts used below,
// and it has already failed on any sheet without a relation, so rels.at finds each id. Styles are
// optional, and a null part is passed when none is named.
std::unique_ptr<TWorkbook> ReadXlsx(const std::string &fileName, std::string bytes) {
  auto package = std::make_shared<TXlsxPackage>(fileName, std::move(bytes));
  FindXlsxLayout(*package);
  auto book = std::make_unique<TWorkbook>();
  const auto rels = ReadRels(*package, package->WorkbookRelsPart, Folder(package->WorkbookPart));
  const TXlsxStyles styles(
      package->StylesPart.empty() ? nullptr : std::make_unique<TXmlPart>(*package, package->StylesPart));
  const std::vector<TString> strings = ReadStrings(*package, FindRel(rels, RelSharedStrings));
  const TXmlPart workbook(*package, package->WorkbookPart);
  const pugi::xml_node root = workbook.Root();
  book->Date1904 = XmlBool(root.child("workbookPr").attribute("date1904"));
  ReadNames(root, *package, *book);
  std::size_t index = 0;
  for (pugi::xml_node sheet : root.child("sheets").children("sheet")) {
    std::string id;
    for (pugi::xml_attribute a : sheet.attributes())
      if (EndsWith(a.name(), ":id"))
        id = a.value();
    // Chart sheets are skipped; index counts worksheets only and walks the same sheets in the same
    // order as FindXlsxLayout, so it stays in step with SheetParts.
    if (!EndsWith(rels.at(id).Type, RelWorksheet))
      continue;
    TSheet &model = book->AddSheet(sheet.attribute("name").value());
    model.FilePart = int(index);
    TSheetReader(*package, package->SheetParts[index++], model, styles, strings).Run();
  }
  if (book->Sheets.empty())
    package->Fail(package->WorkbookPart, "the workbook has no worksheet");
  // activeTab is a tab position, turned here into a worksheet index; when absent it counts as tab
  // 0.
  book->ActiveSheet = WorksheetAtTab(
      *package, root.child("bookViews").child("workbookView").attribute("activeTab").as_int(0));
  // The package moves onto the workbook last, keeping the parts that are not modelled available
  // for saving.
  book->Package = std::move(package);
  return book;
}
