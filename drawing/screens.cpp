#include "drawing/screens.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "drawing/matcher.h"
#include "drawing/screendict.h"
#include "drawing/screenkeys.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/streams.h"

namespace {

struct TScreenEntry {
  std::unique_ptr<TSubstructureMatcher> Query;
  int32_t Key;
  bool StructureOnly;
  // The structure asks for a chain bond. A query's chain bond may still land on a ring bond of a
  // structure it finds, so such keys are not set for queries.
  bool ChainBonds;
};

constexpr int SixRingKey = 163, SecondSixRingKey = 145, HighestDictionaryKey = 170;

// The dictionary's queries prepared for searching. The prepared queries keep per-search work
// buffers, so one set serves one search at a time; searches at once each take a set of their own.
struct TPreparedDictionary {
  std::vector<TScreenEntry> Entries;
  TAtomTestClasses Classes;  // of the query atoms
  TMatchStructure Prepared;  // the structure searched, once laid out for all queries
};

std::mutex DictionaryLock;
// Set once loaded, never freed before exit; the sets are built from it and kept for reuse.
std::vector<TScreenDictionaryRecord>* Dictionary = nullptr;
std::vector<std::unique_ptr<TPreparedDictionary>>* FreeSets = nullptr;

std::unique_ptr<TPreparedDictionary> Prepare(const std::vector<TScreenDictionaryRecord>& Records) {
  auto set = std::make_unique<TPreparedDictionary>();
  for (const TScreenDictionaryRecord& r : Records) {
    auto q = std::make_unique<TSubstructureMatcher>();
    q->FIOPT10 = false;
    q->FIOPT11 = true;
    q->FIOPT12 = ss_Ignore;
    q->FIOPT13 = sb_EqualDouble;
    q->AnswerOnly = true;  // the six-ring key's bonds come from a labelled search
    const TBondArray& bonds = *r.Structure->FBond;
    bool chain = false;
    for (uint32_t b = 1; b <= bonds.NBonds(); ++b) chain = chain || bonds.Special(b) % 3 == 1;
    q->PrepareQuery(r.Structure.get());
    q->ShareAtomTests(set->Classes);
    set->Entries.push_back({std::move(q), r.Key, r.StructureOnly, chain});
  }
  return set;
}

void LoadLocked(TStream& Stream) {
  if (Dictionary != nullptr) return;
  auto records = std::make_unique<std::vector<TScreenDictionaryRecord>>(ReadScreenDictionary(Stream));
  auto sets = std::make_unique<std::vector<std::unique_ptr<TPreparedDictionary>>>();
  sets->push_back(Prepare(*records));
  FreeSets = sets.release();
  Dictionary = records.release();
}

// A set of prepared queries for one search, given back by the destructor; none while no
// dictionary is loaded.
class TDictionaryUse {
 public:
  TDictionaryUse() {
    std::lock_guard lock(DictionaryLock);
    if (Dictionary == nullptr) return;
    if (FreeSets->empty()) {
      FSet = Prepare(*Dictionary);
    } else {
      FSet = std::move(FreeSets->back());
      FreeSets->pop_back();
    }
  }
  ~TDictionaryUse() {
    if (!FSet) return;
    std::lock_guard lock(DictionaryLock);
    FreeSets->push_back(std::move(FSet));
  }
  TDictionaryUse(const TDictionaryUse&) = delete;
  TDictionaryUse& operator=(const TDictionaryUse&) = delete;
  TPreparedDictionary* Set() const { return FSet.get(); }

 private:
  std::unique_ptr<TPreparedDictionary> FSet;
};

// Prepared is work's search tables when the searches may share them, else nullptr.
void SetSixRingKeys(TScreenEntry& e, TSimpleMolecule& work, TMatchStructure* prepared,
                    uint8_t (&Keys)[ScreenKeyCount], bool QueryMode) {
  TVirtArray label(0, 4);
  if (!(prepared ? e.Query->FragmentSearchPrepared(*prepared, &label)
                 : e.Query->FragmentSearch(work, &label)))
    return;
  Keys[SixRingKey - 1] = 1;
  if (QueryMode) return;  // a query never sets the second six-ring key
  std::vector<uint32_t> matched;
  for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b) {
    uint32_t word = 0;
    label.GetItem((b - 1) / 32 + 1, &word);
    if (word & (1u << ((b - 1) % 32))) matched.push_back(b);
  }
  if (matched.empty()) return;
  // A second six-ring: an occurrence that avoids the lowest or the highest bond of the first (the
  // query's ring bonds never take a bond that is not in a ring of the structure otherwise).
  const TSimpleMolecule* query = e.Query->Query();
  std::map<std::pair<int, int>, uint32_t> bondOf;
  for (uint32_t b = 1; b <= work.FBond->NBonds(); ++b) {
    const int a1 = work.FBond->AT(b, 1), a2 = work.FBond->AT(b, 2);
    bondOf[{std::min(a1, a2), std::max(a1, a2)}] = b;
  }
  auto avoids = [&](const TEmbedding& emb, uint32_t bond) {
    for (uint32_t qb = 1; qb <= query->FBond->NBonds(); ++qb) {
      const int s1 = emb[query->FBond->AT(qb, 1) - 1], s2 = emb[query->FBond->AT(qb, 2) - 1];
      const auto it = bondOf.find({std::min(s1, s2), std::max(s1, s2)});
      if (it != bondOf.end() && it->second == bond) return false;
    }
    return true;
  };
  const auto second = [&](const TEmbedding& emb) {
    return avoids(emb, matched.front()) || avoids(emb, matched.back());
  };
  if (e.Query->AnyInsertion(work, prepared, second)) Keys[SecondSixRingKey - 1] = 1;
}

