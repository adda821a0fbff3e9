/*
 * Draws an optional caption and a table of strings into a box given in inches, choosing a font
 * height that fits. DrawTextTableInRect checks its input, converts the box to metric units, asks
 * FitTextFontHeight for a height and panel count, and lets WrapSingleValue break up a lone value;
 * then it writes either one inline line or a caption with the table below. Text is measured with
 * whatever font the canvas holds at that moment, so the order of font changes and measurements
 * matters. Strings run row by row, and panels are blocks of rows set side by side.
 */
#include "core/metatext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/textutils.h"
#include "core/undef.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/ansi.h"

namespace {

// Accepted coordinates stay below the limit in size, so this value cannot be mistaken for one.
constexpr int32_t BadCoordinate = -(MetricCoordinateLimit + 1);
constexpr double NoLimit = 1e10;

int32_t RoundHalfEven(double v) {
  return static_cast<int32_t>(std::nearbyint(v));
}
int32_t Truncate(double v) {
  return static_cast<int32_t>(std::trunc(v));
}
int32_t ToMetric(float inches) {
  return RoundHalfEven(static_cast<double>(inches) * MetricUnitsPerInch);
}
// A zero divisor sets no limit: the huge ratio lets std::min pick the other one.
double Ratio(double a, double b) {
  return b != 0 ? a / b : NoLimit;
}

// A letter or digit of Windows-1252 (the letters without case included).
bool IsCharAlphaNumeric(char c) {
  const auto b = static_cast<unsigned char>(c);
  if ((b >= '0' && b <= '9') || b == 0x83 || b == 0xAA || b == 0xB5 || b == 0xBA || b == 0xDF) return true;
  const std::string_view s(&c, 1);
  return AnsiUpperCase(s) != AnsiLowerCase(s);
}

// Widest text of each column (string i in column i mod columns).
std::vector<int32_t> ColumnWidths(TCanvas* canvas, TStringList* strings, int32_t columns) {
  std::vector<int32_t> widths(static_cast<size_t>(columns), 0);
  for (int32_t i = 0; i < strings->Count(); ++i) {
    auto& w = widths[static_cast<size_t>(i % columns)];
    w = std::max(w, canvas->TextWidth((*strings)[i]));
  }
  return widths;
}

int32_t Sum(const std::vector<int32_t>& v) {
  int32_t s = 0;
  for (int32_t x : v) s += x;
  return s;
}

void WriteTable(TCanvas* canvas, const TRect& box, int32_t top, uint8_t textAlign, TStringList* strings,
                int32_t columns, int32_t panels, bool fillHeight) {
  const int32_t n = strings->Count();
  const int32_t width = box.Right - box.Left, height = box.Bottom - top;
  std::vector<int32_t> widths;
  int32_t gap = 0, rows = 0, panelWidth = 0, tableWidth = 0, tableHeight = 0, lineHeight = 0;
  // The first pass measures and, if the table is too large, shrinks the font; the second only
  // measures again, so that the positions below match the font actually used for drawing.
  for (int pass = 0; pass < 2; ++pass) {
    widths = ColumnWidths(canvas, strings, columns);
    gap = canvas->TextWidth("  ");
    const int32_t perRow = columns * panels;
    // Rounded up: 14 strings in 2 columns and 3 panels make 7 table rows, so rows is 3 and the
    // panels hold 3, 3 and 1.
    rows = n / perRow + (n % perRow != 0 ? 1 : 0);
    panelWidth = Sum(widths) + (columns - 1) * gap;
    tableWidth = panels * panelWidth + (panels - 1) * 2 * gap;
    lineHeight = canvas->TextHeight("1");
    tableHeight = rows * lineHeight;
    if (pass > 0 || tableWidth <= 0 || tableHeight <= 0) break;
    const double s =
        std::min(static_cast<double>(width) / tableWidth, static_cast<double>(height) / tableHeight);
    if (s >= 1) break;
    canvas->Font()->SetHeight(Truncate(s * canvas->Font()->Height()));
  }

  int32_t x0 = 0, y0 = 0;
  if (textAlign == 1) {
    x0 = width - tableWidth;
  } else if (textAlign == 2) {
    x0 = (width - tableWidth) / 2;
    y0 = fillHeight ? (RoundHalfEven(static_cast<double>(height) / rows) - lineHeight) / 2
                    : (height - tableHeight) / 2;
  }
  const int32_t pitch = fillHeight ? RoundHalfEven(static_cast<double>(height) / rows) : lineHeight;

  std::vector<int32_t> columnLeft(widths.size(), 0);
  for (size_t k = 1; k < widths.size(); ++k) columnLeft[k] = columnLeft[k - 1] + widths[k - 1] + gap;
  for (int32_t i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i % columns);
    const int32_t row = i / columns, panel = row / rows, j = row % rows;
    const AnsiString& text = (*strings)[i];
    int32_t x = box.Left + x0 + columnLeft[k] + panel * (2 * gap + panelWidth);
    if (textAlign == 1) x += widths[k] - canvas->TextWidth(text);
    if (textAlign == 2) x += (widths[k] - canvas->TextWidth(text)) / 2;
    canvas->TextOut(x, top + y0 + j * pitch, text);
  }
}

