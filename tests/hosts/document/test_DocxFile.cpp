/*
 * Tests reading a .docx package into a Story, editing it through Document, and writing it back
 * with DocxFile::PackageWith or MainXmlWith. An untouched fixture must save back byte for byte.
 * After an edit only word/document.xml may change, and within it only the edited paragraphs; every
 * other part is copied as stored. Further cases pin where inserted text lands next to links,
 * fields and bookmarks, how styles give effective font values, and how malformed or oversized
 * packages are refused with the file and part named. The last tests check that splicing new text
 * into a paragraph's original bytes gives the same XML as printing it anew.
 */
#include "document/DocxFile.h"

#include "../../support/Raises.h"
#include "../../support/TempFolder.h"
#include "DocxTestFiles.h"
#include "PackageCheck.h"
#include "StoryMaker.h"
#include "document/DocumentError.h"
#include "document/DocxWriter.h"
#include "document/PrintedStory.h"
#include "sysutils/AtomicFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <stdexcept>

using namespace document;

namespace {

// The fixtures the round-trip tests loop over; german.docx writes prices in DM and the other two
// in IR£, which later tests pick their search text by.
const char *const Fixtures[] = {"prices.docx", "german.docx", "objects.docx"};

// Returns the main document part's XML from package bytes held in memory, for tests that look at
// the written markup.
std::string MainXml(const std::string &package) {
  return ZipPackage("x.docx", package).Read("word/document.xml");
}

// A case-sensitive find from the current selection; on success the selection becomes the match,
// which later steps such as MoveRight or Delete build on.
bool FindText(Document &d, const std::string &text) {
  FindRequest r;
  r.FindText = text;
  r.MatchCase = true;
  return d.Execute(r);
}

// Whether the two texts differ only inside one paragraph element.
bool DifferInOneParagraph(const std::string &a, const std::string &b) {
  // head counts the bytes the two texts share from the front; the first difference is at head.
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head])
    ++head;
  // tail counts shared bytes from the back, bounded so it never reaches into the shared head; for
  // a = "xAy" and b = "xBy", head is 1 and tail is 1.
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
    ++tail;
  // The paragraph holding the first difference opens at the last "<w:p>" or "<w:p " at or before
  // head; both are searched because the tag may carry attributes, and the trailing space keeps
  // "<w:pPr" from matching.
  std::size_t plain = a.rfind("<w:p>", head), attributed = a.rfind("<w:p ", head);
  // With no paragraph opening before the first difference, the change cannot lie inside one
  // paragraph.
  if (plain == std::string::npos && attributed == std::string::npos)
    return false;
  // Of the two candidates, the later one is the nearest paragraph start.
  std::size_t start = plain == std::string::npos        ? attributed
                      : attributed == std::string::npos ? plain
                                                        : std::max(plain, attributed);
  // The texts differ in one paragraph only if the last differing byte of a, which ends at a.size()
  // - tail, lies no further than that paragraph's end.
  std::size_t end = ElementEnd(a, start);
  return a.size() - tail <= end;
}

} // namespace

// Reading loses nothing the writer needs: an unedited story writes back exactly the bytes that
// were read.
TEST(DocxFile, FixturesSaveBackUnchanged) {
  for (const char *name : Fixtures) {
    std::string original = ReadWholeFile(DocumentFixture(name));
    // PackageWith builds a package from the bytes this file was opened with and the story passed
    // in.
    DocxFile file(name, original);
    Story story = file.ReadStory();
    EXPECT_EQ(file.PackageWith(story), original) << name;
  }
}

TEST(DocxFile, AnAddInEditRewritesOneParagraphAndCopiesEveryOtherPart) {
  for (const char *name : Fixtures) {
    std::string original = ReadWholeFile(DocumentFixture(name));
    DocxFile file(name, original);
    Document d(file.ReadStory());
    // The find selects the currency symbol; MoveRight by one character then collapses the
    // selection to its end, so the insertion goes right after the symbol.
    const char *symbol = std::string(name) == "german.docx" ? "DM" : "IR£";
    ASSERT_TRUE(FindText(d, symbol)) << name;
    d.MoveRight(1, 1, 0);
    d.InsertAfter(" (€ 1.5x10)");
    // Character indexes count from 1 within the selection, which InsertAfter made the inserted
    // text: 3 is the € and 10 is the 0 of "10".
    d.SetFontName(d.Character(3), "Symbol");
    d.SetFontFlag(d.Character(10), FontFlag::Superscript, true);
    // The whole story's text, to compare with what reads back from the saved package.
    std::string text = d.TextOf({0, d.GetStory().Size()});

    std::string saved = file.PackageWith(d.GetStory());
    // PackageProblems gives an empty string when it reports nothing about the package.
    EXPECT_EQ(PackageProblems(saved), "") << name;
    DocxFile reread(name, saved);
    Document again(reread.ReadStory());
    EXPECT_EQ(again.TextOf({0, again.GetStory().Size()}), text) << name;
    // The find now selects "(€ 1.5x10)", so the indexes shift by one: 2 is the €, 9 is the 0 and 8
    // the 1 before it.
    ASSERT_TRUE(FindText(again, "(€ 1.5x10)"));
    EXPECT_EQ(again.FontName(again.Character(2)), "Symbol") << name;
    EXPECT_EQ(again.FontFlagValue(again.Character(9), FontFlag::Superscript), WdTrue) << name;
    EXPECT_EQ(again.FontFlagValue(again.Character(8), FontFlag::Superscript), WdFalse) << name;

    // The part list must match, and every part except the main document must keep its stored
    // bytes, so an edit of the text cannot touch pictures, styles or relationships.
    ZipPackage before(name, original), after(name, saved);
    EXPECT_EQ(before.Parts(), after.Parts()) << name;
    for (const std::string &part : before.Parts()) {
      if (part != "word/document.xml") {
        EXPECT_EQ(after.Stored(part), before.Stored(part)) << name << " " << part;
      }
    }
    // Within the main part the change must be confined to the single paragraph that received the
    // insertion.
    EXPECT_TRUE(DifferInOneParagraph(before.Read("word/document.xml"), after.Read("word/document.xml")))
        << name;
  }
}

