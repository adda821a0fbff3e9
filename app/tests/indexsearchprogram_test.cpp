// The started program with two NCI databases open: the identifier search of each document window
// over a text holding the InChIKeys Open Babel gives for three structures and an unknown CAS
// number, with the same lists for both windows as the main window hands them on. With
// ZARN_SCREENSHOT_DIR set, the windows are saved as a picture while each search's marks show.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "core/ui/sgsel.h"
#include "docwindow/tests/ncisamplekeys.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/zarndoc.h"
#include "engine/enumerator.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "platform/gui/statusbar.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/idscan.h"

namespace {

class IndexSearchProgramTest : public DocumentMenusTest {
 protected:
  TMDIChild* Open(const char* Name, int32_t Count) {
    std::filesystem::create_directory(std::string(folder.Name(Name)));
    return OpenThroughFileMenu(MakeFixtureDatabase(folder.Name(Name), Name, Count) + ".zov");
  }
  static std::vector<int32_t> Set(TMDIChild* Child) {
    std::vector<int32_t> records;
    for (int32_t i = 0; i < Child->ENumerator()->Count(); ++i)
      records.push_back(Child->ENumerator()->getAsLongint(i));
    return records;
  }
  static std::vector<int32_t> Marked(TMDIChild* Child) {
    std::vector<int32_t> records;
    for (int32_t k = 1; k <= Child->DBNavigator()->RecordCount(); ++k)
      if (Child->DBNavigator()->GetBookmark(k)) records.push_back(k);
    return records;
  }
  static std::vector<std::string> Lines(TMDIChild* Child) {
    std::vector<std::string> lines;
    const TStringList& d = Child->CompoundDescription();
    for (int32_t i = 0; i < d.Count(); ++i)
      lines.push_back(std::to_string(ObjToInt(d.Objects(i))) + " " + d.Strings(i));
    return lines;
  }
  // Drags the grid's splitter down until the grid shows every record of the window.
  static void ShowEveryRow(TMDIChild* Child) {
    for (int32_t height = 60; Child->GridData->RowCount() - 1 < Child->ENumerator()->Count() && height < 400;
         ++height) {
      Child->PanelGrid->SetHeight(height);
      Child->GrabBar1Move(Child);
    }
    ASSERT_EQ(Child->GridData->RowCount() - 1, Child->ENumerator()->Count());
  }
  static std::string StatusLine() { return MainZarnForm->StatusBar->Panels(1)->Text(); }
  // The records whose mark cell the window's grid shows.
  static std::vector<int32_t> MarkCells(TMDIChild* Child) {
    std::vector<int32_t> records;
    for (int32_t r = 1; r <= Child->GridData->RowCount() - Child->GridData->FixedRows(); ++r)
      if (Child->GridData->GetSelection(static_cast<uint32_t>(r)))
        records.push_back(Child->TableRowStart() + r - 1);
    return records;
  }

  // Watches a window's mark count through one search: once the marks are all set, the subset that
  // follows clears them as it gives the navigator its new count. At that moment the grid still
  // shows the search's marks: they are noted and, with a screenshot folder, the screen is saved.
  class TMarksBeforeSubset {
   public:
    TMarksBeforeSubset(TMDIChild* Child, int32_t Expected, std::string ShotName)
        : FNavigator(Child->DBNavigator()), FWindow(FNavigator->OnBookmarkCountChange) {
      FNavigator->OnBookmarkCountChange = [this, Child, Expected, ShotName](int32_t Count) {
        if (FMarked && Count == 0 && Shown.empty()) {
          Shown = MarkCells(Child);
          Shot(ShotName);
        }
        FMarked = Count == Expected;
        if (FWindow) FWindow(Count);
      };
    }
    ~TMarksBeforeSubset() { FNavigator->OnBookmarkCountChange = FWindow; }
    TMarksBeforeSubset(const TMarksBeforeSubset&) = delete;
    TMarksBeforeSubset& operator=(const TMarksBeforeSubset&) = delete;
    std::vector<int32_t> Shown;  // the marked records on screen just before the subset

