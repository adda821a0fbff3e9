// The query form's array and point-search pages: the grid and the plot window kept in step in
// every picture style, spectra dropped on the grid, arrays loaded from field-data files, the spline
// switch of packed arrays, the hand-over to the internal clipboard, the penalty presets and the
// saved array options.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/strtable.h"
#include "search/ui/queryservices.h"
#include "search/ui/tests/valuepagestest.h"
#include "spectra/contourspectrum.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

using namespace gui_test;

namespace {

using TTable = std::vector<std::vector<AnsiString>>;

// A list of the values, 1-based.
std::unique_ptr<TFloatListar> Floats(const std::vector<float>& Values) {
  auto list = std::make_unique<TFloatListar>(static_cast<uint32_t>(Values.size()));
  // The list is created at its full length and filled by index; the vector counts from 0 and the
  // list from 1.
  for (size_t i = 0; i < Values.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), Values[i]);
  return list;
}

// The fixture adds the steps the array tests share. The usual order is ChooseField, which sets up
// the page for a data type, then Fill, then Style, which plots what the grid holds at that moment.
// After a later Fill the tests call Style again to get a new plot.
class ArrayPage : public ValuePagesTest {
 protected:
  // The grid's data rows, as typed.
  void Fill(const TTable& Data) {
    TStringGrid* grid = form->StringGridSpectrum;
    // One row more than the data, because row 0 holds the headings.
    grid->SetRowCount(static_cast<int32_t>(Data.size()) + 1);
    for (size_t r = 0; r < Data.size(); ++r)
      for (size_t c = 0; c < Data[r].size(); ++c)
        grid->SetCells(static_cast<int32_t>(c), static_cast<int32_t>(r) + 1, Data[r][c]);
  }
  // The user's choice of a picture style by its caption.
  void Style(const AnsiString& Caption) {
    const int32_t index = form->ComboPicture->Items().IndexOf(Caption);
    // A missing caption gives -1. ASSERT_GE returns from this helper alone, so callers wrap the
    // call in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    ASSERT_GE(index, 0) << Caption;
    form->ComboPicture->SetItemIndex(index);
    // Setting ItemIndex in code does not raise OnChange in the VCL, so the handler is called
    // directly to act as the user's choice would.
    form->ComboPictureChange(form->ComboPicture);
  }
  TSpectrum* Plotted() const {
    TGlobalSpectrumWindow* plot = form->GlobalSpectrum;
    // The plot is checked for emptiness first, since an empty one has no main spectrum to return.
    // The pointer refers to the plot's own spectrum, so tests fetch it again after anything that
    // may replot.
    return plot->Count() > 0 ? plot->Spectrum(plot->MainSpectrumIndex()) : nullptr;
  }
  // A thumbnail holding a copy of the spectrum, as the tool panel shows one.
  TPaintData* Thumbnail(const TSpectrum& Spectrum) {
    // The form is passed as owner and destroys the thumbnail along with itself, so tests do not
    // delete it.
    auto* thumbnail = new TPaintData(form.get());
    thumbnail->SetParent(form->QueryArray);
    thumbnail->SetData(&Spectrum);
    return thumbnail;
  }
  // The item of the grid's popup menu with the tag, after a right click has opened the menu.
  TMenuItem* GridMenuItem(intptr_t Tag) {
    TStringGrid* grid = form->StringGridSpectrum;
    const TRect cell = grid->CellRect(0, 1);
    // The click lands in the middle of the first data cell, below the heading row.
    Click(grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2, mbRight);
    // The menu is closed before its items are searched, so that a test can pick or inspect an item
    // afterwards.
    grid->PopupMenu()->ClosePopup();
    TMenuItem* items = grid->PopupMenu()->Items();
    // Items are found by tag, so their position and caption can change without breaking the tests.
    // Submenus are not searched, and an unknown tag gives null.
    for (int32_t i = 0; i < items->Count(); ++i)
      if (items->Items(i)->Tag() == Tag) return items->Items(i);
    return nullptr;
  }
};

// ---- Grid and plot ----

struct TStyleCase {
  // Name becomes the suffix of the generated test, so it must be unique within the suite and made
  // of letters, digits or underscores.
  const char* Name;
  const char* Field;
  const char* Style;
  TTable Data;
  // The kind plotted; stAny: no plot.
  TSpectrumType Plotted;
};

