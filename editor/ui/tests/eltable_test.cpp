// The periodic table panel and the "Periodic Table" dialog, driven as a user clicks them.
#include "editor/ui/eltable.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/ui/colb.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

// Walks the panel's direct children and matches on Tag, which holds the atomic number. The cast
// skips children of another type. Returns nullptr when no button carries the number, so a caller
// that isn't sure must check before it dereferences.
TColorButton* ElementButton(TMTable* table, int32_t element) {
  for (int32_t i = 0; i < table->ControlCount(); ++i) {
    auto* b = dynamic_cast<TColorButton*>(table->Controls(i));
    if (b != nullptr && b->Tag() == element) return b;
  }
  return nullptr;
}

// Shows the dialog modally, lets the user act once it shows and gives the modal result.
TModalResult RunModal(TMTDialog* dialog, std::function<void(TMTDialog*)> user) {
  // The user's action has to be queued before ShowModal, which returns only once the dialog has
  // closed. An action that doesn't end the dialog would leave the test waiting here.
  OnNextModal([dialog, user](TForm*) { user(dialog); });
  return dialog->ShowModal();
}

// One case per element. The name becomes the suffix of the test name, so it must be unique and
// hold only letters, digits or underscores. The expected result is 2000 plus the atomic number, as
// in 58 giving 2058.
struct ElementPick {
  const char* name;
  int32_t element;
  const char* symbol;
  TModalResult result;
};

class PeriodicTablePick : public testing::TestWithParam<ElementPick> {};

TEST_P(PeriodicTablePick, ClickingAnElementClosesWithItsNumberAbove2000) {
  std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(Application));
  TColorButton* button = ElementButton(dialog->MTable1, GetParam().element);
  // An ASSERT, because the next statement dereferences the button.
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->Caption(), GetParam().symbol);
  EXPECT_EQ(RunModal(dialog.get(), [button](TMTDialog*) { Click(button); }), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Elements, PeriodicTablePick,
    testing::Values(ElementPick{"Hydrogen", 1, "H", 2001}, ElementPick{"Cerium", 58, "Ce", 2058},
                    ElementPick{"Lawrencium", 103, "Lr", 2103}, ElementPick{"Element116", 116, "Lv", 2116}),
    [](const testing::TestParamInfo<ElementPick>& p) { return std::string(p.param.name); });

TEST(PeriodicTableDialog, CancelGivesTheCancelResult) {
  std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(Application));
  EXPECT_EQ(RunModal(dialog.get(), [](TMTDialog* d) { Click(d->BitCancel); }), mrCancel);
  // The dialog object outlives its modal run, since the unique_ptr still owns it, and its texts
  // can be read after closing.
  EXPECT_EQ(dialog->FirstString(), "Periodic Table");
  EXPECT_EQ(dialog->CommandMessage(), "Click at a button to select element");
}

TEST(PeriodicTableDialog, ListModeCollectsSymbolsUntilOk) {
  std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(Application));
  // The test makes the check box visible itself before the dialog opens. The click on it inside
  // the modal run then turns on list mode.
  dialog->CheckAllowList->SetVisible(true);
  AnsiString listWhileOpen;
  bool stillOpen = false;
  const TModalResult result = RunModal(dialog.get(), [&](TMTDialog* d) {
    Click(d->CheckAllowList);
    EXPECT_TRUE(d->EditList->Visible());
    EXPECT_TRUE(d->BitOK->Visible());
    // In list mode a click on an element adds its symbol to the edit field instead of closing the
    // dialog. Clicking 6, 7 and 8 in turn gives C+N+O, joined by plus signs in click order.
    for (int32_t e : {6, 7, 8}) Click(ElementButton(d->MTable1, e));
    ProcessEvents();
    listWhileOpen = d->EditList->Text();
    // Text and state are captured while the dialog is still running. After OK it is closed and has
    // a modal result, so checking then could not show that the element clicks had left it open.
    stillOpen = d->Visible() && d->ModalResult() == mrNone;
    Click(d->BitOK);
  });
  EXPECT_EQ(listWhileOpen, "C+N+O");
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(result, mrOk);
}

TEST(PeriodicTableDialog, ColorTypeSwitchesBetweenPlainAndBlockColours) {
  std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(Application));
  TMTable* table = dialog->MTable1;
  // Samples at the edges of the colour groups. Elements 57 and 89 share the colour of 26 and 80,
  // while 58 and 103 have another one that 104 and 116 also take.
  struct {
    int32_t element;
    TColor colour;
  } const blocks[] = {{1, 255},       {2, 255},       {6, 65535},  {18, 65535},   {26, 16776960},
                      {57, 16776960}, {89, 16776960}, {58, 65280}, {103, 65280},  {104, 65280},
                      {116, 65280},   {56, 255},      {86, 65535}, {80, 16776960}};
  for (const auto& b : blocks) EXPECT_EQ(ElementButton(table, b.element)->Color(), b.colour) << b.element;
  dialog->SetColorType(false);
  // ButtonColor is the opposite of the colour type: passing false turns it on, and all element
  // buttons then take the plain clBtnFace.
  EXPECT_TRUE(table->ButtonColor());
  for (int32_t e = 1; e <= TMTable::ElementCount; ++e) EXPECT_EQ(ElementButton(table, e)->Color(), clBtnFace);
  // Switching back must bring the same block colours again, so the plain state may not lose which
  // group a button belongs to.
  dialog->SetColorType(true);
  for (const auto& b : blocks) EXPECT_EQ(ElementButton(table, b.element)->Color(), b.colour) << b.element;
}

