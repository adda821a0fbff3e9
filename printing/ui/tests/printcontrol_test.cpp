// The field print options dialog, headless: what it offers for each kind of field, how the
// controls show the stored options and how OK writes them back, Cancel, and the structure preview.
// Screenshots go to $ZARN_SCREENSHOT_DIR (default: the temp folder).
#include "printing/ui/printcontrol.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/strtable.h"
#include "plugins/custgraf.h"
#include "plugins/tests/graphicrecords.h"
#include "plugins/customgraphics.h"
#include "schema/fielddef.h"

namespace {

using namespace gui_test;

// Builds the options dialog over a field made in memory and a set of stored print options, works
// its controls, and compares what PrintForm() returns after OK with what went in. Most tests call
// BitOKClick directly and need no modal loop; the Cancel tests run ShowModal and act from a
// callback inside it. The graphic registry and the path of the sample structure are global, so the
// fixture fills them before each test and empties them after it.
const TGUID kPlot{0x5A4E1211u, 0x0121, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kWindowOnly{0x5A4E1212u, 0x0121, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};
const TGUID kRangeBars{0x5A4E1213u, 0x0121, 0x4444, {1, 2, 3, 4, 5, 6, 7, 8}};

// Makes a field definition from the few properties these tests vary. The dialog is given a plain
// pointer to it, so each test declares the field before the dialog and thereby destroys it later.
std::unique_ptr<TSingleBase> Field(const char* Name, int32_t Type, int32_t Columns, uint8_t Flags = 0) {
  auto f = std::make_unique<TSingleBase>();
  f->FieldName = Name;
  f->FieldType = Type;
  f->ArraySize = static_cast<uint8_t>(Columns);
  f->TypeFlag = Flags;
  f->ThisID = 7;
  return f;
}

std::vector<std::string> Entries(TComboBox* Combo) {
  std::vector<std::string> items;
  for (int32_t i = 0; i < Combo->Items().Count(); ++i) items.push_back(Combo->Items().Strings(i));
  return items;
}

// Gives an empty string when nothing is selected, so a comparison fails cleanly instead of reading
// entry -1.
std::string Selected(TComboBox* Combo) {
  return Combo->ItemIndex() < 0 ? std::string() : Combo->Items().Strings(Combo->ItemIndex());
}

// Turns the pages as Ctrl+Tab does until the page shows.
void ShowPage(TFormPrintControl& Dialog, TTabSheet* Page) {
  // The limit of eight turns ends the search when the page cannot be reached, for example because
  // its tab is hidden. The ASSERT below then reports it, but it leaves only this helper and the
  // calling test goes on.
  for (int k = 0; k < 8 && Dialog.PageControl1->ActivePage() != Page; ++k)
    Dialog.PageControl1->SelectNextPage(true);
  ASSERT_EQ(Dialog.PageControl1->ActivePage(), Page);
}

std::string ScreenshotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  // A variable that is set but empty counts as unset, so the file goes to the temp folder and not
  // to a path relative to the working directory.
  return (std::filesystem::path(dir && *dir ? dir : ::testing::TempDir()) / name).string();
}

class PrintControlTest : public testing::Test {
 protected:
  void SetUp() override {
    // Three graphic plug-ins: one for two-column integer arrays, one of the same kind that draws
    // only into windows, and one for one-column real ranges.
    AddTestGraphic(kWindowOnly, "Window plot", 5, 2, -1, false);
    AddTestGraphic(kPlot, "Fancy plot", 5, 2, -1, true);
    AddTestGraphic(kRangeBars, "Range bars", 3, 1, 0, true);
    RegisterGraphicPlugins();
    // Only the path is set here; no file exists there until a test copies one in. The dialogs of
    // the other tests therefore work without a sample structure.
    SetPrintSampleStructureFile(folder.Name("teststr.tpl"));
  }
  void TearDown() override {
    FreeCustomGraphicsList();
    CustomGraphicRegistry->Clear();
    SetPrintSampleStructureFile("");
  }

