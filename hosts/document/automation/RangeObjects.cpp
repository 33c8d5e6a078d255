/*
 * Builds the automation objects Font, Range and Characters. Each holds the DocumentLink plus at
 * most a range, and reads the document through the link at every call, so a closed document raises
 * E_FAIL. Each class builds its member table once, as a static, and calls are dispatched by name
 * through it. Range hands out one Font over its fixed range. Characters keeps the last Range it
 * made and returns it again when the same character is asked for. Font and Text check a fixed
 * range against the story's size first, since the story may have shrunk after the range was made.
 */
#include "document/automation/RangeObjects.h"

#include "com/OleErrors.h"
#include "com/SelfDescribingObject.h"

#include <utility>

namespace document {

namespace {

// A Boolean font property: read as True (-1), False (0) or mixed (9999999); any non-zero value
// written sets it, as the word processor takes True.
struct FlagMember {
  const char *Name;
  FontFlag Flag;
};
// Each entry yields a Get and a Put of that name in FontObject's table, differing only in the
// FontFlag passed to the document.
constexpr FlagMember FlagMembers[] = {
    {"Bold", FontFlag::Bold},
    {"Italic", FontFlag::Italic},
    {"StrikeThrough", FontFlag::StrikeThrough},
    {"SmallCaps", FontFlag::SmallCaps},
    {"Superscript", FontFlag::Superscript},
    {"Subscript", FontFlag::Subscript},
};

class FontObject : public TSelfDescribingObject<FontObject> {
public:
  // An empty range means the selection, read anew at each call.
  FontObject(std::shared_ptr<DocumentLink> link, std::optional<TextRange> range)
      : FLink(std::move(link)), FRange(range) {}

  static const TMemberTable<FontObject> &Members() {
    static const TMemberTable<FontObject> table = MakeTable();
    return table;
  }

private:
  std::shared_ptr<DocumentLink> FLink;
  std::optional<TextRange> FRange;

  // A fixed range may lie past the end after the text before it was deleted.
  TextRange RangeIn(const Document &document) const {
    if (!FRange)
      return document.Selection();
    // End equal to Size passes, so a range may end exactly at the story's end; only an End beyond
    // it is refused.
    if (FRange->End > document.GetStory().Size())
      throw EOleSysError(E_FAIL, "The range lies past the end of the document");
    return *FRange;
  }

  static TMemberTable<FontObject> MakeTable() {
    auto table = TMemberTable<FontObject>("Font")
                     .Get("Name", {},
                          [](FontObject &self, TMemberArgs &) {
                            const Document &d = self.FLink->Get();
                            // Get rather than Edit: reading opens no undo step and schedules no
                            // repaint.
                            return TVariant(d.FontName(self.RangeIn(d)));
                          })
                     .Put("Name", {},
                          [](FontObject &self, TMemberArgs &a) {
                            // Edit runs before RangeIn, so BeforeChange fires even when the range
                            // is then refused.
                            Document &d = self.FLink->Edit();
                            d.SetFontName(self.RangeIn(d), a[0].AsString());
                            return TVariant();
                          })
                     .Get("Underline", {},
                          [](FontObject &self, TMemberArgs &) {
                            const Document &d = self.FLink->Get();
                            // Returned as a 32-bit integer, matching the VT_I4 that automation
                            // callers expect.
                            return TVariant(static_cast<std::int32_t>(d.Underline(self.RangeIn(d))));
                          })
                     .Put("Underline", {}, [](FontObject &self, TMemberArgs &a) {
                       Document &d = self.FLink->Edit();
                       // The caller's integer is passed to the document as given.
                       d.SetUnderline(self.RangeIn(d), a[0].AsInt());
                       return TVariant();
                     });
    // Adds twelve members, a Get and a Put for each of the six flags.
    for (const FlagMember &m : FlagMembers) {
      // Captured by value, so each lambda carries its own flag.
      FontFlag flag = m.Flag;
      // The table adds in place: the result is the same table.
      std::move(table)
          .Get(m.Name, {},
               [flag](FontObject &self, TMemberArgs &) {
                 const Document &d = self.FLink->Get();
                 return TVariant(static_cast<std::int32_t>(d.FontFlagValue(self.RangeIn(d), flag)));
               })
          .Put(m.Name, {}, [flag](FontObject &self, TMemberArgs &a) {
            Document &d = self.FLink->Edit();
            d.SetFontFlag(self.RangeIn(d), flag, a[0].AsInt() != 0);
            return TVariant();
          });
    }
    return table;
  }
};

class RangeObject : public TSelfDescribingObject<RangeObject> {
public:
  RangeObject(std::shared_ptr<DocumentLink> link, TextRange range) : FLink(std::move(link)), FRange(range) {}

