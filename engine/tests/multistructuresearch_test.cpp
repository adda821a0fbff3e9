// A client's search for a list of structures over a record list: the substructure hits agree with
// RDKit's over real structures, identity by key with and without stereo and by components, the
// answer's bytes, cancelling, and the client's arrays that are refused before a record is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/variantbytes.h"
#include "drawing/tests/matchcorpus.h"
#include "engine/tests/structuredatabase.h"
#include "formats/inchiintf.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variant.h"

using namespace variant_bytes_test;

namespace {

using V = std::vector<int32_t>;

// The client's list: UInt16 N, then each molecule in its special stream form.
std::vector<uint8_t> ListBytes(const std::vector<const TSimpleMolecule*>& Molecules) {
  TMemoryStream s;
  const auto n = static_cast<uint16_t>(Molecules.size());
  s.WriteUInt16(n);
  for (const TSimpleMolecule* m : Molecules) {
    TSimpleMolecule copy;
    copy.MoleculeCopy(m);
    copy.SaveToStreamSpecialEx(s, 0, 0);
  }
  const auto* data = static_cast<const uint8_t*>(s.Memory());
  return std::vector<uint8_t>(data, data + s.Size());
}

// The answer read back: the hit count, then the hits.
V Answer(const Variant& Value) {
  const std::vector<uint8_t> bytes = BytesOf(Value);
  V values;
  for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
    values.push_back(static_cast<int32_t>(bytes[i] | bytes[i + 1] << 8 | bytes[i + 2] << 16 |
                                          static_cast<uint32_t>(bytes[i + 3]) << 24));
  return values;
}

std::unique_ptr<TSimpleMolecule> FromSmiles(const char* Smiles) {
  auto m = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(SmilesToMolecule(Smiles, *m, true)) << Smiles;
  return m;
}

// A database whose main-table records hold the given structures, PerFile to a data file, with the
// screens, codes and keys that the editor gives a structure before it is appended.
class MultiStructureSearchTest : public testing::Test {
 protected:
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  void Open(const std::vector<const TSimpleMolecule*>& Structures, size_t PerFile) {
    db = WriteStructures(d, Structures, PerFile);
    ASSERT_EQ(db->NTotalPhysical(), static_cast<int32_t>(Structures.size()));
    ASSERT_NE(db->IndexManager(), nullptr);
  }

  // The answer to a search for Queries over Records (nil: every record).
  V Search(const std::vector<const TSimpleMolecule*>& Queries, const V* Records, int32_t Type, int32_t P1,
           int32_t P2, int32_t P3, const TDisplayRecCancelEvent& Progress = nullptr) {
    Variant list = ByteArray(1, ListBytes(Queries));
    TInt32List entries;
    if (Records)
      for (const int32_t r : *Records) entries.Add(r);
    db->MultiStructureSearchEx(list, Records ? &entries : nullptr, Type, P1, P2, P3, Progress);
    return Answer(list);
  }

