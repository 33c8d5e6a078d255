// The client dataset in memory: cursor, states, editing, locate, indexes, before-post, fields.
#include <gtest/gtest.h>

#include "dataset/ClientDataSet.h"
#include "../../support/MessageOf.h"
#include "dataset/DataSource.h"
#include "sysutils/FloatParse.h"

#include <cmath>
#include <limits>

namespace {

// A unit table with the rows given as name, value, symbol.
struct TUnit {
  const char *Name;
  double Value;
  const char *Text;
};

// Defines three fields, creates the in-memory dataset, then appends and posts each unit in order.
// With no units the dataset is created and left empty.
void MakeUnits(TClientDataSet &cds, std::initializer_list<TUnit> units) {
  // Field definitions must come before CreateDataSet; without them it raises, as
  // ClosedDataSetRefusesWork shows.
  cds.FieldDefs().Add("Name", TFieldType::ftString, 40);
  cds.FieldDefs().Add("Value", TFieldType::ftCurrency);
  // Text holds at most 14 characters; longer symbols would be cut, as
  // TextIsCutToTheFieldSizeInCharacters shows for a smaller size.
  cds.FieldDefs().Add("Text", TFieldType::ftString, 14);
  cds.CreateDataSet();
  for (const TUnit &unit : units) {
    // Append enters dsInsert with a blank record; Post stores it and returns to dsBrowse with the
    // cursor on the posted row.
    cds.Append();
    cds.FieldByName("Name").SetAsString(unit.Name);
    cds.FieldByName("Value").SetAsFloat(unit.Value);
    cds.FieldByName("Text").SetAsString(unit.Text);
    cds.Post();
  }
}

// Walks First to Eof in the order of the active index, joining Name/Text pairs with commas; a null
// Text shows as an empty part, as in "C/". The walk leaves the cursor at Eof.
std::string Names(TClientDataSet &cds) {
  std::string names;
  for (cds.First(); !cds.Eof(); cds.Next())
    names += (names.empty() ? "" : ",") + cds.FieldByName("Name").AsString() + "/" +
             cds.FieldByName("Text").AsString();
  return names;
}

TEST(ClientDataSet, CursorWalksBothWaysAndStopsAtTheEnds) {
  TClientDataSet cds;
  MakeUnits(cds, {{"a", 1, "x"}, {"b", 2, "y"}, {"c", 3, "z"}});
  cds.First();
  // First sets Bof; the next move clears it.
  EXPECT_TRUE(cds.Bof());
  EXPECT_FALSE(cds.Eof());
  EXPECT_EQ(cds.RecNo(), 1);
  cds.Next();
  cds.Next();
  EXPECT_EQ(cds.RecNo(), 3);
  EXPECT_FALSE(cds.Eof());
  // Past the end the cursor stays on the last row, so the fields still read "c".
  cds.Next(); // past the last row: Eof, still on it
  EXPECT_TRUE(cds.Eof());
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "c");
  cds.Last();
  // Two Priors from row 3 reach row 1 without setting Bof; only a Prior attempted on row 1 sets
  // it, just as Next does at the end.
  cds.Prior();
  cds.Prior();
  EXPECT_EQ(cds.RecNo(), 1);
  EXPECT_FALSE(cds.Bof());
  cds.Prior();
  EXPECT_TRUE(cds.Bof());
  EXPECT_EQ(cds.RecordCount(), 3);
  // SetRecNo counts from 1 in the current order.
  cds.SetRecNo(2);
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "b");
}

TEST(ClientDataSet, EmptyTableIsAtBothEnds) {
  TClientDataSet cds;
  // With no rows both flags hold, RecNo is 0 and fields read as null.
  MakeUnits(cds, {});
  EXPECT_TRUE(cds.Eof());
  EXPECT_TRUE(cds.Bof());
  EXPECT_EQ(cds.RecNo(), 0);
  EXPECT_TRUE(cds.FieldByName("Name").IsNull());
  EXPECT_EQ(MessageOf([&] { cds.Delete(); }),
            "Cannot perform this operation on an empty dataset");
}

