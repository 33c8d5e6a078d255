#pragma once
// The recognizer core: a parser offers the characters of a text, one at a time, to a list of
// formats; a format is a fixed sequence of elements, and an element is a small recognizer that
// answers by its state whether it took a character, has finished, or cannot match. Every format
// follows the text in step; once no format can go on, the longest finished match wins, and of
// equally long ones the format earlier in the list.
//
// Texts are sequences of characters (std::u32string); every position is a 1-based character
// index, never a byte offset. A text can be scanned forward (left to right) or backward (right to
// left), so a caller can look for a number that begins after a point or one that ends at it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "recognizer/AmtStartFilterU.h"

enum class TAmtMatchState : std::uint8_t {
  msIdle = 0,   // created, not yet reset
  msReady = 1,  // reset; has taken nothing
  msTaking = 2, // has taken at least one character and may take more
  msDone = 3,   // finished; the character just offered is not its own
  msFailed = 4, // cannot match at this place
};

constexpr std::uint8_t AmtForward = 0;
constexpr std::uint8_t AmtBackward = 1;

// Asked by superscript digit elements whether the digit Ch at Position is written as
// superscript. Accept arrives true. An exception thrown here propagates out of FindNext.
using TAmtSuperscriptCheckEvent = std::function<void(char32_t Ch, int Position, bool &Accept)>;

class TAmtParser;
class TAmtNumberScanner;

// A stretch of text taken by one element, in text positions [From, To), skip characters inside it
// not counted; Count is the number of characters taken.
struct TAmtTextPiece {
  int From;
  int To;
  int Count;
};

// A quicker way to the matches a parser's own formats would find, for a parser whose formats it
// knows. It may decline a scan (its FindNext returns false and changes nothing); the parser then
// offers the characters to its formats as usual.
class TAmtScanShortcut {
public:
  virtual ~TAmtScanShortcut() = default;
  virtual bool FindNext(TAmtParser &parser) = 0;
  // Hands the characters of the match it found to the elements of the parser's MatchFormat.
  virtual void FillMatch(TAmtParser &parser) = 0;
};

// The characters an element has taken, always in text order. A backward scan adds characters at
// the front, so the buffer grows at both ends without moving what it holds on every character.
class TAmtCharBuffer {
public:
  void Clear() { FFront = FBack = FBuf.size() / 2; }
  void PushBack(char32_t ch);
  void PushFront(char32_t ch);
  void DropFront() { ++FFront; }
  void DropBack() { --FBack; }
  void Assign(const char32_t *chars, std::size_t count);
  // Makes the content count characters long and returns where the caller writes them.
  char32_t *Prepare(std::size_t count);
  std::u32string_view View() const { return {FBuf.data() + FFront, FBack - FFront}; }
  std::size_t Length() const { return FBack - FFront; }
  bool Empty() const { return FFront == FBack; }

private:
  void Regrow();

  std::u32string FBuf;
  std::size_t FFront = 0;
  std::size_t FBack = 0;
};

class TAmtFormatElement {
public:
  explicit TAmtFormatElement(TAmtParser *AParser) : Parser(AParser) {}
  virtual ~TAmtFormatElement() = default;
  TAmtFormatElement(const TAmtFormatElement &) = delete;
  TAmtFormatElement &operator=(const TAmtFormatElement &) = delete;

  virtual void Reset();
  virtual void Feed(char32_t Ch);
  // Adds Ch on the side the scan is coming from, so Data stays in text order.
  void AppendChar(char32_t Ch);
  // A match found by the parser's shortcut is handed to the elements when first asked for.
  std::u32string_view Data() const;

  TAmtParser *Parser; // not owned
  TAmtMatchState State = TAmtMatchState::msIdle;

protected:
  friend class TAmtNumberReader; // hands a whole match to the element at once
  TAmtCharBuffer FData;
};

class TAmtFormat {
public:
  explicit TAmtFormat(TAmtParser *AParser) : Parser(AParser) {}
  virtual ~TAmtFormat() = default;
  TAmtFormat(const TAmtFormat &) = delete;
  TAmtFormat &operator=(const TAmtFormat &) = delete;