  // Being a member, the folder is new for each test and still exists while TearDown runs.
  ScratchFolder folder;
};

struct PictureCase {
  const char* Name;
  int32_t Type, Columns;
  uint8_t Flags;
  std::vector<std::string> Expected;
};

class PictureEntriesTest : public PrintControlTest, public testing::WithParamInterface<PictureCase> {};

TEST_P(PictureEntriesTest, OfferTheTypesOfTheColumnsAndTheFittingMetafileGraphics) {
  const PictureCase& c = GetParam();
  const auto field = Field("Data", c.Type, c.Columns, c.Flags);
  TFormPrintControl dialog(nullptr, TSinglePrintForm{}, field.get(), false, 1, 1, 3, 2);
  EXPECT_TRUE(dialog.TabDiagram->TabVisible());
  EXPECT_EQ(Entries(dialog.ComboPicture), c.Expected);
}

// "Window plot" is registered for the same type and column count as "Fancy plot", yet TwoColumns
// must not list it, as it cannot draw into a metafile. OneColumn and OneColumnRange differ in
// tfRange alone, which is what brings in "Range bars". The order of the entries counts, because
// other tests choose them by index.
INSTANTIATE_TEST_SUITE_P(
    Fields, PictureEntriesTest,
    testing::Values(
        PictureCase{"PackedArray", 17, 0, 0, {"Spline"}},
        PictureCase{"OneColumn", 3, 1, 0, {"Table", "Histogram"}},
        PictureCase{"OneColumnRange", 3, 1, tfRange, {"Table", "Histogram", "Range bars"}},
        PictureCase{"TwoColumns", 5, 2, 0, {"Table", "Spline", "Peaks", "Points", "Points+LS", "Fancy plot"}},
        PictureCase{"ThreeColumns", 4, 3, 0, {"Table", "Contours"}}),
    [](const testing::TestParamInfo<PictureCase>& p) { return std::string(p.param.Name); });

TEST_F(PrintControlTest, AGraphicEntryIsStoredAsStyle100WithThePluginsIdentifier) {
  const auto field = Field("Data", 5, 2);
  TSinglePrintForm item;
  item.FPictureStyle = PrintPluginPictureStyle;
  item.FPictureID = kPlot;
  TFormPrintControl dialog(nullptr, item, field.get(), false, 1, 1, 3, 2);
  EXPECT_EQ(Selected(dialog.ComboPicture), "Fancy plot");
  // Leaving the graphic and coming back makes the dialog set the identifier anew; without the
  // detour the test would pass on the stored value alone. The five built-in entries take indexes 0
  // to 4, so the graphic is at 5.
  dialog.ComboPicture->SetItemIndex(2);  // Peaks
  dialog.ComboPicture->Change();
  dialog.ComboPicture->SetItemIndex(5);
  dialog.ComboPicture->Change();
  dialog.BitOKClick(nullptr);
  EXPECT_EQ(dialog.PrintForm().FPictureStyle, PrintPluginPictureStyle);
  EXPECT_EQ(dialog.PrintForm().FPictureID, kPlot);
}

TEST_F(PrintControlTest, PeaksShowPeakLabelsWhichFollowTheContourSwitch) {
  const auto field = Field("Mass spectrum", 5, 2);
  TFormPrintControl dialog(nullptr, TSinglePrintForm{}, field.get(), false, 1, 1, 3, 2);
  dialog.Show();
  ShowPage(dialog, dialog.TabDiagram);
  dialog.ComboPicture->SetItemIndex(2);
  dialog.ComboPicture->Change();
  EXPECT_EQ(Selected(dialog.ComboPicture), "Peaks");
  EXPECT_TRUE(dialog.CheckLabels->Visible());
  EXPECT_FALSE(dialog.GroupContours->Visible());
  EXPECT_FALSE(dialog.GroupHisto->Visible());
  EXPECT_FALSE(dialog.RadioSpline->Visible());
  EXPECT_TRUE(dialog.IsModified());

  // CheckLabels and CheckContours are two views of the one option FShowContours, so a change to
  // either must reach the other. The clicks test one direction, SetChecked further down the other.
  Click(dialog.CheckLabels);
  EXPECT_TRUE(dialog.CheckLabels->Checked());
  EXPECT_TRUE(dialog.CheckContours->Checked());
  Click(dialog.CheckLabels);
  EXPECT_FALSE(dialog.CheckContours->Checked());
  // On the contour type the other box leads.
  dialog.ComboPicture->SetItemIndex(0);
  dialog.ComboPicture->Change();
  EXPECT_FALSE(dialog.CheckLabels->Visible());
  dialog.CheckContours->SetChecked(true);
  EXPECT_TRUE(dialog.CheckLabels->Checked());
  dialog.BitOKClick(nullptr);
  // The option is stored although the chosen type is entry 0 and CheckLabels is hidden by then:
  // hiding a box does not clear its value.
  EXPECT_TRUE(dialog.PrintForm().FShowContours);
  EXPECT_EQ(dialog.PrintForm().FPictureStyle, 0);
  dialog.Hide();
}

TEST_F(PrintControlTest, BondDistancesKeepTheirUnitInTheSign) {
  const auto field = Field("Structure", 1, 0);
  TSinglePrintForm item;
  // The sign carries the unit and the magnitude the distance: 20 shows as 20 per cents and -0.05
  // as 0.05 inches. OK has to put the sign back, or inches would be read as per cents the next
  // time.
  item.FRatio = 20;       // cyclic, per cents
  item.FRatio1 = -0.05f;  // acyclic, inches
  TFormPrintControl dialog(nullptr, item, field.get(), false, 1, 1, 3, 2);
  EXPECT_TRUE(dialog.TabStructure->TabVisible());
  EXPECT_DOUBLE_EQ(dialog.SpinCyclic->Value(), 20);
  EXPECT_EQ(dialog.RadioCyclic->Items()->Strings(dialog.RadioCyclic->ItemIndex()), "per cents(&4)");
  // The stored value is a float, and 0.05f widened to double is about 0.05000000075. That is
  // within 1e-9 of 0.05 but not equal to it.
  EXPECT_NEAR(dialog.SpinAcyclic->Value(), 0.05, 1e-9);
  EXPECT_EQ(dialog.RadioAcyclic->Items()->Strings(dialog.RadioAcyclic->ItemIndex()), "inches(&1)");
  dialog.BitOKClick(nullptr);
  EXPECT_FLOAT_EQ(dialog.PrintForm().FRatio, 20);
  EXPECT_FLOAT_EQ(dialog.PrintForm().FRatio1, -0.05f);
  EXPECT_FLOAT_EQ(dialog.PrintForm().FRatio2, 30);
}

TEST_F(PrintControlTest, AnUnknownStyleOpensOnTableAndOKStoresZero) {
  const auto field = Field("Values", 3, 2);
  TSinglePrintForm item;
  item.FPictureStyle = 7;
  TFormPrintControl dialog(nullptr, item, field.get(), false, 1, 1, 3, 2);
  EXPECT_EQ(Selected(dialog.ComboPicture), "Table");
  EXPECT_FALSE(dialog.CheckScale->Enabled());
  // Nothing was changed by hand, yet OK replaces the unknown 7 with the entry shown, so opening
  // the dialog and confirming it is enough to normalise the style.
  dialog.BitOKClick(nullptr);
  EXPECT_EQ(dialog.PrintForm().FPictureStyle, 0);
}

TEST_F(PrintControlTest, TheRecordNumberItemHasOnlyFontAndEffects) {
  // A null field stands for the record number, so the dialog has to work without reading a name,
  // type or flags from it.
  TFormPrintControl dialog(nullptr, TSinglePrintForm{}, nullptr, false, 1, 1, 3, 2);
  EXPECT_EQ(dialog.Caption(), "Numeration");
  EXPECT_TRUE(dialog.TabFont->TabVisible());
  EXPECT_TRUE(dialog.TabEffects->TabVisible());
  EXPECT_FALSE(dialog.TabDiagram->TabVisible());
  EXPECT_FALSE(dialog.TabStructure->TabVisible());
  EXPECT_FALSE(dialog.ComboRealStyle->Visible());
  EXPECT_FALSE(dialog.LabelRealStyle->Visible());
  EXPECT_FALSE(dialog.RadioAtomAssign->Visible());
}

TEST_F(PrintControlTest, EffectsFollowTheFieldAndOKWritesThem) {
  const auto field = Field("Melting point", 3, 0, tfAtomAssigned);
  TSinglePrintForm item;
  item.FRealStyle = 1;
  item.FAtomAssignePicture = 1;
  item.FIncludeFieldName = false;
  item.FFontName = "Times New Roman";
  item.FFontHeight = 24;
  item.FFontStyle.Include(fsBold);
  TFormPrintControl dialog(nullptr, item, field.get(), false, 1, 1, 3, 2);
  EXPECT_EQ(dialog.Caption(), "Melting point");
  EXPECT_TRUE(dialog.ComboRealStyle->Visible());
  EXPECT_EQ(Selected(dialog.ComboRealStyle), "1");
  EXPECT_TRUE(dialog.RadioAtomAssign->Visible());
  // The radio group runs against the stored value: FAtomAssignePicture 1 is entry 0, and choosing
  // entry 1 further down stores 0. The real style is translated too: a stored 1 shows as the text
  // "1", and entry 0 is stored as -2.
  EXPECT_EQ(dialog.RadioAtomAssign->ItemIndex(), 0);
  EXPECT_FALSE(dialog.RadioFieldAlignment->Enabled());
  EXPECT_FALSE(dialog.TabDiagram->TabVisible());
  dialog.Show();
  // The item starts without the field name, so this click turns the box on and with it the
  // alignment choice, which was disabled until now.
  Click(dialog.CheckFieldName);
  EXPECT_TRUE(dialog.RadioFieldAlignment->Enabled());
  dialog.ComboRealStyle->SetItemIndex(0);
  dialog.RadioAtomAssign->SetItemIndex(1);
  dialog.BitOKClick(nullptr);
  const TSinglePrintForm& out = dialog.PrintForm();
  EXPECT_EQ(out.FRealStyle, -2);
  EXPECT_EQ(out.FAtomAssignePicture, 0);
  EXPECT_TRUE(out.FIncludeFieldName);
  EXPECT_EQ(out.FFontName, "Times New Roman");
  EXPECT_EQ(out.FFontHeight, 24);
  EXPECT_TRUE(out.FFontStyle.Contains(fsBold));
  dialog.Hide();
}

TEST_F(PrintControlTest, APrintTableHidesFrameNameAndTransparencyAndOKForcesThem) {
  const auto field = Field("Name", 6, 0);
  TSinglePrintForm item;
  // All three options start at the opposite of what OK must store, so the checks at the end cannot
  // pass on values merely carried through.
  item.FHasBorder = true;
  item.FIncludeFieldName = true;
  item.FIsTransparent = false;
  TFormPrintControl dialog(nullptr, item, field.get(), true, 1, 1, 3, 2);
  EXPECT_FALSE(dialog.CheckBorder->Visible());
  EXPECT_FALSE(dialog.CheckFieldName->Visible());
  EXPECT_FALSE(dialog.CheckTransparent->Visible());
  EXPECT_TRUE(dialog.RadioFieldAlignment->Enabled());
  dialog.BitOKClick(nullptr);
  EXPECT_FALSE(dialog.PrintForm().FHasBorder);
  EXPECT_FALSE(dialog.PrintForm().FIncludeFieldName);
  EXPECT_TRUE(dialog.PrintForm().FIsTransparent);
}

TEST_F(PrintControlTest, CancelAnsweredNoKeepsEveryChange) {
  const auto field = Field("Structure", 1, 0);
  TSinglePrintForm item;
  item.FHasBorder = false;
  TFormPrintControl dialog(nullptr, item, field.get(), false, 1, 1, 3, 2);
  AnsiString question;
  bool stillOpen = false, borderKept = false, angleKept = false;
  // The callback runs inside ShowModal's loop. It queues each answer before the click that opens
  // the question, because the click does not return while a message box waits. What it sees goes
  // into locals, to be checked after the dialog has ended.
  OnNextModal([&](TForm* form) {
    auto* d = static_cast<TFormPrintControl*>(form);
    Click(d->CheckBorder);
    d->SpinAngle->SetValue(25);
    AnswerNextMessageBox(mrNo, &question);
    Click(d->BitCancel);
    ProcessEvents();
    stillOpen = d->Visible();
    borderKept = d->CheckBorder->Checked();
    angleKept = d->SpinAngle->Value() == 25;
    // The second Cancel, answered Yes, is what closes the dialog; without it ShowModal would not
    // return.
    AnswerNextMessageBox(mrYes);
    Click(d->BitCancel);
  });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  EXPECT_EQ(question, GetResString(4389));
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(borderKept);
  EXPECT_TRUE(angleKept);
}

TEST_F(PrintControlTest, CancelWithoutChangesClosesWithoutAsking) {
  const auto field = Field("Name", 6, 0);
  TFormPrintControl dialog(nullptr, TSinglePrintForm{}, field.get(), false, 1, 1, 3, 2);
  // No answer is queued here, since an unchanged dialog must not ask anything.
  OnNextModal([](TForm* form) { Click(static_cast<TFormPrintControl*>(form)->BitCancel); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
}

TEST_F(PrintControlTest, ThePreviewDrawsTheSampleStructureWithTheChosenOptions) {
  // The sample is copied before the dialog is built, so that it is in place whenever the dialog
  // loads it.
  std::filesystem::copy_file(ZARN_TESTSTR_TPL, folder.Name("teststr.tpl").c_str());
  const auto field = Field("Structure", 1, 0);
  TFormPrintControl dialog(nullptr, TSinglePrintForm{}, field.get(), false, 1, 1, 3, 2.5f);
  ASSERT_TRUE(dialog.HasSampleStructure());
  dialog.Show();
  ShowPage(dialog, dialog.TabStructure);
  ProcessEvents();
  ASSERT_NE(dialog.PreviewPicture(), nullptr);
  // The last four constructor arguments are the edges of the item in inches, and the metafile
  // counts hundredths of a millimetre. From 1 to 3 is 2 inches, or 2 * 2540 = 5080; from 1 to 2.5
  // is 1.5 inches, or 3810.
  EXPECT_EQ(dialog.PreviewPicture()->MMWidth(), 5080);
  EXPECT_EQ(dialog.PreviewPicture()->MMHeight(), 3810);
  // This has to be a copy, as the picture is made anew when an option changes and the old data is
  // then compared with the new.
  const std::string thin = dialog.PreviewPicture()->Data();
  dialog.SpinLineWidth->SetValue(0.03);
  ProcessEvents();
  EXPECT_NE(dialog.PreviewPicture()->Data(), thin);
  // Something dark is drawn on the white preview.
  const QImage image = Grab(dialog.PaintBox1);
  int dark = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) dark += qGray(image.pixel(x, y)) < 128;
  EXPECT_GT(dark, 50);
  GrabToPng(&dialog, ScreenshotPath("print_options_structure.png"));
  dialog.Hide();
}

TEST_F(PrintControlTest, WithoutTheSampleFileThePreviewIsEmpty) {
  const auto field = Field("Structure", 1, 0);
  TFormPrintControl dialog(nullptr, TSinglePrintForm{}, field.get(), false, 1, 1, 3, 2);
  EXPECT_FALSE(dialog.HasSampleStructure());
  dialog.Show();
  ShowPage(dialog, dialog.TabStructure);
  ProcessEvents();
  // Without the sample there is no picture at all, and the paint box must still be painted white.
  // The mask below drops the alpha byte, and every fourth pixel each way is enough to find a stray
  // mark.
  EXPECT_EQ(dialog.PreviewPicture(), nullptr);
  const QImage image = Grab(dialog.PaintBox1);
  for (int y = 0; y < image.height(); y += 4)
    for (int x = 0; x < image.width(); x += 4) ASSERT_EQ(image.pixel(x, y) & 0xFFFFFF, 0xFFFFFFu);
  dialog.Hide();
}

TEST_F(PrintControlTest, ScreenshotOfTheDiagramPage) {
  const auto field = Field("IR spectrum", 3, 2);
  TSinglePrintForm item;
  item.FPictureStyle = 1;
  TFormPrintControl dialog(nullptr, item, field.get(), false, 1, 1, 3, 2);
  dialog.Show();
  ShowPage(dialog, dialog.TabDiagram);
  ProcessEvents();
  EXPECT_FALSE(dialog.Image1->Picture()->Graphic() == nullptr);
  // The hint comes from the string table, so the test compares it with the resource and not with a
  // fixed wording.
  EXPECT_EQ(dialog.Image1->Hint(), GetResString(4366));
  GrabToPng(&dialog, ScreenshotPath("print_options_diagram.png"));
  dialog.Hide();
}

}  // namespace
