// A form laid out in the designer and printed: every field box lands inside the grey area that the
// designer's page preview shows for its cell.
#include <gtest/gtest.h>

#include <memory>

#include "platform/gui/testing/harness.h"
#include "printing/printpage.h"
#include "printing/tests/emfrecords.h"
#include "printing/tests/printfixture.h"
#include "printing/ui/printformdesigner.h"
#include "records/fullentrycontent.h"

namespace {

using namespace gui_test;

// Draws boxes in the form designer with simulated mouse input, prints the resulting form to a
// metafile and compares the two layouts. The designer supplies the cell areas and the preview
// scale, the metafile supplies the printed frames, and both are brought to preview pixels before
// they are compared.
constexpr int32_t kName = 21, kFormula = 22, kNote = 23;

TEST(DesignedFormOnPage, EachBoxPrintsInsideThePreviewsGreyAreaOfItsCell) {
  TTestPrintServices services;
  TPrintDatabase d;
  d.db.FDBContent->Clear();
  d.Field("Name", 6, kName).Field("Formula", 6, kFormula).Field("Note", 6, kNote);
  d.Records(6, [&](TFullEntryContent& c, int32_t k) {
    for (int32_t id : {kName, kFormula, kNote}) d.Value(c, id)->FS[0] = "value " + std::to_string(k);
  });
  TTestPrintDocument doc{&d.db};

  TPrintFormDescription form;
  form.NumberColumns = 2;
  form.NumberRows = 3;
  TPrintForm designer(nullptr, d.db.FDBContent.get(), &form, {});
  designer.Show();
  ProcessEvents();
  const auto draw = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    MouseDown(designer.PaintBox1, x1, y1);
    MouseMove(designer.PaintBox1, x2, y2, TShiftState{ssLeft});
    MouseUp(designer.PaintBox1, x2, y2);
    ProcessEvents();
  };
  draw(0, 0, 240, 48);
  draw(0, 64, 120, 96);
  draw(136, 64, 240, 160);
  designer.EditFormName->SetText("Sheet");
  std::vector<TRect> areas;
  // Row by row order makes the index (row - 1) * 2 + (col - 1), so column 2 of row 3 is area 5.
  for (int32_t row = 1; row <= 3; ++row)
    for (int32_t col = 1; col <= 2; ++col) areas.push_back(designer.PreviewPrintArea(col, row));
  // Preview pixels per inch of paper; the smaller ratio wins because the whole sheet has to fit in
  // both directions.
  const double q = std::min((designer.PaintExample->ClientWidth() - 3) / double{designer.PaperSizeX()},
                            (designer.PaintExample->ClientHeight() - 3) / double{designer.PaperSizeY()});
  Click(designer.BitOK);
  ASSERT_EQ(designer.ModalResult(), mrOk);
  designer.Hide();
  ASSERT_EQ(form.DataCount(), 3u);

  const auto records = RecordList({1, 2, 3, 4, 5, 6});
  const std::unique_ptr<TMetafile> page =
      RenderPrintFormMetafile(nullptr, &doc, records.get(), &form, 1, false);
  ASSERT_NE(page, nullptr);
  const TEmfRecords emf(page->Data());
  // One frame a box in each of the six cells (filled by rows).
  ASSERT_EQ(emf.Polylines.size(), 18u);
  std::vector<int> framesInCell(6, 0);
  for (const std::vector<TPoint>& frame : emf.Polylines) {
    // A frame is a closed rectangle of five points, so points 0 and 2 are opposite corners.
    ASSERT_EQ(frame.size(), 5u);
    // 0.01 mm on the page to preview pixels.
    const double l = frame[0].X / 2540.0 * q, t = frame[0].Y / 2540.0 * q;
    const double r = frame[2].X / 2540.0 * q, b = frame[2].Y / 2540.0 * q;
    int cell = -1;
    // One pixel of slack on each side absorbs rounding between the two scales.
    for (size_t k = 0; k < areas.size(); ++k)
      if (l >= areas[k].Left - 1 && r <= areas[k].Right + 1 && t >= areas[k].Top - 1 &&
          b <= areas[k].Bottom + 1)
        cell = static_cast<int>(k);
    ASSERT_GE(cell, 0) << "a frame at " << l << ", " << t << " lies in no grey area";
    ++framesInCell[static_cast<size_t>(cell)];
  }
  // The total of 18 alone would also hold if frames piled up in one cell; three in each cell rules
  // that out.
  EXPECT_EQ(framesInCell, std::vector<int>(6, 3));
}

}  // namespace
