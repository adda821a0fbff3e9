// The tool button of a temporary database, whose structures were imported with placeholder screens:
// shown only for such a database, it turns update mode on as the switch does and, when that passes,
// gives the records their real screens, so that a substructure search screens through the index
// again and still finds every record that holds the query.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "docwindow/ui/tests/framewindow.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/indexmanager.h"
#include "engine/indexquery.h"
#include "forms/testing/fixturedatabase.h"
#include "formats/smiles/smilesparser.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/msgbox.h"
#include "records/fullentrycontent.h"
#include "search/structuresearch.h"

namespace {

constexpr int32_t kRecords = 12;
constexpr uint32_t kPlaceholder[5] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};

// A substructure search as the engine runs one: the index pass, then the matcher over the records
// the pass lets through (or over every record when ThroughIndex is false).
struct TSearchResult {
  int32_t Passed = 0;
  std::vector<int32_t> Hits;
};

TSearchResult SubstructureSearch(TDBManager& DB, const char* Smiles, bool ThroughIndex) {
  TSimpleMolecule query;
  EXPECT_TRUE(SmilesToMolecule(Smiles, query, true));
  TSubstructureSearch search(DB.FDBContent->GetItem(0));
  EXPECT_EQ(search.SetQuery(&query, true, true, true, 0), 0);
  TIndexQuery screens;
  search.FillIndexQuery(screens);
  std::vector<bool> pass;
  DB.IndexManager()->Search(screens, pass, 2, 0, 0, 0);
  TSearchResult result;
  for (int32_t r = 1; r <= DB.NTotalPhysical(); ++r) {
    if (ThroughIndex && !pass[static_cast<size_t>(r - 1)]) continue;
    ++result.Passed;
    float likeness = 0;
    if (DB.ReadEntry(r) && search.ExecuteSearch(*DB.FOneEntry, 0, likeness)) result.Hits.push_back(r);
  }
  return result;
}

class ConvertTemporaryTest : public frame_window_test::FrameWindowTest {
 protected:
  // A window over a database of the sample's structures; Temporary: as a quick import leaves it,
  // every record with placeholder screens in the index.
  void Open(bool Temporary) {
    const AnsiString base = MakeFixtureDatabase(folder.Path(), "temp", kRecords);
    auto db = OpenFixtureDatabase(base);
    if (Temporary) {
      for (int32_t r = 1; r <= kRecords; ++r) db->IndexManager()->SaveStructureScreens(r, kPlaceholder);
      db->FTemporaryDatabase = db->IndexManager()->IsTemporaryScreens();
      ASSERT_TRUE(db->FTemporaryDatabase);
    }
    child = new TMDIChild(std::move(db), 700, 500, false);
    gui_test::ProcessEvents();
  }
  TDBManager& Engine() const { return *child->Manager(); }
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& request : boxes->Requests()) texts.push_back(request.Text);
    return texts;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TMDIChild* child = nullptr;
};

TEST_F(ConvertTemporaryTest, TheButtonIsHiddenForAWorkingDatabase) {
  Open(false);
  EXPECT_FALSE(child->SpeedConvertTemporary->Visible());
}

TEST_F(ConvertTemporaryTest, AClickTheSwitchRefusesConvertsNothing) {
  Open(true);
  EXPECT_TRUE(child->SpeedConvertTemporary->Visible());
  Engine().FIsReadOnly = true;
  child->SpeedConvertTemporary->Click();
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Can not edit read only database"}));
  EXPECT_FALSE(child->rxSwitchUpdate->StateOn());
  EXPECT_TRUE(child->SpeedConvertTemporary->Visible());
  EXPECT_TRUE(Engine().FTemporaryDatabase);
  EXPECT_EQ(Engine().IndexManager()->FindBadScreens(0), 1);
  EXPECT_EQ(Screen->Cursor(), crDefault);
}

TEST_F(ConvertTemporaryTest, AClickThatTurnsUpdateModeOnConvertsTheDatabase) {
  Open(true);
  // The placeholders let every record through the index pass.
  const TSearchResult before = SubstructureSearch(Engine(), "c1ccccc1", true);
  ASSERT_EQ(before.Passed, kRecords);
  ASSERT_FALSE(before.Hits.empty());

  child->SpeedConvertTemporary->Click();
  EXPECT_TRUE(child->rxSwitchUpdate->StateOn());
  EXPECT_TRUE(child->UpdateEnable());
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Update flag for database temp is set to ON"}));
  EXPECT_FALSE(child->SpeedConvertTemporary->Visible());
  EXPECT_FALSE(Engine().FTemporaryDatabase);
  EXPECT_EQ(Engine().IndexManager()->FindBadScreens(0), -1);
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // The real screens now leave records out, and the search still finds every record it found.
  const TSearchResult after = SubstructureSearch(Engine(), "c1ccccc1", true);
  EXPECT_LT(after.Passed, kRecords);
  EXPECT_EQ(after.Hits, before.Hits);
  EXPECT_EQ(after.Hits, SubstructureSearch(Engine(), "c1ccccc1", false).Hits);
}

}  // namespace
