// The plug-in picture box: its drawing thread with a plug-in that the test holds back, the natural
// size, the menu's clipboard commands and the printed page.
#include "forms/ui/metapaintbox.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "editor/ui/tests/printdouble.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/tests/charttest.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/process.h"

using namespace chart_test;
using namespace gui_test;
using namespace print_test;

namespace {

// The 16 bytes of the chart type as the custom-data block carries them.
const std::string kChartTypeBytes("\x07\x01\x4E\x5A\x33\x33\x44\x44\x01\x02\x03\x04\x05\x06\x07\x08", 16);

// Writes the number with its lowest byte first: 19 gives the bytes 13 00 00 00 in hexadecimal, and
// -1 gives four FF bytes. The conversion to unsigned comes before the shift, so a negative number
// brings in no sign bits.
std::string Int32(int32_t Value) {
  std::string s(4, '\0');
  for (size_t i = 0; i < 4; ++i) s[i] = static_cast<char>(static_cast<uint32_t>(Value) >> (8 * i));
  return s;
}

// The values are positions in the box's popup menu and are passed to Items() as they are, so
// inserting or moving a menu item means renumbering here. Positions 2 and 9 have no name, hence
// the explicit 3 and 10.
enum TItem { itFit, itAsCreated, itEdit = 3, itClear, itCopy, itPaste, itVerbLine, itPrint, itVerb1 = 10 };

// Puts the box into a scroll box on a form that records the changes of its wait count. The test
// values start with the picture's width, its height and its units per inch, followed by a free
// label that tells the drawings apart.
class MetaPaintBox : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin.Loaded());
    form = CreateForm<TWaitCountForm>(Application);
    form->SetBounds(40, 40, 640, 420);
    scroll = new TScrollBox(form);
    scroll->SetParent(form);
    scroll->SetBounds(10, 10, 200, 100);
    box = new TMetaPaintBox(form, kChartType);
    box->SetParent(scroll);
    box->SetBounds(0, 0, scroll->ClientWidth(), scroll->ClientHeight());
    form->Show();
    ProcessEvents();
  }
  void TearDown() override {
    // The gate has to open first, since a thread still held in the plug-in could not end and the
    // wait below would fail. The form, which owns the box, is deleted after that wait. The thread
    // switch is global, so it is turned on again for the next test.
    plugin.Hold(false);
    EXPECT_TRUE(WaitUntil([this] { return form->WaitCount() == 0 && box->RenderThread() == nullptr; }));
    box->Menu()->ClosePopup();
    delete form;
    SetCanRunMetaThread(true);
    UnregisterPrintDouble();
  }
  void Show(const std::string& Value) { box->SetData(static_cast<int32_t>(Value.size()), Value.data()); }
  // Shows the value and waits until its picture has arrived.
  void ShowDrawn(const std::string& Value) {
    // The counter is read before the value is shown. Read afterwards, it could already include
    // this drawing, and the wait for a higher number would then not be met.
    const int32_t finished = plugin.Finished();
    Show(Value);
    ASSERT_TRUE(WaitUntil([&] { return plugin.Finished() > finished && box->RenderThread() == nullptr; }));
    ASSERT_FALSE(box->Metafile()->Empty());
  }
  std::string Value() const {
    int32_t length = 0;
    void* data = nullptr;
    box->GetData(length, data);
    return std::string(static_cast<const char*>(data), static_cast<size_t>(length));
  }
  TMenuItem* Item(int32_t Index) const { return box->Menu()->Items()->Items(Index); }
  // Opens the menu with a right click, as the user does, and closes it again.
  void OpenMenu() {
    // The states of the menu items are checked after the popup has closed, so a test calls this
    // first and then reads Enabled or Checked.
    Click(box, 10, 10, mbRight);
    box->Menu()->ClosePopup();
  }

  TChartPlugin plugin;
  TWaitCountForm* form = nullptr;
  TScrollBox* scroll = nullptr;
  TMetaPaintBox* box = nullptr;
};

