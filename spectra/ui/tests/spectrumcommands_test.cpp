// The plot window's popup menu and the drop of spectrum thumbnails, headless: the menu's opening
// rules, its clear commands, and drops that add, replace or ask (set ZARN_SPECTRA_PNG_DIR to a
// folder to get a picture of the question).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/modal.h"
#include "platform/gui/testing/harness.h"
#include "spectra/contourspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/tests/listars.h"
#include "spectra/ui/graphdlg.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

// Drives the plot window through its popup menu and through simulated drags from a thumbnail, then
// checks the spectra, their colours and the number of OnEdit calls. Menu items are reached by
// position, and their state is only current after Open. The window copies what it is given, so
// tests add temporaries and read the result from Spectrum(i). A drop's outcome depends on what the
// window holds, on the keys, on whether it may change and, failing those, on a modal question that
// a hook set beforehand answers.
std::unique_ptr<TLineSpectrum> Sticks(float at, TColor color) {
  auto s = std::make_unique<TLineSpectrum>(0);
  s->ChangeGraphics(Listar({at}).get(), Listar({5}).get());
  s->SetBoundaries(0, 0, 100, 10);
  s->SetColor(color);
  return s;
}

// The window starts empty and the thumbnail starts with a red stick named "Dropped". That name and
// colour tell the dropped spectrum from the green ones the tests add first.
class SpectrumCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 600, 400);
    window = new TGlobalSpectrumWindow(form);
    window->SetBounds(100, 20, 400, 300);
    // Counts the notifications, so a test can tell changes that are reported from those that are
    // not.
    window->OnEdit = [this](TObject* Sender) {
      EXPECT_EQ(Sender, window);
      ++edits;
    };
    thumbnail = new TPaintData(form);
    thumbnail->SetParent(form);
    thumbnail->SetBounds(20, 20, 16, 16);
    auto dropped = Sticks(60, clRed);
    dropped->SetGraphicName("Dropped");
    // The local spectrum ends with SetUp; the drops work from the copy the thumbnail holds.
    thumbnail->SetData(dropped.get());
    form->Show();
    ProcessEvents();
  }
  void TearDown() override { delete form; }

  TMenuItem* Item(int32_t index) const { return window->PopupMenu()->Items()->Items(index); }
  void Open() { window->UpdatePopupMenu(window->PopupMenu()); }
  // Drags from the middle of the thumbnail to the middle of the 400 × 300 window. The keys are the
  // modifiers held during the drag.
  void Drop(TShiftState keys = {}) { Drag(thumbnail, TPoint{8, 8}, window, TPoint{200, 150}, 4, keys); }

  TForm* form = nullptr;
  TGlobalSpectrumWindow* window = nullptr;
  TPaintData* thumbnail = nullptr;
  int edits = 0;
};

// The other tests address items by these positions, so an inserted or moved item changes what they
// test. The counts are asserted first because the lines after them index into the menus.
TEST_F(SpectrumCommandsTest, MenuHasItsItemsAndSubitems) {
  TMenuItem* items = window->PopupMenu()->Items();
  ASSERT_EQ(items->Count(), 18);
  EXPECT_EQ(Item(0)->Caption(), "&Restore boundaries");
  EXPECT_EQ(Item(11)->Caption(), "Cl&ear additional");
  EXPECT_EQ(Item(17)->Caption(), "&Full screen");
  ASSERT_EQ(Item(5)->Count(), 3);
  EXPECT_EQ(Item(5)->Items(2)->Caption(), "sdColumn");
  EXPECT_EQ(Item(5)->Items(2)->Tag(), 52);
  ASSERT_EQ(Item(6)->Count(), 3);
  EXPECT_EQ(Item(6)->Items(1)->Caption(), "ctGauss");
  ASSERT_EQ(Item(12)->Count(), 2);
  EXPECT_EQ(Item(12)->Items(0)->Caption(), "&Copy to clipboard");
  EXPECT_EQ(Item(12)->Items(1)->Tag(), 1974);
}