// Each case runs the same test body on a fresh fixture, so no grid or plot carries over from one
// style to the next.
class PictureStyle : public ArrayPage, public ::testing::WithParamInterface<TStyleCase> {};

TEST_P(PictureStyle, PlotsTheGridInTheStylesKind) {
  const TStyleCase& c = GetParam();
  // The field comes first because the style must be found among the captions ComboPicture then
  // offers, and the data in each case has the number of columns of its field.
  ASSERT_NO_FATAL_FAILURE(ChooseField(c.Field));
  Fill(c.Data);
  ASSERT_NO_FATAL_FAILURE(Style(c.Style));
  // The plot window and the "&Inverse" box are expected even where the data cannot be plotted;
  // just the spectrum is absent in those cases.
  EXPECT_TRUE(form->GlobalSpectrum->Visible());
  EXPECT_TRUE(form->CheckInverseX->Visible());
  TSpectrum* plotted = Plotted();
  // Cases without a plot end here, since there is no spectrum whose kind could be compared.
  if (c.Plotted == stAny) {
    EXPECT_EQ(plotted, nullptr);
    return;
  }
  ASSERT_NE(plotted, nullptr);
  // Both the spectrum and the window have to report the kind, as the window keeps a graphic type
  // of its own.
  EXPECT_EQ(plotted->GraphicType(), c.Plotted);
  EXPECT_EQ(form->GlobalSpectrum->GraphicType(), c.Plotted);
  EXPECT_TRUE(form->GlobalSpectrum->XScaleAscendent());
  // Back to "None": the plot and "&Inverse" go.
  ASSERT_NO_FATAL_FAILURE(Style("None"));
  EXPECT_FALSE(form->GlobalSpectrum->Visible());
  EXPECT_FALSE(form->CheckInverseX->Visible());
}

const TTable ThreePoints = {{"100", "1"}, {"200", "3"}, {"300", "2"}};

