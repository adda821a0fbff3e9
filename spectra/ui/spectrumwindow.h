#pragma once
// The spectrum plot window: plots its own copies of the spectra it is given with numbered axes,
// overlapped, stacked in columns or in perspective, over a visible range that lies inside a
// full-view range. A window too small to read shows the kind's thumbnail and the name instead.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/int32list.h"
#include "editor/ui/autosize.h"
#include "platform/rtl/classes.h"
#include "spectra/spectrum.h"
#include "spectra/spectrumlayout.h"
#include "spectra/spectrumscale.h"

class TFloatListar;

// The full-view message: the full view becomes the range of all spectra, widened in X, and is shown.
constexpr uint32_t WM_SPECTRUMFULLVIEW = 2025;

using TPaintNotify = std::function<void(TCanvas* MyCanvas)>;

class TGlobalSpectrumWindow : public TAutoSizeWindow {
 public:
  explicit TGlobalSpectrumWindow(TComponent* AOwner);
  ~TGlobalSpectrumWindow() override;

  // A new window of this class owned by AOwner with the same ranges and settings and copies of
  // the spectra.
  virtual TGlobalSpectrumWindow* Clone(TComponent* AOwner) const;

  // The list takes a copy; the caller keeps the spectrum. Spectra of another kind than a set
  // GraphicType are ignored.
  virtual void AddSpectrum(const TSpectrum* Spectrum);
  virtual void InsertSpectrum(int32_t BeforeIndex, const TSpectrum* Spectrum);
  virtual void ChangeSpectrum(int32_t Index, const TSpectrum* Spectrum);
  virtual void DeleteSpectrum(int32_t Index);
  // Sorts by Z value; undefined Z values come first in ascending order.
  virtual void SortSpectra(bool IsAscendent);
  virtual void Clear();
  int32_t Count() const { return FSpectrumList.Count(); }
  const TList& SpectrumList() const { return FSpectrumList; }
  TSpectrum* Spectrum(int32_t index) const { return static_cast<TSpectrum*>(FSpectrumList.Items(index)); }
  // The first spectrum of the list, -1 when there is none.
  int32_t MainSpectrumIndex() const;
  // Copies the main spectrum's data: X and Y (stick, spline and least-squares windows) or X, I and H
  // (line-shape windows) into the caller's arrays.
  virtual bool GetXYData(TFloatListar* const* Data, int32_t Count);

  // Draws axes, grid, background and the spectra into DrawRect of any canvas.
  virtual void SpectrumOutput(TCanvas* DrawCanvas, const TRect& DrawRect);
  // The one place where a new visible range is taken: the limits pull back ends that pass them.
  virtual void SetVisibleRange(bool ShowX, int32_t ShowY, float XLeft, float YTop, float XRight,
                               float YBottom);
  // Client pixels and data values; outside the plot area both values are UndefReal.
  void XYFromPoint(TPoint P, float& X, float& Y) const;
  TPoint PointFromXY(float X, float Y) const;

  void WndProc(TMessage& Message) override;

  float PictureXLeft() const { return FXLeft; }
  float PictureYTop() const { return FYTop; }
  float PictureXRight() const { return FXRight; }
  float PictureYBottom() const { return FYBottom; }
  float BoundaryLeft() const { return FInitialXLeft; }
  float BoundaryRight() const { return FInitialXRight; }
  float BoundaryTop() const { return FInitialYTop; }
  float BoundaryBottom() const { return FInitialYBottom; }
  void SetBoundaryLeft(float value);
  void SetBoundaryRight(float value);
  void SetBoundaryTop(float value);
  void SetBoundaryBottom(float value);
  const TRect& SpectrumRect() const { return FSpectrumRect; }

