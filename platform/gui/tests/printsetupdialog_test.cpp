// The printer set-up dialog hands the printer's paper and orientation to the user and gives the
// printer the accepted choice only.
#include "platform/gui/printsetupdialog.h"

#include <gtest/gtest.h>

namespace {

class PrinterSetupDialogTest : public testing::Test {
 protected:
  // The hook and the printer are shared by all tests in the process. The hook also refers to a
  // test's locals, so it must not outlast the test.
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    Printer()->SetPaperSizeMM(210, 297);
    Printer()->SetOrientation(poPortrait);
  }
};

TEST_F(PrinterSetupDialogTest, AcceptedChoiceBecomesThePrintersAndACancelledOneDoesNot) {
  TPrinterSetupDialog dialog(nullptr);
  double shownWidth = 0;
  // Stands in for the user: it notes the paper offered, changes the settings and accepts by
  // returning true.
  TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
    auto* setup = static_cast<TPrinterSetupDialog*>(d);
    shownWidth = setup->PaperWidthMM();
    setup->SetPaperSizeMM(215.9, 279.4);
    setup->SetOrientation(poLandscape);
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_DOUBLE_EQ(shownWidth, 210);
  EXPECT_DOUBLE_EQ(Printer()->PaperWidthMM(), 215.9);
  EXPECT_DOUBLE_EQ(Printer()->PaperHeightMM(), 279.4);
  EXPECT_EQ(Printer()->Orientation(), poLandscape);

  TCommonDialog::SetExecuteHook([](TCommonDialog* d) {
    // Portrait differs from the landscape accepted before, so a cancelled choice that leaked
    // through would show.
    static_cast<TPrinterSetupDialog*>(d)->SetOrientation(poPortrait);
    return false;
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(Printer()->Orientation(), poLandscape);
  EXPECT_DOUBLE_EQ(Printer()->PaperWidthMM(), 215.9);
}

}  // namespace
