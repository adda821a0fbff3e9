// The text, link, list, Boolean and plug-in searches over small records made for each case.
#include "search/textsearch.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/rtl/stringlist.h"
#include "plugins/searchcontrol.h"
#include "records/fullentrycontent.h"
#include "records/pluginentrystreams.h"
#include "records/tests/molecules.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The tested field is the one that FieldList adds. Index 0 is the main structure, which the
// plug-in test fills as well.
constexpr int32_t TestField = 3;
using TStrs = std::vector<std::string>;

// An array size of 0 makes a field with a single value; any other size is the number of cells in
// each row.
std::unique_ptr<TFullDBContent> FieldList(int32_t FieldType, int ArraySize = 0) {
  auto list = std::make_unique<TFullDBContent>();
  TSingleBase field;
  field.FieldName = "Tested";
  field.FieldType = FieldType;
  field.ArraySize = static_cast<uint8_t>(ArraySize);
  field.ThisID = 5001;
  list->Add(&field);
  return list;
}

std::unique_ptr<TFullEntryContent> Record(TFullDBContent& List) {
  return std::make_unique<TFullEntryContent>(&List, nullptr, 0, 0);
}

// Many calls pass the result as a temporary that is gone before ExecuteSearch runs. Those tests
// hold only if SetQuery takes over the texts it needs.
std::unique_ptr<TStringList> Strings(const TStrs& Texts) {
  auto list = std::make_unique<TStringList>();
  for (const std::string& t : Texts) list->Add(t);
  return list;
}

// The list counts from 1 and the vector from 0, hence the shift by one. An empty vector gives a
// list of length 0, which the searches treat differently from a null pointer.
std::unique_ptr<TLongListar> Identifiers(const std::vector<int32_t>& IDs) {
  auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(IDs.size()));
  for (size_t i = 0; i < IDs.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), IDs[i]);
  return list;
}

// ---- Texts ----

struct TStringCase {
  const char* Name;
  int ArraySize;
  // The query's strings row after row, ArraySize cells to a row. In a phrase query for a single
  // value, two strings are the two ends of a range, and an empty second one asks for texts that
  // begin with the first.
  TStrs Query;
  // The flags stand in the order of SetQuery's arguments, and the cases below fill them by
  // position.
  bool WholeWord, CaseSensitive, Phrase, RowAnd, ColumnAnd, Exact;
  std::vector<std::pair<TStrs, bool>> Records;  // the record's strings, row after row, and whether found
};

class StringSearchCase : public ::testing::TestWithParam<TStringCase> {};

// One search object serves all records of a case, so a result must not depend on the records
// tested before it.
TEST_P(StringSearchCase, FindsTheTexts) {
  const TStringCase& c = GetParam();
  auto list = FieldList(ftv::ANSIString, c.ArraySize);
  TStringSearch search(list->GetItem(TestField));
  const auto query = Strings(c.Query);
  ASSERT_TRUE(
      search.SetQuery(query.get(), c.WholeWord, c.CaseSensitive, c.Phrase, c.RowAnd, c.ColumnAnd, c.Exact));
  for (const auto& [texts, hit] : c.Records) {
    auto record = Record(*list);
    TSingleEntry& value = *record->GetEntryContent(TestField);
    // A single value lies in FS[0], while an array keeps its cells in FStrings with the row count
    // beside them. An empty case leaves a new record as it is.
    if (c.ArraySize == 0) {
      if (!texts.empty()) value.FS[0] = texts[0];
    } else {
      value.FStrings = Strings(texts);
      // The division drops an unfinished row: three strings in two columns count as one row, so
      // the stray x of the case ColumnsOr belongs to no row.
      value.FNRow = static_cast<uint16_t>(texts.size() / static_cast<size_t>(c.ArraySize));
    }
    float rFactor = 0;
    std::string shown;
    for (const std::string& t : texts) shown += "[" + t + "]";
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), hit) << shown;
    // A text search has no degree of likeness, so the factor is 100 for a miss as well as for a
    // hit.
    EXPECT_EQ(rFactor, 100);
  }
}

