#include "wordaddin/EuroWordU.h"

#include "recognizer/AmtParserNumbersU.h"
#include "sysutils/Encoding.h"
#include "sysutils/Exceptions.h"
#include "sysutils/Format.h"
#include "sysutils/TextUtils.h"
#include "ui/UiPorts.h"
#include "shared/zelEuroConvert.h"

#include <utility>

namespace {

// Lengths and positions handed to the host count characters, not bytes.
int Chars(std::string_view text) {
  return static_cast<int>(Utf8ToU32(text).size());
}

bool IsSpacing(char32_t c) {
  return c == U' ' || c == U'\t';
}

// An amount the search can select: neither empty nor a status word.
bool Usable(const std::string &fullText) {
  const std::string t = Trim(fullText);
  return !t.empty() && t != ConvertedText && t != UnmatchedText;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

constexpr int FreeModeHelpContext = 69000;

// An amount is selected by finding its text from its symbol on, so it must be the text as the
// document writes it. The recognizer's text leaves out what it reads past (a separator, as in
// "1,.5" read as 1.5): such an amount is passed over as unmatched, or the search would select
// other text, or none, and stop at the same symbol again and again.
bool WrittenAt(std::u32string_view text, std::size_t at, std::u32string_view match) {
  return at <= text.size() && text.substr(at, match.size()) == match;
}

} // namespace

TEuroWord::TEuroWord(tZelEuroConvert &convert, TAmtNumberParser &parser)
    : FConvert(convert), FParser(parser) {}

bool TEuroWord::Connect(const TVariant &app) {
  Connected = Word.Connect(app);
  return Connected;
}

void TEuroWord::BeginOperation() {
  int line = 0, column = 0;
  Word.GetPosition(line, column);
  line = std::max(line, 0);
  column = std::max(column, 0);
  if (EndLine != -1 && line == EndLine && column == EndColumn)
    return; // the cursor is where the last action left it: the running pass goes on
  StartLine = line;
  StartColumn = column;
  Wrapped = false;
}

void TEuroWord::EndOperation() {
  Word.GetPosition(EndLine, EndColumn);
}

void TEuroWord::FindNextAmount() {
  std::string found;
  while (found.empty() || found == UnmatchedText) {
    std::string text;
    double value = 0;
    if (!FindNextSymbol(FConvert.FromSymbol(), text, value)) {
      FConvert.SetAmountValue(0);
      if (!ReachedEnd())
        Abort();
      return; // ReachedEnd has searched on from the other end
    }
    FConvert.SetAmount(text, value);
    found = FConvert.AmountText();
  }
}

// Positions are compared as (line, column) pairs: a paragraph of this host may pass 999 columns.
bool TEuroWord::PassedStart() const {
  int line = 0, column = 0;
  Word.GetPosition(line, column);
  const std::pair start{StartLine, StartColumn}, now{line, column};
  return SearchDirection == sdUp ? start > now : start < now;
}

bool TEuroWord::FindNextSymbol(const std::string &symbol, std::string &foundText, double &value) {
  foundText.clear();
  std::string fullText;
  if (SearchDirection == sdUp) {
    Word.CollapseToStart();
    Word.FindBackward(symbol);
  } else {
    Word.CollapseToEnd();
    Word.FindForward(symbol);
  }
  if (Wrapped && PassedStart())
    return false;
  if (!Word.FindSucceeded())
    return false;
  bool found = false;
  if (SymbolSearchMode == ssmBefore || SymbolSearchMode == ssmBeforeAfter)
    found = TrySymbolBefore(symbol, foundText, fullText, value);
  if (!found && (SymbolSearchMode == ssmAfter || SymbolSearchMode == ssmBeforeAfter))
    TrySymbolAfter(symbol, foundText, fullText, value);
  FoundText = fullText;
  return true;
}

double TEuroWord::MatchValue() const {
  return static_cast<const TAmtNumberFormat &>(*FParser.MatchFormat).Value();
}

bool TEuroWord::TrySymbolBefore(const std::string &symbol, std::string &foundText, std::string &fullText,
                                double &value) {
  Word.CollapseToStart();
  Word.ExtendSentenceRight();
  const std::string sentence = Word.SelectionText(); // the symbol and the rest of its sentence
  const std::u32string s = Utf8ToU32(sentence);
  std::u32string spacing;
  std::size_t p = static_cast<std::size_t>(Chars(symbol)); // 0-based index after the symbol
  while (p < s.size() && IsSpacing(s[p]))
    spacing += s[p++];
  Spacing = U32ToUtf8(spacing);
  fullText.clear();
  FParser.SetText(s, AmtForward);
  FParser.FindNext();
  if (FParser.Found && FParser.MatchPosition == static_cast<int>(p) + 1 && WrittenAt(s, p, FParser.MatchText)) {
    value = MatchValue();
    const std::string match = U32ToUtf8(FParser.MatchText);
    foundText = Spacing + match;
    fullText = symbol + Spacing + match;
    const std::size_t restFrom = p + FParser.MatchText.size();
    const std::string rest = Trim(U32ToUtf8(std::u32string_view(s).substr(std::min(restFrom, s.size()))));
    // R is trimmed, so the parenthesis is compared without its own leading spaces.
    const std::string open = TrimLeft(OpenParenthesis);
    if (StartsWith(rest, open) && rest.find(open + FConvert.ToSymbol()) != std::string::npos)
      foundText = ConvertedText;
  } else {
    foundText = UnmatchedText;
  }
  Word.CollapseToStart();
  if (Usable(fullText)) {
    Word.FindForward(fullText); // selects the whole amount
    FoundSymbolPosition = spBefore;
    return true;
  }
  Word.FindForward(symbol); // the symbol again, so the search goes on after it
  return false;
}

bool TEuroWord::TrySymbolAfter(const std::string &symbol, std::string &foundText, std::string &fullText,
                               double &value) {
  Word.CollapseToEnd();
  Word.ExtendSentenceLeft();
  std::u32string before = Utf8ToU32(Word.SelectionText()); // sentence start to the symbol's end
  int start = 0, end = 0;
  Word.GetBounds(start, end);
  Word.CollapseToEnd();
  Word.ExtendSentenceRight();
  const std::string after = Word.SelectionText(); // the symbol's end to the sentence end
  Word.SetBounds(end, end);
  Word.ExtendSentenceLeft();

  std::u32string spacing;
  const std::size_t symbolLength = static_cast<std::size_t>(Chars(symbol));
  std::size_t i = before.size() > symbolLength ? before.size() - symbolLength : 0;
  while (i > 0 && IsSpacing(before[i - 1]))
    spacing.insert(spacing.begin(), before[--i]);
  before.resize(i); // up to and including the character the spacing stops at
  Spacing = U32ToUtf8(spacing);
  fullText.clear();
  foundText = UnmatchedText;
  if (!before.empty()) {
    FParser.SetText(before, AmtBackward);
    FParser.FindNext();
    const int ends = static_cast<int>(before.size() - FParser.MatchText.size()) + 1;
    if (FParser.Found && FParser.MatchPosition == ends &&
        WrittenAt(before, before.size() - FParser.MatchText.size(), FParser.MatchText)) {
      value = MatchValue();
      const std::string match = U32ToUtf8(FParser.MatchText);
      foundText = match + Spacing;
      fullText = match + Spacing + symbol;
      if (after.find(FConvert.ToSymbol() + CloseParenthesis) != std::string::npos &&
          StartsWith(Trim(after), TrimLeft(OpenParenthesis)))
        foundText = ConvertedText;
    }
  }
  Word.CollapseToEnd();
  if (Usable(fullText)) {
    Word.FindBackward(fullText);
    FoundSymbolPosition = spAfter;
    return true;
  }
  Word.FindBackward(symbol);
  return false;
}

bool TEuroWord::ReachedEnd() {
  if (Wrapped) {
    RestoreStart();
    Wrapped = false;
    ShowMessage("Valutrix has finished searching the document");
    return false;
  }
  if (SearchDirection != sdAll) {
    const bool up = SearchDirection == sdUp;
    // "begining" is the product's own spelling of the prompt.
    const std::string question =
        Format("Valutrix has reached the %s of the document. Do you want to continue searching at the %s?",
               {up ? "beginning" : "end", up ? "end" : "begining"});
    if (MessageDlg(question, TMsgDlgType::mtConfirmation, mbYesNo) != mrYes)
      return false;
  }
  if (SearchDirection == sdUp)
    Word.GoToDocumentEnd();
  else
    Word.GoToDocumentStart();
  Wrapped = true;
  FindNextAmount();
  return true;
}

void TEuroWord::InsertConversion(bool append) {
  Inserted.clear();
  const std::string selected = Word.SelectionText();
  if (UpperCase(selected) != UpperCase(FoundText))
    return; // the user has moved or edited the selection
  const std::string sym = UseSymbol ? FConvert.ToSymbol() : std::string();
  const std::string val = FConvert.ResultText();
  const TOutputFormat *format = FConvert.GetCurrentFormat();
  const int x = format ? format->ExponentStart : 0;
  const int l = format ? format->ExponentLength : 0;
  if (SymbolPosition != spDefault)
    FoundSymbolPosition = SymbolPosition;
  if (FreeMode)
    Spacing = sym.empty() ? "" : " ";
  const std::string &sep = Spacing;
  const bool before = FoundSymbolPosition == spBefore;
  std::string text;
  int c = 0, q = 0;
  if (append && before) {
    text = OpenParenthesis + sym + sep + val + CloseParenthesis;
    c = Chars(OpenParenthesis) + 1;
    q = Chars(OpenParenthesis + sym + sep) + x;
  } else if (append) {
    text = OpenParenthesis + val + sep + sym + CloseParenthesis;
    c = Chars(OpenParenthesis + val + sep) + 1;
    q = Chars(OpenParenthesis) + x;
  } else if (before) {
    text = sym + sep + val;
    c = 1;
    q = Chars(sym + sep) + x;
  } else {
    text = val + sep + sym;
    c = Chars(val + sep) + 1;
    q = x;
  }
  if (append)
    Word.CollapseToEnd();
  else
    Word.DeleteSelection();
  Word.InsertAfterSelection(text);
  Inserted = text;
  Word.ClearSuperscript();
  if (UseSymbol && !FConvert.ToSymbolFont.empty())
    Word.SetCharFontName(c, FConvert.ToSymbolFont);
  if (format && format->Kind == 2 && l >= 1)
    for (int i = q; i < q + l; ++i)
      Word.SetCharSuperscript(i);
  Word.ApplyStyle(Style.Bold, Style.Italic, Style.Underline, Style.StrikeOut, Style.SmallCaps,
                  Style.Superscript, Style.Subscript);
  if (!FreeMode && SearchDirection == sdUp && append) {
    // Before the found amount, so the next upward search does not find it again.
    Word.CollapseToStart();
    Word.FindBackward(selected);
    Word.CollapseToStart();
  }
}

bool TEuroWord::DetectFreeMode() {
  FreeMode = false;
  if (!Word.HasSelection())
    return false;
  const TModalResult answer =
      MessageDlg("You have selected some text !\r\nDo you want to go into Free Number Selection Mode ?",
                 TMsgDlgType::mtConfirmation, mbYes | mbNo | mbHelp, FreeModeHelpContext);
  if (answer == mrYes) {
    FreeMode = true;
    InTable = Word.InTable();
    if (InTable) {
      TableFirstColumn = Word.TableFirstColumn();
      TableLastColumn = Word.TableLastColumn();
    }
  } else {
    Word.CollapseToStart();
  }
  return FreeMode;
}

bool TEuroWord::InColumnRange() const {
  if (!InTable)
    return true;
  const int column = Word.TableFirstColumn();
  return column >= TableFirstColumn && column <= TableLastColumn;
}

void TEuroWord::LocateFreeItem(const std::string &text, double value) {
  Word.CollapseToEnd();
  Word.FindForward(text);
  while (Word.FindSucceeded() && !InColumnRange())
    Word.FindForward(text); // the host searches on after a selected match
  if (Word.FindSucceeded()) {
    FConvert.SetAmount(text, value);
    FoundText = text;
  } else {
    // Recorded without a value: read as an amount, the text would turn into "Unmatched" and the
    // user would not see which number was lost.
    FConvert.SetAmount("Not Found" + text, 0);
  }
}