// One value written behind its caption in italics at three quarters of the height.
void WriteInline(TCanvas* canvas, const TRect& box, const AnsiString& caption, const AnsiString& value,
                 uint8_t textAlign, int32_t fontHeight) {
  // The value must be measured before the font shrinks for the caption, and fontHeight has to be
  // the height the font already has.
  const TSize v = canvas->TextExtent(value);
  const TFontStyles style = canvas->Font()->Style();
  canvas->Font()->SetHeight(RoundHalfEven(0.75 * fontHeight));
  canvas->Font()->SetStyle(TFontStyles(style).Include(fsItalic));
  // The blank is measured but not drawn, which makes it the gap between caption and value.
  const TSize c = canvas->TextExtent(caption + ": ");
  int32_t x, y;
  if (textAlign == 2) {
    // Caption and value are centred as one unit: in a box 1000 wide starting at 0, a caption of
    // 100 starts at 300 and a value of 300 at 400.
    x = (box.Right - box.Left - v.cx - c.cx) / 2 + box.Left;
    y = (box.Bottom - box.Top - c.cy) / 2 + box.Top;
  } else if (textAlign == 1) {
    x = box.Right - v.cx - c.cx;
    y = (v.cy - c.cy) / 2 + box.Top;
  } else {
    x = box.Left;
    y = (v.cy - c.cy) / 2 + box.Top;
  }
  canvas->TextOut(x, y, caption + ":");
  canvas->Font()->SetHeight(fontHeight);
  canvas->Font()->SetStyle(style);
  if (textAlign == 2)
    canvas->TextOut((box.Right + c.cx - box.Left - v.cx) / 2 + box.Left,
                    (box.Bottom - box.Top - v.cy) / 2 + box.Top, value);
  else if (textAlign == 1)
    canvas->TextOut(box.Right - v.cx, box.Top, value);
  else
    canvas->TextOut(box.Left + c.cx, box.Top, value);
}

bool HasDevice(TCanvas* canvas) {
  return canvas != nullptr && canvas->Handle() != nullptr;
}

}  // namespace

