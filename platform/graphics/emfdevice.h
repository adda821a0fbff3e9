#pragma once
// A device that records its drawing as Enhanced Metafile records. The reference device
// decides the device units (pixels) and resolution the records are made for.

#include <optional>

#include "platform/graphics/emfformat.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/painterdevice.h"

class TEmfDevice : public TGdiDevice {
 public:
  // reference: the capabilities of the reference device; frame: the picture's frame in 0.01 mm
  // (none: the frame is taken from the bounds of what was drawn).
  TEmfDevice(const TDeviceCaps& reference, std::optional<TRect> frame);

  // The whole metafile: header, records and end record.
  std::string Finish() const;

  int SetMapMode(int mode) override;
  void SetWindowExt(int32_t cx, int32_t cy) override;
  void SetViewportExt(int32_t cx, int32_t cy) override;
  void SetWindowOrg(int32_t x, int32_t y) override;
  void SetViewportOrg(int32_t x, int32_t y) override;
  int SetROP2(int mode) override;
  int SetBkMode(int mode) override;
  COLORREF SetBkColor(COLORREF color) override;
  COLORREF SetTextColor(COLORREF color) override;
  uint32_t SetTextAlign(uint32_t align) override;
  int SetPolyFillMode(int mode) override;
  int SetStretchBltMode(int mode) override;
  int SaveDC() override;
  bool RestoreDC(int level) override;
  int IntersectClipRect(const TRect& r) override;
  int ExcludeClipRect(const TRect& r) override;
  int SelectClipRgn(const TRegion* region, int mode = RGN_COPY) override;

  void MoveTo(int32_t x, int32_t y) override;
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
  bool ExtFloodFill(int32_t x, int32_t y, COLORREF color, uint32_t type) override;
  int GetDeviceCaps(int index) const override;
  bool IsMetafile() const override { return true; }

 protected:
  double FontScale() const override;

 private:
  enum TSlotKind { skPen, skBrush, skFont, skCount };
  size_t Begin(uint32_t type);
  void End(size_t start);
  void Simple(uint32_t type, std::initializer_list<int32_t> values);
  void PutRect(const TRect& r);
  // Device rectangle (inclusive) around logical points, widened by the pen.
  TRect BoundsOf(const std::vector<TPoint>& points, bool withPen) const;
  void AddBounds(const TRect& r);
  void EnsurePen();
  void EnsureBrush();
  void EnsureFont();
  uint32_t NewHandle();
  void Select(TSlotKind kind, uint32_t handle);
  void PolyRecord(uint32_t type, const std::vector<TPoint>& points);
  // A 32-bit bottom-up bitmap: its information header followed by its pixels.
  void PutDib(const QImage& image);

  TDeviceCaps FRef;
  std::optional<TRect> FFrame;
  TLeWriter FOut;
  uint32_t FRecords = 0;
  std::optional<TRect> FBounds;
  std::vector<bool> FUsedHandles{true};  // slot 0 is the metafile itself
  struct TSelected {
    uint32_t Handle = 0;
    bool Known = false;
    LOGPEN Pen;
    LOGBRUSH Brush;
    QImage Pattern;
    LOGFONTW Font;
  };
  TSelected FSel[skCount];
};