  TTestDatabase d;
  std::unique_ptr<TDBManager> db;
};

// Over real structures whose aromatic bonds both toolkits count alike, several queries at once find
// the records that RDKit finds any of them in, in ascending order; a record list limits the search.
TEST_F(MultiStructureSearchTest, SubstructureHitsAreTheRecordsRDKitMatchesAnyQueryIn) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  std::istringstream judged(corpus.Judged);
  std::vector<bool> comparable;
  ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));
  // Record r holds corpus structure Source[r - 1].
  std::vector<const TSimpleMolecule*> structures;
  std::vector<int> source;
  for (size_t i = 0; i < corpus.Structures.size() && structures.size() < 400; ++i)
    if (comparable[i]) {
      structures.push_back(corpus.Structures[i].get());
      source.push_back(static_cast<int>(i + 1));
    }
  ASSERT_NO_FATAL_FAILURE(Open(structures, 150));
  std::map<std::string, std::set<int>> rdkit;
  for (std::string line; std::getline(judged, line);) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    rdkit[name] = std::set<int>{std::istream_iterator<int>(fields), std::istream_iterator<int>()};
  }
  const auto query = [&](const std::string& Name) -> const TSimpleMolecule* {
    for (const auto& q : corpus.Queries)
      if (q->MoleculeName() == Name) return q.get();
    ADD_FAILURE() << Name;
    return nullptr;
  };
  const auto expected = [&](const std::vector<std::string>& Names, const V* Records) {
    V hits;
    for (size_t r = 1; r <= structures.size(); ++r) {
      if (Records && std::find(Records->begin(), Records->end(), static_cast<int32_t>(r)) == Records->end())
        continue;
      if (std::any_of(Names.begin(), Names.end(),
                      [&](const std::string& n) { return rdkit[n].count(source[r - 1]) > 0; }))
        hits.push_back(static_cast<int32_t>(r));
    }
    hits.insert(hits.begin(), static_cast<int32_t>(hits.size()));
    return hits;
  };
  V odd;
  for (int32_t r = static_cast<int32_t>(structures.size()); r >= 1; r -= 2) odd.push_back(r);
  struct Case {
    std::vector<std::string> Names;
    const V* Records;
  };
  for (const Case& c : std::vector<Case>{{{"pyridine", "nitrile", "thiophene", "sulfonamide"}, nullptr},
                                         {{"carboxyl", "furan"}, &odd},
                                         {{"amide"}, nullptr},
                                         {{"benzene", "cyclohexane", "ketone"}, &odd}}) {
    std::vector<const TSimpleMolecule*> queries;
    std::string names;
    for (const std::string& n : c.Names) {
      queries.push_back(query(n));
      names += n + " ";
    }
    const V want = expected(c.Names, c.Records);
    ASSERT_GT(want.front(), 5) << names;
    // Charges and isotopes count, stereo exact: the options the corpus was judged with.
    EXPECT_EQ(Search(queries, c.Records, 1, 1, 0, 0), want) << names;
  }
}

class MultiStructureIdentityTest : public MultiStructureSearchTest {
 protected:
  void SetUp() override {
    MultiStructureSearchTest::SetUp();
    for (const char* s : {"C[C@H](N)C(=O)O", "C[C@@H](N)C(=O)O", "CC(N)C(=O)O", "Cc1ccccc1",
                          "[Na+].CC(=O)[O-]", "CC(=O)O", "Cc1ccccc1.O", "c1ccccc1"})
      Records.push_back(FromSmiles(s));
    std::vector<const TSimpleMolecule*> structures;
    for (const auto& m : Records) structures.push_back(m.get());
    ASSERT_NO_FATAL_FAILURE(Open(structures, 5));
  }
  std::vector<std::unique_ptr<TSimpleMolecule>> Records;
};

struct TIdentityCase {
  const char* Name;
  std::vector<const char*> Queries;
  int32_t P1, P2, P3;
  V Hits;
};

void PrintTo(const TIdentityCase& Case, std::ostream* out) {
  *out << Case.Name;
}

class MultiStructureIdentity : public MultiStructureIdentityTest,
                               public testing::WithParamInterface<TIdentityCase> {};

