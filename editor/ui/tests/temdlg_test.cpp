// The template dialog: predefined records of the template file, the short ring table, text
// template files and the pick that closes it.
#include "editor/ui/temdlg.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "editor/textmolecule.h"
#include "editor/ui/tests/uitest.h"
#include "platform/rtl/streams.h"

using namespace gui_test;

namespace {

// Fills the template dialog from a numbered record of the template file, from a short ring tag or
// from a text template file, and checks the molecule and the atom and bond it then reports as
// selected. The picks are made while the dialog runs modally, so the handler that clicks is
// registered before ShowModal. Each test creates its own dialog, and the unique_ptr frees it.
std::unique_ptr<TTemplateDialog> Dialog() {
  return std::unique_ptr<TTemplateDialog>(CreateForm<TTemplateDialog>(Application));
}

TEST(TemplateDialog, DescribesItselfToTheEditorsStatusLine) {
  auto d = Dialog();
  d->SetTitle("Rings");
  EXPECT_EQ(d->Caption(), "Rings");
  EXPECT_EQ(d->Title(), "Rings");
  EXPECT_EQ(d->SecondString(), "Rings");
  EXPECT_EQ(d->FirstString(), "Template: ");
  EXPECT_EQ(d->CommandMessage(), "Click on an atom or a bond");
  EXPECT_TRUE(d->AtomSelection());
  EXPECT_TRUE(d->BondSelection());
  EXPECT_EQ(d->ClientWidth(), 645);
  EXPECT_EQ(d->ClientHeight(), 450);
}

TEST(TemplateDialog, RecordOneShowsTheFourRingsAndAClickOnAnAtomClosesItWithThatAtom) {
  auto d = Dialog();
  ASSERT_TRUE(d->FillFromPredefined(1, ZARN_POMEK_TPL));
  const TEditedMolecule& m = *d->Molecule();
  // Two rings of six, one of five and one of four give 21 atoms. The rings are separate, so there
  // are as many bonds as atoms.
  EXPECT_EQ(m.FAtom->NAtoms(), 6u + 6 + 5 + 4);
  EXPECT_EQ(m.FBond->NBonds(), 6u + 6 + 5 + 4);
  TModalResult result = mrNone;
  OnNextModal([&](TForm*) {
    // The window has to be painted first, since painting fits the molecule and thereby moves the
    // atom's point.
    ProcessEvents();
    const TPoint p = TProbeStructureWindow::AtomPointOf(*d->StructureWindow1, 7);
    MouseMove(d->StructureWindow1, p.X, p.Y);
    MouseDown(d->StructureWindow1, p.X, p.Y);
    MouseUp(d->StructureWindow1, p.X, p.Y);
    // If the click on the atom did not close the dialog, this button does, with a cancel; the test
    // then fails on the result instead of waiting forever.
    if (d->ModalResult() == mrNone) Click(d->BitBtn1);
  });
  result = d->ShowModal();
  EXPECT_EQ(result, mrOk);
  EXPECT_EQ(d->SelectedAtom(), 7);
  EXPECT_EQ(d->SelectedBond(), 0);
}

TEST(TemplateDialog, CancelLeavesNoPick) {
  auto d = Dialog();
  ASSERT_TRUE(d->FillFromPredefined(1, ZARN_POMEK_TPL));
  OnNextModal([&](TForm*) { Click(d->BitBtn1); });
  EXPECT_EQ(d->ShowModal(), mrCancel);
  EXPECT_EQ(d->SelectedAtom(), 0);
}

struct TShortRingCase {
  const char* Name;
  int32_t Tag, Atom, Bond;
};

class TemplateDialogShortRings : public testing::TestWithParam<TShortRingCase> {};

TEST_P(TemplateDialogShortRings, GiveTheAtomAndBondOfTheirRing) {
  auto d = Dialog();
  // Both start at 0, which is no valid atom or bond number, so the expected values can only come
  // from the call.
  int32_t AN = 0, BN = 0;
  d->FillFromTemplates(1, GetParam().Tag, ZARN_POMEK_TPL, AN, BN);
  EXPECT_EQ(AN, GetParam().Atom);
  EXPECT_EQ(BN, GetParam().Bond);
  EXPECT_EQ(d->SelectedAtom(), GetParam().Atom);
  EXPECT_EQ(d->SelectedBond(), GetParam().Bond);
  EXPECT_EQ(d->Molecule()->FAtom->NAtoms(), 21u);
}

// The tags run against the order of the rings in the record: atoms 1 to 6 are tag 4, 7 to 12 tag
// 3, 13 to 17 tag 2 and 18 to 21 tag 1. The expected atom is the first of its ring, and the bond
// has the same number because each ring has as many bonds as atoms.
INSTANTIATE_TEST_SUITE_P(Tags, TemplateDialogShortRings,
                         testing::Values(TShortRingCase{"Cyclobutane", 1, 18, 18},
                                         TShortRingCase{"Cyclopentane", 2, 13, 13},
                                         TShortRingCase{"Cyclohexane", 3, 7, 7},
                                         TShortRingCase{"Benzene", 4, 1, 1}),
                         [](const testing::TestParamInfo<TShortRingCase>& i) { return i.param.Name; });

TEST(TemplateDialog, AMissingFileOrRecordFillsNothing) {
  auto d = Dialog();
  EXPECT_FALSE(d->FillFromPredefined(1, testing::TempDir() + "no-such-file.tpl"));
  EXPECT_FALSE(d->FillFromPredefined(1000, ZARN_POMEK_TPL));
  EXPECT_EQ(d->Molecule()->FAtom->NAtoms(), 0u);
  EXPECT_FALSE(d->FillFromPredefined(0, ZARN_POMEK_TPL));
}

TEST(TemplateDialog, ATextTemplateFileFillsItWithATextMolecule) {
  TTextMolecule source;
  Fill(source, {{6, 4, 0, 0}, {6, 4, 26, -15}, {8, 2, 52, 0}}, {{1, 2}, {2, 3}});
  source.AddText("Attach at the oxygen", 0, 20);
  const std::string file = testing::TempDir() + "zarn-temdlg-ethanol.ttp";
  {
    // The inner block closes the stream, so the file is complete before the dialog reads it.
    TFileStream out(file, fmCreate);
    source.SaveToStream(out);
  }
  auto d = Dialog();
  d->FillFromTextNameFile(file);
  std::filesystem::remove(file);
  // The cast succeeds only if the dialog now holds a molecule that can carry text lines.
  auto* shown = dynamic_cast<TTextMolecule*>(d->Molecule());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->FAtom->NAtoms(), 3u);
  ASSERT_EQ(shown->TextCount(), 1);
  EXPECT_EQ(shown->TextList().Strings(0), "Attach at the oxygen");
  // The window kept its options: it still scales its font.
  EXPECT_TRUE(d->StructureWindow1->AutoFontScale());
  // A second file reads into the same text molecule.
  d->FillFromTextNameFile(testing::TempDir() + "zarn-temdlg-missing.ttp");
  // The same pointer shows that the molecule object was kept, even though the second file does not
  // exist.
  EXPECT_EQ(d->Molecule(), shown);
}

}  // namespace
