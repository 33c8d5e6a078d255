/*
 * Carries out each selection operation as a late-bound call on the host, passing named arguments
 * built from the host enumeration values below. Connect stores the application, saves the smart
 * cut-and-paste option and switches it off. The destructor writes the saved value back. Queries
 * read the selection's Start, End, Text or Information properties, while the editing and
 * formatting methods call the selection or write to its Font.
 */
#include "wordaddin/zelWordU.h"

#include <cstdint>

namespace {

// The host's published enumeration values.
constexpr std::int32_t wdCharacter = 1;
constexpr std::int32_t wdSentence = 3;
constexpr std::int32_t wdStory = 6;
constexpr std::int32_t wdMove = 0;
constexpr std::int32_t wdExtend = 1;
constexpr std::int32_t wdGoToLine = 3;
constexpr std::int32_t wdGoToAbsolute = 1;
constexpr std::int32_t wdUnderlineSingle = 1;
constexpr std::int32_t wdFindStop = 0;
constexpr int wdFirstCharacterColumnNumber = 9;
constexpr int wdFirstCharacterLineNumber = 10;
constexpr int wdWithInTable = 12;
constexpr int wdStartOfRangeColumnNumber = 16;
constexpr int wdEndOfRangeColumnNumber = 17;

} // namespace

TZelWord::~TZelWord() {
  // An empty FApp means Connect never ran, so nothing was switched off and the default in
  // SavedSmartCutPaste must not be written into the host.
  if (FApp.IsEmpty())
    return;
  try {
    Application().Object("Options").Put("SmartCutPaste", SavedSmartCutPaste);
  } catch (...) {
    // The host may be gone or the object was never a host application (a failed Connect still
    // stores it): nothing is left to give back, and the release below must still happen.
  }
}

bool TZelWord::Connect(const TVariant &app) {
  FApp = app;
  // Cleared before the attempt, so a throwing conversion of app cannot leave the previous
  // connection's object in use beside the new FApp.
  FAppObject = TOleObject();
  try {
    FAppObject = TOleObject(app);
    TOleObject options = Application().Object("Options");
    // The option is read before it is switched off; if the read throws, the host option stays as
    // it was.
    SavedSmartCutPaste = options.Get("SmartCutPaste").AsBool();
    options.Put("SmartCutPaste", false);
    Connected = true;
  } catch (...) {
    Connected = false;
  }
  return Connected;
}

void TZelWord::MoveSelection(bool toRight, bool extend, bool byCharacter, int count) {
  // ExtendSentenceRight, for example, arrives as MoveRight with Unit 3, Count 1 and Extend 1, so
  // the selection grows by one sentence instead of moving.
  Sel().Call(toRight ? "MoveRight" : "MoveLeft", {},
             {{"Unit", byCharacter ? wdCharacter : wdSentence},
              {"Count", std::int32_t(count)},
              {"Extend", extend ? wdExtend : wdMove}});
}

bool TZelWord::HasSelection() const {
  TOleObject sel = Sel();
  // Equal Start and End means an insertion point with no text selected.
  return sel.Get("End").AsInt() != sel.Get("Start").AsInt();
}

TVariant TZelWord::Information(int item) const {
  return Sel().Get("Information", {std::int32_t(item)});
}

int TZelWord::SelectionLine() const {
  return Information(wdFirstCharacterLineNumber).AsInt();
}

int TZelWord::SelectionColumn() const {
  return Information(wdFirstCharacterColumnNumber).AsInt();
}

void TZelWord::GetPosition(int &line, int &column) const {
  line = SelectionLine();
  column = SelectionColumn();
}

void TZelWord::CollapseToStart() {
  TOleObject sel = Sel();
  // Start is read before End is written, so the selection collapses onto its first character
  // position.
  sel.Put("End", sel.Get("Start"));
}

void TZelWord::CollapseToEnd() {
  TOleObject sel = Sel();
  sel.Put("Start", sel.Get("End"));
}

void TZelWord::GetBounds(int &start, int &end) const {
  TOleObject sel = Sel();
  start = sel.Get("Start").AsInt();
  end = sel.Get("End").AsInt();
}

