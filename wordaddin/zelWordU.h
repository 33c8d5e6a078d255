#pragma once
// The add-in's one door to the word processor: selection-centred operations made as late-bound
// calls by member name with named arguments on the host's Application object. Every operation
// fetches App.Selection anew, so it always works on the host's current selection; the wrapper
// keeps no document state apart from the host's smart cut-and-paste option, which it switches off
// while connected (that option would add or remove spaces around inserted text) and gives back
// when it is destroyed.
//
// Only Connect catches errors; every other operation lets the host's automation error pass to
// its caller, so the action that made the call ends there.
#include "com/OleObject.h"
#include "com/Variant.h"

#include <string>

class TZelWord {
public:
  TZelWord() = default;
  // Gives the host option back when an application object is held; never lets an error escape.
  ~TZelWord();
  TZelWord(const TZelWord &) = delete;
  TZelWord &operator=(const TZelWord &) = delete;

  // Stores app (also when it turns out to be unusable), saves the host option and switches it
  // off; false when any of these calls failed.
  bool Connect(const TVariant &app);

  void MoveSelection(bool toRight, bool extend, bool byCharacter, int count);
  void ExtendSentenceLeft() { MoveSelection(false, true, false, 1); }
  void ExtendSentenceRight() { MoveSelection(true, true, false, 1); }
  bool HasSelection() const;
  int SelectionLine() const;
  int SelectionColumn() const;
  void GetPosition(int &line, int &column) const;
  void CollapseToStart();
  void CollapseToEnd();
  void GetBounds(int &start, int &end) const;
  void SetBounds(int start, int end);
  void GoToPosition(int line, int column);
  void GoToDocumentStart();
  void GoToDocumentEnd();
  void FindForward(const std::string &text) { Find(text, true); }
  void FindBackward(const std::string &text) { Find(text, false); }
  bool FindSucceeded() const;
  std::string SelectionText() const;
  void InsertAfterSelection(const std::string &text);
  void DeleteSelection();
  void SetCharFontName(int index, const std::string &name);
  void SetCharSuperscript(int index);
  void ClearSuperscript();
  void ApplyStyle(bool bold, bool italic, bool underline, bool strikeThrough, bool smallCaps,
                  bool superscript, bool subscript);
  void CopySelection();
  bool IsCharSuperscript(int index) const;
  int TableFirstColumn() const;
  int TableLastColumn() const;
  bool InTable() const;

  bool SavedSmartCutPaste = false;
  bool Connected = false;
  const TVariant &App() const { return FApp; }

private:
  TVariant FApp; // empty until the first Connect
  // The same object as called: held, so that its names, and those of the objects it hands out
  // again, are looked up once per connection instead of once per call. Empty when FApp is no object.
  TOleObject FAppObject;

  TOleObject Application() const { return FAppObject ? FAppObject : TOleObject(FApp); }
  // Nearly every operation starts here: the held object is called without a copy of it.
  TOleObject Sel() const {
    return FAppObject ? FAppObject.Object("Selection") : TOleObject(FApp).Object("Selection");
  }
  TVariant Information(int item) const;
  TOleObject CharFont(int index) const;
  void Find(const std::string &text, bool forward);
};
