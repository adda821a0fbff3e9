// Query preparation and substructure matching on small structures drawn by RDKit
// (tests/data/match_fixtures.sdf, made by make_match_fixtures.py beside it).

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "formats/sdfread.h"
#include "molecule/grouplib.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/rtl/pascalfile.h"

namespace {

// Reads the structure file once, on first use, and hands out copies, so a test may edit or search
// a molecule without disturbing the others. An unknown name records a failure and yields an empty
// molecule, and the test goes on.
class Fixtures {
 public:
  static const Fixtures& Get() {
    static const Fixtures f;
    return f;
  }
  // A fresh copy of the named structure.
  std::unique_ptr<TSimpleMolecule> Mol(const std::string& name) const {
    auto it = FMols.find(name);
    EXPECT_NE(it, FMols.end()) << name;
    auto m = std::make_unique<TSimpleMolecule>();
    if (it != FMols.end()) m->MoleculeCopy(it->second.get());
    m->DefineConn();
    return m;
  }

 private:
  Fixtures() {
    TextFile f;
    AssignFile(f, std::string(ZARN_TEST_DATA_DIR) + "/match_fixtures.sdf");
    Reset(f);
    while (!Eof(f)) {
      auto m = std::make_unique<TSimpleMolecule>();
      AnsiString name, comment, line;
      if (!SDFLoad(*m, f, name, comment, nullptr, true, nullptr, false)) break;
      // Skips the data fields up to the record separator. This relies on SDFLoad stopping before
      // that line; had it been consumed already, the loop would swallow the next record.
      while (!Eof(f)) {
        Readln(f, line);
        if (line.rfind("$$$$", 0) == 0) break;
      }
      // A record without atoms is dropped, and a later record of the same name replaces the
      // earlier one.
      if (m->FAtom->NAtoms() > 0) FMols[name] = std::move(m);
    }
    CloseFile(f);
  }
  std::map<std::string, std::unique_ptr<TSimpleMolecule>> FMols;
};

// The members' order matters, as the tables fill them by position: {} keeps the defaults, {false}
// changes iopt11 alone.
struct Options {
  bool iopt11 = true;
  TOption12Flags stereo = ss_Exact;
  bool ignoreStereo = false;
};

// Runs one query against one structure with a fresh matcher. The options are set before
// PrepareQuery so that preparation sees them as well as the search.
bool Found(const std::string& query, const std::string& structure, Options o = {}) {
  TEditedMolecule m;
  m.FIOPT11 = o.iopt11;
  m.FIOPT12 = o.stereo;
  m.SetignoreStereo(o.ignoreStereo);
  auto q = Fixtures::Get().Mol(query);
  const int status = m.PrepareQuery(q.get(), false);
  // Status -4 is accepted beside 0: it comes back for queries such as O and twoO, which can still
  // be searched although IsQueryPrepare reports false.
  EXPECT_TRUE(status == 0 || status == -4) << query << " status " << status;
  auto s = Fixtures::Get().Mol(structure);
  return m.FragmentSearch(*s, nullptr);
}

TEST(PrepareQuery, StatusCodes) {
  struct Case {
    const char* name;
    int status;
    bool prepared;
  } cases[] = {{"O", -4, false}, {"H", -1, false}, {"ethanol", 0, true}, {"twoO", -4, false}};
  for (const Case& c : cases) {
    TEditedMolecule m;
    auto q = Fixtures::Get().Mol(c.name);
    EXPECT_EQ(m.PrepareQuery(q.get(), false), c.status) << c.name;
    EXPECT_EQ(m.IsQueryPrepare(), c.prepared) << c.name;
  }
  // One object takes three rejected queries in a row: null, no atoms, and hydrogens only. After
  // that it must report itself unprepared, and a search must find nothing rather than match
  // everything.
  TEditedMolecule m;
  EXPECT_EQ(m.PrepareQuery(nullptr, false), -1);
  TSimpleMolecule empty;
  EXPECT_EQ(m.PrepareQuery(&empty, false), -1);
  // Nothing but hydrogens leaves nothing to search for.
  auto h2 = Make({{1, 1}, {1, 1}}, {{1, 2}});
  EXPECT_EQ(m.PrepareQuery(h2.get(), false), -1);
  EXPECT_FALSE(m.IsQueryPrepare());
  EXPECT_FALSE(m.FragmentSearch(*Fixtures::Get().Mol("ethanol"), nullptr));
}

TEST(PrepareQuery, MoleculeHoldsTheQueryAsMatched) {
  TEditedMolecule m;
  m.FIOPT10 = false;
  auto q = Fixtures::Get().Mol("CH_explicit");  // the hydrogen goes into a count
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  // The explicit hydrogen is gone from the atom list, so the molecule held is one atom smaller
  // than the one drawn, while q itself keeps its atom.
  EXPECT_EQ(m.FAtom->NAtoms(), q->FAtom->NAtoms() - 1);
  EXPECT_FALSE(m.FIOPT10);  // options stay the molecule's own
  EXPECT_FALSE(m.FIsQuery);
  ASSERT_NE(m.QueryAQTested(), nullptr);
  auto s = Fixtures::Get().Mol("isobutane");
  ASSERT_TRUE(m.FragmentSearch(*s, nullptr));
  const std::vector<uint16_t>& byQuery = *m.QueryAQTested();
  const std::vector<uint16_t>& byStructure = *m.StructureMatch();
  // The two tables are inverse to each other: one leads from query atom to structure atom, the
  // other back. Both count from 1, as do the bonds, where 0 would mean that a query bond had found
  // no partner.
  for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) EXPECT_EQ(byStructure[byQuery[a]], a);
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) EXPECT_NE((*m.QueryBQTested())[b], 0);

  // With index computation the query takes over the screens computed for the drawn molecule.
  auto phenol = Fixtures::Get().Mol("phenol");
  // Preparing again on the same object replaces the first query, and the options set at the top
  // must survive that too.
  ASSERT_EQ(m.PrepareQuery(phenol.get(), true), 0);
  bool any = false;
  for (int k = 1; k <= 5; ++k) {
    EXPECT_EQ(m.Screens(k), phenol->Screens(k));
    any = any || m.Screens(k) != 0;
  }
  // Without this, the comparison above would also pass if the screens were zero on both sides.
  EXPECT_TRUE(any);
  EXPECT_FALSE(m.FIsQuery);
  EXPECT_FALSE(m.FIOPT10);
}

