// A client's search for a list of structures over the window's records: the records of its set are
// searched, the answer is the hit count and the hits as Int32 bytes, and the progress window with
// the main window disabled lasts exactly as long as the search.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "drawing/editedmolecule.h"
#include "engine/enumerator.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variant.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

// The client's list of one molecule: UInt16 1, then the molecule in its special stream form.
Variant OneStructureList(const char* Smiles) {
  TSimpleMolecule molecule;
  EXPECT_TRUE(SmilesToMolecule(Smiles, molecule, true));
  TMemoryStream s;
  s.WriteUInt16(1);
  molecule.SaveToStreamSpecialEx(s, 0, 0);
  Variant list = VarArrayCreate({1, static_cast<int32_t>(s.Size())}, varByte);
  const auto* bytes = static_cast<const uint8_t*>(s.Memory());
  for (int64_t i = 0; i < s.Size(); ++i) VarArrayPut(list, Variant(bytes[i]), {static_cast<int32_t>(i) + 1});
  return list;
}

std::vector<int32_t> Int32sOf(const Variant& Value) {
  std::vector<int32_t> values;
  for (int32_t i = VarArrayLowBound(Value, 1); i + 3 <= VarArrayHighBound(Value, 1); i += 4) {
    uint32_t v = 0;
    for (int32_t b = 0; b < 4; ++b)
      v |= static_cast<uint32_t>(VarArrayGet(Value, {i + b}).AsInteger()) << (8 * b);
    values.push_back(static_cast<int32_t>(v));
  }
  return values;
}

class MultiSearchWindowTest : public GridWindowTest {
 protected:
  void SetUp() override {
    GridWindowTest::SetUp();
    Application->SetMainForm(frame);
  }
  void TearDown() override {
    Application->SetMainForm(nullptr);
    GridWindowTest::TearDown();
  }
  // The records of Records whose structure holds Smiles, as the matcher finds it.
  std::vector<int32_t> Holding(const char* Smiles, const std::vector<int32_t>& Records) {
    TSimpleMolecule query;
    EXPECT_TRUE(SmilesToMolecule(Smiles, query, true));
    TEditedMolecule prepared;
    prepared.FIOPT12 = ss_Exact;
    EXPECT_EQ(prepared.PrepareQuery(&query, true), 0);
    std::vector<int32_t> hits;
    for (const int32_t r : Records) {
      EXPECT_TRUE(engine->ReadEntry(r));
      TSimpleMolecule work;
      work.MoleculeCopy(engine->FOneEntry->GetEntryContent(0)->FMolecule.get());
      if (prepared.FragmentSearch(work, nullptr)) hits.push_back(r);
    }
    return hits;
  }
};

TEST_F(MultiSearchWindowTest, TheSetIsSearchedAndTheHitsComeBackAscending) {
  MakeDatabase(40, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  TInt32List set;
  for (const int32_t r : {31, 4, 17, 2, 9, 26, 12, 38, 21, 6}) set.Add(r);
  child->SetList(set);
  ASSERT_EQ(child->ENumerator()->Count(), 10);
  Variant list = OneStructureList("c1ccccc1");
  child->MultiSearchFromVariant(list, 1, 1, 0, 0);
  std::vector<int32_t> want = Holding("c1ccccc1", {2, 4, 6, 9, 12, 17, 21, 26, 31, 38});
  ASSERT_GE(want.size(), 3u);
  ASSERT_LT(want.size(), 10u);
  want.insert(want.begin(), static_cast<int32_t>(want.size()));
  EXPECT_EQ(Int32sOf(list), want);
  EXPECT_EQ(child->FSM, nullptr);
}

// The window's progress window is shown while the search runs, the main window disabled meanwhile;
// its Cancel ends the search with the count -1, and both are gone afterwards.
TEST_F(MultiSearchWindowTest, TheProgressWindowCancelsAndGoesWithTheSearch) {
  MakeDatabase(1000, {{"SMILES", 200, 0xFFFFFF}}, 5);
  Open();
  child->FDisplayProgress = true;
  TTimer timer(nullptr);
  timer.SetInterval(1);
  bool seen = false, mainEnabled = true;
  AnsiString caption;
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    seen = child->FSM != nullptr;
    if (!seen) return;
    caption = child->FSM->Caption();
    mainEnabled = frame->Enabled();
    Click(child->FSM->BitBtn1);
  };
  Variant list = OneStructureList("C");
  child->MultiSearchFromVariant(list, 1, 0, 0, 0);
  ASSERT_TRUE(seen);
  EXPECT_EQ(caption, "Chemical structure search");
  EXPECT_FALSE(mainEnabled);
  EXPECT_EQ(Int32sOf(list), std::vector<int32_t>{-1});
  EXPECT_EQ(child->FSM, nullptr);
  EXPECT_TRUE(frame->Enabled());
  // Without progress windows nothing can cancel: every record holding a carbon is a hit.
  child->FDisplayProgress = false;
  list = OneStructureList("C");
  child->MultiSearchFromVariant(list, 1, 0, 0, 0);
  const std::vector<int32_t> answer = Int32sOf(list);
  ASSERT_FALSE(answer.empty());
  EXPECT_GT(answer.front(), 900);
  EXPECT_EQ(answer.size(), static_cast<size_t>(answer.front()) + 1);
  EXPECT_TRUE(frame->Enabled());
}

}  // namespace
