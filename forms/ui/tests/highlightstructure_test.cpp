#include "forms/ui/highlightstructure.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docwindow/mainservices.h"
#include "formats/molfiletext.h"
#include "molecule/atomarray.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"

namespace {

using namespace gui_test;

class TMainWindowDouble : public TMainWindowServices {
 public:
  int32_t ClientWidth() const override { return 1000; }
  int32_t ClientHeight() const override { return 700; }
  int32_t ToolPanelHeight() const override { return 40; }
  int32_t StatusBarHeight() const override { return 20; }
  void SetStatusPanel(int32_t, int32_t, const AnsiString&) override {}
  void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t) override { Posted.push_back({Msg, WParam}); }
  void AddToCash(TObject*) override {}
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return nullptr; }
  bool CannotUpdate() const override { return false; }
  void SetCannotUpdate(bool) override {}
  void Lists1Click(TObject*) override {}
  std::vector<std::pair<uint32_t, intptr_t>> Posted;
};

// Screenshots go to ZARN_SCREENSHOT_DIR, else the temporary folder.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

std::vector<uint16_t> Values(const TListar& list) {
  std::vector<uint16_t> out;
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) out.push_back(list.GetData(i));
  return out;
}

std::unique_ptr<TListar> MakeList(const std::vector<uint16_t>& values) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), values[i]);
  return list;
}

class HighlightStructure : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(20, 20, 420, 340);
    window = new THighlightStructure(form);
    window->SetParent(form);
    window->SetBounds(10, 10, 400, 320);
    std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/../../../../editor/ui/tests/data/caffeine.mol");
    std::stringstream text;
    text << in.rdbuf();
    TSimpleMolecule caffeine;
    ASSERT_TRUE(MolfileToStructure(&caffeine, text.str(), nullptr));
    window->ReadMolecule(&caffeine);
    form->Show();
    ProcessEvents();
    Grab(window);  // the first paint fits the structure
  }
  void TearDown() override { delete form; }

  TPoint AtomAt(uint32_t n) const {
    const TEditedMolecule& m = *window->Molecule();
    return {TSimpleMolecule::XRoundForDC(m.FAtom->RX(n)), TSimpleMolecule::YRoundForDC(m.FAtom->RY(n))};
  }
  // A pixel inside atom n's box, off its label.
  QRgb BoxPixel(const QImage& image, uint32_t n) const {
    const TPoint p = AtomAt(n);
    const int s = window->Molecule()->FontBoxSize();
    return image.pixel(p.X - s + 1, p.Y - s + 1);
  }

  TForm* form = nullptr;
  THighlightStructure* window = nullptr;
};

TEST_F(HighlightStructure, ClickingAnAtomTogglesItAndReportsTheList) {
  std::vector<std::vector<uint16_t>> reported;
  window->NewSelection = [&](TObject*, const TListar* list) { reported.push_back(Values(*list)); };
  const TPoint at = AtomAt(5);
  for (int i = 0; i < 2; ++i) {
    MouseMove(window, at.X, at.Y);
    MouseDown(window, at.X, at.Y);
    MouseUp(window, at.X, at.Y);
    ProcessEvents();
  }
  EXPECT_EQ(reported, (std::vector<std::vector<uint16_t>>{{5}, {}}));
  EXPECT_EQ(window->Highlight().MaxIndex(), 0u);
}

TEST_F(HighlightStructure, SelectedRowLightsItsAtomsYellow) {
  const QImage plain = Grab(window);
  window->ReadAssignment(nullptr, MakeList({2, 7}).get());
  const QImage lit = Grab(window);
  for (uint32_t n : {2u, 7u}) EXPECT_EQ(BoxPixel(lit, n) & 0xFFFFFF, 0xFFFF00u) << "atom " << n;
  EXPECT_EQ(BoxPixel(lit, 3), BoxPixel(plain, 3)) << "atom 3 is not lit";
  EXPECT_TRUE(GrabToPng(window, ShotPath("highlightstructure.png")));

  window->SetAtomShowNumber(7);
  EXPECT_EQ(BoxPixel(Grab(window), 7) & 0xFFFFFF, 0xFF0000u) << "the shown atom is red";

  window->ReadAssignment(nullptr, MakeList({0, 99}).get());
  EXPECT_EQ(Grab(window), plain) << "entries 0 and beyond the atoms draw nothing";
  window->ReadAssignment(nullptr, nullptr);
  EXPECT_EQ(window->Highlight().MaxIndex(), 0u);
}

TEST_F(HighlightStructure, DoubleClickOnAReadOnlyStructureAsksForASearch) {
  TMainWindowDouble main;
  RegisterMainWindowServices(&main);
  window->SetEditEnable(false);
  DblClick(window, 5, 5);
  RegisterMainWindowServices(nullptr);
  ASSERT_EQ(main.Posted.size(), 1u);
  EXPECT_EQ(main.Posted[0].first, WM_SEARCHSTRUCTURE);
  EXPECT_EQ(main.Posted[0].second, reinterpret_cast<intptr_t>(window));
}

TEST(AtomsRenumbered, ComparesTheAtomsKeptWithTheirFormerNumbers) {
  struct Case {
    const char* name;
    uint32_t oldCount;
    std::vector<uint16_t> enumerators;  // the atoms after the edit
    bool renumbered;
  } cases[] = {{"unchanged", 3, {1, 2, 3}, false},
               {"atom added at the end", 3, {1, 2, 3, 0}, false},
               {"last of ten deleted", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
               {"swapped", 3, {2, 1, 3}, true},
               {"no atoms before", 0, {0, 0}, false}};
  for (const Case& c : cases) {
    TSimpleMolecule m;
    for (uint16_t e : c.enumerators) {
      const uint32_t n = m.FAtom->NAtoms() + 1;
      m.FAtom->ReDim(n);
      m.FAtom->SetAEnumerator(n, e);
    }
    EXPECT_EQ(AtomsRenumbered(c.oldCount, *m.FAtom), c.renumbered) << c.name;
  }
}

}  // namespace