TEST_F(MetaPaintBox, TwoQuickValuesStartOneThreadThenASecondAndOnlyTheSecondIsShown) {
  // The gate must be closed before the value is shown; otherwise the first drawing could finish
  // before the second value arrives, and the overlap under test would not occur.
  plugin.Hold(true);
  Show("3000 1000 2540 first");
  ProcessEvents();
  ASSERT_TRUE(WaitUntil([&] { return plugin.Started() == 1; }));
  TSetMetaThread* first = box->RenderThread();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Priority(), tpLower);
  EXPECT_EQ(box->Cursor(), crHourGlass);
  Show("2000 2000 2540 second");
  ProcessEvents();
  // A new value does not start a second thread beside the running one. It waits until the first
  // has ended, so at most one drawing is under way here.
  EXPECT_EQ(box->RenderThread(), first);
  EXPECT_EQ(plugin.Started(), 1);

  // The first drawing ends: its picture is dropped and a second thread draws the second value.
  plugin.Pass();
  ASSERT_TRUE(WaitUntil([&] { return plugin.Started() == 2; }));
  EXPECT_EQ(plugin.LastDrawn(), "3000 1000 2540 first");
  EXPECT_NE(box->RenderThread(), nullptr);
  EXPECT_TRUE(box->Metafile()->Empty());
  EXPECT_EQ(box->PictureWidth(), 0);

  plugin.Pass();
  ASSERT_TRUE(WaitUntil([&] { return box->RenderThread() == nullptr && plugin.Finished() == 2; }));
  EXPECT_EQ(plugin.LastDrawn(), "2000 2000 2540 second");
  ASSERT_FALSE(box->Metafile()->Empty());
  EXPECT_EQ(box->PictureWidth(), 2000);
  EXPECT_EQ(box->PictureHeight(), 2000);
  EXPECT_EQ(box->Metafile()->MMWidth(), 2000);
  EXPECT_EQ(box->Cursor(), crDefault);
  // A thread adds 1 when it starts and takes 1 away when it ends. The two threads run one after
  // the other, so the pairs do not overlap and the count returns to 0.
  EXPECT_EQ(form->Changes, (std::vector<LPARAM>{1, -1, 1, -1}));
  EXPECT_FALSE(box->Modified());
}

TEST_F(MetaPaintBox, WithThreadsSwitchedOffNothingIsDrawnAndTheFormHearsNothing) {
  SetCanRunMetaThread(false);
  Show("3000 1000 2540 off");
  ProcessEvents();
  ProcessEvents();
  EXPECT_EQ(box->RenderThread(), nullptr);
  EXPECT_EQ(plugin.Started(), 0);
  EXPECT_TRUE(form->Changes.empty());
  EXPECT_TRUE(box->Metafile()->Empty());
  const QImage image = Grab(box);
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
  // An edit draws the value at once.
  DblClick(box);
  // The plug-in's edit appends "!" to the value. This drawing uses no thread, so it works with
  // threads switched off and leaves the form's list of changes empty.
  EXPECT_EQ(Value(), "3000 1000 2540 off!");
  EXPECT_FALSE(box->Metafile()->Empty());
  EXPECT_TRUE(box->Modified());
  EXPECT_TRUE(form->Changes.empty());
}

TEST_F(MetaPaintBox, AnEditWhileTheThreadDrawsIsNotOverwrittenByTheOldPicture) {
  plugin.Hold(true);
  Show("3000 1000 2540 old");
  ASSERT_TRUE(WaitUntil([&] { return plugin.Started() == 1; }));
  // The edit draws at once on the main thread, which the gate lets through.
  DblClick(box);
  ASSERT_EQ(Value(), "3000 1000 2540 old!");
  ASSERT_EQ(plugin.LastDrawn(), "3000 1000 2540 old!");
  const std::string edited = box->Metafile()->Data();
  ASSERT_FALSE(edited.empty());
  plugin.Hold(false);
  // Three drawings finish: the edit on the main thread, the old value on the first thread and the
  // edited value on a second one. Waiting for a smaller number could stop before the last of them.
  ASSERT_TRUE(WaitUntil([&] { return plugin.Finished() == 3 && box->RenderThread() == nullptr; }));
  // The old value's picture never replaced the edited one; the value was drawn again instead.
  EXPECT_EQ(plugin.LastDrawn(), "3000 1000 2540 old!");
  EXPECT_EQ(box->Metafile()->Data(), edited);
  EXPECT_TRUE(box->Modified());
  // The two pairs belong to the two threads; the edit's own drawing, the third, does not touch the
  // wait count.
  EXPECT_EQ(form->Changes, (std::vector<LPARAM>{1, -1, 1, -1}));
}

