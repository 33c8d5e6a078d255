/*
 * Reads the type library from the file named as LIB and writes it to Out as one JSON object built
 * by hand with JsonQuote and JsonNumber. WriteJson writes the library header, then the imports,
 * interfaces and classes, each list in the library's own order. Interface and Params build each
 * interface and its members as strings, and members are numbered by slot upward from 8 in table
 * order. Any Exception from reading or writing becomes a message on Err and ExitFailure.
 */
#include "cli/TypeLibCommand.h"

#include "cli/CommandArgs.h"

#include "sysutils/Json.h"
#include "com/TypeLibFile.h"

#include <cstdio>
#include <ostream>

namespace {

constexpr const char *TypeLibUsage =
    "usage: valutrix typelib LIB\n"
    "Prints the type library embedded in the server library LIB as JSON:\n"
    "{\"library\":{..},\"imports\":[..],\"interfaces\":[{..,\"members\":[{\"slot\":..,\"name\":..,\n"
    "\"dispId\":..,\"kind\":\"method\"|\"get\"|\"put\",\"params\":[..]}]}],\"classes\":[..]}\n"
    "Members are in the order of the interface's table; slot 8 is the first after IDispatch's.\n";

// The first slot after IUnknown's three and IDispatch's four, counted from 1.
constexpr int FirstMemberSlot = 8;

std::string Bool(bool value) {
  return value ? "true" : "false";
}

std::string Guid(const TGUID &guid) {
  return JsonQuote(GUIDToString(guid));
}

// Default values: strings are quoted, and booleans and doubles are written as JSON values. Every
// other variant type is written as the integer AsInt gives.
std::string Value(const TVariant &value) {
  switch (value.Type()) {
  case VT_BSTR:
    return JsonQuote(value.AsString());
  case VT_BOOL:
    return Bool(value.AsBool());
  case VT_R8:
    return JsonNumber(value.AsDouble());
  default:
    return std::to_string(value.AsInt());
  }
}

std::string Params(const TMemberDesc &m) {
  std::string out = "[";
  for (const auto &p : m.Params) {
    // out starts as "[", so a size above 1 means an entry is already written and a comma is due.
    out += out.size() > 1 ? "," : "";
    out += "{\"name\":" + JsonQuote(p.Name) + ",\"type\":" + JsonQuote(TypeNameOf(p.Type)) +
           ",\"in\":" + Bool(p.Flags & PARAMFLAG_FIN) + ",\"out\":" + Bool(p.Flags & PARAMFLAG_FOUT) +
           ",\"retval\":" + Bool(p.IsRetVal()) + ",\"optional\":" + Bool(p.IsOptional());
    if (p.Default)
      out += ",\"default\":" + Value(*p.Default);
    out += "}";
  }
  return out + "]";
}

std::string Interface(const TInterfaceDesc &desc) {
  std::string out = "{\"name\":" + JsonQuote(desc.Name) + ",\"guid\":" + Guid(desc.Guid) +
                    ",\"version\":" + JsonQuote(VersionText(desc.MajorVersion, desc.MinorVersion)) +
                    ",\"helpText\":" + JsonQuote(desc.HelpText) + ",\"dual\":" + Bool(desc.Dual) +
                    ",\"oleAutomation\":" + Bool(desc.OleAutomation) + ",\"members\":[";
  // Slots count on from 8 without gaps, one per member in table order, so the third member gets
  // slot 10.
  int slot = FirstMemberSlot;
  for (const auto &m : desc.Members) {
    out += slot > FirstMemberSlot ? ",\n    " : "\n    ";
    out += "{\"slot\":" + std::to_string(slot++) + ",\"name\":" + JsonQuote(m.Name) +
           ",\"dispId\":" + std::to_string(m.DispId) + ",\"kind\":" + JsonQuote(MemberKindName(m.Kind)) +
           ",\"noFail\":" + Bool(m.NoFail) + ",\"params\":" + Params(m) + "}";
  }
  return out + "]}";
}

void WriteJson(const TTypeLibrary &lib, std::ostream &out) {
  char lcid[16];
  // The locale id is written as upper-case hex with a 0x prefix, so 255 gives "0xFF". 16 bytes
  // hold the longest 32-bit form, 0xFFFFFFFF, and its terminator.
  std::snprintf(lcid, sizeof lcid, "0x%X", static_cast<unsigned>(lib.Lcid));
  out << "{\"library\":{\"name\":" << JsonQuote(lib.Name) << ",\"guid\":" << Guid(lib.Guid)
      << ",\"version\":" << JsonQuote(lib.VersionText()) << ",\"lcid\":" << JsonQuote(lcid)
      << ",\"helpText\":" << JsonQuote(lib.HelpText) << "},\n\"imports\":[";
  for (std::size_t i = 0; i < lib.Imports.size(); ++i) {
    const auto &imp = lib.Imports[i];
    out << (i ? "," : "") << "{\"name\":" << JsonQuote(imp.Name) << ",\"guid\":" << Guid(imp.Guid)
        << ",\"version\":" << JsonQuote(VersionText(imp.MajorVersion, imp.MinorVersion))
        << ",\"file\":" << JsonQuote(imp.FileName) << "}";
  }
  out << "],\n\"interfaces\":[";
  for (std::size_t i = 0; i < lib.Interfaces.size(); ++i)
    out << (i ? ",\n  " : "\n  ") << Interface(lib.Interfaces[i]);
  out << "],\n\"classes\":[";
  for (std::size_t i = 0; i < lib.Classes.size(); ++i) {
    const auto &c = lib.Classes[i];
    out << (i ? "," : "") << "\n  {\"name\":" << JsonQuote(c.Name) << ",\"guid\":" << Guid(c.Guid)
        << ",\"version\":" << JsonQuote(VersionText(c.MajorVersion, c.MinorVersion))
        << ",\"helpText\":" << JsonQuote(c.HelpText) << ",\"creatable\":" << Bool(c.Creatable)
        << ",\"defaultInterface\":" << JsonQuote(c.DefaultInterface) << "}";
  }
  out << "]}\n";
}

} // namespace

int RunTypeLibCommand(TCommandContext &ctx) {
  int status = ExitOk;
  const auto args =
      ParseCommandArgs(ctx, "typelib", TypeLibUsage, status, [&] { return ReadPlainArgs(ctx.Args, 1, 1, "LIB"); });
  if (!args)
    return status;
  try {
    // ReadTypeLibraryFile runs before WriteJson starts, so a file that cannot be read writes
    // nothing to Out.
    WriteJson(ReadTypeLibraryFile(args->Names[0]), ctx.Out);
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix typelib: " << e.Message() << "\n";
    return ExitFailure;
  }
}