// Each case inserts NEW directly after a found text that ends where some markup ends, and checks
// which run the writer puts it into.
TEST(DocxFile, WhereNewTextGoes) {
  struct Case {
    const char *Fixture, *After, *Shown;
  } const cases[] = {
      // at the end of a link: after it, so the link's target still covers only its own text
      {"german.docx", "Preisliste DM 10,00",
       "</w:hyperlink><w:r><w:rPr><w:rStyle w:val=\"InternetLink\"/></w:rPr><w:t "
       "xml:space=\"preserve\">NEW</w:t></w:r>"},
      // at the end of a field result: after the field, which stays whole
      {"objects.docx", "Page 1",
       "<w:fldChar w:fldCharType=\"end\"/></w:r><w:r><w:t xml:space=\"preserve\">NEW</w:t></w:r>"},
      // at the end of a bookmarked text: in the run before the bookmark's end
      {"german.docx", "Summe DM 1.244,50",
       "<w:t xml:space=\"preserve\">Summe DM 1.244,50NEW</w:t></w:r><w:bookmarkEnd w:id=\"0\"/>"},
      // inside a run: into that run
      {"objects.docx", "IR£",
       "<w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/><w:sz w:val=\"28\"/></w:rPr><w:t "
       "xml:space=\"preserve\">IR£NEW 100</w:t></w:r>"},
  };
  for (const Case &c : cases) {
    DocxFile file(c.Fixture, ReadWholeFile(DocumentFixture(c.Fixture)));
    Document d(file.ReadStory());
    // The find selects c.After and the move collapses the selection to its end, which is the
    // boundary each case is about.
    ASSERT_TRUE(FindText(d, c.After)) << c.After;
    d.MoveRight(1, 1, 0);
    d.InsertAfter("NEW");
    std::string saved = file.PackageWith(d.GetStory());
    // The expected markup shows the run that received NEW; the whole part is printed on failure.
    EXPECT_NE(MainXml(saved).find(c.Shown), std::string::npos) << c.After << "\n" << MainXml(saved);
    EXPECT_EQ(PackageProblems(saved), "") << c.After;
    Document again(DocxFile(c.Fixture, saved).ReadStory());
    // Read back, the old text must be followed directly by NEW, whatever run it was written into.
    EXPECT_TRUE(FindText(again, std::string(c.After) + "NEW")) << c.After;
  }
}

