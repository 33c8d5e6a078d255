#pragma once
// The text form of a type library: what a server's source folder holds and what the build embeds
// into the library file. The grammar is at the top of TypeLibText.cpp; an example:
//
//   library AmtWord {...} 1.0 0x409 "AmtWord Library"
//   importlib stdole {00020430-0000-0000-C000-000000000046} 2.0 "StdOle2.tlb"
//   interface IConverter {...} 1.0 "Dispatch interface for Converter Object" dual oleautomation
//     method Run 1
//     get WordApplication 2
//       param Value VARIANT out retval
//     put WordApplication 2
//       param Value VARIANT in
//   class Converter {...} 1.0 "Converter Object" creatable default IConverter
#include "com/TypeLibrary.h"

#include <string>
#include <string_view>

// Reads the text; raises ETypeLibError "Type library line N: ..." for anything it refuses.
TTypeLibrary ParseTypeLibrary(std::string_view text);
// Writes the text form that ParseTypeLibrary reads back to the same library.
std::string WriteTypeLibrary(const TTypeLibrary &library);
