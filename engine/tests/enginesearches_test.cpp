// The engine's own searches: one database's structures as substructures in another against RDKit
// and a plain loop, similarity against a Python reference with and without the stored codes, the
// text search against Python's substring test, the InChIKey comparison, the named record lists and
// the searches after the index is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "drawing/tests/matchcorpus.h"
#include "engine/tests/enginetestsupport.h"
#include "engine/tests/scriptedwindows.h"
#include "engine/tests/structuredatabase.h"

namespace {

using V = std::vector<int32_t>;

// Copies the list into a vector, so that the checks can compare it as a whole and print it when
// they differ.
V Items(const TInt32List& List) {
  V items;
  for (int32_t i = 0; i < List.Count(); ++i) items.push_back(List.getAsLongint(i));
  return items;
}

// What the list held before is dropped, so a list can be filled again.
void Fill(TInt32List& List, const V& Items) {
  List.Clear();
  for (const int32_t r : Items) List.Add(r);
}

// The fragment codes stored in record R.
std::string StoredCodes(TDBManager& Db, int32_t R) {
  // Reading goes through the database's single current entry, so a call replaces whatever record
  // was loaded there. An ASSERT cannot stand here because the function returns a value.
  EXPECT_TRUE(Db.ReadEntry(R));
  return CodesText(Db.FOneEntry->EntryContent(kStructureField)->FMolecule->FragmentCodeList());
}

// The print form store is registered through a free function and not held by the fixture, so
// TearDown has to take it back by hand.
class EngineSearchesTest : public testing::Test {
 protected:
  void TearDown() override { RegisterPrintFormStore(nullptr); }
};

// Five query structures stored in one database, searched over 1,000 records of another whose
// aromatic bonds both toolkits count alike.
class MultiStructureSearchOfDatabases : public EngineSearchesTest {
 protected:
  void SetUp() override {
    // A fatal failure inside a helper leaves just the helper. The macro makes SetUp stop as well,
    // so nothing below works on a half-loaded corpus.
    ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
    std::istringstream judged(corpus.Judged);
    std::vector<bool> comparable;
    // This call and the loop below share one stream, so their order counts: the loop gets the
    // lines this call leaves.
    ASSERT_NO_FATAL_FAILURE(ComparableStructures(corpus, judged, comparable));
    std::map<std::string, std::set<int>> rdkit;
    for (std::string line; std::getline(judged, line);) {
      std::istringstream fields(line);
      std::string name;
      fields >> name;
      // The numbers are read until the line ends. A line "furan 3 17" gives rdkit["furan"] = {3,
      // 17}, which are corpus structures counted from 1.
      rdkit[name] = std::set<int>{std::istream_iterator<int>(fields), std::istream_iterator<int>()};
    }
    // The pointers are borrowed from the corpus, a member that outlives these local vectors.
    std::vector<const TSimpleMolecule*> structures, queries;
    std::vector<int> source;
    for (size_t i = 0; i < corpus.Structures.size() && structures.size() < 1000; ++i)
      if (comparable[i]) {
        structures.push_back(corpus.Structures[i].get());
        // Skipped structures make record numbers and corpus numbers drift apart. If structure 1 is
        // not comparable, record 1 holds structure 2 and source[0] is 2, so record r came from
        // structure source[r - 1].
        source.push_back(static_cast<int>(i + 1));
      }
    // Looping over the names first fixes the order of the queries whatever the corpus order is.
    // The count of 5 afterwards catches a missing or doubled name.
    for (const char* name : {"pyridine", "nitrile", "thiophene", "sulfonamide", "furan"})
      for (const auto& q : corpus.Queries)
        if (q->MoleculeName() == name) queries.push_back(q.get());
    ASSERT_EQ(queries.size(), 5u);
    sourceDb = WriteStructures(sourceData, queries, 5);
    db = WriteStructures(data, structures, 400);
    // A record is expected if at least one of the five queries hits it, so the result is the union
    // of their hits.
    for (size_t r = 1; r <= structures.size(); ++r)
      for (const char* name : {"pyridine", "nitrile", "thiophene", "sulfonamide", "furan"})
        if (rdkit[name].count(source[r - 1]) > 0) rdkitHits.insert(static_cast<int32_t>(r));
    // The list visits the records backwards, so positions and numbers differ.
    for (int32_t r = 1000; r >= 1; --r) thisList.Add(r);
    for (int32_t r = 1; r <= 5; ++r) sourceList.Add(r);
  }
  // The record numbers of the positions found.
  std::set<int32_t> Records(const TInt32List& Found) const {
    // Positions count from 1 and the list from 0, hence the p - 1. As the list runs backwards,
    // position 1 is record 1000 and position 1000 is record 1. The set loses the order found,
    // which the test checks separately.
    std::set<int32_t> records;
    for (const int32_t p : Items(Found)) records.insert(thisList.getAsLongint(p - 1));
    return records;
  }

