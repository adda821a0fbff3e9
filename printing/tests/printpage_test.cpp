// Pages of a print form or print table: the page size from the printer, the cells that records
// fill by rows and by columns, the record numbers, the header band, the border and the grid of a
// table, one record over the whole page, and the engine's own record left alone.
#include "printing/printpage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/metatext.h"
#include "core/undef.h"
#include "platform/rtl/sysutils.h"
#include "printing/tests/emfrecords.h"
#include "printing/tests/printfixture.h"
#include "records/fullentrycontent.h"

namespace {

// kPoints is not registered by the fixture. The failure test declares it in a database of its own.
constexpr int32_t kName = 5001, kCount = 5002, kPoints = 5003;

// Converts inches to units of 0.01 mm, so 0.5 inch gives 1270. Rounding matters because a product
// such as 21.0 / 2.54 x 2540 may fall just below 21000 and would be cut to 20999.
int32_t Units(double Inches) {
  return static_cast<int32_t>(Round(Inches * 2540));
}

// Provides 14 numbered records whose texts tell which record landed in which cell. Tests render
// one page, find a text and turn its position back into a row and column with CellOf.
class PageTest : public testing::Test {
 protected:
  void SetUp() override {
    d.Field("Name", ftv::ANSIString, kName).Field("Count", ftv::Integer, kCount);
    // Fourteen records are two more than the twelve cells of the form, so a second page is partly
    // filled.
    d.Records(14, [&](TFullEntryContent& c, int32_t k) {
      d.Value(c, kName)->FS[0] = "record " + std::to_string(k);
      d.Value(c, kCount)->FL[0] = k;
    });
  }
  // A 3 x 4 form with one item, no border and no header.
  static void Form(TPrintFormDescription& F, const TSinglePrintForm& Item) {
    F.NumberColumns = 3;
    F.NumberRows = 4;
    F.SetData(1, Item);
  }
  static TSinglePrintForm Plain(int32_t FieldID) {
    TSinglePrintForm item = Item(FieldID, 0, 0, 100, 40);
    item.FHasBorder = false;
    item.FIncludeFieldName = false;
    return item;
  }
  // Records are those of the requested page and not of the whole run, so page 2 gets {13, 14}. If
  // no page is made, the result is an empty string and no failure is reported here.
  std::string Render(TPrintFormDescription& F, std::initializer_list<int32_t> Records, int32_t PageNo,
                     bool Single = false) {
    const auto list = RecordList(Records);
    const std::unique_ptr<TMetafile> page =
        RenderPrintFormMetafile(nullptr, &doc, list.get(), &F, PageNo, Single);
    return page ? page->Data() : std::string();
  }
  // The cell of item 1 whose box holds the text's reference point; (0, 0) when none does.
  static std::pair<int32_t, int32_t> CellOf(const TPrintFormDescription& F, const TEmfText& Text) {
    // Rows and columns count from 1, so (0, 0) cannot be mistaken for a cell. The first box that
    // contains the point wins.
    for (int32_t r = 1; r <= F.NumberRows; ++r)
      for (int32_t c = 1; c <= F.NumberColumns; ++c) {
        float L, T, R, B;
        F.CalculatePictureRect(L, T, R, B, 0, r, c, 1);
        // The box comes in inches and the text position in 0.01 mm, so the box is converted before
        // the comparison.
        if (InchRectToMetric(L, T, R, B).Contains({Text.X, Text.Y})) return {r, c};
      }
    return {0, 0};
  }

