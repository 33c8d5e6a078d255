#include "sheet/XlsxWriter.h"

#include <algorithm>
#include <charconv>
#include <set>

#include "sheet/XlsxPackage.h"
#include "sheet/XlsxReader.h"
#include "sheet/XlsxSheetWriter.h"
#include "sheet/XlsxStructure.h"
#include "sheet/XlsxStyles.h"
#include "sheet/XmlPart.h"

namespace {

const char *const RelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char *const WorksheetType =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char *const StylesType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char *const WorksheetContent =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char *const StylesContent = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

const char *const NewContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";
const char *const NewRootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";
const char *const NewWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets/></workbook>";
const char *const NewWorkbookRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
    "Target=\"styles.xml\"/>"
    "</Relationships>";

bool EndsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A relationship target for `part` as seen from the folder of `fromPart`.
std::string RelativeTarget(const std::string &fromPart, const std::string &part) {
  const std::string folder = fromPart.substr(0, fromPart.rfind('/') + 1);
  return part.compare(0, folder.size(), folder) == 0 ? part.substr(folder.size()) : "/" + part;
}

class TXlsxWriter {
public:
  TXlsxWriter(TWorkbook &book, const std::string &fileName) : FBook(book), FFileName(fileName) {
    if (!book.Package) {
      FOwnPackage =
          std::make_shared<TXlsxPackage>(fileName, ZipParts({{"[Content_Types].xml", NewContentTypes},
                                                             {"_rels/.rels", NewRootRels},
                                                             {"xl/workbook.xml", NewWorkbook},
                                                             {"xl/_rels/workbook.xml.rels", NewWorkbookRels},
                                                             {"xl/styles.xml", NewStylesXml}}));
      FindXlsxLayout(*FOwnPackage);
      FPackage = FOwnPackage.get();
    } else {
      FPackage = book.Package.get();
    }
    if (!FPackage->StylesPart.empty() && FPackage->Has(FPackage->StylesPart))
      FStyles = TXlsxStyles(std::make_unique<TXmlPart>(*FPackage, FPackage->StylesPart));
  }

  std::string Run() {
    if (FBook.StructureOps.empty()) {
      for (int i = 0; i < int(FBook.Sheets.size()); ++i)
        Sheet(i);
    } else {
      Restructured();
    }
    SheetList();
    ActiveTab();
    DefinedNames();
    if (FBook.NeedsFullRecalc)
      AskFullRecalc();
    if (FBook.FormulaCellsMoved)
      DropCalcChain();
    Styles();
    for (const auto &[name, part] : FEdited)
      FReplaced[name] = part->Write();
    return FPackage->Write(FReplaced, FRemoved);
  }

private:
  TXmlPart &Edit(const std::string &name) {
    auto &slot = FEdited[name];
    if (!slot)
      slot = std::make_unique<TXmlPart>(*FPackage, name);
    return *slot;
  }

  // A part as it stands in this save, read without marking it for rewriting.
  const TXmlPart &View(const std::string &name) {
    if (const auto it = FEdited.find(name); it != FEdited.end())
      return *it->second;
    auto &slot = FViewed[name];
    if (!slot)
      slot = std::make_unique<TXmlPart>(*FPackage, name);
    return *slot;
  }

  // The package's worksheet the sheet stands on, or "" for a sheet made since it was read.
  std::string FilePartOf(const TSheet &sheet) const {
    const bool known = sheet.FilePart >= 0 && sheet.FilePart < int(FPackage->SheetParts.size());
    return known ? FPackage->SheetParts[std::size_t(sheet.FilePart)] : std::string();
  }

  void Sheet(int index) {
    TSheet &sheet = FBook.Sheet(index);
    if (FilePartOf(sheet).empty()) {
      const std::string part = NewSheetPart(index);
      TXmlPart xml(FFileName, part, NewWorksheetXml);
      WriteSheetCells(xml, sheet, FStyles, true);
      FReplaced[part] = xml.Write();
      return;
    }
    if (!sheet.Changed())
      return;
    const std::string part = FilePartOf(sheet);
    TXmlPart xml(*FPackage, part);
    WriteSheetCells(xml, sheet, FStyles, false);
    FReplaced[part] = xml.Write();
  }

