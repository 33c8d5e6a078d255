/*
 * Tests the whole path of a registered in-process server: registration writes and removes exactly
 * the class keys in a temporary classes scope, creation by ProgID goes from the ProgID to its
 * CLSID and then to its library, calls go by name or through the dual interface's table, and
 * errors come back with their source and error info. Most tests use RegisteredServer, which
 * registers the test server before each body, while ServerFixture alone starts with only the
 * foreign registration. The library lifetime tests rely on CoFreeUnusedLibraries unloading a
 * library only once nothing holds it.
 */
#include "com/ErrorInfo.h"
#include "com/OleObject.h"
#include "com/Registration.h"
#include "com/ServerEntryPoints.h"
#include "com/TypeLibFile.h"
#include "registry/RegistryFile.h"

#include "../../support/Raises.h"
#include "ServerFixture.h"
#include "server/Adder.h"

#include <dlfcn.h>

#include <algorithm>
#include <thread>

namespace {

const char AdderClsid[] = "{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}";

// Loading and serialising again means the tests compare the registry content as TRegistryFile
// reads it, not the raw text as it was written.
std::string Canonical(const std::string &file) {
  return TRegistryFile::Load(file).Serialise();
}

// The match is on the exact path string, so callers pass the same path that registration used.
bool IsLoaded(const std::string &path) {
  const auto loaded = LoadedServerLibraries();
  return std::find(loaded.begin(), loaded.end(), path) != loaded.end();
}

// ServerFixture's constructor runs first and writes the foreign registration, so every
// RegisteredServer test starts with both classes present.
struct RegisteredServer : ServerFixture {
  RegisteredServer() { RegisterServerLibrary(TestServerFile); }
};

} // namespace

TEST_F(ServerFixture, RegistrationWritesExactlyTheClassKeysAndUnregisteringRemovesThem) {
  // The scope is captured before registering, so that unregistering can be checked to restore it
  // exactly, foreign keys included.
  const std::string before = Canonical(ClassesFile);
  RegisterServerLibrary(TestServerFile);
  const std::string expected =
      "[CLSID\\{11111111-2222-3333-4444-555555555555}]\n@=\"Other Object\"\n"
      "[CLSID\\{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}]\n@=\"Adder Object\"\n"
      "[CLSID\\{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\\InprocServer32]\n@=\"" +
      TestServerFile +
      "\"\n"
      "\"ThreadingModel\"=\"Apartment\"\n"
      "[CLSID\\{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\\ProgID]\n@=\"VxTestServer.Adder\"\n"
      "[CLSID\\{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\\TypeLib]\n@=\"{6F1D2A40-3C8B-4E55-9A61-0B7C2D9E4F11}"
      "\"\n"
      "[CLSID\\{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\\Version]\n@=\"1.0\"\n"
      "[Other.Object]\n@=\"Other Object\"\n"
      "[TypeLib]\n"
      "[TypeLib\\{6F1D2A40-3C8B-4E55-9A61-0B7C2D9E4F11}\\1.0]\n@=\"VxTestServer Library\"\n"
      "[TypeLib\\{6F1D2A40-3C8B-4E55-9A61-0B7C2D9E4F11}\\1.0\\0\\linux]\n@=\"" +
      TestServerFile +
      "\"\n"
      "[VxTestServer.Adder]\n@=\"Adder Object\"\n"
      "[VxTestServer.Adder\\Clsid]\n@=\"{6F1D2A42-3C8B-4E55-9A61-0B7C2D9E4F11}\"\n";
  // The expected text is written to a file and put through Canonical as well, so both sides pass
  // through the same parse and serialise.
  EXPECT_EQ(Canonical(ClassesFile), Canonical([&] {
              TempFolder::Write(Folder.File("expected"), expected);
              return Folder.File("expected");
            }()));
  // Registering again changes nothing; unregistering leaves what was there before.
  RegisterServerLibrary(TestServerFile);
  // A second registration must leave the content unchanged, with no duplicated keys or values.
  EXPECT_EQ(Canonical(ClassesFile), Canonical(Folder.File("expected")));
  UnregisterServerLibrary(TestServerFile);
  EXPECT_EQ(Canonical(ClassesFile), before);
  // Registration loads the library to reach its entry points, yet it must not leave the library
  // loaded afterwards.
  EXPECT_FALSE(IsLoaded(TestServerFile)); // registration left nothing loaded
}