// "Points" and "Points+LS" both expect stLSLine, so this table does not tell those two apart. The
// one-row cases show that a single point is not plotted in any style, and the last two that one
// bad or empty cell stops the whole plot although the other row is valid.
INSTANTIATE_TEST_SUITE_P(
    Styles, PictureStyle,
    ::testing::Values(
        TStyleCase{"Spline", "Spectrum", "Spline", ThreePoints, stSpline},
        TStyleCase{"Peaks", "Spectrum", "Peaks", ThreePoints, stPeak},
        TStyleCase{"Points", "Spectrum", "Points", ThreePoints, stLSLine},
        TStyleCase{"PointsLS", "Spectrum", "Points+LS", ThreePoints, stLSLine},
        TStyleCase{"Histogram", "Histogram", "Histogram", {{"1"}, {"2"}, {"2"}}, stHistogram},
        TStyleCase{"Contours", "Lines", "Contours", {{"100", "1", "10"}, {"200", "2", "5"}}, stContour},
        TStyleCase{"OneRowSpline", "Spectrum", "Spline", {{"100", "1"}}, stAny},
        TStyleCase{"OneRowPeaks", "Spectrum", "Peaks", {{"100", "1"}}, stAny},
        TStyleCase{"OneRowPoints", "Spectrum", "Points", {{"100", "1"}}, stAny},
        TStyleCase{"OneRowPointsLS", "Spectrum", "Points+LS", {{"100", "1"}}, stAny},
        TStyleCase{"OneRowHistogram", "Histogram", "Histogram", {{"1"}}, stAny},
        TStyleCase{"OneRowContours", "Lines", "Contours", {{"100", "1", "10"}}, stAny},
        TStyleCase{"ALetterInACell", "Spectrum", "Spline", {{"100", "1"}, {"200", "x3"}}, stAny},
        TStyleCase{"AnEmptyCell", "Spectrum", "Peaks", {{"100", "1"}, {"", "3"}}, stAny}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(ArrayPage, ACellWithALetterGivesNoPlotAndBecomesCurrent) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  TStringGrid* grid = form->StringGridSpectrum;
  Fill({{"100", "1"}, {"200", "x3"}, {"300", "2"}});
  ASSERT_NO_FATAL_FAILURE(Style("Spline"));
  EXPECT_EQ(Plotted(), nullptr);
  // The bad text stands in the second data row and second column, which is column 1, row 2 in the
  // grid because of the heading.
  EXPECT_EQ(grid->Col(), 1);
  EXPECT_EQ(grid->Row(), 2);
  // Mended, the grid plots; a cell spoiled and left keeps the plot and stays current.
  grid->SetCells(1, 2, "3");
  // Choosing the same style again makes the page read the corrected cells.
  ASSERT_NO_FATAL_FAILURE(Style("Spline"));
  ASSERT_NE(Plotted(), nullptr);
  grid->SetCol(0);
  grid->SetRow(3);
  grid->SetCells(0, 3, "three hundred");
  // Moving to row 1 is the attempt to leave the spoiled cell. The grid has to refuse it and stay
  // at column 0, row 3.
  grid->SetRow(1);
  EXPECT_EQ(grid->Row(), 3);
  EXPECT_EQ(grid->Col(), 0);
  ASSERT_NE(Plotted(), nullptr);
  // The third point still has its old x of 300, so the text "three hundred" did not reach the
  // plot.
  EXPECT_EQ(dynamic_cast<TSplineSpectrum*>(Plotted())->XData().GetData(3), 300.0f);
  // Mended and left, the cell replots.
  grid->SetCells(0, 3, "350");
  // With a valid number the same move succeeds, and leaving the cell is enough to replot: the
  // third x becomes 350 without another choice of style.
  grid->SetRow(1);
  EXPECT_EQ(grid->Row(), 1);
  ASSERT_NE(Plotted(), nullptr);
  EXPECT_EQ(dynamic_cast<TSplineSpectrum*>(Plotted())->XData().GetData(3), 350.0f);
}

TEST_F(ArrayPage, DeletingARowReplotsAndClearingAsksAndHidesThePlot) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  // The rows are added through the button so that its own handler runs; Fill alone would write to
  // the grid behind the page's back.
  for (int i = 0; i < 3; ++i) Click(form->BitAddRow);
  Fill({{"100", "1"}, {"200", "3"}, {"300", "2"}, {"400", "5"}});
  ASSERT_NO_FATAL_FAILURE(Style("Peaks"));
  // Row 2 is the second data row, the one with x = 200, which the expected rows below no longer
  // contain.
  form->StringGridSpectrum->SetRow(2);
  Click(form->BitDeleteRow);
  auto* peaks = dynamic_cast<TLineSpectrum*>(Plotted());
  ASSERT_NE(peaks, nullptr);
  // The plot has to shrink from four points to three together with the grid.
  EXPECT_EQ(peaks->XData().MaxIndex(), 3u);
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"100", "1"}, {"300", "2"}, {"400", "5"}}));
  // Answering No must keep everything: 4 rows are the heading and the three remaining data rows.
  boxes->Answer(mrNo);
  Click(form->BitClear);
  EXPECT_EQ(form->StringGridSpectrum->RowCount(), 4);
  boxes->Answer(mrYes);
  Click(form->BitClear);
  // Two identical texts show that the question was asked on each click, the refused one included.
  EXPECT_EQ(Texts(), std::vector<AnsiString>(2, "All data will be deleted from query. Really clear?"));
  // A cleared grid keeps one empty data row to type in.
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"", ""}}));
  EXPECT_EQ(form->GlobalSpectrum->Count(), 0);
  EXPECT_EQ(form->ComboPicture->ItemIndex(), 0);
  EXPECT_FALSE(form->GlobalSpectrum->Visible());
  EXPECT_FALSE(form->CheckInverseX->Visible());
  EXPECT_FALSE(form->BitClear->Enabled());
  EXPECT_FALSE(form->BitDeleteRow->Enabled());
}