void TZelWord::SetBounds(int start, int end) {
  Sel().Put("End", std::int32_t(end));
  Sel().Put("Start", std::int32_t(start));
}

void TZelWord::GoToPosition(int line, int column) {
  // The line jump lands at the start of the line, so the column is then reached by moving right.
  // Column 5 moves 4 characters, and column 1 moves none.
  Sel().Call("GoTo", {},
             {{"What", wdGoToLine}, {"Which", wdGoToAbsolute}, {"Count", std::int32_t(line)}, {"Name", ""}});
  MoveSelection(true, false, true, column - 1);
}

void TZelWord::GoToDocumentStart() {
  Sel().Call("HomeKey", {}, {{"Unit", wdStory}});
}

void TZelWord::GoToDocumentEnd() {
  Sel().Call("EndKey", {}, {{"Unit", wdStory}});
}

void TZelWord::Find(const std::string &text, bool forward) {
  // Clears formatting criteria left from an earlier search, so only the text constrains this one.
  Sel().Object("Find").Call("ClearFormatting");
  // With Wrap set to stop, the search ends at the document boundary instead of wrapping.
  // FindSucceeded reads the outcome from Found afterwards.
  Sel().Object("Find").Call("Execute", {},
                            {{"FindText", text},
                             {"Forward", forward},
                             {"Wrap", wdFindStop},
                             {"Format", false},
                             {"MatchCase", false},
                             {"MatchWholeWord", false},
                             {"MatchWildcards", false},
                             {"MatchSoundsLike", false},
                             {"MatchAllWordForms", false}});
}

bool TZelWord::FindSucceeded() const {
  return Sel().Object("Find").Get("Found").AsBool();
}

std::string TZelWord::SelectionText() const {
  return Sel().Get("Text").AsString();
}

void TZelWord::InsertAfterSelection(const std::string &text) {
  Sel().Call("InsertAfter", {TVariant(text)});
}

void TZelWord::DeleteSelection() {
  Sel().Call("Delete");
}

TOleObject TZelWord::CharFont(int index) const {
  // The index is passed unchanged to Characters.Item on the current selection, so it counts within
  // the selection, not within the document.
  return Sel().Object("Characters").Object("Item", {std::int32_t(index)}).Object("Font");
}

void TZelWord::SetCharFontName(int index, const std::string &name) {
  CharFont(index).Put("Name", name);
}

void TZelWord::SetCharSuperscript(int index) {
  CharFont(index).Put("Superscript", true);
}

void TZelWord::ClearSuperscript() {
  Sel().Object("Font").Put("Superscript", false);
}

void TZelWord::ApplyStyle(bool bold, bool italic, bool underline, bool strikeThrough, bool smallCaps,
                          bool superscript, bool subscript) {
  // Attributes that are off are left as the text has them, so no call is made for them.
  const struct {
    bool On;
    const char *Name;
    TVariant Value;
  } attributes[] = {{bold, "Bold", true},
                    {italic, "Italic", true},
                    {underline, "Underline", wdUnderlineSingle},
                    {strikeThrough, "StrikeThrough", true},
                    {smallCaps, "SmallCaps", true},
                    {superscript, "Superscript", true},
                    {subscript, "Subscript", true}};
  for (const auto &a : attributes)
    if (a.On)
      Sel().Object("Font").Put(a.Name, a.Value);
}

void TZelWord::CopySelection() {
  Sel().Call("Copy");
}

bool TZelWord::IsCharSuperscript(int index) const {
  return CharFont(index).Get("Superscript").AsBool();
}

int TZelWord::TableFirstColumn() const {
  // This and TableLastColumn report the column numbers at the selection's two ends; InTable tells
  // whether those numbers refer to a table.
  return Information(wdStartOfRangeColumnNumber).AsInt();
}

int TZelWord::TableLastColumn() const {
  return Information(wdEndOfRangeColumnNumber).AsInt();
}

bool TZelWord::InTable() const {
  return Information(wdWithInTable).AsBool();
}