  static const TMemberTable<RangeObject> &Members() {
    static const auto table =
        TMemberTable<RangeObject>("Range")
            .Get("Start", {},
                 [](RangeObject &self, TMemberArgs &) {
                   // Start needs nothing from the document, yet the link is checked so that a
                   // closed document still raises E_FAIL.
                   self.FLink->Get();
                   return TVariant(static_cast<std::int32_t>(self.FRange.Start));
                 })
            .Get("End", {},
                 [](RangeObject &self, TMemberArgs &) {
                   // Same link check as Start, for the same reason.
                   self.FLink->Get();
                   return TVariant(static_cast<std::int32_t>(self.FRange.End));
                 })
            .Get("Text", {},
                 [](RangeObject &self, TMemberArgs &) {
                   const Document &d = self.FLink->Get();
                   // Same bound as RangeIn: End may equal Size, but not exceed it.
                   if (self.FRange.End > d.GetStory().Size())
                     throw EOleSysError(E_FAIL, "The range lies past the end of the document");
                   return TVariant(d.TextOf(self.FRange));
                 })
            .Get("Font", {}, [](RangeObject &self, TMemberArgs &) {
              self.FLink->Get();
              // Made on the first request and reused, so repeated Font calls on one Range return
              // the same object.
              if (!self.FFont)
                self.FFont = NewFontObject(self.FLink, self.FRange);
              return TVariant(self.FFont);
            });
    return table;
  }

private:
  std::shared_ptr<DocumentLink> FLink;
  TextRange FRange;
  TComPtr<IDispatch> FFont; // the font of the same fixed range: one serves every call
};

class CharactersObject : public TSelfDescribingObject<CharactersObject> {
public:
  explicit CharactersObject(std::shared_ptr<DocumentLink> link) : FLink(std::move(link)) {}

  static const TMemberTable<CharactersObject> &Members() {
    static const auto table =
        TMemberTable<CharactersObject>("Characters")
            .Method("Item", {Arg("Index", VT_I4)},
                    [](CharactersObject &self, TMemberArgs &a) {
                      // Character turns the index into a range; any error it raises reaches the
                      // caller before the cache is touched.
                      TextRange r = self.FLink->Get().Character(a[0].AsInt());
                      // A range is fixed once made: asked for the same character again (the
                      // number reader asks about one digit several times), the last one serves.
                      if (!self.FLastItem || self.FLastRange.Start != r.Start || self.FLastRange.End != r.End) {
                        self.FLastItem = NewRangeObject(self.FLink, r);
                        self.FLastRange = r;
                      }
                      return TVariant(self.FLastItem);
                    })
            .Get("Count", {}, [](CharactersObject &self, TMemberArgs &) {
              // Counted from the document at each call, so the count follows the current
              // selection.
              return TVariant(static_cast<std::int32_t>(self.FLink->Get().CharacterCount()));
            });
    return table;
  }

private:
  std::shared_ptr<DocumentLink> FLink;
  TComPtr<IDispatch> FLastItem;
  TextRange FLastRange{};
};

} // namespace

TComPtr<IDispatch> NewFontObject(std::shared_ptr<DocumentLink> link, std::optional<TextRange> range) {
  return TComPtr<IDispatch>(MakeComObject<FontObject>(std::move(link), range).Get());
}

TComPtr<IDispatch> NewRangeObject(std::shared_ptr<DocumentLink> link, TextRange range) {
  return TComPtr<IDispatch>(MakeComObject<RangeObject>(std::move(link), range).Get());
}

TComPtr<IDispatch> NewCharactersObject(std::shared_ptr<DocumentLink> link) {
  return TComPtr<IDispatch>(MakeComObject<CharactersObject>(std::move(link)).Get());
}

} // namespace document