  // Inline below the parser: it runs for every format on every new text.
  void Reset();
  void Feed(char32_t Ch);
  std::u32string GetMatchedText() const;
  std::size_t GetMatchedLength() const;
  // The name of the format's class, for listings ("TAmtFmtFloat").
  std::string_view ClassName() const { return FClassName; }

  TAmtParser *Parser; // not owned
  std::vector<std::unique_ptr<TAmtFormatElement>> Elements;
  int CurrentIndex = 0;
  TAmtMatchState State = TAmtMatchState::msIdle;

protected:
  std::string_view FClassName = "TAmtFormat";

private:
  friend class TAmtNumberScanner; // hands a whole match to the format at once
  friend class TAmtBackwardScanner;
  friend class TAmtNumberReader;
  inline int FirstInScanOrder() const;
  void ResetElements();
  // The elements that hold the match: from the first to CurrentIndex forward, from CurrentIndex
  // to the last backward.
  std::size_t MatchedFrom() const;
  std::size_t MatchedTo() const;

  // The elements offered characters since the last reset, and the element count at that reset.
  int FFedLow = 0;
  int FFedHigh = -1;
  std::size_t FResetCount = static_cast<std::size_t>(-1);
};

class TAmtParser {
public:
  TAmtParser();
  virtual ~TAmtParser();
  TAmtParser(const TAmtParser &) = delete;
  TAmtParser &operator=(const TAmtParser &) = delete;

  // Starts a scan of AText in ADirection (AmtForward or AmtBackward); Exception for a text of
  // 2^31 - 1 characters or more. The count of skip characters stepped over starts at 0 in both
  // directions, so the position a superscript check receives is CurrentPos minus the skip
  // characters stepped over in this scan, each counted once however often a retried attempt
  // steps over it again: forward that is the digit's position in the text with the skip
  // characters taken out.
  void SetText(std::u32string AText, std::uint8_t ADirection);
  // The same for a UTF-8 text (invalid bytes read as U+FFFD). The text is kept as a byte per
  // character (a character beyond 254 as 255, the character itself aside), which is all a forward
  // scan of the number parser reads; the characters are made from it only when first asked for.
  // The storage of the text before is reused, so a caller scanning text after text does not pay
  // for fresh memory each time.
  void SetText(std::string_view AText, std::uint8_t ADirection);
  // The text being scanned, as characters.
  const std::u32string &Text() const {
    if (!FTextMade)
      MakeText();
    return FText;
  }
  // Finds the next match in Direction, continuing after (forward) or before (backward) the last;
  // a caller collects every match by calling it until Found is false. The scan stops at the first
  // place where any format matches and keeps the longest match there. MatchPosition is where the
  // match begins: forward, one after the place the attempt began (a skip character met first is
  // inside it); backward, the end of the match less its length, so that a number ending at the
  // end of the text is at its length less the match's length plus 1, skip characters or not.
  // MatchFormat's elements hold the match only until the next FindNext or SetText.
  void FindNext();

  // Offered characters are read at Text[CurrentPos], 1-based.
  char32_t CharAt(int position) const { return Text()[static_cast<std::size_t>(position) - 1]; }

  std::uint8_t Direction = AmtForward;
  bool Found = false;
  std::u32string MatchText;
  int MatchPosition = -1;
  TAmtSuperscriptCheckEvent OnSuperscriptCheck;
  std::u32string SkipChars;
  bool SkipEnabled = true;
  std::vector<std::unique_ptr<TAmtFormat>> Formats;
  TAmtFormat *MatchFormat = nullptr; // one of Formats, not owned
  int StartPos = 0;
  int TextLength = 0;
  int CurrentPos = 0;
  int SkippedTotal = 0;
  int SkippedInAttempt = 0;

  // true: no attempt is begun where the first character, or the first two, make every format
  // fail (learned once per character or pair by asking the formats themselves). false: every
  // character begins an attempt, element by element. Both give the same matches; the second is
  // the yardstick the first is tested against.
  bool FastScan = true;

  // Separators the elements read. Only a number parser sets them to anything else.
  char32_t DecimalSeparatorInForce() const { return FDecimalInForce; }
  char32_t ThousandSeparatorInForce() const { return FThousandInForce; }

  // Fills MatchFormat's elements when the shortcut found the match and has not done so yet.
  void FillPendingMatch() {
    if (FMatchPending) {
      FMatchPending = false;
      FShortcut->FillMatch(*this);
    }
  }

