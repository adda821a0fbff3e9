// A structure prepared once and searched by many queries gives what a search of its own per query
// gives: over the match corpus, and for the structures that preparation treats specially.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "drawing/matcher.h"
#include "drawing/tests/matchcorpus.h"
#include "molecule/grouplib.h"
#include "molecule/tests/molbuilder.h"

namespace {

std::vector<uint32_t> Words(const TVirtArray& Label) {
  std::vector<uint32_t> out(Label.MaxIndex());
  for (uint32_t i = 1; i <= Label.MaxIndex(); ++i) Label.GetItem(i, &out[i - 1]);
  return out;
}

TEST(PreparedStructure, CorpusSearchesAgreeWithSearchesOfTheirOwn) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  // With and without the isotope option, which changes how the structure is prepared.
  for (const bool isotopes : {true, false}) {
    std::vector<std::unique_ptr<TSubstructureMatcher>> matchers;
    for (const auto& q : corpus.Queries) {
      auto m = std::make_unique<TSubstructureMatcher>();
      m->FIOPT11 = isotopes;
      const int status = m->PrepareQuery(q.get());
      ASSERT_TRUE(status == 0 || status == -4) << q->MoleculeName();
      matchers.push_back(std::move(m));
    }
    TSimpleMolecule once, each;
    TMatchStructure prepared;
    TVirtArray labelOnce(0, 4), labelEach(0, 4);
    size_t hits = 0;
    for (const auto& s : corpus.Structures) {
      once.MoleculeCopy(s.get());
      once.DefineConn();
      if (!matchers[0]->PreparationIsStable(once)) continue;
      matchers[0]->PrepareStructureTables(once, prepared);
      for (size_t q = 0; q < matchers.size(); ++q) {
        each.MoleculeCopy(s.get());
        each.DefineConn();
        const bool found = matchers[q]->FragmentSearch(each, &labelEach);
        ASSERT_EQ(matchers[q]->FragmentSearchPrepared(prepared, &labelOnce), found)
            << corpus.Queries[q]->MoleculeName() << " in " << s->MoleculeName();
        if (found) {
          EXPECT_EQ(Words(labelOnce), Words(labelEach));
        }
        hits += found;
      }
    }
    EXPECT_GT(hits, 1000u);
  }
}

// A ring of n atoms of one code (carbon or any atom), bonded by bonds of one type, in a ring when
// Special is 2.
std::unique_ptr<TSimpleMolecule> RingQuery(int n, int code, int type, int special) {
  auto q = std::make_unique<TSimpleMolecule>();
  for (int k = 0; k < n; ++k) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    a.NA = static_cast<uint8_t>(code);
    a.NV = 4;
    q->FAtom->Append(&a, 1);
  }
  for (int k = 1; k <= n; ++k) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    b.AT[0] = static_cast<uint16_t>(k);
    b.AT[1] = static_cast<uint16_t>(k % n + 1);
    b.TB = static_cast<uint8_t>(type);
    q->FBond->Append(&b, 1);
    q->FBond->SetSpecial(static_cast<uint32_t>(k), special);
  }
  q->DefineConn();
  return q;
}

