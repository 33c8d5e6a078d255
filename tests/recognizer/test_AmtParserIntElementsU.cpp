// The integer and separator elements: what they take, when they finish, and the grouping check.
#include <gtest/gtest.h>

#include "recognizer/AmtParserIntElementsU.h"
#include "recognizer/AmtParserNumbersU.h"
#include "sysutils/Encoding.h"

namespace {

using enum TAmtMatchState;

// Offers the characters of text in scan order, then the end-of-text character.
TAmtMatchState FeedAll(TAmtFormatElement &element, std::u32string text, std::uint8_t direction) {
  // Scanning backward the element receives the text from its last character to its first, so the
  // reversed copy offers the characters in the order a backward scan meets them.
  if (direction == AmtBackward)
    text.assign(text.rbegin(), text.rend());
  // The same element is fed several texts in a row, so Reset clears what the last text left behind
  // before the first character.
  element.Reset();
  // The appended zero is the end-of-text character. It gives an element that is still taking at
  // the end of the text one more character to finish on, which is how "1234" ends in msDone rather
  // than msTaking.
  for (char32_t ch : text + char32_t(0)) {
    element.Feed(ch);
    // Feeding stops at the first state other than msTaking, so no character after the one that
    // finished or failed the element is offered.
    if (element.State != msTaking)
      break;
  }
  return element.State;
}

TEST(AmtFEFrmtInt, GroupingCheck) {
  struct Case {
    std::u32string Text;
    std::uint8_t Direction;
    TAmtMatchState State;
    std::u32string Data; // after the check
  };
  // Each group to the right of a separator must hold a multiple of three digits, while the
  // leftmost group may hold any number. A separator at the side opposite the scan start is dropped
  // from Data. A separator at the side where the scan began fails the element.
  const Case cases[] = {
      {U"1,234", AmtForward, msDone, U"1,234"},
      {U"1234", AmtForward, msDone, U"1234"},
      {U"1,234,", AmtForward, msDone, U"1,234"},     // left to the text after it
      {U"1,234,", AmtBackward, msFailed, U"1,234,"}, // the side where the scan began
      {U",1,234", AmtBackward, msDone, U"1,234"},    // left to the text before it
      {U",1,234", AmtForward, msFailed, U",1,234"},
      {U"1,,000", AmtForward, msDone, U"1,,000"}, // an empty group is a multiple of three
      {U"1,23", AmtForward, msFailed, U"1,23"},
      {U"1,2345", AmtForward, msFailed, U"1,2345"},
      {U"12345,678", AmtForward, msDone, U"12345,678"},
      {U"1,000000", AmtBackward, msDone, U"1,000000"},
      {U",", AmtForward, msFailed, U""},
      {U",", AmtBackward, msFailed, U","},
  };
  TAmtNumberParser parser;
  for (const Case &c : cases) {
    SCOPED_TRACE("data \"" + U32ToUtf8(c.Text) + "\" direction " + std::to_string(c.Direction));
    // The empty text only sets the parser's direction, which the grouping check follows. FeedAll
    // reverses the characters separately.
    parser.SetText(U"", c.Direction);
    TAmtFEFrmtInt element(&parser);
    EXPECT_EQ(FeedAll(element, c.Text, c.Direction), c.State);
    EXPECT_EQ(element.Data(), c.Data);
  }
}

TEST(AmtIntegerElements, WhatEachTakes) {
  struct Case {
    std::string Element;
    std::u32string Text;
    TAmtMatchState State;
    std::u32string Data;
  };
  // A decimal separator takes exactly one character, so ".." keeps a single ".". The optional
  // separator finishes with empty Data when no separator comes.
  const Case cases[] = {
      {"digits", U"123x", msDone, U"123"},      {"digits", U"x", msFailed, U""},
      {"digits", U"", msFailed, U""},           {"superscript", U"42", msDone, U"42"},
      {"decimal", U".5", msDone, U"."},         {"decimal", U"5", msFailed, U""},
      {"decimal", U"..", msDone, U"."},         {"optional decimal", U"5", msDone, U""},
      {"optional decimal", U".", msDone, U"."},
  };
  TAmtNumberParser parser;
  parser.SetText(U"", AmtForward);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Element + " \"" + U32ToUtf8(c.Text) + "\"");
    std::unique_ptr<TAmtFormatElement> element;
    if (c.Element == "digits")
      element = std::make_unique<TAmtFEInt>(&parser);
    else if (c.Element == "superscript")
      element = std::make_unique<TAmtFESuperscriptInt>(&parser);
    else if (c.Element == "decimal")
      element = std::make_unique<TAmtDecimalSeparator>(&parser);
    else
      element = std::make_unique<TAmtOptinalDecimalSeparator>(&parser);
    EXPECT_EQ(FeedAll(*element, c.Text, AmtForward), c.State);
    EXPECT_EQ(element->Data(), c.Data);
  }
}

TEST(AmtIntegerElements, ValueReadsTheDigitsAsA64BitInteger) {
  TAmtNumberParser parser;
  parser.SetText(U"", AmtForward);
  // FeedAll resets the element, so the same grouped element can read a second number.
  TAmtFEFrmtInt grouped(&parser);
  // 9,223,372,036,854,775,807 is the largest signed 64-bit value. The next text is one more, which
  // Value must reject with EConvertError instead of wrapping around.
  FeedAll(grouped, U"9,223,372,036,854,775,807", AmtForward);
  EXPECT_EQ(grouped.Value(), 9223372036854775807LL);
  FeedAll(grouped, U"9,223,372,036,854,775,808", AmtForward);
  EXPECT_THROW(grouped.Value(), EConvertError);
  TAmtFEInt digits(&parser);
  // Leading zeros do not change the value: "000042" reads as 42.
  FeedAll(digits, U"000042", AmtForward);
  EXPECT_EQ(digits.Value(), 42);
}

} // namespace