  bool ShowScaleX() const { return FIsScaleX; }
  void SetShowScaleX(bool value);
  int32_t ShowScaleY() const { return FIsScaleY; }
  void SetShowScaleY(int32_t value);
  TColor ScaleBackColor() const { return FScaleBackColor; }
  void SetScaleBackColor(TColor value);
  TColor ScaleForeColor() const { return FScaleForeColor; }
  void SetScaleForeColor(TColor value);
  bool IsHorzZoom() const { return FIsHorizontalExpansion; }
  void SetIsHorzZoom(bool value);
  bool IsVertZoom() const { return FIsVerticalExpansion; }
  void SetIsVertZoom(bool value);
  TMultiDraw MultiDrawType() const { return FMDType; }
  void SetMultiDrawType(TMultiDraw value);
  // Taken only while it is stAny or the window holds no spectra.
  TSpectrumType GraphicType() const { return FSpectrumType; }
  void SetGraphicType(TSpectrumType value);
  bool ClipY() const { return FClipY; }
  void SetClipY(bool value);
  bool XScaleAscendent() const { return FXAscendent; }
  void SetXScaleAscendent(bool value);
  bool DrawGrid() const { return FDrawGrid; }
  void SetDrawGrid(bool value);
  bool LassoEnabled() const { return FLassoEnabled; }
  void SetLassoEnabled(bool value);
  const AnsiString& ScaleXName() const { return FXName; }
  void SetScaleXName(const AnsiString& value);
  const AnsiString& ScaleYName() const { return FYName; }
  void SetScaleYName(const AnsiString& value);
  bool IsXScaleInteger() const { return FIsShowInteger; }
  void SetIsXScaleInteger(bool value) { FIsShowInteger = value; }
  bool CanModify() const { return FCanModify; }
  void SetCanModify(bool value) { FCanModify = value; }
  bool Modified() const { return FIsModify; }
  void SetModified(bool value) { FIsModify = value; }
  bool LockUpdates() const { return FLockUpdates; }
  void SetLockUpdates(bool value) { FLockUpdates = value; }
  bool DrawScaleAtEachColumn() const { return FDrawScaleAtEachColumn; }
  void SetDrawScaleAtEachColumn(bool value) { FDrawScaleAtEachColumn = value; }
  int32_t TopReserved() const { return FTopReserved; }
  void SetTopReserved(int32_t value) { FTopReserved = value; }
  int32_t BottomReserved() const { return FBottomReserved; }
  void SetBottomReserved(int32_t value) { FBottomReserved = value; }
  bool ShowZBack() const { return FShowZBack; }
  void SetShowZBack(bool value) { FShowZBack = value; }
  float ConstrainedXLeft() const { return FConstrainedXLeft; }
  void SetConstrainedXLeft(float value) { FConstrainedXLeft = value; }
  float ConstrainedXRight() const { return FConstrainedXRight; }
  void SetConstrainedXRight(float value) { FConstrainedXRight = value; }
  float ConstrainedYTop() const { return FConstrainedYTop; }
  void SetConstrainedYTop(float value) { FConstrainedYTop = value; }
  float ConstrainedYBottom() const { return FConstrainedYBottom; }
  void SetConstrainedYBottom(float value) { FConstrainedYBottom = value; }
  // Where the peak label was last drawn; UndefReal for none.
  float LastXDefined() const { return FLastXDefined; }
  float LastYDefined() const { return FLastYDefined; }

  TPaintNotify OnPriorPaint;
  TPaintNotify OnAfterPaint;
  TNotifyEvent OnSaveGraphic;
  TNotifyEvent OnAddToCash;

 protected:
  void Paint() override;
  // The graphic hint of a window too small to read: the main spectrum over its own bounds.
  virtual void PaintThumbnailHint(TObject* Sender, TCanvas* Canvas);

 private:
  // Frees an entry of the list and its spectrum.
  void FreeSpectrum(int32_t index);
  // A copy of the spectrum for the list, or nullptr when the window does not take it.
  std::unique_ptr<TSpectrum> Accepted(const TSpectrum* Spectrum) const;
  // The re-sort that keeps a list ordered by Z in the order of its first two entries, when it is so.
  int32_t DueSort() const;
  void RunSort(int32_t due);
  // A new spectrum widens the full view; the first (or one after an undefined full view) sets it.
  void TakeRanges(const TSpectrum& Spectrum);
  void FullView();
  void ClearLabelAndInvalidate();
  void PaintThumbnail();

  float FXLeft = 0, FYTop = 1, FXRight = 1, FYBottom = 0;
  float FInitialXLeft = 0, FInitialXRight = 1, FInitialYTop = 1, FInitialYBottom = 0;
  float FLastXDefined, FLastYDefined;
  bool FIsScaleX = true;
  int32_t FIsScaleY = AutoScaleWidth;
  TRect FSpectrumRect{0, 0, 300, 300};
  TColor FScaleBackColor = clYellow, FScaleForeColor = clBlack;
  bool FIsHorizontalExpansion = true, FIsVerticalExpansion = true;
  TList FSpectrumList;
  bool FIsModify = false;
  TMultiDraw FMDType = sdColumn;
  bool FShowZBack = true;
  bool FClipY = true;
  bool FXAscendent = true;
  TSpectrumType FSpectrumType = stAny;
  bool FCanModify = true;
  AnsiString FXName = "X", FYName = "Y";
  bool FIsShowInteger = false;
  bool FLockUpdates = false;
  float FConstrainedXLeft, FConstrainedXRight, FConstrainedYTop, FConstrainedYBottom;
  bool FDrawScaleAtEachColumn = false;
  int32_t FTopReserved = 0, FBottomReserved = 0;
  TInt32List FGridX, FGridY;
  bool FDrawGrid = false;
  bool FLassoEnabled = false;
};
