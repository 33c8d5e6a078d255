// A real document edited only through calls by name, as the add-in converts an amount, then saved:
// the edits are in the file, and everything the edits did not touch is as it was.
#include "DocxTestFiles.h"
#include "PackageCheck.h"
#include "com/OleObject.h"
#include "sysutils/AtomicFile.h"
#include "document/automation/ApplicationObject.h"

#include <gtest/gtest.h>

using namespace document;

namespace {

// Clears formatting and then runs Execute with every argument named: forward, no wrap, all
// matching modes off. It returns Found, and on a match the selection covers the matched text.
bool FindForward(const TOleObject &app, const std::string &text) {
  TOleObject sel = app.Object("Selection");
  sel.Object("Find").Call("ClearFormatting");
  return sel.Object("Find")
      .Call("Execute", {},
            {{"FindText", text},
             {"Forward", true},
             {"Wrap", std::int32_t(0)},
             {"Format", false},
             {"MatchCase", false},
             {"MatchWholeWord", false},
             {"MatchWildcards", false},
             {"MatchSoundsLike", false},
             {"MatchAllWordForms", false}})
      .AsBool();
}

// Finds "IR£" and grows it by two inserts to "IR£ x103", eight characters. Item 8, the "3", is
// made superscript and item 1, the "I", gets the Symbol font. The link is closed, and the file's
// bytes are returned as saved.
std::string Edited(const std::string &fixture) {
  auto file = DocumentFile::Open(DocumentFixture(fixture));
  auto link = DocumentLink::Make(file->GetDocument());
  TOleObject app(NewApplicationObject(link));
  EXPECT_TRUE(FindForward(app, "IR£"));
  TOleObject sel = app.Object("Selection");
  sel.Call("InsertAfter", {" x10"}); // "IR£ x10": the selection covers both
  EXPECT_EQ(sel.Get("Text"), TVariant("IR£ x10"));
  sel.Call("InsertAfter", {"3"});
  // Counting I, R, £, space, x, 1, 0, 3 makes item 8 the "3".
  sel.Object("Characters").Object("Item", {std::int32_t(8)}).Object("Font").Put("Superscript", true);
  sel.Object("Characters").Object("Item", {std::int32_t(1)}).Object("Font").Put("Name", "Symbol");
  link->Close();
  return file->Bytes();
}

} // namespace

TEST(EditByName, AFixtureEditedByNameSavesWellFormedAndOtherwiseUnchanged) {
  for (const char *fixture : {"prices.docx", "german.docx"}) {
    // Kept so that every part can be compared byte for byte with what was written.
    std::string original = ReadWholeFile(DocumentFixture(fixture));
    // german.docx has no "IR£": its search fails and nothing is edited.
    bool hasAmount = std::string(fixture) == "prices.docx";
    std::string written;
    if (hasAmount) {
      written = Edited(fixture);
    } else {
      auto file = DocumentFile::Open(DocumentFixture(fixture));
      auto link = DocumentLink::Make(file->GetDocument());
      TOleObject app(NewApplicationObject(link));
      EXPECT_FALSE(FindForward(app, "IR£"));
      // A failed search leaves the selection where it began, an insertion point at 0.
      EXPECT_EQ(app.Object("Selection").Get("End"), TVariant(std::int32_t(0)));
      written = file->Bytes();
    }
    // An empty result means the package opens, every XML part parses and every internal
    // relationship resolves.
    EXPECT_EQ(PackageProblems(written), "") << fixture;
    ZipPackage before(fixture, original), after(fixture, written);
    DocxFile reread(fixture, written);
    EXPECT_EQ(before.Parts(), after.Parts()) << fixture;
    // Only the main part of prices.docx may differ. Every other part, and every part of
    // german.docx, must be stored exactly as before.
    for (const std::string &part : before.Parts()) {
      if (hasAmount && part == reread.MainPart())
        continue;
      EXPECT_EQ(before.Stored(part), after.Stored(part)) << fixture << ": " << part;
    }
    if (!hasAmount)
      continue;
    // The written bytes are read back into a new document to check that the edits survived the
    // save. Item 8 must read -1 for superscript while item 7 reads 0, and the Symbol font must sit
    // on item 1 only.
    Document d(reread.ReadStory());
    auto link = DocumentLink::Make(d);
    TOleObject app(NewApplicationObject(link));
    ASSERT_TRUE(FindForward(app, "IR£ x103"));
    TOleObject sel = app.Object("Selection");
    TOleObject characters = sel.Object("Characters");
    EXPECT_EQ(characters.Object("Item", {std::int32_t(8)}).Object("Font").Get("Superscript"),
              TVariant(std::int32_t(-1)));
    EXPECT_EQ(characters.Object("Item", {std::int32_t(7)}).Object("Font").Get("Superscript"),
              TVariant(std::int32_t(0)));
    EXPECT_EQ(characters.Object("Item", {std::int32_t(1)}).Object("Font").Get("Name"), TVariant("Symbol"));
    EXPECT_NE(characters.Object("Item", {std::int32_t(2)}).Object("Font").Get("Name"), TVariant("Symbol"));
    // The text around is as it was, and so is formatting elsewhere: the bold amount stays bold.
    EXPECT_TRUE(FindForward(app, "per seat"));
    // The search goes on from after "per seat". Bold reads -1 only when the whole match is bold,
    // so partly lost formatting would show as mixed.
    ASSERT_TRUE(FindForward(app, "IR£ 45.00"));
    EXPECT_EQ(app.Object("Selection").Object("Font").Get("Bold"), TVariant(std::int32_t(-1)));
  }
}