TEST(DocxFile, ReplaceSplitAndMergeKeepTheRunsOtherProperties) {
  DocxFile prices("prices.docx", ReadWholeFile(DocumentFixture("prices.docx")));
  Document d(prices.ReadStory());
  ASSERT_TRUE(FindText(d, "IR£ 45.00"));
  d.Delete();
  // Delete followed by InsertAfter acts as a replace: the new text takes the first deleted
  // character's formatting, here bold.
  d.InsertAfter("€ 57.14"); // a Replace: bold as the first deleted character
  // Back to the start of the story so the next forward find can reach "year.", whose match spans a
  // paragraph mark; deleting it joins the two paragraphs.
  d.HomeKey(6, 0);
  ASSERT_TRUE(FindText(d, "year.\rIn"));
  d.Delete(); // joins two paragraphs
  std::string saved = prices.PackageWith(d.GetStory());
  EXPECT_EQ(PackageProblems(saved), "");
  Document again(DocxFile("prices.docx", saved).ReadStory());
  // The reread story must have the same lines as the edited one, so the join survived the round
  // trip.
  EXPECT_EQ(again.GetStory().Lines(), d.GetStory().Lines());
  ASSERT_TRUE(FindText(again, "€ 57.14"));
  EXPECT_EQ(again.FontFlagValue(again.Selection(), FontFlag::Bold), WdTrue);
  again.HomeKey(6, 0);
  // The joined text reads across the old paragraph boundary; the story's text is printed on
  // failure.
  EXPECT_TRUE(FindText(again, "250 IR£ a  Germany the same")) << again.TextOf({0, again.GetStory().Size()});

  DocxFile objects("objects.docx", ReadWholeFile(DocumentFixture("objects.docx")));
  Document o(objects.ReadStory());
  ASSERT_TRUE(FindText(o, "100"));
  // Only "100" becomes superscript, so the bold red run is split in two: "IR£ " keeps its
  // properties and "100" adds vertAlign to the same bold, colour and size.
  o.SetFontFlag(o.Selection(), FontFlag::Superscript, true);
  // A drawing reads as the character \x01; making it bold forces the picture's run to be written
  // again.
  ASSERT_TRUE(FindText(o, "\x01"));
  o.SetFontFlag(o.Selection(), FontFlag::Bold, true); // the picture's run is written anew
  std::string xml = MainXml(objects.PackageWith(o.GetStory()));
  EXPECT_NE(
      xml.find("<w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/><w:sz w:val=\"28\"/></w:rPr><w:t "
               "xml:space=\"preserve\">IR£ </w:t></w:r><w:r><w:rPr><w:b/><w:color w:val=\"FF0000\"/><w:sz "
               "w:val=\"28\"/><w:vertAlign w:val=\"superscript\"/></w:rPr><w:t "
               "xml:space=\"preserve\">100</w:t></w:r>"),
      std::string::npos)
      << xml;
  // The rewritten picture run carries the new bold property and keeps its drawing and its image
  // relationship id.
  EXPECT_NE(xml.find("<w:r><w:rPr><w:b/></w:rPr><w:drawing><wp:inline"), std::string::npos) << xml;
  EXPECT_NE(xml.find("r:embed=\"rId2\""), std::string::npos);
}

TEST(DocxFile, UndoingEveryEditSavesTheFileAsItWas) {
  std::string original = ReadWholeFile(DocumentFixture("prices.docx"));
  DocxFile file("prices.docx", original);
  Document d(file.ReadStory());
  // One BeginAction/EndAction pair covers the join and the insertion, so a single Undo reverts
  // both and the save matches the original bytes again.
  d.BeginAction();
  ASSERT_TRUE(FindText(d, "year.\rIn"));
  d.Delete();
  d.InsertAfter("x");
  d.EndAction();
  EXPECT_NE(file.PackageWith(d.GetStory()), original);
  d.Undo();
  EXPECT_EQ(file.PackageWith(d.GetStory()), original);
}

// Each body is wrapped into a package by MakeDocx; Shown makes marks visible, a paragraph mark
// printing as \r.
TEST(DocxFile, ReadsStructuresIntoTheStory) {
  struct Case {
    const char *Body, *Text;
  } const cases[] = {
      {"<w:p><w:r><w:t> </w:t></w:r></w:p>", " \\r"}, // whitespace-only text is kept
      {"<w:p><w:r><w:t>a</w:t><w:tab/><w:br/><w:cr/><w:br w:type=\"page\"/><w:br w:type=\"column\"/>"
       "<w:noBreakHyphen/><w:softHyphen/><w:t>b</w:t></w:r></w:p>",
       "a\t\v\v\f\x0e\x1e\x1f"
       "b\\r"},
      {"<w:p><w:ins><w:r><w:t>new</w:t></w:r></w:ins><w:del><w:r><w:delText>old</w:delText></w:r></w:del></"
       "w:p>",
       "new\\r"},
      {"<w:p><w:fldSimple w:instr=\"PAGE\"><w:r><w:t>7</w:t></w:r></w:fldSimple></w:p>", "7\\r"},
      {"<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText>X</w:instrText></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:t>inner code</w:t></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>shown</w:t></w:r>"
       "<w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>",
       "shown\\r"},
      {"<w:p><w:sdt><w:sdtContent><w:r><w:t>ctl</w:t></w:r></w:sdtContent></w:sdt><w:smartTag><w:r><w:t>tag</"
       "w:t>"
       "</w:r></w:smartTag></w:p>",
       "ctltag\\r"},
      {"<w:p><w:r><w:sym w:font=\"Symbol\" w:char=\"F0E9\"/><w:footnoteReference w:id=\"1\"/></w:r></w:p>",
       "\xef\x83\xa9\x02\\r"},
      {"<w:p><w:r><mc:AlternateContent "
       "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
       "<mc:Choice Requires=\"wps\"><w:drawing/></mc:Choice><mc:Fallback><w:pict/></mc:Fallback>"
       "</mc:AlternateContent></w:r></w:p>",
       "\x01\\r"},
      {"<w:tbl><w:tr><w:tc><w:tcPr><w:gridSpan "
       "w:val=\"2\"/></w:tcPr><w:p/></w:tc><w:tc><w:p><w:r><w:t>c</w:t>"
       "</w:r></w:p></w:tc></w:tr></w:tbl><w:p/>",
       "|c||\\r"},
      {"<w:tbl><w:tr><w:tc><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl></w:tc></w:tr></w:tbl><w:p/>",
       "||||\\r"},
      {"", "\\r"},
      // control characters inside text are spaces; a symbol's code below 32 is in its font's area
      {"<w:p><w:r><w:t>a&#13;b&#10;c&#7;d</w:t><w:sym w:char=\"D\"/></w:r></w:p>", "a b c d\xef\x80\x8d\\r"},
  };
  for (const Case &c : cases) {
    DocxFile file("made.docx", MakeDocx(c.Body));
    Story story = file.ReadStory();
    // Tracked deletions drop out, a field gives only its result, and content controls and smart
    // tags are read through. A symbol reads as the code point of its w:char, a drawing as \x01 and
    // a footnote reference as \x02. A body with no paragraph still yields one paragraph mark.
    EXPECT_EQ(Shown(U32ToUtf8(story.Text(0, story.Size()))), c.Text) << c.Body;
  }
  // A merged cell counts the grid columns it spans.
  Document d(DocxFile("made.docx", MakeDocx(cases[8].Body)).ReadStory());
  // Position 1 is the "c", in grid column 3 because the merged first cell counts as columns 1 and
  // 2; position 3 is the row end, counted one past the last column, as in a three-cell row.
  d.Select(1, 1);
  EXPECT_EQ(d.Information(16), 3);
  d.Select(3, 3);
  EXPECT_EQ(d.Information(16), 4);
}