  MolfileScratch dir;
  TMatchCorpus corpus;
  TTestDatabase sourceData, data;
  // Declared after the test data they were opened on, so both managers are destroyed before that
  // data.
  std::unique_ptr<TDBManager> sourceDb, db;
  std::set<int32_t> rdkitHits;
  TInt32List thisList, sourceList;
};

// Compares the search with two independent answers, RDKit's and a plain loop's, and then uses the
// read counter to show whether the index saved work.
TEST_F(MultiStructureSearchOfDatabases, FindsRDKitsHitsAndAPlainLoopsWhileTheScreensSpareRecords) {
  // The plain loop: every query over every record.
  std::vector<std::unique_ptr<TEditedMolecule>> queries;
  for (int32_t r = 1; r <= 5; ++r) {
    ASSERT_TRUE(sourceDb->ReadEntry(r));
    queries.push_back(std::make_unique<TEditedMolecule>());
    queries.back()->PrepareQuery(sourceDb->FOneEntry->EntryContent(kStructureField)->FMolecule.get(), true);
    queries.back()->SetIsQueryPrepare(true);
  }
  std::set<int32_t> loop;
  for (int32_t r = 1; r <= 1000; ++r) {
    ASSERT_TRUE(db->ReadEntry(r));
    for (auto& q : queries) {
      // A fresh copy for each query, so nothing a search may change in the molecule reaches the
      // next query or the loaded record.
      TSimpleMolecule work;
      work.MoleculeCopy(db->FOneEntry->EntryContent(kStructureField)->FMolecule.get());
      if (q->FragmentSearch(work, nullptr)) {
        // One matching query settles the record, as in the union built in SetUp.
        loop.insert(r);
        break;
      }
    }
  }
  TInt32List found;
  // The counter keeps running and the plain loop has already added 1,000 reads, so the difference
  // is what counts.
  const int64_t readsBefore = db->FRecordReads;
  db->MultiStructureSearch(sourceDb.get(), &sourceList, &thisList, &found, false);
  const int64_t reads = db->FRecordReads - readsBefore;
  // Guards the comparisons below, which two empty sets would also pass.
  EXPECT_GT(rdkitHits.size(), 50u);
  EXPECT_EQ(Records(found), rdkitHits);
  EXPECT_EQ(Records(found), loop);
  // Positions come in the order the records are read: ascending record numbers.
  const V positions = Items(found);
  // Position p is record 1001 - p, so ascending records mean descending positions: records 3 and 8
  // come as 998 and 993. That is why the order is checked through reverse iterators.
  EXPECT_TRUE(std::is_sorted(positions.rbegin(), positions.rend()));
  // A hit has to be read to be confirmed, so the reads cannot be fewer than the hits. Fewer than
  // 1,000 means the index ruled some records out unread.
  EXPECT_GE(reads, static_cast<int64_t>(loop.size()));
  EXPECT_LT(reads, 1000) << "the screens spared no record";

  // Without the index the same records are found, every one read.
  db->DeleteIndexManager();
  EXPECT_TRUE(db->IndexDeleted());
  EXPECT_EQ(db->IndexManager(), nullptr);
  TInt32List again;
  const int64_t before = db->FRecordReads;
  db->MultiStructureSearch(sourceDb.get(), &sourceList, &thisList, &again, false);
  EXPECT_EQ(Records(again), rdkitHits);
  EXPECT_EQ(db->FRecordReads - before, 1000);
}

TEST_F(MultiStructureSearchOfDatabases, CancelEndsWithTheHitsFoundSoFarAndTheMainWindowEnabled) {
  // The full result is collected before the scripted windows exist, so no cancel can cut it short.
  TInt32List all;
  db->MultiStructureSearch(sourceDb.get(), &sourceList, &thisList, &all, true);
  TScriptedWindows windows;
  // The first pass has just five steps and never gets to 500, so the cancel falls in the second
  // pass.
  windows.CancelAt = 500;
  TInt32List found;
  db->MultiStructureSearch(sourceDb.get(), &sourceList, &thisList, &found, true);
  EXPECT_EQ(windows.Captions, (std::vector<AnsiString>{"Read fragments:5", "Substructure search:1000"}));
  EXPECT_EQ(windows.Shown.back(), "500");
  EXPECT_TRUE(windows.MainEnabled);
  EXPECT_EQ(windows.Disables, 1);
  // The hits among the first 500 records read, the lowest numbers.
  V expected;
  // Records are read in ascending order, so the first 500 are numbers 1 to 500, which stand at
  // positions 501 to 1000.
  for (const int32_t p : Items(all))
    if (thisList.getAsLongint(p - 1) <= 500) expected.push_back(p);
  EXPECT_EQ(Items(found), expected);
  ASSERT_FALSE(expected.empty());

  // A cancel in the first pass leaves the second one out.
  TTestDatabase manyData;
  // Thirty query structures make the first pass long enough to be cancelled at 20.
  const TNciSample sample = NciSample(30);
  auto many = WriteStructures(manyData, sample.Pointers(), 30);
  TInt32List manyList;
  for (int32_t r = 1; r <= 30; ++r) manyList.Add(r);
  windows.CancelAt = 20;
  // The captions add up over searches, so those of the search above are removed first.
  windows.Captions.clear();
  TInt32List none;
  db->MultiStructureSearch(many.get(), &manyList, &thisList, &none, true);
  EXPECT_EQ(windows.Captions, std::vector<AnsiString>{"Read fragments:30"});
  EXPECT_EQ(none.Count(), 0);
  EXPECT_TRUE(windows.MainEnabled);
}

class SimilarSearchTest : public EngineSearchesTest {
 protected:
  void SetUp() override {
    sample = NciSample(240);
    db = WriteStructures(data, sample.Pointers(), 100);
    // The codes are collected once here, so that computing a reference later adds nothing to the
    // read counter the tests watch.
    for (int32_t r = 1; r <= 240; ++r) codes.push_back(StoredCodes(*db, r));
    // Index 7 counts from 0, so the query equals record 8, whose similarity has to be 1.
    query.MoleculeCopy(sample.Molecules[7].get());
    query.DefineConn();
    DrawingServices().CalculateAllIndeces(query);
  }
  // Python's Tanimoto or cosine values of the query's codes to those of the records.
  std::vector<double> Reference(const V& Records, int32_t Metric) {
    // The query's codes come first, then those of the records in the order asked for. The closing
    // line break leaves an empty last piece, which the script drops with lines[1:-1].
    std::string input = CodesText(query.FragmentCodeList()) + "\n";
    for (const int32_t r : Records) input += codes[static_cast<size_t>(r - 1)] + "\n";
    // First numbers and whole pairs both count, so a pair that agrees in its first number alone
    // counts half. For "1,2 3,4" against "1,2 3,5", a = 4, b = 4 and c = 2 + 1 = 3, which gives
    // Tanimoto 3 / 5 = 0.6 and cosine 3 / 4 = 0.75.
    const std::string script = R"(
import math, sys
def weights(line):
    pairs = {tuple(map(int, p.split(','))) for p in line.split()}
    return {p[0] for p in pairs}, pairs
metric = int(sys.argv[1]) if len(sys.argv) > 1 else 0
lines = sys.stdin.read().split('\n')
qa, qp = weights(lines[0])
for line in lines[1:-1]:
    ra, rp = weights(line)
    a, b = len(qa) + len(qp), len(ra) + len(rp)
    c = len(qa & ra) + len(qp & rp)
    if a <= 0 or b <= 0: print(0.0)
    elif METRIC == 0: print(c / (a + b - c))
    else: print(c / math.sqrt(a * b))
)";
    std::string s = script;
    // The search for the placeholder is case-sensitive, so the script's lower-case variable of the
    // same name is not touched.
    s.replace(s.find("METRIC"), 6, std::to_string(Metric));
    return Numbers(RunPython(s, input));
  }
  // The search's values by record.
  std::map<int32_t, float> Search(const V& Records, int32_t Metric, bool Cache, bool* Ok = nullptr) {
    TInt32List list;
    Fill(list, Records);
    // Starts without values; the search has to size it, which is checked below.
    TFloatListar rf(0);
    const bool ok = db->SimilarSearch(&query, &rf, &list, Metric, Cache);
    if (Ok) *Ok = ok;
    std::map<int32_t, float> values;
    // A failed search gives an empty map, so its values cannot be mistaken for results.
    if (!ok) return values;
    EXPECT_GE(rf.MaxIndex(), static_cast<uint32_t>(list.Count()));
    for (int32_t i = 0; i < list.Count(); ++i) {
      // The search sorts the list together with the values, so list item i belongs to value i + 1.
      // Keying by record number undoes that order for the comparison.
      values[list.getAsLongint(i)] = rf.Data(static_cast<uint32_t>(i + 1));
      // Highest first.
      if (i > 0) {
        EXPECT_GE(rf.Data(static_cast<uint32_t>(i)), rf.Data(static_cast<uint32_t>(i + 1)));
      }
    }
    return values;
  }
  void ExpectReference(const V& Records, int32_t Metric, const std::map<int32_t, float>& Values) {
    const std::vector<double> want = Reference(Records, Metric);
    ASSERT_EQ(want.size(), Records.size());
    // Also catches a record that came back twice, since the map would then be smaller.
    ASSERT_EQ(Values.size(), Records.size());
    for (size_t i = 0; i < Records.size(); ++i)
      EXPECT_NEAR(Values.at(Records[i]), want[i], 1e-6) << "record " << Records[i] << ", metric " << Metric;
  }

