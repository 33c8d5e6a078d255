#pragma once
// Small workbooks made in the tests: a package of given worksheet XML, and the fixture files.
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "sheet/XlsxPackage.h"

inline std::string WorkbooksDir() { return VALUTRIX_WORKBOOKS_DIR; }
inline std::string Fixture(const std::string &name) { return TempFolder::Read(WorkbooksDir() + "/" + name); }

// A package with one sheet "Data" whose sheetData (and what follows it) is `sheetBody`;
// `workbookExtra` goes into the workbook part after its sheets.
inline std::string MakeXlsx(const std::string &sheetBody, const std::string &workbookExtra = "",
                            const std::string &workbookPr = "") {
  const std::string ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
  const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
  return ZipParts({
      {"[Content_Types].xml",
       "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
       "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
      {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
      {"xl/workbook.xml", "<workbook " + ns + ">" + workbookPr + "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets>" +
                              workbookExtra + "</workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
      {"xl/worksheets/sheet1.xml", "<worksheet " + ns + ">" + sheetBody + "</worksheet>"},
  });
}