TEST(ClientDataSet, CaseInsensitiveIndexOrdersStablyAndNaturalOrderReturns) {
  TClientDataSet cds;
  MakeUnits(cds, {{"b", 1, "2"}, {"A", 1, "1"}, {"c", 1, "1"}, {"a", 1, "0"}, {"B", 1, "2"}});
  // "Name;Text" lists two key fields separated by a semicolon, so Text breaks ties ignoring case:
  // a/0 comes before A/1.
  cds.AddIndex("Name", "Name;Text", ixCaseInsensitive);
  cds.SetIndexName("Name");
  // "b" and "B" are equal keys: they keep their stored order.
  EXPECT_EQ(Names(cds), "a/0,A/1,b/2,B/2,c/1");
  // An empty index name returns to the order in which rows were stored.
  cds.SetIndexName("");
  EXPECT_EQ(Names(cds), "b/2,A/1,c/1,a/0,B/2");
  // Without ixCaseInsensitive every upper-case letter sorts before every lower-case one, so A and
  // B come before a.
  cds.AddIndex("Exact", "Name");
  cds.SetIndexName("Exact");
  EXPECT_EQ(Names(cds), "A/1,B/2,a/0,b/2,c/1");
}

// Unit names are in the languages of the data files: their accented letters fold and sort with
// the base letter, so a French or Swedish name is found and listed where its readers look.
TEST(ClientDataSet, CaseInsensitiveIndexAndLocateKnowTheDataFilesLetters) {
  TClientDataSet cds;
  MakeUnits(cds, {{"zed", 1, "z"}, {"Öre", 1, "o"}, {"Éclat", 1, "e"}, {"Euro", 1, "E"}, {"Ångström", 1, "a"}});
  cds.AddIndex("Name", "Name", ixCaseInsensitive);
  cds.SetIndexName("Name");
  // Accented letters sort with their base letter: Å with A, Éclat before Euro because c is before
  // u, and Öre with O.
  EXPECT_EQ(Names(cds), "Ångström/a,Éclat/e,Euro/E,Öre/o,zed/z");
  struct Case {
    const char *Name;
    TLocateOptions Options;
    const char *Found; // "" when not found
  };
  // Without loCaseInsensitive the lower-case accented name does not match its capital form. An
  // unaccented name never matches an accented one, even ignoring case. loPartialKey matches a
  // prefix.
  const Case cases[] = {
      {"éclat", loCaseInsensitive, "Éclat"},
      {"ÖRE", loCaseInsensitive, "Öre"},
      {"ångSTRÖM", loCaseInsensitive, "Ångström"},
      {"éc", loCaseInsensitive | loPartialKey, "Éclat"},
      {"éclat", 0, ""},
      {"eclat", loCaseInsensitive, ""}, // an accent is not a case
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    // Each search starts on row 5, which is "zed" in the Name index; a failed Locate leaves the
    // cursor there, hence the expected "zed".
    cds.SetRecNo(5);
    // *c.Found != 0 tests for a non-empty expected name.
    EXPECT_EQ(cds.Locate("Name", TVarValue(c.Name), c.Options), *c.Found != 0);
    EXPECT_EQ(cds.FieldByName("Name").AsString(), *c.Found != 0 ? c.Found : "zed");
  }
}

TEST(ClientDataSet, IndexDefinitionsCanAllBeDeletedByName) {
  TClientDataSet cds;
  MakeUnits(cds, {{"b", 1, "x"}, {"a", 2, "y"}});
  cds.AddIndex("Name", "Name", ixCaseInsensitive);
  cds.AddIndex("Value", "Value", ixDescending);
  cds.SetIndexName("Value");
  // Index names are compared ignoring case, so "name" clashes with "Name".
  EXPECT_EQ(MessageOf([&] { cds.AddIndex("name", "Text"); }), "Index 'name' already exists");
  EXPECT_EQ(MessageOf([&] { cds.AddIndex("Bad", "Name;Missing"); }), "Field 'Missing' not found");
  EXPECT_EQ(MessageOf([&] { cds.SetIndexName("Other"); }), "Index 'Other' not found");
  // Deleting the first index until none remain also removes the active index "Value"; IndexName
  // becomes empty and the order returns to b before a.
  while (cds.IndexDefs().Count() > 0)
    cds.DeleteIndex(cds.IndexDefs().Items(0).Name);
  EXPECT_EQ(cds.IndexName(), "");
  EXPECT_EQ(Names(cds), "b/x,a/y");
}

TEST(ClientDataSet, ChangingTheIndexKeepsTheCurrentRow) {
  TClientDataSet cds;
  MakeUnits(cds, {{"c", 1, "x"}, {"a", 2, "y"}, {"b", 3, "z"}});
  cds.AddIndex("Name", "Name");
  cds.SetRecNo(1); // "c"
  // Switching the index keeps the current row; in Name order "c" is third, so RecNo becomes 3.
  cds.SetIndexName("Name");
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "c");
  EXPECT_EQ(cds.RecNo(), 3);
}

