/*
 * Tests the text form of a type library: parsing the test server's library file into a
 * TTypeLibrary, writing it back to text that parses to the same library, and refusing bad text
 * with an ETypeLibError that names the line and the fault. Members flattens an interface's members
 * into one string, so a single equality covers kinds, names, dispatch ids, nofail flags, parameter
 * types, retval marks and defaults. Each case text is parsed on its own, and no state is shared
 * between cases.
 */
#include "com/TypeLibText.h"

#include "../../support/Raises.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// The path is built from the source-directory macro. If the file cannot be opened the string comes
// out empty, and parsing then fails with "no library statement".
std::string TestServerText() {
  std::ifstream in(std::string(VALUTRIX_SOURCE_DIR) + "/tests/platform/com/server/TestServer.typelib");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes each member as kind, name, dispatch id, an optional nofail, then its parameters as
// Name:Type with a retval mark and an =default, each followed by a comma. For example a nofail get
// of Total, id 1, with one I4 retval gives "get Total 1 nofail(Value:I4 retval,) ".
std::string Members(const TInterfaceDesc &desc) {
  std::string text;
  for (const auto &m : desc.Members) {
    text += std::string(MemberKindName(m.Kind)) + " " + m.Name + " " + std::to_string(m.DispId) +
            (m.NoFail ? " nofail" : "") + "(";
    for (const auto &p : m.Params)
      text += p.Name + ":" + std::string(TypeNameOf(p.Type)) + (p.IsRetVal() ? " retval" : "") +
              (p.Default ? "=" + p.Default->Describe() : "") + ",";
    text += ") ";
  }
  return text;
}

// A valid library statement alone, for cases that only need a correct first line before the
// statement under test.
const char Header[] = "library L {00000000-0000-0000-0000-000000000001} 1.0 0x409 \"L Library\"\n";

} // namespace

TEST(TypeLibText, ReadsEveryPartOfALibrary) {
  const TTypeLibrary lib = ParseTypeLibrary(TestServerText());
  EXPECT_EQ(lib.Name, "VxTestServer");
  EXPECT_EQ(GUIDToString(lib.Guid), "{6F1D2A40-3C8B-4E55-9A61-0B7C2D9E4F11}");
  EXPECT_EQ(lib.VersionText(), "1.0");
  EXPECT_EQ(lib.Lcid, 0x409u);
  EXPECT_EQ(lib.HelpText, "VxTestServer Library");
  ASSERT_EQ(lib.Imports.size(), 1u);
  EXPECT_EQ(lib.Imports[0].Name, "stdole");
  EXPECT_EQ(lib.Imports[0].FileName, "StdOle2.tlb");
  // Imports keep the major and minor parts as separate numbers, and VersionText joins them as
  // major.minor.
  EXPECT_EQ(VersionText(lib.Imports[0].MajorVersion, lib.Imports[0].MinorVersion), "2.0");
  ASSERT_EQ(lib.Interfaces.size(), 1u);
  const TInterfaceDesc &adder = lib.Interfaces[0];
  EXPECT_TRUE(adder.Dual);
  EXPECT_TRUE(adder.OleAutomation);
  EXPECT_EQ(adder.HelpText, "Dispatch interface for Adder Object");
  // A property's get and put share one dispatch id. Each default is described with its variant
  // type, so B's default 1 shows as VT_R8 1.
  EXPECT_EQ(Members(adder),
            "get Total 1 nofail(Value:I4 retval,) put Total 1 nofail(Value:I4,) "
            "method Add 2(A:R8,B:R8=VT_R8 1,Result:R8 retval,) "
            "method Describe 3(Text:BSTR,Upper:BOOL=VT_BOOL 0,Repeat:I4=VT_I4 1,Result:BSTR retval,) "
            "method Raise 4(Message:BSTR,) get Item 5(Index:I4,Value:BSTR retval,) "
            "method RaiseCode 6() method Confirm 7(Text:BSTR,Answer:I4 retval,) "
            "method Copy 8(Text:BSTR,) ");
  ASSERT_EQ(lib.Classes.size(), 1u);
  EXPECT_EQ(lib.Classes[0].Name, "Adder");
  EXPECT_TRUE(lib.Classes[0].Creatable);
  EXPECT_EQ(lib.Classes[0].DefaultInterface, "IAdder");
  EXPECT_EQ(lib.Classes[0].HelpText, "Adder Object");
}

