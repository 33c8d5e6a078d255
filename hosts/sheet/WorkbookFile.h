#pragma once
// Opening and saving workbooks by their file name: ".csv" as comma-separated text, anything else
// as a .xlsx package. Saves are atomic: the old file stays whole until the new one is complete.
#include <memory>
#include <string>

#include "sheet/Workbook.h"
#include "sheet/XlsxPackage.h"

bool IsCsvFileName(const std::string &fileName);

// EWorkbookError (file, part and fault) or EFOpenError when the file cannot be read.
std::unique_ptr<TWorkbook> LoadWorkbook(const std::string &fileName);
std::unique_ptr<TWorkbook> LoadWorkbookBytes(const std::string &fileName, std::string bytes);

// Writes the workbook (a .csv file: its active sheet); afterwards the workbook counts as
// unchanged and, for a .xlsx file, stands on the package just written.
void SaveWorkbook(TWorkbook &book, const std::string &fileName);
// The bytes SaveWorkbook would write, without touching the workbook's state.
std::string WorkbookBytes(TWorkbook &book, const std::string &fileName);
