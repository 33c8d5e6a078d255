#pragma once
// An open document and the word processor's selection-centred operations on it, with the word
// processor's semantics: what the automation objects (Application, Selection, Find, Characters,
// Font) answer by name is one call here each, so their wrappers stay thin. The selection, the
// result of the last find and the application options live here, not in those objects.
//
// Numbers are the word processor's published values: units 1 character, 3 sentence, 5 line,
// 6 story; extend 0 move, 1 extend; go-to item 3 line with 1 absolute, 2 next, 3 previous, -1 last;
// wrap 0 stop, 1 continue, 2 ask (stops here, there is no one to ask); Information 9 column,
// 10 line, 12 in a table, 16 and 17 the table column at the selection's start and end; a Boolean
// font property reads True (-1), False (0) or, over a range that is mixed, 9999999.
#include "document/Story.h"

#include <cstddef>
#include <optional>
#include <string>

namespace document {

constexpr long WdTrue = -1;
constexpr long WdFalse = 0;
constexpr long WdUndefined = 9999999;

struct FindRequest {
  std::string FindText;
  bool Forward = true;
  long Wrap = 0;
  bool Format = false;
  bool MatchCase = false;
  bool MatchWholeWord = false;
  bool MatchWildcards = false;
  bool MatchSoundsLike = false;
  bool MatchAllWordForms = false;
};

enum class FontFlag { Bold, Italic, StrikeThrough, SmallCaps, Superscript, Subscript };

struct TextRange {
  std::size_t Start = 0, End = 0;
};

class Document {
public:
  explicit Document(Story story);
  Document(const Document &) = delete;
  Document &operator=(const Document &) = delete;

  Story &GetStory() { return FStory; }
  const Story &GetStory() const { return FStory; }

  // Selection
  long Start() const { return static_cast<long>(FStart); }
  long End() const { return static_cast<long>(FEnd); }
  void SetStart(long start); // past the end moves the end along
  void SetEnd(long end);     // before the start moves the start along
  void Select(std::size_t start, std::size_t end);
  TextRange Selection() const { return {FStart, FEnd}; }
  std::string Text() const;
  std::string TextOf(TextRange range) const;

  // Find
  void ClearFormatting() {}
  bool Execute(const FindRequest &request);
  bool Found() const { return FFound; }

  // Moves; each returns the number of units moved.
  long MoveLeft(long unit, long count, long extend);
  long MoveRight(long unit, long count, long extend);
  long HomeKey(long unit, long extend);
  long EndKey(long unit, long extend);
  void GoTo(long what, long which, long count);
  long Information(long type) const;

  // Edits
  void InsertAfter(const std::string &text);
  long Delete();
  std::string CopyText() const; // what Copy puts on the clipboard
  void Copy() const;

  // Characters.Item(index), 1-based within the selection, and their count.
  TextRange Character(long index) const;
  long CharacterCount() const;

  // Font of a range (the selection, or one of its characters): effective values.
  std::string FontName(TextRange range) const;
  void SetFontName(TextRange range, const std::string &name);
  long FontFlagValue(TextRange range, FontFlag flag) const;
  void SetFontFlag(TextRange range, FontFlag flag, bool value);
  long Underline(TextRange range) const;
  void SetUnderline(TextRange range, long kind);

  // Options.SmartCutPaste: stored only, the host has no smart cut and paste.
  bool SmartCutPaste() const { return FSmartCutPaste; }
  void SetSmartCutPaste(bool value) { FSmartCutPaste = value; }

  // Undo: the edits between BeginAction and EndAction are one step.
  void BeginAction();
  void EndAction();
  bool Undo();
  bool Redo();

private:
  std::size_t Clamp(long pos) const;
  std::size_t LastInsertionPoint() const;
  std::size_t SentenceStartOf(std::size_t pos) const;
  std::size_t SentenceEndOf(std::size_t pos) const;
  std::size_t StepLeft(std::size_t pos, long unit) const;
  std::size_t StepRight(std::size_t pos, long unit) const;
  long Move(bool right, long unit, long count, long extend);
  std::optional<TextRange> FindFrom(const std::u32string &needle, const FindRequest &request,
                                    std::size_t from, std::size_t limit) const;
  std::optional<TextRange> FindInText(const std::u32string &needle, bool matchCase, bool forward,
                                      std::size_t from, std::size_t limit) const;
  long GridColumnAt(std::size_t pos) const;
  template <class Get> long Uniform(TextRange range, Get get) const;
  TextRange FormatRange(TextRange range) const;

  Story FStory;
  std::size_t FStart = 0, FEnd = 0;
  bool FStartActive = false;
  bool FFound = false;
  bool FSmartCutPaste = true;
  std::optional<std::pair<std::size_t, Run>> FReplaceFormat; // left by Delete for the text that replaces
};

} // namespace document