  // Rows or columns were inserted or sheets copied: every worksheet part is replayed through the
  // changes, then its formulas and changed cells are written. The changes name sheets by their
  // places in the workbook as it is now (a later copy moved the earlier changes' places along).
  void Restructured() {
    std::vector<std::unique_ptr<TXmlPart>> parts(FBook.Sheets.size());
    for (std::size_t i = 0; i < parts.size(); ++i)
      if (const std::string part = FilePartOf(FBook.Sheet(int(i))); !part.empty())
        parts[i] = std::make_unique<TXmlPart>(*FPackage, part);
    for (const TStructureOp &op : FBook.StructureOps) {
      if (op.Kind == TStructureOp::TKind::CopySheet) {
        if (parts[std::size_t(op.Sheet)]) {
          parts[std::size_t(op.At)] =
              std::make_unique<TXmlPart>(FFileName, "copy", parts[std::size_t(op.Sheet)]->Write());
          StripCopiedSheet(*parts[std::size_t(op.At)]);
        }
        continue;
      }
      for (std::size_t i = 0; i < parts.size(); ++i)
        if (parts[i])
          ShiftSheetPart(*parts[i], FBook, op, int(i), int(i) == op.Sheet);
    }
    for (int i = 0; i < int(parts.size()); ++i) {
      TSheet &sheet = FBook.Sheet(i);
      if (!parts[std::size_t(i)]) {
        Sheet(i);
        continue;
      }
      TXmlPart &xml = *parts[std::size_t(i)];
      WriteAllFormulas(xml, sheet);
      WriteSheetCells(xml, sheet, FStyles, false);
      std::string part = FilePartOf(sheet);
      std::string written = xml.Write();
      // A sheet the changes did not reach keeps its part exactly as the file has it.
      if (!part.empty() && written == TXmlPart(*FPackage, part).Write())
        continue;
      if (part.empty())
        part = NewSheetPart(i);
      FReplaced[part] = std::move(written);
    }
  }

  // A worksheet part for the sheet at `index`, linked from the workbook and listed at its end.
  std::string NewSheetPart(int index) {
    const std::string &name = FBook.Sheet(index).Name;
    std::string part;
    for (int n = 1;; ++n) {
      part = "xl/worksheets/sheet" + std::to_string(n) + ".xml";
      if (!FPackage->Has(part) && !FReplaced.count(part))
        break;
    }
    const std::string id = Link(part, WorksheetType, WorksheetContent);
    pugi::xml_node root = Edit(FPackage->WorkbookPart).Root();
    pugi::xml_node sheets = root.child("sheets");
    if (!sheets)
      sheets = root.append_child("sheets");
    int sheetId = 0;
    for (pugi::xml_node s : sheets.children("sheet"))
      sheetId = std::max(sheetId, s.attribute("sheetId").as_int(0));
    pugi::xml_node sheet = sheets.append_child("sheet");
    sheet.append_attribute("name") = name.c_str();
    sheet.append_attribute("sheetId") = sheetId + 1;
    sheet.append_attribute((RelPrefix(root) + ":id").c_str()) = id.c_str();
    FNewSheetIds[index] = id;
    FNewSheetParts[index] = part;
    return part;
  }

  // The prefix the workbook part uses for the relationships namespace, declared when missing.
  std::string RelPrefix(pugi::xml_node root) {
    for (pugi::xml_attribute a : root.attributes())
      if (std::string_view(a.value()) == RelNs && std::string_view(a.name()).substr(0, 6) == "xmlns:")
        return a.name() + 6;
    root.append_attribute("xmlns:r") = RelNs;
    return "r";
  }

  // Adds a relationship from the workbook part and a content type for a new part; its id.
  std::string Link(const std::string &part, const char *type, const char *contentType) {
    pugi::xml_node rels = Edit(FPackage->WorkbookRelsPart).Root();
    std::set<std::string> ids;
    for (pugi::xml_node rel : rels.children("Relationship"))
      ids.insert(rel.attribute("Id").value());
    std::string id;
    for (int n = 1; ids.count(id = "rId" + std::to_string(n)); ++n) {
    }
    pugi::xml_node rel = rels.append_child("Relationship");
    rel.append_attribute("Id") = id.c_str();
    rel.append_attribute("Type") = type;
    rel.append_attribute("Target") = RelativeTarget(FPackage->WorkbookPart, part).c_str();
    pugi::xml_node override = Edit("[Content_Types].xml").Root().append_child("Override");
    override.append_attribute("PartName") = ("/" + part).c_str();
    override.append_attribute("ContentType") = contentType;
    return id;
  }

