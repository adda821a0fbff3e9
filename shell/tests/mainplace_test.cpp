// What the main window keeps between runs: its place fitted to the screen, the document size and
// the recent files.
#include "shell/mainplace.h"

#include <gtest/gtest.h>

#include <ostream>

#include "platform/rtl/settings.h"

namespace {

// Name becomes the end of the test's name, so it has to be unique and made of letters and digits.
struct TFitCase {
  const char* Name;
  TWindowPlace Saved;
  TWindowPlace Expected;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of TFitCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const TFitCase& Case, std::ostream* os) {
  *os << Case.Name;
}

class FitOnScreenTest : public testing::TestWithParam<TFitCase> {};

// Left and top are raised to 0 first, then width and height are cut to what remains of a 1024 by
// 768 screen: a left edge of 100 leaves 1024 - 100 = 924, a top of 300 leaves 768 - 300 = 468.
TEST_P(FitOnScreenTest, TheSavedPlaceStartsOnTheScreenAndEndsAtItsEdges) {
  EXPECT_EQ(FitOnScreen(GetParam().Saved, 1024, 768), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, FitOnScreenTest,
    testing::Values(TFitCase{"InsideStaysAsItIs", {10, 20, 800, 600}, {10, 20, 800, 600}},
                    TFitCase{"NegativeLeftAndTopBecomeZero", {-20, -5, 800, 600}, {0, 0, 800, 600}},
                    TFitCase{"TooWideEndsAtTheRightEdge", {100, 0, 5000, 600}, {100, 0, 924, 600}},
                    TFitCase{"TooHighEndsAtTheBottomEdge", {0, 300, 800, 600}, {0, 300, 800, 468}},
                    // The width is cut after the left edge was moved to 0.
                    TFitCase{"BothAtOnce", {-50, -50, 2000, 2000}, {0, 0, 1024, 768}}),
    [](const testing::TestParamInfo<TFitCase>& param) { return param.param.Name; });

class MainPlaceSettingsTest : public testing::Test {
 protected:
  // The tests share one settings key. Without the deletion, values from the round trip or an
  // earlier run would reach the test of the empty store.
  void SetUp() override { TRegistry().DeleteKey("\\Software\\Norvane\\Vomar"); }
};

TEST_F(MainPlaceSettingsTest, AnEmptyStoreKeepsTheDefaults) {
  TMainPlaceSettings settings;
  // An unusual place is set beforehand to show that reading an empty store leaves the caller's
  // values alone.
  settings.MainPosition = {1, 2, 3, 4};
  ReadMainPlaceSettings(settings);
  EXPECT_EQ(settings.MainPosition, (TWindowPlace{1, 2, 3, 4}));
  EXPECT_EQ(settings.DocumentWidth, 600);
  EXPECT_EQ(settings.DocumentHeight, 400);
  for (const AnsiString& file : settings.ShowedFileList) EXPECT_EQ(file, "");
}

TEST_F(MainPlaceSettingsTest, PlaceAndRecentFilesRoundTripAndTheDocumentSizeOnlyWithDocuments) {
  TMainPlaceSettings written;
  // The negative corner must come back unchanged: storing does not fit the place to the screen,
  // that is the separate work of FitOnScreen.
  written.MainPosition = {-20, -5, 900, 650};
  // Each slot gets its own text, so swapped or repeated slots would show. The text counts from 1,
  // so slot 8 holds "/data/base 9.zov", stored as file9.
  for (size_t i = 0; i < written.ShowedFileList.size(); ++i)
    written.ShowedFileList[i] = "/data/base " + std::to_string(i + 1) + ".zov";
  written.DocumentWidth = 321;
  written.DocumentHeight = 234;
  // With false the document size is not written, so the read below still finds 600 by 400 and not
  // 321 by 234.
  WriteMainPlaceSettings(written, false);

  TMainPlaceSettings read;
  ReadMainPlaceSettings(read);
  EXPECT_EQ(read.MainPosition, written.MainPosition);
  EXPECT_EQ(read.ShowedFileList, written.ShowedFileList);
  EXPECT_EQ(read.DocumentWidth, 600);
  EXPECT_EQ(read.DocumentHeight, 400);

  WriteMainPlaceSettings(written, true);
  ReadMainPlaceSettings(read);
  EXPECT_EQ(read.DocumentWidth, 321);
  EXPECT_EQ(read.DocumentHeight, 234);
  // The values are stored under the names the program has always used.
  TRegIniFile ini("Software\\Norvane\\Vomar");
  EXPECT_EQ(ini.ReadString("OPENED_DOCUMENTV3", "file9", ""), "/data/base 9.zov");
  // The fallback 0 differs from the stored -20, so a missing value cannot pass for a stored one.
  EXPECT_EQ(ini.ReadInteger("main_position", "Left", 0), -20);
}

}  // namespace
