/*
 * Maps cell format indexes to number format codes, and derives a new cell format from a cell's own
 * when a saved cell needs a different code. The constructor reads the custom codes and each
 * cellXfs entry's number format id. CodeOf answers from those two tables. StyleFor appends numFmt
 * and xf elements and keeps the tables, the count attributes and the cache of made formats in
 * step.
 */
#include "sheet/XlsxStyles.h"

#include <algorithm>

#include "sheet/format/BuiltinFormats.h"

namespace {

constexpr int FirstCustomId = sheetformat::kFirstCustomFormatId;

// The sum counts only one kind, since numFmts holds numFmt elements and cellXfs holds xf elements;
// the count is updated only where the list already carries one.
void SetCount(pugi::xml_node list) {
  const auto n = std::distance(list.children("xf").begin(), list.children("xf").end()) +
                 std::distance(list.children("numFmt").begin(), list.children("numFmt").end());
  if (list.attribute("count"))
    list.attribute("count").set_value(long(n));
}

} // namespace

const char *const NewStylesXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

TXlsxStyles::TXlsxStyles(std::unique_ptr<TXmlPart> part) : FPart(std::move(part)) {
  if (!FPart)
    return;
  const pugi::xml_node root = FPart->Root();
  for (pugi::xml_node fmt : root.child("numFmts").children("numFmt"))
    FCustom[fmt.attribute("numFmtId").as_int(-1)] = fmt.attribute("formatCode").value();
  // Positions in FXfNumFmt are the xf indexes cells use; an xf without numFmtId counts as id 0.
  for (pugi::xml_node xf : root.child("cellXfs").children("xf"))
    FXfNumFmt.push_back(xf.attribute("numFmtId").as_int(0));
}

std::string TXlsxStyles::CodeOf(int xfIndex) const {
  if (xfIndex < 0 || xfIndex >= int(FXfNumFmt.size()))
    return "General";
  const int id = FXfNumFmt[xfIndex];
  // A custom entry wins over a built-in code with the same id; an id that is neither gives
  // General.
  if (const auto it = FCustom.find(id); it != FCustom.end())
    return it->second;
  return sheetformat::BuiltinFormatCode(id).value_or("General");
}

int TXlsxStyles::NumFmtIdFor(const std::string &code) {
  if (const auto builtin = sheetformat::BuiltinFormatId(code))
    return *builtin;
  for (const auto &[id, custom] : FCustom)
    if (custom == code)
      return id;
  // A new id goes past every custom one: with customs at FirstCustomId and FirstCustomId + 6 it is
  // FirstCustomId + 7.
  int id = FirstCustomId;
  if (!FCustom.empty())
    id = std::max(id, FCustom.rbegin()->first + 1);
  FCustom[id] = code;
  pugi::xml_node root = FPart->Root();
  pugi::xml_node list = root.child("numFmts");
  if (!list) {
    list = root.prepend_child("numFmts");
    list.append_attribute("count") = 0;
  }
  pugi::xml_node fmt = list.append_child("numFmt");
  fmt.append_attribute("numFmtId") = id;
  fmt.append_attribute("formatCode") = code.c_str();
  SetCount(list);
  return id;
}

int TXlsxStyles::StyleFor(int xfIndex, const std::string &code) {
  if (!FPart)
    FPart = std::make_unique<TXmlPart>("", "xl/styles.xml", NewStylesXml);
  pugi::xml_node cellXfs = FPart->Root().child("cellXfs");
  if (!cellXfs) {
    cellXfs = FPart->Root().append_child("cellXfs");
    cellXfs.append_attribute("count") = 0;
  }
  // An empty cellXfs gets a default entry so that index 0, the fallback base, exists to copy.
  if (FXfNumFmt.empty()) {
    pugi::xml_node xf = cellXfs.append_child("xf");
    xf.append_attribute("numFmtId") = 0;
    FXfNumFmt.push_back(0);
    FChanged = true;
  }
  // -1 and any index past the list fall back to the default format 0.
  const int base = xfIndex >= 0 && xfIndex < int(FXfNumFmt.size()) ? xfIndex : 0;
  if (CodeOf(base) == code)
    return base;
  const int id = NumFmtIdFor(code);
  // Cells sharing a base and a code reuse the format made for the first of them, so a save adds
  // one xf per pair.
  if (const auto it = FMade.find({base, id}); it != FMade.end())
    return it->second;
  pugi::xml_node original;
  int i = 0;
  for (pugi::xml_node xf : cellXfs.children("xf"))
    if (i++ == base)
      original = xf;
  pugi::xml_node copy = cellXfs.append_copy(original);
  if (!copy.attribute("numFmtId"))
    copy.append_attribute("numFmtId");
  copy.attribute("numFmtId").set_value(id);
  // The flag keeps the part's spelling: a value starting with t or f becomes true, anything else
  // 1.
  if (pugi::xml_attribute apply = copy.attribute("applyNumberFormat"))
    apply.set_value(apply.value()[0] == 't' || apply.value()[0] == 'f' ? "true" : "1");
  else
    copy.append_attribute("applyNumberFormat") = "1";
  SetCount(cellXfs);
  FXfNumFmt.push_back(id);
  const int made = int(FXfNumFmt.size()) - 1;
  FMade[{base, id}] = made;
  FChanged = true;
  return made;
}