// In the range A1 to A25 the numbers are compared as numbers: A9 is inside because 9 lies between
// 1 and 25, although as plain text it would sort after A25. A26 is too high, B9 has another
// beginning and A has no number. Without numbers the beginnings decide, so butane lies between B
// and D while ethane does not. The exact search ignores blanks around the text but not the added
// 99%. An empty query finds only empty or blank texts, and an empty cell in a query row places no
// condition on its column.
INSTANTIATE_TEST_SUITE_P(
    Texts, StringSearchCase,
    ::testing::Values(
        TStringCase{"ContainedIgnoringCase",
                    0,
                    {"ACID"},
                    false,
                    false,
                    false,
                    false,
                    false,
                    false,
                    {{{"acetic acid"}, true}, {{"ACIDIC"}, true}, {{"base"}, false}, {{}, false}}},
        TStringCase{"WholeWord",
                    0,
                    {"ACID"},
                    true,
                    false,
                    false,
                    false,
                    false,
                    false,
                    {{{"acetic acid"}, true},
                     {{"ACIDIC"}, false},
                     {{"ACIDIC ACID"}, true},
                     {{"acid-base"}, true},
                     {{"diacid"}, false}}},
        TStringCase{"CaseSensitive",
                    0,
                    {"acid"},
                    false,
                    true,
                    false,
                    false,
                    false,
                    false,
                    {{{"acetic acid"}, true}, {{"ACETIC ACID"}, false}}},
        TStringCase{"PhraseRange",
                    0,
                    {"A1", "A25"},
                    false,
                    false,
                    true,
                    false,
                    false,
                    false,
                    {{{"A9"}, true},
                     {{"A25"}, true},
                     {{"a1"}, true},
                     {{"A26"}, false},
                     {{"B9"}, false},
                     {{"A"}, false}}},
        TStringCase{"PhraseRangeWithoutNumbers",
                    0,
                    {"B", "D"},
                    false,
                    false,
                    true,
                    false,
                    false,
                    false,
                    {{{"butane"}, true}, {{"C"}, true}, {{"ethane"}, false}, {{"acetone"}, false}}},
        TStringCase{"PhraseBeginning",
                    0,
                    {"ACE", ""},
                    false,
                    false,
                    true,
                    false,
                    false,
                    false,
                    {{{"acetic acid"}, true}, {{"glacial acetic acid"}, false}}},
        TStringCase{"PhraseBeginningWholeWord",
                    0,
                    {"ACETIC", ""},
                    true,
                    false,
                    true,
                    false,
                    false,
                    false,
                    {{{"acetic acid"}, true}, {{"aceticacid"}, false}}},
        TStringCase{"ExactString",
                    0,
                    {"ACETIC ACID"},
                    true,
                    false,
                    true,
                    false,
                    false,
                    true,
                    {{{"  acetic acid "}, true}, {{"acetic acid 99%"}, false}}},
        TStringCase{"NoQueryFindsEmpty",
                    0,
                    {},
                    false,
                    false,
                    false,
                    false,
                    false,
                    false,
                    {{{}, true}, {{"   "}, true}, {{"x"}, false}}},
        TStringCase{"RowAndNeedsBothRows",
                    0,
                    {"ACETIC", "ANHYDRIDE"},
                    false,
                    false,
                    false,
                    true,
                    false,
                    false,
                    {{{"acetic anhydride"}, true}, {{"acetic acid"}, false}}},
        TStringCase{"RowOrNeedsOneRow",
                    0,
                    {"ACETIC", "ANHYDRIDE"},
                    false,
                    false,
                    false,
                    false,
                    false,
                    false,
                    {{{"maleic anhydride"}, true}, {{"formic acid"}, false}}},
        TStringCase{"EmptyCellMatchesAnyCell",
                    2,
                    {"", "SIGMA"},
                    false,
                    false,
                    false,
                    false,
                    true,
                    false,
                    {{{"ethanol", "Sigma"}, true}, {{"ethanol", "Aldrich"}, false}, {{}, false}}},
        TStringCase{"ColumnsAndInOneRow",
                    2,
                    {"ETHANOL", "SIGMA"},
                    false,
                    false,
                    false,
                    false,
                    true,
                    false,
                    {{{"ethanol", "Aldrich", "water", "Sigma"}, false},
                     {{"water", "Aldrich", "ethanol", "Sigma"}, true}}},
        TStringCase{
            "ColumnsOr",
            2,
            {"ETHANOL", "SIGMA"},
            false,
            false,
            false,
            false,
            false,
            false,
            {{{"ethanol", "Aldrich"}, true}, {{"water", "Fluka"}, false}, {{"water", "Fluka", "x"}, false}}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// With two columns, three strings would leave the second row half filled, so the query is refused;
// four make two rows. A null list is refused too.
TEST(StringSearch, RefusesAQueryThatIsNoWholeNumberOfRows) {
  auto list = FieldList(ftv::ANSIString, 2);
  TStringSearch search(list->GetItem(TestField));
  EXPECT_FALSE(search.SetQuery(Strings({"A", "B", "C"}).get(), false, false, false, false, false, false));
  EXPECT_FALSE(search.SetQuery(nullptr, false, false, false, false, false, false));
  EXPECT_TRUE(search.SetQuery(Strings({"A", "B", "C", "D"}).get(), false, false, false, false, false, false));
}

TEST(StringSearch, LongTextIsSearchedLineByLine) {
  auto list = FieldList(ftv::Text);
  TStringSearch search(list->GetItem(TestField));
  // The empty second string makes this a search for a beginning, here with whole words. The word
  // begins the second line but not the text, so a hit needs the text split into lines.
  ASSERT_TRUE(search.SetQuery(Strings({"REFLUX", ""}).get(), true, false, true, false, false, false));
  auto record = Record(*list);
  // The blanks before the word must be skipped, or the second line would not begin with it.
  record->GetEntryContent(TestField)->FText =
      std::make_unique<AnsiString>("Stirred for 2 h.\r\n  reflux overnight\r\n");
  float rFactor = 0;
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor)) << "the second line begins with the word";
}

// The function returns the number and cuts it from the string it is given. A result of -1 means no
// usable number and leaves the text whole: 99999999999 does not fit in 32 bits, so its digits
// stay. Blanks around the text are removed, which turns the first case into A and 25.
TEST(StringSearch, TrailingNumbers) {
  struct {
    const char* Text;
    int32_t Number;
    const char* Rest;
  } const cases[] = {
      {" A25 ", 25, "A"}, {"123", 123, ""}, {"B", -1, "B"}, {"A99999999999", -1, "A99999999999"}};
  for (const auto& c : cases) {
    // A fresh copy for each case, because the call changes its argument.
    AnsiString s = c.Text;
    EXPECT_EQ(SplitTrailingNumber(s), c.Number) << c.Text;
    EXPECT_EQ(s, c.Rest) << c.Text;
  }
}

// ---- Links ----

TEST(LinkSearch, WordsInTheTextAndInTheLinkOfAWebLink) {
  auto list = FieldList(ftv::WWWLink);
  auto record = Record(*list);
  TSingleEntry& value = *record->GetEntryContent(TestField);
  // FS[0] is the text shown and FS[1] the link. The word compound occurs in both, pubchem only in
  // the link and page only in the text, so the queries below can tell which part was searched.
  value.FS = {"compound page", "https://pubchem.example.org/compound/702"};
  const auto noIDs = Identifiers({});
  float rFactor = 0;
  TLinkSearch search(list->GetItem(TestField));
  ASSERT_TRUE(search.SetQuery(Strings({"compound"}).get(), true, false, false, false, noIDs.get(), false));
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  ASSERT_TRUE(search.SetQuery(Strings({"pubchem"}).get(), false, false, false, false, noIDs.get(), false));
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor)) << "the link is searched only when asked";
  ASSERT_TRUE(search.SetQuery(Strings({"pubchem"}).get(), false, false, true, false, noIDs.get(), false));
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor)) << "search link also";
  // The text holds page but nothing holds nowhere, so this can miss only because both rows are
  // required.
  ASSERT_TRUE(
      search.SetQuery(Strings({"page", "nowhere"}).get(), false, false, true, true, noIDs.get(), false));
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor)) << "row AND";
  // Identifier mode serves database links only.
  value.FL[0] = 702;
  const auto ids = Identifiers({702});
  ASSERT_TRUE(search.SetQuery(Strings({}).get(), false, false, false, false, ids.get(), true));
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor));
  // Identifier mode needs a list: a null pointer is refused here.
  EXPECT_FALSE(search.SetQuery(Strings({}).get(), false, false, false, false, nullptr, true));
}