TEST_F(ServerFixture, RegisteredClassesListTheirLibraries) {
  RegisterServerLibrary(TestServerFile);
  const auto classes = RegisteredClasses();
  ASSERT_EQ(classes.size(), 1u); // Other.Object has no Clsid key: not a class
  EXPECT_EQ(classes[0].ProgId, "VxTestServer.Adder");
  EXPECT_EQ(classes[0].Clsid, AdderClsid);
  // The library path matches the InprocServer32 value that registration wrote.
  EXPECT_EQ(classes[0].Library, TestServerFile);
}

TEST_F(RegisteredServer, CreatedByProgIdAndCalledByNameWithNamedArguments) {
  const TOleObject adder(CreateOleObject("VxTestServer.Adder"));
  struct Case {
    const char *Title;
    std::function<TVariant()> Call;
    TVariant Expected;
  };
  // The Add cases must come before the Total case, because each Add raises the total: Add(2) uses
  // the default B of 1 and adds 3, then A=2, B=5 adds 7, giving 10.
  const Case cases[] = {
      {"positional with a default", [&] { return adder.Call("Add", {2.0}); }, 3.0},
      {"named in another order",
       [&] {
         // Member and argument names match regardless of case, and the text "2" is converted to a
         // double for A.
         return adder.Call("add", {}, {{"B", 5}, {"A", "2"}});
       },
       7.0},
      {"text defaults", [&] { return adder.Call("Describe", {"ab"}); }, "ab"},
      {"named optional ones",
       [&] {
         // Named arguments can be given in any order. Repeat 2 with upper true turns "ab" into
         // "ABAB".
         return adder.Call("Describe", {"ab"}, {{"Repeat", 2}, {"upper", true}});
       },
       "ABAB"},
      {"indexed property", [&] { return adder.Get("Item", {3}); }, "item 3"},
      {"property after the adds", [&] { return adder.Get("Total"); }, std::int32_t(10)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Title);
    EXPECT_EQ(c.Call().Describe(), c.Expected.Describe());
  }
  // Put replaces the total rather than adding to it.
  adder.Put("Total", std::int32_t(-4));
  EXPECT_EQ(adder.Get("Total").AsInt(), -4);
}

TEST_F(RegisteredServer, ARaisingMembersMessageReachesTheCallerWithItsSource) {
  const TOleObject adder(CreateOleObject("VxTestServer.Adder"));
  struct Case {
    const char *Member;
    std::vector<TVariant> Args;
    const char *Description;
    HRESULT Code;
    int HelpContext;
  };
  // Raise throws an Exception and arrives as E_UNEXPECTED with help context 111000. RaiseCode's
  // EOleSysError keeps E_INVALIDARG and carries no help context.
  const Case cases[] = {
      {"Raise", {"The unit table is not open"}, "The unit table is not open", E_UNEXPECTED, 111000},
      {"RaiseCode", {}, "No such cell", E_INVALIDARG, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Member);
    // The checks inside run only when the call threw an EOleException.
    if (const auto e = Caught<EOleException>([&] { adder.Call(c.Member, c.Args); })) {
      EXPECT_EQ(e->Message(), c.Description);
      EXPECT_EQ(e->Source(), "VxTestServer.Adder");
      EXPECT_EQ(HResultName(e->ErrorCode()), HResultName(c.Code));
      EXPECT_EQ(e->HelpContext(), c.HelpContext);
    }
    // The error info left by the call carries the dual interface's IID, which Guarded and the
    // late-bound path both pass.
    const auto info = GetErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->Source, "VxTestServer.Adder");
    EXPECT_EQ(GUIDToString(info->Interface), "{6F1D2A41-3C8B-4E55-9A61-0B7C2D9E4F11}");
  }
  // Argument checks come before the member: wrong count and type are the caller's errors.
  EXPECT_THROW(adder.Call("Add"), EOleSysError);
  // Text that cannot become a double is refused with DISP_E_TYPEMISMATCH before Add runs, and a
  // call with no arguments fails because A has no default.
  if (const auto e = Caught<EOleSysError>([&] { adder.Call("Add", {"two"}); })) {
    EXPECT_EQ(HResultName(e->ErrorCode()), "DISP_E_TYPEMISMATCH");
  }
}