  static std::string SheetId(pugi::xml_node sheet) {
    for (pugi::xml_attribute a : sheet.attributes())
      if (EndsWith(a.name(), ":id"))
        return a.value();
    return {};
  }

  // The relationship id of each sheet's entry in the workbook's sheet list, in the workbook's order.
  std::vector<std::string> SheetIds() {
    std::map<std::string, std::string> idOfPart;
    const std::string base = FPackage->WorkbookPart.substr(0, FPackage->WorkbookPart.rfind('/') + 1);
    for (pugi::xml_node rel : View(FPackage->WorkbookRelsPart).Root().children("Relationship"))
      idOfPart[ResolvePartName(base, rel.attribute("Target").value())] = rel.attribute("Id").value();
    std::vector<std::string> ids;
    for (int i = 0; i < int(FBook.Sheets.size()); ++i) {
      const std::string part = FilePartOf(FBook.Sheet(i));
      ids.push_back(part.empty() ? FNewSheetIds[i] : idOfPart[part]);
    }
    return ids;
  }

  // The tabs in the order they are saved: the worksheets as the workbook has them, each chart sheet
  // right before the worksheet it preceded in the file (so a copy goes between its sheet and a
  // chart sheet that followed it); the relationship ids. Notes where every sheet and tab went.
  std::vector<std::string> TabOrder(const std::vector<std::string> &ids,
                                    const std::vector<std::string> &fileIds) {
    std::vector<std::string> order;
    std::vector<bool> worksheetTab(fileIds.size(), false);
    for (int place : FPackage->SheetPlaces)
      worksheetTab.at(std::size_t(place)) = true;
    FPlaceOfTab.assign(fileIds.size(), -1);
    std::size_t next = 0;
    auto chartsUpTo = [&](std::size_t end) {
      for (; next < end; ++next)
        if (!worksheetTab[next]) {
          FPlaceOfTab[next] = int(order.size());
          order.push_back(fileIds[next]);
        }
    };
    for (std::size_t k = 0; k < ids.size(); ++k) {
      const int filePart = FBook.Sheet(int(k)).FilePart;
      if (!FilePartOf(FBook.Sheet(int(k))).empty()) {
        const std::size_t tab = std::size_t(FPackage->SheetPlaces.at(std::size_t(filePart)));
        chartsUpTo(tab);
        next = std::max(next, tab + 1);
        FPlaceOfTab[tab] = int(order.size());
      }
      FPlaceOfSheet[k] = int(order.size());
      order.push_back(ids[k]);
    }
    chartsUpTo(fileIds.size());
    return order;
  }

  // The sheet list in the workbook part follows the workbook: names, and the order where a copy
  // was placed among the sheets. Chart sheets keep their places among the sheets around them.
  void SheetList() {
    FPlaceOfSheet.resize(FBook.Sheets.size());
    for (std::size_t k = 0; k < FPlaceOfSheet.size(); ++k)
      FPlaceOfSheet[k] = int(k);
    if (FPackage->SheetParts.empty())
      return;
    const std::vector<std::string> ids = SheetIds();
    std::vector<pugi::xml_node> current;
    for (pugi::xml_node s : View(FPackage->WorkbookPart).Root().child("sheets").children("sheet"))
      current.push_back(s);
    if (current.size() < FPackage->TabParts.size())
      return; // a tab without its entry: the reader would have refused the file
    std::vector<std::string> fileIds;
    for (std::size_t p = 0; p < FPackage->TabParts.size(); ++p)
      fileIds.push_back(SheetId(current[p]));
    const std::vector<std::string> order = TabOrder(ids, fileIds);
    if (current.size() != order.size())
      return;
    std::map<std::string, std::string> names;
    for (std::size_t k = 0; k < ids.size(); ++k)
      names[ids[k]] = FBook.Sheet(int(k)).Name;
    bool differ = false;
    for (std::size_t k = 0; k < order.size(); ++k)
      differ |= SheetId(current[k]) != order[k] ||
                (names.count(order[k]) && names[order[k]] != current[k].attribute("name").value());
    if (!differ)
      return;
    pugi::xml_node list = Edit(FPackage->WorkbookPart).Root().child("sheets");
    std::map<std::string, pugi::xml_node> byId;
    std::vector<pugi::xml_node> marks;
    for (pugi::xml_node entry : list.children("sheet")) {
      byId[SheetId(entry)] = entry;
      marks.push_back(list.insert_child_before("valutrix-place", entry));
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
      pugi::xml_node entry = list.insert_move_after(byId[order[k]], marks[k]);
      if (names.count(order[k]))
        entry.attribute("name").set_value(names[order[k]].c_str());
    }
    for (pugi::xml_node mark : marks)
      list.remove_child(mark);
  }

