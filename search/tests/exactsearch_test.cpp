// The exact structure search on small real structures: stereo kinds, the salt-part option,
// tautomer kinds, and structure arrays.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/undef.h"
#include "formats/molfiletext.h"
#include "search/structuresearch.h"
#include "search/tests/searchrecords.h"

namespace {

using TNames = std::set<std::string>;

// The names of the fixture records that the query finds.
TNames Hits(TFixtureRecords& R, const std::string& Query, int Tautomer, int Salt, int Stereo) {
  // Field 0 is the main structure, and the ExecuteSearch call below names the same field. The
  // query copy is a temporary that ends with the SetQuery statement, so the search cannot lean on
  // that pointer while it goes through the records.
  TExactStructureSearch search(R.List->GetItem(0));
  EXPECT_TRUE(search.SetQuery(R.Fixtures.Copy(Query).get(), Tautomer, Salt, Stereo));
  TNames hits;
  for (size_t k = 0; k < R.Records.size(); ++k) {
    float rFactor = 0;
    // Records and Names() run in parallel, so index k gives the name of the record just searched.
    if (search.ExecuteSearch(*R.Records[k], 0, rFactor)) hits.insert(R.Fixtures.Names()[k]);
    // rFactor starts at 0, which is a defined value, so this holds only if ExecuteSearch writes
    // the undefined value itself, on a miss as well as on a hit.
    EXPECT_TRUE(IsUndefReal(rFactor));
  }
  return hits;
}

// Built on the first call and then shared by the tests that use it, so a test must leave the
// records as it found them.
TFixtureRecords& Records() {
  static TFixtureRecords records;
  return records;
}

// One row of the tables below. The rows are brace-initialized by position, so a new or moved field
// shifts the values of them all.
struct TExactCase {
  // Becomes part of the test name, so it must be unique within its table and hold no spaces or
  // punctuation.
  const char* Name;
  const char* Query;
  // As the tables show, Tautomer 0 takes all forms, 1 the drawn form and 2 the other forms; Salt 1
  // also compares single components of a record; Stereo -1 ignores configuration, 3 also accepts
  // the mirror image, and 0, 7 and 8 accept the same configuration alone.
  int Tautomer, Salt, Stereo;
  // The complete answer: an unexpected extra hit fails the case just as a missing one does.
  TNames Expected;
};

class ExactStructureSearchCase : public ::testing::TestWithParam<TExactCase> {};

TEST_P(ExactStructureSearchCase, FindsTheRecords) {
  const TExactCase& c = GetParam();
  EXPECT_EQ(Hits(Records(), c.Query, c.Tautomer, c.Salt, c.Stereo), c.Expected);
}

// One skeleton in three states: two enantiomers and a drawing without wedges. The hydrochloride
// stays out, because without the salt option its key is that of the whole mixture.
const TNames AllAlanines{"L-alanine", "D-alanine", "alanine"};

// The unwedged alanine tells the kinds apart. L-alanine finds three records at -1, but at 3 just
// the two enantiomers, since an undefined centre is neither the same configuration nor its mirror
// image.
INSTANTIATE_TEST_SUITE_P(
    Stereo, ExactStructureSearchCase,
    ::testing::Values(TExactCase{"NotSearchedFindsEveryStereoisomer", "L-alanine", 0, 0, -1, AllAlanines},
                      TExactCase{
                          "RelativeFindsTheEnantiomer", "L-alanine", 0, 0, 3, {"L-alanine", "D-alanine"}},
                      TExactCase{"WithBondsFindsOnlyTheSame", "L-alanine", 0, 0, 7, {"L-alanine"}},
                      TExactCase{"NoOptionBitsFindsOnlyTheSame", "D-alanine", 0, 0, 0, {"D-alanine"}},
                      TExactCase{"HardFindsOnlyTheSame", "D-alanine", 0, 0, 8, {"D-alanine"}},
                      TExactCase{"UnwedgedQueryHasNoMirrorImage", "alanine", 0, 0, 3, {"alanine"}}),
    [](const ::testing::TestParamInfo<TExactCase>& p) { return std::string(p.param.Name); });

// The option works in one direction: the record is taken apart, the query is not. Acetic acid
// therefore finds sodium acetate, while sodium acetate does not find acetic acid. The stereo kind
// applies to the matching component, so D-alanine misses L-alanine hydrochloride at 7 and finds it
// at 3.
INSTANTIATE_TEST_SUITE_P(
    SaltPart, ExactStructureSearchCase,
    ::testing::Values(
        TExactCase{"WithoutTheOptionOnlyTheWholeKey", "acetic acid", 0, 0, -1, {"acetic acid"}},
        TExactCase{"ComponentOfASalt", "acetic acid", 0, 1, -1, {"acetic acid", "sodium acetate"}},
        TExactCase{"WholeMixtureStillMatches", "sodium acetate", 0, 1, -1, {"sodium acetate"}},
        TExactCase{"ComponentWithItsStereo", "L-alanine", 0, 1, 7, {"L-alanine", "L-alanine hydrochloride"}},
        TExactCase{"ComponentOfAnotherConfiguration", "D-alanine", 0, 1, 7, {"D-alanine"}},
        TExactCase{"ComponentMirrorImage",
                   "D-alanine",
                   0,
                   1,
                   3,
                   {"L-alanine", "D-alanine", "L-alanine hydrochloride"}},
        TExactCase{"ComponentSkeleton",
                   "L-alanine",
                   0,
                   1,
                   -1,
                   {"L-alanine", "D-alanine", "alanine", "L-alanine hydrochloride"}}),
    [](const ::testing::TestParamInfo<TExactCase>& p) { return std::string(p.param.Name); });

// Kind 2 leaves out the query's own form, so each of the two pyridine fixtures finds just the
// other one, whichever is the query.
INSTANTIATE_TEST_SUITE_P(
    Tautomers, ExactStructureSearchCase,
    ::testing::Values(TExactCase{"AllForms", "2-pyridone", 0, 0, -1, {"2-pyridone", "2-hydroxypyridine"}},
                      TExactCase{"ExactFormOnly", "2-pyridone", 1, 0, -1, {"2-pyridone"}},
                      TExactCase{"TautomersOnly", "2-pyridone", 2, 0, -1, {"2-hydroxypyridine"}},
                      TExactCase{
                          "TautomersOnlyOfTheOtherForm", "2-hydroxypyridine", 2, 0, -1, {"2-pyridone"}}),
    [](const ::testing::TestParamInfo<TExactCase>& p) { return std::string(p.param.Name); });

// For every fixture as the query, "exact structures only" and "tautomers only" split the hits of
// "all structures" into two sets without a common record.
TEST(ExactStructureSearch, TautomerKindsSplitTheSkeletonHits) {
  TFixtureRecords& r = Records();
  size_t split = 0;
  for (const std::string& query : r.Fixtures.Names()) {
    const TNames all = Hits(r, query, 0, 0, -1), exact = Hits(r, query, 1, 0, -1),
                 others = Hits(r, query, 2, 0, -1);
    // The ammonium of the salt is read with its hydrogens as atoms: the fragment test deletes
    // them and must still count them.
    EXPECT_TRUE(exact.count(query) > 0) << query;
    // The set algorithms need sorted input, which std::set provides, and the inserters let the
    // empty result sets grow.
    TNames both, either;
    std::set_intersection(exact.begin(), exact.end(), others.begin(), others.end(),
                          std::inserter(both, both.end()));
    std::set_union(exact.begin(), exact.end(), others.begin(), others.end(),
                   std::inserter(either, either.end()));
    EXPECT_TRUE(both.empty()) << query;
    EXPECT_EQ(either, all) << query;
    // Counts the queries with hits on both sides. Without it the test would also pass if
    // "tautomers only" never found anything, because an empty set splits off trivially.
    split += !exact.empty() && !others.empty();
  }
  // The pyridones and the aminopyridine pair.
  EXPECT_GE(split, 6u);
}

// Another structure field is compared by the same rules, row by row; the main structure plays no
// part there.
TEST(ExactStructureSearch, StructureArrayRowsAreComparedUntilTheFirstHit) {
  TSearchFixtures f;
  auto list = SearchFieldList();
  // Benzene is the main structure and the three entries are the rows of the array. The first is
  // null, so a search that gave up at an empty row would miss ethanol and L-alanine behind it.
  auto record = StoredRecord(*list, f["benzene"], {nullptr, f["ethanol"], f["L-alanine"]});
  // L-alanine is the main structure here and the array has no rows, so a search that fell back to
  // the main structure would wrongly hit.
  auto empty = StoredRecord(*list, f["L-alanine"]);
  const struct {
    const char* Query;
    int Stereo;
    bool Hit;
  } cases[] = {{"L-alanine", 7, true},
               {"D-alanine", 7, false},
               {"D-alanine", 3, true},
               {"ethanol", -1, true},
               {"benzene", -1, false}};
  for (const auto& c : cases) {
    TExactStructureSearch search(list->GetItem(PartsField));
    search.SetQuery(f.Copy(c.Query).get(), 0, 0, c.Stereo);
    float rFactor = 0;
    EXPECT_EQ(search.ExecuteSearch(*record, PartsField, rFactor), c.Hit) << c.Query;
    EXPECT_FALSE(search.ExecuteSearch(*empty, PartsField, rFactor)) << c.Query;
  }
}

TEST(ExactStructureSearch, QueryKeysAndTheMirrorImageKey) {
  TSearchFixtures f;
  // No field is needed, as this test looks at the prepared query and runs no record.
  TExactStructureSearch search(nullptr);
  search.SetQuery(f.Copy("L-alanine").get(), 1, 0, 3);
  EXPECT_EQ(search.inChIKey().size(), 27u);
  EXPECT_EQ(search.inChIInvert().size(), 27u);
  // The first 14 characters of an InChIKey encode the skeleton, which enantiomers share; their
  // configuration shows in the block after the hyphen.
  EXPECT_EQ(search.inChIKey().substr(0, 14), search.inChIInvert().substr(0, 14));
  EXPECT_NE(search.inChIKey(), search.inChIInvert());
  EXPECT_EQ(search.TautomerKind(), 1);
  EXPECT_EQ(search.StereoKind(), 3);
  // Without stereo there is no mirror image to look for.
  search.SetQuery(f.Copy("L-alanine").get(), 0, 0, -1);
  // The same object is used again, so this also checks that the mirror key of the previous query
  // is cleared.
  EXPECT_TRUE(search.inChIInvert().empty());
  search.SetQuery(nullptr, 0, 0, 3);
  EXPECT_TRUE(search.inChIKey().empty());
}

// A structure the InChI library makes no key of (it holds a query atom) is stored under a key of
// its structure codes; the query's key must take the same form, or the structure is never found.
TEST(ExactStructureSearch, FindsAStructureWithoutInChIKey) {
  const auto molecule = [](const char* third) {
    // Atom lines have fixed columns, so third must be a one-letter symbol to keep the fields after
    // it in place. The A atom is the query atom.
    const std::string text = std::string("\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n") +
                             "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    1.2990    0.7500    0.0000 A   0  0  0  0  0  0  0  0  0  0  0  0\n"
                             "    2.5981    0.0000    0.0000 " +
                             third +
                             "   0  0  0  0  0  0  0  0  0  0  0  0\n  1  2  1  0\n  1  3  1  0\nM  END\n";
    auto m = std::make_unique<TSimpleMolecule>();
    EXPECT_TRUE(MolfileToStructure(m.get(), text, nullptr));
    m->DefineConn();
    return m;
  };
  auto list = SearchFieldList();
  auto withN = molecule("N"), withO = molecule("O");
  auto recordN = StoredRecord(*list, withN.get()), recordO = StoredRecord(*list, withO.get());
  const AnsiString stored = recordN->GetEntryContent(0)->FMolecule->inChIKey();
  ASSERT_EQ(stored.size(), 27u);
  // A real InChIKey has its first hyphen at index 14, after the skeleton block. The length of 27
  // does not tell the two forms apart, but this position does.
  ASSERT_NE(stored[14], '-') << "the fixture must have no InChIKey";
  for (int stereo : {-1, 0, 7}) {
    TExactStructureSearch search(list->GetItem(0));
    search.SetQuery(molecule("N").get(), 0, 0, stereo);
    EXPECT_EQ(search.inChIKey(), stored) << stereo;
    float rFactor = 0;
    EXPECT_TRUE(search.ExecuteSearch(*recordN, 0, rFactor)) << stereo;
    // The two records differ in a single element, so the replacement key has to reflect the atom
    // types and not just the connections.
    EXPECT_FALSE(search.ExecuteSearch(*recordO, 0, rFactor)) << stereo;
  }
}

}  // namespace
