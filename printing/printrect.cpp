// The place of a field box on the printed page.
#include <algorithm>
#include <cmath>

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/printer.h"
#include "printing/printform.h"

// Computes an item's box in inches from the printer's page size and the form's margins. Row,
// column and item count from 1. The edges are set to undefined at the start, and each early return
// leaves them so; callers must test for that before using the box. FieldHeaderSize matters only
// for tables.
void TPrintFormDescription::CalculatePictureRect(float& Left, float& Top, float& Right, float& Bottom,
                                                 float FieldHeaderSize, int32_t RowNo, int32_t ColumnNo,
                                                 int32_t ControlNo) const {
  Left = Top = Right = Bottom = UndefReal;
  if (RowNo < 1 || RowNo > NumberRows || ColumnNo < 1 || ColumnNo > NumberColumns || FFormData.empty())
    return;
  // An item outside the form has no place.
  if (ControlNo < 1 || ControlNo > static_cast<int32_t>(FFormData.size())) return;

  HDC printer = Printer()->Handle();
  const double pageWidth = GetDeviceCaps(printer, HORZSIZE) / 25.4;
  const double pageHeight = GetDeviceCaps(printer, VERTSIZE) / 25.4;
  double topEdge = TopMargin;
  if (HasHeader || HasPageNumbers || HasDateTime) topEdge += 0.5;
  // One gap more than there are columns, as the outer sides have gaps too.
  const double cellWidth =
      (pageWidth - RightMargin - LeftMargin - (NumberColumns + 1) * double{HDistance}) / NumberColumns;
  const double cellHeight =
      (pageHeight - topEdge - BottomMargin - (NumberRows + 1) * double{VDistance}) / NumberRows;
  const TSinglePrintForm& item = FFormData[static_cast<size_t>(ControlNo - 1)];

  if (IsTable) {
    double total = 0, before = 0;
    for (size_t k = 0; k < FFormData.size(); ++k) {
      total += FFormData[k].W;
      // Adds up the items to the left of this one. With widths 10, 20 and 30 in a cell of 6
      // inches, the third item starts 30 * 6 / 60 = 3 inches into the cell and is 3 inches wide.
      if (k + 1 < static_cast<size_t>(ControlNo)) before += FFormData[k].W;
    }
    // Columns without width share nothing.
    if (total == 0) return;
    // Table rows touch one another, so VDistance plays no part here.
    const double rowHeight = (pageHeight - topEdge - BottomMargin - FieldHeaderSize) / NumberRows;
    const double left =
        ColumnNo * double{HDistance} + LeftMargin + (ColumnNo - 1) * cellWidth + before * cellWidth / total;
    const double top = topEdge + FieldHeaderSize + (RowNo - 1) * rowHeight;
    Left = static_cast<float>(left);
    Right = static_cast<float>(left + item.W * cellWidth / total);
    Top = static_cast<float>(top);
    Bottom = static_cast<float>(top + rowHeight);
    return;
  }

  // The box around the form's items, in 64 bits so that adding a size to a position cannot
  // overflow. The start values lie beyond the limit tested below.
  int64_t minX = 1000000, maxX = -1000000, minY = 1000000, maxY = -1000000;
  for (const TSinglePrintForm& e : FFormData) {
    minX = std::min<int64_t>(minX, e.X);
    maxX = std::max(maxX, int64_t{e.X} + e.W);
    minY = std::min<int64_t>(minY, e.Y);
    maxY = std::max(maxY, int64_t{e.Y} + e.H);
  }
  for (int64_t bound : {minX, maxX, minY, maxY})
    if (std::abs(bound) >= 300000) return;
  const auto boxWidth = static_cast<double>(maxX - minX);
  const auto boxHeight = static_cast<double>(maxY - minY);
  if (boxWidth <= 0 || boxHeight <= 0) return;
  // One scale for both directions keeps the form's proportions. A form of 400 x 200 in a cell of 4
  // x 3 inches gets min(0.01, 0.015) = 0.01, so it is 4 x 2 inches and is centred with 0.5 inch
  // above and below.
  const double s = std::min(cellWidth / boxWidth, cellHeight / boxHeight);
  const double x0 =
      ColumnNo * double{HDistance} + LeftMargin + (ColumnNo - 1) * cellWidth + (cellWidth - boxWidth * s) / 2;
  const double y0 =
      topEdge + RowNo * double{VDistance} + (RowNo - 1) * cellHeight + (cellHeight - boxHeight * s) / 2;
  // Subtracting minX and minY lets a form start at any offset, even a negative one, without
  // shifting it in its cell.
  Left = static_cast<float>(static_cast<double>(item.X - minX) * s + x0);
  Top = static_cast<float>(static_cast<double>(item.Y - minY) * s + y0);
  Right = static_cast<float>(static_cast<double>(item.X + item.W - minX) * s + x0);
  Bottom = static_cast<float>(static_cast<double>(item.Y + item.H - minY) * s + y0);
}
