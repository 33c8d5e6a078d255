/*
 * Checks the JSON reader and writers. ParseJson builds a TJsonValue tree whose object members keep
 * their written order and whose integers stay exact int64 values. Bad text raises EJsonError
 * naming the line and column, counted from 1. JsonQuote and JsonNumber write text that ParseJson
 * reads back to the same value.
 */
#include "sysutils/Json.h"

#include <gtest/gtest.h>

#include "../../support/Raises.h"

namespace {

TEST(Json, ReadsNestedDocumentsInWrittenOrder) {
  TJsonValue doc = ParseJson(R"( {"b": [1, -2.5e3, true, null], "a": {"t": "x\u00e9\ud83d\ude00\n"}} )");
  ASSERT_EQ(doc.Members().size(), 2u);
  // "b" stays first even though "a" would sort before it.
  EXPECT_EQ(doc.Members()[0].first, "b");
  const auto &items = doc.Find("b")->Items();
  EXPECT_EQ(items[0].AsInt64(), 1);
  EXPECT_DOUBLE_EQ(items[1].AsDouble(), -2500.0);
  EXPECT_TRUE(items[2].AsBoolean());
  EXPECT_TRUE(items[3].IsNull());
  EXPECT_EQ(doc.Find("a")->Find("t")->AsString(), "x\xC3\xA9\xF0\x9F\x98\x80\n");
  EXPECT_EQ(doc.Find("missing"), nullptr);
}

TEST(Json, KeepsLargeIntegersExact) {
  TJsonValue doc = ParseJson("[9223372036854775807, -9223372036854775808]");
  EXPECT_EQ(doc.Items()[0].AsInt64(), INT64_MAX);
  EXPECT_EQ(doc.Items()[1].AsInt64(), INT64_MIN);
  EXPECT_THROW(ParseJson("9223372036854775808").AsInt64(), EJsonError);
  EXPECT_THROW(ParseJson("1.5").AsInt64(), EJsonError);
}

TEST(Json, RefusesBadDocumentsWithThePlace) {
  struct Case {
    const char *text;
    const char *message;
  };
  // The column points at the offending character. In "[01]" the number ends after its leading
  // zero, so the '1' at column 3 is where ']' was due.
  const Case cases[] = {
      {"", "line 1, column 1: unexpected end of text"},
      {"{\"a\" 1}", "line 1, column 6: expected ':'"},
      {"[1,\n 2,]", "line 2, column 4: expected a digit"},
      {"[01]", "line 1, column 3: expected ']'"},
      {"\"abc", "line 1, column 5: unterminated text"},
      {"\"a\tb\"", "line 1, column 3: control character in text"},
      {"\"\\ud800\"", "line 1, column 8: unpaired surrogate"},
      {"[1] 2", "line 1, column 5: unexpected text after the document"},
      {"tru", "line 1, column 1: unknown word"},
      {"{1:2}", "line 1, column 2: expected a member name"},
      {"[\"1\xc0\xb1\"]", "line 1, column 4: not valid UTF-8"},    // an overlong "1" is no digit
      {"\n\"\xed\xa0\x80\"", "line 2, column 2: not valid UTF-8"}, // a surrogate
      {"\"ab\xe2\x82\"", "line 1, column 4: not valid UTF-8"},     // a cut sequence
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_TRUE(Raises<EJsonError>([&] { ParseJson(c.text); }, c.message));
  }
}

TEST(Json, RefusesDeepNesting) {
  std::string deep(100, '[');
  deep += std::string(100, ']');
  // 100 levels are refused and 60 accepted, so the limit lies between the two.
  EXPECT_THROW(ParseJson(deep), EJsonError);
  std::string fine(60, '[');
  fine += std::string(60, ']');
  EXPECT_NO_THROW(ParseJson(fine));
}

TEST(Json, WritesTextsAndNumbersThatReadBack) {
  EXPECT_EQ(JsonQuote("a\"b\\c\n\x01"), "\"a\\\"b\\\\c\\n\\u0001\"");
  const double values[] = {0.1, 1.0 / 3, 0.787564, 1e300, -5e-324, 126.97380271};
  for (double v : values) {
    SCOPED_TRACE(v);
    // Equality is exact: each double, down to -5e-324, must come back bit for bit from the text
    // JsonNumber writes.
    EXPECT_EQ(ParseJson(JsonNumber(v)).AsDouble(), v);
  }
  EXPECT_EQ(JsonNumber(2.0), "2");
  // 1.0 / 0.0 is infinity, which JSON has no number for, so JsonNumber raises.
  EXPECT_THROW(JsonNumber(1.0 / 0.0), EJsonError);
}

} // namespace
