#pragma once
// Comma-separated text files (RFC 4180). Grammar:
//   file   = [BOM] record (linebreak record)* [linebreak]
//   record = field ("," field)*
//   field  = '"' (char | '""' | "," | linebreak)* '"'  |  char*      (char: anything but , " CR LF)
// with CRLF, LF or CR line breaks and UTF-8 text. A field that reads as a number written with "."
// (-75.50, 1e3) is a number; every other field is text, an empty one no cell. A cell that did not
// change is written back with its own text, so a file opened and saved stays as it was.
#include <memory>
#include <string>
#include <string_view>

#include "sheet/Workbook.h"

// One sheet named after the file; EWorkbookError "file: line N: what is wrong" on bad input.
std::unique_ptr<TWorkbook> ReadCsv(const std::string &fileName, std::string_view bytes);
// The values of one sheet, with the byte order mark and line breaks the file was read with.
std::string WriteCsv(const TWorkbook &book, int sheet);