  TTestDatabase data;
  TNciSample sample;
  std::unique_ptr<TDBManager> db;
  std::vector<std::string> codes;
  TSimpleMolecule query;
};

TEST_F(SimilarSearchTest, TanimotoAndCosineAreThoseOfTheCodeListsHighestFirst) {
  V records;
  // Takes 239, 236 and so on down to 2. Record 8, the query's own structure, is among them (239 -
  // 77 * 3).
  for (int32_t r = 239; r >= 1; r -= 3) records.push_back(r);
  for (const int32_t metric : {0, 2}) {
    const auto values = Search(records, metric, false);
    ExpectReference(records, metric, values);
    EXPECT_FLOAT_EQ(values.at(8), 1.0f);
  }
  // Any other metric gives 0.
  for (const auto& [r, x] : Search(records, 1, false)) EXPECT_EQ(x, 0.0f) << r;
  // A molecule without codes has no similarity to any record.
  query.FragmentCodeList()->ReDim(0);
  for (const auto& [r, x] : Search(records, 0, false)) EXPECT_EQ(x, 0.0f) << r;
}

// The stored codes serve the list they were collected for; another list of the same length is read
// afresh (counting them as valid for any list of that length gave other records' values).
TEST_F(SimilarSearchTest, TheStoredCodesServeOnlyTheirOwnList) {
  // Two lists of 120 records with none in common: their length cannot tell them apart, but their
  // values can.
  V first, second;
  for (int32_t r = 1; r <= 120; ++r) first.push_back(r);
  for (int32_t r = 121; r <= 240; ++r) second.push_back(r);
  const auto collected = Search(first, 0, true);
  int64_t reads = db->FRecordReads;
  const auto reused = Search(first, 0, true);
  EXPECT_EQ(db->FRecordReads, reads) << "the stored codes were not used";
  EXPECT_EQ(reused, collected);
  const auto other = Search(second, 0, true);
  // The reuse above added no reads, so all 120 belong to the second list.
  EXPECT_EQ(db->FRecordReads - reads, 120);
  ExpectReference(second, 0, other);
  ExpectReference(first, 0, Search(first, 0, false));
}