TEST_F(ArrayPage, AContourSpectrumEditedInThePlotFillsThreeColumns) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Lines"));
  ASSERT_NO_FATAL_FAILURE(Style("Contours"));
  TContourSpectrum contour(0);
  // All values are exact binary fractions, so the cells can be compared as short decimal texts
  // such as "1720.5" and "8.25" without rounding noise.
  auto x = Floats({1650, 1720.5f}), i = Floats({0.5f, 1}), h = Floats({12, 8.25f});
  ASSERT_TRUE(contour.ChangeGraphics(x.get(), i.get(), h.get()));
  TGlobalSpectrumWindow* plot = form->GlobalSpectrum;
  // The plot is emptied before its graphic type is set and the new spectrum added, so the grid can
  // be filled from nothing but this contour.
  plot->Clear();
  plot->SetGraphicType(stContour);
  plot->AddSpectrum(&contour);
  // Calling OnEdit directly stands for the user finishing an edit in the plot window; this event
  // makes the page copy the plot into the grid.
  plot->OnEdit(plot);
  // The three lists become the columns in the order they were passed to ChangeGraphics.
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"1650", "0.5", "12"}, {"1720.5", "1", "8.25"}}));
  EXPECT_TRUE(form->BitClear->Enabled());
  EXPECT_TRUE(form->BitDeleteRow->Enabled());
  // A plot emptied in the window empties the grid.
  plot->Clear();
  // The event must also work with no spectrum in the plot, which has to leave one empty row and
  // disable the clear button.
  plot->OnEdit(plot);
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"", "", ""}}));
  EXPECT_FALSE(form->BitClear->Enabled());
}

TEST_F(ArrayPage, ThumbnailsAreTakenOnlyByAGridOfTheirColumns) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Histogram"));
  THistogramSpectrum histogram(0);
  auto values = Floats({1.5f, 2, 2.25f});
  ASSERT_TRUE(histogram.ChangeGraphics(values.get()));
  TSplineSpectrum spline(0);
  auto x = Floats({1, 2, 3}), y = Floats({4, 5, 6});
  ASSERT_TRUE(spline.ChangeGraphics(x.get(), y.get(), nullptr, nullptr, nullptr, 0));
  TPaintData* splineThumb = Thumbnail(spline);
  TPaintData* histogramThumb = Thumbnail(histogram);
  // It starts as true, so the refusal below has to come from the handler and cannot be a leftover
  // default.
  bool accepted = true;
  form->StringGridSpectrum->OnDragOver(form->StringGridSpectrum, splineThumb, 5, 5, dsDragMove, accepted);
  EXPECT_FALSE(accepted);
  // The drop is sent although the drag was refused, to check that the drop handler tests the
  // columns itself and leaves the grid alone.
  form->StringGridSpectrum->OnDragDrop(form->StringGridSpectrum, splineThumb, 5, 5);
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{""}}));
  // The flag is still false from the refused spline, so here the handler has to set it to true.
  form->StringGridSpectrum->OnDragOver(form->StringGridSpectrum, histogramThumb, 5, 5, dsDragMove, accepted);
  EXPECT_TRUE(accepted);
  form->StringGridSpectrum->OnDragDrop(form->StringGridSpectrum, histogramThumb, 5, 5);
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"1.5"}, {"2"}, {"2.25"}}));
  // The drop also selects the picture style that fits the dropped spectrum and plots it, without a
  // call to Style.
  EXPECT_EQ(form->ComboPicture->Text(), "Histogram");
  ASSERT_NE(dynamic_cast<THistogramSpectrum*>(Plotted()), nullptr);
  EXPECT_TRUE(form->BitClear->Enabled());

  // A two-column grid takes the spline and refuses the histogram.
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  // The flag was left true by the accepted histogram, so the false expected next again has to be
  // set by the handler.
  form->StringGridSpectrum->OnDragOver(form->StringGridSpectrum, histogramThumb, 5, 5, dsDragMove, accepted);
  EXPECT_FALSE(accepted);
  form->StringGridSpectrum->OnDragDrop(form->StringGridSpectrum, splineThumb, 5, 5);
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"1", "4"}, {"2", "5"}, {"3", "6"}}));
  EXPECT_EQ(form->ComboPicture->Text(), "Spline");
}