  // Where a tab of the file stands in this save (the same place when nothing moved it).
  int PlaceOfTab(int tab) const {
    return tab >= 0 && tab < int(FPlaceOfTab.size()) && FPlaceOfTab[std::size_t(tab)] >= 0
               ? FPlaceOfTab[std::size_t(tab)]
               : tab;
  }

  // The tab a name belongs to in this save.
  int NameTab(int localSheet) const {
    if (localSheet >= 0)
      return localSheet < int(FPlaceOfSheet.size()) ? FPlaceOfSheet[std::size_t(localSheet)] : localSheet;
    return localSheet == -1 ? -1 : PlaceOfTab(-2 - localSheet);
  }

  // The tab that was active in the file stays active where it stands now, unless another sheet
  // was made active since: then that sheet's tab is the active one and the only one selected.
  void ActiveTab() {
    if (FPackage->SheetParts.empty())
      return;
    const int fileActive = View(FPackage->WorkbookPart)
                               .Root()
                               .child("bookViews")
                               .child("workbookView")
                               .attribute("activeTab")
                               .as_int(0);
    int now = PlaceOfTab(fileActive);
    if (FBook.Sheet(FBook.ActiveSheet).FilePart != WorksheetAtTab(*FPackage, fileActive)) {
      now = FPlaceOfSheet.at(std::size_t(FBook.ActiveSheet));
      SelectOnly(FBook.ActiveSheet);
    }
    if (now == fileActive)
      return;
    pugi::xml_node view = Edit(FPackage->WorkbookPart).Root().child("bookViews").child("workbookView");
    if (!view)
      return;
    if (!view.attribute("activeTab"))
      view.append_attribute("activeTab");
    view.attribute("activeTab").set_value(now);
  }

  // Marks the sheet's view as the selected tab and every other tab's as not, editing only that flag
  // in the parts this save does not otherwise write.
  void SelectOnly(int sheet) {
    std::map<std::string, bool> flags; // part -> selected
    for (const std::string &part : FPackage->TabParts)
      flags[part] = false;
    for (int i = 0; i < int(FBook.Sheets.size()); ++i) {
      std::string part = FilePartOf(FBook.Sheet(i));
      if (part.empty() && FNewSheetParts.count(i))
        part = FNewSheetParts[i];
      if (!part.empty())
        flags[part] = i == sheet;
    }
    for (const auto &[part, selected] : flags) {
      const auto written = FReplaced.find(part);
      const std::string xml = written != FReplaced.end() ? written->second : FPackage->Read(part);
      if (std::string marked = WithTabSelected(xml, selected); marked != xml)
        FReplaced[part] = std::move(marked);
    }
  }

  void DefinedNames() {
    const TXmlPart &current = View(FPackage->WorkbookPart);
    std::vector<TDefinedName> file;
    for (pugi::xml_node n : current.Root().child("definedNames").children("definedName"))
      file.push_back({n.attribute("name").value(), n.text().get(),
                      n.attribute("localSheetId") ? n.attribute("localSheetId").as_int(-1) : -1});
    bool same = file.size() == FBook.Names.size();
    for (std::size_t i = 0; same && i < file.size(); ++i)
      same = file[i].Name == FBook.Names[i].Name && file[i].Formula == FBook.Names[i].Formula &&
             file[i].LocalSheet == NameTab(FBook.Names[i].LocalSheet);
    if (same)
      return;
    pugi::xml_node root = Edit(FPackage->WorkbookPart).Root();
    pugi::xml_node list = root.child("definedNames");
    if (!list)
      list = root.insert_child_after("definedNames", root.child("sheets"));
    // Names keep their other attributes (hidden, comments) where they still exist.
    std::size_t i = 0;
    for (pugi::xml_node n = list.first_child(); n;) {
      pugi::xml_node next = n.next_sibling();
      if (i < FBook.Names.size()) {
        n.attribute("name").set_value(FBook.Names[i].Name.c_str());
        n.text().set(FBook.Names[i].Formula.c_str());
        // A copy placed before the name's sheet moved the sheet along.
        pugi::xml_attribute local = n.attribute("localSheetId");
        if (const int tab = NameTab(FBook.Names[i].LocalSheet); tab >= 0)
          (local ? local : n.append_attribute("localSheetId")).set_value(tab);
        else if (local)
          n.remove_attribute(local);
        ++i;
      } else {
        list.remove_child(n);
      }
      n = next;
    }
    for (; i < FBook.Names.size(); ++i) {
      pugi::xml_node n = list.append_child("definedName");
      n.append_attribute("name") = FBook.Names[i].Name.c_str();
      if (const int tab = NameTab(FBook.Names[i].LocalSheet); tab >= 0)
        n.append_attribute("localSheetId") = tab;
      n.text().set(FBook.Names[i].Formula.c_str());
    }
  }

