#pragma once
// The spectrum plot window: plots its own copies of the spectra it is given with numbered axes,
// overlapped, stacked in columns or in perspective, over a visible range that lies inside a
// full-view range. A window too small to read shows the kind's thumbnail and the name instead.
// The mouse zooms, scrolls and draws a lasso; a readout follows the cursor and a label marks the
// peak the mouse rests near; the popup menu, dropped thumbnails, metafiles and printing change,
// compare and export the plot.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/int32list.h"
#include "editor/printservices.h"
#include "editor/ui/autosize.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/rtl/classes.h"
#include "spectra/spectrum.h"
#include "spectra/spectrumlayout.h"
#include "spectra/spectrumscale.h"

class TFloatListar;
class TMetafile;

// The full-view message: the full view becomes the range of all spectra, widened in X, and is shown.
constexpr uint32_t WM_SPECTRUMFULLVIEW = 2025;

using TPaintNotify = std::function<void(TCanvas* MyCanvas)>;
using TPositionNotify = std::function<void(float X, float Y)>;
using TResizeNotify = std::function<void(float Left, float Top, float Right, float Bottom)>;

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

  // A new visible range; an undefined argument keeps that end.
  void ZoomSpectrum(float XLeft, float YTop, float XRight, float YBottom);
  // Marks the peak at data (X, Y) with the label and fits the readout window to show it.
  virtual void DisplayLabel(float X, float Y);
  // The mouse-stop timer's handler: a mouse resting near a peak gets it labelled.
  virtual void MouseStopTimer(TObject* Sender);
  // Draws the peak label at data (X, Y) on a canvas of the plot and keeps it as the label position.
  void DrawPeakLabel(TCanvas* Canvas, float X, float Y);
  // The painter of the cursor readout window.
  void PaintCursorHint(TObject* Sender, TCanvas* Canvas);

  // The popup menu's opening rules and its one click handler.
  virtual void UpdatePopupMenu(TObject* Sender);
  virtual void PopupMenuClick(TObject* Sender);
  // Thumbnails of spectra of the window's kind are taken; Ctrl adds, Shift replaces the main
  // spectrum, neither asks.
  virtual void SpectrumDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                                bool& Accept);
  virtual void SpectrumDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);

  // A metafile of the plot on a drawing area of X2 by Y2 inches in units of 0.01 mm; the caller
  // owns it. Nullptr when drawing fails.
  virtual TMetafile* PrepareMetafile(float X1, float Y1, float X2, float Y2, HDC RefDC);
  // The page source of printing: the plot on a sheet of the printer's paper under a header band.
  TMetafile* GetPrintPage(int32_t PageNo, HDC RefDC);
  // Prints the plot as one page, with or without the preview.
  void PrintSpectrum(const AnsiString& FDocumentName, const AnsiString& FHelpName, bool IsPreview,
                     int32_t HelpContext);
  // The metafile commands: the plot at the window's size on the clipboard, or in a chosen file.
  void CopyMetafileToClipboard();
  void SaveMetafile();

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseLeave() override;
  void DblClick() override;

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
  bool DisplayHintWindow() const { return FDisplayHint; }
  void SetDisplayHintWindow(bool value) { FDisplayHint = value; }
  // 0 a triangle over the peak, 1 a vertical line through the plot.
  int32_t LabelType() const { return FLabelType; }
  void SetLabelType(int32_t value) { FLabelType = value; }
  bool ShowPeakLabel() const { return FShowLabel; }
  void SetShowPeakLabel(bool value) { FShowLabel = value; }
  bool CanRestoreSpectrum() const { return FCanRestoreSpectrum; }
  void SetCanRestoreSpectrum(bool value) { FCanRestoreSpectrum = value; }
  // A plain drag zooms and a Shift+drag scrolls instead of the reverse.
  bool NewZoomScrollStyle() const { return FNewZoomScrollStyle; }
  void SetNewZoomScrollStyle(bool value) { FNewZoomScrollStyle = value; }
  // The data position under the mouse; UndefReal outside the plot area.
  float CurrentX() const { return FCurrentX; }
  float CurrentY() const { return FCurrentY; }
  // The cursor readout window while it is shown, else nullptr.
  TGraphHintWindow* CursorHint() const { return MouseMoveHint; }
  TTimer* MouseTimer() const { return FTimer; }
  // The zoom rectangle being dragged (fixed corner Left/Top), and the lasso's points.
  const TRect& ShowRect() const { return FShowRect; }
  bool Zooming() const { return FIsZoomedState; }
  bool Scrolling() const { return FIsScrolledState; }
  bool Lassoing() const { return FIsLasso; }
  // The stored name that the printed page's header shows while printing.
  const AnsiString& DocumentName() const { return FDocumentNameStore; }

  TPaintNotify OnPriorPaint;
  TPaintNotify OnAfterPaint;
  TNotifyEvent OnSaveGraphic;
  TNotifyEvent OnAddToCash;
  TNotifyEvent OnLoadGraphic;
  TNotifyEvent OnFullScreen;
  TNotifyEvent OnEdit;
  // Sender: a spectrum the lasso selected.
  TNotifyEvent OnSelection;
  TPositionNotify OnMouseStop;
  TPositionNotify OnCursorPositionChanged;
  TPositionNotify OnBoundaryMove;
  TResizeNotify OnBoundaryResize;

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
  // The menu the window builds for itself, with its items by tag.
  void BuildPopupMenu();
  void AddMenuItem(TMenuItem* parent, const AnsiString& caption, int32_t tag);
  TMenuItem* ItemOfTag(int32_t tag) const;
  // Cursor readout.
  void ShowCursorHint();
  void FreeCursorHint();
  // Drag states of the left button.
  void ScrollTo(int32_t X, int32_t Y);
  void EndZoom(int32_t X, int32_t Y);
  void EndScroll(int32_t X, int32_t Y);
  void EndLasso(int32_t X, int32_t Y);
  void PaintZoomRect(TCanvas* Canvas) const;
  void PaintLasso(TCanvas* Canvas) const;
  bool RangesDefined() const;
  // The display settings of the main spectrum that a metafile imposes, and the plot on one.
  struct TMetafileSettings;
  TMetafileSettings MainDisplaySettings() const;
  void DrawPlot(TCanvas* Canvas, float X1, float Y1, float X2, float Y2, double PPI);
  void AddDropped(TSpectrum* Spectrum);
  void ReplaceMain(const TSpectrum* Spectrum);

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

  TRect FShowRect;
  TPoint FDragPoint, FClickPoint;
  bool FIsScrolledState = false, FIsZoomedState = false, FIsLasso = false;
  float FAccumulatorX = 0, FAccumulatorY = 0;
  TInt32List FLassoPoint;
  float FCurrentX, FCurrentY;
  int32_t FLastCursorPosition;
  int32_t FTickCount = 0;
  TTimer* FTimer = nullptr;
  TGraphHintWindow* MouseMoveHint = nullptr;
  bool FDisplayHint = true;
  int32_t FLabelType = 0;
  bool FShowLabel = true;
  bool FCanRestoreSpectrum = true;
  bool FNewZoomScrollStyle = false;
  AnsiString FDocumentNameStore;
};