TEST(LinkSearch, DatabaseLinkByIdentifier) {
  auto list = FieldList(ftv::DatabaseLink);
  TLinkSearch search(list->GetItem(TestField));
  // A negative identifier is a value like any other. The record with 9 below checks that the sign
  // counts.
  const auto ids = Identifiers({5, -9});
  ASSERT_TRUE(search.SetQuery(Strings({}).get(), false, false, false, false, ids.get(), true));
  struct {
    int32_t ID;
    const char* Text;
    bool Hit;
  } const values[] = {{5, "", true}, {-9, "other", true}, {9, "other", false}, {0, "", false}};
  for (const auto& v : values) {
    auto record = Record(*list);
    TSingleEntry& value = *record->GetEntryContent(TestField);
    value.FL[0] = v.ID;
    value.FS[0] = v.Text;
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), v.Hit) << v.ID;
  }
}

// ---- List items and Booleans ----

TEST(ListSearch, AColumnHoldingZeroIsIgnored) {
  auto list = FieldList(ftv::List, 2);
  TListSearch search(list->GetItem(TestField));
  // Builds a record from pairs, one row of two cells for each pair; an empty list gives a record
  // without rows.
  const auto makeRecord = [&](const std::vector<std::pair<int32_t, int32_t>>& Rows) {
    auto record = Record(*list);
    TSingleEntry& value = *record->GetEntryContent(TestField);
    for (const auto& [a, b] : Rows) {
      value.AddEmptyRow();
      const int32_t cells[2] = {a, b};
      // The row is copied as raw bytes, so the cells must be 32-bit integers in column order.
      // AddEmptyRow has already made FNRow the index of the new row.
      std::memcpy(value.FRows->ItemPtr(value.FNRow), cells, sizeof cells);
    }
    return record;
  };
  float rFactor = 0;
  for (const bool columnAnd : {true, false}) {
    // Zero leaves the first column open and 7 is wanted in the second. The row 4, 7 fits, but 7, 8
    // does not, since its 7 stands in the wrong column. With columns joined by OR, an open column
    // must not count as a match, or every row would be a hit.
    const auto q = Identifiers({0, 7});
    ASSERT_TRUE(search.SetQuery(q.get(), false, columnAnd));
    EXPECT_TRUE(search.ExecuteSearch(*makeRecord({{3, 1}, {4, 7}}), TestField, rFactor)) << columnAnd;
    EXPECT_FALSE(search.ExecuteSearch(*makeRecord({{7, 8}}), TestField, rFactor)) << columnAnd;
    EXPECT_FALSE(search.ExecuteSearch(*makeRecord({}), TestField, rFactor)) << columnAnd;
  }
  // With every column open there is no condition left, so a record with a row is a hit whatever it
  // holds.
  const auto none = Identifiers({0, 0});
  ASSERT_TRUE(search.SetQuery(none.get(), false, true));
  EXPECT_TRUE(search.ExecuteSearch(*makeRecord({{2, 2}}), TestField, rFactor)) << "any value";
  // Two query rows: 3 in the first column, and 8 in the second. Under row AND different rows of
  // the record may satisfy them, as 3, 1 and 4, 8 do. The record with 3, 1 alone leaves the second
  // one unmet.
  const auto twoRows = Identifiers({3, 0, 0, 8});
  ASSERT_TRUE(search.SetQuery(twoRows.get(), true, true));
  EXPECT_TRUE(search.ExecuteSearch(*makeRecord({{3, 1}, {4, 8}}), TestField, rFactor));
  EXPECT_FALSE(search.ExecuteSearch(*makeRecord({{3, 1}}), TestField, rFactor)) << "row AND";
  // A query without rows is not the same as one full of zeros: it finds the records that have no
  // value and passes over those that have one.
  const auto empty = Identifiers({});
  ASSERT_TRUE(search.SetQuery(empty.get(), false, true));
  EXPECT_TRUE(search.ExecuteSearch(*makeRecord({}), TestField, rFactor)) << "no query finds empty values";
  EXPECT_FALSE(search.ExecuteSearch(*makeRecord({{1, 1}}), TestField, rFactor));
}

