// Stereo labels, charges, isotopes, valences, deleting and brackets on the editing canvas; the R and
// S labels set with the right button are judged by RDKit's CIP labels of the molfile written.
#include <QImage>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "editor/ui/tests/edittest.h"
#include "formats/inchiintf.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/process.h"
#include "platform/rtl/tests/testfiles.h"

using namespace gui_test;

namespace {

// Hydrogens is the count after the click, 4 less the drawn bonds: 4, 3 and 1 for no, one and three
// methyl groups. Formula includes the gained hydrogen, whereas InChI writes the neutral parent and
// adds the proton as /p+1.
struct CationCase {
  const char* Name;
  std::vector<AtomSpec> Atoms;
  std::vector<BondSpec> Bonds;
  int Hydrogens;  // on the nitrogen, atom 1
  const char* Formula;
  const char* InChI;
};

class Cations : public EditCanvasTest, public testing::WithParamInterface<CationCase> {};

// The click raises the charge but leaves the stored valence at 3, so the extra hydrogen has to be
// derived from the charge. Count, formula, InChI and the drawn label are checked separately, as
// each could miss it.
TEST_P(Cations, ChargeUpOnANitrogenShowsTheHydrogenItGains) {
  const CationCase& c = GetParam();
  FillFrom(Mol(), c.Atoms, c.Bonds);
  Arm(680, 0, {.Atom = true});
  Click(At(1));
  ASSERT_EQ(Mol().FAtom->NC(1), 1);
  EXPECT_EQ(Mol().FAtom->NV(1), 3) << "the stored valence stays";
  EXPECT_EQ(Mol().GetNH(1), c.Hydrogens);
  EXPECT_EQ(Mol().DetermineFormula(), c.Formula);
  ASSERT_TRUE(LoadInChILibrary());
  EXPECT_EQ(Mol().calculateInChI(), c.InChI);
  // The label reads as that of a nitrogen stored with the cation's valence of 5.
  gui_test::MouseMove(canvas, 5, 5);
  ProcessEvents();
  // Taken with the pointer away from the atom, so that no highlight enters either picture. The
  // valence is then set directly in the molecule, which is why the canvas has to be invalidated by
  // hand before the second picture.
  const QImage drawn = Grab(canvas);
  Mol().FAtom->SetNV(1, 5);
  canvas->Invalidate();
  ProcessEvents();
  EXPECT_EQ(Grab(canvas), drawn);
}

INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Cations,
    testing::Values(CationCase{"Ammonium", {{7, 3, 200, 150}}, {}, 4, "H4 N", "InChI=1S/H3N/h1H3/p+1"},
                    CationCase{"Methylammonium",
                               {{7, 3, 200, 150}, {6, 4, 170, 150}},
                               {{1, 2}},
                               3,
                               "C H6 N",
                               "InChI=1S/CH5N/c1-2/h2H2,1H3/p+1"},
                    CationCase{"Trimethylammonium",
                               {{7, 3, 200, 150}, {6, 4, 170, 150}, {6, 4, 215, 124}, {6, 4, 215, 176}},
                               {{1, 2}, {1, 3}, {1, 4}},
                               1,
                               "C3 H10 N",
                               "InChI=1S/C3H9N/c1-4(2)3/h1-3H3/p+1"}),
    [](const testing::TestParamInfo<CationCase>& tc) { return std::string(tc.param.Name); });

// Charge and Isotope are set directly before the click, so each case can start right at a limit.
// Isotope is a difference from the element's usual mass, not a mass number.
struct AttributeCase {
  const char* Name;
  int Element;
  int Charge, Isotope;  // at the start
  uint16_t Command;
  TShiftState Keys;
  const char* Text;  // the refusal shown; empty when none
  int ChargeAfter, IsotopeAfter;
};

class Attributes : public EditCanvasTest, public testing::WithParamInterface<AttributeCase> {};

TEST_P(Attributes, StepWithinTheirLimits) {
  const AttributeCase& c = GetParam();
  Fill(Mol(), {{c.Element, 1, 200, 150}}, {});
  Mol().FAtom->SetNC(1, c.Charge);
  // The value is stored in eight signed bits. The lowest of these, -128, stands for the natural
  // mix in the cases below and is no mass difference.
  Mol().FAtom->SetIZ(1, static_cast<int8_t>(c.Isotope));
  Arm(c.Command, 0, {.Atom = true});
  AnsiString text;
  // An answer is set up only where a refusal is expected. In the other cases text stays empty and
  // must equal the empty Text.
  if (*c.Text) AnswerNextMessageBox(mrOk, &text);
  Click(At(1), mbLeft, c.Keys);
  EXPECT_EQ(text, c.Text);
  EXPECT_EQ(Mol().FAtom->NC(1), c.ChargeAfter);
  EXPECT_EQ(Mol().FAtom->IZ(1), c.IsotopeAfter);
  EXPECT_TRUE(canvas->IsModified()) << "also after a refusal";
}

