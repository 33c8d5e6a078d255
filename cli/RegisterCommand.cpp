/*
 * Reads the type library of a server library, then calls the library's own registration or
 * unregistration entry point. It reports each creatable class as library.class and CLSID. Usage
 * errors come back through ParseCommandArgs; any Exception from reading, loading or the entry
 * point gives a message and status 1.
 */
#include "cli/RegisterCommand.h"

#include "cli/CommandArgs.h"

#include "com/ObjectCreation.h"
#include "com/TypeLibFile.h"

#include <ostream>

namespace {

// Shown for register; UnregisterUsage is chosen instead when unregister is true.
constexpr const char *RegisterUsage =
    "usage: valutrix register LIB\n"
    "Registers the automation classes of the in-process server library LIB into the classes\n"
    "scope ($VALUTRIX_CLASSES_REGISTRY, else ~/.config/valutrix/classes) by calling the library's\n"
    "own DllRegisterServer, and lists them: ProgID, CLSID.\n";

constexpr const char *UnregisterUsage =
    "usage: valutrix unregister LIB\n"
    "Removes the registration of the automation classes of the in-process server library LIB\n"
    "from the classes scope by calling the library's own DllUnregisterServer.\n";

} // namespace

int RunServerRegistration(TCommandContext &ctx, bool unregister) {
  const char *usage = unregister ? UnregisterUsage : RegisterUsage;
  const char *name = unregister ? "unregister" : "register";
  int status = ExitOk;
  const auto args =
      ParseCommandArgs(ctx, name, usage, status, [&] { return ReadPlainArgs(ctx.Args, 1, 1, "LIB"); });
  if (!args)
    return status;
  // ReadPlainArgs was asked for exactly one name, so Names[0] exists here.
  const std::string &library = args->Names[0];
  try {
    // A file that is no server library is refused before the loader runs any of its code.
    const TTypeLibrary lib = ReadTypeLibraryFile(library);
    if (unregister)
      UnregisterServerLibrary(library);
    else
      RegisterServerLibrary(library);
    // Classes that are not creatable are left out of the listing.
    for (const auto &cls : lib.Classes)
      if (cls.Creatable)
        ctx.Out << (unregister ? "unregistered " : "registered ") << lib.Name << "." << cls.Name << " "
                << GUIDToString(cls.Guid) << "\n";
    return ExitOk;
  } catch (const Exception &e) {
    ctx.Err << "valutrix " << name << ": " << e.Message() << "\n";
    return ExitFailure;
  }
}

int RunRegisterCommand(TCommandContext &ctx) {
  return RunServerRegistration(ctx, false);
}
