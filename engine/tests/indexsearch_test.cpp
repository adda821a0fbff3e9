// The index pass of a search: the records it leaves for the search to read.
#include <gtest/gtest.h>

#include <vector>

#include "core/undef.h"
#include "engine/indexquery.h"
#include "engine/indexrecordtest.h"
#include "engine/tests/indextest.h"
#include "platform/rtl/exception.h"

namespace {

// Loads a few records with known values and checks which of them Index.Search leaves for a given
// query. AddRecord fills the shared Entry and appends it; Hits runs the search and turns the bit
// list into record numbers, bit i standing for record i + 1. A search is chosen by the query's
// kind together with a type number, a field and a From/To range. The last test runs the same cases
// through Search and RecordTest and expects the same records from both.
constexpr int32_t kWeightField = 2;

class IndexSearchTest : public ::testing::Test, public TIndexedRecords {
 protected:
  // Record r (1-based) gets Weights[r - 1]; keys, names and counts as given.
  void AddRecord(const std::string& Key, const std::string& Name, int32_t Count, float Weight,
                 std::initializer_list<uint32_t> Screens = {}) {
    // The order matters: the screens go into the entry that Set has filled, and Append then stores
    // that entry.
    Set(Key, Name, Count, "", Weight);
    // SetScreens counts from 1 while TIndexQuery::Screens counts from 0, so the first word listed
    // here is the one compared with q.Screens[0].
    int i = 1;
    for (uint32_t w : Screens) Entry->EntryContent(kIxStructure)->FMolecule->SetScreens(i++, w);
    Append();
  }
  // The records whose bit is set.
  std::vector<int32_t> Hits(const TIndexQuery& Q, int32_t Type, int32_t Field, float From = 0, float To = 0) {
    std::vector<bool> bits{true, true, true};  // cleared by the pass
    Index.Search(Q, bits, Type, Field, From, To);
    std::vector<int32_t> hits;
    for (size_t i = 0; i < bits.size(); ++i)
      if (bits[i]) hits.push_back(static_cast<int32_t>(i + 1));
    // Kept from the latest call so that a test can tell a full-length list without hits from an
    // empty list.
    Length = bits.size();
    return hits;
  }
  size_t Length = 0;
};

using V = std::vector<int32_t>;

TEST_F(IndexSearchTest, SubstructureScreensKeepEveryRecordHoldingTheQueryBits) {
  AddRecord(KeyOf("A"), "", 0, 0, {0x0F, 1, 0, 0, 0});
  AddRecord(KeyOf("B"), "", 0, 0, {0x01, 1, 0, 0, 0});
  AddRecord(KeyOf("C"), "", 0, 0, {0x0F, 0, 0, 0, 0});
  TIndexQuery q;
  q.Kind = TIndexQueryKind::Substructure;
  q.Screens[0] = 0x03;
  q.Screens[1] = 1;
  // Record 1 holds both bits of 0x03 and the bit of the second word. Record 2 has 0x01, which
  // lacks one of the two bits, and record 3 fails on the second word.
  EXPECT_EQ(Hits(q, 2, kIxStructure), V{1});
  const TIndexQuery zero{.Kind = TIndexQueryKind::Substructure};
  // A query without bits asks for nothing, so every record stays.
  EXPECT_EQ(Hits(zero, 2, kIxStructure), (V{1, 2, 3}));
}

TEST_F(IndexSearchTest, SimilarityPrefilter) {
  AddRecord(KeyOf("A"), "", 0, 0, {0xFF, 0, 0, 0, 0});  // identical: 1.0
  AddRecord(KeyOf("B"), "", 0, 0, {0x0F, 0, 0, 0, 0});  // 4 / sqrt(8 * 4) = 0.707
  AddRecord(KeyOf("C"), "", 0, 0, {0, 0, 0, 0, 0});     // no screens: never
  TIndexQuery q{.Kind = TIndexQueryKind::SimilarStructure};
  q.Screens[0] = 0xFF;
  // The bounds are percentages: record 2 scores 70.7, so it passes a lower bound of 70 and fails
  // one of 71.
  EXPECT_EQ(Hits(q, 3, kIxStructure, 70, 100), (V{1, 2}));
  EXPECT_EQ(Hits(q, 3, kIxStructure, 71, 100), V{1});
  const TIndexQuery zero{.Kind = TIndexQueryKind::SimilarStructure};
  // With no query bits the divisor of the score would be zero; such a query finds nothing, even
  // from 0 percent.
  EXPECT_EQ(Hits(zero, 3, kIxStructure, 0, 100), V{});
  EXPECT_EQ(Length, 3u);
}

TEST_F(IndexSearchTest, WeightRanges) {
  AddRecord(KeyOf("A"), "", 0, 10);
  AddRecord(KeyOf("B"), "", 0, 20);
  // The cases below show that an undefined weight ranks as a very small one: it is kept by "at
  // most To" and dropped by "at least From".
  AddRecord(KeyOf("C"), "", 0, UndefReal);
  Set(KeyOf("D"), "", 0, "", 30);
  Append();
  const TIndexQuery q;
  struct Case {
    const char* Name;
    float From, To;
    V Expected;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Defined bounds are inclusive, as 20..20 finds the weight 20. With From 25 above To 15 the
  // range turns inside out and keeps 10, the undefined weight and 30, but not 20.
  for (const Case& c : std::vector<Case>{
           {"inside", 10, 20, {1, 2}},
           {"outside when From > To", 25, 15, {1, 3, 4}},
           {"both undefined: undefined weights", UndefReal, UndefReal, {3}},
           {"only To undefined: at least From", 20, UndefReal, {2, 4}},
           {"only From undefined: at most To", UndefReal, 10, {1, 3}},
           {"equal bounds", 20, 20, {2}},
           {"a bound not a number", nan, 20, {}},
       }) {
    // Starts empty, unlike in Hits, so the pass has to size the list itself.
    std::vector<bool> bits;
    Index.Search(q, bits, 1, kWeightField, c.From, c.To);
    V hits;
    for (size_t i = 0; i < bits.size(); ++i)
      if (bits[i]) hits.push_back(static_cast<int32_t>(i + 1));
    EXPECT_EQ(hits, c.Expected) << c.Name;
  }
}

TEST_F(IndexSearchTest, ExactValueLookups) {
  const AnsiString key = "ABCDEFGHIJKLMN-OPQRSTUVWX-Y";
  AddRecord(key, "BENZENE", 5, 0);
  AddRecord("ABCDEFGHIJKLMN-ZZZZZZZZZZ-Z", "TOLUENE", -3, 0);  // same first 14 characters
  AddRecord("ABCDEFGHIJKLMX-OPQRSTUVWX-Y", "BENZENE", UndefInteger, 0);
  // The pass compares only the first 14 characters of the key: record 2 differs after them and
  // stays, record 3 differs in the 14th and goes.
  EXPECT_EQ(Hits({.Kind = TIndexQueryKind::ExactStructure, .InChIKey = key}, 1, kIxStructure), (V{1, 2}));
  TIndexQuery number{.Kind = TIndexQueryKind::Number, .MinValueInteger = -3, .MaxValueInteger = 5};
  EXPECT_EQ(Hits(number, 1, kIxCount), (V{1, 2}));
  number.MinValueInteger = std::numeric_limits<int32_t>::min();
  number.MaxValueInteger = 0;
  EXPECT_EQ(Hits(number, 1, kIxCount), (V{2, 3}));  // the undefined integer is a very small value
  TIndexQuery text{
      .Kind = TIndexQueryKind::String, .Strings = {"TOLUENE", "BENZENE"}, .ExactStringInQuery = true};
  // A record stays if its whole text equals one of the strings. "BENZ" below is merely the start
  // of a text, so it finds nothing.
  EXPECT_EQ(Hits(text, 1, kIxName), (V{1, 2, 3}));
  text.Strings = {"BENZ"};
  EXPECT_EQ(Hits(text, 1, kIxName), V{});
}

TEST_F(IndexSearchTest, SubstringLookupsInTheAndAndTheOrMode) {
  AddRecord(KeyOf("A"), "METHYL ETHER", 0, 0);
  AddRecord(KeyOf("B"), "ETHANOL", 0, 0);
  AddRecord(KeyOf("C"), "", 0, 0);
  TIndexQuery q{.Kind = TIndexQueryKind::String, .Strings = {"ETH", "METHYL"}};
  q.RowAndSearch = true;
  // "METHYL ETHER" contains both words, "ETHANOL" only "ETH"; the AND mode therefore keeps record
  // 1 and the OR mode both.
  EXPECT_EQ(Hits(q, 1, kIxName), V{1});
  q.RowAndSearch = false;
  EXPECT_EQ(Hits(q, 1, kIxName), (V{1, 2}));
  q.Strings.clear();
  EXPECT_EQ(Hits(q, 1, kIxName), V{3});  // no word: the empty text only
  q.RowAndSearch = true;
  // With no words there is no condition to fail, so the AND mode keeps every record.
  EXPECT_EQ(Hits(q, 1, kIxName), (V{1, 2, 3}));
}

TEST_F(IndexSearchTest, AnIndexOfNoRecordGivesAnEmptyBitListAndAFieldWithoutOneRaises) {
  // The bit set beforehand must be gone afterwards: the list is resized to the record count, here
  // 0.
  std::vector<bool> bits{true};
  Index.Search(TIndexQuery{}, bits, 1, kIxName, 0, 0);
  EXPECT_TRUE(bits.empty());
  try {
    Index.Search(TIndexQuery{}, bits, 1, kIxPlain, 0, 0);
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Field number 9 is not index!");
  }
}

// The passes that judge a record by its own stored values are handed to the search threads as a
// record test; a lookup in an order is not. The test covers the records the pass does, appended ones
// included (they are sorted in first).
TEST_F(IndexSearchTest, ThePassesThatJudgeEachRecordAloneComeAsARecordTest) {
  AddRecord(KeyOf("A"), "METHYL ETHER", 1, 150, {0x0F, 1, 0, 0, 0});
  AddRecord(KeyOf("B"), "ETHANOL", 2, 250, {0x01, 1, 0, 0, 0});
  TIndexQuery screens{.Kind = TIndexQueryKind::Substructure};
  screens.Screens[0] = 0x03;
  // Record 1 has five bits set, four of them shared: 4 / sqrt(4 * 5) = 0.894, above 80 percent.
  // Record 2 shares one of its two: 1 / sqrt(4 * 2) = 0.354.
  const TIndexQuery similar{.Kind = TIndexQueryKind::SimilarStructure, .Screens = {0x0F}};
  const TIndexQuery word{.Kind = TIndexQueryKind::String, .Strings = {"ETHER"}};
  const TIndexQuery whole{
      .Kind = TIndexQueryKind::String, .Strings = {"ETHANOL"}, .ExactStringInQuery = true};
  const TIndexQuery number{.Kind = TIndexQueryKind::Number, .MinValueInteger = 1, .MaxValueInteger = 1};
  const TIndexQuery key{.Kind = TIndexQueryKind::ExactStructure, .InChIKey = KeyOf("A")};
  // A weight search takes its range from From and To, so a default query is enough.
  const TIndexQuery weight;
  struct Case {
    const char* Name;
    // A reference, so the queries have to be named variables that outlive the table of cases.
    const TIndexQuery& Query;
    int32_t Type, Field;
    float From, To;
    bool RecordTest;
    V Expected;
  };
  for (const Case& c : std::vector<Case>{
           {"screens", screens, 2, kIxStructure, 0, 0, true, {1}},
           {"similarity", similar, 3, kIxStructure, 80, 100, true, {1}},
           {"weight range", weight, 1, kWeightField, 200, 300, true, {2}},
           {"substring", word, 1, kIxName, 0, 0, true, {1}},
           {"whole text", whole, 1, kIxName, 0, 0, false, {2}},
           {"integer", number, 1, kIxCount, 0, 0, false, {1}},
           {"key", key, 1, kIxStructure, 0, 0, false, {1}},
       }) {
    EXPECT_EQ(Hits(c.Query, c.Type, c.Field, c.From, c.To), c.Expected) << c.Name;
    const auto test = Index.RecordTest(c.Query, c.Type, c.Field, c.From, c.To);
    ASSERT_EQ(test != nullptr, c.RecordTest) << c.Name;
    // Lookups in an order come back as null, and there is nothing more to compare for them.
    if (!test) continue;
    EXPECT_EQ(test->Count(), 2) << c.Name;
    V passed;
    // Passes takes record numbers from 1, so the numbers collected compare directly with those
    // from Hits.
    for (int32_t r = 1; r <= test->Count(); ++r)
      if (test->Passes(r)) passed.push_back(r);
    EXPECT_EQ(passed, c.Expected) << c.Name;
  }
  EXPECT_THROW(Index.RecordTest(screens, 2, kIxPlain, 0, 0), Exception);
}

}  // namespace