TEST(TypeLibText, WritesATextThatReadsBackTheSame) {
  const TTypeLibrary lib = ParseTypeLibrary(TestServerText());
  // The text written from a parsed library must parse to a library that writes exactly the same
  // text, so writing is stable after one round.
  const std::string written = WriteTypeLibrary(lib);
  const TTypeLibrary again = ParseTypeLibrary(written);
  EXPECT_EQ(WriteTypeLibrary(again), written);
  EXPECT_EQ(Members(again.Interfaces[0]), Members(lib.Interfaces[0]));
  // Texts with quotes and backslashes, negative ids and text defaults survive too.
  const std::string tricky =
      std::string(Header) +
      "interface I {00000000-0000-0000-0000-000000000002} 1.2 \"say \\\"hi\\\" \\\\ bye\"\n"
      "method M -5\n"
      "param P BSTR in optional default \"a \\\"b\\\"\"\n"
      "param Q VARIANT in default 2.5\n";
  // The quotes and backslashes above are escaped twice, once for C++ and once for the library
  // text, so the parsed help text holds plain quotes and one backslash. The untyped default 2.5 on
  // a VARIANT parameter is read as a VT_R8.
  const TTypeLibrary t = ParseTypeLibrary(tricky);
  EXPECT_EQ(t.Interfaces[0].HelpText, "say \"hi\" \\ bye");
  EXPECT_EQ(t.Interfaces[0].Members[0].DispId, -5);
  EXPECT_EQ(t.Interfaces[0].Members[0].Params[0].Default->AsString(), "a \"b\"");
  EXPECT_EQ(t.Interfaces[0].Members[0].Params[1].Default->Describe(), "VT_R8 2.5");
  // The tricky library must round-trip just as the server file does.
  EXPECT_EQ(WriteTypeLibrary(ParseTypeLibrary(WriteTypeLibrary(t))), WriteTypeLibrary(t));
}

TEST(TypeLibText, RefusesBadTextSayingWhereAndWhat) {
  const std::string i = "interface I {00000000-0000-0000-0000-000000000002} 1.0 \"I\"\n";
  struct Case {
    std::string Text;
    const char *Message;
  };
  const Case cases[] = {
      {"", "Type library line 1: no library statement"},
      {"# only a comment\n", "Type library line 2: no library statement"},
      {i, "Type library line 1: the library statement must come first"},
      {std::string(Header) + Header, "Type library line 2: a second library statement"},
      {"library L {0000} 1.0 0x409 \"x\"", "Type library line 1: '{0000}' is not a GUID"},
      {"library L {00000000-0000-0000-0000-000000000001} 1 0x409 \"x\"",
       "Type library line 1: '1' is not a version"},
      {"library L {00000000-0000-0000-0000-000000000001} 1.70000 0x409 \"x\"",
       "Type library line 1: '70000' is not a valid version"},
      {"library L {00000000-0000-0000-0000-000000000001} 1.0 0x1FFFFFFFF \"x\"",
       "Type library line 1: '1FFFFFFFF' is not a valid locale"},
      {"library L {00000000-0000-0000-0000-000000000001} 1.0 0x409 x",
       "Type library line 1: help text expected in quotes"},
      {"library L {00000000-0000-0000-0000-000000000001} 1.0 0x409 \"x",
       "Type library line 1: text without its closing quote"},
      {"library L {00000000-0000-0000-0000-000000000001} 1.0 0x409 \"x\\n\"",
       "Type library line 1: unknown escape in a text"},
      {"library 9L {00000000-0000-0000-0000-000000000001} 1.0 0x409 \"x\"",
       "Type library line 1: '9L' is not a valid library name"},
      {std::string(Header) + "library2", "Type library line 2: unknown statement 'library2'"},
      {std::string(Header) + "method M 1", "Type library line 2: member outside an interface"},
      {std::string(Header) + i + "param P I4", "Type library line 3: parameter outside a member"},
      {std::string(Header) + i + "method M 2147483648",
       "Type library line 3: '2147483648' is not a valid dispatch id"},
      {std::string(Header) + i + "method M 1\nget M 1\nmethod N 1",
       "Type library line 5: dispatch id 1 given twice to a method"},
      {std::string(Header) + i + "method M 1 extra", "Type library line 3: unexpected 'extra'"},
      {std::string(Header) + i + "method M 1\nparam P LONG", "Type library line 4: unknown type 'LONG'"},
      {std::string(Header) + i + "method M 1\nparam P I4\nparam p I4",
       "Type library line 5: parameter 'p' named twice"},
      {std::string(Header) + i + "method M 1\nparam R I4 out retval\nparam P I4",
       "Type library line 5: a parameter after the returned value"},
      {std::string(Header) + i + "method M 1\nparam P I4 in default x",
       "Type library line 4: 'x' is not a value of type I4"},
      {std::string(Header) + i + "method M 1\nparam P UI1 in default 256",
       "Type library line 4: '256' is not a value of type UI1"},
      {std::string(Header) + i + "method M 1\nparam P I4 in default \"1\"",
       "Type library line 4: '1' is not a value of type I4"},
      {std::string(Header) + i + "method M 1\nparam P I4 retval optional",
       "Type library line 4: a returned value cannot be optional"},
      {std::string(Header) + i + "put P 1\nmethod M 2",
       "Type library line 4: a put without its value parameter"},
      {std::string(Header) + i + "put P 1", "Type library line 4: a put without its value parameter"},
      {std::string(Header) + i + i, "Type library line 3: interface 'I' described twice"},
      {std::string(Header) + "class C {00000000-0000-0000-0000-000000000003} 1.0 \"C\" default I",
       "Type library line 2: unknown interface 'I'"},
      {std::string(Header) + i + "class C {00000000-0000-0000-0000-000000000003} 1.0 \"C\" creatable",
       "Type library line 3: 'default' and the class's interface expected"},
      {std::string(Header) + "interface I\x01 {00000000-0000-0000-0000-000000000002} 1.0 \"I\"",
       "Type library line 2: control character"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Text);
    EXPECT_TRUE(Raises<ETypeLibError>([&] { ParseTypeLibrary(c.Text); }, c.Message));
  }
}