TEST(DocxFile, RefusesBadPackagesWithTheFileAndPart) {
  // bomb is a valid package whose main part's uncompressed-size fields are overwritten. In a ZIP
  // local header the name starts 30 bytes in and the size sits at offset 22; in a central
  // directory entry they are at 46 and 24. The little-endian bytes F0 FF FF FF give 4294967280,
  // the number the message reports.
  std::string bomb = MakeDocx("<w:p/>");
  // Claims 4 GB for the main part, in its local header and its central directory entry.
  for (std::size_t at = bomb.find("PK\x03\x04"); at != std::string::npos;
       at = bomb.find("PK\x03\x04", at + 4))
    if (bomb.compare(at + 30, 17, "word/document.xml") == 0)
      bomb.replace(at + 22, 4, "\xF0\xFF\xFF\xFF");
  for (std::size_t at = bomb.find("PK\x01\x02"); at != std::string::npos;
       at = bomb.find("PK\x01\x02", at + 4))
    if (bomb.compare(at + 46, 17, "word/document.xml") == 0)
      bomb.replace(at + 24, 4, "\xF0\xFF\xFF\xFF");
  // 300 nested hyperlink elements, past the reader's limit of 200 levels named in the expected
  // message.
  std::string deep = "<w:p>";
  for (int i = 0; i < 300; ++i)
    deep += "<w:hyperlink>";
  for (int i = 0; i < 300; ++i)
    deep += "</w:hyperlink>";
  deep += "</w:p>";
  struct Case {
    std::string Bytes;
    const char *Message;
  } const cases[] = {
      {MakeDocx(deep),
       "Cannot open \"bad.docx\": word/document.xml: the elements nest deeper than 200 levels"},
      {"not a package", "Cannot open \"bad.docx\": not a zip package"},
      {"", "Cannot open \"bad.docx\": not a zip package"},
      {MakePackage({{"x.txt", "x"}}),
       "Cannot open \"bad.docx\": _rels/.rels: the package has no relationships"},
      {MakePackage({{"_rels/.rels", "<Relationships/>"}}),
       "Cannot open \"bad.docx\": _rels/.rels: no main document part is named"},
      {MakePackage({{"_rels/.rels", PackageRels}}),
       "Cannot open \"bad.docx\": word/document.xml: the main document part is missing"},
      {MakePackage({{"_rels/.rels", "<Relationships"}}),
       "Cannot open \"bad.docx\": _rels/.rels: not well-formed XML ("},
      {MakePackage({{"_rels/.rels", PackageRels}, {"word/document.xml", "<w:document><w:body>"}}),
       "Cannot open \"bad.docx\": word/document.xml: not well-formed XML ("},
      {MakePackage({{"_rels/.rels", PackageRels},
                    {"word/document.xml", "<!DOCTYPE d [<!ENTITY e \"x\">]>" + MainPart("<w:p/>")}}),
       "Cannot open \"bad.docx\": word/document.xml: a DOCTYPE is not allowed in a document part"},
      {MakePackage({{"_rels/.rels", PackageRels},
                    {"word/document.xml", MainPart("<w:p><w:r><w:t>\xff</w:t></w:r></w:p>")}}),
       "Cannot open \"bad.docx\": word/document.xml: not UTF-8 text (byte 161)"},
      {MakePackage({{"_rels/.rels", PackageRels}, {"word/document.xml", "<other/>"}}),
       "Cannot open \"bad.docx\": word/document.xml: the part is not a document body"},
      {bomb, "Cannot open \"bad.docx\": word/document.xml: the entry claims 4294967280 bytes, more than a "
             "document part may hold"},
  };
  // SCOPED_TRACE labels every failure inside the loop with the case's message.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Message);
    // Only the start of the message is compared, so reasons that end with parser details in
    // parentheses still match.
    if (const auto e = Caught<EDocumentError>([&] { DocxFile file("bad.docx", c.Bytes); })) {
      EXPECT_EQ(e->Message().substr(0, std::string(c.Message).size()), c.Message);
    }
  }
}