  TTestPrintServices services;
  TPrintDatabase d;
  TTestPrintDocument doc{&d.db};
};

struct TSizeCase {
  const char* Name;
  double PaperWidth, PaperHeight;
  TPrinterOrientation Orientation;
  int32_t Width, Height;  // of the page, 0.01 mm
};

class PageSizeTest : public PageTest, public testing::WithParamInterface<TSizeCase> {};

// The page follows the printer's orientation, whatever the sizes it reports.
TEST_P(PageSizeTest, PageTakesThePrintersOrientation) {
  const TSizeCase& c = GetParam();
  // Paper size and orientation are set independently, so a portrait printer may report 297 x 210.
  // The page must then swap the sides to 21000 x 29700.
  Printer()->SetPaperSizeMM(c.PaperWidth, c.PaperHeight);
  Printer()->SetOrientation(c.Orientation);
  TPrintFormDescription F;
  Form(F, Plain(kName));
  const TEmfRecords emf(Render(F, {1}, 1));
  // The tolerance of 30 units is 0.3 mm.
  EXPECT_NEAR(emf.Header.Frame.Right - emf.Header.Frame.Left, c.Width, 30);
  EXPECT_NEAR(emf.Header.Frame.Bottom - emf.Header.Frame.Top, c.Height, 30);
}

// Combines both orientations with sizes that agree with them and sizes that contradict them. The
// case names become part of the test names, so they may hold letters, digits and underscores but
// no blanks.
INSTANTIATE_TEST_SUITE_P(
    Printers, PageSizeTest,
    testing::Values(TSizeCase{"PortraitA4", 210, 297, poPortrait, 21000, 29700},
                    TSizeCase{"PortraitReportingWide", 297, 210, poPortrait, 21000, 29700},
                    TSizeCase{"LandscapeA4", 210, 297, poLandscape, 29700, 21000},
                    TSizeCase{"LandscapeReportingHigh", 297, 210, poLandscape, 29700, 21000}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST_F(PageTest, RecordsFillTheCellsByRowsOrByColumns) {
  for (const bool rows : {true, false}) {
    TPrintFormDescription F;
    Form(F, Plain(kName));
    F.IsRowFilling = rows;
    // The records are the remainder of a 14-record run. They must start at the first cell of page
    // 2 and not continue at a thirteenth position.
    const TEmfRecords emf(Render(F, {13, 14}, 2));
    ASSERT_TRUE(emf.Find("record 13") && emf.Find("record 14")) << rows;
    EXPECT_EQ(CellOf(F, *emf.Find("record 13")), std::make_pair(1, 1)) << rows;
    // Filling by rows puts the second record in the next column, filling by columns puts it in the
    // next row.
    EXPECT_EQ(CellOf(F, *emf.Find("record 14")), rows ? std::make_pair(1, 2) : std::make_pair(2, 1)) << rows;
    int records = 0;
    // A result of 0 from rfind with position 0 means that the text begins with the word, so other
    // texts are not counted.
    for (const auto& t : emf.Texts) records += t.Text.rfind("record", 0) == 0 ? 1 : 0;
    EXPECT_EQ(records, 2) << "the other ten cells stay empty";
  }
}

TEST_F(PageTest, RecordNumberItemCountsTheCellsOfThePrintRun) {
  for (const bool rows : {true, false}) {
    TPrintFormDescription F;
    // Field ID 0 makes an item that prints the running number instead of a field.
    Form(F, Plain(0));
    F.IsRowFilling = rows;
    const TEmfRecords emf(Render(F, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 2));
    // Page 1 accounts for 12 cells. Row 2, column 3 is cell 3 + 3 = 6 by rows, giving 18, and cell
    // 2 x 4 + 2 = 10 by columns, giving 22.
    const char* expected = rows ? "18" : "22";
    ASSERT_NE(emf.Find(expected), nullptr) << rows;
    EXPECT_EQ(CellOf(F, *emf.Find(expected)), std::make_pair(2, 3)) << rows;
    EXPECT_EQ(emf.Texts.size(), 12u) << rows;
  }
}

TEST_F(PageTest, AReadFailureLeavesItsCellEmptyAndTheNextRecordTakesTheNextCell) {
  TPrintFormDescription F;
  Form(F, Plain(kName));
  // There is no record 99. Cells follow the position in the list and not the number of successful
  // reads, so record 2, third in the list, stands in the third cell.
  const TEmfRecords emf(Render(F, {1, 99, 2}, 1));
  ASSERT_NE(emf.Find("record 2"), nullptr);
  EXPECT_EQ(CellOf(F, *emf.Find("record 2")), std::make_pair(1, 3));
}

struct TBandCase {
  const char* Name;
  bool Header, PageNumbers, DateTime;
  const char* Band;  // the band's text; "" when there is no band
};

class PageBandTest : public PageTest, public testing::WithParamInterface<TBandCase> {};

// The header band takes the top 0.5 inch under the top margin and moves everything below it.
TEST_P(PageBandTest, HeaderPageNumbersOrDateMoveTheCellsDown) {
  const TBandCase& c = GetParam();
  TPrintFormDescription F;
  Form(F, Plain(kName));
  // The border is recorded as one polyline around the cell area, so its top edge shows whether the
  // band has moved the cells.
  F.HasBorder = true;
  F.HasHeader = c.Header;
  F.HasPageNumbers = c.PageNumbers;
  F.HasDateTime = c.DateTime;
  const TEmfRecords emf(Render(F, {1}, 2));
  ASSERT_EQ(emf.Polylines.size(), 1u);
  // The band is 0.5 inch high, which is 1270 units. Without a band the frame starts directly at
  // the top margin.
  const int32_t top = Units(F.TopMargin) + (std::string(c.Band).empty() ? 0 : 1270);
  // The frame runs clockwise from the top left and repeats its first point to close. The sizes are
  // those of a portrait A4 page, 21.0 x 29.7 cm, turned into inches.
  const std::vector<TPoint> frame{{Units(F.LeftMargin), top},
                                  {Units(21.0 / 2.54 - F.RightMargin), top},
                                  {Units(21.0 / 2.54 - F.RightMargin), Units(29.7 / 2.54 - F.BottomMargin)},
                                  {Units(F.LeftMargin), Units(29.7 / 2.54 - F.BottomMargin)},
                                  {Units(F.LeftMargin), top}};
  EXPECT_EQ(emf.Polylines[0], frame);
  if (std::string(c.Band).empty()) {
    EXPECT_FALSE(emf.Holds("band"));
    return;
  }
  ASSERT_NE(emf.Find(c.Band), nullptr);
  // The band spans the width between the margins and ends exactly where the frame begins.
  EXPECT_EQ(services.BandBox, (TRect{Units(F.LeftMargin), Units(F.TopMargin),
                                     Units(21.0 / 2.54 - F.RightMargin), Units(F.TopMargin) + 1270}));
}

// The expected text has three parts divided by bars: header, date and page number. An unused part
// stays empty but keeps its bar, and the -2- comes from rendering page 2.
INSTANTIATE_TEST_SUITE_P(Bands, PageBandTest,
                         testing::Values(TBandCase{"None", false, false, false, ""},
                                         TBandCase{"Header", true, false, false, "band reactions||"},
                                         TBandCase{"PageNumbers", false, true, false, "band ||-2-"},
                                         TBandCase{"DateTime", false, false, true, "band |date|"}),
                         [](const auto& c) { return std::string(c.param.Name); });

TEST_F(PageTest, PrintTableDrawsItsGridAndItalicCaptionsOnce) {
  TPrintFormDescription F;
  F.IsTable = true;
  F.NumberColumns = 2;
  F.NumberRows = 3;
  F.HasBorder = true;
  // Table items are given widths but no height, and the table must still lay out its rows.
  F.SetData(1, Item(kName, 0, 0, 100, 0));
  F.SetData(2, Item(kCount, 0, 0, 50, 0));
  ASSERT_TRUE(F.IsTable);
  // Six records fill the two blocks of three rows completely.
  const TEmfRecords emf(Render(F, {1, 2, 3, 4, 5, 6}, 1));
  int horizontal = 0, vertical = 0;
  for (const auto& l : emf.Lines) {
    // Comparing the other coordinate as well leaves out lines of no length, which would otherwise
    // count as both kinds.
    horizontal += l.Y1 == l.Y2 && l.X1 != l.X2 ? 1 : 0;
    vertical += l.X1 == l.X2 && l.Y1 != l.Y2 ? 1 : 0;
  }
  // Each of the two blocks has one caption row and three record rows, and four rows need five
  // lines. Two fields need three vertical lines in each block.
  EXPECT_EQ(horizontal, 2 * (3 + 2));
  EXPECT_EQ(vertical, 2 * (2 + 1));
  // The captions appear once per block, not once per record.
  EXPECT_EQ(emf.Count("Name"), 2);
  EXPECT_EQ(emf.Count("Count"), 2);
  for (const auto& t : emf.Texts)
    if (t.Text == "Name" || t.Text == "Count") {
      EXPECT_TRUE(t.Italic) << t.Text;
      // A caption must lie inside some area filled with white, the colour 0xFFFFFF.
      const bool onWhite = std::any_of(emf.Fills.begin(), emf.Fills.end(), [&](const auto& f) {
        return f.second == 0xFFFFFF && f.first.Contains({t.X, t.Y});
      });
      EXPECT_TRUE(onWhite) << t.Text;
    }
  for (const char* value : {"record 1", "record 6", "6"}) EXPECT_NE(emf.Find(value), nullptr) << value;
}

// An item whose field was deleted prints nothing, and its table column has an empty caption.
TEST_F(PageTest, AnItemOfADeletedFieldIsNotDrawn) {
  TPrintFormDescription table;
  table.IsTable = true;
  table.NumberColumns = 1;
  table.NumberRows = 2;
  table.SetData(1, Item(kName, 0, 0, 100, 0));
  // No field is registered under 9999, which stands in for the deleted one.
  table.SetData(2, Item(9999, 0, 0, 100, 0));
  const TEmfRecords emf(Render(table, {1, 2}, 1));
  EXPECT_EQ(emf.Count("Name"), 1);
  EXPECT_NE(emf.Find("record 2"), nullptr);
  // Checking each text on the page also catches a stray caption or value from the second column,
  // not just a wrong count of Name.
  for (const auto& t : emf.Texts) EXPECT_TRUE(t.Text == "Name" || t.Text.rfind("record", 0) == 0) << t.Text;
}

TEST_F(PageTest, ItemsWithoutSizeLeaveOnlyThePageDecorations) {
  TPrintFormDescription F;
  TSinglePrintForm flat = Plain(kName);
  // An item without height has nothing to draw, so three records leave one frame and one page
  // number text.
  flat.H = 0;
  Form(F, flat);
  F.HasBorder = true;
  F.HasPageNumbers = true;
  const TEmfRecords emf(Render(F, {1, 2, 3}, 1));
  EXPECT_EQ(emf.Polylines.size(), 1u);
  ASSERT_EQ(emf.Texts.size(), 1u);
  EXPECT_EQ(emf.Texts[0].Text, "band ||-1-");
}

TEST_F(PageTest, SingleRecordFillsThePageAndTheFormKeepsItsCells) {
  TPrintFormDescription F;
  Form(F, Plain(kName));
  const TEmfRecords emf(Render(F, {5}, 1, true));
  // The page is laid out as one cell, but the caller's form must come back with its 3 x 4 cells.
  EXPECT_EQ(F.NumberColumns, 3);
  EXPECT_EQ(F.NumberRows, 4);
  ASSERT_NE(emf.Find("record 5"), nullptr);
  // The form still describes 3 x 4 cells, so a copy with a single cell is needed to compute where
  // the record should lie.
  TPrintFormDescription one;
  one.AssignTo(F);
  one.NumberColumns = one.NumberRows = 1;
  EXPECT_EQ(CellOf(one, *emf.Find("record 5")), std::make_pair(1, 1));
  float L, T, R, B;
  one.CalculatePictureRect(L, T, R, B, 0, 1, 1, 1);
  // A4 is about 8.27 inches wide, so one of three columns could not reach 2.8 inches. More than 5
  // inches requires the single cell.
  EXPECT_GT(R - L, 5.0f) << "one cell spans the page's width";
}

TEST_F(PageTest, AFailureGivesNoPageAndStillRestoresTheCells) {
  TPrintDatabase arrays;
  arrays.Field("Points", ftv::Real, kPoints, 2);
  arrays.Records(1, [&](TFullEntryContent& c, int32_t) {
    TSingleEntry* v = arrays.Value(c, kPoints);
    for (int r = 1; r <= 3; ++r) {
      v->AddEmptyRow();
      v->SetPropValue(r, 1, "", static_cast<float>(r));
      v->SetPropValue(r, 2, "", static_cast<float>(r * r));
    }
  });
  TTestPrintDocument failing(&arrays.db);
  // The exception is thrown in the middle of the rendering and must not reach the caller, who gets
  // a null page instead.
  failing.OnSpectrumView = [](int32_t, TPrintSpectrumView&) -> bool { throw std::runtime_error("view"); };
  TPrintFormDescription F;
  TSinglePrintForm diagram = Plain(kPoints);
  // Style 1 with two columns makes the item a diagram, which is what leads to the OnSpectrumView
  // call.
  diagram.FPictureStyle = 1;
  Form(F, diagram);
  const auto list = RecordList({1});
  EXPECT_EQ(RenderPrintFormMetafile(nullptr, &failing, list.get(), &F, 1, true), nullptr);
  // The page was rendered as a single record, so the cell counts must be put back on the failure
  // path too.
  EXPECT_EQ(F.NumberColumns, 3);
  EXPECT_EQ(F.NumberRows, 4);
  // With the callback removed, the same form and record give a page, which shows that the null
  // came from the exception and not from the setup.
  failing.OnSpectrumView = nullptr;
  EXPECT_NE(RenderPrintFormMetafile(nullptr, &failing, list.get(), &F, 1, true), nullptr);
}

TEST_F(PageTest, MissingInputsGiveNoPage) {
  TPrintFormDescription F, empty;
  Form(F, Plain(kName));
  const auto list = RecordList({1}), none = RecordList({});
  // Each call spoils one input: no document, no list, an empty list, and a form without items.
  EXPECT_EQ(RenderPrintFormMetafile(nullptr, nullptr, list.get(), &F, 1, false), nullptr);
  EXPECT_EQ(RenderPrintFormMetafile(nullptr, &doc, nullptr, &F, 1, false), nullptr);
  EXPECT_EQ(RenderPrintFormMetafile(nullptr, &doc, none.get(), &F, 1, false), nullptr);
  EXPECT_EQ(RenderPrintFormMetafile(nullptr, &doc, list.get(), &empty, 1, false), nullptr);
}

// The page reads its records into its own content: the record the window shows stays current.
TEST_F(PageTest, RenderingLeavesTheEnginesCurrentRecord) {
  // Makes record 3 current before a page with other records is rendered.
  ASSERT_TRUE(d.db.ReadEntry(3));
  TPrintFormDescription F;
  Form(F, Plain(kName));
  EXPECT_TRUE(TEmfRecords(Render(F, {13, 14}, 2)).Find("record 14"));
  EXPECT_EQ(d.db.FLastReadEntry, 3);
  // The content is compared as well as the number, because the page could overwrite the shared
  // entry and leave the number unchanged.
  EXPECT_EQ(d.db.FOneEntry->ContentFromID(kName)->FS[0], "record 3");
}

TEST(PageLines, BoxFrameIsOneClosedPolylineAndUndefinedValuesDrawNothing) {
  TMetafile mf;
  {
    TMetafileCanvas canvas(&mf, nullptr);
    DrawBoxFrame(&canvas, 1, 2, 3, 4);
    // A single undefined coordinate is enough to drop the whole frame, and the same goes for the
    // line below. Of the four calls, one polyline and one line remain.
    DrawBoxFrame(&canvas, 1, UndefReal, 3, 4);
    DrawBoxLine(&canvas, 0.5f, 1, 2, 1);
    DrawBoxLine(&canvas, 0.5f, 1, UndefReal, 1);
  }
  const TEmfRecords emf(mf.Data());
  ASSERT_EQ(emf.Polylines.size(), 1u);
  // One inch is 2540 units, so the box from (1, 2) to (3, 4) runs from (2540, 5080) to (7620,
  // 10160). The fifth point repeats the first to close the frame.
  EXPECT_EQ(emf.Polylines[0],
            (std::vector<TPoint>{{2540, 5080}, {7620, 5080}, {7620, 10160}, {2540, 10160}, {2540, 5080}}));
  ASSERT_EQ(emf.Lines.size(), 1u);
  EXPECT_EQ(emf.Lines[0].X1, 1270);
  EXPECT_EQ(emf.Lines[0].X2, 5080);
}

}  // namespace
