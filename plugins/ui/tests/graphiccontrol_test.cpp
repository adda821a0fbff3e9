// The picture of a graphic plug-in: the drawing control's popup menu with zoom, copy, print and
// the plug-in's own commands, the sizes it asks the plug-in for, and the printed page.

#include "plugins/ui/graphiccontrol.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "drawing/drawmolecule.h"
#include "editor/ui/tests/printdouble.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/process.h"
#include "plugins/custgraf.h"
#include "plugins/customgraphics.h"
#include "plugins/ui/externalwindow.h"
#include "records/pluginentrystreams.h"
#include "records/singleentry.h"

using namespace gui_test;
using namespace print_test;

namespace {

// {5C3B2A19-0F1E-4D2C-8B7A-695847362514}: the kind of tp_picture.
constexpr TGUID kPicture{0x5C3B2A19, 0x0F1E, 0x4D2C, {0x8B, 0x7A, 0x69, 0x58, 0x47, 0x36, 0x25, 0x14}};
// Differs from kPicture only in the last digit of the first field. SetUp registers it with a
// library path that does not exist.
constexpr TGUID kMissing{0x5C3B2A1A, 0x0F1E, 0x4D2C, {0x8B, 0x7A, 0x69, 0x58, 0x47, 0x36, 0x25, 0x14}};

AnsiString PluginPath(const char* name) {
  return AnsiString(ZARN_UI_TEST_PLUGIN_DIR) + name + ".so";
}

// What tp_picture noted last. Width, Height, Resolution and HadStructure come from GetMetafile and
// Command from a menu command, but DataLength is written by both, so it belongs to whichever ran
// later.
struct TRequest {
  int32_t Width = 0, Height = 0, Resolution = 0, Command = 0, DataLength = 0;
  bool HadStructure = false;
};

class GraphicControlTest : public testing::Test {
 protected:
  // The registry gets both records before RegisterGraphicPlugins runs, and both steps come before
  // a test makes a control for either kind.
  void SetUp() override {
    RegisterEntryStreamsForPlugins();
    for (const auto& [id, path] : {std::pair{kPicture, PluginPath("tp_picture")},
                                   std::pair{kMissing, PluginPath("no_such_library")}}) {
      TCustomGraphicRecord record;
      record.FDataID = id;
      record.FDLLName = path;
      record.FDataDescription = "Disc picture";
      record.FIsMetafile = true;
      CustomGraphicRegistry->Append(record);
    }
    RegisterGraphicPlugins();
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 700, 420);
    data = std::make_unique<TSingleEntry>(nullptr, ftv::ANSIString, 0, false, false, nullptr);
    // tp_picture looks for "red" in the data and then draws a red disc; without it the disc is
    // blue.
    data->FS[0] = "red";
    structure = std::make_unique<TSingleEntry>(nullptr, ftv::Structure, 0, false, false, nullptr);
    structure->FMolecule = std::make_unique<TDrawMolecule>();
    // Loading the same path again gives the module the control uses, so LastRequest reads the very
    // globals that the control's calls have set.
    plugin = LoadLibrary(PluginPath("tp_picture"));
    ASSERT_NE(plugin, nullptr);
  }
  // The form goes first, so its controls are gone before the library and the list of graphic kinds
  // are released. The screen resolution is put back because one test changes it to 120.
  void TearDown() override {
    UnregisterPrintDouble();
    delete form;
    FreeLibrary(plugin);
    FreeCustomGraphicsList();
    CustomGraphicRegistry->Clear();
    ScreenPixelsPerInch = 96;
  }
  TCustomGraphicControl* MakeControl(const TGUID& id, int32_t width, int32_t height) {
    auto* box = new TCustomGraphicControl(form, id);
    box->SetBounds(10, 10, width, height);
    return box;
  }
  // The plug-in writes its flag as a ZarnBool, so it is read into a local of that type and then
  // turned into a bool.
  TRequest LastRequest() const {
    auto last = reinterpret_cast<void (*)(int32_t*, int32_t*, int32_t*, int32_t*, int32_t*, ZarnBool*)>(
        GetProcAddress(plugin, "TestLastRequest"));
    TRequest r;
    ZarnBool structureGiven = 0;
    last(&r.Width, &r.Height, &r.Resolution, &r.Command, &r.DataLength, &structureGiven);
    r.HadStructure = structureGiven != 0;
    return r;
  }
  TForm* form = nullptr;
  std::unique_ptr<TSingleEntry> data, structure;
  HMODULE plugin = nullptr;
};