TEST_F(SimilarSearchTest, AnUnreadableRecordAndCancelGiveFalse) {
  // Starts as true, so the false below must come from the search.
  bool ok = true;
  // The database has 240 records, so 999 cannot be read. One such record fails the whole search,
  // although its neighbours are readable.
  Search({3, 999, 5}, 0, true, &ok);
  EXPECT_FALSE(ok);
  TScriptedWindows windows;
  // Progress is reported at 100 and 200 here, so the cancel has to name one of those positions to
  // take effect there.
  windows.CancelAt = 200;
  V all;
  for (int32_t r = 1; r <= 240; ++r) all.push_back(r);
  Search(all, 0, true, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(windows.Captions, std::vector<AnsiString>{"Database chem is being scanned"});
  EXPECT_EQ(windows.Shown, (std::vector<std::string>{"240:100", "240:200"}));
  EXPECT_TRUE(windows.MainEnabled);
  // Nothing half collected is kept.
  windows.CancelAt = 0;
  // With the cancel lifted, the same list has to run through to the end.
  Search(all, 0, true, &ok);
  EXPECT_TRUE(ok);
}

TEST_F(EngineSearchesTest, TextSearchFindsWhatPythonsSubstringTestFinds) {
  TTestDatabase data;
  data.AddField("Memo", ftv::Text, 5010, 0);
  const TNciSample sample = NciSample(60);
  const char* memos[] = {"Aspirin tablets", "ASPIRIN", "first line\r\nASPIRIN below", "", "mixed Case text"};
  std::vector<std::string> names, texts;
  auto db = WriteStructures(data, sample.Pointers(), 25, [&](TFullEntryContent& Record, int32_t K) {
    const std::string memo = memos[K % 5];
    // An empty memo is stored as a null text, so the search also meets records with no text in
    // this field.
    Record.EntryContent(6)->SetText(memo.empty() ? nullptr : std::make_unique<AnsiString>(memo));
  });
  for (int32_t r = 1; r <= 60; ++r) {
    ASSERT_TRUE(db->ReadEntry(r));
    names.push_back(db->FOneEntry->EntryContent(kNameField)->AsString());
    texts.push_back(db->FOneEntry->EntryContent(static_cast<uint32_t>(FieldNo(*db, "Memo")))->AsString());
  }
  TInt32List records, found;
  // The list runs backwards while the expected hits are ascending record numbers. The text search
  // thus reports record numbers, unlike the structure search, which reports positions.
  for (int32_t r = 60; r >= 1; --r) records.Add(r);
  // The values are compared in upper case but the query is taken as it is, so the lower-case
  // "record" comes last and must leave the list empty for the check after the loop.
  for (const char* query : {"ASPIRIN", "RECORD 1", "CASE TE", "NOTE 1", "record"}) {
    std::string input = std::string(query) + "\n";
    for (size_t i = 0; i < names.size(); ++i) input += names[i] + "\t" + texts[i] + "\n";
    const std::vector<double> want = Numbers(RunPython(R"(
import sys
lines = sys.stdin.read().split('\n')
q = lines[0]
for n, line in enumerate(lines[1:-1], 1):
    if any(q in v.upper() for v in line.split('\t')): print(n)
)",
                                                       input));
    const bool any = db->textSearch(query, &records, &found, nullptr);
    V expected(want.begin(), want.end());
    EXPECT_EQ(Items(found), expected) << query;
    EXPECT_EQ(any, !expected.empty()) << query;
  }
  // The sub-table's notes and lower-case queries find nothing.
  EXPECT_EQ(found.Count(), 0);
  std::vector<int32_t> positions;
  // Progress comes at positions 1, 11 and 21, and the first one above 20 cancels. Records 1 to 20
  // are done by then and stay in the result, yet the call returns false.
  const bool any = db->textSearch("RECORD", &records, &found,
                                  [&](TObject* Sender, int32_t Total, int32_t Position, bool& Cancel) {
                                    EXPECT_EQ(Sender, nullptr);
                                    EXPECT_EQ(Total, 60);
                                    positions.push_back(Position);
                                    Cancel = Position > 20;
                                  });
  EXPECT_FALSE(any);
  EXPECT_EQ(positions, (std::vector<int32_t>{1, 11, 21}));
  EXPECT_EQ(Items(found), (V{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

TEST_F(EngineSearchesTest, TheInChIKeyComparisonAndTheNamedLists) {
  TTestDatabase data;
  std::vector<std::unique_ptr<TSimpleMolecule>> owned;
  for (const char* s : {"C[C@H](N)C(=O)O", "CCO"}) {
    owned.push_back(std::make_unique<TSimpleMolecule>());
    ASSERT_TRUE(SmilesToMolecule(s, *owned.back(), true));
  }
  // An empty molecule, which gives record 3 no stored key.
  owned.push_back(std::make_unique<TSimpleMolecule>());
  auto db = WriteStructures(data, {owned[0].get(), owned[1].get(), owned[2].get()}, 5);
  const AnsiString key = db->IndexManager()->getInChiKey(1, 0);
  ASSERT_EQ(key.size(), 27u);
  AnsiString mirror = key;
  // The 27 characters are blocks of 14, 10 and 1 with hyphens between. Index 20 lies in the second
  // block, so the skeleton block stays equal while the block that covers stereochemistry differs.
  // Choosing between A and B makes sure the letter changes.
  mirror[20] = mirror[20] == 'A' ? 'B' : 'A';
  bool need = true;
  struct Case {
    int32_t Record, Stereo;
    AnsiString Source, Invert;
    bool Equal;
  };
  // With stereo -1 the changed second block does not matter, but another skeleton (record 2) still
  // differs. With 0 the changed key fails unless the inverted key passed along matches the stored
  // one.
  for (const Case& c : std::vector<Case>{{1, -1, mirror, "", true},
                                         {1, 0, mirror, "", false},
                                         {1, 0, mirror, key, true},
                                         {1, 1, key, "", true},
                                         {2, -1, mirror, "", false}}) {
    EXPECT_EQ(db->compareInChIKey(c.Record, 0, c.Stereo, c.Source, c.Invert, need), c.Equal)
        << c.Record << " " << c.Stereo << " " << c.Source << " " << c.Invert;
    EXPECT_FALSE(need);
  }
  // A record without a stored key asks the caller to compare the structures.
  EXPECT_TRUE(db->compareInChIKey(3, 0, 0, key, "", need));
  // The loop left the flag false, so this call must have set it.
  EXPECT_TRUE(need);

  auto first = std::make_unique<TInt32List>();
  first->Add(4);
  // The list is moved away on the next line, so its address is noted first. The last check uses it
  // to show that the store holds this very object and not a copy.
  TInt32List* kept = first.get();
  db->AddSearchData(kNameField, std::move(first));
  db->AddSearchData(kCountField, std::make_unique<TInt32List>());
  ASSERT_EQ(db->FSearchStore->Count(), 2);
  EXPECT_EQ(db->FSearchStore->Strings(0), "Name_1");
  EXPECT_EQ(db->FSearchStore->Strings(1), "Count_2");
  EXPECT_EQ(db->FSearchStore->Objects(0).Object(), kept);
}

}  // namespace