TRect InchRectToMetric(float Left, float Top, float Right, float Bottom) {
  const TRect bad{BadCoordinate, BadCoordinate, BadCoordinate, BadCoordinate};
  // The range test comes first because converting a double outside the int32_t range is undefined
  // behaviour.
  for (float v : {Left, Top, Right, Bottom}) {
    if (IsUndefReal(v) || !std::isfinite(v) || std::fabs(static_cast<double>(v) * MetricUnitsPerInch) > 1e9)
      return bad;
  }
  const int32_t l = ToMetric(Left), t = ToMetric(Top), r = ToMetric(Right), b = ToMetric(Bottom);
  for (int32_t v : {l, t, r, b}) {
    if (std::abs(v) >= MetricCoordinateLimit) return bad;
  }
  return TRect{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

void DrawFittedCaption(float& Left, float& Top, float Right, float Bottom, const AnsiString& Caption,
                       uint8_t Align, TCanvas* Canvas, bool NoBackground, bool TenthCaption) {
  if (Caption.empty()) return;
  TFont* font = Canvas->Font();
  const int32_t height = font->Height();
  const TFontStyles style = font->Style();
  const TColor brush = Canvas->Brush()->Color();

  const TSize size = Canvas->TextExtent(Caption);
  // Both factors say how many times too large the caption is. Its height may take a third of the
  // box, or a tenth with TenthCaption: 1500 in a box of 3000 gives 3 * 1500 / 3000 = 1.5, and
  // dividing by 1.5 yields 1000. The box must have a width and a height, as both are divisors.
  const double fx = size.cx / ((static_cast<double>(Right) - Left) * MetricUnitsPerInch);
  const double fy =
      (TenthCaption ? 10.0 : 3.0) * size.cy / ((static_cast<double>(Bottom) - Top) * MetricUnitsPerInch);
  const double f = std::max(fx, fy);
  if (f > 1) font->SetHeight(Truncate(height / f));
  font->SetStyle(TFontStyles(style).Include(fsItalic));
  // Height and italics both alter the extent, so placement needs a new measurement.
  const TSize size2 = Canvas->TextExtent(Caption);

  const int32_t left = ToMetric(Left), top = ToMetric(Top), right = ToMetric(Right);
  int32_t x;
  if (Align == 1)
    x = right - size2.cx - 10;
  else if (Align == 2)
    x = RoundHalfEven((static_cast<double>(Left) + Right) * MetricUnitsPerInch / 2) - size2.cx / 2;
  else
    x = left + 10;
  if (!NoBackground) {
    Canvas->Brush()->SetColor(clWhite);
    Canvas->FillRect(TRect{left, top, right, top + size2.cy});
  }
  Canvas->TextOut(x, top, Caption);
  Top += static_cast<float>(size2.cy) / MetricUnitsPerInch;

  font->SetHeight(height);
  font->SetStyle(style);
  Canvas->Brush()->SetColor(brush);
}

int32_t FitTextFontHeight(TCanvas* Canvas, const TRect& Box, const AnsiString& Caption,
                          const AnsiString& FontName, uint8_t CaptionAlign, TStringList* Strings,
                          int32_t ColCount, int32_t& Panels) {
  if (!HasDevice(Canvas) || Strings == nullptr || Box.Left == BadCoordinate) return UndefInteger;
  // Only a trial height, 265 at 96 pixels per inch: extents measured with it are compared with the
  // box, and the ratio scales it.
  const int32_t h0 = RoundHalfEven(25400.0 / ScreenPixelsPerInch);
  Panels = 1;
  const double wb = RoundHalfEven(std::abs(Box.Right - Box.Left) * 0.95);
  const double hb = RoundHalfEven(std::abs(Box.Bottom - Box.Top) * 0.95);
  TFont* font = Canvas->Font();
  if (!FontName.empty()) font->SetName(FontName);
  font->SetHeight(h0);
  const int32_t n = Strings->Count();
  if (ColCount <= 0 || ColCount > n) ColCount = 1;

  if (n == 0 || (n == 1 && (*Strings)[0].empty())) {
    if (Caption.empty()) return h0;
    const TSize c = Canvas->TextExtent(Caption);
    return Truncate(h0 * std::min(Ratio(wb, c.cx), Ratio(hb, c.cy)));
  }

  if (n == 1) {
    const AnsiString& value = (*Strings)[0];
    bool isInline = !Caption.empty() && CaptionAlign == 0;
    AnsiString line = isInline ? Caption + ": " + value : value;
    TSize size = Canvas->TextExtent(line);
    double sx = Ratio(wb, size.cx), sy = Ratio(hb, size.cy);
    // The caption gets a line of its own when half the height would still allow more than twice
    // the scale the width does: with sx 1 and sy 5, 2.5 > 2.
    if (isInline && sy / 2 > 2 * sx) {
      isInline = false;
      line = value;
      size = Canvas->TextExtent(line);
      sx = Ratio(wb, size.cx);
      sy = Ratio(hb, size.cy);
    }
    // From here isInline means that no separate caption line has to be reserved.
    if (Caption.empty()) isInline = true;
    if (!isInline) sy /= 2;
    double best = std::min(sx, sy);
    const int32_t extra = isInline ? 0 : 1;
    // Breaking the value into k lines relaxes the width and tightens the height; the search stops
    // at the first k that is worse. With wb and hb 1000 and an uncaptioned text of 4000 by 100,
    // best climbs from 0.25 to 1.5 at six lines, and seven give only 1.43.
    for (int32_t k = 2;; ++k) {
      const double v = std::min(Ratio(wb * k, size.cx), Ratio(hb, static_cast<double>(k + extra) * size.cy));
      if (v < best) break;
      best = v;
    }
    return Truncate(h0 * best);
  }

  if (n % ColCount != 0) return UndefInteger;
  const int32_t rows = n / ColCount;
  std::vector<int32_t> widths = ColumnWidths(Canvas, Strings, ColCount);
  int32_t gap = Canvas->TextWidth("  ");
  int32_t lineHeight = Canvas->TextHeight("1");
  const int32_t captionRows = Caption.empty() ? 0 : 1;
  const double wt = Sum(widths) + (ColCount - 1) * gap;
  const double ht = static_cast<double>(rows + captionRows) * lineHeight;
  double best = std::min(Ratio(wb, wt), Ratio(hb, ht));
  // More panels make the table wider but lower, with a double gap between neighbours. For wb and
  // hb 1000, wt 100, gap 10 and ht 4000, six panels give 1.43 and seven 1.22, so Panels stays 6.
  for (int32_t p = 2;; ++p) {
    const double v = std::min(Ratio(wb, p * wt + (2 * p - 2) * gap), Ratio(p * hb, ht));
    if (v < best) break;
    best = v;
    Panels = p;
  }
  const int32_t height = Truncate(h0 * best);
  // Text does not scale exactly with font height, so the table is measured again at the new height
  // and corrected once.
  font->SetHeight(height);
  widths = ColumnWidths(Canvas, Strings, ColCount);
  gap = Canvas->TextWidth("  ");
  lineHeight = Canvas->TextHeight("1");
  const double tableWidth = Panels * (Sum(widths) + (ColCount - 1) * gap) + (2 * Panels - 2) * gap;
  const double tableHeight =
      (rows * lineHeight) / Panels + (rows % Panels != 0 ? lineHeight : 0) + captionRows * lineHeight;
  const int32_t refined = Truncate(height * std::min(Ratio(wb, tableWidth), Ratio(hb, tableHeight)));
  return refined != height ? refined : height;
}

void WrapSingleValue(TCanvas* Canvas, const TRect& Box, const AnsiString& Caption, TStringList* Strings,
                     bool& IsInline) {
  const int32_t width = Box.Right - Box.Left;
  const AnsiString value = (*Strings)[0];
  Strings->Clear();
  IsInline = !Caption.empty() && Canvas->TextWidth(Caption + ": " + value) <= width;
  if (IsInline || Canvas->TextWidth(value) <= width) {
    Strings->Add(value);
    return;
  }
  int32_t height = Canvas->TextHeight(Caption), widest = 0;
  auto addLine = [&](AnsiString line) {
    TrimBlanks(line);
    const TSize size = Canvas->TextExtent(line);
    widest = std::max(widest, size.cx);
    height += size.cy;
    Strings->Add(line);
  };
  if (value.size() > 10) {
    AnsiString rest = value;
    while (!rest.empty()) {
      // At least one character is taken each time, so the loop ends even in a box narrower than a
      // letter.
      size_t e = 1;
      while (e < rest.size() && Canvas->TextWidth(rest.substr(0, e + 1)) <= width) ++e;
      size_t cut = e;
      if (e < rest.size() && e >= 8) {
        // Looks back over about an eighth of the line for a character that is no letter or digit
        // and cuts after it: with e 40, p runs from 40 down to 34. The test for e >= 8 keeps p
        // well above 0, where the unsigned index would wrap.
        const size_t lowest = e - e / 8 - 1;
        for (size_t p = e; p >= lowest; --p) {
          if (!IsCharAlphaNumeric(rest[p - 1])) {
            cut = p;
            break;
          }
        }
      }
      addLine(rest.substr(0, cut));
      rest.erase(0, cut);
    }
  } else {
    addLine(value);
  }
  const double s = std::min(Ratio(Box.Bottom - Box.Top, height), Ratio(width, widest));
  const int32_t fontHeight = Canvas->Font()->Height();
  if (s < 1 && Truncate(fontHeight * s) != fontHeight) Canvas->Font()->SetHeight(Truncate(s * fontHeight));
}

int32_t DrawTextTableInRect(TCanvas* Canvas, const AnsiString& Caption, const AnsiString& FontName,
                            float Left, float Top, float Right, float Bottom, uint8_t CaptionAlign,
                            uint8_t TextAlign, TStringList* Strings, int32_t ColCount, int32_t MaxHeight,
                            bool NoBackground, bool FillHeight, bool TenthCaption) {
  if (!HasDevice(Canvas)) return dtrNoHandle;
  if (Strings == nullptr) return dtrNoStrings;
  const int32_t n = Strings->Count();
  if (ColCount > 0 && n > 0 && n < ColCount) return dtrFewerThanColumns;
  if (ColCount > 0 && n % ColCount != 0) return dtrNotMultiple;
  const TRect box = InchRectToMetric(Left, Top, Right, Bottom);
  // A box without width or height is refused here because DrawFittedCaption divides by both.
  if (box.Left == BadCoordinate || box.Left == box.Right || box.Top == box.Bottom) return dtrBadBox;
  if (Caption.empty() && n == 0) return dtrCapped;
  const int32_t columns = ColCount > 0 ? ColCount : 1;

  TFont* font = Canvas->Font();
  const TFontStyles style = font->Style();
  try {
    if (!NoBackground) {
      Canvas->Brush()->SetColor(clWhite);
      Canvas->FillRect(box);
    }
    if (!FontName.empty() && FontName != font->Name()) font->SetName(FontName);
    int32_t panels = 1, height = UndefInteger;
    // A failure while measuring is reported as dtrNoFontHeight, not as dtrException.
    try {
      height = FitTextFontHeight(Canvas, box, Caption, FontName, CaptionAlign, Strings, ColCount, panels);
    } catch (...) {
      height = UndefInteger;
    }
    if (height == UndefInteger) return dtrNoFontHeight;
    int32_t result = dtrFitted;
    // Sizes are compared without sign because a font height may be negative; a capped height takes
    // the sign of MaxHeight.
    if (std::abs(MaxHeight) < std::abs(height)) {
      height = MaxHeight;
      result = dtrCapped;
    }
    font->SetHeight(height);
    if (font->Color() != clBlack) font->SetColor(clBlack);

    bool isInline = false;
    // This can replace the caller's single string with several lines, so the code below asks
    // Strings for its count again. One string implies one column and one panel, so the lines
    // simply stack.
    if (n == 1 && !FillHeight) WrapSingleValue(Canvas, box, Caption, Strings, isInline);
    if (isInline) {
      WriteInline(Canvas, box, Caption, (*Strings)[0], TextAlign, height);
      font->SetStyle(style);
      return result;
    }
    // The caption is laid out in inches on the normalised box.
    float left = static_cast<float>(box.Left) / MetricUnitsPerInch;
    float top = static_cast<float>(box.Top) / MetricUnitsPerInch;
    DrawFittedCaption(left, top, static_cast<float>(box.Right) / MetricUnitsPerInch,
                      static_cast<float>(box.Bottom) / MetricUnitsPerInch, Caption, CaptionAlign, Canvas,
                      NoBackground, TenthCaption);
    if (Strings->Count() == 0) {
      font->SetStyle(style);
      return dtrCaptionOnly;
    }
    // top was moved down by the caption, or is still the box top when there is none.
    WriteTable(Canvas, box, ToMetric(top), TextAlign, Strings, columns, panels, FillHeight);
    font->SetStyle(style);
    return result;
  } catch (...) {
    return dtrException;
  }
}
