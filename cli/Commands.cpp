#include "Commands.h"

#if __has_include("FileCommands.h")
#include "FileCommands.h"
#define VALUTRIX_HAVE_FILES 1
#endif

#if __has_include("NumbersCommand.h")
#include "NumbersCommand.h"
#define VALUTRIX_HAVE_NUMBERS 1
#endif

#if __has_include("DataCommands.h")
#include "DataCommands.h"
#define VALUTRIX_HAVE_DATA 1
#endif

#if __has_include("ConvertCommand.h")
#include "ConvertCommand.h"
#define VALUTRIX_HAVE_CONVERT 1
#endif

namespace {

const TCommandEntry Entries[] = {
#ifdef VALUTRIX_HAVE_FILES
    {"dump", "dump FILE", "print a data packet file as JSON", RunDumpCommand},
    {"pack", "pack IN.json OUT", "write a data packet file (XML when OUT ends in .xml) from JSON", RunPackCommand},
#endif
#ifdef VALUTRIX_HAVE_DATA
    {"modes", "modes [--data DIR]", "list the modes, marking the default one", RunModesCommand},
    {"units", "units [--data DIR] [FILENAME]", "list the units of a mode", RunUnitsCommand},
    {"settings", "settings [--data DIR] [FILENAME]", "print the settings the programs apply for a mode",
     RunSettingsCommand},
#endif
#ifdef VALUTRIX_HAVE_CONVERT
    {"convert", "convert [OPTIONS] [--] AMOUNT FROM TO", "convert an amount between two units of a mode",
     RunConvertCommand},
#endif
#ifdef VALUTRIX_HAVE_NUMBERS
    {"numbers", "numbers [OPTIONS] [TEXT | -]", "find the numbers written in a text", RunNumbersCommand},
#endif
    {"", "", "", nullptr},
};

} // namespace

std::span<const TCommandEntry> CommandTable() {
  return {Entries, sizeof Entries / sizeof Entries[0] - 1};
}
