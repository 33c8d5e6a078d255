/*
 * Holds the fixed table of the sixteen subcommands. Each entry pairs a name with its usage
 * synopsis, a one-line summary and the function that runs it. Every Run function is declared by
 * one of the included command headers, takes the shared command context and returns an exit
 * status. CommandTable hands out a read-only view of the table, with the entries in the order they
 * are listed.
 */
#include "cli/Commands.h"

#include "cli/ClassesCommand.h"
#include "cli/CellsCommand.h"
#include "cli/ConvertCommand.h"
#include "cli/DataCommands.h"
#include "cli/DocumentCommand.h"
#include "cli/SheetCommand.h"
#include "cli/FileCommands.h"
#include "cli/FormatCommand.h"
#include "cli/NumbersCommand.h"
#include "cli/RegisterCommand.h"
#include "cli/TypeLibCommand.h"
#include "cli/UnregisterCommand.h"
#include "cli/TextCommand.h"

namespace {

// The string literals have static storage, so the string_view fields and the span over this array
// stay valid for the whole run. Adding a subcommand takes one more row naming its Run function,
// and that function's header must be included above.
const TCommandEntry Entries[] = {
    {"dump", "dump FILE", "print a data packet file as JSON", RunDumpCommand},
    {"pack", "pack IN.json OUT", "write a data packet file (XML when OUT ends in .xml) from JSON", RunPackCommand},
    {"modes", "modes [--data DIR]", "list the modes, marking the default one", RunModesCommand},
    {"units", "units [--data DIR] [FILENAME]", "list the units of a mode", RunUnitsCommand},
    {"settings", "settings [--data DIR] [FILENAME]", "print the settings the programs apply for a mode",
     RunSettingsCommand},
    {"convert", "convert [OPTIONS] [--] AMOUNT FROM TO", "convert an amount between two units of a mode",
     RunConvertCommand},
    {"numbers", "numbers [OPTIONS] [TEXT | -]", "find the numbers written in a text", RunNumbersCommand},
    {"format", "format [OPTIONS] CODE [--] VALUE...", "show values through a spreadsheet number format",
     RunFormatCommand},
    {"register", "register LIB", "register the automation classes of a server library", RunRegisterCommand},
    {"unregister", "unregister LIB", "remove the registration of a server library's classes",
     RunUnregisterCommand},
    {"typelib", "typelib LIB", "print the type library embedded in a server library as JSON",
     RunTypeLibCommand},
    {"classes", "classes", "list the registered automation classes: ProgID, CLSID, library",
     RunClassesCommand},
    {"text", "text FILE [--escaped | --json]", "print the main story of a .docx or .txt document", RunTextCommand},
    {"document", "document IN OUT [OPTIONS]", "convert every amount of a .docx or .txt document",
     RunDocumentCommand},
    {"cells", "cells FILE [--sheet NAME] [--json]", "list the cells of a .xlsx or .csv workbook", RunCellsCommand},
    {"sheet", "sheet IN OUT --range [SHEET!]A1:B9 [OPTIONS]", "convert the amounts in a range of a workbook",
     RunSheetCommand},
};

} // namespace

// The array converts to a span over all of its entries without copying them, and callers can read
// the entries but not change them.
std::span<const TCommandEntry> CommandTable() { return Entries; }