TEST(ClientDataSet, PostedRowsTakeTheirIndexPositionAndTheCursorFollows) {
  TClientDataSet cds;
  MakeUnits(cds, {{"b", 1, "x"}, {"d", 2, "y"}});
  cds.AddIndex("Name", "Name", ixCaseInsensitive);
  cds.SetIndexName("Name");
  cds.Append();
  EXPECT_EQ(cds.State(), TDataSetState::dsInsert);
  cds.FieldByName("Name").SetAsString("C");
  // Post places "C" between "b" and "d" in the index, and the cursor follows it to RecNo 2.
  cds.Post();
  EXPECT_EQ(cds.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(cds.RecNo(), 2);
  // The first row "b" is renamed "e" and moves to the end, so RecNo becomes 3.
  cds.First();
  cds.Edit();
  cds.FieldByName("Name").SetAsString("e");
  cds.Post();
  EXPECT_EQ(cds.RecNo(), 3);
  EXPECT_EQ(Names(cds), "C/,d/y,e/x");
  cds.SetIndexName("");
  // Stored order keeps the renamed first row, then "d", then the appended "C".
  EXPECT_EQ(Names(cds), "e/x,d/y,C/");
}

TEST(ClientDataSet, CancelDropsTheEditAndDeleteRemovesTheRow) {
  TClientDataSet cds;
  MakeUnits(cds, {{"a", 1, "x"}, {"b", 2, "y"}, {"c", 3, "z"}});
  cds.SetRecNo(2);
  cds.Edit();
  cds.FieldByName("Name").SetAsString("changed");
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "changed");
  // Cancel restores the stored values of the edited row.
  cds.Cancel();
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "b");
  cds.Append();
  // Cancelling an append stores nothing, so the count stays 3.
  cds.Cancel();
  EXPECT_EQ(cds.RecordCount(), 3);
  // Deleting row 2 moves to the next row "c"; deleting "c", the last row, moves back to "a".
  cds.Delete();
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "c");
  cds.Delete();
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "a");
  EXPECT_EQ(cds.RecordCount(), 1);
  cds.EmptyDataSet();
  EXPECT_EQ(cds.RecordCount(), 0);
}

TEST(ClientDataSet, BeforePostAbortLeavesTheRecordBeingEdited) {
  TClientDataSet cds;
  MakeUnits(cds, {{"a", 1, "x"}});
  // BeforePost runs before the record is stored; Abort throws EAbort out of Post, the state stays
  // dsInsert and no row is added.
  cds.BeforePost = [](TClientDataSet &dataSet) {
    if (dataSet.FieldByName("Name").IsNull())
      Abort();
  };
  cds.Append();
  EXPECT_THROW(cds.Post(), EAbort);
  EXPECT_EQ(cds.State(), TDataSetState::dsInsert);
  EXPECT_EQ(cds.RecordCount(), 1);
  // The same pending record can still be filled and posted.
  cds.FieldByName("Name").SetAsString("b");
  cds.Post();
  EXPECT_EQ(cds.RecordCount(), 2);
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "b");
}

TEST(ClientDataSet, LocateFindsByOneOrMoreFields) {
  TClientDataSet cds;
  MakeUnits(cds, {{"Euro", 1, "EUR"}, {"Irish Pound", 0.787564, "IR"}, {"euro", 2, "e"}});
  struct Case {
    const char *Fields;
    std::vector<TVarValue> Values;
    TLocateOptions Options;
    int RecNo; // 0: not found, the cursor stays
  };
  // Every case starts on row 2. Without options "euro" matches only row 3, while ignoring case the
  // first match in order, row 1, wins. Both fields must match in the two-field case, which finds
  // euro/e on row 3. Value 2 finds row 3, and loPartialKey lets "Iri" match Irish Pound as a
  // prefix.
  const Case cases[] = {
      {"Name", {"euro"}, 0, 3},
      {"Name", {"EURO"}, loCaseInsensitive, 1},
      {"Name", {"EURO"}, 0, 0},
      {"Name;Text", {"euro", "E"}, loCaseInsensitive, 3},
      {"Value", {0.787564}, 0, 2},
      {"Value", {2}, 0, 3},
      {"Name", {"Iri"}, loPartialKey, 2},
      {"Name", {"Iri"}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.Fields) + "=" + c.Values[0].AsString());
    cds.SetRecNo(2);
    EXPECT_EQ(cds.Locate(c.Fields, c.Values, c.Options), c.RecNo != 0);
    EXPECT_EQ(cds.RecNo(), c.RecNo != 0 ? c.RecNo : 2);
  }
}

