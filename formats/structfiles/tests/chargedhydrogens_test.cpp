// A charged structure written as a JCAMP-CS block, an SMD text (beside HIN) and through the
// plug-in structure requests carries each atom's hydrogens as its label and formula have them
// (the molecule's one count): an ammonium, a pyridinium and an oxonium on iron, drawn with the
// elements' plain valences.

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "formats/jcampcs.h"
#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/pluginformats.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

namespace {

struct TChargedCase {
  const char* Name;
  std::vector<int> Elements;
  std::vector<BondSpec> Bonds;
  int Cation;
  int Hydrogens;  // on the cation
};

void PrintTo(const TChargedCase& c, std::ostream* os) { *os << c.Name; }

std::unique_ptr<TSimpleMolecule> Build(const TChargedCase& c) {
  std::vector<AtomSpec> atoms;
  for (int na : c.Elements) {
    const int i = static_cast<int>(atoms.size()) + 1;
    atoms.push_back({na, TAtomTableLookups::ValencyOfAtom(na), 1.5f * static_cast<float>(i),
                     0.8f * static_cast<float>(i % 2)});
  }
  auto m = std::make_unique<TSimpleMolecule>();
  FillFrom(*m, atoms, c.Bonds);
  m->FAtom->SetNC(static_cast<uint32_t>(c.Cation), 1);
  m->DetermineFormula();
  return m;
}

std::vector<std::string> Lines(const AnsiString& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class ChargedHydrogens : public testing::TestWithParam<TChargedCase> {};

TEST_P(ChargedHydrogens, EveryWriterGivesTheLabelsCount) {
  const TChargedCase& c = GetParam();
  auto m = Build(c);
  const uint32_t n = m->FAtom->NAtoms();
  ASSERT_EQ(m->GetImplicitNH(c.Cation), c.Hydrogens);
  int total = 0;
  for (uint32_t i = 1; i <= n; ++i) total += m->GetImplicitNH(static_cast<int>(i));

  // JCAMP-CS: the NH fields of the atom lines, and the hydrogens of ##MOLFORM.
  AnsiString block;
  StructureToJCAMPCS(m.get(), nullptr, block, 45000.0);
  const std::vector<std::string> lines = Lines(block);
  int atomLines = 0, fromAtoms = 0, fromFormula = -1;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (lines[k].starts_with("##MOLFORM=")) {
      std::istringstream words(lines[k].substr(10));
      fromFormula = 0;
      for (std::string w; words >> w;)
        if (w[0] == 'H' && (w.size() == 1 || std::isdigit(static_cast<unsigned char>(w[1]))))
          fromFormula = w.size() == 1 ? 1 : std::stoi(w.substr(1));
    }
    if (lines[k] != "$$ AN      AS    NH") continue;
    for (std::size_t j = k + 1; j < lines.size() && !lines[j].starts_with("##"); ++j, ++atomLines) {
      const std::string nh = lines[j].substr(13);
      const int count = nh.find_first_not_of(' ') == std::string::npos ? 0 : std::stoi(nh);
      EXPECT_EQ(count, m->GetImplicitNH(atomLines + 1)) << lines[j];
      fromAtoms += count;
    }
  }
  EXPECT_EQ(atomLines, static_cast<int>(n));
  EXPECT_EQ(fromAtoms, total);
  EXPECT_EQ(fromFormula, total) << "##MOLFORM disagrees with the atom lines";

  // SMD (the HIN writer's sibling that writes hydrogen counts): the second field of each atom line.
  AnsiString smd;
  StructureToSmd(m.get(), smd);
  const std::vector<std::string> smdLines = Lines(smd);
  ASSERT_GE(smdLines.size(), 3 + n);
  for (uint32_t i = 1; i <= n; ++i)
    EXPECT_EQ(std::stoi(smdLines[2 + i].substr(2, 4)), m->GetImplicitNH(static_cast<int>(i))) << smdLines[2 + i];

  // Plug-in structure requests.
  for (uint32_t i = 1; i <= n; ++i)
    EXPECT_EQ(StructureRequestAnswer("ATOM[" + std::to_string(i) + "]NHYDR", *m),
              std::to_string(m->GetImplicitNH(static_cast<int>(i))));
}

INSTANTIATE_TEST_SUITE_P(
    Cations, ChargedHydrogens,
    testing::Values(TChargedCase{"ammonium", {7, 6}, {{1, 2}}, 1, 3},
                    TChargedCase{"pyridinium",
                                 {7, 6, 6, 6, 6, 6},
                                 {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}},
                                 1,
                                 1},
                    TChargedCase{"oxonium_on_iron", {8, 26, 6}, {{1, 2}, {1, 3}}, 1, 1}),
    [](const testing::TestParamInfo<TChargedCase>& c) { return std::string(c.param.Name); });

}  // namespace
