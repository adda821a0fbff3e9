#pragma once
// The drawing objects of the program: pens, brushes, fonts and the canvas that draws with them
// on a device (a bitmap, a window's paint event, a metafile recorder or a printer page), and
// the base class of pictures.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/color.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/types.h"

using TNotifyEvent = std::function<void(TObject* Sender)>;

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode : uint8_t {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle : uint8_t {
  bsSolid,
  bsClear,
  bsHorizontal,
  bsVertical,
  bsFDiagonal,
  bsBDiagonal,
  bsCross,
  bsDiagCross
};
enum TFontStyle : uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
enum TFontPitch : uint8_t { fpDefault, fpVariable, fpFixed };
enum TFillStyle : uint8_t { fsSurface, fsBorder };
using TFontCharset = uint8_t;
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = BLACKNESS;
constexpr TCopyMode cmDstInvert = DSTINVERT;
constexpr TCopyMode cmMergeCopy = MERGECOPY;
constexpr TCopyMode cmMergePaint = MERGEPAINT;
constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
constexpr TCopyMode cmNotSrcErase = NOTSRCERASE;
constexpr TCopyMode cmPatCopy = PATCOPY;
constexpr TCopyMode cmPatInvert = PATINVERT;
constexpr TCopyMode cmPatPaint = PATPAINT;
constexpr TCopyMode cmSrcAnd = SRCAND;
constexpr TCopyMode cmSrcCopy = SRCCOPY;
constexpr TCopyMode cmSrcErase = SRCERASE;
constexpr TCopyMode cmSrcInvert = SRCINVERT;
constexpr TCopyMode cmSrcPaint = SRCPAINT;
constexpr TCopyMode cmWhiteness = WHITENESS;

// The Windows binary raster operation of a pen mode.
int PenModeToRop2(TPenMode mode);

class TFontStyles {
 public:
  TFontStyles() = default;
  TFontStyles(std::initializer_list<TFontStyle> styles) {
    for (auto s : styles) Include(s);
  }
  bool Contains(TFontStyle s) const { return (FBits & Bit(s)) != 0; }
  TFontStyles& Include(TFontStyle s) {
    FBits = static_cast<uint8_t>(FBits | Bit(s));
    return *this;
  }
  TFontStyles& Exclude(TFontStyle s) {
    FBits = static_cast<uint8_t>(FBits & ~Bit(s));
    return *this;
  }
  bool Empty() const { return FBits == 0; }
  uint8_t Bits() const { return FBits; }
  bool operator==(const TFontStyles&) const = default;

 private:
  static uint8_t Bit(TFontStyle s) { return static_cast<uint8_t>(1u << s); }
  uint8_t FBits = 0;
};

class TGraphicsObject : public TObject {
 public:
  TNotifyEvent OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
};

class TBitmap;
class TCanvas;
class TStream;

class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode value);
  void Assign(const TPen& source);
  LOGPEN LogPen() const;

 private:
  TColor FColor = clBlack;
  int32_t FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle value);
  // A pattern bitmap (not owned); nil for none.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* value);
  void Assign(const TBrush& source);
  LOGBRUSH LogBrush() const;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

class TFont : public TGraphicsObject {
 public:
  TFont();
  AnsiString Name() const;
  void SetName(const AnsiString& value);
  int32_t Height() const { return FLogFont.lfHeight; }
  void SetHeight(int32_t value);
  // Points at PixelsPerInch.
  int32_t Size() const;
  void SetSize(int32_t value);
  TFontStyles Style() const;
  void SetStyle(TFontStyles value);
  TFontCharset Charset() const { return FLogFont.lfCharSet; }
  void SetCharset(TFontCharset value);
  TFontPitch Pitch() const;
  void SetPitch(TFontPitch value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  // Rotation of the text in tenths of a degree, counter-clockwise.
  int32_t Orientation() const { return FLogFont.lfEscapement; }
  void SetOrientation(int32_t value);
  int32_t PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(int32_t value) { FPixelsPerInch = value; }
  // The font's logical description; setting one keeps every field (the font handle's role).
  const LOGFONTW& LogFont() const { return FLogFont; }
  void SetLogFont(const LOGFONTW& value);
  void Assign(const TFont& source);

 private:
  LOGFONTW FLogFont;
  TColor FColor = clWindowText;
  int32_t FPixelsPerInch = 96;
};

// Base of pictures: bitmaps, icons, metafiles, JPEG, PNG and GIF images.
class TGraphic : public TObject {
 public:
  virtual bool Empty() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual void SetWidth(int32_t value) = 0;
  virtual void SetHeight(int32_t value) = 0;
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool value);
  // Draws the picture stretched into rect of canvas.
  virtual void Draw(TCanvas* canvas, const TRect& rect) const = 0;
  // The picture in its own file format; loading keeps the bytes so that saving an unchanged
  // picture writes them back as they were.
  virtual std::string SaveToBytes() const = 0;
  virtual void LoadFromBytes(const std::string& bytes) = 0;
  virtual std::unique_ptr<TGraphic> Clone() const = 0;
  // Loading reads the rest of the stream; saving writes the file format at the position.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  void LoadFromFile(const AnsiString& fileName);
  void SaveToFile(const AnsiString& fileName) const;
  TNotifyEvent OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange(this);
  }
  bool FTransparent = false;
};