// GetAtomEnumeration gives an atom's place in the search order. In C-C-O the oxygen comes first
// and the order follows the bonds back, so atoms 3, 2, 1 get places 1, 2, 3. Propane has no hetero
// atom, so the middle carbon, with two neighbours, starts.
TEST(PrepareQuery, StartAtomIsHeteroOrMostConnected) {
  TEditedMolecule m;
  auto ethanol = Fixtures::Get().Mol("ethanol");  // C-C-O
  ASSERT_EQ(m.PrepareQuery(ethanol.get(), false), 0);
  EXPECT_EQ(m.GetAtomEnumeration(3), 1);
  EXPECT_EQ(m.GetAtomEnumeration(2), 2);
  EXPECT_EQ(m.GetAtomEnumeration(1), 3);
  auto propane = Fixtures::Get().Mol("propane");
  ASSERT_EQ(m.PrepareQuery(propane.get(), false), 0);
  EXPECT_EQ(m.GetAtomEnumeration(2), 1);
}

// Each row asks whether the query lies within the structure, so direction counts: benzene is found
// in toluene, but toluene is not found in benzene.
TEST(FragmentSearch, HitTable) {
  struct Case {
    const char* query;
    const char* structure;
    bool found;
    Options options;
  } cases[] = {
      {"benzene_kekule", "toluene", true, {}},  // Kekule query, aromatic structure
      {"benzene_kekule", "phenol", true, {}},
      {"ethene", "toluene", false, {}},  // chain double bond vs aromatic ring bond
      {"ethene", "hexadiene", true, {}},
      {"methylcyclohexane", "toluene", false, {}},
      {"pyridine", "toluene", false, {}},
      {"toluene", "benzene_kekule", false, {}},
      {"CH_explicit", "isobutane", true, {}},  // explicit H: the atom must carry one
      {"CH_explicit", "neopentane", false, {}},
      {"twoO", "water", false, {}},  // two O atoms need two structure atoms
      {"twoO", "acetic", true, {}},
      {"O", "water", true, {}},
      {"nitro_sep", "nitro_neutral", true, {}},  // charge-separated bonds compared as neutral
      {"nitro_neutral", "nitro_sep", true, {}},
      {"deutero", "isobutane", false, {}},      // isotopes count
      {"deutero", "isobutane", true, {false}},  // D folded into H
      {"ethane", "methane", false, {}},         // structure without bonds
      {"q_CC_CO", "s_CCO_CC", true, {}},        // fragments need backtracking between them
      {"q_CC_CO", "ethanol", false, {}},
      {"acetic", "alanine_S", true, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Found(c.query, c.structure, c.options), c.found) << c.query << " in " << c.structure;
}

// The query has the S centre. With ss_Exact the R form is refused; it is accepted once
// ignoreStereo is set, or under ss_Replace even without it. The last two checks repeat the exact
// case with the whole molecule as the query.
TEST(FragmentSearch, StereoOptions) {
  struct Case {
    const char* structure;
    Options options;
    bool found;
  } cases[] = {
      {"alanine_S", {true, ss_Exact, false}, true},   {"alanine_R", {true, ss_Exact, false}, false},
      {"alanine_R", {true, ss_Replace, false}, true}, {"alanine_R", {true, ss_Exact, true}, true},
      {"alanine_R", {true, ss_Ignore, true}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Found("alanine_core_S", c.structure, c.options), c.found)
        << c.structure << " " << c.options.stereo;
  }
  EXPECT_TRUE(Found("alanine_S", "alanine_S", {}));
  EXPECT_FALSE(Found("alanine_S", "alanine_R", {}));
}

TEST(FragmentSearch, CisTransMarkedDoubleBond) {
  for (const char* target : {"butene_E", "butene_Z"}) {
    TEditedMolecule m;
    auto q = Fixtures::Get().Mol("butene_E");
    // The mark goes on the query's double bonds before PrepareQuery, which works from the bonds as
    // they are then. The E query must then accept the E structure and refuse the Z one.
    for (uint32_t b = 1; b <= q->FBond->NBonds(); ++b)
      if (q->FBond->TB(b) == btDouble) q->FBond->SetSpecial(b, 3);
    ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
    auto s = Fixtures::Get().Mol(target);
    EXPECT_EQ(m.FragmentSearch(*s, nullptr), std::string(target) == "butene_E") << target;
  }
}

TEST(FragmentSearch, SideCodes) {
  auto e = Fixtures::Get().Mol("butene_E");
  auto z = Fixtures::Get().Mol("butene_Z");
  int br = 0;
  // The first two numbers are the ends of the double bond, the next two a neighbour of each end.
  // The result is 2 for neighbours on opposite sides and 1 for the same side; the last call names
  // atoms 1 and 3, which are not the two ends, and gets 0.
  EXPECT_EQ(TEditedMolecule::findSProduct(*e, 2, 3, 1, 4, br), 2);
  EXPECT_EQ(br, 2);
  EXPECT_EQ(TEditedMolecule::findSProduct(*z, 2, 3, 1, 4, br), 1);
  EXPECT_EQ(TEditedMolecule::findSProduct(*z, 1, 3, 1, 4, br), 0);
}

TEST(FragmentSearch, EmbeddingAndLabels) {
  TEditedMolecule m;
  auto q = Fixtures::Get().Mol("CH_explicit");  // H is atom 1, bonded to the centre (atom 2)
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  auto s = Fixtures::Get().Mol("isobutane");  // C C(C) C: centre is atom 2
  // One label of four bytes, used as a bit set in which bond b has bit b - 1. Bonds 1, 2 and 3
  // give 1 + 2 + 4 = 7.
  TVirtArray labels(1, 4);
  ASSERT_TRUE(m.FragmentSearch(*s, &labels));
  EXPECT_EQ(m.GetQSMatch(2), 2);
  // Query atoms are asked for by their number as drawn. The hydrogen that went into a count
  // answers -2, and a number outside the query answers -1.
  EXPECT_EQ(m.GetQSMatch(1), -2);
  EXPECT_EQ(m.GetQSMatch(99), -1);
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(labels.ItemPtr(1)), 0x7u);  // all three bonds
}