// Rings of atoms and bonds alike are answered by a ring walk when only the answer is read, and
// the listing that stops at the first embedding a test accepts agrees with the full listing.
TEST(PreparedStructure, RingWalksAndStoppedListingsAgreeWithFullSearches) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  struct TRing {
    int Code, Type, Special;
  };
  std::vector<std::unique_ptr<TSubstructureMatcher>> walks, searches;
  std::vector<std::string> names;
  for (int n = 3; n <= 8; ++n)
    for (const TRing r : {TRing{naAnyAtom, btAny, 2}, TRing{6, btAny, 0}, TRing{6, btAromatic, 0},
                          TRing{naAnyAtom, btSingle, 0}}) {
      const auto q = RingQuery(n, r.Code, r.Type, r.Special);
      for (auto* list : {&walks, &searches}) {
        auto m = std::make_unique<TSubstructureMatcher>();
        m->FIOPT12 = ss_Ignore;
        ASSERT_EQ(m->PrepareQuery(q.get()), 0);
        m->AnswerOnly = list == &walks;
        list->push_back(std::move(m));
      }
      names.push_back(std::to_string(n) + "-ring of code " + std::to_string(r.Code) + ", bond type " +
                      std::to_string(r.Type) + ", special " + std::to_string(r.Special));
    }
  TSimpleMolecule once, each;
  TMatchStructure prepared;
  size_t hits = 0, misses = 0, accepted = 0;
  for (const auto& s : corpus.Structures) {
    once.MoleculeCopy(s.get());
    once.DefineConn();
    if (!walks[0]->PreparationIsStable(once)) continue;
    walks[0]->PrepareStructureTables(once, prepared);
    for (size_t q = 0; q < walks.size(); ++q) {
      each.MoleculeCopy(s.get());
      each.DefineConn();
      const bool found = searches[q]->FragmentSearch(each);
      ASSERT_EQ(walks[q]->FragmentSearchPrepared(prepared), found) << names[q] << " in " << s->MoleculeName();
      ASSERT_EQ(walks[q]->FragmentSearch(each), found) << names[q] << " in " << s->MoleculeName();
      (found ? hits : misses) += 1;
      // An embedding whose first atom is the highest numbered of all the listing gives.
      std::vector<TEmbedding> all;
      each.MoleculeCopy(s.get());
      each.DefineConn();
      searches[q]->FindAllInsertions(each, all, false);
      int32_t highest = 0;
      for (const TEmbedding& e : all) highest = std::max(highest, e[0]);
      const auto test = [highest](const TEmbedding& e) { return e[0] == highest && highest > 1; };
      const bool any = std::any_of(all.begin(), all.end(), test);
      ASSERT_EQ(searches[q]->AnyInsertion(once, &prepared, test), any)
          << names[q] << " in " << s->MoleculeName();
      each.MoleculeCopy(s.get());
      each.DefineConn();
      ASSERT_EQ(searches[q]->AnyInsertion(each, nullptr, test), any)
          << names[q] << " in " << s->MoleculeName();
      accepted += any;
    }
  }
  EXPECT_GT(hits, 200u);
  EXPECT_GT(misses, 200u);
  EXPECT_GT(accepted, 100u);
}

// A 2+ atom bonded to a 2- atom: each search neutralises the bond one step further, so a prepared
// structure cannot stand for all of them. One step less charged, it can.
TEST(PreparedStructure, ChargeSeparationLeftAfterOneStepIsUnstable) {
  auto s = Make({{6, 4}, {6, 4}}, {{1, 2}});
  s->FAtom->SetNC(1, 2);
  s->FAtom->SetNC(2, -2);
  s->DefineConn();
  TSubstructureMatcher m;
  ASSERT_EQ(m.PrepareQuery(Make({{6, 4}, {6, 4}}, {{1, 2, 3}}).get()), 0);
  EXPECT_FALSE(m.PreparationIsStable(*s));
  EXPECT_FALSE(m.FragmentSearch(*s));  // now a double bond between 1+ and 1-
  EXPECT_TRUE(m.FragmentSearch(*s));   // now a neutral triple bond
  EXPECT_TRUE(m.PreparationIsStable(*s));
  m.FIOPT13 = sb_Unique;  // no neutralisation at all
  s->FAtom->SetNC(1, 2);
  s->FAtom->SetNC(2, -2);
  EXPECT_TRUE(m.PreparationIsStable(*s));
}

TEST(PreparedStructure, GroupsAreSearchedExpandedAndTheCallersStructureKept) {
  FreeGroupLibrary();
  SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  ASSERT_GT(GroupLibIndex("COOH"), 0);
  // Toluene with a COOH group atom, and acetic acid written out.
  auto s = Make({{6, 4, 0, 0},
                 {6, 4, 0.87f, 0.5f},
                 {6, 4, 0.87f, 1.5f},
                 {6, 4, 0, 2},
                 {6, 4, -0.87f, 1.5f},
                 {6, 4, -0.87f, 0.5f},
                 {naGroup, 1, 1.73f, 0}},
                {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}});
  TSingleAtom g = s->FAtom->Data(7);
  g.GroupID = static_cast<uint16_t>(GroupLibIndex("COOH"));
  s->FAtom->SetData(7, g);
  s->DefineConn();
  TSubstructureMatcher acid, nitrogen;
  ASSERT_EQ(acid.PrepareQuery(Make({{6, 4}, {6, 4}, {8, 2}, {8, 2}}, {{1, 2}, {2, 3, 2}, {2, 4}}).get()), 0);
  ASSERT_EQ(nitrogen.PrepareQuery(Make({{6, 4}, {7, 3}}, {{1, 2}}).get()), 0);
  EXPECT_TRUE(acid.PreparationIsStable(*s));
  TMatchStructure prepared;
  acid.PrepareStructureTables(*s, prepared);
  EXPECT_TRUE(acid.FragmentSearchPrepared(prepared));
  EXPECT_FALSE(nitrogen.FragmentSearchPrepared(prepared));
  EXPECT_EQ(s->FAtom->NAtoms(), 7u);
  EXPECT_EQ(s->FAtom->NA(7), naGroup);
  FreeGroupLibrary();
}

}  // namespace
