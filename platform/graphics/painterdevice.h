#pragma once
// A device that paints through QPainter: on an image (a bitmap's pixels), or through a painter
// that the caller began on a window in its paint event or on a printer page.

#include <QPainter>
#include <memory>

#include "platform/graphics/gdidevice.h"

// What a device reports through GetDeviceCaps.
struct TDeviceCaps {
  int Width = 0;   // pixels (HORZRES)
  int Height = 0;  // pixels (VERTRES)
  int DpiX = 96;
  int DpiY = 96;
  int PhysicalWidth = 0;  // whole page in pixels (printers); 0 means Width
  int PhysicalHeight = 0;
  int OffsetX = 0;  // printable area's offset on the page (printers)
  int OffsetY = 0;
  int Technology = DT_RASDISPLAY;
};

// The value GetDeviceCaps reports for index on a device of these capabilities.
int DeviceCapsValue(const TDeviceCaps& caps, int index);

class TPainterDevice : public TGdiDevice {
 public:
  // Paints on image, which must outlive the device.
  explicit TPainterDevice(QImage* image);
  // Paints through painter, already begun by the caller on a device of the given capabilities;
  // the painter's own state is restored when the device is destroyed.
  TPainterDevice(QPainter* painter, const TDeviceCaps& caps);
  ~TPainterDevice() override;

  void LineTo(int32_t x, int32_t y) override;
  void Polyline(const std::vector<TPoint>& points) override;
  void Polygon(const std::vector<TPoint>& points) override;
  void PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) override;
  void PolyBezier(const std::vector<TPoint>& points) override;
  void Rectangle(const TRect& r) override;
  void RoundRect(const TRect& r, int32_t cornerWidth, int32_t cornerHeight) override;
  void Ellipse(const TRect& r) override;
  void ArcShape(TArcKind kind, const TRect& box, TPoint start, TPoint end) override;
  void ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* rect, const std::u16string& text,
                  const std::vector<int32_t>& dx) override;
  void PatBlt(const TRect& r, uint32_t rop) override;
  void StretchBlt(const TRect& dest, const QImage& image, const TRect& source, uint32_t rop) override;
  void SetPixel(int32_t x, int32_t y, COLORREF color) override;
  COLORREF GetPixel(int32_t x, int32_t y) const override;
  bool ExtFloodFill(int32_t x, int32_t y, COLORREF color, uint32_t type) override;
  int GetDeviceCaps(int index) const override;
  QImage* Image() const override { return FImage; }
  QPainter* Painter() const { return FPainter; }

 private:
  QPoint Dev(int32_t x, int32_t y) const;
  QPolygon DevPolygon(const std::vector<TPoint>& points) const;
  QRect DevShapeRect(const TRect& r) const;
  // Prepares the painter for a pen-and-brush drawing; false when the raster mode draws nothing.
  bool Prepare(bool withPen, bool withBrush);
  void ApplyClip();
  QPen MakePen() const;
  QBrush MakeBrush() const;
  void FillHatchBackground(const QPainterPath& path);

  QImage* FImage = nullptr;
  std::unique_ptr<QPainter> FOwnPainter;
  QPainter* FPainter = nullptr;
  TDeviceCaps FCaps;
};

// The painter raster operation for a Windows binary raster operation (R2_*).
QPainter::CompositionMode CompositionForRop2(int rop2);
inline QColor ToQColor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}
inline COLORREF FromQRgb(QRgb c) {
  return RGB(static_cast<uint8_t>(qRed(c)), static_cast<uint8_t>(qGreen(c)), static_cast<uint8_t>(qBlue(c)));
}

// A device that only answers questions (capabilities, text measures) and draws nothing: the
// information context of a printer outside a print job, or the screen as a reference device.
class TInfoDevice : public TGdiDevice {
 public:
  explicit TInfoDevice(const TDeviceCaps& caps) : FCaps(caps) {}
  void LineTo(int32_t x, int32_t y) override { S.CurrentPos = TPoint{x, y}; }
  void Polyline(const std::vector<TPoint>&) override {}
  void Polygon(const std::vector<TPoint>&) override {}
  void PolyPolygon(const std::vector<std::vector<TPoint>>&) override {}
  void PolyBezier(const std::vector<TPoint>&) override {}
  void Rectangle(const TRect&) override {}
  void RoundRect(const TRect&, int32_t, int32_t) override {}
  void Ellipse(const TRect&) override {}
  void ArcShape(TArcKind, const TRect&, TPoint, TPoint) override {}
  void ExtTextOut(int32_t, int32_t, uint32_t, const TRect*, const std::u16string&,
                  const std::vector<int32_t>&) override {}
  void PatBlt(const TRect&, uint32_t) override {}
  void StretchBlt(const TRect&, const QImage&, const TRect&, uint32_t) override {}
  void SetPixel(int32_t, int32_t, COLORREF) override {}
  int GetDeviceCaps(int index) const override;
  int SavedDepth() const { return static_cast<int>(FSaved.size()); }

 private:
  TDeviceCaps FCaps;
};

// The screen as a reference device: a logical 96 pixels per inch on a 1920 x 1080 desktop.
TDeviceCaps ScreenDeviceCaps();
// A device context of the screen for measuring text and asking capabilities; it draws nothing
// (the screen itself is drawn on only in windows' paint events). Null in a program without a
// GUI application: fonts cannot be measured there, and callers fall back to fixed sizes.
std::unique_ptr<TGdiDevice> CreateScreenDC();
