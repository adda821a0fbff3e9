#pragma once
// A drawing surface with the state and operations of a Windows device context. `HDC` is a
// pointer to one. Coordinates given to the operations are logical; the mapping mode, window and
// viewport turn them into device units. Two kinds of surfaces implement the operations: a
// painter surface (bitmaps, windows, printer pages) and a metafile recorder.

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegion>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/gditypes.h"

class TGdiDevice;
using HDC = TGdiDevice*;

// A clip region in device units (the form Windows keeps regions in).
struct TRegion {
  QRegion Region;
};

class TGdiDevice {
 public:
  TGdiDevice() = default;
  TGdiDevice(const TGdiDevice&) = delete;
  TGdiDevice& operator=(const TGdiDevice&) = delete;
  virtual ~TGdiDevice() = default;

  // Mapping.
  virtual int SetMapMode(int mode);
  virtual void SetWindowExt(int32_t cx, int32_t cy);
  virtual void SetViewportExt(int32_t cx, int32_t cy);
  virtual void SetWindowOrg(int32_t x, int32_t y);
  virtual void SetViewportOrg(int32_t x, int32_t y);
  int MapMode() const { return S.MapMode; }
  TSize WindowExt() const { return S.WindowExt; }
  TSize ViewportExt() const { return S.ViewportExt; }
  TPoint WindowOrg() const { return S.WindowOrg; }
  TPoint ViewportOrg() const { return S.ViewportOrg; }
  // Device units per logical unit along x and y (negative where the axis is flipped).
  double ScaleX() const;
  double ScaleY() const;
  QPointF LPtoDP(double x, double y) const;
  QPointF DPtoLP(double x, double y) const;

  // Attributes.
  virtual int SetROP2(int mode);
  virtual int SetBkMode(int mode);
  virtual COLORREF SetBkColor(COLORREF color);
  virtual COLORREF SetTextColor(COLORREF color);
  virtual uint32_t SetTextAlign(uint32_t align);
  virtual int SetPolyFillMode(int mode);
  virtual int SetStretchBltMode(int mode);
  virtual void SelectPen(const LOGPEN& pen);
  virtual void SelectBrush(const LOGBRUSH& brush, const QImage* pattern = nullptr);
  virtual void SelectFont(const LOGFONTW& font);
  int ROP2() const { return S.Rop2; }
  int BkMode() const { return S.BkMode; }
  COLORREF BkColor() const { return S.BkColor; }
  COLORREF TextColor() const { return S.TextColor; }
  uint32_t TextAlign() const { return S.TextAlign; }
  int PolyFillMode() const { return S.PolyFillMode; }
  int StretchBltMode() const { return S.StretchMode; }
  const LOGPEN& Pen() const { return S.Pen; }
  const LOGBRUSH& Brush() const { return S.Brush; }
  // The pattern of a pattern brush; null for other brushes.
  const QImage& BrushPattern() const { return S.BrushPattern; }
  const LOGFONTW& Font() const { return S.Font; }
  TPoint CurrentPosition() const { return S.CurrentPos; }

  // The saved-state stack: SaveDC answers the new level; RestoreDC takes a level or, when
  // negative, a count relative to the top.
  virtual int SaveDC();
  virtual bool RestoreDC(int level);

  // Clipping; rectangles in logical units, regions in device units.
  virtual int IntersectClipRect(const TRect& r);
  virtual int ExcludeClipRect(const TRect& r);
  virtual int SelectClipRgn(const TRegion* region, int mode = RGN_COPY);
  const std::optional<QRegion>& ClipRegion() const { return S.Clip; }
  // The smallest logical rectangle around the visible area.
  TRect GetClipBox() const;

  // Drawing, in logical units; the current pen, brush and font apply.
  virtual void MoveTo(int32_t x, int32_t y);
  virtual void LineTo(int32_t x, int32_t y) = 0;
  virtual void Polyline(const std::vector<TPoint>& points) = 0;
  virtual void Polygon(const std::vector<TPoint>& points) = 0;
  virtual void PolyPolygon(const std::vector<std::vector<TPoint>>& polygons) = 0;
  virtual void PolyBezier(const std::vector<TPoint>& points) = 0;
  virtual void Rectangle(const TRect& r) = 0;
  virtual void RoundRect(const TRect& r, int32_t cornerWidth, int32_t cornerHeight) = 0;
  virtual void Ellipse(const TRect& r) = 0;
  enum class TArcKind { Arc, Chord, Pie };
  virtual void ArcShape(TArcKind kind, const TRect& box, TPoint start, TPoint end) = 0;
  // Text at (x, y) aligned by the text alignment; ETO_OPAQUE fills rect with the background
  // colour, ETO_CLIPPED clips to it. dx, when not empty, gives the advance of every character.
  virtual void ExtTextOut(int32_t x, int32_t y, uint32_t options, const TRect* rect,
                          const std::u16string& text, const std::vector<int32_t>& dx) = 0;
  // Fills a rectangle by a raster operation of the brush and the destination (PATCOPY,
  // PATINVERT, DSTINVERT, BLACKNESS, WHITENESS).
  virtual void PatBlt(const TRect& r, uint32_t rop) = 0;
  // Copies part of an image (source rectangle in image pixels) into a logical rectangle.
  virtual void StretchBlt(const TRect& dest, const QImage& image, const TRect& source, uint32_t rop) = 0;
  virtual void SetPixel(int32_t x, int32_t y, COLORREF color) = 0;
  virtual COLORREF GetPixel(int32_t x, int32_t y) const;
  virtual bool ExtFloodFill(int32_t x, int32_t y, COLORREF color, uint32_t type);