TEST_F(GraphicControlTest, PopupHoldsTheSixItemsAndThePluginsCommands) {
  TDrawGraphic* draw = MakeControl(kPicture, 300, 200)->DrawControl();
  TMenuItem* items = draw->Popup()->Items();
  const char* captions[] = {"&Original size", "&200%", "&400%", "-", "&Copy", "&Print..."};
  // Six fixed items, a separator and two commands make nine; the empty piece in the plug-in's
  // command string gets no item.
  ASSERT_EQ(items->Count(), 9);
  for (int32_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(items->Items(i)->Caption(), captions[i]);
    // Tags of the fixed items count from 1 while their names count from 0: "&Copy" is item 4 with
    // tag 5 and name "MenuGraphicName4".
    EXPECT_EQ(items->Items(i)->Tag(), i + 1);
    EXPECT_EQ(items->Items(i)->Name(), "MenuGraphicName" + std::to_string(i));
    EXPECT_EQ(items->Items(i)->RadioItem(), i < 3);
    if (i < 3) {
      EXPECT_EQ(items->Items(i)->GroupIndex(), 8);
    }
  }
  EXPECT_TRUE(items->Items(0)->Checked());
  // "  Enlarge || Details  ": the empty piece between them still counts.
  EXPECT_EQ(items->Items(6)->Caption(), "-");
  EXPECT_EQ(items->Items(7)->Caption(), "Enlarge");
  // A command's tag is 100 plus the position of its piece, counted from 1: "Enlarge" is piece 1,
  // the empty piece is 2 and "Details" is 3, hence 103 below.
  EXPECT_EQ(items->Items(7)->Tag(), 101);
  EXPECT_EQ(items->Items(7)->Name(), "MenuGraphicName101");
  EXPECT_EQ(items->Items(8)->Caption(), "Details");
  EXPECT_EQ(items->Items(8)->Tag(), 103);
}

TEST_F(GraphicControlTest, PluginCommandRunsWithTheDataAndKeepsTheFocus) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  box->SetData(data.get(), structure.get());
  form->Show();
  edit->SetFocus();
  ProcessEvents();
  ASSERT_TRUE(edit->Focused());
  // Item 8 is "Details" with tag 103, which reaches the plug-in as command 3.
  PickMenuItem(box->DrawControl()->Popup()->Items()->Items(8));
  ProcessEvents();
  const TRequest r = LastRequest();
  EXPECT_EQ(r.Command, 3);
  // The plug-in receives the entry as a stream, which is longer than the three letters of "red".
  EXPECT_GT(r.DataLength, 3);
  EXPECT_TRUE(edit->Focused());
}

// The frames take 8 pixels in each direction, so a 300 x 200 box leaves 292 x 192. At 400% that is
// 1168 x 768 and at 200% the width is 584. The 200 x 100 box leaves 192 x 92, doubled to 384 x
// 184.
TEST_F(GraphicControlTest, ZoomSizesTheDrawingControlFromTheBoxLessItsFrames) {
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  TDrawGraphic* draw = box->DrawControl();
  TMenuItem* items = draw->Popup()->Items();
  PickMenuItem(items->Items(2));  // "&400%"
  EXPECT_EQ(draw->Width(), 1168);
  EXPECT_EQ(draw->Height(), 768);
  EXPECT_TRUE(items->Items(2)->Checked());
  EXPECT_FALSE(items->Items(0)->Checked());
  PickMenuItem(items->Items(1));  // "&200%"
  EXPECT_EQ(draw->Width(), 584);
  box->SetBounds(10, 10, 200, 100);  // resizing keeps the zoom
  EXPECT_EQ(draw->Width(), 384);
  EXPECT_EQ(draw->Height(), 184);
  PickMenuItem(items->Items(0));
  EXPECT_EQ(draw->Width(), 192);
}

TEST_F(GraphicControlTest, NewMetafileIsAskedFor500PixelsWideInHundredthsOfAMillimetre) {
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  // Only the proportion of the drawing control matters for the request: 400 x 200 makes the 500
  // pixel wide picture 250 pixels high.
  box->DrawControl()->SetBounds(0, 0, 400, 200);
  box->SetData(data.get(), structure.get());
  TRequest r = LastRequest();
  // Results are rounded to the nearest unit: 500 pixels give 13229.17 and become 13229, while 250
  // pixels give 6614.58 and become 6615.
  EXPECT_EQ(r.Width, 13229);  // 1,270,000 / 96
  EXPECT_EQ(r.Height, 6615);  // 200 x 500 / 400 x 2540 / 96
  EXPECT_EQ(r.Resolution, 2540);
  EXPECT_TRUE(r.HadStructure);
  ASSERT_NE(box->DrawControl()->Metafile(), nullptr);
  EXPECT_FALSE(box->DrawControl()->Metafile()->Empty());
  // At 120 pixels per inch the same 500 pixels are 1,270,000 / 120 = 10583.33 units.
  // CreateNewMetafile is called directly so that the plug-in is asked again.
  ScreenPixelsPerInch = 120;
  box->DrawControl()->CreateNewMetafile();
  EXPECT_EQ(LastRequest().Width, 10583);
}

