// Seeded random appends, edits and deletions over real structures of Debian's rdkit-data (the NCI
// sample: its SMILES as the text, its number as the ID, Open Babel's InChIKey as the structure key):
// after every step each lookup by structure key, ID and text gives what a linear search over a
// model of the database gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/indexorders.h"
#include "engine/tests/indextest.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/variant.h"
#include "recordsets/sort/keyorders.h"

namespace {

// Runs the same random appends, edits and deletions on an index and on a plain vector, then
// compares the two after each step. Put fills the shared Entry, and Append or EditEntry carries it
// into the index, so Put has to come first. Record r of the index is model[r - 1], so both sides
// must change together. CheckStores compares the stored values first, and Check then compares
// lookups with ModelFind's scan of the vector.
const char kSample[] = "/usr/share/RDKit/Data/NCI/first_5K.smi";

struct Compound {
  std::string key, smiles;
  int32_t id = 0;
};

// The sample's compounds that Open Babel gives a key for.
std::vector<Compound> ReadCompounds() {
  std::map<int32_t, std::string> smiles;
  std::ifstream in(kSample);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string text;
    int32_t id = 0;
    if (fields >> text >> id) smiles[id] = text;
  }
  std::vector<Compound> compounds;
  // The number printed after each key ties it back to its SMILES. If the pipe can't be opened the
  // result is empty, and the test is skipped.
  FILE* p = popen((std::string("obabel -ismi ") + kSample + " -oinchikey -xt 2>/dev/null").c_str(), "r");
  if (p == nullptr) return compounds;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, p) != nullptr) {
    std::istringstream fields(buffer);
    Compound c;
    // Check later passes the key as a bare pointer to a 27-character comparison, so keys of
    // another length must be dropped here.
    if (fields >> c.key >> c.id && c.key.size() == 27 && smiles.count(c.id) != 0) {
      c.smiles = smiles[c.id];
      compounds.push_back(c);
    }
  }
  pclose(p);
  return compounds;
}

class IndexModelTest : public testing::Test, public TIndexedRecords {
 protected:
  void Put(const Compound& c) { Set(c.key, c.smiles, c.id, c.smiles.substr(0, 5)); }

  std::set<int32_t> ModelFind(const std::function<bool(const Compound&)>& Match) const {
    std::set<int32_t> found;
    for (size_t i = 0; i < model.size(); ++i)
      if (Match(model[i])) found.insert(static_cast<int32_t>(i + 1));
    return found;
  }
  // Turns positions First..Last of an order into record numbers, as a set because equal values may
  // stand in any sequence. A negative First or a Last below First gives the empty set, which is
  // what an absent value has to equal.
  std::set<int32_t> Run(int32_t FieldNo, int32_t First, int32_t Last) const {
    std::set<int32_t> found;
    const TInt32List& order = *Of(FieldNo)->Order;
    for (int32_t p = First; p >= 0 && p <= Last; ++p) found.insert(order.getAsLongint(p));
    return found;
  }

  // Every lookup of a compound's values against the model's linear search.
  void Check(const Compound& c, const std::string& step) {
    const std::set<int32_t> byID = ModelFind([&](const Compound& m) { return m.id == c.id; });
    const std::set<int32_t> byText =
        ModelFind([&](const Compound& m) { return UpperCase(m.smiles) == UpperCase(c.smiles); });
    const std::set<int32_t> byKey = ModelFind([&](const Compound& m) { return m.key == c.key; });
    // IDPresent reports a single record. When several hold the value, whichever it picks is right,
    // so the result is tested for membership in the model's set.
    const int32_t id = Index.IDPresent(c.id, kIxCount);
    EXPECT_EQ(id > 0, !byID.empty()) << step << " ID " << c.id;
    if (id > 0) {
      EXPECT_EQ(byID.count(id), 1u) << step << " ID " << c.id;
    }
    const int32_t text = Index.IDPresent(Variant(UpperCase(c.smiles)), kIxName);
    EXPECT_EQ(text > 0, !byText.empty()) << step << " text " << c.smiles;
    if (text > 0) {
      EXPECT_EQ(byText.count(text), 1u) << step << " text " << c.smiles;
    }
    // The lookups above must work with appended records still unsorted. The ranges below are
    // positions in the order, so they can equal the model's sets only once every record is sorted
    // in.
    if (!Index.AppendSynchronized()) return;
    int32_t first = 0, last = 0;
    const TInt32List* list = nullptr;
    Index.FindValue(kIxCount, c.id, first, last, list);
    EXPECT_EQ(Run(kIxCount, first, last), byID) << step << " ID " << c.id;
    Index.FindValue(kIxName, Variant(UpperCase(c.smiles)), first, last, list);
    EXPECT_EQ(Run(kIxName, first, last), byText) << step << " text " << c.smiles;
    const TIndexDescriptor& d = *Of(kIxStructure);
    const int32_t* order = d.Order->List();
    IndexRunLookup(
        d.Order->Count(),
        [&](int32_t p) {
          return CompareStructureKeys27(TIndexManager::StructureRecord(d, order[p]).InChIKey, c.key.c_str());
        },
        first, last);
    EXPECT_EQ(Run(kIxStructure, first, last), byKey) << step << " key " << c.key;
  }
  // The stores hold the model's values record by record.
  void CheckStores(const std::string& step) {
    for (int32_t n = 1; n <= Index.DescriptorCount(); ++n)
      ASSERT_EQ(Index.Descriptor(n).Count, static_cast<int32_t>(model.size())) << step;
    const TIndexDescriptor& keys = *Of(kIxStructure);
    const TIndexDescriptor& ids = *Of(kIxCount);
    const TIndexDescriptor& texts = *Of(kIxName);
    for (size_t i = 0; i < model.size(); ++i) {
      // Structure records are numbered from 1, but the integer and text stores from 0: model[0] is
      // structure record 1 and integer 0.
      const auto r = static_cast<int32_t>(i + 1);
      ASSERT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(keys, r)), model[i].key) << step;
      ASSERT_EQ(ids.Integers->getAsLongint(r - 1), model[i].id) << step;
      ASSERT_EQ(std::string(texts.Texts->View(r - 1)), UpperCase(model[i].smiles)) << step;
    }
  }

  std::vector<Compound> model;
};

