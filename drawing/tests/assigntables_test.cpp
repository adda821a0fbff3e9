// A search that a caller runs over tables of its own, step by step with DirectBondAss, finds what
// the matcher's own listing finds: all of it with the rows as the matcher made them, and just the
// embeddings on the atoms left when the caller narrows a row.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "drawing/matcher.h"
#include "drawing/tests/matchcorpus.h"

namespace {

// The caller's search: a step that places an atom tries the atoms of its row in ascending order,
// a bond step is DirectBondAss; every complete assignment is listed by the query atoms as drawn.
void ListOverTables(const TSubstructureMatcher& M, TAssignTables& T, size_t DrawnAtoms,
                    std::vector<TEmbedding>& All) {
  const size_t n = M.SearchSteps();
  const size_t atoms = T.Structure->Atoms.size();
  M.ClearAss(T);
  size_t k = 0;
  const auto place = [&](size_t Step) {
    const int a = M.StepAtom(Step);
    for (size_t s = T.BQCounter[Step] + 1; s < atoms; ++s) {
      T.BQCounter[Step] = static_cast<uint32_t>(s);
      if (T.AEQ[a][s] == 0 || T.ASTested[s] != 0) continue;
      T.AQTested[a] = static_cast<uint16_t>(s);
      T.ASTested[s] = static_cast<uint16_t>(a);
      return true;
    }
    return false;
  };
  for (;;) {
    if (k == n) {
      TEmbedding e(DrawnAtoms);
      for (size_t i = 0; i < DrawnAtoms; ++i) {
        const int q = M.QueryAtom(static_cast<int>(i + 1));
        e[i] = q > 0 ? T.AQTested[q] : -static_cast<int32_t>(T.AQTested[-q]);
      }
      All.push_back(std::move(e));
      M.UndoAss(--k, T);
      continue;
    }
    if (M.StepAtom(k) != 0 ? place(k) : M.DirectBondAss(k, T)) {
      ++k;
      continue;
    }
    T.BQCounter[k] = 0;
    if (k == 0) break;
    M.UndoAss(--k, T);
  }
}

void ListBothPasses(const TSubstructureMatcher& M, const TMatchStructure& S, TAssignTables& T, size_t DrawnAtoms,
                    std::vector<TEmbedding>& All) {
  T.Inverted = false;
  ListOverTables(M, T, DrawnAtoms, All);
  if (!M.TriesMirrorImage(S)) return;
  T.Inverted = true;
  ListOverTables(M, T, DrawnAtoms, All);
}

TEST(AssignTables, CallersSearchListsWhatTheMatcherLists) {
  MolfileScratch dir;
  TMatchCorpus corpus;
  ASSERT_NO_FATAL_FAILURE(LoadMatchCorpus(dir, corpus));
  std::vector<std::unique_ptr<TSubstructureMatcher>> matchers;
  for (const auto& q : corpus.Queries) {
    auto m = std::make_unique<TSubstructureMatcher>();
    const int status = m->PrepareQuery(q.get());
    ASSERT_TRUE(status == 0 || status == -4) << q->MoleculeName();
    matchers.push_back(std::move(m));
  }
  TSimpleMolecule once, each;
  TMatchStructure prepared;
  TAssignTables tables;
  std::vector<uint8_t> atomRows, bondRows;
  size_t listed = 0, narrowed = 0;
  for (const auto& s : corpus.Structures) {
    once.MoleculeCopy(s.get());
    once.DefineConn();
    if (!matchers[0]->PreparationIsStable(once)) continue;
    matchers[0]->PrepareStructureTables(once, prepared, true);
    ASSERT_TRUE(prepared.Usable) << s->MoleculeName();
    for (size_t q = 0; q < matchers.size(); ++q) {
      TSubstructureMatcher& m = *matchers[q];
      const size_t drawn = corpus.Queries[q]->FAtom->NAtoms();
      std::vector<TEmbedding> expected, got;
      each.MoleculeCopy(s.get());
      each.DefineConn();
      m.FindAllInsertions(each, expected, false);
      if (expected.size() >= 1024) continue;  // the listing stops taking start atoms there
      if (m.EquivalenceTables(prepared, tables, atomRows, bondRows))
        ListBothPasses(m, prepared, tables, drawn, got);
      ASSERT_EQ(got, expected) << corpus.Queries[q]->MoleculeName() << " in " << s->MoleculeName();
      listed += got.size();
      // Query atom 1 as drawn (or its carrier) narrowed to the atom the last embedding gives it.
      const int first = std::abs(m.QueryAtom(1));
      if (expected.empty() || first == 0) continue;
      const int32_t target = std::abs(expected.back()[0]);
      uint8_t* row = atomRows.data() + (first - 1) * prepared.Atoms.size();
      for (size_t a = 1; a < prepared.Atoms.size(); ++a) row[a] = row[a] != 0 && a == static_cast<size_t>(target);
      std::vector<TEmbedding> kept;
      std::copy_if(expected.begin(), expected.end(), std::back_inserter(kept),
                   [&](const TEmbedding& e) { return std::abs(e[0]) == target; });
      got.clear();
      ListBothPasses(m, prepared, tables, drawn, got);
      ASSERT_EQ(got, kept) << corpus.Queries[q]->MoleculeName() << " in " << s->MoleculeName();
      narrowed += got.size();
    }
  }
  EXPECT_GT(listed, 10000u);
  EXPECT_GT(narrowed, 1000u);
}

}  // namespace