TEST(ListSearch, SingleItem) {
  auto list = FieldList(ftv::List);
  TListSearch search(list->GetItem(TestField));
  const auto q = Identifiers({4, 6});
  // With row AND in force the value would have to be 4 and 6 at once, and nothing could be found.
  // The loop expects a hit for either number and none for an undefined value.
  ASSERT_TRUE(search.SetQuery(q.get(), true, true));  // row AND is switched off for a single value
  for (const auto& [id, hit] :
       {std::pair{4, true}, std::pair{6, true}, std::pair{5, false}, std::pair{UndefInteger, false}}) {
    auto record = Record(*list);
    record->GetEntryContent(TestField)->FL[0] = id;
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, TestField, rFactor), hit) << id;
  }
  // An empty list is a valid query, but a null pointer is not.
  EXPECT_FALSE(search.SetQuery(nullptr, false, false));
}

TEST(BoolSearch, SingleValuesAndArrayCells) {
  auto single = FieldList(ftv::Boolean);
  TBoolSearch search(single->GetItem(TestField));
  search.SetQuery(true);
  auto record = Record(*single);
  float rFactor = 0;
  record->GetEntryContent(TestField)->FB = true;
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  record->GetEntryContent(TestField)->FB = false;
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor));

  auto array = FieldList(ftv::Boolean, 2);
  auto cells = Record(*array);
  TSingleEntry& value = *cells->GetEntryContent(TestField);
  // The search made for the single value goes on with the array record and still asks for true.
  // Without rows there is no cell that could be true.
  EXPECT_FALSE(search.ExecuteSearch(*cells, TestField, rFactor)) << "no rows";
  value.AddEmptyRow();
  // Only the second cell is set, so the hit below shows that one true cell in any column is
  // enough. Clearing it again leaves a row of false cells, which is a miss.
  value.FRows->ItemPtr(1)[0] = 0;
  value.FRows->ItemPtr(1)[1] = 1;
  EXPECT_TRUE(search.ExecuteSearch(*cells, TestField, rFactor));
  value.FRows->ItemPtr(1)[1] = 0;
  EXPECT_FALSE(search.ExecuteSearch(*cells, TestField, rFactor));
}