// The library stays loaded while an object or a factory lock is alive. Only after both objects and
// the lock are released and the factory reference is dropped does CoFreeUnusedLibraries unload it.
TEST_F(RegisteredServer, TheLibraryIsUnloadedOnlyWhenItSaysItCanBe) {
  TComPtr<IDispatch> first = CreateOleObject("VxTestServer.Adder");
  TComPtr<IDispatch> second = CreateOleObject("vxtestserver.adder"); // identifiers are keys: any case
  EXPECT_NE(first.Get(), second.Get());                              // a new object for every request
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TestServerFile));
  first.Reset();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TestServerFile));
  // A client's lock keeps it loaded too.
  TComPtr<IClassFactory> factory = GetClassFactory(StringToGUID(AdderClsid));
  // The lock holds the library even after the last object is released.
  factory->LockServer(true);
  second.Reset();
  CoFreeUnusedLibraries();
  EXPECT_TRUE(IsLoaded(TestServerFile));
  factory->LockServer(false);
  factory.Reset();
  // Only now, with the lock released and the factory gone, is nothing left holding the library.
  CoFreeUnusedLibraries();
  EXPECT_FALSE(IsLoaded(TestServerFile));
}

TEST_F(RegisteredServer, AnObjectIsCalledOnlyOnItsCreatingThread) {
  const TOleObject adder(CreateOleObject("VxTestServer.Adder"));
  HRESULT code = S_OK;
  // The call from another thread is refused with RPC_E_WRONG_THREAD before Add runs, which is why
  // the total is still 0 afterwards.
  std::thread([&] {
    if (const auto e = Caught<EOleSysError>([&] { adder.Call("Add", {1.0}); })) {
      code = e->ErrorCode();
    }
  }).join();
  EXPECT_EQ(HResultName(code), "RPC_E_WRONG_THREAD");
  EXPECT_EQ(adder.Get("Total").AsInt(), 0);
}

TEST_F(RegisteredServer, TheFactoryAnswersOnlyItsOwnClassAndInterfaces) {
  // Opening the library directly gives the raw entry point, bypassing the loader's lookup by
  // CLSID.
  void *dll = dlopen(TestServerFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(dll, nullptr) << dlerror();
  const auto getClassObject = reinterpret_cast<TDllGetClassObject>(dlsym(dll, "DllGetClassObject"));
  const CLSID adder = StringToGUID(AdderClsid);
  const CLSID other = StringToGUID("{11111111-2222-3333-4444-555555555555}");
  void *p = nullptr;
  // An unknown CLSID, an interface other than IClassFactory and a null out pointer are each
  // refused without making a factory.
  EXPECT_EQ(HResultName(getClassObject(&other, &IID_IClassFactory, &p)), "CLASS_E_CLASSNOTAVAILABLE");
  EXPECT_EQ(HResultName(getClassObject(&adder, &IID_IDispatch, &p)), "E_NOINTERFACE");
  EXPECT_EQ(HResultName(getClassObject(&adder, &IID_IClassFactory, nullptr)), "E_POINTER");
  ASSERT_EQ(getClassObject(&adder, &IID_IClassFactory, &p), S_OK);
  // Attach takes over the reference that DllGetClassObject returned, so no extra reference is
  // added.
  auto factory = TComPtr<IClassFactory>::Attach(static_cast<IClassFactory *>(p));
  struct Case {
    const char *Title;
    bool Outer;
    IID Iid;
    HRESULT Result;
  };
  const Case cases[] = {
      {"dispatch", false, IID_IDispatch, S_OK},
      {"its dual interface", false, StringToGUID("{6F1D2A41-3C8B-4E55-9A61-0B7C2D9E4F11}"), S_OK},
      {"unknown", false, IID_IUnknown, S_OK},
      {"another interface", false, IID_IClassFactory, E_NOINTERFACE},
      {"aggregation", true, IID_IDispatch, CLASS_E_NOAGGREGATION},
  };
  // outer is a real object used only as a non-null outer unknown, which the factory refuses with
  // CLASS_E_NOAGGREGATION.
  TComPtr<IDispatch> outer = CreateOleObject("VxTestServer.Adder");
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Title);
    void *object = nullptr;
    EXPECT_EQ(HResultName(factory->CreateInstance(c.Outer ? outer.Get() : nullptr, c.Iid, &object)),
              HResultName(c.Result));
    EXPECT_EQ(object != nullptr, c.Result == S_OK);
    // Each successful CreateInstance hands back an owned reference, which must be released here.
    if (object)
      static_cast<IUnknown *>(object)->Release();
  }
  // Both references are dropped before dlclose, so none outlives this handle.
  factory.Reset();
  outer.Reset();
  dlclose(dll);
}

