// Draws the example pictures of the diagram types, "BPICTURE0" to "BPICTURE6" (table, spline,
// peaks, points, points with a least-squares line, histogram, contours), as bitmap files named
// after the resources, and the resource list "pictures.qrc" that compiles them in.
//
// Usage: zarn_make_bpictures <folder>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <tuple>
#include <vector>

#include "platform/graphics/bitmap.h"

namespace {

// Pixel rows count downwards, so the axis row Y0 is the larger number. The plot area is 80 pixels
// wide and 50 high.
constexpr int32_t W = 96, H = 64;
// The plot area inside the axes.
constexpr int32_t X0 = 10, Y0 = 56, X1 = 90, Y1 = 6;

void Axes(TCanvas* c) {
  c->Pen()->SetColor(clBlack);
  c->MoveTo(X0, Y1);
  c->LineTo(X0, Y0);
  c->LineTo(X1, Y0);
  // Ticks at 26, 42, 58, 74 and 90, each reaching below the axis.
  for (int32_t x = X0 + 16; x <= X1; x += 16) {
    c->MoveTo(x, Y0);
    c->LineTo(x, Y0 + 3);
  }
}

// A point of the curve made of two bell-shaped bands over 0..1, in pixels.
TPoint Curve(double t) {
  // At t = 0.3 the second band adds almost nothing, so y is 0.9 and the point is (10 + 24, 56 -
  // 45) = (34, 11). The sum stays below 1, which keeps the curve inside the plot area.
  const double y =
      0.9 * std::exp(-std::pow((t - 0.3) / 0.08, 2)) + 0.5 * std::exp(-std::pow((t - 0.7) / 0.12, 2));
  return Point(X0 + static_cast<int32_t>(std::lround(t * (X1 - X0))),
               Y0 - static_cast<int32_t>(std::lround(y * (Y0 - Y1))));
}

void Table(TCanvas* c) {
  c->Pen()->SetColor(clBlack);
  // Lines at 6, 19, 32, 45 and 58 make four rows; the verticals make three columns of 28 pixels.
  for (int32_t y = 6; y <= 58; y += 13) {
    c->MoveTo(6, y);
    c->LineTo(90, y);
  }
  for (int32_t x : {6, 34, 62, 90}) {
    c->MoveTo(x, 6);
    c->LineTo(x, 58);
  }
  c->Brush()->SetColor(clSilver);
  // Filled after the grid, from one pixel inside its corner, so the outer lines stay while the
  // column lines at 34 and 62 vanish under the header.
  c->FillRect(Rect(7, 7, 90, 19));
  c->Pen()->SetColor(clNavy);
  // Strokes at 25, 38 and 51, about the middle of the three rows below the header, stand for the
  // cells' text.
  for (int32_t y = 25; y <= 58; y += 13)
    for (int32_t x : {10, 38, 66}) {
      c->MoveTo(x, y);
      c->LineTo(x + 16, y);
    }
}

void Spline(TCanvas* c) {
  Axes(c);
  std::vector<TPoint> points;
  // 81 samples over 80 pixels give one point for each pixel column.
  for (int32_t k = 0; k <= 80; ++k) points.push_back(Curve(k / 80.0));
  c->Pen()->SetColor(clBlue);
  c->Polyline(points);
}

void Peaks(TCanvas* c) {
  Axes(c);
  c->Pen()->SetColor(clBlue);
  const int32_t heights[] = {12, 30, 8, 46, 20, 36, 10, 24};
  for (int32_t k = 0; k < 8; ++k) {
    const int32_t x = X0 + 8 + k * 10;
    c->MoveTo(x, Y0);
    c->LineTo(x, Y0 - heights[k]);
  }
}

// Pixel rows, not heights: falling numbers make rising points. Points reads exactly ten of them.
const int32_t PointY[] = {50, 46, 44, 37, 36, 30, 27, 22, 19, 13};

void Points(TCanvas* c) {
  Axes(c);
  c->Pen()->SetColor(clRed);
  c->Brush()->SetColor(clRed);
  for (int32_t k = 0; k < 10; ++k) {
    const int32_t x = X0 + 6 + k * 8;
    c->Rectangle(x - 2, PointY[k] - 2, x + 2, PointY[k] + 2);
  }
}

void PointsLS(TCanvas* c) {
  Points(c);
  c->Pen()->SetColor(clBlue);
  // A fixed line, not calculated from PointY, so it has to be moved by hand when the points
  // change. At the first point, x = 16, it passes row 50, which is that point's own row.
  c->MoveTo(X0 + 2, 52);
  c->LineTo(X1 - 2, 12);
}

void Histogram(TCanvas* c) {
  Axes(c);
  c->Pen()->SetColor(clNavy);
  c->Brush()->SetColor(clAqua);
  const int32_t heights[] = {8, 18, 32, 44, 36, 22, 12, 5};
  for (int32_t k = 0; k < 8; ++k) {
    const int32_t x = X0 + k * 10;
    // The right and bottom edges are exclusive: bars 11 wide at steps of 10 share their border
    // column, and Y0 + 1 puts the lower border on the axis.
    c->Rectangle(x, Y0 - heights[k], x + 11, Y0 + 1);
  }
}

void Contours(TCanvas* c) {
  Axes(c);
  // Each band alone, then their sum.
  for (const auto& [centre, width, height] : {std::tuple{0.3, 0.08, 0.9}, std::tuple{0.7, 0.12, 0.5}}) {
    // The centres, widths and heights repeat the two terms of Curve; change them together or the
    // bands no longer add up to the blue line.
    std::vector<TPoint> points;
    for (int32_t k = 0; k <= 80; ++k) {
      const double t = k / 80.0, y = height * std::exp(-std::pow((t - centre) / width, 2));
      points.push_back(Point(X0 + static_cast<int32_t>(std::lround(t * (X1 - X0))),
                             Y0 - static_cast<int32_t>(std::lround(y * (Y0 - Y1)))));
    }
    c->Pen()->SetColor(clGreen);
    c->Polyline(points);
  }
  // Comes last so that the sum lies over the single bands; it also draws the axes again.
  Spline(c);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " <folder>\n";
    return 2;
  }
  // The position in this table is the number in the file name, so the order is fixed, and the
  // loop's 7 must match its length.
  void (*const draw[])(TCanvas*) = {Table, Spline, Peaks, Points, PointsLS, Histogram, Contours};
  std::string qrc = "<RCC>\n  <qresource prefix=\"/zarn/bitmaps\">\n";
  for (int k = 0; k < 7; ++k) {
    TBitmap bitmap;
    bitmap.SetSize(W, H);
    TCanvas* c = bitmap.Canvas();
    c->Brush()->SetColor(clWhite);
    c->FillRect(Rect(0, 0, W, H));
    draw[k](c);
    const std::string file = "BPICTURE" + std::to_string(k) + ".bmp";
    // Named without the folder, because a resource list's paths are relative to the list, which
    // goes into the same folder.
    qrc += "    <file>" + file + "</file>\n";
    const std::string name = std::string(argv[1]) + "/" + file;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    const std::string bytes = bitmap.SaveToBytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << argv[0] << ": cannot write " << name << "\n";
      return 1;
    }
  }
  qrc += "  </qresource>\n</RCC>\n";
  // Written after the bitmaps, so a bitmap that fails ends the run before the list is touched.
  std::ofstream list(std::string(argv[1]) + "/pictures.qrc", std::ios::trunc);
  list << qrc;
  if (!list) {
    std::cerr << argv[0] << ": cannot write pictures.qrc\n";
    return 1;
  }
  return 0;
}