TEST_F(ArrayPage, LoadArrayFillsTheGridFromAFieldDataFile) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  // The file is written and queued as the dialog's answer before the menu item is picked, because
  // the dialog opens inside the item's handler.
  Choose(folder.Write("spectrum.asc", "10 0.5\r\n20 0.75\r\n30 0.25\r\n"));
  TMenuItem* load = GridMenuItem(1);
  ASSERT_NE(load, nullptr);
  EXPECT_EQ(load->Caption(), "&Load array...");
  PickMenuItem(load);
  // Each line of the file becomes one data row with its two numbers in the two columns, and the
  // earlier empty row is replaced.
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"10", "0.5"}, {"20", "0.75"}, {"30", "0.25"}}));
  EXPECT_TRUE(form->BitClear->Enabled());
  EXPECT_TRUE(form->BitDeleteRow->Enabled());
  // The "Load" button does the same; a cancelled dialog changes nothing.
  Choose(folder.Write("two.asc", "1 2\r\n3 4\r\n"));
  Click(form->BitLoad);
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"1", "2"}, {"3", "4"}}));
  // An empty file name plays the part of a cancelled dialog.
  Choose("");
  Click(form->BitLoad);
  // 3 rows are the heading and the two rows loaded before, so the cancelled load changed nothing.
  EXPECT_EQ(form->StringGridSpectrum->RowCount(), 3);
}

TEST_F(ArrayPage, AFileLoadedInThePlotBecomesThePlotAndTheGrid) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  ASSERT_NO_FATAL_FAILURE(Style("Peaks"));
  // The plot window's "Load" item (the ninth of its menu).
  TMenuItem* load = form->GlobalSpectrum->PopupMenu()->Items()->Items(8);
  Choose(folder.Write("spectrum.asc", "10 0.5\r\n20 0.75\r\n30 0.25\r\n"));
  PickMenuItem(load);
  // The loaded data takes the style already chosen: under "Peaks" it must arrive as a
  // TLineSpectrum.
  auto* peaks = dynamic_cast<TLineSpectrum*>(Plotted());
  ASSERT_NE(peaks, nullptr);
  EXPECT_EQ(peaks->XData().MaxIndex(), 3u);
  // Loading inside the plot window has to pass the data on to the grid, the reverse of the usual
  // direction.
  EXPECT_EQ(Rows(form->StringGridSpectrum), (TTable{{"10", "0.5"}, {"20", "0.75"}, {"30", "0.25"}}));
  EXPECT_TRUE(form->BitClear->Enabled());
  // A cancelled dialog keeps plot and grid.
  Choose("");
  PickMenuItem(load);
  // 4 rows are the heading and three points, and the count of 1 below shows that no second
  // spectrum was added.
  EXPECT_EQ(form->StringGridSpectrum->RowCount(), 4);
  EXPECT_EQ(form->GlobalSpectrum->Count(), 1);
}

TEST_F(ArrayPage, APackedArrayKeepsTheSplineSwitchOnWithAHint) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Packed"));
  // The switch has to be on before the click; otherwise the click would turn it on and the test
  // would prove nothing.
  ASSERT_TRUE(form->CheckSplineX->Checked());
  // The hint is emptied first, so the text found afterwards must have been set by this click.
  Application->SetHint("");
  Click(form->CheckSplineX);
  // The click itself clears the box, and the handler has to set it again.
  EXPECT_TRUE(form->CheckSplineX->Checked());
  EXPECT_EQ(Application->Hint(), "Spline search must be applied to the datatype");
  // The page shows RadioBaseline while spline search is on and RadioMatchType while it is off,
  // never both in the states checked here.
  EXPECT_TRUE(form->RadioBaseline->Visible());
  EXPECT_FALSE(form->RadioMatchType->Visible());
  EXPECT_TRUE(form->CheckAutoScale->Enabled());
  // A two-column array may switch it off.
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  // This single click has to switch spline search off, so the box must still be checked after the
  // change of field.
  Click(form->CheckSplineX);
  EXPECT_FALSE(form->CheckSplineX->Checked());
  EXPECT_TRUE(form->RadioMatchType->Visible());
  EXPECT_FALSE(form->RadioBaseline->Visible());
  EXPECT_TRUE(form->StringGridDeviations->Enabled());
  EXPECT_FALSE(form->CheckAutoScale->Enabled());
}