// Iodine is heavy enough (mass 127) to reach the difference of -31 without running out of mass.
// Deuterium has an element code of its own, so its difference counts from mass 2: one step down
// leaves mass 1, a second would leave 0 and is refused. Hydrogen is refused at the first step.
constexpr int I = 53, H = 1, D = 135;
const char* const Charge8 = "Sorry, a charge of more than 8 may not be defined";
const char* const ChargeMinus7 = "Sorry, a charge of less than -7 may not be defined";
const char* const Isotope31 = "Sorry, an isotope difference of more than 31 may not be defined";
const char* const NoMass = "Atoms with zero or less mass do not exist in nature";

// Each limit is tried from one step inside, which must succeed, and from the limit itself, which
// must be refused without a change. Charges run from -7 to 8, isotope differences from -31 to 31,
// with one text for both isotope ends. A step up from the natural mix counts from 0 and gives 1,
// not -127.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Attributes,
    testing::Values(AttributeCase{"ChargeUpFromSeven", I, 7, 0, 680, {}, "", 8, 0},
                    AttributeCase{"ChargeUpAtEight", I, 8, 0, 680, {}, Charge8, 8, 0},
                    AttributeCase{"ChargeDownFromMinusSix", I, -6, 0, 681, {}, "", -7, 0},
                    AttributeCase{"ChargeDownAtMinusSeven", I, -7, 0, 681, {}, ChargeMinus7, -7, 0},
                    AttributeCase{"IsotopeUpFromThirty", I, 0, 30, 683, {}, "", 0, 31},
                    AttributeCase{"IsotopeUpAtThirtyOne", I, 0, 31, 683, {}, Isotope31, 0, 31},
                    AttributeCase{"IsotopeDownFromMinusThirty", I, 0, -30, 684, {}, "", 0, -31},
                    AttributeCase{"IsotopeDownAtMinusThirtyOne", I, 0, -31, 684, {}, Isotope31, 0, -31},
                    AttributeCase{"HydrogenDown", H, 0, 0, 684, {}, NoMass, 0, 0},
                    AttributeCase{"DeuteriumDownOnce", D, 0, 0, 684, {}, "", 0, -1},
                    AttributeCase{"DeuteriumDownTwice", D, 0, -1, 684, {}, NoMass, 0, -1},
                    AttributeCase{"UpWithCtrlGivesTheNaturalMix", I, 0, 5, 683, {ssCtrl}, "", 0, -128},
                    AttributeCase{"DownWithShiftGivesTheNaturalMix", I, 0, -31, 684, {ssShift}, "", 0, -128},
                    AttributeCase{
                        "UpFromTheNaturalMixStartsAtTheElementsMass", I, 0, -128, 683, {}, "", 0, 1}),
    [](const testing::TestParamInfo<AttributeCase>& tc) { return std::string(tc.param.Name); });

TEST_F(EditCanvasTest, ValenceFromTheDialogIsStoredAsGiven) {
  Fill(Mol(), {{7, 3, 200, 150}}, {});
  // The same atom is used throughout, so each value must replace the one before. Neither 2, below
  // nitrogen's usual 3, nor 0 may be adjusted.
  for (int valence : {5, 2, 0}) {
    Arm(685, static_cast<uint16_t>(valence), {.Atom = true});
    Click(At(1));
    EXPECT_EQ(Mol().FAtom->NV(1), valence);
  }
}

TEST_F(EditCanvasTest, RadicalAndReactionCentreMarksToggle) {
  Fill(Mol(), {{6, 4, 200, 150}}, {});
  // A command clears the mark only if the atom already carries that command's own mark; otherwise
  // it replaces what is there. So 682 over the 2 left by 803 gives 1, and only the next 682 gives
  // 0.
  const std::vector<std::pair<uint16_t, int>> steps{{682, 1}, {803, 2}, {682, 1}, {682, 0}};
  for (auto [command, radical] : steps) {
    Arm(command, 0, {.Atom = true});
    Click(At(1));
    EXPECT_EQ(Mol().FAtom->RL(1), radical) << command;
  }
  Arm(769, 0, {.Atom = true});
  Click(At(1));
  EXPECT_TRUE(Mol().FAtom->RC(1));
  Click(At(1));
  EXPECT_FALSE(Mol().FAtom->RC(1));
}