// What a grid does to paint rows: read them where they are, while the form's cursor stays put.
TEST(ClientDataSet, RowsAreReadInPlaceWithoutMovingTheCursor) {
  TClientDataSet cds;
  MakeUnits(cds, {{"Euro", 1, "EUR"}, {"Irish Pound", 0.787564, "IR"}, {"dollar", 2.5, "$"}});
  cds.SetRecNo(2);
  cds.Edit();
  // Clear makes row 2's Text null, which RowIsNull(2, 2) checks later.
  cds.FieldByName("Text").Clear();
  cds.Post();
  // The index is added but not made active, so the first reads use stored order.
  cds.AddIndex("Name", "Name", ixCaseInsensitive);
  int scrolls = 0;
  int notices = 0;
  // These counters catch any scroll or data-change notice; they are reset after Last, so only the
  // row reads below count.
  cds.AfterScroll = [&](TClientDataSet &) { ++scrolls; };
  TDataSource source(&cds);
  source.OnDataChange = [&](TDataSource &, TField *) { ++notices; };
  cds.Last();
  scrolls = notices = 0;

  // Rows are numbered from 1 and fields indexed from 0: Name is 0, Value 1 and Text 2.
  EXPECT_EQ(cds.RowText(1, 0), "Euro");
  EXPECT_EQ(cds.RowText(2, 1), "0.787564");
  EXPECT_EQ(cds.RowValue(3, 1).AsFloat(), 2.5);
  EXPECT_EQ(cds.RowValue(3, 2).AsString(), "$");
  EXPECT_TRUE(cds.RowIsNull(2, 2));
  EXPECT_EQ(cds.RowText(2, 2), "");
  EXPECT_TRUE(cds.RowValue(2, 2).IsNull());
  EXPECT_FALSE(cds.RowIsNull(2, 0));
  EXPECT_EQ(cds.RecNo(), 3);
  EXPECT_TRUE(cds.Eof()) << "the cursor stays at the end";
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "dollar") << "the fields read the current row again";
  // Zero shows the reads neither moved the cursor nor notified the data source.
  EXPECT_EQ(scrolls + notices, 0);

  // Once the index is active, record numbers follow it: dollar, Euro, Irish Pound, ignoring case.
  cds.SetIndexName("Name");
  EXPECT_EQ(cds.RowText(1, 0) + "," + cds.RowText(2, 0) + "," + cds.RowText(3, 0),
            "dollar,Euro,Irish Pound")
      << "rows count in the order of the active index";

  cds.SetRecNo(2);
  cds.Edit();
  // The edit buffer now holds "Ecu" while the stored row keeps "Euro".
  cds.FieldByName("Name").SetAsString("Ecu");
  EXPECT_EQ(cds.RowText(2, 0), "Euro") << "the stored row, not the record being edited";
  EXPECT_EQ(cds.FieldByName("Name").AsString(), "Ecu");
  EXPECT_EQ(cds.State(), TDataSetState::dsEdit);
  // Cancel drops the pending edit, so the table is left unchanged.
  cds.Cancel();
}

TEST(ClientDataSet, ReadingARowThatIsNotThereIsRefused) {
  TClientDataSet cds;
  MakeUnits(cds, {{"Euro", 1, "EUR"}, {"Irish Pound", 0.787564, "IR"}});
  struct Case {
    int RecNo;
    int Field;
    const char *Message;
  };
  // Record numbers must lie from 1 to the two stored rows, and field indexes from 0 to 2; all
  // three row readers give the same message for the same bad pair.
  const Case cases[] = {
      {0, 0, "Record number 0 out of range"},
      {3, 0, "Record number 3 out of range"},
      {1, -1, "List index out of bounds (-1)"},
      {1, 3, "List index out of bounds (3)"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.RecNo) + "/" + std::to_string(c.Field));
    EXPECT_EQ(MessageOf([&] { cds.RowText(c.RecNo, c.Field); }), c.Message);
    EXPECT_EQ(MessageOf([&] { cds.RowValue(c.RecNo, c.Field); }), c.Message);
    EXPECT_EQ(MessageOf([&] { cds.RowIsNull(c.RecNo, c.Field); }), c.Message);
  }
  cds.Append();
  EXPECT_EQ(MessageOf([&] { cds.RowText(3, 0); }), "Record number 3 out of range")
      << "a row being inserted is not stored yet";
  cds.Cancel();
  // Once the dataset is closed, any row read is refused.
  cds.Close();
  EXPECT_EQ(MessageOf([&] { cds.RowText(1, 0); }),
            "Cannot perform this operation on a closed dataset");
}

