// Whole drawings made as a new user makes them, judged by RDKit and Open Babel: the canvas molecule
// written as a molfile must read without error and be the structure meant, with the InChIKey of
// that structure, which is also our own InChIKey of the canvas molecule. Set ZARN_SCREENSHOT_DIR to
// keep the screenshot elsewhere than the temp folder.
#include <QImage>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/ui/tests/edittest.h"
#include "editor/ui/tests/structurejudge.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

class Drawing : public EditCanvasTest {
 public:
  // The drawings of the cases below use the user's input.
  using EditCanvasTest::Arm;
  using EditCanvasTest::At;
  using EditCanvasTest::Click;
  using EditCanvasTest::Drag;

  // A chain dragged from a press on empty space to the release point.
  void Chain(TPoint from, TPoint to) {
    EndCompass();
    Arm(613, 0, {.Atom = true, .Empty = true});
    Drag(from, {{(from.X + to.X) / 2, (from.Y + to.Y) / 2 + 3}, to});
  }
  // An element put in place of an atom (right click).
  void Element(uint32_t atom, uint16_t code) {
    EndCompass();
    Arm(614, code, {.Atom = true});
    Click(At(atom), mbRight);
  }
  // A bond type set on a bond.
  void BondType(uint32_t bond, uint16_t type) {
    EndCompass();
    Arm(632, type, {.Bond = true});
    Click(Middle(bond));
  }

 protected:
  // RDKit's SMILES and Open Babel's InChIKeys of the canvas molecule's molfile and of the intended
  // structure.
  void Judge(const char* smiles) {
    AnsiString molfile;
    StructureToMolfile(&Mol(), nullptr, false, molfile);
    const TStructureJudgement judged = JudgeMolfile(molfile, smiles);
    ASSERT_EQ(judged.ExitCode, 0);
    EXPECT_EQ(judged.Drawn, judged.Meant) << "RDKit's SMILES of the drawing, then of the structure meant\n"
                                          << molfile;
    EXPECT_EQ(judged.DrawnKey, judged.MeantKey) << "Open Babel's InChIKey of the drawing, then of " << smiles;
    EXPECT_EQ(judged.MeantKey.size(), 27u);
    ASSERT_TRUE(LoadInChILibrary());
    AnsiString ours;
    GetInChIKey(Mol(), ours, false);
    EXPECT_EQ(ours, judged.MeantKey) << "our InChIKey of the canvas molecule";
  }
};

struct DrawingCase {
  const char* Name;
  const char* Smiles;
  std::function<void(Drawing&)> Draw;
};

class Drawings : public Drawing, public testing::WithParamInterface<DrawingCase> {};

TEST_P(Drawings, GiveTheStructureMeant) {
  GetParam().Draw(*this);
  EndCompass();
  Judge(GetParam().Smiles);
}

