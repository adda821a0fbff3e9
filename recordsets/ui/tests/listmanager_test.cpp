// The stored-datasets window: sorting by each column, deleting a set, showing a set in the database and
// storing the result of a set equation.
#include "recordsets/ui/listmanager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/permlist.h"

using namespace gui_test;

namespace {

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// The set gets the current time as its creation date, so callers set FDay first.
void Add(TPermanentListManager& m, const std::string& set, const std::string& field,
         const std::vector<std::string>& ids) {
  TStringList lines;
  for (const auto& id : ids) lines.Add(id);
  m.AddSet(set, field, lines);
}

// Three sets of different sizes, fields, names and days, neither order agreeing with another.
class ListManagerWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reads FDay at each call, so changing the member moves the clock for whatever is stored next.
    SetNowOverride([this] { return FDay; });
    FManager = std::make_unique<TPermanentListManager>(FDir.Name("db.plm"));
    // By date the order is S2, Alpha, S1, by size S2 (2), S1 (3), Alpha (4), and in the file S1,
    // S2, Alpha, so a sort by the wrong column is noticed.
    FDay = 46002.5;
    Add(*FManager, "S1", "CatNo", {"A1", "A2", "A3"});
    FDay = 46000.5;
    Add(*FManager, "S2", "CatNo", {"a2", "A4"});
    FDay = 46001.5;
    Add(*FManager, "Alpha", "Beilstein", {"B1", "B2", "B3", "B4"});
    // Later than all three sets, so a set stored by a test is the newest.
    FDay = 46003.5;
    FForm.reset(CreateForm<TFormListManager>(Application));
    // Stands in for showing a set in the database: it only notes the name asked for.
    FForm->SetListManager(FManager.get(), [this](const AnsiString& name) { FShown.push_back(name); });
    FForm->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The form works on the manager it was given, so it is destroyed while the manager still
    // exists.
    FForm.reset();
    SetNowOverride(nullptr);
  }
  // The set names of the rows, top to bottom.
  std::vector<std::string> Rows() const {
    std::vector<std::string> names;
    for (int32_t r = 0; r < FForm->HeaderListbox->Items().Count(); ++r) {
      // A row is its columns joined by bars with the set name last, so "3|...|CatNo|S1" gives
      // "S1".
      const AnsiString row = FForm->HeaderListbox->Items().Strings(r);
      names.push_back(row.substr(row.rfind('|') + 1));
    }
    return names;
  }
  // Adds up the widths of the columns to the left and clicks 20 pixels into the wanted one.
  void ClickColumn(int32_t column) {
    int32_t x = 0;
    for (int32_t c = 0; c < column; ++c) x += FForm->HeaderListbox->Sections()->Items(c)->Width();
    Click(FForm->HeaderListbox->HeaderControl(), x + 20, 5);
    ProcessEvents();
  }

  ScratchFolder FDir;
  double FDay = 0;
  std::unique_ptr<TPermanentListManager> FManager;
  std::unique_ptr<TFormListManager> FForm;
  std::vector<std::string> FShown;
};

using V = std::vector<std::string>;

TEST_F(ListManagerWindow, RowsShowEachColumnInFileOrder) {
  EXPECT_EQ(Rows(), (V{"S1", "S2", "Alpha"}));
  EXPECT_EQ(FForm->HeaderListbox->Items().Strings(0), "3|" + DateTimeToStr(46002.5) + "|CatNo|S1");
  EXPECT_EQ(FForm->HeaderListbox->Hint(), "Click at header to sort");
}

TEST_F(ListManagerWindow, HeaderClicksSortByEachColumnFirstAscending) {
  struct Case {
    int32_t Column;
    V Ascending;
  };
  const Case cases[] = {
      {0, {"S2", "S1", "Alpha"}},  // number of records
      {1, {"S2", "Alpha", "S1"}},  // creation date
      {2, {"Alpha", "S1", "S2"}},  // index field name: Beilstein before the two CatNo sets
      {3, {"Alpha", "S1", "S2"}},  // set name
  };
  // All cases use one window, so each column must begin ascending even though the previous one was
  // left descending.
  for (const Case& c : cases) {
    ClickColumn(c.Column);
    V ascending = Rows();
    ClickColumn(c.Column);  // the second click turns the order round
    V descending = Rows();
    if (c.Column == 2) {  // the two CatNo sets tie: only Beilstein's place is fixed
      // Beilstein sorts before CatNo, so Alpha is first ascending and last descending; just that
      // row of each order is kept.
      ascending.resize(1);
      descending.erase(descending.begin(), descending.end() - 1);
      EXPECT_EQ(ascending, V{"Alpha"});
      EXPECT_EQ(descending, V{"Alpha"});
      continue;
    }
    EXPECT_EQ(ascending, c.Ascending) << "column " << c.Column;
    EXPECT_EQ(descending, V(c.Ascending.rbegin(), c.Ascending.rend())) << "column " << c.Column;
  }
}