  // While the shortcut's match has not been handed to the elements: the characters of element
  // `element` of format, the MatchFormat, as bytes of the text (every character of such a match is
  // ASCII). A format reads its value and output format from here without filling its elements.
  bool PendingMatchBytes(const TAmtFormat *format, std::size_t element, std::string_view &bytes) const {
    if (!FMatchPending || MatchFormat != format || element >= FPendingCount)
      return false;
    const TAmtTextPiece &piece = FPendingPieces[element];
    if (piece.To - piece.From != piece.Count) // a skip character among them
      return false;
    bytes = {reinterpret_cast<const char *>(FPendingBytes + piece.From), static_cast<std::size_t>(piece.Count)};
    return true;
  }

protected:
  void SetSeparatorsInForce(char32_t decimalSeparator, char32_t thousandSeparator);
  void SetShortcut(std::unique_ptr<TAmtScanShortcut> shortcut) { FShortcut = std::move(shortcut); }

private:
  void StartScan(std::uint8_t ADirection);
  void NarrowUtf8(std::string_view utf8);
  void MakeText() const;
  // The text as a byte per character with 255 before and after it, when it came as UTF-8, else
  // null.
  const std::uint8_t *NarrowText() const { return FHasNarrow ? FNarrow.get() : nullptr; }
  bool EndAhead() const;
  char32_t Advance(); // reads the next character, stepping over skip characters
  bool IsSkipChar(char32_t ch) const;
  void CountSkipped(int position);
  void ResetFormats();
  void OfferToFormats(char32_t ch);
  void OfferToLive(char32_t ch);
  TAmtMatchState OverallState() const;
  std::size_t BestMatch();
  void Attempt();
  void SkipHopelessStarts();

  void ConcludeAttempt(std::size_t length);

  friend class TAmtStartFilter;     // probes the formats with its own characters
  friend class TAmtNumberScanner;   // moves the scan on as the formats would have
  friend class TAmtBackwardScanner; // the same, from the end
  friend class TAmtNumberReader;    // reads the narrowed text
  friend class TAmtFormat;          // notes that its elements were fed

  mutable std::u32string FText; // the characters, once made
  mutable bool FTextMade = true;
  std::unique_ptr<std::uint8_t[]> FNarrow; // see NarrowText; never zero-filled first
  std::size_t FNarrowRoom = 0;
  std::size_t FNarrowLength = 0;
  bool FHasNarrow = false;
  std::vector<std::pair<int, char32_t>> FBeyond; // the characters beyond 254 and their positions
  int FSkipCountedTo = 0; // the furthest skip character already counted in SkippedTotal
  TAmtStartFilter FStartFilter;
  std::vector<TAmtFormat *> FLive; // the formats still taking in this attempt
  char32_t FDecimalInForce = U'.';
  char32_t FThousandInForce = U',';
  std::unique_ptr<TAmtScanShortcut> FShortcut;
  // Some element was offered a character, or handed a match, since every format was reset; until
  // then a reset sets only the formats' own state (also when a caller has set it).
  bool FFormatsFed = true;
  bool FMatchPending = false;    // MatchFormat's elements still wait for the shortcut's match
  // That match, one piece per element of MatchFormat, in the shortcut's narrowed text.
  const TAmtTextPiece *FPendingPieces = nullptr;
  std::size_t FPendingCount = 0;
  const std::uint8_t *FPendingBytes = nullptr;
  std::uint64_t FTextSerial = 0; // counts SetText calls, so a shortcut knows a new text
};

inline std::u32string_view TAmtFormatElement::Data() const {
  Parser->FillPendingMatch();
  return FData.View();
}

inline int TAmtFormat::FirstInScanOrder() const {
  return Parser->Direction == AmtForward ? 0 : static_cast<int>(Elements.size()) - 1;
}

inline void TAmtFormat::Reset() {
  // No element offered a character or handed a match since the last reset (a text scanned by the
  // shortcut leaves every format so, its match read straight from the text): only the format's own
  // state and the direction may have changed.
  if (FFedHigh < 0 && FResetCount == Elements.size()) {
    State = TAmtMatchState::msReady;
    CurrentIndex = Parser->Direction == AmtForward ? 0 : static_cast<int>(FResetCount) - 1;
  } else {
    ResetElements();
  }
}