TEST_F(ArrayPage, AddToCashIsOfferedAboveTenRowsAndHandsOverACopy) {
  std::vector<std::unique_ptr<TSpectrum>> cash;
  // The callback receives a reference to the plotted spectrum and stores a clone, so the stored
  // one stays valid when the plot is replaced by the later style changes.
  RegisterSpectrumCash([&](const TSpectrum& Spectrum) { cash.push_back(Spectrum.Clone()); });
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  TTable data;
  // Nine data rows and the heading make 10 grid rows, the largest count at which the item is still
  // disabled. The second column holds values from 0 to 3.
  for (int i = 1; i <= 9; ++i) data.push_back({std::to_string(i * 100), std::to_string(i % 4)});
  Fill(data);
  ASSERT_NO_FATAL_FAILURE(Style("Spline"));
  TMenuItem* add = GridMenuItem(35);
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add->Caption(), "&Add to cash");
  EXPECT_FALSE(add->Enabled()) << "10 rows";
  // The tenth data row brings the grid to 11 rows. Its 7 occurs nowhere else in the data, so
  // finding it as the tenth y value proves that the last row was handed over.
  data.push_back({"1000", "7"});
  Fill(data);
  ASSERT_NO_FATAL_FAILURE(Style("Spline"));
  // The item is looked up again because the right click opens the menu, and its enabled state is
  // to be read as of that opening.
  add = GridMenuItem(35);
  EXPECT_TRUE(add->Enabled()) << "11 rows";
  PickMenuItem(add);
  ASSERT_EQ(cash.size(), 1u);
  auto* copy = dynamic_cast<TSplineSpectrum*>(cash[0].get());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(static_cast<TSpectrum*>(copy), Plotted());
  // 10 points, not 11: the heading counts towards the row limit but is not part of the spectrum.
  EXPECT_EQ(copy->XData().MaxIndex(), 10u);
  EXPECT_EQ(copy->YData().GetData(10), 7.0f);
  // Without a picture style, or without a clipboard, it is not offered.
  ASSERT_NO_FATAL_FAILURE(Style("None"));
  // The grid still has its 11 rows here, so it is the missing style that disables the item.
  EXPECT_FALSE(GridMenuItem(35)->Enabled());
  ASSERT_NO_FATAL_FAILURE(Style("Spline"));
  // Registering nullptr removes the receiver. Rows and style are both in order at this point, so
  // its absence is the one reason left for the item to be disabled.
  RegisterSpectrumCash(nullptr);
  EXPECT_FALSE(GridMenuItem(35)->Enabled());
}

// ---- The point-search page ----

struct TPresetCase {
  const char* Name;
  const char* Field;
  // The position of the button within RadioIRPenalty, counted from 0.
  int32_t Button;
  std::vector<AnsiString> Row;
};

class PenaltyPreset : public ValuePagesTest, public ::testing::WithParamInterface<TPresetCase> {};

TEST_P(PenaltyPreset, WritesItsPenalties) {
  const TPresetCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(ChooseField(c.Field));
  EXPECT_FALSE(form->RadioIRPenalty->Enabled());
  // Each cell first gets "7", a value no preset writes, so a column the preset missed would show
  // up in the comparison.
  for (int32_t k = 0; k < form->StringPeaksPenalties->ColCount(); ++k)
    form->StringPeaksPenalties->SetCells(k, 1, "7");
  // The presets stay disabled until the suggestion box is checked, so this click has to come
  // before the one on a preset button.
  Click(form->CheckSuggestPenalty);
  ASSERT_TRUE(form->RadioIRPenalty->Enabled());
  Click(form->RadioIRPenalty->Buttons(c.Button));
  EXPECT_EQ(Rows(form->StringPeaksPenalties), (TTable{c.Row}));
  EXPECT_TRUE(boxes->Requests().empty());
}