TEST(FragmentSearch, RGroupBecomesAttachmentMark) {
  auto q = Fixtures::Get().Mol("acetic");  // C C(=O) O: the methyl becomes R1
  // Code 141 turns the methyl into R1. The same q is prepared twice below, so the first
  // preparation must leave it as it was.
  q->FAtom->SetNA(1, 141);
  auto s = Fixtures::Get().Mol("alanine_S");  // C C(N) C(=O) O: carboxyl carbon is atom 4
  TEditedMolecule kept;
  kept.fSaveRadicals = true;
  ASSERT_EQ(kept.PrepareQuery(q.get(), false), 0);
  EXPECT_FALSE(kept.FragmentSearch(*s, nullptr));  // an R atom only matches R atoms
  TEditedMolecule m;
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  ASSERT_TRUE(m.FragmentSearch(*s, nullptr));
  // The match of an R mark is the structure atom that carries the substituent, here carboxyl
  // carbon 4, not the substituent itself. There is no R2 in the query, so that one gives 0.
  EXPECT_EQ(m.GetRadicalMatch(1), 4);
  EXPECT_EQ(m.GetRadicalMatch(2), 0);
  // Atom 2 keeps its drawn number although atom 1 has become a mark.
  EXPECT_EQ(m.GetQSMatch(2), 4);
}

