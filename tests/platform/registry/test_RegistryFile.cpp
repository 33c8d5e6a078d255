/*
 * Tests TRegistryFile, the in-memory tree of keys and string values behind one registry scope, and
 * its text format. The format has bracketed key lines, quoted name=value lines, @ for the default
 * value, comment lines starting with ; or #, and backslash escapes. Parse builds the tree from
 * text and raises ERegistryException naming the file and line. Serialise writes text that Parse
 * reads back unchanged. Load and Save move the tree to and from disk with a size limit and a
 * replace that leaves no temporary file. Key and value names match without case and keep their
 * first spelling.
 */
#include "registry/RegistryFile.h"

#include "../../support/TempFolder.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

TEST(RegistryFile, ParsesKeysAndValues) {
  // The text mixes CRLF and LF endings, blank and comment lines, whitespace around a key line,
  // spaces around '=' and a leading tab, all of which the parser must accept.
  const TRegistryFile file =
      TRegistryFile::Parse("; machine settings\r\n"
                           "# another comment\n"
                           "\n"
                           "  [Software\\Valutrix]  \n"
                           "\"PATH\" = \"/opt/valutrix\"\n"
                           "\t\"Quote\"=\"say \\\"hi\\\" \\\\ \\t\\r\\n\\x01\\x7f é\"\n"
                           "@=\"default\"\n"
                           "[Software\\Empty Key]\n"
                           "[CLSID\\{12345678-ABCD}\\InprocServer32]\n"
                           "\"\"=\"empty name is the default value\"\n",
                           "test.reg");
  ASSERT_NE(file.FindValue("Software\\Valutrix", "PATH"), nullptr);
  EXPECT_EQ(*file.FindValue("Software\\Valutrix", "PATH"), "/opt/valutrix");
  EXPECT_EQ(*file.FindValue("software\\valutrix", "path"), "/opt/valutrix");
  // The escapes decode to quote, backslash, tab, CR, LF and the \x bytes, while the non-ASCII é
  // passes through as its own bytes.
  EXPECT_EQ(*file.FindValue("Software\\Valutrix", "Quote"), "say \"hi\" \\ \t\r\n\x01\x7f é");
  EXPECT_EQ(*file.FindValue("Software\\Valutrix", ""), "default");
  EXPECT_TRUE(file.KeyExists("SOFTWARE\\EMPTY KEY"));
  EXPECT_TRUE(file.ValueNames("Software\\Empty Key").empty());
  EXPECT_TRUE(file.KeyExists("CLSID\\{12345678-ABCD}")); // parents are implied
  EXPECT_TRUE(file.KeyExists("CLSID"));
  EXPECT_EQ(*file.FindValue("CLSID\\{12345678-ABCD}\\InprocServer32", ""), "empty name is the default value");
  EXPECT_FALSE(file.KeyExists("Software\\Other"));
  // Subkey names come back sorted and in their stored spelling, and the empty path names the root.
  EXPECT_EQ(file.SubKeyNames("Software"), (std::vector<std::string>{"Empty Key", "Valutrix"}));
  EXPECT_EQ(file.SubKeyNames(""), (std::vector<std::string>{"CLSID", "Software"}));
}