TEST_F(ListManagerWindow, DeleteAsksThenRemovesTheRowAndMakeSetNamesTheRemainingSets) {
  // Row 1 is S2, as the rows are still in file order.
  FForm->HeaderListbox->SetItemIndex(1);
  AnsiString question;
  AnswerNextMessageBox(mrNo, &question);
  Click(FForm->BitDelete);
  ProcessEvents();
  EXPECT_EQ(question, "Set S2 will be deleted irrecoverably! Really delete?");
  EXPECT_EQ(FManager->NumberOfLists(), 3);
  AnswerNextMessageBox(mrYes);
  Click(FForm->BitDelete);
  ProcessEvents();
  EXPECT_EQ(Rows(), (V{"S1", "Alpha"}));
  // A second manager reads the file afresh, which proves that the deletion has been written to
  // disk and not just made in memory.
  EXPECT_EQ(TPermanentListManager(FDir.Name("db.plm")).NumberOfLists(), 2);
  // The selection stays at row 1, where Alpha has moved up.
  EXPECT_EQ(FForm->HeaderListbox->ItemIndex(), 1);
  for (int32_t row : {0, 1}) {
    FForm->HeaderListbox->SetItemIndex(row);
    Click(FForm->BitMakeSet);
  }
  EXPECT_EQ(FShown, (V{"S1", "Alpha"}));
}

TEST_F(ListManagerWindow, GenerateStoresTheNewSetAndShowsItFirst) {
  // Sorts by name first, so that the order expected after generating cannot be one that was there
  // before.
  ClickColumn(3);
  FForm->EditEquation->SetText("S1 xor S2");
  AnsiString caption;
  OnNextModal([&](TForm* f) {
    caption = f->Caption();
    TEdit* edit = InputQueryEdit(f);
    // Leaves only the hook, before the missing edit box would be used.
    ASSERT_NE(edit, nullptr);
    edit->SetText("Hits");
    ClickModalButton(f, mrOk);
  });
  Click(FForm->BitGenerate);
  ProcessEvents();
  EXPECT_EQ(caption, "New set");
  // The rows now run by creation date with the newest first: Hits has day 46003.5, S1 46002.5,
  // Alpha 46001.5 and S2 46000.5. Storing a set thus replaces the sort by name.
  EXPECT_EQ(Rows(), (V{"Hits", "S1", "Alpha", "S2"}));
  // Letter case is ignored between the sets: A2 and a2 cancel out, leaving A1, A3 and A4, hence 3
  // records. Were case to count, there would be 5.
  EXPECT_EQ(FForm->HeaderListbox->Items().Strings(0).substr(0, 2), "3|");
  EXPECT_TRUE(GrabToPng(FForm.get(), ScreenshotName("recordsets_listmanager.png")));
}

TEST_F(ListManagerWindow, AnEquationErrorReachesTheApplicationAndStoresNothing) {
  std::string message;
  Application->OnException = [&](TObject*, const std::exception& e) { message = e.what(); };
  // S1 is indexed by CatNo and Alpha by Beilstein, so their entries cannot be combined.
  FForm->EditEquation->SetText("S1 + Alpha");
  Click(FForm->BitGenerate);
  ProcessEvents();
  // The handler refers to the local message, so it must be removed before the test returns.
  Application->OnException = nullptr;
  EXPECT_EQ(message, "Field names are different in sets");
  EXPECT_EQ(Rows(), (V{"S1", "S2", "Alpha"}));
  EXPECT_EQ(FManager->NumberOfLists(), 3);
}

}  // namespace