TEST(DocxFile, SavesAtomicallyAndReportsAFolderThatIsNotThere) {
  TempFolder folder;
  std::string path = folder.File("copy.docx");
  std::filesystem::copy_file(DocumentFixture("german.docx"), path);
  // DocumentFile::Open reads the copied fixture from disk, and Save with no argument writes back
  // to that path.
  auto file = DocumentFile::Open(path);
  Document &d = file->GetDocument();
  ASSERT_TRUE(FindText(d, "DM 5,00"));
  d.MoveRight(1, 1, 0);
  d.InsertAfter(" (€ 2,56)");
  file->Save();
  EXPECT_EQ(PackageProblems(ReadWholeFile(path)), "");
  // A successful save clears the story's modified flag.
  EXPECT_FALSE(d.GetStory().Modified());
  auto reopened = DocumentFile::Open(path);
  // The reopened file holds the inserted text; \x02 is the footnote reference that follows this
  // price in german.docx.
  EXPECT_TRUE(FindText(reopened->GetDocument(), "DM 5,00 (€ 2,56)\x02"));
  // A save into a folder that does not exist throws, and the folder's first entry is still
  // copy.docx.
  EXPECT_THROW(file->Save(folder.File("missing/copy.docx")), Exception);
  EXPECT_EQ(std::filesystem::directory_iterator(folder.Path())->path().filename(), "copy.docx");
}

TEST(DocxFile, BreaksAndSpecialHyphensAreWrittenAsTheirElements) {
  DocxFile file("made.docx", MakeDocx("<w:p><w:r><w:rPr><w:i/></w:rPr><w:t>ab</w:t></w:r></w:p>"));
  Document d(file.ReadStory());
  d.Select(1, 1);
  // Tab, line break, page break, column break and the two special hyphens go in mid-run, between a
  // space and "z ".
  d.InsertAfter(" \t\v\f\x0e\x1e\x1fz ");
  std::string saved = file.PackageWith(d.GetStory());
  EXPECT_EQ(PackageProblems(saved), "");
  // Each special character becomes its own element between w:t pieces, all inside the one italic
  // run.
  EXPECT_NE(MainXml(saved).find(
                "<w:r><w:rPr><w:i/></w:rPr><w:t xml:space=\"preserve\">a </w:t><w:tab/><w:br/><w:br "
                "w:type=\"page\"/><w:br w:type=\"column\"/><w:noBreakHyphen/><w:softHyphen/><w:t "
                "xml:space=\"preserve\">z b</w:t></w:r>"),
            std::string::npos)
      << MainXml(saved);
  Document again(DocxFile("made.docx", saved).ReadStory());
  EXPECT_EQ(again.TextOf({0, again.GetStory().Size()}), d.TextOf({0, d.GetStory().Size()}));
  // All 11 characters, from "a" through the insertion and "b", stay italic after reading back.
  EXPECT_EQ(again.FontFlagValue({0, 11}, FontFlag::Italic), WdTrue);
}

TEST(DocxFile, FontReadsWhatStylesGive) {
  Document prices(DocxFile("prices.docx", ReadWholeFile(DocumentFixture("prices.docx"))).ReadStory());
  EXPECT_EQ(prices.FontFlagValue({0, 5}, FontFlag::Bold), WdTrue); // a heading style makes it bold
  EXPECT_EQ(prices.FontName({0, 5}), "DejaVu Sans");
  EXPECT_EQ(prices.FontFlagValue({16, 20}, FontFlag::Bold), WdFalse);
  EXPECT_EQ(prices.FontName({16, 20}), "DejaVu Serif");

  // A relationships part for the main document that points at styles.xml, so the styles below are
  // read.
  const char *rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/styles\" Target=\"styles.xml\"/></Relationships>";
  // The document defaults give font Base and a double underline, the default paragraph style gives
  // italic, and Strong and Loud are each based on the other, so resolving the chain of bases must
  // stop at the loop.
  const char *styles =
      "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
      "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Base\"/><w:u w:val=\"double\"/></w:rPr>"
      "</w:rPrDefault></w:docDefaults>"
      "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Body\"><w:rPr><w:i/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Strong\"><w:basedOn "
      "w:val=\"Loud\"/><w:rPr><w:b/></w:rPr></w:style>"
      "<w:style w:type=\"character\" w:styleId=\"Loud\"><w:basedOn w:val=\"Strong\"/>"
      "<w:rPr><w:smallCaps/><w:b w:val=\"0\"/></w:rPr></w:style></w:styles>";
  std::string package =
      MakePackage({{"_rels/.rels", PackageRels},
                   {"word/_rels/document.xml.rels", rels},
                   {"word/styles.xml", styles},
                   {"word/document.xml",
                    MainPart("<w:p><w:r><w:rPr><w:rStyle w:val=\"Strong\"/></w:rPr><w:t>ab</w:t></w:r>"
                             "<w:r><w:rPr><w:i w:val=\"false\"/></w:rPr><w:t>cd</w:t></w:r></w:p>")}});
  Document d(DocxFile("styled.docx", package).ReadStory());
  struct Case {
    std::size_t Start, End;
    FontFlag Flag;
    long Value;
  } const cases[] = {
      {0, 2, FontFlag::Bold, WdTrue},      // the character style over its base (a loop of bases ends)
      {0, 2, FontFlag::SmallCaps, WdTrue}, // from the base style
      {0, 2, FontFlag::Italic, WdTrue},    // from the default paragraph style
      {2, 4, FontFlag::Italic, WdFalse},   // switched off on the run
      {0, 4, FontFlag::Italic, WdUndefined},
  };
  for (const Case &c : cases)
    EXPECT_EQ(d.FontFlagValue({c.Start, c.End}, c.Flag), c.Value) << c.Start << "," << c.End;
  EXPECT_EQ(d.FontName({0, 4}), "Base");
  // The double underline from the document defaults reads as 3 over both runs.
  EXPECT_EQ(d.Underline({0, 4}), 3);
}