INSTANTIATE_TEST_SUITE_P(EditCanvas, Drawings,
                         testing::Values(DrawingCase{"EthanolAsAChainWithAnOxygen", "CCO",
                                                     [](Drawing& d) {
                                                       d.Chain({100, 150}, {152, 150});
                                                       d.Element(3, 8);
                                                     }},
                                         DrawingCase{"IsobutaneByClicksAndAnAtomTool", "CC(C)C",
                                                     [](Drawing& d) {
                                                       d.Arm(609, 0, {.Atom = true, .Empty = true},
                                                             {.Atom = true, .Empty = true}, true);
                                                       d.Click({100, 150});
                                                       d.Click({126, 165});
                                                       d.Click({152, 150});
                                                       d.Arm(614, 6, {.Atom = true});
                                                       d.Drag(d.At(2), {});
                                                     }},
                                         DrawingCase{"But2yneAsAChainWithATripleBond", "CC#CC",
                                                     [](Drawing& d) {
                                                       d.Chain({100, 150}, {178, 150});
                                                       d.BondType(2, 3);
                                                     }},
                                         DrawingCase{"DiethylamineAsAChainWithANitrogen", "CCNCC",
                                                     [](Drawing& d) {
                                                       d.Chain({80, 150}, {184, 150});
                                                       d.Element(3, 7);
                                                     }},
                                         DrawingCase{"PropeneOnTheCompass", "C=CC",
                                                     [](Drawing& d) {
                                                       d.Arm(611, 0, {.Atom = true}, {.Atom = true}, true);
                                                       d.Click(d.At(2));  // 0 degrees from the first carbon
                                                       d.Click(d.At(3 + 2));  // 60 degrees from the second
                                                       d.BondType(1, 2);
                                                     }},
                                         DrawingCase{"AcetaldehydeByRubberBandsAndClicks", "CC=O",
                                                     [](Drawing& d) {
                                                       d.Arm(610, 0, {.Atom = true, .Empty = true});
                                                       d.Drag({100, 150}, {{126, 140}, {126, 135}});
                                                       d.Drag(d.At(2), {{150, 150}});
                                                       d.Element(3, 8);
                                                       d.Arm(608, 0, {.Atom = true}, {.Atom = true}, true);
                                                       d.Click(d.At(2));
                                                       d.Click(d.At(3));
                                                     }}),
                         [](const testing::TestParamInfo<DrawingCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(Drawing, Screenshot) {
  // (E)-2-[ethyl(prop-1-enyl)amino]ethanol drawn from a chain, a nitrogen, an ethyl group, a double
  // bond and an oxygen's carbon on the compass.
  Chain({70, 160}, {200, 160});  // five bonds: atoms 1..6
  Element(4, 7);
  Arm(614, 6, {.Atom = true});
  Drag(At(4), {{At(4).X + 4, At(4).Y + 30}});  // atom 7 below the nitrogen
  Drag(At(7), {});                             // atom 8
  BondType(2, 2);
  Arm(611, 0, {.Atom = true}, {.Atom = true}, true);
  Click(At(6), mbRight);  // the compass around the chain's end
  ASSERT_TRUE(compass);
  Click(At(Atoms() - 1));  // its point at 300 degrees: the oxygen's carbon
  EndCompass();
  Element(9, 8);
  Judge("C/C=C/N(CC)CCO");  // the zig-zag makes the double bond E
  ASSERT_FALSE(HasFailure());
  gui_test::MouseMove(canvas, 5, 5);  // the pointer leaves the drawing: no highlight

  // No feedback is left: the canvas shows what a fresh canvas shows of the same molecule.
  auto* twin = new TProbeEditStructure(form);
  twin->SetParent(form);
  twin->SetBounds(10, 10, 400, 300);
  ProcessEvents();
  twin->Mol().MoleculeCopy(&Mol());
  twin->Invalidate();
  ProcessEvents();
  EXPECT_EQ(Grab(twin), Grab(canvas));
  delete twin;

  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  const AnsiString file = IncludeTrailingPathDelimiter(folder) + "editing_canvas.png";
  ASSERT_TRUE(GrabToPng(canvas, file));
  EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
}

// A tetralin drawn from a cyclohexane and a fused ring made aromatic, a phenyl template hung on it,
// and a chain with an OH at an R centre and an ammonium group.
TEST_F(Drawing, RingsTemplateStereoAndChargeScreenshot) {
  Arm(612, 6, {.Atom = true, .Bond = true, .Empty = true});
  Click({110, 150});  // cyclohexane: atoms 1..6
  Click(Middle(3));   // the second ring on the bond 3-4: atoms 7..10, bonds 7..11
  for (uint32_t bond : {7u, 9u, 3u}) BondType(bond, 2);
  // Benzene, hung on atom 7 by its atom 1.
  std::vector<AtomSpec> ring;
  for (int k = 0; k < 6; k++)
    ring.push_back({6, 4, 30 * static_cast<float>(std::cos(k * M_PI / 3)),
                    30 * static_cast<float>(std::sin(k * M_PI / 3))});
  FillFrom(*sel.TempMol, ring,
           std::vector<BondSpec>{{1, 2, 2}, {2, 3}, {3, 4, 2}, {4, 5}, {5, 6, 2}, {6, 1}});
  Arm(601, 0, {.Atom = true, .Bond = true, .Empty = true});
  sel.CHA2 = 1;
  Drag(At(7), {});
  ASSERT_EQ(Atoms(), 16u);
  // A chain of three bonds out of atom 9, away from the rings' centre: atoms 17..19.
  double cx = 0, cy = 0;
  for (uint32_t a = 1; a <= 10; a++) {
    cx += Mol().FAtom->RX(a) / 10;
    cy += Mol().FAtom->RY(a) / 10;
  }
  const TPoint from = At(9);
  const double dx = from.X - cx, dy = from.Y - cy, d = std::hypot(dx, dy), l = Distance(9, 10);
  Chain(from, {static_cast<int>(std::lround(from.X + 2.6 * l * dx / d)),
               static_cast<int>(std::lround(from.Y + 2.6 * l * dy / d))});
  ASSERT_EQ(Atoms(), 19u);
  Element(19, 7);
  Arm(614, 8, {.Atom = true});
  // The oxygen (atom 20) away from both neighbours of atom 17.
  const TPoint c1 = At(17), c2 = At(18), c0 = At(9);
  const double ox = 2 * c1.X - c2.X - c0.X, oy = 2 * c1.Y - c2.Y - c0.Y, od = std::hypot(ox, oy);
  Drag(c1, {{static_cast<int>(std::lround(c1.X + l * ox / od)),
             static_cast<int>(std::lround(c1.Y + l * oy / od))}});
  ASSERT_EQ(Atoms(), 20u);
  Arm(647, 0, {.Atom = true});
  Click(At(17), mbRight);
  Arm(680, 0, {.Atom = true});
  Click(At(19));
  Judge("O[C@@H](C[NH3+])c1cc2CCCCc2c(-c2ccccc2)c1");
  ASSERT_FALSE(HasFailure());
  gui_test::MouseMove(canvas, 5, 5);
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  ASSERT_TRUE(GrabToPng(canvas, IncludeTrailingPathDelimiter(folder) + "editing_canvas_rings.png"));
}

}  // namespace
