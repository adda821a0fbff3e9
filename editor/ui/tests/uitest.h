#pragma once
// A form for each test of the structure windows, freed after it, and the molecules they show.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "drawing/tests/recorder.h"
#include "editor/ui/structw.h"
#include "formats/molfiletext.h"
#include "molecule/tests/molbuilder.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"

// A structure window whose molecule and painter the tests reach.
class TProbeStructureWindow : public TStructureWindow {
 public:
  using TStructureWindow::TStructureWindow;
  TEditedMolecule& Mol() { return MolOf(*this); }
  TPoint AtomPoint(uint32_t a) { return AtomPointOf(*this, a); }
  // The same for any structure window (a paste window).
  static TEditedMolecule& MolOf(TStructureWindow& w) { return *(w.*(&TProbeStructureWindow::FMolecule)); }
  static TPoint AtomPointOf(TStructureWindow& w, uint32_t a) {
    const TEditedMolecule& m = MolOf(w);
    return {TSimpleMolecule::XRoundForDC(m.FAtom->RX(a)), TSimpleMolecule::YRoundForDC(m.FAtom->RY(a))};
  }
  // Paints the window's picture on a recording canvas of the given window (this one by default).
  void PaintOn(TRecorder& r, TControl* owner = nullptr) {
    r.Device.SetOwnerWindow(owner ? owner : this);
    PaintStructure(&r.Canvas);
  }
  // The next paint on the window's own canvas fits the molecule again.
  void Refit() { FFirstRun = true; }
  bool RefitPending() const { return FFirstRun; }
};

class StructureWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 500, 400);
  }
  void TearDown() override { delete form; }

  TProbeStructureWindow* MakeWindow(int32_t l, int32_t t, int32_t w, int32_t h) {
    auto* c = new TProbeStructureWindow(form);
    c->SetParent(form);
    c->SetBounds(l, t, w, h);
    return c;
  }

  // Caffeine with 2D coordinates (tests/data/caffeine.mol).
  static std::unique_ptr<TSimpleMolecule> Caffeine() {
    std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/caffeine.mol");
    std::stringstream text;
    text << in.rdbuf();
    auto m = std::make_unique<TSimpleMolecule>();
    EXPECT_TRUE(MolfileToStructure(m.get(), text.str(), nullptr));
    return m;
  }
  // Ethanol drawn as a zigzag.
  static std::unique_ptr<TSimpleMolecule> Ethanol() {
    return Make({{6, 4, 0, 0}, {6, 4, 0.87f, -0.5f}, {8, 2, 1.73f, 0}}, {{1, 2}, {2, 3}});
  }

  TForm* form = nullptr;
};