TEST_F(GraphicControlTest, ArrayStructureOrNoStructureGivesNoStructureStream) {
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  // Made with an array size of 1, where the fixture's structure has 0, and without a molecule.
  auto array = std::make_unique<TSingleEntry>(nullptr, ftv::ChemStructure, 1, false, false, nullptr);
  box->SetData(data.get(), array.get());
  EXPECT_FALSE(LastRequest().HadStructure);
  // Without any entries the plug-in is still asked: the length noted by the call before gives way
  // to 0.
  box->SetData(nullptr, nullptr);
  EXPECT_EQ(LastRequest().DataLength, 0);
}

TEST_F(GraphicControlTest, CopyPutsTheMetafileOnTheClipboard) {
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  box->SetData(data.get(), structure.get());
  // Clearing first makes sure that the metafile found afterwards comes from the menu command.
  Clipboard()->Clear();
  PickMenuItem(box->DrawControl()->Popup()->Items()->Items(4));
  ASSERT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  TMetafile copied;
  ASSERT_TRUE(Clipboard()->AssignTo(&copied));
  EXPECT_EQ(copied.Data(), box->DrawControl()->Metafile()->Data());
}

// A registered kind whose library fails to load still gets a control. Its menu has the six fixed
// items with no separator after them, and its metafile exists but is empty, so the control paints
// plain white where a disc would be.
TEST_F(GraphicControlTest, KindWithoutItsLibraryDrawsNothing) {
  TCustomGraphicControl* box = MakeControl(kMissing, 300, 200);
  EXPECT_EQ(box->DrawControl()->Library(), nullptr);
  EXPECT_EQ(box->DrawControl()->Popup()->Items()->Count(), 6);
  box->SetData(data.get(), structure.get());
  ASSERT_NE(box->DrawControl()->Metafile(), nullptr);
  EXPECT_TRUE(box->DrawControl()->Metafile()->Empty());
  form->Show();
  ProcessEvents();
  const QImage image = Grab(box->DrawControl());
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() / 2), QColor(Qt::white));
}

// One orientation with its expected rectangles as left, top, right and bottom, in hundredths of a
// millimetre.
struct PageCase {
  const char* Name;
  TPrinterOrientation Orientation;
  TRect Header;
  TRect Picture;
};

class GraphicPage : public GraphicControlTest, public testing::WithParamInterface<PageCase> {};

// The margin is 1 inch (2540) on the left in portrait and at the top in landscape, and 0.2 inch
// (508) on the other sides. In portrait the right edge is 21000 - 508 = 20492 and the bottom 29700
// - 508 = 29192. The picture starts where the 1524 high header ends: 508 + 1524 = 2032, or 2540 +
// 1524 = 4064 in landscape.
TEST_P(GraphicPage, HasTheHeaderBandAndThePictureAtTheMargins) {
  const PageCase& c = GetParam();
  // The paper is given as 210 x 297 in both cases; the layout itself swaps the sides for
  // landscape.
  const TGraphicPageLayout l = GraphicPageLayout(TPrinterFacts{c.Orientation, 210, 297});
  EXPECT_EQ(l.Header, c.Header);
  EXPECT_EQ(l.Header.Height(), 1524);
  EXPECT_EQ(l.Picture, c.Picture);
  // The plug-in is asked for the picture's room below the header, 0.2 inch above the bottom edge.
  EXPECT_EQ(l.PictureWidth, c.Picture.Width());
  EXPECT_EQ(l.PictureHeight, c.Picture.Height());

  TPrintDouble& d = RegisterPrintDouble(TempFolder() + "/zarn_graphic_page.pdf");
  d.OverrideFacts = true;
  // These have to be the facts given to GraphicPageLayout above, since the printed header and the
  // plug-in's request are compared with the same case.
  d.Facts = {c.Orientation, 210, 297};
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  EXPECT_EQ(box->DrawControl()->PreparePrintMetafile(1, nullptr), nullptr);  // no data yet
  box->SetData(data.get(), structure.get());
  // With true as the third argument the page ends up as the double's PreviewPage; the PDF test
  // below passes false.
  box->DrawControl()->PrintCustomGraphic("Record 7", "", true, 0);
  ASSERT_NE(d.PreviewPage, nullptr);
  // The page is the paper at the metafile resolution, in whole pixels: 8.27 x 11.69 inches at 96.
  EXPECT_EQ(d.PreviewPage->Width(), c.Orientation == poPortrait ? 794 : 1123);
  // At 96 per inch 297 mm are 1122.52 pixels and 210 mm are 793.70, so both sides round up, to
  // 1123 and 794.
  EXPECT_EQ(d.PreviewPage->Height(), c.Orientation == poPortrait ? 1123 : 794);
  ASSERT_EQ(d.Headers.size(), 1u);
  EXPECT_EQ(d.Headers[0].DocName, "Record 7");
  EXPECT_EQ(d.Headers[0].PageNo, 1);
  // The double records a position with a width and a height, which are turned into edges here to
  // compare with the expected rectangle.
  EXPECT_EQ((TRect{d.Headers[0].Left, d.Headers[0].Top, d.Headers[0].Left + d.Headers[0].Width,
                   d.Headers[0].Top + d.Headers[0].BandHeight}),
            c.Header);
  // Printing asks the plug-in anew, after the request that SetData caused. The size is now the
  // picture's room on the page, 17952 x 27160 in portrait, and no longer 500 screen pixels wide.
  const TRequest r = LastRequest();
  EXPECT_EQ(r.Width, c.Picture.Width());
  EXPECT_EQ(r.Height, c.Picture.Height());
  EXPECT_EQ(r.Resolution, 2540);
}