TEST(PeriodicTablePanel, DesignLayoutHasNoOverlapsAndStaysInsideItsFrames) {
  for (int32_t a = 1; a <= TMTable::ElementCount; ++a) {
    const TRect ra = TMTable::DesignRect(a);
    ASSERT_GT(ra.Width(), 0) << a;
    // The top edge alone decides the frame. The upper one spans 5 to 345 across and 5 to 290 down,
    // the lower one 9 to 341 and 295 to 355. A button starting above 295 must therefore end by
    // 290.
    const bool fBlock = ra.Top >= 295;
    const TRect frame = fBlock ? Bounds(9, 295, 332, 60) : Bounds(5, 5, 340, 285);
    EXPECT_TRUE(ra.Left >= frame.Left && ra.Right <= frame.Right && ra.Top >= frame.Top &&
                ra.Bottom <= frame.Bottom)
        << a;
    // Starting at a + 1 compares each pair once and never a rectangle with itself.
    for (int32_t b = a + 1; b <= TMTable::ElementCount; ++b) {
      const TRect rb = TMTable::DesignRect(b);
      // The comparisons are strict, so two buttons that merely share an edge don't count as
      // overlapping.
      EXPECT_FALSE(ra.Left < rb.Right && rb.Left < ra.Right && ra.Top < rb.Bottom && rb.Top < ra.Bottom)
          << a << " overlaps " << b;
    }
  }
  EXPECT_EQ(TMTable::DesignRect(26).Left, 10 + 30 * 7);  // Fe in the first triad column
  EXPECT_EQ(TMTable::DesignRect(111).Left, 310);
  // The lower block steps by 23 instead of 30. Element 71 comes 13 steps after 58, which gives 14
  // + 299 = 313.
  EXPECT_EQ(TMTable::DesignRect(71).Left, 14 + 23 * 13);
}

TEST(PeriodicTablePanel, ResizingScalesEveryChildFromItsDesignRectangle) {
  std::unique_ptr<TForm> form(CreateForm<TForm>(Application));
  auto* table = new TMTable(form.get());
  table->SetParent(form.get());
  std::vector<TRect> design;
  // The design rectangles are recorded before the first resize, because the expected values below
  // are computed from them.
  for (int32_t i = 0; i < table->ControlCount(); ++i) design.push_back(table->Controls(i)->BoundsRect());
  ASSERT_EQ(design.size(), 118u);
  // Exactly twice the design size of 350 by 360, so the doubled edges need no rounding and can be
  // compared for equality.
  table->SetBounds(0, 0, 700, 720);
  for (int32_t i = 0; i < table->ControlCount(); ++i) {
    const TRect& d = design[static_cast<size_t>(i)];
    EXPECT_EQ(table->Controls(i)->BoundsRect(), Rect(2 * d.Left, 2 * d.Top, 2 * d.Right, 2 * d.Bottom)) << i;
  }
  EXPECT_EQ(ElementButton(table, 58)->Caption(), "Ce");
  // 525 / 350 = 1.5: a design left of 5 becomes 7.5, rounded to the even 8; 9 gives 13.5 -> 14.
  table->SetBounds(0, 0, 525, 540);
  EXPECT_EQ(table->Controls(0)->Left(), 8);
  EXPECT_EQ(table->Controls(1)->Left(), 14);
  // H is 29 wide: 43.5 -> 44.
  EXPECT_EQ(ElementButton(table, 1)->Width(), 44);
}

TEST(PeriodicTableDialog, FitsToItsControlsOnlyAwayFrom96PixelsPerInch) {
  std::unique_ptr<TMTDialog> designed(CreateForm<TMTDialog>(Application));
  designed->FitOnFirstShow(96);
  // At 96 pixels per inch the call leaves the designed client size alone.
  EXPECT_EQ(designed->ClientWidth(), 458);
  EXPECT_EQ(designed->ClientHeight(), 362);

  std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(Application));
  const TRect cancel = dialog->BitCancel->BoundsRect();
  // The wider of the Cancel button's right edge and the table's width sets the fitted width, and 4
  // pixels of margin are added. The height comes from the Cancel button's bottom edge alone.
  const int32_t widest = std::max(cancel.Right, dialog->MTable1->Width());
  dialog->FitOnFirstShow(120);
  EXPECT_EQ(dialog->ClientWidth(), widest + 4);
  EXPECT_EQ(dialog->ClientHeight(), cancel.Bottom + 4);
  // Only the first showing fits.
  dialog->SetClientWidth(600);
  dialog->FitOnFirstShow(120);
  EXPECT_EQ(dialog->ClientWidth(), 600);
}

}  // namespace