// ---- Plug-ins ----

TEST(CustomSearch, ThePluginGetsTheDataTheStructureAndTheSize) {
  // The streams have to be registered before the plug-in is handed any data.
  RegisterEntryStreamsForPlugins();
  auto list = FieldList(ftv::PluginData);
  TSearchControl control(nullptr, ZARN_TEST_SEARCH_PLUGIN);
  TCustomDataSearch search(list->GetItem(TestField));
  float rFactor = 0;
  auto record = Record(*list);
  // Before SetQuery the search has no plug-in to ask: it reports no hit and a factor of -1.
  EXPECT_FALSE(search.ExecuteSearch(*record, TestField, rFactor)) << "no plug-in";
  EXPECT_EQ(rFactor, -1);
  ASSERT_TRUE(search.SetQuery(&control));
  TSingleEntry& value = *record->GetEntryContent(TestField);
  // The test plug-in builds its factor from what it receives: 100 times the first byte, plus the
  // size in FL[0], plus 0.5 when there is a main structure. With x as 120 and size 3 that gives
  // 12003, so a wrong byte, size or structure shows in the number.
  value.FBlock = std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{'x', 'y', 'z'});
  value.FL[0] = 3;
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  EXPECT_EQ(rFactor, 100 * 'x' + 3) << "no main structure";
  // Filling the main structure changes nothing but the half: the factor goes from 12003 to
  // 12003.5, which a float holds exactly, so plain equality is enough.
  record->GetEntryContent(0)->FMolecule->MoleculeCopy(Benzene().get());
  EXPECT_TRUE(search.ExecuteSearch(*record, TestField, rFactor));
  EXPECT_EQ(rFactor, 100 * 'x' + 3 + 0.5f);
}

}  // namespace
