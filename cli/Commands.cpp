#include "Commands.h"

#if __has_include("FileCommands.h")
#include "FileCommands.h"
#define VALUTRIX_HAVE_FILES 1
#endif

#if __has_include("NumbersCommand.h")
#include "NumbersCommand.h"
#define VALUTRIX_HAVE_NUMBERS 1
#endif

namespace {

const TCommandEntry Entries[] = {
#ifdef VALUTRIX_HAVE_FILES
    {"dump", "dump FILE", "print a data packet file as JSON", RunDumpCommand},
    {"pack", "pack IN.json OUT", "write a data packet file (XML when OUT ends in .xml) from JSON", RunPackCommand},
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