// Two ways of withholding an item are kept apart: some stay visible but disabled, others are
// hidden altogether.
TEST_F(SpectrumCommandsTest, EmptyWindowsMenu) {
  Open();
  EXPECT_FALSE(Item(0)->Enabled());  // the view is the full view
  EXPECT_FALSE(Item(14)->Enabled());
  EXPECT_FALSE(Item(12)->Enabled());
  EXPECT_FALSE(Item(10)->Enabled());
  EXPECT_FALSE(Item(11)->Enabled());
  EXPECT_FALSE(Item(5)->Enabled());
  EXPECT_FALSE(Item(9)->Visible());
  EXPECT_FALSE(Item(16)->Visible());
  EXPECT_FALSE(Item(8)->Visible());  // no OnLoadGraphic
  for (int32_t i : {1, 2, 3, 4, 6, 15, 17}) EXPECT_FALSE(Item(i)->Visible()) << i;

  window->OnLoadGraphic = [](TObject*) {};
  Open();
  EXPECT_TRUE(Item(8)->Visible());
  // The load item needs both a handler and the permission to modify; with the handler still set,
  // losing the permission hides it again.
  window->SetCanModify(false);
  Open();
  EXPECT_FALSE(Item(8)->Visible());

  // A narrowed view differs from the full one, which is what enables item 0. The full screen item
  // depends on its handler instead.
  window->SetVisibleRange(true, AutoScaleWidth, 0.2f, 1, 0.8f, 0);
  window->OnFullScreen = [](TObject*) {};
  Open();
  EXPECT_TRUE(Item(0)->Enabled());
  EXPECT_TRUE(Item(17)->Visible());
  EXPECT_TRUE(Item(15)->Visible());
}

TEST_F(SpectrumCommandsTest, SplineAndContourItemsFollowTheMainSpectrum) {
  auto spline = std::make_unique<TSplineSpectrum>(0);
  spline->ChangeGraphics(Listar({0, 1, 2, 3}).get(), Listar({0, 1, 0, 1}).get(), nullptr, nullptr, nullptr,
                         0);
  window->AddSpectrum(spline.get());
  Open();
  EXPECT_TRUE(Item(1)->Visible());
  EXPECT_TRUE(Item(2)->Visible());
  EXPECT_TRUE(Item(3)->Visible());
  EXPECT_TRUE(Item(3)->Checked());
  EXPECT_FALSE(Item(4)->Visible());
  PickMenuItem(Item(2));  // show points
  // The flag is read from the window's own spectrum; the local one was only the source of the
  // copy.
  EXPECT_TRUE(dynamic_cast<TSplineSpectrum*>(window->Spectrum(0))->ShowPoints());

  // The menu follows the first spectrum, so the spline has to go before the contour can take its
  // place.
  window->Clear();
  TContourSpectrum contour(0);
  window->AddSpectrum(&contour);
  Open();
  EXPECT_TRUE(Item(1)->Visible());
  EXPECT_FALSE(Item(2)->Visible());
  EXPECT_TRUE(Item(6)->Visible());
  EXPECT_FALSE(Item(6)->Items(2)->Visible());  // ctUser
  PickMenuItem(Item(6)->Items(0));
  EXPECT_EQ(dynamic_cast<TContourSpectrum*>(window->Spectrum(0))->ContourType(), ctLorentz);
}

TEST_F(SpectrumCommandsTest, ClearAdditionalKeepsTheFirstAndClearAllEmpties) {
  for (TColor c : {clRed, clGreen, clBlue}) window->AddSpectrum(Sticks(50, c).get());
  Open();
  ASSERT_TRUE(Item(11)->Enabled());
  PickMenuItem(Item(11));
  ASSERT_EQ(window->Count(), 1);
  EXPECT_EQ(window->Spectrum(0)->Color(), clRed);
  // Clearing the additional spectra raises no OnEdit. Clearing everything does, so the count below
  // is 1 and not 2.
  EXPECT_EQ(edits, 0);
  Open();
  PickMenuItem(Item(10));
  EXPECT_EQ(window->Count(), 0);
  EXPECT_EQ(edits, 1);
  EXPECT_TRUE(window->Modified());
}

TEST_F(SpectrumCommandsTest, MultidataItemsSetTheLayout) {
  window->AddSpectrum(Sticks(50, clRed).get());
  window->AddSpectrum(Sticks(50, clGreen).get());
  Open();
  EXPECT_TRUE(Item(5)->Enabled());
  // The layout values serve as submenu positions, sdColumn being 2, and the column layout is the
  // one set at the start.
  EXPECT_TRUE(Item(5)->Items(sdColumn)->Checked());
  PickMenuItem(Item(5)->Items(sdOverlapped));
  EXPECT_EQ(window->MultiDrawType(), sdOverlapped);
}

TEST_F(SpectrumCommandsTest, DropOnAnEmptyWindowAddsWithoutAQuestion) {
  // The hook would cancel a question if one came. That it is still pending after the drop proves
  // that none did, and it is then cleared so that it cannot answer a later test's dialog.
  OnNextModal([](TForm* f) { ClickModalButton(f, mrCancel); });
  Drop();
  EXPECT_EQ(PendingModalHooks(), 1);  // nothing asked
  ClearModalHooks();
  ASSERT_EQ(window->Count(), 1);
  EXPECT_EQ(window->Spectrum(0)->GraphicName(), "Dropped");
  EXPECT_EQ(window->Spectrum(0)->Color(), clRed);
  // The empty window takes its kind from the first spectrum dropped on it.
  EXPECT_EQ(window->GraphicType(), stPeak);
  EXPECT_EQ(edits, 1);
  EXPECT_TRUE(window->Modified());
}