bool HasAnyAtomInFiveRing(const TSimpleMolecule& M) {
  for (uint32_t b = 1; b <= M.FBond->NBonds(); ++b)
    if (M.FBond->TB(b) == 1 && M.FBond->DB(b) == 6 &&
        (M.FAtom->NA(M.FBond->AT(b, 1)) == naAnyAtom || M.FAtom->NA(M.FBond->AT(b, 2)) == naAnyAtom))
      return true;
  return false;
}

}  // namespace

void LoadScreensFromStream(TStream& Stream) {
  std::lock_guard lock(DictionaryLock);
  LoadLocked(Stream);
}

void EnsureScreensLoaded() {
  std::lock_guard lock(DictionaryLock);
  if (Dictionary != nullptr) return;
  const std::vector<uint8_t> bytes = DecodeBuiltinScreenStream();
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  s.SetPosition(0);
  LoadLocked(s);
}

bool ScreensLoaded() {
  std::lock_guard lock(DictionaryLock);
  return Dictionary != nullptr;
}

namespace {

// Raises each charged atom's valence so that the valence left over holds the hydrogens its label
// shows (the molecule's one count, GetImplicitNH): the dictionary's queries read the valence left
// over, and a cation drawn with the element's plain valence would otherwise lose its hydrogens.
void RaiseCationValences(TSimpleMolecule& M) {
  TAtomArray& a = *M.FAtom;
  for (uint32_t i = 1; i <= a.NAtoms(); ++i) {
    if (a.NC(i) == 0) continue;
    const int h = M.GetImplicitNH(static_cast<int>(i));
    const int left = a.NV(i) - a.CurrValence(i) - std::abs(a.NC(i)) - a.RL(i);
    if (h > std::max(left, 0)) a.SetNV(i, a.NV(i) + h - left);
  }
}

}  // namespace

void CalculateScreenKeys(const TSimpleMolecule& M, uint8_t (&Keys)[ScreenKeyCount], bool QueryMode) {
  std::fill(std::begin(Keys), std::end(Keys), 0);
  const TDictionaryUse use;
  TPreparedDictionary* set = use.Set();
  if (set == nullptr) return;
  std::vector<TScreenEntry>& entries = set->Entries;
  TSimpleMolecule work;
  work.MoleculeCopy(&M);
  const bool neutralised = TEditedMolecule::ATomBondChange(work);
  TEditedMolecule::RemoveHydrogen(work, nullptr, nullptr, true);
  work.DefineConn();
  RaiseCationValences(work);
  // The matcher sees a charge-separated ring (a pyridine N-oxide drawn N+-C-) neutralised and
  // aromatic, so the counted keys must read the ring codes of the neutral form too.
  if (neutralised) work.AllAboutCycles();
  CalculateCountedScreenKeys(work, Keys, QueryMode);
  TScreenEntry* sixRing = nullptr;
  // Every search would prepare the structure alike (the dictionary's queries share the options that
  // shape it), so it is prepared once; unless each search would neutralise it further.
  TMatchStructure& prepared = set->Prepared;
  const bool once = entries.empty() || entries.front().Query->PreparationIsStable(work);
  if (once && !entries.empty()) entries.front().Query->PrepareStructureTables(work, prepared);
  for (TScreenEntry& e : entries) {
    if (e.Key == SixRingKey) {
      sixRing = &e;
      continue;
    }
    if (QueryMode && (e.StructureOnly || e.ChainBonds)) continue;
    if (e.Key < 1 || e.Key > HighestDictionaryKey) continue;
    if (once ? e.Query->FragmentSearchPrepared(prepared) : e.Query->FragmentSearch(work)) Keys[e.Key - 1] = 1;
  }
  if (sixRing != nullptr) SetSixRingKeys(*sixRing, work, once ? &prepared : nullptr, Keys, QueryMode);
  prepared.Molecule = nullptr;
}

void CalculateScreenBits(const TSimpleMolecule& M, uint32_t* Words, int High, bool QueryMode) {
  EnsureScreensLoaded();
  uint8_t keys[ScreenKeyCount];
  CalculateScreenKeys(M, keys, QueryMode);
  if (HasAnyAtomInFiveRing(M)) {
    TSimpleMolecule hetero;
    hetero.MoleculeCopy(&M);
    for (uint32_t b = 1; b <= hetero.FBond->NBonds(); ++b)
      if (hetero.FBond->TB(b) == 1 && hetero.FBond->DB(b) == 6)
        for (int e = 1; e <= 2; ++e)
          if (hetero.FAtom->NA(hetero.FBond->AT(b, e)) == naAnyAtom)
            hetero.FAtom->SetNA(hetero.FBond->AT(b, e), naHetero);
    hetero.DefineConn();
    hetero.DetermineFormula();
    hetero.AllAboutCycles();
    uint8_t other[ScreenKeyCount];
    CalculateScreenKeys(hetero, other, QueryMode);
    for (int k = 0; k < ScreenKeyCount; ++k) keys[k] = keys[k] && other[k];
  }
  ScreenKeysToBits(keys, Words, High);
}