TEST(DocxFile, JoinedParagraphsTakeThePropertiesOfTheLastMark) {
  DocxFile file("made.docx",
                MakeDocx("<w:p><w:pPr><w:pStyle w:val=\"Title\"/></w:pPr><w:r><w:t>One</w:t></w:r></w:p>"
                         "<w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t>Two</w:t></w:r></w:p>"
                         "<w:p><w:r><w:t>Three</w:t></w:r></w:p>"));
  Document d(file.ReadStory());
  // Positions 2 to 5 are the "e" of One, its paragraph mark and the "T" of Two; deleting them
  // joins the first two paragraphs. The joined paragraph takes the second one's right alignment
  // and drops the Title style.
  d.Select(2, 5);
  d.Delete(); // "e", the mark and "T"
  std::string xml = MainXml(file.PackageWith(d.GetStory()));
  EXPECT_NE(
      xml.find("<w:body><w:p><w:pPr><w:jc w:val=\"right\"/></w:pPr><w:r><w:t xml:space=\"preserve\">On</w:t>"
               "</w:r><w:r><w:t "
               "xml:space=\"preserve\">wo</w:t></w:r></w:p><w:p><w:r><w:t>Three</w:t></w:r></w:p>"),
      std::string::npos)
      << xml;
}

// Opening hands the story over without a copy: it must be the story as read, and what is saved
// from an edit of it must match an edit of a copy; the file then refuses to hand it out again.
TEST(DocxFile, TakenStoryIsTheStoryAsReadAndIsHandedOverOnce) {
  for (const char *name : Fixtures) {
    std::string original = ReadWholeFile(DocumentFixture(name));
    // copied reads the story as a copy and taken hands its own story over; both must print the
    // same text and runs with the same direct formatting.
    DocxFile copied(name, original), taken(name, original);
    Document viaCopy(copied.ReadStory()), viaTake(taken.TakeStory());
    PrintedStory expected = PrintStory(viaCopy.GetStory()), actual = PrintStory(viaTake.GetStory());
    EXPECT_EQ(actual.Text, expected.Text) << name;
    ASSERT_EQ(actual.Runs.size(), expected.Runs.size()) << name;
    for (std::size_t i = 0; i < actual.Runs.size(); ++i) {
      EXPECT_EQ(actual.Runs[i].Start, expected.Runs[i].Start) << name << " run " << i;
      EXPECT_EQ(actual.Runs[i].End, expected.Runs[i].End) << name << " run " << i;
      EXPECT_TRUE(actual.Runs[i].Direct == expected.Runs[i].Direct) << name << " run " << i;
    }
    // The same insertion in both documents must then save to the same bytes.
    for (Document *d : {&viaCopy, &viaTake}) {
      ASSERT_TRUE(FindText(*d, std::string(name) == "german.docx" ? "DM" : "IR£")) << name;
      d->MoveRight(1, 1, 0);
      d->InsertAfter(" (€ 12.50)");
    }
    EXPECT_EQ(taken.PackageWith(viaTake.GetStory()), copied.PackageWith(viaCopy.GetStory())) << name;
    // Once the story is taken, the file refuses both ReadStory and TakeStory with
    // std::logic_error.
    EXPECT_THROW(taken.ReadStory(), std::logic_error) << name;
    EXPECT_THROW(taken.TakeStory(), std::logic_error) << name;
  }
}