TEST_F(RegisteredServer, TheDualInterfacesMembersFollowIDispatchsSevenSlots) {
  const TComPtr<IDispatch> object = CreateOleObject("VxTestServer.Adder");
  const TComPtr<IAdder> adder = object.Query<IAdder>(IID_IAdder);
  ASSERT_TRUE(adder);
  EXPECT_EQ(static_cast<IDispatch *>(adder.Get()), object.Get()); // one object, one table
  // Slot 8, counted from 1, is the first member of the table: get_Total.
  using TGetTotal = HRESULT (*)(IAdder *, std::int32_t *);
  // This reads the object's table pointer. Index 7 is the eighth slot, after IUnknown's three and
  // IDispatch's four, and Adder.h's declaration order makes that slot get_Total.
  void **table = *reinterpret_cast<void ***>(adder.Get());
  double sum = 0;
  // Add(2, 3) adds 5 to the total, which the raw slot call then has to read back.
  ASSERT_EQ(adder->Add(2, 3, &sum), S_OK);
  EXPECT_EQ(sum, 5.0);
  std::int32_t total = 0;
  ASSERT_EQ(reinterpret_cast<TGetTotal>(table[7])(adder.Get(), &total), S_OK);
  EXPECT_EQ(total, 5);
  // Through the table and late-bound, the member is the same.
  EXPECT_EQ(TOleObject(object).Get("Total").AsInt(), 5);
  // Clearing the error info first means that the description read afterwards can only have come
  // from this Raise.
  SetErrorInfo(std::nullopt);
  EXPECT_EQ(HResultName(adder->Raise("Cannot find the data files")), "E_UNEXPECTED");
  const auto info = GetErrorInfo();
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->Description, "Cannot find the data files");
  EXPECT_EQ(info->Source, "VxTestServer.Adder");
  EXPECT_EQ(info->HelpContext, 111000u);
  EXPECT_EQ(HResultName(adder->RaiseCode()), "E_INVALIDARG");
}