  void AskFullRecalc() {
    const TXmlPart &current = View(FPackage->WorkbookPart);
    if (XmlBool(current.Root().child("calcPr").attribute("fullCalcOnLoad")))
      return;
    pugi::xml_node root = Edit(FPackage->WorkbookPart).Root();
    pugi::xml_node calcPr = root.child("calcPr");
    if (!calcPr) {
      pugi::xml_node after = root.child("definedNames") ? root.child("definedNames") : root.child("sheets");
      calcPr = root.insert_child_after("calcPr", after);
    }
    if (!calcPr.attribute("fullCalcOnLoad"))
      calcPr.append_attribute("fullCalcOnLoad");
    calcPr.attribute("fullCalcOnLoad").set_value("1");
  }

  // The calculation chain lists formula cells by place; once they move or new ones come, the
  // spreadsheet rebuilds it, and a stale one would make it report the file as damaged.
  void DropCalcChain() {
    bool any = false;
    for (pugi::xml_node rel : View(FPackage->WorkbookRelsPart).Root().children("Relationship"))
      any |= EndsWith(rel.attribute("Type").value(), "/calcChain");
    if (!any)
      return;
    pugi::xml_node rels = Edit(FPackage->WorkbookRelsPart).Root();
    for (pugi::xml_node rel = rels.first_child(); rel;) {
      pugi::xml_node next = rel.next_sibling();
      if (EndsWith(rel.attribute("Type").value(), "/calcChain")) {
        const std::string base = FPackage->WorkbookPart.substr(0, FPackage->WorkbookPart.rfind('/') + 1);
        FRemoved.insert(ResolvePartName(base, rel.attribute("Target").value()));
        rels.remove_child(rel);
      }
      rel = next;
    }
    pugi::xml_node types = Edit("[Content_Types].xml").Root();
    for (pugi::xml_node o = types.first_child(); o;) {
      pugi::xml_node next = o.next_sibling();
      if (FRemoved.count(ResolvePartName("", o.attribute("PartName").value())))
        types.remove_child(o);
      o = next;
    }
  }

  void Styles() {
    if (!FStyles.Changed())
      return;
    std::string part = FPackage->StylesPart;
    if (part.empty() || !FPackage->Has(part)) {
      part = "xl/styles.xml";
      Link(part, StylesType, StylesContent);
    }
    FReplaced[part] = FStyles.Part()->Write();
  }

  TWorkbook &FBook;
  std::string FFileName;
  std::shared_ptr<TXlsxPackage> FOwnPackage;
  TXlsxPackage *FPackage = nullptr;
  TXlsxStyles FStyles;
  std::map<std::string, std::unique_ptr<TXmlPart>> FEdited;
  std::map<std::string, std::unique_ptr<TXmlPart>> FViewed;
  std::map<std::string, std::string> FReplaced;
  std::set<std::string> FRemoved;
  std::map<int, std::string> FNewSheetIds;   // sheet index -> the id of the part made for it
  std::map<int, std::string> FNewSheetParts; // sheet index -> the part made for it
  std::vector<int> FPlaceOfSheet;            // sheet index -> its tab in this save
  std::vector<int> FPlaceOfTab;              // the file's tab -> its tab in this save, -1 for unknown
};

} // namespace

std::string WriteXlsx(TWorkbook &book, const std::string &fileName) {
  return TXlsxWriter(book, fileName).Run();
}