// Atom 1 has a single neighbour and so is no stereocentre, yet the left button stores the label:
// it neither checks the geometry nor draws it.
TEST_F(EditCanvasTest, RLabelClickedTwiceWithTheLeftButtonGoesAgain) {
  Fill(Mol(), {{6, 4, 200, 150}, {6, 4, 170, 150}}, {{1, 2}});
  Arm(647, 0, {.Atom = true});
  Click(At(1));
  EXPECT_EQ(Mol().FAtom->AStereo(1), 1);
  Click(At(1));
  EXPECT_EQ(Mol().FAtom->AStereo(1), 0);
  EXPECT_EQ(Mol().FBond->TB(1), 1) << "the left button sets no wedge";
}

// Butan-2-ol with an up wedge from the centre (atom 2) to the oxygen.
void Butanol(TSimpleMolecule& m) {
  Fill(m, {{6, 4, 150, 150}, {6, 4, 176, 135}, {6, 4, 202, 150}, {6, 4, 228, 135}, {8, 2, 176, 105}},
       {{1, 2}, {2, 3}, {3, 4}, {2, 5, 9}});
}

// Labels are 1 for R (647) and 2 for S (648), so 3 - drawn is the opposite one. The drawn label is
// computed instead of written down, and the assertion keeps out 0, for which that formula would
// give 3. The second right click uses the same label as the stored one and therefore removes it,
// together with the wedge on bond 4.
TEST_F(EditCanvasTest, LabelAgainstTheDrawnWedgeTurnsItAndRemovingTheLabelMakesItSingle) {
  Butanol(Mol());
  uint16_t drawn = 0;
  Mol().AnalizeRS(2, drawn, false);
  ASSERT_TRUE(drawn == 1 || drawn == 2);
  const uint16_t other = drawn == 1 ? 648 : 647;
  Arm(other, 0, {.Atom = true});
  Click(At(2), mbRight);
  EXPECT_EQ(Mol().FAtom->AStereo(2), 3 - drawn);
  EXPECT_EQ(Mol().FBond->TB(4), 10) << "the up wedge turns down";
  uint16_t now = 0;
  Mol().AnalizeRS(2, now, false);
  EXPECT_EQ(now, 3 - drawn);
  Click(At(2), mbRight);
  EXPECT_EQ(Mol().FAtom->AStereo(2), 0);
  EXPECT_EQ(Mol().FBond->TB(4), 1);
}

// Asking with the left button must leave the stored label at 0, even though the message names a
// configuration. Atom 1, a methyl carbon, has nothing to determine. Only the right click at the
// end writes the label, and it must agree with what AnalizeRS read from the drawing.
TEST_F(EditCanvasTest, DeterminingRSWithTheLeftButtonTellsAndChangesNothing) {
  Butanol(Mol());
  uint16_t drawn = 0;
  Mol().AnalizeRS(2, drawn, false);
  Arm(645, 0, {.Atom = true});
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Click(At(2));
  EXPECT_EQ(text, drawn == 1 ? "R-configuration" : "S-configuration");
  EXPECT_EQ(Mol().FAtom->AStereo(2), 0);
  AnswerNextMessageBox(mrOk, &text);
  Click(At(1));
  EXPECT_EQ(text, "Non-chiral atom");
  Click(At(2), mbRight);
  EXPECT_EQ(Mol().FAtom->AStereo(2), drawn) << "the right button stores it";
}

// Bond 2 is the single bond between atoms 2 and 3, which has no E or Z form; the click must leave
// its stored label at 0.
TEST_F(EditCanvasTest, EZOfASingleBondCannotBeDetermined) {
  Butanol(Mol());
  Arm(646, 0, {.Bond = true});
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Click(Middle(2));
  EXPECT_EQ(text, "Can not determine configuration");
  EXPECT_EQ(Mol().FBond->BStereo(2), 0);
}