TEST(ClientDataSet, TextIsCutToTheFieldSizeInCharacters) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Text", TFieldType::ftString, 3);
  cds.CreateDataSet();
  cds.Append();
  struct Case {
    const char *Input;
    const char *Stored;
  };
  // The size counts characters, not bytes, so each é and € counts as one and is kept whole.
  const Case cases[] = {{"abcdef", "abc"}, {"ééééé", "ééé"}, {"ab", "ab"}, {"€uro", "€ur"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Input);
    cds.FieldByName("Text").SetAsString(c.Input);
    EXPECT_EQ(cds.FieldByName("Text").AsString(), c.Stored);
  }
}

TEST(ClientDataSet, FieldConversions) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Int", TFieldType::ftInteger);
  cds.FieldDefs().Add("Small", TFieldType::ftSmallint);
  cds.FieldDefs().Add("Flag", TFieldType::ftBoolean);
  cds.FieldDefs().Add("Money", TFieldType::ftCurrency);
  cds.FieldDefs().Add("When", TFieldType::ftDateTime);
  cds.CreateDataSet();
  cds.Append();
  // Text is parsed into the integer field, and AsFloat then reads 213.0.
  cds.FieldByName("Int").SetAsString("213");
  // "true" parses and reads back as "True".
  cds.FieldByName("Flag").SetAsString("true");
  cds.FieldByName("Money").SetAsFloat(0.787564);
  cds.FieldByName("When").SetAsDateTime(35927.5); // 12 May 1998 noon
  EXPECT_EQ(cds.FieldByName("Int").AsString(), "213");
  EXPECT_EQ(cds.FieldByName("Int").AsFloat(), 213.0);
  EXPECT_EQ(cds.FieldByName("Flag").AsString(), "True");
  EXPECT_EQ(cds.FieldByName("Money").AsString(), "0.787564");
  EXPECT_EQ(cds.FieldByName("When").AsString(), "1998-05-12 12:00:00");
  // Packet date-times count milliseconds from the serial day plus 693594: (35927 + 693594) =
  // 729521 days times 86400000, plus 43200000 for the half day.
  EXPECT_EQ(cds.FieldByName("When").AsPacketDateTime(), (729521.0 * 86400000) + 43200000);
  EXPECT_TRUE(cds.FieldByName("Small").IsNull());
  // A null field reads as 0 through AsInteger while IsNull stays true.
  EXPECT_EQ(cds.FieldByName("Small").AsInteger(), 0);
  // Smallint holds -32768 to 32767, so 40000 is refused and the message gives the range.
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Small").SetAsInteger(40000); }),
            "40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767");
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Int").SetAsString("x1"); }),
            "'x1' is not a valid integer value");
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Flag").SetAsString("maybe"); }),
            "'maybe' is not a valid boolean value");
  // Empty text makes the field null rather than failing.
  cds.FieldByName("Int").SetAsString("");
  EXPECT_TRUE(cds.FieldByName("Int").IsNull());
  cds.Post();
  // After Post the dataset is browsing, so setting a field raises.
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Int").SetAsInteger(1); }),
            "Dataset not in edit or insert mode");
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Nothing"); }), "Field 'Nothing' not found");
  // FindField returns null for an unknown name instead of raising, and it matches names ignoring
  // case.
  EXPECT_EQ(cds.FindField("nothing"), nullptr);
  EXPECT_EQ(cds.FindField("money"), &cds.FieldByName("Money"));
}

