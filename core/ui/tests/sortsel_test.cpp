/*
 * Runs the sort dialog as a caller would and reads the choice from its controls after it closes. A
 * handler queued with OnNextModal plays the user, because ShowModal does not return until the
 * dialog is closed. The last test checks FitFormToControls, hung on OnShow, at two resolutions.
 */
#include "core/ui/sortsel.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/ui/formfit.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

TEST(SortSelection, ReturnsTheChosenOrderAndCaseFlag) {
  std::unique_ptr<TSortSelection> dialog(CreateForm<TSortSelection>(Application));
  EXPECT_EQ(dialog->RadioType->ItemIndex(), 0);
  EXPECT_FALSE(dialog->CheckCase->Checked());
  dialog->SetCaption(dialog->Caption() + " for " + "Melting point");
  AnsiString shownCaption;
  // Has to be queued before ShowModal, which blocks; the click on BitOK comes last, since it ends
  // the dialog.
  OnNextModal([&](TForm* form) {
    auto* d = static_cast<TSortSelection*>(form);
    shownCaption = d->Caption();
    Click(d->RadioType->Buttons(1));
    Click(d->CheckCase);
    Click(d->BitOK);
  });
  ASSERT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_EQ(shownCaption, "Selection of sort type for Melting point");
  EXPECT_EQ(dialog->RadioType->ItemIndex(), 1);  // descending
  EXPECT_TRUE(dialog->CheckCase->Checked());

  OnNextModal([](TForm* form) { PressKey(static_cast<TSortSelection*>(form)->CheckCase, VK_ESCAPE); });
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

TEST(SortSelection, KeepsItsDesignedSizeAt96PixelsPerInch) {
  std::unique_ptr<TSortSelection> dialog(CreateForm<TSortSelection>(Application));
  OnNextModal([](TForm* form) { Click(static_cast<TSortSelection*>(form)->BitCancel); });
  dialog->ShowModal();
  EXPECT_EQ(dialog->ClientWidth(), 243);
  EXPECT_EQ(dialog->ClientHeight(), 131);
}

// At another resolution the dialog encloses its controls on showing: the buttons' right edge
// (235) and the check box's bottom edge (113) and a margin.
TEST(SortSelection, SizesToItsControlsAtAnotherResolution) {
  std::unique_ptr<TSortSelection> dialog(CreateForm<TSortSelection>(Application));
  TSortSelection* d = dialog.get();
  // OnShow runs when the dialog appears, so it is hidden before the next handler is tried. At 96
  // the designed size stays; at 120 it becomes 239 by 117.
  dialog->OnShow = [d](TObject*) { FitFormToControls(d, 96); };
  dialog->Show();
  EXPECT_EQ(dialog->ClientWidth(), 243);
  EXPECT_EQ(dialog->ClientHeight(), 131);
  dialog->Hide();
  dialog->OnShow = [d](TObject*) { FitFormToControls(d, 120); };
  dialog->Show();
  ProcessEvents();
  EXPECT_EQ(dialog->ClientWidth(), 235 + 4);
  EXPECT_EQ(dialog->ClientHeight(), 113 + 4);
  // Hidden controls do not count.
  dialog->Hide();
  // With the check box out of the count the lowest edge is 81, so the height drops from 117 to 85.
  dialog->CheckCase->SetVisible(false);
  dialog->Show();
  ProcessEvents();
  EXPECT_EQ(dialog->ClientHeight(), 81 + 4);
}
