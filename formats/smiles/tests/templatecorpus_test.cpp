// The template lookup of the layout skips templates by counts (atoms, bonds, rings, ring bonds,
// short cycles) before it runs the matcher; over the ring systems of the NCI sample of Debian's
// rdkit-data it must pick the template that trying every template with the matcher picks.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "drawing/templatelayout.h"
#include "formats/smiles/smilesparser.h"
#include "molecule/simplemolecule.h"

namespace {

constexpr const char* Sample = "/usr/share/RDKit/Data/NCI/first_5K.smi";

// The fragments of a read structure, each as the layout gets it.
std::vector<std::unique_ptr<TSimpleMolecule>> Fragments(TSimpleMolecule& m) {
  std::vector<std::unique_ptr<TSimpleMolecule>> result;
  const uint32_t n = m.FAtom->NAtoms();
  std::vector<bool> taken(n + 1, false);
  TListar numbers(std::max<uint32_t>(n, 1));
  for (uint32_t a = 1; a <= n; ++a) {
    if (taken[a]) continue;
    auto f = m.ExtractFragment(static_cast<uint16_t>(a), &numbers);
    for (uint32_t i = 1; i <= n; ++i)
      if (numbers.GetData(i) != 0) taken[i] = true;
    f->DefineConn();
    f->DetermineFormula();
    f->AllAboutCycles();
    for (uint32_t i = 1; i <= f->FAtom->NAtoms(); ++i) f->FAtom->SetAEnumerator(i, static_cast<uint16_t>(i));
    result.push_back(std::move(f));
  }
  return result;
}

// The first template from First on that the matcher finds without an extra bond, as the number
// TemplateLayout returns (its index + 1), or -1.
int FirstMatchingTemplate(const TSimpleMolecule& f, int First) {
  for (int i = First; i < LayoutTemplateCount(); ++i) {
    TLayoutTemplate& t = LayoutTemplate(i);
    TSimpleMolecule probe;
    probe.MoleculeCopy(&f);
    if (t.Query.FragmentSearch(probe) && !TemplateMatchHasExtraBond(t, f)) return i + 1;
  }
  return -1;
}

TEST(TemplateLookup, PicksTheTemplateThatTryingEveryTemplatePicks) {
  std::ifstream file(Sample);
  if (!file) GTEST_SKIP() << "rdkit-data is not installed";
  LoadLayoutTemplates();
  int compared = 0, found = 0, line_number = 0;
  std::string line;
  while (std::getline(file, line)) {
    // Every third structure keeps the test short under the sanitizers.
    if (++line_number % 3 != 0) continue;
    const std::string smiles = line.substr(0, line.find_first_of(" \t"));
    TSimpleMolecule m;
    if (!SmilesToMolecule(smiles, m, false)) continue;
    for (auto& f : Fragments(m)) {
      if (f->FBond->NBonds() < f->FAtom->NAtoms()) continue;  // no ring
      // The first template and the one after it, as the layout tries them in turn.
      for (int first = 0, step = 0; first >= 0 && step < 2; ++step) {
        const int expected = FirstMatchingTemplate(*f, first);
        TSimpleMolecule laid;
        laid.MoleculeCopy(f.get());
        ASSERT_EQ(TemplateLayout(laid, first, 0), expected) << smiles << " from template " << first;
        ++compared;
        found += expected > 0 ? 1 : 0;
        first = expected;
      }
    }
  }
  EXPECT_GT(compared, 1000);
  EXPECT_GT(found, 300);
}

}  // namespace