struct TNaturalCase {
  const char* Name;
  int32_t ParentWidth, ParentHeight;
  // Whether the mode is chosen before the picture arrives (the thread's end fits it) or after.
  bool ChosenFirst;
  int32_t Width, Height;
};

class MetaPaintBoxNaturalSize : public MetaPaintBox, public testing::WithParamInterface<TNaturalCase> {};

TEST_P(MetaPaintBoxNaturalSize, AsCreatedTakesThePictureSizeButAtLeastTheParents) {
  const TNaturalCase& c = GetParam();
  // The expected sizes in the table are worked out for 96 pixels per inch and would be wrong at
  // another resolution.
  ASSERT_EQ(ScreenPixelsPerInch, 96);
  scroll->SetBounds(10, 10, c.ParentWidth, c.ParentHeight);
  box->SetBounds(0, 0, scroll->ClientWidth(), scroll->ClientHeight());
  if (c.ChosenFirst) PickMenuItem(Item(itAsCreated));
  ShowDrawn("10000 5000 2540 size");
  if (!c.ChosenFirst) PickMenuItem(Item(itAsCreated));
  EXPECT_FALSE(box->IsStretchDraw());
  EXPECT_EQ(box->PixPerInch(), 2540);
  // The picture is 10000 units wide at 2540 per inch, so 10000 * 96 / 2540 gives 378 pixels, and
  // its height of 5000 gives 189. In the parent 500 wide the width is raised to 500, while the
  // height stays 189 because the parent has just 100.
  EXPECT_EQ(box->ClientWidth(), c.Width);
  EXPECT_EQ(box->ClientHeight(), c.Height);
  // The picture taller than the scroll box scrolls.
  ProcessEvents();
  scroll->ScrollTo(0, 1000);
  EXPECT_GT(scroll->ScrollPos().Y, 0);
  OpenMenu();
  EXPECT_FALSE(Item(itFit)->Checked());
  EXPECT_TRUE(Item(itAsCreated)->Checked());
  PickMenuItem(Item(itFit));
  EXPECT_TRUE(box->IsStretchDraw());
  // The scroll bars may still take up room at this moment, so the box is compared with the outer
  // size as an upper limit; the exact match is checked after events have run.
  EXPECT_LE(box->Width(), scroll->Width());
  EXPECT_LE(box->Height(), scroll->Height());
  // Once the scroll bars have gone, the client area's change reaches the box as the data control
  // passes it on.
  ProcessEvents();
  box->ResizeRequred();
  EXPECT_EQ(box->BoundsRect(), Rect(0, 0, scroll->ClientWidth(), scroll->ClientHeight()));
}