TEST(FindAllInsertions, EthaneInPropane) {
  TEditedMolecule m;
  auto q = Fixtures::Get().Mol("ethane");
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  auto s = Fixtures::Get().Mol("propane");
  std::vector<TEmbedding> all;
  m.FindAllInsertions(*s, all, nullptr, false);
  // Propane has two bonds, and ethane fits each in two directions: 2 * 2 = 4.
  EXPECT_EQ(all.size(), 4u);
  m.FindAllInsertions(*s, all, nullptr, true);
  // The count falls from 4 to 1, so the call clears the list before filling it. One is also fewer
  // than the two different atom pairs, so the flag does more than drop reversed copies.
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(s->FAtom->NAtoms(), 3u);
}

TEST(FindAllInsertions, RemovedHydrogenCells) {
  TEditedMolecule m;
  auto q = Fixtures::Get().Mol("CH_explicit");
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  auto s = Fixtures::Get().Mol("isobutane");
  std::vector<TEmbedding> all;
  m.FindAllInsertions(*s, all, nullptr, false);
  // The three methyls can be assigned in 3 * 2 * 1 = 6 ways, while the centre stays fixed.
  ASSERT_EQ(all.size(), 6u);  // three methyls in any order about the centre
  for (const TEmbedding& e : all) {
    // An embedding has a cell for each atom of the query as drawn, counted from 0: cell 0 is the
    // hydrogen, holding -2, and cell 1 the centre.
    ASSERT_EQ(e.size(), 5u);
    EXPECT_EQ(e[1], 2);
    EXPECT_EQ(e[0], -2);
  }
}

TEST(MatchFragmentSet, IonsAgainstAtoms) {
  std::vector<std::unique_ptr<TEditedMolecule>> list;
  TEditedMolecule::PrepareQueryList(list, *Fixtures::Get().Mol("NaCl_ions"));
  // The list gets one query per separate fragment, so the ion pair gives two.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_FALSE(TEditedMolecule::MatchFragmentSet(list, *Fixtures::Get().Mol("NaCl_atoms")));
  EXPECT_TRUE(TEditedMolecule::MatchFragmentSet(list, *Fixtures::Get().Mol("NaCl_ions")));
  // Reuses the list. The new fragments must replace the ions, or the next check would still look
  // for those.
  TEditedMolecule::PrepareQueryList(list, *Fixtures::Get().Mol("s_CCO_CC"));
  EXPECT_TRUE(TEditedMolecule::MatchFragmentSet(list, *Fixtures::Get().Mol("s_CCO_CC")));
  EXPECT_FALSE(TEditedMolecule::MatchFragmentSet(list, *Fixtures::Get().Mol("q_CC_CO")));
  EXPECT_FALSE(TEditedMolecule::MatchFragmentSet(list, *Fixtures::Get().Mol("ethanol")));
}

}  // namespace