// The last case uses the same button as "MS9999" on a grid with one column: of the pair "0.1" and
// "10000" just the first is written, and no message appears.
INSTANTIATE_TEST_SUITE_P(Presets, PenaltyPreset,
                         ::testing::Values(TPresetCase{"IR", "Spectrum", 0, {"1000", "10"}},
                                           TPresetCase{"ProtonNMR", "Spectrum", 1, {"50", "10"}},
                                           TPresetCase{"CarbonNMR", "Spectrum", 2, {"500", "10"}},
                                           TPresetCase{"MS999", "Spectrum", 3, {"0.1", "1000"}},
                                           TPresetCase{"MS9999", "Spectrum", 4, {"0.1", "10000"}},
                                           TPresetCase{"Default", "Spectrum", 5, {"Max-Min", "Max-Min"}},
                                           TPresetCase{"MS9999OnOneColumn", "Histogram", 4, {"0.1"}}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(ValuePagesTest, CheckingSuggestAppliesTheChosenPresetAndThreeColumnsRefuse) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  // The preset is chosen while the group is still disabled. Checking the box must then apply it at
  // once, giving the "50" and "10" of button 1.
  form->RadioIRPenalty->SetItemIndex(1);
  Click(form->CheckSuggestPenalty);
  EXPECT_EQ(Rows(form->StringPeaksPenalties), (TTable{{"50", "10"}}));
  // The second click unchecks the box again, and the presets are disabled with it.
  Click(form->CheckSuggestPenalty);
  EXPECT_FALSE(form->RadioIRPenalty->Enabled());

  ASSERT_NO_FATAL_FAILURE(ChooseField("Lines"));
  Click(form->CheckSuggestPenalty);
  EXPECT_EQ(Texts(),
            std::vector<AnsiString>{"Penalties can be suggested only for two-dimensional peak tables"});
  // After the refusal the penalties must still read "Max-Min" in all three columns.
  EXPECT_EQ(Rows(form->StringPeaksPenalties), (TTable{{"Max-Min", "Max-Min", "Max-Min"}}));
}

TEST_F(ValuePagesTest, PeakRowsAreAddedDeletedAndClearedWithoutAQuestion) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  form->StringPeaks->SetCells(0, 1, "1715");
  Click(form->BitAddPeak);
  form->StringPeaks->SetCells(0, 2, "2950");
  EXPECT_TRUE(form->BitClearPeak->Enabled());
  EXPECT_TRUE(form->BitDeletePeak->Enabled());
  // Row 1 is the first peak; deleting it has to move 2950 up into its place.
  form->StringPeaks->SetRow(1);
  Click(form->BitDeletePeak);
  EXPECT_EQ(Rows(form->StringPeaks), (TTable{{"2950", ""}}));
  Click(form->BitAddPeak);
  Click(form->BitClearPeak);
  // Clearing peaks goes ahead without a confirmation, unlike clearing the array grid, so no
  // message box may have been requested up to here.
  EXPECT_TRUE(boxes->Requests().empty());
  // One empty row remains, and adding is still possible while clearing and deleting are not.
  EXPECT_EQ(Rows(form->StringPeaks), (TTable{{"", ""}}));
  EXPECT_FALSE(form->BitClearPeak->Enabled());
  EXPECT_FALSE(form->BitDeletePeak->Enabled());
  EXPECT_TRUE(form->BitAddPeak->Enabled());
  // "Load" fills the peaks from a field-data file.
  Choose(folder.Write("peaks.asc", "1715 0.9\r\n2950 0.4\r\n"));
  Click(form->BitLoadPeaks);
  EXPECT_EQ(Rows(form->StringPeaks), (TTable{{"1715", "0.9"}, {"2950", "0.4"}}));
  EXPECT_TRUE(form->BitClearPeak->Enabled());
}

TEST_F(ValuePagesTest, ArrayOptionsRoundTripThroughTheSettings) {
  ASSERT_NO_FATAL_FAILURE(ChooseField("Spectrum"));
  // The test changes the controls, saves, builds a new form and expects the same values there. It
  // would miss an option whose chosen value equals its default.
  form->rxHamilton->SetValue(70);
  Click(form->CheckHamiltonSort);
  Click(form->CheckInverseX);
  Click(form->CheckAutoScale);
  form->RadioMatchType->SetItemIndex(0);
  form->RadioBaseline->SetItemIndex(2);
  form->rxSpinPercentPoints->SetValue(30);
  // CheckAutoScale was toggled from whatever state the field gave it, so the result is read here,
  // before MakeForm replaces the form that holds it.
  const bool autoscale = form->CheckAutoScale->Checked();
  Click(form->BitArraySaveOptions);
  // The new form has no link to the old controls, so the values checked below have to come from
  // the saved settings.
  MakeForm();
  EXPECT_EQ(form->rxHamilton->Value(), 70);
  EXPECT_TRUE(form->CheckHamiltonSort->Checked());
  EXPECT_TRUE(form->CheckInverseX->Checked());
  EXPECT_EQ(form->CheckAutoScale->Checked(), autoscale);
  EXPECT_EQ(form->RadioMatchType->ItemIndex(), 0);
  EXPECT_EQ(form->RadioBaseline->ItemIndex(), 2);
  EXPECT_EQ(form->rxSpinPercentPoints->Value(), 30);
}

}  // namespace