INSTANTIATE_TEST_SUITE_P(MetaPaintBox, MetaPaintBoxNaturalSize,
                         testing::Values(TNaturalCase{"SmallParent", 200, 100, false, 378, 189},
                                         TNaturalCase{"SmallParentChosenFirst", 200, 100, true, 378, 189},
                                         TNaturalCase{"WideParent", 500, 100, false, 500, 189}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MetaPaintBox, PaintingKeepsThePicturesAspectAtTheTopLeft) {
  scroll->SetBounds(10, 10, 300, 100);
  box->SetBounds(0, 0, 300, 100);
  ShowDrawn("2000 2000 2540 _");
  ProcessEvents();
  const QImage image = Grab(box);
  // A square picture in a 300 x 100 box fills 100 x 100 at the left; right of it stays white.
  EXPECT_NE(image.pixelColor(50, 50), QColor(Qt::white));
  EXPECT_EQ(image.pixelColor(200, 50), QColor(Qt::white));
}

TEST_F(MetaPaintBox, CopyPutsThePictureAndTheCustomDataBlock) {
  ShowDrawn("2000 1000 2540 copy");
  OpenMenu();
  ASSERT_TRUE(Item(itCopy)->Enabled());
  // Text is placed on the clipboard beforehand to show that copying replaces the old contents
  // instead of adding formats to them.
  Clipboard()->SetAsText("old");
  PickMenuItem(Item(itCopy));
  TMetafile picture;
  ASSERT_TRUE(Clipboard()->AssignTo(&picture));
  EXPECT_EQ(picture.Data(), box->Metafile()->Data());
  const std::string block = Clipboard()->GetAsBytes(RegisterClipboardFormat("CUSTOM_DATA"));
  // The block is the 16 type bytes, a 4-byte length and the value without a terminator; "2000 1000
  // 2540 copy" has 19 characters.
  EXPECT_EQ(block, kChartTypeBytes + Int32(19) + "2000 1000 2540 copy");
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
}

TEST_F(MetaPaintBox, AnEmptyBoxOffersNeitherCopyNorClear) {
  ASSERT_FALSE(box->Focused());
  OpenMenu();
  // The right button gave the box the focus before the menu opened.
  EXPECT_TRUE(box->Focused());
  EXPECT_FALSE(Item(itCopy)->Enabled());
  EXPECT_FALSE(Item(itClear)->Enabled());
  EXPECT_TRUE(Item(itEdit)->Enabled());
  // The plug-in's commands follow a visible separator.
  ASSERT_EQ(box->Menu()->Items()->Count(), 12);
  EXPECT_TRUE(Item(itVerbLine)->Visible());
  EXPECT_EQ(Item(itVerb1)->Caption(), "Reverse bars");
  EXPECT_EQ(Item(itVerb1)->Tag(), 1);
  EXPECT_EQ(Item(itVerb1)->Name(), "Custom_Metafile1000");
  EXPECT_EQ(box->Menu()->Name(), "Custom_Metafile");
}

TEST_F(MetaPaintBox, AVerbChangesTheValueAndDrawsItAtOnce) {
  ShowDrawn("2000 1000 2540 ab");
  PickMenuItem(Item(itVerb1));
  // The verb reverses the whole string, numbers included, so "2000 1000 2540 ab" comes back as "ba
  // 0452 0001 0002".
  EXPECT_EQ(Value(), "ba 0452 0001 0002");
  EXPECT_TRUE(box->Modified());
  EXPECT_EQ(plugin.LastDrawn(), "ba 0452 0001 0002");
  PickMenuItem(Item(itClear));
  EXPECT_EQ(Value(), "");
  EXPECT_TRUE(box->Metafile()->Empty());
}

struct TPasteCase {
  const char* Name;
  std::string Block;
  bool Taken;
};

class MetaPaintBoxPaste : public MetaPaintBox, public testing::WithParamInterface<TPasteCase> {};

TEST_P(MetaPaintBoxPaste, OnlyAWholeBlockOfTheSameTypeIsPasted) {
  const TPasteCase& c = GetParam();
  ShowDrawn("2000 1000 2540 before");
  const std::string before = box->Metafile()->Data();
  // The block is put on the clipboard before the menu opens, because the Paste item's state is
  // read after that opening.
  Clipboard()->SetAsBytes(RegisterClipboardFormat("CUSTOM_DATA"), c.Block);
  OpenMenu();
  EXPECT_EQ(Item(itPaste)->Enabled(), c.Taken);
  // Even run past the menu, a block that does not fit changes nothing.
  box->CustomMetafileCommand(Item(itPaste));
  if (c.Taken) {
    EXPECT_EQ(Value(), "1000 1000 2540 pasted");
    EXPECT_TRUE(box->Modified());
    EXPECT_EQ(plugin.LastDrawn(), "1000 1000 2540 pasted");
    EXPECT_NE(box->Metafile()->Data(), before);
  } else {
    EXPECT_EQ(Value(), "2000 1000 2540 before");
    EXPECT_FALSE(box->Modified());
    EXPECT_EQ(box->Metafile()->Data(), before);
  }
}

// Differs from the chart type in its first byte alone, so a comparison that skips that byte would
// be caught. It is built from kChartTypeBytes and must stay below it, as globals in one source
// file are initialised in the order of their definition.
const std::string kOtherTypeBytes = "\x08" + kChartTypeBytes.substr(1);

// The pasted value has 21 characters. A length of 22 claims one byte more than the block holds, -1
// must not be taken for a huge unsigned length, and the 10-byte block ends inside the 20-byte
// header.
INSTANTIATE_TEST_SUITE_P(
    MetaPaintBox, MetaPaintBoxPaste,
    testing::Values(
        TPasteCase{"SameType", kChartTypeBytes + Int32(21) + "1000 1000 2540 pasted", true},
        TPasteCase{"OtherType", kOtherTypeBytes + Int32(21) + "1000 1000 2540 pasted", false},
        TPasteCase{"NegativeLength", kChartTypeBytes + Int32(-1) + "1000 1000 2540 pasted", false},
        TPasteCase{"LengthBeyondTheBlock", kChartTypeBytes + Int32(22) + "1000 1000 2540 pasted", false},
        TPasteCase{"ShorterThanItsHeader", kChartTypeBytes.substr(0, 10), false}),
    [](const auto& p) { return std::string(p.param.Name); });

// Paper is given in millimetres as for portrait, the expected page in points of 1/72 inch: 210 /
// 25.4 * 72 is 595.28. Landscape swaps the sides, so Letter's 279.4 mm becomes the page width of
// 792.
struct TPaperCase {
  const char* Name;
  double WidthMM, HeightMM;
  TPrinterOrientation Orientation;
  double PageWidthPt, PageHeightPt;
};

class MetaPaintBoxPrint : public MetaPaintBox, public testing::WithParamInterface<TPaperCase> {};

TEST_P(MetaPaintBoxPrint, PrintingGivesOnePdfPageOfThePrintersPaper) {
  const TPaperCase& c = GetParam();
  // The process number keeps test processes running at the same time from writing to the same
  // file.
  const std::string pdf = TempFolder() + "/zarn_metabox_" + std::to_string(getpid()) + ".pdf";
  TPrintDouble& d = RegisterPrintDouble(pdf);
  Printer()->SetPaperSizeMM(c.WidthMM, c.HeightMM);
  Printer()->SetOrientation(c.Orientation);
  ShowDrawn("2000 1000 2540 print");
  box->PrintCustom("Record 3", "", 0, false);
  ASSERT_EQ(d.Headers.size(), 1u);
  EXPECT_EQ(d.Headers[0].DocName, "Record 3");
  EXPECT_EQ(d.Headers[0].BandHeight, 1524);
  TProcessOptions info;
  info.Program = "pdfinfo";
  info.Arguments = {pdf};
  info.CaptureOutput = true;
  const TProcessResult result = RunProcess(info);
  // The file is removed before the checks, since a failing ASSERT leaves the test at once and
  // would leave the file behind.
  std::filesystem::remove(pdf);
  ASSERT_EQ(result.ExitCode, 0);
  EXPECT_NE(result.Output.find("Pages:           1\n"), std::string::npos) << result.Output;
  const size_t at = result.Output.find("Page size:");
  ASSERT_NE(at, std::string::npos) << result.Output;
  double width = 0, height = 0;
  ASSERT_EQ(std::sscanf(result.Output.c_str() + at, "Page size: %lf x %lf", &width, &height), 2);
  EXPECT_NEAR(width, c.PageWidthPt, 0.5);
  EXPECT_NEAR(height, c.PageHeightPt, 0.5);
}

INSTANTIATE_TEST_SUITE_P(MetaPaintBox, MetaPaintBoxPrint,
                         testing::Values(TPaperCase{"A4Portrait", 210, 297, poPortrait, 595.28, 841.89},
                                         TPaperCase{"LetterLandscape", 215.9, 279.4, poLandscape, 792, 612}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(MetaPaintBox, PrintItemShowsThePreviewOfThePageInHundredthsOfAMillimetre) {
  TPrintDouble& d = RegisterPrintDouble(TempFolder() + "/unused.pdf");
  d.OverrideFacts = true;
  d.Facts = {poPortrait, 210, 297};
  ShowDrawn("2000 1000 2540 page");
  PickMenuItem(Item(itPrint));
  EXPECT_EQ(d.PreviewPageCount, 1);
  ASSERT_NE(d.PreviewPage, nullptr);
  // 8.27 x 11.69 inches at 96 pixels per inch, kept in hundredths of a millimetre.
  EXPECT_NEAR(d.PreviewPage->MMWidth(), 21000, 30);
  EXPECT_NEAR(d.PreviewPage->MMHeight(), 29700, 30);
  ASSERT_EQ(d.Headers.size(), 1u);
  EXPECT_EQ(d.Headers[0].DocName, "");
  // The header band starts 2540 units, one inch, from the left and 508 from the top. Its right
  // edge at 20492 leaves 508 of the 21000 page width, and 2032 - 508 gives the same band height of
  // 1524 as on the printed page.
  EXPECT_EQ((TRect{d.Headers[0].Left, d.Headers[0].Top, d.Headers[0].Left + d.Headers[0].Width,
                   d.Headers[0].Top + d.Headers[0].BandHeight}),
            (TRect{2540, 508, 20492, 2032}));
}

}  // namespace