// Values come from files: a float far beyond any integer or date must be refused with a
// message, never cut to an integer of the wrong size.
TEST(ClientDataSet, ValuesOutsideTheTargetRangeAreConversionErrors) {
  TClientDataSet cds;
  cds.FieldDefs().Add("Float", TFieldType::ftFloat);
  cds.FieldDefs().Add("Int", TFieldType::ftInteger);
  cds.FieldDefs().Add("Big", TFieldType::ftLargeint);
  cds.FieldDefs().Add("Day", TFieldType::ftDate);
  cds.FieldDefs().Add("Clock", TFieldType::ftTime);
  cds.CreateDataSet();
  cds.Append();
  // Text: how the value is written in the refusal, nullptr when it converts.
  struct Case {
    double Value;
    const char *Text;
  };
  // 1e300, infinity and NaN cannot fit a 64-bit integer, and neither can 9223372036854775808, one
  // past its largest value. -9223372036854775808 is its smallest value and converts, as does 2.5.
  const Case cases[] = {
      {1e300, "1E300"},
      {-1e300, "-1E300"},
      {9223372036854775808.0, "9.22337203685478E18"},
      {std::numeric_limits<double>::infinity(), "INF"},
      {std::numeric_limits<double>::quiet_NaN(), "NAN"},
      {-9223372036854775808.0, nullptr},
      {2.5, nullptr},
  };
  // Builds the expected refusal, or "no error" when the value converts.
  const auto refusal = [](const Case &c, const std::string &field) -> std::string {
    return c.Text ? std::string(c.Text) + " is not a valid integer value of field '" + field + "'"
                  : "no error";
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.Value);
    cds.FieldByName("Float").SetAsFloat(c.Value);
    // Each value is checked both when read as a large integer and when stored into the Largeint
    // field.
    EXPECT_EQ(MessageOf([&] { cds.FieldByName("Float").AsLargeInt(); }), refusal(c, "Float"));
    EXPECT_EQ(MessageOf([&] { cds.FieldByName("Big").SetAsFloat(c.Value); }), refusal(c, "Big"));
  }
  // 1e10 is above the 32-bit range, so AsInteger refuses it.
  cds.FieldByName("Float").SetAsFloat(1e10);
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Float").AsInteger(); }),
            "10000000000 is not a valid integer value of field 'Float'");
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Int").SetAsFloat(1e300); }),
            "1E300 is not a valid integer value of field 'Int'");
  // Day serials as far out as 1e300 or -3e9 are refused as dates, and NaN as a time.
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Day").SetAsDateTime(1e300); }),
            "1E300 is not a valid date");
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Day").SetAsDateTime(-3e9); }),
            "-3000000000 is not a valid date");
  EXPECT_EQ(MessageOf([&] { cds.FieldByName("Clock").SetAsDateTime(std::nan("")); }),
            "NAN is not a valid time");
  // Both ends of the date range are accepted; with the offset 693594 shown above, -693593 is
  // packet day 1.
  cds.FieldByName("Day").SetAsDateTime(2958465.0); // 31 December 9999
  EXPECT_EQ(cds.FieldByName("Day").AsString(), "9999-12-31");
  cds.FieldByName("Day").SetAsDateTime(-693593.0); // 1 January 0001
  EXPECT_EQ(cds.FieldByName("Day").AsPacketDate(), 1);
}

TEST(ClientDataSet, RequiredFieldMustHaveAValue) {
  TClientDataSet cds;
  // The fourth argument marks Name required; Post with it null raises and leaves the state at
  // dsInsert.
  cds.FieldDefs().Add("Name", TFieldType::ftString, 10, true);
  cds.CreateDataSet();
  cds.Append();
  EXPECT_EQ(MessageOf([&] { cds.Post(); }), "Field 'Name' must have a value");
  EXPECT_EQ(cds.State(), TDataSetState::dsInsert);
}

TEST(ClientDataSet, ClosedDataSetRefusesWork) {
  TClientDataSet cds;
  // Without a provider or a data packet Open fails, and CreateDataSet needs field definitions
  // first.
  EXPECT_EQ(MessageOf([&] { cds.Open(); }), "Missing data provider or data packet");
  EXPECT_EQ(MessageOf([&] { cds.CreateDataSet(); }),
            "Field definitions required to create a dataset");
  MakeUnits(cds, {{"a", 1, "x"}});
  // Close sets dsInactive, and a closed dataset refuses moves and counts 0 rows.
  cds.Close();
  EXPECT_EQ(cds.State(), TDataSetState::dsInactive);
  EXPECT_EQ(MessageOf([&] { cds.First(); }), "Cannot perform this operation on a closed dataset");
  EXPECT_EQ(cds.RecordCount(), 0);
  // After a closed dataset that was created once is opened again, its single row returns.
  cds.Open();
  EXPECT_EQ(cds.RecordCount(), 1);
}

} // namespace