   private:
    TZOVNavigator* FNavigator;
    TBookmarkCountEvent FWindow;
    bool FMarked = false;
  };
};

TEST_F(IndexSearchProgramTest, BothWindowsMarkAndDescribeTheRecordsOfTheKeys) {
  const std::vector<std::string> keys = NCISampleOpenBabelKeys(8);
  ASSERT_EQ(keys.size(), 8u);
  // The first holds structures 1 to 5 of the sample, the second 1 to 8.
  TMDIChild* first = Open("first", 5);
  TMDIChild* second = Open("second", 8);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Each window has its document object, made through the factory the start-up registered.
  EXPECT_NE(first->OleObject(), nullptr);
  MainZarnForm->Tile();
  gui_test::ProcessEvents();
  ASSERT_NO_FATAL_FAILURE(ShowEveryRow(first));
  ASSERT_NO_FATAL_FAILURE(ShowEveryRow(second));

  TStringList native, inchiKeys, found;
  ScanTextForIdentifiers(
      "Please check " + keys[1] + ",\n" + keys[3] + "\nand " + keys[6] + "; also CAS 7732-18-5.", native,
      inchiKeys, found);
  ASSERT_EQ(inchiKeys.Count(), 3);
  ASSERT_EQ(found.Count(), 4);

  {
    TMarksBeforeSubset marks(first, 2, "indexsearch-first-window-marked.png");
    first->indexSearch(native, inchiKeys, found);
    EXPECT_EQ(marks.Shown, (std::vector<int32_t>{2, 4}));
  }
  EXPECT_EQ(Set(first), (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(Lines(first), (std::vector<std::string>{"2 InChIkey: " + keys[1], "4 InChIkey: " + keys[3]}));
  EXPECT_EQ(ObjToInt(inchiKeys.Objects(0)), 32);
  EXPECT_EQ(ObjToInt(inchiKeys.Objects(1)), 32);
  EXPECT_EQ(ObjToInt(inchiKeys.Objects(2)), 0);
  // The shown record is the first of the subset: its line is in the status bar.
  EXPECT_EQ(StatusLine(), "InChIkey: " + keys[1]);

  {
    // The first window shows its subset of the same records beside the second window's marks.
    TMarksBeforeSubset marks(second, 3, "indexsearch-two-windows.png");
    second->indexSearch(native, inchiKeys, found);
    EXPECT_EQ(marks.Shown, (std::vector<int32_t>{2, 4, 7}));
  }
  EXPECT_EQ(Set(second), (std::vector<int32_t>{2, 4, 7}));
  EXPECT_EQ(Lines(second), (std::vector<std::string>{"2 InChIkey: " + keys[1], "4 InChIkey: " + keys[3],
                                                     "7 InChIkey: " + keys[6]}));
  // The flags the first window set stay; the second adds its own; the CAS number found nothing.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(ObjToInt(inchiKeys.Objects(i)), 32) << i;
  EXPECT_EQ(ObjToInt(found.Objects(3)), 6);
  // Moving in the second window shows the line of the record moved to.
  second->DBNavigator()->Clickulator(-TZOVNavigator::cdLast);
  gui_test::ProcessEvents();
  EXPECT_EQ(StatusLine(), "InChIkey: " + keys[6]);

  // Nothing found: no marks, every record again, no lines.
  TStringList noNative, noKeys, noFound;
  ScanTextForIdentifiers("Nothing here but 7732-18-5 and an empty line.\n\n", noNative, noKeys, noFound);
  first->indexSearch(noNative, noKeys, noFound);
  EXPECT_EQ(Set(first), (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(Marked(first).empty());
  EXPECT_TRUE(Lines(first).empty());
}

}  // namespace