  // Measurement in logical units with the current font.
  TSize GetTextExtent(const std::u16string& text) const;
  TEXTMETRICW GetTextMetrics() const;
  // Advances of the characters of text, in logical units.
  std::vector<int32_t> GetCharAdvances(const std::u16string& text) const;

  virtual int GetDeviceCaps(int index) const = 0;
  virtual bool IsMetafile() const { return false; }
  // The window whose paint event the device draws for, set by the window layer; nil otherwise.
  TObject* OwnerWindow() const { return FOwnerWindow; }
  void SetOwnerWindow(TObject* window) { FOwnerWindow = window; }
  // The image under the surface when it is one (pixels can be read).
  virtual QImage* Image() const { return nullptr; }

 protected:
  struct TState {
    int MapMode = MM_TEXT;
    TPoint WindowOrg;
    TPoint ViewportOrg;
    TSize WindowExt{1, 1};
    TSize ViewportExt{1, 1};
    int Rop2 = R2_COPYPEN;
    int BkMode = OPAQUE;
    COLORREF BkColor = RGB(255, 255, 255);
    COLORREF TextColor = RGB(0, 0, 0);
    uint32_t TextAlign = 0;
    int PolyFillMode = ALTERNATE;
    int StretchMode = BLACKONWHITE;
    LOGPEN Pen{PS_SOLID, {0, 0}, 0};
    LOGBRUSH Brush{BS_SOLID, RGB(255, 255, 255), 0};
    QImage BrushPattern;
    LOGFONTW Font = DefaultFont();
    TPoint CurrentPos;
    std::optional<QRegion> Clip;
  };
  static LOGFONTW DefaultFont();
  // The current font realised at scale device pixels per logical unit, with its metrics; the
  // last one is kept, since drawing code measures and writes with one font many times.
  const QFont& RealizedFont(double scale) const;
  const QFontMetricsF& RealizedMetrics(double scale) const;
  // Device pixels per logical unit at which fonts are measured: the painter measures what it
  // draws; the recorder measures at logical resolution (never coarser than its device).
  virtual double FontScale() const;
  QRect DeviceRect(const TRect& r) const;
  void SetClip(std::optional<QRegion> clip);

  TState S;
  std::vector<TState> FSaved;

 private:
  struct TFontCache {
    LOGFONTW Key;
    double Scale = 0;
    std::unique_ptr<QFont> Font;
    std::unique_ptr<QFontMetricsF> Metrics;
  };
  mutable TFontCache FFontCache;
  TObject* FOwnerWindow = nullptr;

 protected:
 private:
  void AdjustIsotropic();
};

// The Windows API functions over a device, for code that works with a device context.
int SetMapMode(HDC dc, int mode);
bool SetWindowExtEx(HDC dc, int32_t cx, int32_t cy, TSize* old = nullptr);
bool SetViewportExtEx(HDC dc, int32_t cx, int32_t cy, TSize* old = nullptr);
bool SetWindowOrgEx(HDC dc, int32_t x, int32_t y, TPoint* old = nullptr);
bool SetViewportOrgEx(HDC dc, int32_t x, int32_t y, TPoint* old = nullptr);
bool LPtoDP(HDC dc, TPoint* points, int count);
bool DPtoLP(HDC dc, TPoint* points, int count);
int SetROP2(HDC dc, int mode);
int SetBkMode(HDC dc, int mode);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF SetTextColor(HDC dc, COLORREF color);
uint32_t SetTextAlign(HDC dc, uint32_t align);
int SetPolyFillMode(HDC dc, int mode);
int SetStretchBltMode(HDC dc, int mode);
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int level);
int GetDeviceCaps(HDC dc, int index);
COLORREF GetNearestColor(HDC dc, COLORREF color);
bool InvertRect(HDC dc, const TRect& r);
bool PatBlt(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rop);
int IntersectClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int ExcludeClipRect(HDC dc, int32_t left, int32_t top, int32_t right, int32_t bottom);
int SelectClipRgn(HDC dc, const TRegion* region);
int GetClipBox(HDC dc, TRect* r);
TRegion CreateRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom);
TRegion CreatePolygonRgn(const std::vector<TPoint>& points, int fillMode);
int CombineRgn(TRegion& dst, const TRegion& a, const TRegion& b, int mode);
bool GetTextExtentPoint32(HDC dc, const std::u16string& text, TSize* size);
bool GetTextMetrics(HDC dc, TEXTMETRICW* tm);
bool IsTrueTypeFont(HDC dc);
// The window a device draws for (see TGdiDevice::OwnerWindow).
inline TObject* WindowFromDC(HDC dc) {
  return dc != nullptr ? dc->OwnerWindow() : nullptr;
}

constexpr COLORREF CLR_INVALID = 0xFFFFFFFFu;