// A save writes a changed paragraph anew (its element printed again, so attribute quotes become
// double) and copies every other paragraph byte for byte;
// in a rewritten run the new text joins the old, symbols and other elements of the run's own
// text keep their place, and text that needs escaping is escaped.
TEST(DocxFile, SavedXmlOfEditedAndUneditedParagraphs) {
  // The single-quoted attribute in p0 and the space before p2's run show whether a paragraph was
  // copied as read, or printed anew with double quotes.
  const std::string p0 = "<w:p w:rsidR='00A1'><w:r><w:t>Price IR\xC2\xA3 1,234</w:t></w:r></w:p>";
  const std::string p1 = "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Sym </w:t>"
                         "<w:sym w:font=\"Symbol\" w:char=\"F0B0\"/><w:t>after</w:t></w:r></w:p>";
  const std::string p2 = "<w:p w:rsidR='00B2'> <w:r><w:t>Tail &amp; end</w:t></w:r></w:p>";
  const std::string p3 = "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:t>Last</w:t></w:r></w:p>";
  struct Case {
    const char *Edit;
    std::function<void(Document &)> Apply;
    std::string Expected; // the body
  };
  const Case cases[] = {
      {"nothing", [](Document &) {}, p0 + p1 + p2 + p3},
      {"text with characters to escape into the first paragraph",
       [](Document &d) {
         // Position 9 is just after "IR£" in "Price IR£ 1,234"; the insertion holds <, > and & to
         // escape and characters beyond ASCII.
         d.Select(9, 9);
         d.InsertAfter("\xE2\x82\xAC <\xC3\xA4>&");
       },
       "<w:p w:rsidR=\"00A1\"><w:r><w:t xml:space=\"preserve\">Price IR\xC2\xA3\xE2\x82\xAC &lt;\xC3\xA4&gt;&amp; "
       "1,234</w:t></w:r></w:p>" +
           p1 + p2 + p3},
      {"text before a symbol",
       [](Document &d) {
         // p0 holds 15 characters and its mark at 15, so p1 starts at 16 and position 20 is after
         // "Sym ", just before the symbol.
         d.Select(20, 20);
         d.InsertAfter("x");
       },
       p0 +
           "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Sym x</w:t><w:sym w:font=\"Symbol\" "
           "w:char=\"F0B0\"/><w:t xml:space=\"preserve\">after</w:t></w:r></w:p>" +
           p2 + p3},
      {"a symbol deleted, the last paragraph made bold",
       [](Document &d) {
         // Once the symbol at 20 is gone, p1 is "Sym after" at 16 to 24 with its mark at 25, p2
         // runs from 26 with its mark at 36, and "Last" is 37 to 40.
         d.Select(20, 21);
         d.Delete();
         d.SetFontFlag({37, 41}, FontFlag::Bold, true);
       },
       p0 +
           "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t xml:space=\"preserve\">Sym after</w:t></w:r></w:p>" +
           p2 +
           "<w:p><w:pPr><w:jc w:val=\"center\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t "
           "xml:space=\"preserve\">Last</w:t></w:r></w:p>"},
      {"two paragraphs joined",
       [](Document &d) {
         // Before any deletion p1 has 10 characters, so p2 runs 27 to 36 and 37 is p2's mark;
         // deleting it joins p2 and p3, which keeps the last mark's centred alignment and p2's
         // leading space.
         d.Select(37, 38);
         d.Delete();
       },
       p0 + p1 +
           "<w:p w:rsidR=\"00B2\"><w:pPr><w:jc w:val=\"center\"/></w:pPr> <w:r><w:t>Tail &amp; "
           "end</w:t></w:r><w:r><w:t>Last</w:t></w:r></w:p>"},
  };
  const std::string package = MakeDocx(p0 + p1 + p2 + p3);
  for (const Case &c : cases) {
    // Each case reads a fresh file from the same package, so edits do not carry over between
    // cases.
    DocxFile file("made.docx", package);
    Document d(file.ReadStory());
    c.Apply(d);
    const std::string saved = file.PackageWith(d.GetStory());
    // MainPart wraps the expected body the same way MakeDocx wrapped the input, so the whole part
    // can be compared.
    EXPECT_EQ(MainXml(saved), MainPart(c.Expected)) << c.Edit;
    EXPECT_EQ(PackageProblems(saved), "") << c.Edit;
  }
}