TEST(FindAllInsertions, StepEventSeesEveryBondStep) {
  TEditedMolecule m;
  auto q = Fixtures::Get().Mol("ethane");
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  auto s = Fixtures::Get().Mol("propane");
  int assigned = 0, refused = 0;
  // The event is called for bonds that were taken (Test true) and for candidates that were turned
  // down (Test false). The assignment tables are checked only for the former.
  const TNoticeAssignEvent note =
      [&](int BNQ, bool Test, const std::vector<uint32_t>& BQCOUNTER, const std::vector<uint16_t>& AQTESTED,
          const std::vector<uint16_t>& BSTESTED, const std::vector<uint16_t>& BQTESTED,
          const std::vector<uint16_t>& ASTESTED, const TSimpleMolecule& QueryMol,
          const TSimpleMolecule& SMol) {
        EXPECT_EQ(BNQ, 1);
        EXPECT_EQ(&QueryMol == &SMol, false);
        EXPECT_EQ(SMol.FAtom->NAtoms(), 3u);
        EXPECT_GE(BQCOUNTER[1], 1u);
        if (!Test) {
          ++refused;
          return;
        }
        ++assigned;
        const uint16_t sb = BQTESTED[1];
        // At this moment the bond and atom tables must already agree in both directions: the
        // structure bond taken by query bond 1 points back to 1, and likewise for both atoms.
        EXPECT_EQ(BSTESTED[sb], 1);
        for (uint32_t a = 1; a <= 2; ++a) EXPECT_EQ(ASTESTED[AQTESTED[a]], a);
      };
  std::vector<TEmbedding> all;
  m.FindAllInsertions(*s, all, note, false);
  EXPECT_EQ(all.size(), 4u);
  // With a single query bond, each embedding needs one assignment, so the four embeddings give
  // four.
  EXPECT_EQ(assigned, 4);
  EXPECT_GT(refused, 0);
}

TEST(FragmentSearch, ConnectedAtomBondOfRGroups) {
  // Query R1-N(-R2)-C: both marks sit on the nitrogen. Structure: methylamine with an ethyl on N.
  auto q = Make({{141, 1, 0, 0}, {7, 3, 1, 0}, {142, 1, 1, 1}, {6, 4, 2, 0}}, {{1, 2}, {2, 3}, {2, 4}});
  auto s = Make({{6, 4}, {7, 3}, {6, 4}, {6, 4}}, {{1, 2}, {2, 3}, {3, 4}});
  TEditedMolecule m;
  ASSERT_EQ(m.PrepareQuery(q.get(), false), 0);
  // Both marks report the same carrier, since they sit on one nitrogen.
  EXPECT_EQ(m.GetAtomConnectedWithRadical(1), m.GetAtomConnectedWithRadical(2));
  ASSERT_TRUE(m.FragmentSearch(*s, nullptr));
  ASSERT_EQ(m.GetRadicalMatch(1), 2);
  // Filled with 7 so that a cell the call leaves untouched can be told from one it sets to 0.
  std::vector<int32_t> bonds(3, 7), atoms(3, 7);
  bool hydrogen = false;
  // The query carbon took one of the structure's carbons; R1 and R2 share the other bond and
  // the nitrogen's hydrogen.
  m.GetConnectedAtomBond(1, *s, bonds, atoms, hydrogen);
  // Nitrogen 2 has carbons 1 and 3 beside it, and either may have been taken by query atom 4. If
  // it took 1, atom 3 is free through bond 2; otherwise atom 1 is free through bond 1.
  const int free = m.GetQSMatch(4) == 1 ? 3 : 1;
  EXPECT_EQ(atoms[0], free);
  EXPECT_EQ(bonds[0], free == 1 ? 1 : 2);
  EXPECT_EQ(bonds[1], 0);
  EXPECT_TRUE(hydrogen);
  // R2 asks for the second free bond, which the nitrogen does not have.
  m.GetConnectedAtomBond(2, *s, bonds, atoms, hydrogen);
  EXPECT_EQ(bonds[0], 0);
  EXPECT_EQ(atoms[0], 0);
  // No R3: nothing found, nothing written.
  hydrogen = false;
  m.GetConnectedAtomBond(3, *s, bonds, atoms, hydrogen);
  EXPECT_FALSE(hydrogen);
}

