/*
 * Builds the Selection and Find automation objects as member tables over the DocumentLink. Reads
 * go through Read, the link's Get, and changes go through Edit, which first tells the window
 * through BeforeChange. Every argument list is declared with its defaults, so an add-in may leave
 * optional ones out while the lambdas still index a[] by position. Selection hands out one Find,
 * one Characters and one Font, each made on first use; GoTo instead returns a new Range over the
 * selection it leaves. Find.Execute goes through Edit, so a find counts as a change.
 */
#include "document/automation/SelectionObject.h"

#include "com/SelfDescribingObject.h"
#include "document/automation/RangeObjects.h"

#include <utility>

namespace document {

namespace {

// Automation Longs are 32-bit, so the document's long is narrowed to int32 for VT_I4.
TVariant Long(long value) {
  return TVariant(static_cast<std::int32_t>(value));
}

// Unit, Count and Extend of MoveLeft and MoveRight, with the word processor's defaults: one
// character, moving.
std::vector<TParamDesc> MoveParams() {
  return {Opt("Unit", VT_I4, std::int32_t(1)), Opt("Count", VT_I4, std::int32_t(1)),
          Opt("Extend", VT_I4, std::int32_t(0))};
}
// Unit and Extend of HomeKey and EndKey: by line, moving.
std::vector<TParamDesc> KeyParams() {
  return {Opt("Unit", VT_I4, std::int32_t(5)), Opt("Extend", VT_I4, std::int32_t(0))};
}

class SelectionObject : public TSelfDescribingObject<SelectionObject> {
public:
  explicit SelectionObject(std::shared_ptr<DocumentLink> link) : FLink(std::move(link)) {}

  static const TMemberTable<SelectionObject> &Members() {
    static const TMemberTable<SelectionObject> table = MakeTable();
    return table;
  }

private:
  std::shared_ptr<DocumentLink> FLink;
  // Find, Characters and the selection's Font read everything from the document at each call,
  // so one of each is made on first use and handed out again.
  TComPtr<IDispatch> FFind;
  TComPtr<IDispatch> FCharacters;
  TComPtr<IDispatch> FFont;

  // Both raise E_FAIL once the link is closed; only Edit fires BeforeChange.
  Document &Read() { return FLink->Get(); }
  Document &Edit() { return FLink->Edit(); }

  static TMemberTable<SelectionObject> MakeTable() {
    using S = SelectionObject;
    return TMemberTable<S>("Selection")
        .Get("Start", {}, [](S &self, TMemberArgs &) { return Long(self.Read().Start()); })
        .Put("Start", {},
             [](S &self, TMemberArgs &a) {
               // Putting Start goes through Edit, so moving the selection opens an undo step and
               // queues a repaint like any other change.
               self.Edit().SetStart(a[0].AsInt());
               return TVariant();
             })
        .Get("End", {}, [](S &self, TMemberArgs &) { return Long(self.Read().End()); })
        .Put("End", {},
             [](S &self, TMemberArgs &a) {
               self.Edit().SetEnd(a[0].AsInt());
               return TVariant();
             })
        .Get("Text", {}, [](S &self, TMemberArgs &) { return TVariant(self.Read().Text()); })
        .Get("Find", {},
             [](S &self, TMemberArgs &) {
               // The link is not checked here; Find's own members check it when they run.
               if (!self.FFind)
                 self.FFind = NewFindObject(self.FLink);
               return TVariant(self.FFind);
             })
        .Get("Characters", {},
             [](S &self, TMemberArgs &) {
               // Called only to raise E_FAIL on a closed document before any object is handed out.
               self.Read();
               if (!self.FCharacters)
                 self.FCharacters = NewCharactersObject(self.FLink);
               return TVariant(self.FCharacters);
             })
        .Get("Font", {},
             [](S &self, TMemberArgs &) {
               self.Read();
               if (!self.FFont)
                 self.FFont = NewFontObject(self.FLink, std::nullopt);
               return TVariant(self.FFont);
             })
        .Method("MoveLeft", MoveParams(),
                [](S &self, TMemberArgs &a) {
                  // Arguments arrive as Unit, Count and Extend with defaults filled in; the
                  // document's result returns as a Long.
                  return Long(self.Edit().MoveLeft(a[0].AsInt(), a[1].AsInt(), a[2].AsInt()));
                })
        .Method("MoveRight", MoveParams(),
                [](S &self, TMemberArgs &a) {
                  return Long(self.Edit().MoveRight(a[0].AsInt(), a[1].AsInt(), a[2].AsInt()));
                })
        .Method("HomeKey", KeyParams(),
                [](S &self, TMemberArgs &a) { return Long(self.Edit().HomeKey(a[0].AsInt(), a[1].AsInt())); })
        .Method("EndKey", KeyParams(),
                [](S &self, TMemberArgs &a) { return Long(self.Edit().EndKey(a[0].AsInt(), a[1].AsInt())); })
        // What 3 (line) with Which 1 (absolute) is what this host's callers use; the name of a
        // bookmark or other named item is taken and not looked at, as lines have none.
        .Method("GoTo",
                {Opt("What", VT_I4, std::int32_t(3)), Opt("Which", VT_I4, std::int32_t(2)),
                 Opt("Count", VT_I4, std::int32_t(1)), Opt("Name", VT_VARIANT, TVariant::Missing())},
                [](S &self, TMemberArgs &a) {
                  // Missing arguments take their declared defaults, so a caller giving only What
                  // gets Which 2 and Count 1.
                  Document &d = self.Edit();
                  d.GoTo(a[0].AsInt(), a[1].AsInt(), a[2].AsInt());
                  // The returned Range is fixed at the selection after the move and does not
                  // follow later moves.
                  return TVariant(NewRangeObject(self.FLink, d.Selection()));
                })
        .Get("Information", {Arg("Type", VT_I4)},
             [](S &self, TMemberArgs &a) -> TVariant {
               long value = self.Read().Information(a[0].AsInt());
               // Whether the selection lies in a table is a Boolean; the rest are numbers.
               if (a[0].AsInt() == 12)
                 return TVariant(value != 0);
               return Long(value);
             })
        .Method("InsertAfter", {Arg("Text", VT_BSTR)},
                [](S &self, TMemberArgs &a) {
                  // Goes through Edit, so the insertion joins the open undo step.
                  self.Edit().InsertAfter(a[0].AsString());
                  return TVariant();
                })
        .Method("Delete",
                {Opt("Unit", VT_VARIANT, TVariant::Missing()), Opt("Count", VT_VARIANT, TVariant::Missing())},
                [](S &self, TMemberArgs &) { return Long(self.Edit().Delete()); })
        .Method("Copy", {}, [](S &self, TMemberArgs &) {
          // Copy only reads the document, so it opens no undo step.
          self.Read().Copy();
          return TVariant();
        });
  }
};

class FindObject : public TSelfDescribingObject<FindObject> {
public:
  explicit FindObject(std::shared_ptr<DocumentLink> link) : FLink(std::move(link)) {}

