// The structure-number dialog on a file of three structures: the preview follows the spin, and a
// number outside 1..3 is refused with the range message while the window stays open.
#include "editor/ui/strnumber.h"

#include <memory>

#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/uitest.h"
#include "formats/structfiles/formatnames.h"

using namespace file_test;
using namespace gui_test;

namespace {

// The last argument, 3, is the number of records and becomes the upper end of the range in the
// refusal message.
std::unique_ptr<TFormStructureNumber> ThreeRecordDialog() {
  return std::make_unique<TFormStructureNumber>(Application, BuiltInFormatName(bfMol), TestData("three.sdf"),
                                                3);
}

// The three records have 3, 6 and 14 atoms, so the count alone tells which one the preview shows.
uint32_t PreviewAtoms(TFormStructureNumber& d) {
  return d.StructureWindow1->Molecule()->FAtom->NAtoms();
}

TEST(StructureNumberDialog, OpensOnRecordOneAndTheSpinShowsRecordThree) {
  auto d = ThreeRecordDialog();
  EXPECT_EQ(d->Caption(), "Multiply structures-select a structure");
  EXPECT_EQ(PreviewAtoms(*d), 3u);  // ethanol
  d->rxStrNum->SetValue(3);
  EXPECT_EQ(PreviewAtoms(*d), 14u);  // caffeine
  d->rxStrNum->SetValue(2);
  EXPECT_EQ(PreviewAtoms(*d), 6u);  // benzene
}

class OutOfRange : public testing::TestWithParam<int32_t> {};

TEST_P(OutOfRange, IsRefusedAndTheWindowStaysAsItWas) {
  auto d = ThreeRecordDialog();
  d->rxStrNum->SetValue(2);
  ASSERT_EQ(PreviewAtoms(*d), 6u);
  AnsiString message;
  TModalResult whileOpen = mrNone;
  // The handler is queued first because ShowModal doesn't return until the dialog is closed, here
  // by BitCancel.
  OnNextModal([&](TForm*) {
    d->rxStrNum->SetValue(GetParam());
    // The answer has to be waiting before the click, since the click on BitOK brings up the
    // message box.
    AnswerNextMessageBox(mrOk, &message);
    Click(d->BitOK);
    // Read while the dialog is still open, because the later cancel replaces the result.
    whileOpen = d->ModalResult();
    EXPECT_EQ(PreviewAtoms(*d), 6u);
    Click(d->BitCancel);
  });
  EXPECT_EQ(d->ShowModal(), mrCancel);
  EXPECT_EQ(message, "Illegal structure number typed. It should be in the range of 1..3");
  EXPECT_EQ(whileOpen, mrNone);
}

// The nearest values outside the range, one at each end.
INSTANTIATE_TEST_SUITE_P(StructureNumberDialog, OutOfRange, testing::Values(0, 4));

TEST(StructureNumberDialog, OkTakesANumberInRange) {
  auto d = ThreeRecordDialog();
  OnNextModal([&](TForm*) {
    d->rxStrNum->SetValue(3);
    Click(d->BitOK);
  });
  EXPECT_EQ(d->ShowModal(), mrOk);
  EXPECT_EQ(d->Number(), 3);
}

}  // namespace