// A4 is 8.27 x 11.69 inches.
INSTANTIATE_TEST_SUITE_P(
    GraphicControlTest, GraphicPage,
    testing::Values(PageCase{"A4Portrait", poPortrait, {2540, 508, 20492, 2032}, {2540, 2032, 20492, 29192}},
                    PageCase{
                        "A4Landscape", poLandscape, {508, 2540, 29192, 4064}, {508, 4064, 29192, 20492}}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(GraphicControlTest, PrintingGivesOnePdfPage) {
  // The process id keeps test runs that go on at the same time from writing to one file.
  const std::string pdf = TempFolder() + "/zarn_graphic_" + std::to_string(getpid()) + ".pdf";
  RegisterPrintDouble(pdf);
  Printer()->SetPaperSizeMM(210, 297);
  Printer()->SetOrientation(poPortrait);
  TCustomGraphicControl* box = MakeControl(kPicture, 300, 200);
  box->SetData(data.get(), structure.get());
  box->DrawControl()->PrintCustomGraphic("Record 7", "", false, 0);
  TProcessOptions info;
  info.Program = "pdfinfo";
  info.Arguments = {pdf};
  info.CaptureOutput = true;
  const TProcessResult result = RunProcess(info);
  // Removed before the checks, so a failing assertion leaves no PDF behind. The test needs the
  // pdfinfo program to be installed.
  std::filesystem::remove(pdf);
  ASSERT_EQ(result.ExitCode, 0);
  // The line break after the 1 is part of the match, so a count such as 12 does not pass.
  EXPECT_NE(result.Output.find("Pages:           1\n"), std::string::npos) << result.Output;
}

// A form as a user sees it: a plug-in picture at 200 % and a plug-in's custom control. Set
// ZARN_SCREENSHOT_DIR to keep the PNG elsewhere than the temp folder.
TEST_F(GraphicControlTest, ScreenshotOfAPictureAt200PercentAndACustomControl) {
  form->SetCaption("Plug-in picture and control");
  TCustomGraphicControl* box = MakeControl(kPicture, 420, 300);
  auto* host = new TPanel(form);
  host->SetParent(form);
  host->SetBounds(450, 10, 220, 30);
  // A local, so it is destroyed at the end of the test, before TearDown deletes the form and the
  // panel it works in.
  TExternalWindow control(host);
  control.SetDLLName(PluginPath("tp_control"));
  control.CreateWindow(host->Handle(), host->ClientRect());
  const char value[] = "Custom value";
  // The size leaves out the terminating zero: 12 bytes for "Custom value".
  control.SetData(sizeof value - 1, value, nullptr);
  box->SetData(data.get(), structure.get());
  PickMenuItem(box->DrawControl()->Popup()->Items()->Items(1));
  form->Show();
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  const AnsiString file = IncludeTrailingPathDelimiter(folder) + "plugin_picture_control.png";
  ASSERT_TRUE(GrabToPng(form, file));
  const QImage image(QString::fromStdString(file));
  ASSERT_FALSE(image.isNull());
  // The red disc fills the middle of the picture.
  const QImage picture = Grab(box->DrawControl());
  const QColor middle = picture.pixelColor(picture.width() / 2, picture.height() / 2);
  // The red disc's colour is 0x000000D0, red 208 and no green. The plug-in's default blue disc has
  // no red and would fail here, so this also shows that the data arrived.
  EXPECT_GT(middle.red(), 150);
  EXPECT_LT(middle.green(), 80);
}

}  // namespace
