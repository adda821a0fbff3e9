// The similarity search: scores of identical structures, the two windows' likeness values, a query
// without codes, and scores recomputed here from the two code lists of real structures.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <utility>

#include "core/undef.h"
#include "search/structuresearch.h"
#include "search/tests/searchrecords.h"

namespace {

// The structures of a real sample as records, with a copy of each to query with.
struct TSampleRecords {
  std::unique_ptr<TFullDBContent> List = SearchFieldList();
  std::vector<std::unique_ptr<TSimpleMolecule>> Molecules;
  std::vector<std::unique_ptr<TFullEntryContent>> Records;
  explicit TSampleRecords(size_t Count) {
    for (auto& m : ReadSdFile("/usr/share/RDKit/Data/NCI/first_200.props.sdf")) {
      if (m->FAtom->NAtoms() == 0) continue;
      m->DefineConn();
      Records.push_back(StoredRecord(*List, m.get()));
      Molecules.push_back(std::move(m));
      if (Records.size() == Count) break;
    }
  }
  std::unique_ptr<TSimpleMolecule> Query(size_t k) const {
    auto q = std::make_unique<TSimpleMolecule>();
    q->MoleculeCopy(Molecules[k].get());
    q->DefineConn();
    return q;
  }
};

// Weights of a code list and the common weight by plain set arithmetic.
std::set<std::pair<int32_t, int32_t>> Codes(const TVirtArray& l) {
  std::set<std::pair<int32_t, int32_t>> codes;
  for (uint32_t k = 1; k <= l.MaxIndex(); ++k) {
    int32_t pair[2];
    l.GetItem(k, pair);
    codes.insert({pair[0], pair[1]});
  }
  return codes;
}

double ExpectedScore(const TVirtArray& query, const TVirtArray& record, bool tanimoto) {
  const auto qa = Codes(query), qb = Codes(record);
  std::set<int32_t> fa, fb;
  for (const auto& c : qa) fa.insert(c.first);
  for (const auto& c : qb) fb.insert(c.first);
  if (qa.empty() || qb.empty()) return 0;
  const double a = double(fa.size() + qa.size()), b = double(fb.size() + qb.size());
  double c = 0;
  for (int32_t f : fa) c += fb.count(f);
  for (const auto& r : qa) c += qb.count(r);
  const double raw = tanimoto ? 99 * c / (a + b - c) : 99 * c / std::sqrt(a * b);
  return 50 * std::log10(raw + 1);
}

TEST(SimilarStructureSearch, IdenticalStructuresScore100WithBothCoefficients) {
  TSampleRecords r(20);
  for (const bool tanimoto : {true, false}) {
    TSimilarStructureSearch search(r.List->GetItem(0));
    for (size_t k = 0; k < r.Records.size(); k += 3) {
      ASSERT_EQ(search.SetQuery(r.Query(k).get(), 0, 40, tanimoto), 0);
      EXPECT_EQ(search.QueryWeight(), 0);
      float rFactor = 0;
      EXPECT_FALSE(search.ExecuteSearch(*r.Records[k], 0, rFactor));
      EXPECT_FLOAT_EQ(rFactor, 100) << k << " " << tanimoto;
      EXPECT_GT(search.QueryWeight(), 0);
      search.SetQuery(r.Query(k).get(), 0, 100, tanimoto);
      EXPECT_TRUE(search.ExecuteSearch(*r.Records[k], 0, rFactor));
      EXPECT_FLOAT_EQ(rFactor, 0) << k << " " << tanimoto;
    }
  }
}

// The window decides which end sorts first: from 0 to 100 every record is a hit with 100 minus its
// score; from 0 to 40 the score itself is kept, hit or not.
TEST(SimilarStructureSearch, WindowsAndLikenessAgreeWithScoresFromTheCodeLists) {
  TSampleRecords r(60);
  size_t inside = 0, outside = 0;
  for (const bool tanimoto : {true, false})
    for (size_t q : {size_t{0}, size_t{17}, size_t{41}}) {
      const auto query = r.Query(q);
      TSimilarStructureSearch whole(r.List->GetItem(0)), low(r.List->GetItem(0));
      whole.SetQuery(query.get(), 0, 100, tanimoto);
      low.SetQuery(query.get(), 0, 40, tanimoto);
      for (size_t k = 0; k < r.Records.size(); ++k) {
        const TSimpleMolecule& s = *r.Records[k]->GetEntryContent(0)->FMolecule;
        const double expected = ExpectedScore(*query->FragmentCodeList(), *s.FragmentCodeList(), tanimoto);
        float rFactor = 0;
        EXPECT_TRUE(whole.ExecuteSearch(*r.Records[k], 0, rFactor));
        EXPECT_NEAR(rFactor, 100 - expected, 1e-3) << q << " " << k;
        const bool hit = low.ExecuteSearch(*r.Records[k], 0, rFactor);
        EXPECT_NEAR(rFactor, expected, 1e-3) << q << " " << k;
        EXPECT_EQ(hit, expected <= 40 + 1e-4) << q << " " << k << " " << expected;
        (hit ? inside : outside) += 1;
      }
    }
  EXPECT_GT(inside, 50u);
  EXPECT_GT(outside, 10u);
}

TEST(SimilarStructureSearch, AQueryWithoutCodesScoresZeroEverywhere) {
  TSampleRecords r(15);
  TSimilarStructureSearch search(r.List->GetItem(0));
  // A query with codes first: the empty one that follows must not keep them.
  search.SetQuery(r.Query(3).get(), 0, 100, true);
  TSimpleMolecule empty;
  for (TSimpleMolecule* query : {&empty, static_cast<TSimpleMolecule*>(nullptr)}) {
    search.SetQuery(query, 0, 100, true);
    for (auto& record : r.Records) {
      float rFactor = 0;
      EXPECT_TRUE(search.ExecuteSearch(*record, 0, rFactor));
      EXPECT_FLOAT_EQ(rFactor, 100);
    }
  }
  // A record without a structure is no hit and keeps the undefined likeness.
  TFullEntryContent none(r.List.get(), nullptr, 0, 0);
  float rFactor = 0;
  EXPECT_FALSE(search.ExecuteSearch(none, 0, rFactor));
  EXPECT_TRUE(IsUndefReal(rFactor));
}

TEST(SimilarStructureSearch, StructureArrayRowsUntilTheFirstHit) {
  TSampleRecords r(5);
  auto parts =
      StoredRecord(*r.List, r.Molecules[0].get(), {nullptr, r.Molecules[1].get(), r.Molecules[2].get()});
  TSimilarStructureSearch search(r.List->GetItem(PartsField));
  search.SetQuery(r.Query(2).get(), 90, 100, true);
  float rFactor = 0;
  EXPECT_TRUE(search.ExecuteSearch(*parts, PartsField, rFactor));
  EXPECT_FLOAT_EQ(rFactor, 0);
  const auto other = r.Query(4);
  search.SetQuery(other.get(), 90, 100, true);
  EXPECT_FALSE(search.ExecuteSearch(*parts, PartsField, rFactor));
  // The likeness of the last row tested.
  const TVirtArray& last = *parts->GetEntryContent(PartsField)->FRowMolecules[2]->FragmentCodeList();
  EXPECT_NEAR(rFactor, 100 - ExpectedScore(*other->FragmentCodeList(), last, true), 1e-3);
}

}  // namespace