// The classes file is rewritten with one broken entry for each kind of failure, on top of the
// foreign registration.
TEST_F(ServerFixture, CreationFailuresSayWhatIsWrong) {
  const std::string missing = Folder.File("gone/libGone.so");
  TempFolder::Write(ClassesFile, std::string(ForeignRegistration) +
                                     "[Gone.Object\\Clsid]\n@=\"{22222222-0000-0000-0000-000000000001}\"\n"
                                     "[CLSID\\{22222222-0000-0000-0000-000000000001}\\InprocServer32]\n@=\"" +
                                     missing +
                                     "\"\n"
                                     "[Plain.Library\\Clsid]\n@=\"{22222222-0000-0000-0000-000000000002}\"\n"
                                     "[CLSID\\{22222222-0000-0000-0000-000000000002}\\InprocServer32]\n@=\"" +
                                     NotAServerFile +
                                     "\"\n"
                                     "[Bad.Guid\\Clsid]\n@=\"not a guid\"\n"
                                     "[No.Library\\Clsid]\n@=\"{22222222-0000-0000-0000-000000000003}\"\n");
  struct Case {
    const char *ProgId;
    HRESULT Code;
    std::string Message;
  };
  // A ProgID with no key, an empty name, a CLSID that does not parse and a key without a Clsid
  // subkey all give CO_E_CLASSSTRING. A CLSID with no InprocServer32 gives REGDB_E_CLASSNOTREG, a
  // missing file gives CO_E_DLLNOTFOUND, and a library without the four exports gives
  // CO_E_ERRORINDLL.
  const Case cases[] = {
      {"Unknown.Object", CO_E_CLASSSTRING, "Invalid class string"},
      {"", CO_E_CLASSSTRING, "Invalid class string"},
      {"Bad.Guid", CO_E_CLASSSTRING, "Invalid class string"},
      {"Other.Object", CO_E_CLASSSTRING, "Invalid class string"},
      {"No.Library", REGDB_E_CLASSNOTREG, "Class not registered"},
      {"Gone.Object", CO_E_DLLNOTFOUND,
       "The library '" + missing + "' cannot be loaded: the file does not exist"},
      {"Plain.Library", CO_E_ERRORINDLL,
       "The library '" + NotAServerFile +
           "' is not an automation server: it does not export DllGetClassObject, DllCanUnloadNow, "
           "DllRegisterServer and DllUnregisterServer"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.ProgId);
    if (const auto e = Caught<EOleSysError>([&] { CreateOleObject(c.ProgId); })) {
      EXPECT_EQ(HResultName(e->ErrorCode()), HResultName(c.Code));
      EXPECT_EQ(e->Message(), c.Message);
    }
  }
}

TEST_F(ServerFixture, ALibraryTheLoaderRefusesIsNamedWithTheLoadersReason) {
  const std::string broken = Folder.File("libBroken.so");
  // The literal is split because E is a hex digit: written as one string, the escape would swallow
  // it. The file starts like an ELF object so that the loader itself rejects it.
  TempFolder::Write(broken, "\x7F"
                            "ELF this is no library");
  if (const auto e = Caught<EOleSysError>([&] { RegisterServerLibrary(broken); })) {
    EXPECT_EQ(HResultName(e->ErrorCode()), "CO_E_DLLNOTFOUND");
    EXPECT_TRUE(e->Message().starts_with("The library '" + broken + "' cannot be loaded: ")) << e->Message();
    // The file name appears twice, once in this code's prefix and once in the loader's own reason.
    EXPECT_NE(e->Message().find("libBroken.so"), e->Message().rfind("libBroken.so")) // dlerror names it too
        << e->Message();
  }
}

TEST(ServerLibrary, ExportsOnlyItsFourEntryPointsAndCarriesItsTypeLibrary) {
  void *dll = dlopen(TestServerFile.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(dll, nullptr) << dlerror();
  for (const char *name :
       {"DllGetClassObject", "DllCanUnloadNow", "DllRegisterServer", "DllUnregisterServer"})
    EXPECT_NE(dlsym(dll, name), nullptr) << name;
  // Internal symbols, namely the embedded type library and C++ functions, must not be visible from
  // outside the library.
  for (const char *name :
       {"ValutrixEmbeddedTypeLibrary", "_Z18RegisterComClassesR10TComServer",
        "_Z6FormatSt17basic_string_viewIcSt11char_traitsIcEESt16initializer_listI9FormatArgE"})
    EXPECT_EQ(dlsym(dll, name), nullptr) << name;
  dlclose(dll);
  // The type library is read from the library file itself, even though its symbol is not exported.
  const TTypeLibrary lib = ReadTypeLibraryFile(TestServerFile);
  EXPECT_EQ(lib.Name, "VxTestServer");
  ASSERT_EQ(lib.Classes.size(), 1u);
  EXPECT_EQ(GUIDToString(lib.Classes[0].Guid), AdderClsid);
}