// Reading the records (second parameter 3) finds what the index alone finds.
TEST_P(MultiStructureIdentity, FindsTheRecordsOfTheQueryKeys) {
  const TIdentityCase& c = GetParam();
  std::vector<std::unique_ptr<TSimpleMolecule>> owned;
  std::vector<const TSimpleMolecule*> queries;
  for (const char* s : c.Queries) {
    owned.push_back(FromSmiles(s));
    queries.push_back(owned.back().get());
  }
  V want = c.Hits;
  want.insert(want.begin(), static_cast<int32_t>(c.Hits.size()));
  EXPECT_EQ(Search(queries, nullptr, 2, c.P1, c.P2, c.P3), want);
  if (c.P1 < 1 && c.P3 < 1 && c.P2 >= 0) {
    EXPECT_EQ(Search(queries, nullptr, 2, c.P1, 3, c.P3), want);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MultiStructureIdentity,
    testing::Values(TIdentityCase{"WithStereoOnlyTheSameEnantiomer", {"C[C@H](N)C(=O)O"}, 0, 0, 0, {1}},
                    TIdentityCase{"WithoutStereoEveryAlanine", {"C[C@H](N)C(=O)O"}, 0, -1, 0, {1, 2, 3}},
                    TIdentityCase{
                        "WithoutStereoReadFromTheRecords", {"C[C@@H](N)C(=O)O"}, 1, -1, 0, {1, 2, 3}},
                    TIdentityCase{"SeveralQueriesAtOnce", {"c1ccccc1", "C[C@@H](N)C(=O)O"}, 0, 0, 0, {2, 8}},
                    TIdentityCase{"WithoutComponentsOnlyTheWholeStructure", {"Cc1ccccc1"}, 0, 0, 0, {4}},
                    TIdentityCase{"ComponentsFindTheHydrate", {"Cc1ccccc1"}, 0, 0, 1, {4, 7}},
                    TIdentityCase{"ComponentsFindTheSaltOfTheAcid", {"CC(=O)O"}, 0, 0, 1, {5, 6}},
                    TIdentityCase{"TheAcidFindsNoSaltWithoutComponents", {"CC(=O)O"}, 0, 0, 0, {6}},
                    TIdentityCase{"ComponentsOfTheQueryInTheRecord", {"Cc1ccccc1.O"}, 0, 0, 1, {4, 7}},
                    TIdentityCase{"AnotherSaltOfNoSharedComponent", {"[K+].CCC(=O)[O-]"}, 0, 0, 1, {}},
                    TIdentityCase{"ComponentsFittingOneByOne", {"Cc1ccccc1"}, 1, 0, 1, {4}},
                    TIdentityCase{"ComponentsNotFittingOneByOne", {"Cc1ccccc1"}, 2, 0, 1, {7}},
                    TIdentityCase{"NoRecordOfTheKey", {"CCO"}, 0, 0, 0, {}}),
    [](const testing::TestParamInfo<TIdentityCase>& Case) { return std::string(Case.param.Name); });

TEST_F(MultiStructureIdentityTest, TheAnswerIsTheHitCountAndTheHitsAsInt32Bytes) {
  const auto benzene = FromSmiles("c1ccccc1"), acid = FromSmiles("C[C@@H](N)C(=O)O");
  Variant list = ByteArray(1, ListBytes({benzene.get(), acid.get()}));
  db->MultiStructureSearchEx(list, nullptr, 2, 0, 0, 0, nullptr);
  EXPECT_EQ(VarArrayLowBound(list, 1), 1);
  EXPECT_EQ(BytesOf(list), (std::vector<uint8_t>{2, 0, 0, 0, 2, 0, 0, 0, 8, 0, 0, 0}));
  // No molecule: no hit.
  list = ByteArray(1, {0, 0});
  db->MultiStructureSearchEx(list, nullptr, 1, 0, 0, 0, nullptr);
  EXPECT_EQ(BytesOf(list), (std::vector<uint8_t>{0, 0, 0, 0}));
  // A number of no stored record cannot be read: the search answers as cancelled.
  const V beyond{8, 9};
  EXPECT_EQ(Search({benzene.get()}, &beyond, 2, 0, 0, 0), V{-1});
}

struct TRefusedList {
  const char* Name;
  Variant List;
  int32_t Type, P1, P3;
};

void PrintTo(const TRefusedList& Case, std::ostream* out) {
  *out << Case.Name;
}

class MultiStructureRefused : public MultiStructureIdentityTest,
                              public testing::WithParamInterface<TRefusedList> {};

// A list or parameter the search does not know leaves the client's array as it was.
TEST_P(MultiStructureRefused, LeavesTheListAsItWas) {
  Variant list = GetParam().List;
  db->MultiStructureSearchEx(list, nullptr, GetParam().Type, GetParam().P1, 0, GetParam().P3, nullptr);
  EXPECT_EQ(VarType(list), VarType(GetParam().List));
  if (VarIsArray(list) && VarArrayDimCount(list) == 1) {
    EXPECT_EQ(BytesOf(list), BytesOf(GetParam().List));
  }
}

std::vector<uint8_t> OneBenzene() {
  return ListBytes({FromSmiles("c1ccccc1").get()});
}

std::vector<uint8_t> Claiming(uint16_t N, std::vector<uint8_t> Bytes) {
  Bytes[0] = static_cast<uint8_t>(N);
  Bytes[1] = static_cast<uint8_t>(N >> 8);
  return Bytes;
}

std::vector<uint8_t> Cut(std::vector<uint8_t> Bytes, size_t Length) {
  Bytes.resize(Length);
  return Bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MultiStructureRefused,
    testing::Values(TRefusedList{"Empty", Variant(), 1, 0, 0},
                    TRefusedList{"AnInteger", Variant(int32_t{1}), 1, 0, 0},
                    TRefusedList{"OneByte", ByteArray(1, {1}), 1, 0, 0},
                    TRefusedList{"LowBoundZero", ByteArray(0, OneBenzene()), 1, 0, 0},
                    TRefusedList{"TwoDimensions", VarArrayCreate({1, 8, 1, 2}, varByte), 1, 0, 0},
                    TRefusedList{"MoreMoleculesThanHeld", ByteArray(1, Claiming(2, OneBenzene())), 1, 0, 0},
                    TRefusedList{"ACutMolecule", ByteArray(1, Cut(OneBenzene(), 12)), 2, 0, 0},
                    TRefusedList{"NoMoleculeBytes", ByteArray(1, {5, 0, 0xFF, 0xFF, 0xFF}), 2, 0, 0},
                    TRefusedList{"AStereoOptionOfNone", ByteArray(1, OneBenzene()), 1, 0, 3},
                    TRefusedList{"ANegativeStereoOption", ByteArray(1, OneBenzene()), 1, 0, -1},
                    TRefusedList{"AComponentTestOfNone", ByteArray(1, OneBenzene()), 2, 3, 0}),
    [](const testing::TestParamInfo<TRefusedList>& Case) { return std::string(Case.param.Name); });

// Progress hears of the records whose physical number is a multiple of 1000, with their position
// in the ascending list; a cancel there ends the search with the count -1 and no numbers.
TEST_F(MultiStructureSearchTest, ProgressAtEveryThousandthRecordAndCancel) {
  std::vector<std::unique_ptr<TSimpleMolecule>> owned;
  std::vector<const TSimpleMolecule*> structures;
  for (int32_t k = 1; k <= 2000; ++k) {
    owned.push_back(TTestDatabase::Chain(k % 5 + 1));
    structures.push_back(owned.back().get());
  }
  ASSERT_NO_FATAL_FAILURE(Open(structures, 1000));
  const auto propane = FromSmiles("CCC");
  std::vector<std::string> calls;
  const auto listen = [&](int32_t CancelAt) {
    return [&, CancelAt](TObject* Sender, int32_t Total, int32_t Current, bool& Cancel) {
      EXPECT_EQ(Sender, db.get());
      calls.push_back(std::to_string(Total) + ":" + std::to_string(Current));
      Cancel = Current == CancelAt;
    };
  };
  const V records{2000, 7, 1000, 3};
  // Records 3, 7, 1000 and 2000 hold chains of 4, 3, 1 and 1 carbons.
  EXPECT_EQ(Search({propane.get()}, &records, 1, 0, 0, 1, listen(0)), (V{2, 3, 7}));
  EXPECT_EQ(calls, (std::vector<std::string>{"4:3", "4:4"}));
  calls.clear();
  EXPECT_EQ(Search({propane.get()}, nullptr, 1, 0, 0, 1, listen(1000)), V{-1});
  EXPECT_EQ(calls, std::vector<std::string>{"2000:1000"});
}

}  // namespace