TEST_F(SpectrumCommandsTest, ShiftReplacesTheMainSpectrumAndKeepsItsColour) {
  window->AddSpectrum(Sticks(20, clGreen).get());
  Drop({ssShift});
  ASSERT_EQ(window->Count(), 1);
  EXPECT_EQ(window->Spectrum(0)->GraphicName(), "Dropped");
  // Name and data come from the drop, but the red is replaced by the green of the spectrum that
  // was there.
  EXPECT_EQ(window->Spectrum(0)->Color(), clGreen);
  EXPECT_EQ(edits, 1);
}

TEST_F(SpectrumCommandsTest, CtrlAddsInBlue) {
  window->AddSpectrum(Sticks(20, clGreen).get());
  // With both keys held Ctrl wins: the spectrum is added, where Shift alone would have replaced
  // the first.
  Drop({ssCtrl, ssShift});
  ASSERT_EQ(window->Count(), 2);
  EXPECT_EQ(window->Spectrum(0)->Color(), clGreen);
  EXPECT_EQ(window->Spectrum(1)->Color(), clBlue);
  // The new colour is also given to the thumbnail's own spectrum, which was red before the drop.
  EXPECT_EQ(dynamic_cast<TSpectrum*>(thumbnail->Data())->Color(), clBlue);
  EXPECT_EQ(edits, 0);
}

// Three drops cover the answers: Cancel leaves one spectrum, choice 1 adds a second, and choice 0
// replaces the first. A hook serves one dialog and the drop does not return before the dialog
// closes, so each hook is set just ahead of its drop.
TEST_F(SpectrumCommandsTest, WithoutKeysTheDialogAsks) {
  window->AddSpectrum(Sticks(20, clGreen).get());
  AnsiString caption;
  OnNextModal([&](TForm* f) {
    caption = f->Caption();
    if (const char* dir = std::getenv("ZARN_SPECTRA_PNG_DIR"); dir != nullptr && *dir != 0)
      GrabToPng(f, std::string(dir) + "/new_graphic_dialog.png");
    ClickModalButton(f, mrCancel);
  });
  Drop();
  EXPECT_EQ(caption, "New graphic is about to be added");
  ASSERT_EQ(window->Count(), 1);
  EXPECT_EQ(window->Spectrum(0)->Color(), clGreen);
  EXPECT_EQ(edits, 0);

  OnNextModal([](TForm* f) {
    auto* ask = dynamic_cast<TFormNewGraphic*>(f);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->RadioType->ItemIndex(), 0);
    ask->RadioType->SetItemIndex(1);
    ClickModalButton(f, mrOk);
  });
  Drop();
  EXPECT_EQ(window->Count(), 2);

  // Accepts the dialog as it opens. The count stays at 2, so the choice made last time was not
  // carried over; otherwise there would be three.
  OnNextModal([](TForm* f) { ClickModalButton(f, mrOk); });
  Drop();
  ASSERT_EQ(window->Count(), 2);
  EXPECT_EQ(window->Spectrum(0)->GraphicName(), "Dropped");
}

// Shift no longer replaces and no keys no longer ask: each drop adds one, so 1 + 2 = 3 and the
// first stays green.
TEST_F(SpectrumCommandsTest, AWindowThatMayNotChangeAddsEveryDrop) {
  window->AddSpectrum(Sticks(20, clGreen).get());
  window->SetCanModify(false);
  Drop({ssShift});
  Drop();
  ASSERT_EQ(window->Count(), 3);
  EXPECT_EQ(window->Spectrum(0)->Color(), clGreen);
}

TEST_F(SpectrumCommandsTest, SpectraOfAnotherKindAreRefused) {
  auto spline = std::make_unique<TSplineSpectrum>(0);
  spline->ChangeGraphics(Listar({0, 1, 2, 3}).get(), Listar({0, 1, 0, 1}).get(), nullptr, nullptr, nullptr,
                         0);
  window->AddSpectrum(spline.get());
  window->SetGraphicType(stSpline);
  // Starts as true, so the refusal has to be written by the handler and cannot be a leftover
  // value.
  bool accept = true;
  window->SpectrumDragOver(window, thumbnail, 10, 10, dsDragMove, accept);
  EXPECT_FALSE(accept);
  window->SpectrumDragOver(window, form, 10, 10, dsDragMove, accept);
  EXPECT_FALSE(accept);
  // Ctrl does not override the refusal: the window keeps its single spline.
  Drop({ssCtrl});
  EXPECT_EQ(window->Count(), 1);
}

}  // namespace