TEST_F(IndexModelTest, LookupsAgreeWithALinearSearchAfterEveryAppendEditAndDeletion) {
  const std::vector<Compound> pool = ReadCompounds();
  // This must come before the first draw: with an empty pool, pick(0) would divide by zero.
  if (pool.size() < 4000) GTEST_SKIP() << "rdkit-data or Open Babel is not installed";
  std::mt19937 random(80);
  auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
  // Compounds are drawn with repeats, and some get another compound's ID or text, so that every
  // store holds runs of equal values.
  auto draw = [&] {
    Compound c = pool[pick(pool.size())];
    if (pick(10) == 0) c.id = pool[pick(pool.size())].id;
    if (pick(10) == 0) c.smiles = pool[pick(pool.size())].smiles;
    return c;
  };
  for (int step = 0; step < 160; ++step) {
    std::string name = "step " + std::to_string(step);
    // The first 20 steps only append, 1 to 60 records each, so that later edits and deletions have
    // something to work on. After that, 0..4 appends, 5..7 edits and 8..9 deletes; an edit drawn
    // on an empty model falls through to the deletion branch.
    const size_t action = step < 20 ? 0 : pick(10);
    if (action <= 4) {
      const size_t n = 1 + pick(60);
      if (pick(3) == 0) Index.ExpandCapacity(static_cast<int32_t>(n));
      for (size_t k = 0; k < n; ++k) {
        model.push_back(draw());
        Put(model.back());
        Append();
      }
      // In the other two thirds of the cases the new records stay unsorted, which puts the lookups
      // to work on a tail.
      if (pick(3) == 0) Index.SynchronizeAppended();
      name += " append";
    } else if (action <= 7 && !model.empty()) {
      const size_t r = pick(model.size());
      Compound c = draw();
      if (pick(4) == 0) c.key = model[r].key;  // only the ID and text change
      model[r] = c;
      Put(c);
      Index.EditEntry(static_cast<int32_t>(r + 1), Entry.get(), true);
      name += " edit";
    } else {
      std::set<size_t> gone;
      // Picks may repeat, so up to 25 picks can delete fewer records; the set keeps each position
      // once.
      for (size_t k = 1 + pick(25); k > 0 && !model.empty(); --k) gone.insert(pick(model.size()));
      for (size_t r : gone) Index.FDeleteList.Add(static_cast<int32_t>(r + 1));
      Index.FDeleteList.Add(static_cast<int32_t>(model.size() + 5));  // ignored
      ASSERT_TRUE(Index.SynchronizeDeletedNew());
      // Erasing from the highest position down keeps the remaining positions valid. With {2, 5},
      // erasing 2 first would move the compound at 5 to 4, and the second erase would hit the
      // wrong one.
      for (auto r = gone.rbegin(); r != gone.rend(); ++r) model.erase(model.begin() + static_cast<long>(*r));
      name += " delete";
    }
    CheckStores(name);
    // A failed ASSERT in CheckStores leaves only that helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    for (int k = 0; k < 25 && !model.empty(); ++k) Check(model[pick(model.size())], name);
    // Compounds from the whole pool may be absent from the model, which covers lookups that must
    // find nothing.
    for (int k = 0; k < 5; ++k) Check(pool[pick(pool.size())], name);
  }
  EXPECT_GT(model.size(), 1000u);
}

}  // namespace