// The click hits bond 2-3, but atom 1 and bond 1 have to go as well, since they hang on the same
// fragment. The remaining atoms are renumbered: the oxygen, atom 4 before, becomes atom 1, so atom
// numbers held from before a deletion are no longer valid.
TEST_F(EditCanvasTest, DeletingAFragmentByABondRemovesItAll) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 135}, {6, 4, 152, 150}, {8, 2, 250, 150}, {6, 4, 276, 135}},
       {{1, 2}, {2, 3}, {4, 5}});
  Arm(678, 0, {.Atom = true, .Bond = true});
  Click(Middle(2));
  ASSERT_EQ(Atoms(), 2u);
  EXPECT_EQ(Mol().FAtom->NA(1), 8);
  EXPECT_EQ(Bonds(), 1u);
}

TEST_F(EditCanvasTest, PolymerBracketIsAddedBetweenTwoAtomsAndDeletedAgain) {
  Fill(Mol(), {{6, 4, 100, 150}, {6, 4, 126, 135}, {6, 4, 152, 150}, {6, 4, 178, 135}},
       {{1, 2}, {2, 3}, {3, 4}});
  Arm(773, 0, {.Atom = true}, {.Atom = true}, true);
  Click(At(2));
  Click(At(3));
  ASSERT_EQ(Mol().FBrackets->MaxIndex(), 1u);
  EXPECT_EQ(Mol().FBrackets->BT(1), 1);
  gui_test::MouseMove(canvas, 5, 5);
  ProcessEvents();  // drawn: the bracket's place is known
  // Copied only after the canvas has painted, as the bracket gets its coordinates during drawing.
  // The click then aims at half height on the edge at X1, away from the atoms inside.
  const TSingleBracket b = Mol().FBrackets->Data(1);
  Arm(775, 0, {.Bracket = true});
  Click({b.X1, (b.YMin + b.YMax) / 2});
  EXPECT_EQ(Mol().FBrackets->MaxIndex(), 0u);
}

// R and S set with the right button at real stereocentres: RDKit's CIP label of the molfile written.
constexpr const char* CipScript = R"(import sys
from rdkit import Chem
m = Chem.MolFromMolBlock(open(sys.argv[1]).read(), removeHs=False)
centres = dict(Chem.FindMolChiralCenters(m, includeUnassigned=True, useLegacyImplementation=False)) if m else {}
print(centres.get(int(sys.argv[2]), 'none'))
)";

// Installed with RDKit. The record indexes and centre numbers of the cases below belong to this
// very file and have to be chosen again if another one is used.
const char* const NciSample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

