// The Application object, its Options, and objects that an add-in holds longer than the document.
#include "AutomationHost.h"

#include "../../../support/Raises.h"

#include <gtest/gtest.h>

// SmartCutPaste starts true and reads back what each put stored; the last put reaches the document
// itself, as Doc.SmartCutPaste shows. Name needs no setup, while asking for Documents raises
// EOleSysError.
TEST(ApplicationObject, OptionsSmartCutPasteIsStored) {
  AutomationHost host("Text.\r");
  EXPECT_EQ(host.App.Object("Options").Get("SmartCutPaste"), TVariant(true));
  host.App.Object("Options").Put("SmartCutPaste", false); // what the add-in does on connecting
  EXPECT_EQ(host.App.Object("Options").Get("SmartCutPaste"), TVariant(false));
  host.App.Object("Options").Put("SmartCutPaste", true); // and when it lets go
  EXPECT_EQ(host.Doc.SmartCutPaste(), true);
  EXPECT_EQ(host.App.Get("Name"), TVariant(document::ApplicationName));
  EXPECT_THROW(host.App.Get("Documents"), EOleSysError);
}

// Two Selection objects fetched one after the other share one selection and one search result. In
// "One IR£ two IR£." a search through first moves what second reads to 4, and the next one to 12.
// The third search finds nothing after 12 and does not wrap, so start stays 12 and Found reads
// false through either object.
TEST(ApplicationObject, SelectionAndFindKeepNoStateOfTheirOwn) {
  AutomationHost host("One IR£ two IR£.\r");
  TOleObject first = host.Sel();
  TOleObject second = host.Sel();
  first.Object("Find").Call("Execute", {}, {{"FindText", "IR£"}});
  EXPECT_EQ(second.Get("Start"), TVariant(std::int32_t(4)));
  EXPECT_EQ(host.Sel().Object("Find").Get("Found"), TVariant(true));
  second.Object("Find").Call("Execute", {}, {{"FindText", "IR£"}});
  EXPECT_EQ(first.Get("Start"), TVariant(std::int32_t(12)));
  second.Object("Find").Call("Execute", {}, {{"FindText", "IR£"}});
  EXPECT_EQ(first.Object("Find").Get("Found"), TVariant(false)); // the last search, whoever made it
  EXPECT_EQ(first.Get("Start"), TVariant(std::int32_t(12)));
}

// An add-in asks for the selection before each of its calls: the host hands out the same objects
// again instead of making new ones, and each still shows the document as it is now.
TEST(ApplicationObject, TheSelectionAndItsPartsAreHandedOutAgain) {
  AutomationHost host("One IR£ two.\r");
  struct Case {
    const char *What;
    std::function<TOleObject()> Fetch;
  } const cases[] = {
      {"Application.Selection", [&] { return host.Sel(); }},
      {"Application.Options", [&] { return host.App.Object("Options"); }},
      {"Selection.Find", [&] { return host.Sel().Object("Find"); }},
      {"Selection.Font", [&] { return host.Sel().Object("Font"); }},
      {"Selection.Characters", [&] { return host.Sel().Object("Characters"); }},
  };
  // Dispatch compares the interface pointers, so equal values mean the host handed back the very
  // same object.
  for (const Case &c : cases)
    EXPECT_EQ(c.Fetch().Dispatch(), c.Fetch().Dispatch()) << c.What;
  // A character asked for again is the same range; another character is another range.
  host.SetBounds(4, 7);
  // Item counts from 1 within the current selection: with bounds 4,7 over "IR£", item 2 is "R" at
  // 5 and item 3 is "£" at 6.
  auto item = [&](int index) { return host.Sel().Object("Characters").Object("Item", {std::int32_t(index)}); };
  EXPECT_EQ(item(2).Dispatch(), item(2).Dispatch());
  EXPECT_EQ(item(2).Object("Font").Dispatch(), item(2).Object("Font").Dispatch());
  TOleObject second = item(2);
  TOleObject third = item(3);
  EXPECT_NE(second.Dispatch(), third.Dispatch());
  EXPECT_EQ(second.Get("Text"), TVariant("R"));
  EXPECT_EQ(third.Get("Text"), TVariant("£"));
  EXPECT_EQ(item(2).Get("Start"), TVariant(std::int32_t(5)));
  // Bold is put while the selection is 4,7, so "IR£" turns bold. Read over 0,3 ("One") it gives 0,
  // and over 4,7 again it gives -1, the form in which booleans come back.
  TOleObject font = host.Sel().Object("Font");
  host.SetBounds(4, 7);
  font.Put("Bold", true);
  host.SetBounds(0, 3);
  EXPECT_EQ(font.Get("Bold"), TVariant(std::int32_t(0))) << "the font follows the selection";
  host.SetBounds(4, 7);
  EXPECT_EQ(font.Get("Bold"), TVariant(std::int32_t(-1)));
}

