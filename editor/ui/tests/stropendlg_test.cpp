// The structure open dialog, driven headless as the shown dialog drives it: its filter, a hint for
// each newly selected file or filter, the preview drawn in the chosen format, and the hint closing
// once the pointer moves away.
#include "editor/ui/stropendlg.h"

#include <memory>

#include "drawing/tests/recorder.h"
#include "editor/ui/structfilememory.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/uitest.h"
#include "formats/structfiles/pluginformats.h"
#include "platform/gui/application.h"

using namespace file_test;
using namespace gui_test;

namespace {

class StructureOpenDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    StructureFileMemory() = {};
    SetCursorPos(300, 200);
  }
  void TearDown() override { FreeFormatList(); }

  // What the preview draws on a recording canvas of the dialog's hint.
  static size_t PreviewLines(TStructureOpenDialog& d) {
    TGraphHintWindow* hint = d.GraphicHint();
    if (hint == nullptr) return 0;
    TRecorder r;
    r.Device.SetOwnerWindow(hint);
    d.PaintPreview(hint, &r.Canvas);
    return r.Device.Lines.size();
  }
  TTempDir dir;
};

TEST_F(StructureOpenDialogTest, FilterListsTheBuiltInFormatsThenTheReadablePlugins) {
  RegisterFormatDll(std::string(ZARN_TEST_PLUGIN_DIR) + "rp_write.so");
  RegisterFormatDll(std::string(ZARN_TEST_PLUGIN_DIR) + "rp_read.so");
  StructureFileMemory().LoadFolder = dir.Path();
  StructureFileMemory().LoadFilterIndex = 7;
  TStructureOpenDialog d(nullptr);
  EXPECT_EQ(d.Filter(),
            "Templates|*.tpl|MOL (Molfile MDL)|*.mol; *.sdf|JCAMP-CS|*.cs|HIN (HyperCube Inc.)|*.hin"
            "|SMD (Standard Molecular Data)|*.smd|Query structure|*.qst|Request table|*.rqt");
  EXPECT_EQ(d.Title(), "Load chemical structure");
  EXPECT_TRUE(d.Options() & ofFileMustExist);
  EXPECT_EQ(d.InitialDir(), dir.Path());
  EXPECT_EQ(d.FilterIndex(), 7);
  // Filter index 7 is format 7: the readable plug-in draws the preview.
  WriteBytes(dir / "ethanol.rqt",
             "NATOMS=3\nNBONDS=2\nATOM[1]ATYPE=C\nATOM[2]ATYPE=C\nATOM[3]ATYPE=O\n"
             "BOND[1]BATOM1=1\nBOND[1]BATOM2=2\nBOND[2]BATOM1=2\nBOND[2]BATOM2=3\n");
  d.DoSelectionChange(dir / "ethanol.rqt");
  ASSERT_NE(d.GraphicHint(), nullptr);
  EXPECT_EQ(PreviewLines(d), 2u);
}

TEST_F(StructureOpenDialogTest, TheSameFileWithTheSameFilterMakesNoNewHint) {
  TStructureOpenDialog d(nullptr);
  int changes = 0;
  d.FileChange = [&](TObject*) { ++changes; };
  d.DoTypeChange(2);
  d.DoSelectionChange(TestData("caffeine.mol"));
  ASSERT_NE(d.GraphicHint(), nullptr);
  EXPECT_EQ(d.SelectedFileName(), TestData("caffeine.mol"));
  EXPECT_EQ(d.SelectedFilter(), 2);
  EXPECT_TRUE(d.Timer()->Enabled());
  EXPECT_GT(PreviewLines(d), 10u);
  // The hint sits below the pointer, HintSize wide.
  EXPECT_EQ(d.GraphicHint()->BoundsRect(), (TRect{300 - 75, 240, 300 + 75, 240 + 150}));
  d.DoSelectionChange(TestData("caffeine.mol"));
  EXPECT_EQ(d.GraphicHint(), nullptr);
  EXPECT_EQ(changes, 1);
}

TEST_F(StructureOpenDialogTest, ChangingOnlyTheFilterRedrawsInTheNewFormat) {
  TStructureOpenDialog d(nullptr);
  d.DoTypeChange(1);  // a molfile is no template file
  d.DoSelectionChange(TestData("caffeine.mol"));
  ASSERT_NE(d.GraphicHint(), nullptr);
  EXPECT_EQ(PreviewLines(d), 0u);
  d.DoTypeChange(2);
  ASSERT_NE(d.GraphicHint(), nullptr);
  EXPECT_EQ(d.SelectedFilter(), 2);
  EXPECT_GT(PreviewLines(d), 10u);
}

TEST_F(StructureOpenDialogTest, AnUnreadableFileShowsAnEmptyHint) {
  WriteBytes(dir / "noise.mol", "these bytes hold no structure\n");
  TStructureOpenDialog d(nullptr);
  d.DoTypeChange(2);
  d.DoSelectionChange(dir / "noise.mol");
  ASSERT_NE(d.GraphicHint(), nullptr);
  TRecorder r;
  r.Device.SetOwnerWindow(d.GraphicHint());
  d.PaintPreview(d.GraphicHint(), &r.Canvas);
  EXPECT_TRUE(r.Device.Lines.empty());
  EXPECT_TRUE(r.Device.Texts.empty());
  // A file that does not exist makes no hint at all.
  d.DoSelectionChange(dir / "missing.mol");
  EXPECT_EQ(d.GraphicHint(), nullptr);
}

TEST_F(StructureOpenDialogTest, TheHintClosesOnceThePointerMovedMoreThanTenPixels) {
  TStructureOpenDialog d(nullptr);
  d.DoTypeChange(2);
  d.DoSelectionChange(TestData("caffeine.mol"));
  ASSERT_NE(d.GraphicHint(), nullptr);
  SetCursorPos(306, 196);  // 6 + 4 = 10
  d.HintTimer();
  ASSERT_NE(d.GraphicHint(), nullptr);
  SetCursorPos(306, 195);  // 6 + 5 = 11
  d.HintTimer();
  EXPECT_EQ(d.GraphicHint(), nullptr);
  EXPECT_FALSE(d.Timer()->Enabled());
}

TEST_F(StructureOpenDialogTest, HandlersAssignedBeforeRunAfterTheDialogsOwn) {
  TStructureOpenDialog d(nullptr);
  std::vector<std::string> order;
  d.FileChange = [&](TObject*) { order.push_back("dialog"); };
  d.OnSelectionChange = [&](TObject*) { order.push_back("selection"); };
  d.OnClose = [&](TObject*) { order.push_back("close"); };
  d.Loaded();
  d.DoTypeChange(2);
  d.DoSelectionChange(TestData("caffeine.mol"));
  ASSERT_NE(d.GraphicHint(), nullptr);
  d.DoClose();
  EXPECT_EQ(d.GraphicHint(), nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"dialog", "selection", "close"}));
  // Loading again keeps the chain as it is.
  d.Loaded();
  order.clear();
  d.DoClose();
  EXPECT_EQ(order, (std::vector<std::string>{"close"}));
}

}  // namespace