TEST(RegistryFile, RefusesMalformedFilesNamingFileAndLine) {
  struct Case {
    const char *text;
    const char *message;
  };
  const Case cases[] = {
      {"\"PATH\"=\"x\"", "line 1: value outside a key"},
      {"[Software]\nPATH=x", "line 2: expected a quoted text"},
      {"[Software]\n\"PATH\"", "line 2: expected '=' after the value name"},
      {"[Software]\n\"PATH\"=", "line 2: expected a quoted text"},
      {"[Software]\n\"PATH\"=\"x", "line 2: quoted text is not closed"},
      {"[Software]\n\"PATH\"=\"x\" trailing", "line 2: unexpected text after the value"},
      {"[Software]\n\"PATH\"=\"a\\qb\"", "line 2: unknown escape in a quoted text"},
      {"[Software]\n\"PATH\"=\"a\\x4\"", "line 2: \\x must be followed by two hexadecimal digits"},
      {"[Software]\n\"PATH\"=\"tab\there\"", "line 2: control character in a quoted text"},
      {"[Software]\n\"a\"=\"1\"\n\"A\"=\"2\"", "line 3: value 'A' given twice"},
      {"[Software", "line 1: key line does not end in ']'"},
      {"[]", "line 1: empty key path"},
      {"[\\Software]", "line 1: invalid key path '\\Software'"},
      {"[Software\\]", "line 1: invalid key path 'Software\\'"},
      {"[a\\\\b]", "line 1: invalid key path 'a\\\\b'"},
      {"\n\n[ok]\n@=\"1\"\n@=\"2\"", "line 5: value '' given twice"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // The prefix naming the file is the same for every case, so only the tail of each message
    // differs.
    EXPECT_TRUE(Raises<ERegistryException>([&] { TRegistryFile::Parse(c.text, "/etc/valutrix/registry"); },
                                           std::string("Malformed registry file /etc/valutrix/registry, ") +
                                               c.message));
  }
}

// The tree is built through the API and then round-tripped through Serialise and Parse; the
// reparsed tree must serialise to the same text.
TEST(RegistryFile, SerialisedTextReadsBackTheSame) {
  TRegistryFile file;
  file.SetValue("Software\\Valutrix", "PATH", "/opt/valutrix");
  file.SetValue("Software\\Valutrix", "", "default");
  // The name holds a quote, '=' and brackets, and the value holds CR LF, a tab, a backslash and a
  // control byte, so the writer must escape each of them for the parse to succeed.
  file.SetValue("Software\\Valutrix", "odd \"name\" = [x]", "line1\r\nline2\ttab\\ \x01 €");
  file.CreateKey("Software\\Empty");
  const std::string text = file.Serialise();
  const TRegistryFile again = TRegistryFile::Parse(text, "again");
  EXPECT_EQ(again.Serialise(), text);
  EXPECT_EQ(*again.FindValue("Software\\Valutrix", "odd \"name\" = [x]"), "line1\r\nline2\ttab\\ \x01 €");
  EXPECT_TRUE(again.KeyExists("Software\\Empty"));
  // Values keep the order they were set in, PATH before the default, and the default is written as
  // @.
  EXPECT_NE(text.find("[Software\\Valutrix]\n\"PATH\"=\"/opt/valutrix\"\n@=\"default\"\n"),
            std::string::npos);
}

TEST(RegistryFile, KeysAndValuesIgnoreCaseAndKeepTheFirstSpelling) {
  TRegistryFile file;
  // This second SetValue reaches the same key and value despite the other case. It replaces the
  // data but keeps the names as first spelled.
  file.SetValue("Software\\Valutrix", "Path", "1");
  file.SetValue("SOFTWARE\\VALUTRIX", "PATH", "2");
  EXPECT_EQ(file.SubKeyNames("software"), std::vector<std::string>{"Valutrix"});
  EXPECT_EQ(file.ValueNames("Software\\Valutrix"), std::vector<std::string>{"Path"});
  EXPECT_EQ(*file.FindValue("Software\\Valutrix", "path"), "2");
  EXPECT_TRUE(file.DeleteValue("software\\valutrix", "pAtH"));
  EXPECT_FALSE(file.DeleteValue("software\\valutrix", "pAtH"));
  // Deleting the key's only value leaves the key itself in place.
  EXPECT_TRUE(file.KeyExists("Software\\Valutrix"));
}

TEST(RegistryFile, DeleteKeyRemovesItsSubkeysOnly) {
  TRegistryFile file;
  // A\BB shares a text prefix with A\B, so the checks below show that DeleteKey matches whole path
  // components, not text prefixes.
  file.CreateKey("A\\B\\C");
  file.CreateKey("A\\BB");
  file.SetValue("A\\B", "v", "1");
  EXPECT_TRUE(file.DeleteKey("a\\b"));
  EXPECT_FALSE(file.KeyExists("A\\B"));
  EXPECT_FALSE(file.KeyExists("A\\B\\C"));
  EXPECT_TRUE(file.KeyExists("A\\BB"));
  EXPECT_TRUE(file.KeyExists("A"));
  EXPECT_FALSE(file.DeleteKey("A\\B"));
  EXPECT_FALSE(file.DeleteKey("")); // the root stays
}

TEST(RegistryFile, LoadTreatsAnAbsentFileAsEmptyAndRefusesHugeOnes) {
  TempFolder folder;
  EXPECT_TRUE(TRegistryFile::Load(folder.File("absent")).SubKeyNames("").empty());
  const std::string big = folder.File("big");
  // 16u << 20 is 16 MiB, which is 16777216 bytes, and ten more bytes pass the limit. The content
  // is all ';', which reads as a comment, so only the size can make the load fail.
  TempFolder::Write(big, std::string((16u << 20) + 10, ';'));
  EXPECT_TRUE(Raises<ERegistryException>([&] { TRegistryFile::Load(big); },
                                         "Registry file " + big + " is larger than 16 MiB"));
  // a folder cannot be read as a file
  EXPECT_TRUE(Raises<ERegistryException>([&] { TRegistryFile::Load(folder.Path()); },
                                         "Cannot read registry file " + folder.Path() + ": Is a directory"));
}

TEST(RegistryFile, SaveReplacesTheFileAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const std::string name = folder.File("sub/dir/registry"); // missing folders are created
  TRegistryFile file;
  file.SetValue("Software\\Valutrix", "PATH", "/a");
  file.Save(name);
  file.SetValue("Software\\Valutrix", "PATH", "/b");
  // The second save replaces what the first one wrote.
  file.Save(name);
  EXPECT_EQ(*TRegistryFile::Load(name).FindValue("Software\\Valutrix", "PATH"), "/b");
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder.File("sub/dir")))
    ++entries;
  // Only the registry file remains in the folder, so neither save left a temporary file behind.
  EXPECT_EQ(entries, 1u);
}

TEST(RegistryFile, SaveFailsClearlyWhenTheFolderCannotBeMade) {
  TempFolder folder;
  // A plain file sits where a folder is needed, so the folder for the registry cannot be made.
  TempFolder::Write(folder.File("plain"), "not a folder");
  const std::string name = folder.File("plain/registry");
  TRegistryFile file;
  file.CreateKey("New");
  EXPECT_TRUE(Raises<ERegistryException>([&] { file.Save(name); },
                                         "Cannot create file \"" + name + "\". Not a directory"));
  // The failed save leaves the blocking file untouched.
  EXPECT_EQ(TempFolder::Read(folder.File("plain")), "not a folder");
}