class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TPen* Pen() { return &FPen; }
  TBrush* Brush() { return &FBrush; }
  TFont* Font() { return &FFont; }
  void SetPen(const TPen* value) { FPen.Assign(*value); }
  void SetBrush(const TBrush* value) { FBrush.Assign(*value); }
  void SetFont(const TFont* value) { FFont.Assign(*value); }

  // The device, with the canvas's pen, brush and font selected into it; nil when the canvas
  // has no device.
  HDC Handle();
  void SetHandle(HDC value);
  bool HandleAllocated() const { return FHandle != nullptr; }
  TPoint PenPos() const { return FPenPos; }
  void SetPenPos(TPoint value) { MoveTo(value.X, value.Y); }
  TCopyMode CopyMode() const { return FCopyMode; }
  void SetCopyMode(TCopyMode value) { FCopyMode = value; }
  int32_t TextFlags() const { return FTextFlags; }
  void SetTextFlags(int32_t value) { FTextFlags = value; }
  TRect ClipRect();
  void Lock() {}
  void Unlock() {}
  void Refresh();

  void MoveTo(int32_t x, int32_t y);
  void LineTo(int32_t x, int32_t y);
  void Polyline(const std::vector<TPoint>& points);
  void Polygon(const std::vector<TPoint>& points);
  void PolyBezier(const std::vector<TPoint>& points);
  void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
  void RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
  void Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
  void Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
  void Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
  void Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
  void FillRect(const TRect& r);
  void FrameRect(const TRect& r);
  void DrawFocusRect(const TRect& r);
  void TextOut(int32_t x, int32_t y, const AnsiString& text);
  void TextRect(const TRect& r, int32_t x, int32_t y, const AnsiString& text);
  TSize TextExtent(const AnsiString& text);
  int32_t TextWidth(const AnsiString& text) { return TextExtent(text).cx; }
  int32_t TextHeight(const AnsiString& text) { return TextExtent(text).cy; }
  void Draw(int32_t x, int32_t y, const TGraphic* graphic);
  void StretchDraw(const TRect& r, const TGraphic* graphic);
  // Copies source of canvas (which must draw on pixels) into dest with CopyMode.
  void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
  TColor Pixels(int32_t x, int32_t y);
  void SetPixels(int32_t x, int32_t y, TColor color);
  void FloodFill(int32_t x, int32_t y, TColor color, TFillStyle style);

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;

 protected:
  // Called when a device is needed and none is set; canvases that make their own override it.
  virtual void CreateHandle() {}
  void Changing();
  void Changed();
  // The device with the canvas's objects selected; nil when there is none.
  HDC RequiredState();

 private:
  TPen FPen;
  TBrush FBrush;
  TFont FFont;
  HDC FHandle = nullptr;
  TPoint FPenPos;
  TCopyMode FCopyMode = cmSrcCopy;
  int32_t FTextFlags = 0;
};

// Windows' DrawText on a device: writes text into rect by the DT_* format flags and answers
// the height of the text (DT_CALCRECT only measures and widens or lowers rect).
int32_t DrawText(HDC dc, const AnsiString& text, TRect& rect, uint32_t format);
int32_t DrawTextW(HDC dc, const std::u16string& text, TRect& rect, uint32_t format);
