#pragma once
// Replays inserted rows and columns on a worksheet part: row and cell places, and every reference
// the part holds outside its cells' formulas (merged ranges, conditional formats and their
// formulas, data validations, hyperlinks, the dimension, the autofilter, the selection, column
// widths); and writes every formula of a part as the workbook now has it.
#include "sheet/SheetStructure.h"
#include "sheet/XmlPart.h"

// `target`: the part is the sheet the rows or columns went into (else only its formulas that
// point at that sheet change).
void ShiftSheetPart(TXmlPart &part, const TWorkbook &book, const TStructureOp &op, int ownSheet, bool target);

// Sets the text of every formula element from the sheet's cells; shared formulas become plain
// ones, since their cells no longer stand where the first cell's offsets say.
void WriteAllFormulas(TXmlPart &part, const TSheet &sheet);

// A sheet part's text with its first view marked as the selected tab or not; every other byte as
// it was (the flag keeps the way the part writes Booleans). Unchanged when there is no view.
std::string WithTabSelected(const std::string &xml, bool selected);

// A copied sheet keeps no parts of its own: charts, tables, pictures and comments are left out.
void StripCopiedSheet(TXmlPart &part);