// Reads and Information never call BeforeChange. Find moves the selection, and it counts as a
// change just like a Start put, a move, an insert, a font put or a delete, and each of them calls
// it exactly once. The cases run in order on one host, so Delete acts on the selection the earlier
// cases left.
TEST(ApplicationObject, ChangesAreAnnouncedBeforeTheyHappen) {
  AutomationHost host("One IR£ two.\r");
  int announced = 0;
  host.Link->BeforeChange = [&] { ++announced; };
  struct Case {
    const char *What;
    std::function<void()> Call;
    bool Changes;
  } const cases[] = {
      {"Start read", [&] { host.Sel().Get("Start"); }, false},
      {"Text read", [&] { host.Sel().Get("Text"); }, false},
      {"Information", [&] { host.Sel().Get("Information", {std::int32_t(10)}); }, false},
      {"Font read", [&] { host.Sel().Object("Font").Get("Bold"); }, false},
      {"Find",
       [&] {
         host.Sel().Object("Find").Call("Execute", {}, {{"FindText", "two"}});
       },
       true},
      {"Start put", [&] { host.Sel().Put("Start", std::int32_t(1)); }, true},
      {"MoveRight", [&] { host.Sel().Call("MoveRight"); }, true},
      {"InsertAfter", [&] { host.Sel().Call("InsertAfter", {"x"}); }, true},
      {"Font put", [&] { host.Sel().Object("Font").Put("Bold", true); }, true},
      {"Delete", [&] { host.Sel().Call("Delete"); }, true},
  };
  for (const Case &c : cases) {
    // Reset per case so that each count belongs to that one call alone.
    announced = 0;
    c.Call();
    EXPECT_EQ(announced, c.Changes ? 1 : 0) << c.What;
  }
}

// Every object is taken while the document is open. Close then cuts them off, and reset frees the
// host, whose destructor closes the link once more. Every later call must raise the closed message
// instead of reaching freed memory.
TEST(ApplicationObject, ObjectsThatOutliveTheirDocumentAnswerAnError) {
  auto host = std::make_unique<AutomationHost>("Rate IR£ 5.\r");
  host->SetBounds(5, 8);
  TOleObject app = host->App;
  TOleObject sel = host->Sel();
  TOleObject find = sel.Object("Find");
  TOleObject font = sel.Object("Font");
  TOleObject characters = sel.Object("Characters");
  TOleObject item = characters.Object("Item", {std::int32_t(1)});
  TOleObject options = app.Object("Options");
  host->Link->Close(); // the document closes
  host.reset();        // and its memory is gone
  struct Case {
    const char *What;
    std::function<void()> Call;
  } const cases[] = {
      {"Application.Selection", [&] { app.Object("Selection"); }},
      {"Application.Options", [&] { app.Object("Options"); }},
      {"Options.SmartCutPaste", [&] { options.Put("SmartCutPaste", true); }},
      {"Selection.Start", [&] { sel.Get("Start"); }},
      {"Selection.InsertAfter", [&] { sel.Call("InsertAfter", {"x"}); }},
      {"Selection.Copy", [&] { sel.Call("Copy"); }},
      {"Find.Execute",
       [&] {
         find.Call("Execute", {}, {{"FindText", "IR"}});
       }},
      {"Find.Found", [&] { find.Get("Found"); }},
      {"Font.Superscript", [&] { font.Put("Superscript", true); }},
      {"Characters.Item", [&] { characters.Object("Item", {std::int32_t(1)}); }},
      {"Range.Font", [&] { item.Object("Font"); }},
  };
  for (const Case &c : cases) {
    EXPECT_TRUE(Raises<EOleSysError>(c.Call, "The document this object belongs to has been closed"))
        << c.What;
  }
  EXPECT_EQ(app.Get("Name"), TVariant(document::ApplicationName)); // needs no document
}