// The group library is shared by the whole process. It is freed before the file name is set, so
// that nothing loaded earlier stays in use, and freed again at the end so that later suites do not
// inherit it.
class GroupMatch : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    FreeGroupLibrary();
    SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  }
  static void TearDownTestSuite() { FreeGroupLibrary(); }
  // Benzoic acid drawn as a ring with a COOH group atom.
  static std::unique_ptr<TSimpleMolecule> Benzoic() {
    auto m = Make({{6, 4, 0, 0},
                   {6, 4, 0.87f, 0.5f},
                   {6, 4, 0.87f, 1.5f},
                   {6, 4, 0, 2},
                   {6, 4, -0.87f, 1.5f},
                   {6, 4, -0.87f, 0.5f},
                   {naGroup, 1, 1.73f, 0}},
                  {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}});
    // Make has no field for the group, so the atom record is read, given its library index and
    // written back.
    TSingleAtom g = m->FAtom->Data(7);
    g.GroupID = static_cast<uint16_t>(GroupLibIndex("COOH"));
    m->FAtom->SetData(7, g);
    return m;
  }
};

TEST_F(GroupMatch, GroupsAreExpandedInQueryAndStructure) {
  ASSERT_GT(GroupLibIndex("COOH"), 0);
  TEditedMolecule acid;
  ASSERT_EQ(acid.PrepareQuery(Fixtures::Get().Mol("acetic").get(), false), 0);
  auto s = Benzoic();
  EXPECT_TRUE(acid.FragmentSearch(*s, nullptr));
  EXPECT_EQ(s->FAtom->NAtoms(), 7u);  // given back as drawn
  EXPECT_EQ(s->FAtom->NA(7), naGroup);
  std::vector<TEmbedding> all;
  acid.FindAllInsertions(*s, all, nullptr, false);
  // Only ring carbon 2 can stand for the methyl, and the two oxygens differ in bond type, so there
  // is a single embedding.
  EXPECT_EQ(all.size(), 1u);
  EXPECT_EQ(s->FAtom->NAtoms(), 7u);

  TEditedMolecule grouped;
  auto q = Benzoic();
  ASSERT_EQ(grouped.PrepareQuery(q.get(), false), 0);
  // The group atom gives way to a carbon and two oxygens: 7 - 1 + 3 = 9.
  EXPECT_EQ(grouped.FAtom->NAtoms(), 9u);
  auto benzoic = Make({{6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {6, 4}, {8, 2}, {8, 2}},
                      {{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}, {2, 7}, {7, 8, 2}, {7, 9}});
  EXPECT_TRUE(grouped.FragmentSearch(*benzoic, nullptr));
  EXPECT_FALSE(grouped.FragmentSearch(*Fixtures::Get().Mol("toluene"), nullptr));
}

// The search threads read structures without working out their connections: the search defines
// them itself, before and after writing out the groups.
TEST_F(GroupMatch, AStructureReadWithoutItsConnectionsIsMatchedAlike) {
  TEditedMolecule acid;
  ASSERT_EQ(acid.PrepareQuery(Fixtures::Get().Mol("acetic").get(), false), 0);
  auto s = Benzoic();
  // Wipes the connection data to imitate a structure straight from a reader. The neighbour counts
  // are wiped again before the second search, as the first one may have filled them in.
  for (uint32_t i = 1; i <= s->FAtom->NAtoms(); ++i) {
    s->FAtom->SetNB(i, 0);
    s->FAtom->SetCurrValence(i, 0);
  }
  EXPECT_TRUE(acid.FragmentSearch(*s, nullptr));
  EXPECT_EQ(s->FAtom->NAtoms(), 7u);
  TEditedMolecule toluene;
  // Toluene's methyl can only land on the carbon inside the COOH group, so this hit also needs the
  // group written out.
  ASSERT_EQ(toluene.PrepareQuery(Fixtures::Get().Mol("toluene").get(), false), 0);
  for (uint32_t i = 1; i <= s->FAtom->NAtoms(); ++i) s->FAtom->SetNB(i, 0);
  EXPECT_TRUE(toluene.FragmentSearch(*s, nullptr));
}