// Record Index (from 0) of an SD file.
AnsiString SdRecord(const char* File, int Index) {
  std::ifstream in(File, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  const std::string text = all.str();
  size_t start = 0;
  for (int k = 0; k < Index; k++) start = text.find("$$$$", start) + 4;
  start = text.find('\n', start) + 1;
  // The text stops just before the next delimiter, so any data fields that follow the molfile in
  // the record are returned with it.
  return text.substr(start, text.find("$$$$", start) - start);
}

// Command and Cip must agree, 647 with R and 648 with S; Cip is the label RDKit has to print for
// the centre.
struct CentreCase {
  const char* Name;
  std::function<void(TSimpleMolecule&)> Load;
  int Centre;  // atom number
  uint16_t Command;
  const char* Cip;
};

class Centres : public EditCanvasTest, public testing::WithParamInterface<CentreCase> {};

TEST_P(Centres, LabelledWithTheRightButtonGetTheWedgeRDKitReadsAsThatLabel) {
  const CentreCase& c = GetParam();
  TSimpleMolecule source;
  c.Load(source);
  Mol().MoleculeCopy(&source);
  // Wedges that came with the source are made single bonds first. Otherwise they could decide the
  // configuration, and the count of one wedge below would not show what the click has drawn.
  for (uint32_t b = 1; b <= Bonds(); b++)
    if (Mol().FBond->TB(b) >= 9) Mol().FBond->SetTB(b, 1);
  // The loaded coordinates are not in canvas pixels; the structure has to be brought into view
  // before its centre can be clicked.
  Mol().RectResize(60, 30, 340, 270, false);
  Mol().DefineConn();
  canvas->Invalidate();
  ProcessEvents();
  Arm(c.Command, 0, {.Atom = true});
  Click(At(c.Centre), mbRight);
  // Subtracting 646 turns the command into the stored label: 647 gives 1 for R, 648 gives 2 for S.
  ASSERT_EQ(Mol().FAtom->AStereo(c.Centre), c.Command - 646);
  int wedges = 0;
  for (uint32_t b = 1; b <= Bonds(); b++)
    if (Mol().FBond->TB(b) == 9 || Mol().FBond->TB(b) == 10) {
      wedges++;
      // A wedge starts at its bond's first atom, and a reader takes the configuration at that
      // narrow end. A bond stored the other way round, such as 8-3 in the methylhexane below,
      // therefore has to be turned when it is chosen for the wedge.
      EXPECT_EQ(Mol().FBond->AT(b, 1), c.Centre) << "the narrow end at the centre";
    }
  EXPECT_EQ(wedges, 1);
  ScratchDir scratch;
  AnsiString molfile;
  StructureToMolfile(&Mol(), nullptr, false, molfile);
  const std::string file = scratch.Path("centre.mol");
  WriteFileBytes(file, molfile);
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // RDKit numbers atoms from 0, hence Centre - 1: atom 3 is passed as 2. The script keeps explicit
  // hydrogens, so that these numbers still fit the molfile.
  options.Arguments = {"-c", CipScript, file, std::to_string(c.Centre - 1)};
  options.CaptureOutput = true;
  const TProcessResult judged = RunProcess(options);
  // A zero exit code only says that the script ran. For an unreadable molfile, or an atom that is
  // no centre, it prints "none" and still ends normally; the comparison with Cip catches that.
  ASSERT_EQ(judged.ExitCode, 0);
  std::istringstream out(judged.Output);
  std::string cip;
  // Reading with >> drops the line end that print adds.
  out >> cip;
  EXPECT_EQ(cip, c.Cip) << molfile;
}

// 3-methylhexane drawn with an explicit hydrogen at C3 (atom 3), its bond written from the hydrogen.
void MethylhexaneWithHydrogen(TSimpleMolecule& m) {
  // Atom 3 has four drawn neighbours, 2, 4, 7 and the hydrogen 8, so no implied hydrogen takes
  // part in its configuration.
  Fill(m,
       {{6, 4, 148, 150},
        {6, 4, 174, 135},
        {6, 4, 200, 150},
        {6, 4, 226, 135},
        {6, 4, 252, 150},
        {6, 4, 278, 135},
        {6, 4, 200, 180},
        {1, 1, 200, 122}},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {3, 7}, {8, 3}});
}

// Index is captured by value because the loader is kept in the test parameters and runs long after
// this function has returned; the sample file is read only then. The lambda returns nothing, as
// ASSERT_TRUE requires.
std::function<void(TSimpleMolecule&)> Nci(int Index) {
  return [Index](TSimpleMolecule& m) {
    ASSERT_TRUE(MolfileToStructure(&m, SdRecord(NciSample, Index), nullptr));
  };
}

// Each centre is labelled both ways. A wedge drawn without regard to the label would be right for
// one of the two and fail the other. Records count from 0 and centres from 1: Nci(13) with 7 is
// atom 7 of the fourteenth record. The set covers chain and ring carbons, with the hydrogen drawn
// in the methylhexane.
INSTANTIATE_TEST_SUITE_P(
    EditCanvas, Centres,
    testing::Values(CentreCase{"ChainCarbonWithHydrogenR", MethylhexaneWithHydrogen, 3, 647, "R"},
                    CentreCase{"ChainCarbonWithHydrogenS", MethylhexaneWithHydrogen, 3, 648, "S"},
                    CentreCase{"HexylpiperidineRingCarbonR", Nci(13), 7, 647, "R"},
                    CentreCase{"HexylpiperidineRingCarbonS", Nci(13), 7, 648, "S"},
                    CentreCase{"DiphenylethanolR", Nci(38), 2, 647, "R"},
                    CentreCase{"DiphenylethanolS", Nci(38), 2, 648, "S"},
                    CentreCase{"AminoNitrileR", Nci(52), 2, 647, "R"},
                    CentreCase{"AminoNitrileS", Nci(52), 2, 648, "S"},
                    CentreCase{"AcetylindanoneR", Nci(53), 4, 647, "R"},
                    CentreCase{"AcetylindanoneS", Nci(53), 4, 648, "S"},
                    CentreCase{"BromopropanoicAcidR", Nci(171), 2, 647, "R"},
                    CentreCase{"BromopropanoicAcidS", Nci(171), 2, 648, "S"}),
    [](const testing::TestParamInfo<CentreCase>& tc) { return std::string(tc.param.Name); });

}  // namespace