// A changed paragraph written from its original bytes with the new text spliced in must be
// byte for byte what printing it anew gives. Every paragraph of every fixture is edited at its
// start, middle and end (text with characters to escape and beyond ASCII); both writers must
// agree, and the quick one must have been taken for some.
TEST(DocxFile, SplicedParagraphsAreWhatPrintingAnewGives) {
  struct Case {
    const char *Where;
    std::function<std::size_t(std::size_t)> Offset; // in a paragraph of that many characters
  };
  const Case cases[] = {{"at the start", [](std::size_t) { return std::size_t{0}; }},
                        {"in the middle", [](std::size_t n) { return n / 2; }},
                        {"at the end", [](std::size_t n) { return n; }}};
  // Each fixture as it is (its empty elements are written as pairs of tags, which the printer
  // writes otherwise, so few of its paragraphs can be spliced) and with those written short.
  std::vector<std::pair<std::string, std::string>> packages;
  for (const char *name : Fixtures) {
    const std::string bytes = ReadWholeFile(DocumentFixture(name));
    packages.emplace_back(name, bytes);
    // emptyPair matches an element written as a pair of tags with nothing between them, such as
    // <w:t></w:t>, and the replacement turns it into one short tag, <w:t/>.
    const std::regex emptyPair("<([^<>/ ]+)([^<>]*)></\\1>");
    const std::string shortened = std::regex_replace(MainXml(bytes), emptyPair, "<$1$2/>");
    packages.emplace_back(std::string(name) + " (empty elements short)",
                          ZipPackage(name, bytes).WithReplaced({{"word/document.xml", shortened}}));
  }
  for (std::size_t k = 0; k < packages.size(); ++k) {
    const std::string &name = packages[k].first;
    for (const Case &c : cases) {
      DocxFile file(name, packages[k].second);
      Document d(file.ReadStory());
      const std::size_t paragraphs = d.GetStory().Paragraphs().size();
      // Going from the last paragraph backward keeps StartOf valid for the paragraphs still to
      // edit, since an insertion only shifts positions after it.
      for (std::size_t i = paragraphs; i-- > 0;) { // from the end: positions before stay put
        const Paragraph &p = d.GetStory().Paragraphs()[i];
        // Paragraphs that are not Live, or that hold no text, are left unedited.
        if (!p.Live || p.Text.empty())
          continue;
        const std::size_t at = d.GetStory().StartOf(i) + c.Offset(p.Text.size());
        d.Select(at, at);
        d.InsertAfter(" (\xE2\x82\xAC 1 <2> & 3)");
      }
      // The last argument of MainXmlWith receives how many paragraphs were spliced; in PrintAnew
      // mode that count must stay 0.
      std::size_t spliced = 0, printed = 0;
      const std::string quick = file.MainXmlWith(d.GetStory(), ParagraphPrinting::SpliceWherePossible, &spliced);
      EXPECT_EQ(quick, file.MainXmlWith(d.GetStory(), ParagraphPrinting::PrintAnew, &printed)) << name << " " << c.Where;
      // Only the packages with shortened empty elements, at odd k, must see at least one splice.
      if (k % 2 == 1) {
        EXPECT_GT(spliced, 0u) << name << " " << c.Where;
      }
      EXPECT_EQ(printed, 0u) << name << " " << c.Where;
    }
  }
}

// Markup the printer would write differently is never spliced: the paragraph is printed anew,
// and what is spliced matches what printing gives.
TEST(DocxFile, MarkupWrittenOtherwiseIsPrintedAnew) {
  struct Case {
    std::string Paragraph;
    bool Spliced;
  };
  const Case cases[] = {
      {"<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Price 12</w:t></w:r></w:p>", true},
      {"<w:p w:rsidR=\"00A1\"><w:r w:rsidR=\"00A2\"><w:t>Price &amp; &lt;12&gt;</w:t></w:r></w:p>", true},
      {"<w:p> <w:r><w:rPr></w:rPr><w:t>Price 12</w:t></w:r> </w:p>", false},
      {"<w:p><w:r><w:rPr/><w:t>Price 12</w:t></w:r></w:p>", true},
      {"<w:p w:rsidR='00A1'><w:r><w:t>Price 12</w:t></w:r></w:p>", false},
      {"<w:p><w:r ><w:t>Price 12</w:t></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price 12</w:t ></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price &#49;2</w:t></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price &quot;12</w:t></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price 12 ></w:t></w:r></w:p>", false},
      {"<w:p><!-- note --><w:r><w:t>Price 12</w:t></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price\t12</w:t></w:r></w:p>", false},
      {"<w:p><w:pPr><w:jc w:val=\"a&gt;b\"/></w:pPr><w:r><w:t>Price 12</w:t></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price</w:t><w:tab/><w:t>12</w:t></w:r></w:p>", false},
      {"<w:p><w:r><w:t>Price 12</w:t><w:lastRenderedPageBreak/></w:r></w:p>", false},
      {"<w:p><w:hyperlink w:anchor=\"x\"><w:r><w:t>Price 12</w:t></w:r></w:hyperlink></w:p>", true},
  };
  for (const Case &c : cases) {
    DocxFile file("made.docx", MakeDocx(c.Paragraph));
    Document d(file.ReadStory());
    // Position 6 is after "Price ", so the insertion lands inside the first run's text in every
    // case.
    d.Select(6, 6);
    d.InsertAfter("\xC3\xA4<&>");
    std::size_t spliced = 0;
    const std::string quick = file.MainXmlWith(d.GetStory(), ParagraphPrinting::SpliceWherePossible, &spliced);
    // Whether the paragraph was spliced or not, the quick result must equal printing anew.
    EXPECT_EQ(quick, file.MainXmlWith(d.GetStory(), ParagraphPrinting::PrintAnew)) << c.Paragraph;
    // Self-closing empty properties, double-quoted attributes, the usual entities and a hyperlink
    // still allow a splice. Printing anew is forced by single quotes, spaces inside tags or
    // between elements, an empty pair of tags, a character reference, &quot;, a raw >, a comment,
    // a tab character, an entity in an attribute, or another element in the run.
    EXPECT_EQ(spliced, c.Spliced ? 1u : 0u) << c.Paragraph;
  }
}