  static const TMemberTable<FindObject> &Members() {
    static const TMemberTable<FindObject> table = MakeTable();
    return table;
  }

private:
  std::shared_ptr<DocumentLink> FLink;

  static TMemberTable<FindObject> MakeTable() {
    return TMemberTable<FindObject>("Find")
        .Method("ClearFormatting", {},
                [](FindObject &self, TMemberArgs &) {
                  // Get rather than Edit, so ClearFormatting opens no undo step and queues no
                  // repaint.
                  self.FLink->Get().ClearFormatting();
                  return TVariant();
                })
        .Method("Execute",
                {Opt("FindText", VT_BSTR, ""), Opt("MatchCase", VT_BOOL, false),
                 Opt("MatchWholeWord", VT_BOOL, false), Opt("MatchWildcards", VT_BOOL, false),
                 Opt("MatchSoundsLike", VT_BOOL, false), Opt("MatchAllWordForms", VT_BOOL, false),
                 Opt("Forward", VT_BOOL, true), Opt("Wrap", VT_I4, std::int32_t(0)),
                 Opt("Format", VT_BOOL, false)},
                [](FindObject &self, TMemberArgs &a) {
                  // Arguments are copied by position into the request, from 0 (FindText) to 8
                  // (Format), in their declared order.
                  FindRequest r;
                  r.FindText = a[0].AsString();
                  r.MatchCase = a[1].AsBool();
                  r.MatchWholeWord = a[2].AsBool();
                  r.MatchWildcards = a[3].AsBool();
                  r.MatchSoundsLike = a[4].AsBool();
                  r.MatchAllWordForms = a[5].AsBool();
                  r.Forward = a[6].AsBool();
                  r.Wrap = a[7].AsInt();
                  r.Format = a[8].AsBool();
                  // The document's result returns as a variant; Found later reads the outcome back
                  // from the document.
                  return TVariant(self.FLink->Edit().Execute(r));
                })
        .Get("Found", {},
             [](FindObject &self, TMemberArgs &) { return TVariant(self.FLink->Get().Found()); });
  }
};

} // namespace

TComPtr<IDispatch> NewSelectionObject(std::shared_ptr<DocumentLink> link) {
  return TComPtr<IDispatch>(MakeComObject<SelectionObject>(std::move(link)).Get());
}

TComPtr<IDispatch> NewFindObject(std::shared_ptr<DocumentLink> link) {
  return TComPtr<IDispatch>(MakeComObject<FindObject>(std::move(link)).Get());
}

} // namespace document
