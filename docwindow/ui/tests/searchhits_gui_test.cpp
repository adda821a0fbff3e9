// A substructure search from the query form over the database of a real document window, whose
// hits come back as the marks of the window's grid, as a user finds them after pressing Execute.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "docwindow/ui/tests/gridwindow.h"
#include "docwindow/ui/tests/structurequery.h"
#include "engine/enumerator.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/threads.h"
#include "search/advancedsearch.h"
#include "search/recordsource.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

using namespace gui_test;
using namespace grid_window_test;

namespace {

// The window's navigator as the query form hands it the hits.
class TChildSearchNavigator : public TSearchNavigator {
 public:
  explicit TChildSearchNavigator(TZOVNavigator* Navigator) : FNavigator(Navigator) {}
  const TVirtArray& Marks() const override { return FNavigator->Marks(); }
  void ReadExternalBookmarks(const TVirtArray* Value, int32_t NRec) override {
    FNavigator->ReadExternalBookmarks(Value, NRec);
  }
  void SetRecordCount(int32_t Value) override { FNavigator->SetRecordCount(Value); }
  int32_t CurrentRecord() const override { return FNavigator->CurrentRecord(); }
  void Clickulator(int32_t Value) override { FNavigator->Clickulator(Value); }

 private:
  TZOVNavigator* FNavigator;
};

// The document window as the query form sees it. The hits reach the window's navigator as its
// bookmarks; record sets, likeness values and the match labels are left out.
class TChildSearchDocument : public TSearchDocument {
 public:
  explicit TChildSearchDocument(TMDIChild* Child)
      : FChild(Child), FRecords(*Child->Manager()), FNavigator(Child->Navigator) {}
  AnsiString DatabaseName() const override { return FChild->Manager()->DatabaseName(); }
  bool CanUpdate() const override { return FChild->Navigator->CanUpdate(); }
  TFullDBContent* DBContent() const override { return FChild->Manager()->FDBContent.get(); }
  TListMaintain* ValueLists() const override { return FChild->Manager()->FAllList; }
  int32_t ShownRecords() const override { return FChild->Navigator->RecordCount(); }
  int32_t TotalRecords() const override { return FChild->Manager()->NTotalPhysical(); }
  bool IsSorted() const override { return false; }
  bool HasBookmarks() const override { return FChild->Navigator->BookmarkCount() > 0; }

  const TSearchRecordSource& Manager() const override { return FRecords; }
  TFullEntryContent* EntryContent() const override { return FChild->Manager()->FOneEntry.get(); }
  std::vector<int32_t> ENumerator() const override {
    const TEnumerator& list = *FChild->ENumerator();
    return std::vector<int32_t>(list.List(), list.List() + list.Count());
  }
  void AssignList(const std::vector<int32_t>& List) override {
    TInt32List list;
    for (const int32_t r : List) list.Add(r);
    FChild->ENumerator()->Assign(list);
  }
  TSearchNavigator* Navigator() const override { return const_cast<TChildSearchNavigator*>(&FNavigator); }
  void SaveBookmarksInSet() override {}
  void SetExternalRF(const TFloatListar&) override {}
  bool SearchExecuted() const override { return FChild->SearchExecuted(); }
  void SetSearchExecuted(bool Value) override { FChild->SetSearchExecuted(Value); }
  // The form asks for the grid's rows to be shown again: their mark cells follow the new marks.
  void SetTableRowStart(int32_t) override { FChild->SyncGridSelection(); }
  void RecordChanged(int32_t Record) override { FChild->RecordChanged(Record); }
  void DisplayLabel(TSimpleMolecule*) override {}
  void DisplayLabel(TGlobalSpectrumWindow*) override {}
  void BringToFront() override { FChild->BringToFront(); }
  void FindData(int32_t, int32_t) override {}
  std::weak_ptr<void> AliveToken() const override { return FAlive; }

 private:
  TMDIChild* FChild;
  TDatabaseRecordSource FRecords;
  TChildSearchNavigator FNavigator;
  std::shared_ptr<void> FAlive = std::make_shared<int>(0);
};

class SearchHitsTest : public GridWindowTest {
 protected:
  void TearDown() override {
    RegisterSearchDocumentFinder(nullptr);
    RegisterHighlightStructureFactory(nullptr);
    GridWindowTest::TearDown();
  }
};

TEST_F(SearchHitsTest, ScreenshotOfTheHitsOfASubstructureSearchMarkedInTheGrid) {
  MakeDatabase(30, {{"", 150, 0xFFFFFF}, {"SMILES", 300, 0xFFFFE0}, {"Index", 60, 0xE0F0FF}}, 30);
  Open(900, 820);
  child->PanelGrid->SetHeight(4 * 151 + 19 + 24);
  ProcessEvents();
  child->GrabBar1Move(child->Splitter1);
  ProcessEvents();
  TChildSearchDocument document(child);
  RegisterSearchDocumentFinder(
      [&](TObject* Window) -> TSearchDocument* { return Window == child ? &document : nullptr; });
  RegisterQueryStructureWindow();
  auto form = std::make_unique<TFormSearch>(Application);
  form->Show();
  form->AddChildToList(child);

  // The user selects the database and its structure field, draws a benzene ring and executes.
  form->ListDatabases->SetSelected(0, true);
  form->ListDatabasesClick(form->ListDatabases);
  const int32_t field = form->ListFields->Items().IndexOf(GetResString(4200));
  ASSERT_GE(field, 0);
  form->ListFields->SetItemIndex(field);
  form->ListFieldsClick(form->ListFields);
  ASSERT_TRUE(DrawStructureQuery(*form, "c1ccccc1"));
  form->StructureSearchType->SetItemIndex(0);
  form->BitExecute->Click();
  TickTimer(form->TimerHighlight);
  while (form->SearchProcessor() && form->SearchProcessor()->SearchContinue()) CheckSynchronize(10);
  ASSERT_NE(form->SearchProcessor(), nullptr);
  std::vector<int32_t> hits;
  for (int32_t p = 0; p < form->SearchProcessor()->DatabaseSize(); ++p)
    if (form->SearchProcessor()->IsMarked(p)) hits.push_back(p + 1);
  TickTimer(form->TimerHighlight);
  ASSERT_TRUE(form->BitExecute->Visible());
  ProcessEvents();

  // The window shows every record in its order, so positions are record numbers. Record 1 is a
  // quinone and record 4 a thiazole; records 2, 3 and 5 hold benzene rings.
  ASSERT_GE(hits.size(), 3u);
  EXPECT_EQ(std::vector<int32_t>(hits.begin(), hits.begin() + 3), (std::vector<int32_t>{2, 3, 5}));
  EXPECT_EQ(Marked(), hits);
  std::vector<int32_t> shown;
  for (const int32_t r : hits)
    if (r >= child->TableRowStart() && r < child->TableRowStart() + Grid()->DataRowCount())
      shown.push_back(r);
  EXPECT_EQ(MarkCells(), shown);
  const std::string path = folder.Name("search-hits.png");
  ASSERT_TRUE(GrabToPng(child, path));
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"))
    GrabToPng(child, std::string(keep) + "/search-hits.png");
}

}  // namespace
