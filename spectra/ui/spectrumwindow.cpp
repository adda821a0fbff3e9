/*
 * Keeps the window's list of spectrum copies and the ranges through which they are seen. Two
 * ranges run side by side: the full view in the FInitial members, which grows as spectra arrive,
 * and the visible range, which painting and the pixel conversions use. An added spectrum is
 * checked and copied, put into the list, merged into the full view and then sorted by Z if the
 * list was already in order. New visible ranges go through SetVisibleRange, which applies the
 * limits, while the boundary setters copy the full view straight into the visible range. Changes
 * that move the plot end in ClearLabelAndInvalidate, so no label outlives the layout it was drawn
 * for.
 */
#include "spectra/ui/spectrumwindow.h"

#include <algorithm>
#include <cmath>

#include "core/textutils.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "spectra/contourspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

namespace {

const char* const SZoomHint = "Drag-scroll, Shift+Drag-Zoom";
// SetLassoEnabled searches the hint for this text, and Paint builds the same hint from its own
// copy. If the wordings differed, the lasso part could be appended twice.
const char* const SLassoHint = "Ctrl+Drag (Click) - select/deselect";

// Undefined Z values rank below defined ones.
int CompareSpectraZ(const TSpectrum* a, const TSpectrum* b) {
  const float za = a->ZValue(), zb = b->ZValue();
  // Two undefined values compare equal, which keeps the ordering consistent for the sort.
  if (za == UndefReal) return zb == UndefReal ? 0 : -1;
  if (zb == UndefReal) return 1;
  return za < zb ? -1 : za > zb ? 1 : 0;
}

// The full view of a first spectrum reaches 5 % beyond it on the left and 5 % of the widened range
// beyond it on the right, in the axis direction.
void WidenX(float& L, float& R) {
  // The second line works with the end the first has already moved: 0 to 100 becomes -5 to 105.25,
  // and 100 to 0 becomes 105 to -5.25. Equal ends stay equal.
  if (L > R) {
    L = static_cast<float>(L + (double(L) - R) * 0.05);
    R = static_cast<float>(R - (double(L) - R) * 0.05);
  } else {
    L = static_cast<float>(L - (double(R) - L) * 0.05);
    R = static_cast<float>(R + (double(R) - L) * 0.05);
  }
}

// A bound of the full view moves to v only outward, away from the opposite bound.
void Outward(float& bound, float opposite, float v) {
  // The opposite bound tells the axis direction. With bound 0 and opposite 100, v = -10 is taken
  // and v = 10 is not; with bound 100 and opposite 0, v = 110 is taken. When both bounds are equal
  // nothing moves.
  if ((v < bound && opposite > bound) || (v > bound && opposite < bound)) bound = v;
}

}  // namespace

// UndefReal in these members stands for no label, no limit and no cursor position, so a new window
// starts without limits on its range.
TGlobalSpectrumWindow::TGlobalSpectrumWindow(TComponent* AOwner)
    : TAutoSizeWindow(AOwner),
      FLastXDefined(UndefReal),
      FLastYDefined(UndefReal),
      FConstrainedXLeft(UndefReal),
      FConstrainedXRight(UndefReal),
      FConstrainedYTop(UndefReal),
      FConstrainedYBottom(UndefReal),
      FCurrentX(UndefReal),
      FCurrentY(UndefReal),
      FLastCursorPosition(UndefInteger) {
  // An owner that is a windowed control also becomes the parent; any other owner leaves the window
  // without one until the caller sets it.
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  SetParentColor(false);
  SetParentFont(false);
  SetParentShowHint(false);
  SetShowHint(true);
  SetCursor(crCross);
  SetBounds(Left(), Top(), 300, 300);
  SetHint(SZoomHint);
  FTimer = new TTimer(this);
  FTimer->SetInterval(1000);
  // The handler calls through this object, so an overridden MouseStopTimer is reached. The same
  // holds for the two drag handlers below.
  FTimer->OnTimer = [this](TObject* Sender) { MouseStopTimer(Sender); };
  OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                      bool& Accept) { SpectrumDragOver(Sender, Source, X, Y, State, Accept); };
  OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
    SpectrumDragDrop(Sender, Source, X, Y);
  };
  BuildPopupMenu();
}

TGlobalSpectrumWindow::~TGlobalSpectrumWindow() {
  // No tick reaches a window being destroyed.
  FTimer->OnTimer = nullptr;
  FreeCursorHint();
  // The list holds plain pointers and does not free the spectra itself. Within the destructor this
  // class's own Clear runs, even if a derived class overrides it.
  Clear();
}

// The fields are copied one by one, so a new setting carries over only if a line is added here. A
// derived class must override this to get a window of its own type.
TGlobalSpectrumWindow* TGlobalSpectrumWindow::Clone(TComponent* AOwner) const {
  auto* w = new TGlobalSpectrumWindow(AOwner);
  // Written past SetVisibleRange and the setters, so the copied ends are neither limited nor
  // reordered.
  w->FXLeft = FXLeft;
  w->FYTop = FYTop;
  w->FXRight = FXRight;
  w->FYBottom = FYBottom;
  w->FInitialXLeft = FInitialXLeft;
  w->FInitialXRight = FInitialXRight;
  w->FInitialYTop = FInitialYTop;
  w->FInitialYBottom = FInitialYBottom;
  w->FIsScaleX = FIsScaleX;
  w->FIsScaleY = FIsScaleY;
  w->FScaleBackColor = FScaleBackColor;
  w->FScaleForeColor = FScaleForeColor;
  w->OnSaveGraphic = OnSaveGraphic;
  w->OnAddToCash = OnAddToCash;
  w->FIsHorizontalExpansion = FIsHorizontalExpansion;
  w->FIsVerticalExpansion = FIsVerticalExpansion;
  w->FMDType = FMDType;
  w->FShowZBack = FShowZBack;
  w->FClipY = FClipY;
  w->FXAscendent = FXAscendent;
  w->FSpectrumType = FSpectrumType;
  w->FCanModify = FCanModify;
  w->FXName = FXName;
  w->FYName = FYName;
  // The copies go straight into the list and not through AddSpectrum, which would set the ranges
  // anew from the first spectrum. Empty entries are dropped, so later indexes can shift.
  for (int32_t i = 0; i < Count(); ++i)
    if (const TSpectrum* s = Spectrum(i)) w->FSpectrumList.Add(s->Clone().release());
  // The painter captures the new window, not this one, so the hint shows the copy's spectra and
  // does not depend on the source window.
  if (w->Count() > 0)
    w->SetPaintHint([w](TObject* Sender, TCanvas* Canvas) { w->PaintThumbnailHint(Sender, Canvas); });
  return w;
}

// Does the kind check and the copying in one place. A nullptr result means the spectrum was
// refused; otherwise the caller owns the copy until it is released into the list.
std::unique_ptr<TSpectrum> TGlobalSpectrumWindow::Accepted(const TSpectrum* Spectrum) const {
  if (Spectrum == nullptr) return nullptr;
  if (FSpectrumType != stAny && Spectrum->GraphicType() != FSpectrumType) return nullptr;
  return Spectrum->Clone();
}

// Returns 1 for ascending, -1 for descending and 0 for no sorting. Only the first two entries are
// looked at: Z values 2 and 3 give 1, while 3 and 2 give -1, as do equal values. Fewer than two
// entries, or an undefined Z in either, give 0.
int32_t TGlobalSpectrumWindow::DueSort() const {
  if (Count() < 2 || Spectrum(0) == nullptr || Spectrum(1) == nullptr) return 0;
  const float z0 = Spectrum(0)->ZValue(), z1 = Spectrum(1)->ZValue();
  if (z0 == UndefReal || z1 == UndefReal) return 0;
  return z0 < z1 ? 1 : -1;
}

void TGlobalSpectrumWindow::RunSort(int32_t due) {
  if (due != 0) SortSpectra(due > 0);
}

// Must be called with the spectrum already in the list, since Count() == 1 is how the first one is
// recognised.
void TGlobalSpectrumWindow::TakeRanges(const TSpectrum& s) {
  float xStart, yBottom, xEnd, yTop;
  s.GetBoundaries(xStart, yBottom, xEnd, yTop);
  const bool undefined = FInitialXLeft == UndefReal || FInitialXRight == UndefReal ||
                         FInitialYTop == UndefReal || FInitialYBottom == UndefReal;
  if (Count() == 1 || undefined) {
    FInitialXLeft = xStart;
    FInitialXRight = xEnd;
    FInitialYTop = yTop;
    FInitialYBottom = yBottom;
    WidenX(FInitialXLeft, FInitialXRight);
    // Only this branch changes what is on screen. Later spectra widen the full view and leave the
    // user's current zoom alone.
    SetVisibleRange(FIsScaleX, FIsScaleY, FInitialXLeft, FInitialYTop, FInitialXRight, FInitialYBottom);
    return;
  }
  // The old bounds are kept so that each end is compared with the opposite end as it was before
  // this call. With a full view of -5 to 105.25, a spectrum from 50 to 200 moves only the right
  // end, to exactly 200 with no extra margin.
  const float left = FInitialXLeft, right = FInitialXRight, top = FInitialYTop, bottom = FInitialYBottom;
  Outward(FInitialXLeft, right, xStart);
  Outward(FInitialXRight, left, xEnd);
  Outward(FInitialYTop, bottom, yTop);
  Outward(FInitialYBottom, top, yBottom);
}

void TGlobalSpectrumWindow::AddSpectrum(const TSpectrum* Spectrum) {
  std::unique_ptr<TSpectrum> clone = Accepted(Spectrum);
  if (!clone) return;
  // Judged before the new spectrum enters, so the existing entries alone decide the order it is
  // sorted into. With fewer than two of them the new one simply stays at the end.
  const int32_t due = DueSort();
  FSpectrumList.Add(clone.release());
  SetPaintHint([this](TObject* Sender, TCanvas* Canvas) { PaintThumbnailHint(Sender, Canvas); });
  TakeRanges(*Spectrum);
  RunSort(due);
}

void TGlobalSpectrumWindow::InsertSpectrum(int32_t BeforeIndex, const TSpectrum* Spectrum) {
  // Accepted's result goes into the list unchecked below, so anything it would refuse has to be
  // turned away here, or an empty entry would be inserted.
  if (Spectrum == nullptr || (FSpectrumType != stAny && Spectrum->GraphicType() != FSpectrumType)) return;
  // A negative index inserts at the front; an index at or past the end appends through
  // AddSpectrum.
  BeforeIndex = std::max(BeforeIndex, 0);
  if (BeforeIndex < Count()) {
    FSpectrumList.Insert(BeforeIndex, Accepted(Spectrum).release());
    SetPaintHint([this](TObject* Sender, TCanvas* Canvas) { PaintThumbnailHint(Sender, Canvas); });
    TakeRanges(*Spectrum);
  } else {
    AddSpectrum(Spectrum);
  }
  // Unlike in AddSpectrum, the order is judged after the insertion, so a spectrum placed among the
  // first two entries helps to decide it.
  RunSort(DueSort());
}

void TGlobalSpectrumWindow::ChangeSpectrum(int32_t Index, const TSpectrum* Spectrum) {
  if (Index < 0 || Index >= Count()) return;
  // The copy is made before the old entry is deleted, so a refused spectrum leaves the list as it
  // was.
  std::unique_ptr<TSpectrum> clone = Accepted(Spectrum);
  if (!clone) return;
  // The first spectrum's display settings carry over to its replacement of the same kind.
  if (TSpectrum* old = this->Spectrum(Index)) {
    if (Index == 0) {
      // Settings carry over only if both casts succeed, that is, if the old and the new spectrum
      // are of the same class; otherwise the copy keeps its own.
      auto* oldSpline = dynamic_cast<TSplineSpectrum*>(old);
      auto* newSpline = dynamic_cast<TSplineSpectrum*>(clone.get());
      if (oldSpline != nullptr && newSpline != nullptr) {
        newSpline->SetDrawType(oldSpline->DrawType());
        newSpline->SetShowPoints(oldSpline->ShowPoints());
        newSpline->SetDerivativeShow(oldSpline->DerivativeShow());
      }
      auto* oldContour = dynamic_cast<TContourSpectrum*>(old);
      auto* newContour = dynamic_cast<TContourSpectrum*>(clone.get());
      if (oldContour != nullptr && newContour != nullptr) {
        newContour->SetDerivativeShow(oldContour->DerivativeShow());
        newContour->SetContoursShow(oldContour->ContoursShow());
      }
    }
    delete old;
  }
  FSpectrumList.SetItems(Index, clone.release());
  RunSort(DueSort());
  TakeRanges(*Spectrum);
}

// The spectrum is deleted while its entry can still be looked up, and then the entry goes. The
// index must be valid, as the callers ensure; an empty entry is fine, since deleting a null
// pointer does nothing.
void TGlobalSpectrumWindow::FreeSpectrum(int32_t index) {
  delete Spectrum(index);
  FSpectrumList.Delete(index);
}

void TGlobalSpectrumWindow::DeleteSpectrum(int32_t Index) {
  // With FCanModify off the first spectrum cannot be removed, though the others can. The ranges
  // stay as they are after a removal.
  if ((Index == 0 && !FCanModify) || Index < 0 || Index >= Count()) return;
  FreeSpectrum(Index);
  if (Count() == 0) SetPaintHint(nullptr);
}

void TGlobalSpectrumWindow::SortSpectra(bool IsAscendent) {
  // Spectra of equal Z keep their order.
  std::vector<TSpectrum*> items;
  // Only pointers are moved around, so ownership does not change. The comparison reads both
  // spectra, so the list must hold no empty entries here.
  for (int32_t i = 0; i < Count(); ++i) items.push_back(Spectrum(i));
  std::stable_sort(items.begin(), items.end(), [IsAscendent](const TSpectrum* a, const TSpectrum* b) {
    const int c = CompareSpectraZ(a, b);
    // Descending order flips the test instead of reversing the result, so equal Z values keep
    // their order in both directions; undefined ones then come last.
    return IsAscendent ? c < 0 : c > 0;
  });
  for (int32_t i = 0; i < Count(); ++i) FSpectrumList.SetItems(i, items[static_cast<size_t>(i)]);
}

// Frees from the back, so no entries need to shift. It does not look at FCanModify and leaves the
// ranges alone.
void TGlobalSpectrumWindow::Clear() {
  while (Count() > 0) FreeSpectrum(Count() - 1);
}

int32_t TGlobalSpectrumWindow::MainSpectrumIndex() const {
  // Empty entries are passed over, so the result need not be 0.
  for (int32_t i = 0; i < Count(); ++i)
    if (Spectrum(i) != nullptr) return i;
  return -1;
}

bool TGlobalSpectrumWindow::GetXYData(TFloatListar* const* Data, int32_t DataCount) {
  if (FSpectrumType == stAny || FSpectrumType == stHistogram) return false;
  // The pointers are all checked before the first array is emptied, so a null among them leaves
  // the caller's data untouched.
  for (int32_t i = 0; i < DataCount; ++i)
    if (Data[i] == nullptr) return false;
  // From here on the old contents are gone, also when the result is false.
  for (int32_t i = 0; i < DataCount; ++i) Data[i]->ReDim(0);
  if (Count() == 0) return false;
  TSpectrum* main = MainSpectrumIndex() >= 0 ? Spectrum(MainSpectrumIndex()) : nullptr;
  // The window's kind and the number of arrays choose the branch, and the class of the main
  // spectrum chooses the source. True means that kind and number matched; the arrays stay empty if
  // the main spectrum is of none of the classes tried.
  if (DataCount == 2 && (FSpectrumType == stSpline || FSpectrumType == stPeak || FSpectrumType == stLSLine)) {
    if (auto* s = dynamic_cast<TSplineSpectrum*>(main)) {
      Data[0]->Assign(s->XData());
      Data[1]->Assign(s->YData());
    } else if (auto* l = dynamic_cast<TLineSpectrum*>(main)) {
      Data[0]->Assign(l->XData());
      Data[1]->Assign(l->YData());
    } else if (auto* ls = dynamic_cast<TLSSpectrum*>(main)) {
      Data[0]->Assign(ls->XData());
      Data[1]->Assign(ls->YData());
    }
    return true;
  }
  if (DataCount == 3 && FSpectrumType == stContour) {
    if (auto* c = dynamic_cast<TContourSpectrum*>(main)) {
      Data[0]->Assign(c->XData());
      Data[1]->Assign(c->IData());
      Data[2]->Assign(c->HData());
    }
    return true;
  }
  return false;
}

void TGlobalSpectrumWindow::FullView() {
  bool first = true;
  for (int32_t i = 0; i < Count(); ++i) {
    const TSpectrum* s = Spectrum(i);
    if (s == nullptr) continue;
    float xStart, yBottom, xEnd, yTop;
    s->GetBoundaries(xStart, yBottom, xEnd, yTop);
    if (first) {
      // Spectra may run in either X direction, so the smaller value is taken as the left end.
      // SetVisibleRange later turns the visible ends to suit FXAscendent.
      FInitialXLeft = std::min(xStart, xEnd);
      FInitialXRight = std::max(xStart, xEnd);
      FInitialYTop = yTop;
      FInitialYBottom = yBottom;
      first = false;
    } else {
      FInitialXLeft = std::min({FInitialXLeft, xStart, xEnd});
      FInitialXRight = std::max({FInitialXRight, xStart, xEnd});
      FInitialYTop = std::max(FInitialYTop, yTop);
      FInitialYBottom = std::min(FInitialYBottom, yBottom);
    }
  }
  const float L = FInitialXLeft, R = FInitialXRight;
  // The right margin is reckoned from the left end already moved: 0 to 100 becomes -5 to 105.25.
  FInitialXLeft = static_cast<float>(L - (double(R) - L) * 0.05);
  FInitialXRight = static_cast<float>(R + (double(R) - FInitialXLeft) * 0.05);
  SetVisibleRange(FIsScaleX, FIsScaleY, FInitialXLeft, FInitialYTop, FInitialXRight, FInitialYBottom);
}

void TGlobalSpectrumWindow::WndProc(TMessage& Message) {
  if (Message.Msg == WM_SPECTRUMFULLVIEW) {
    FullView();
    // The message is fully handled here and is not passed to the base class.
    Message.Result = 0;
    return;
  }
  TAutoSizeWindow::WndProc(Message);
}

void TGlobalSpectrumWindow::SetVisibleRange(bool ShowX, int32_t ShowY, float XLeft, float YTop, float XRight,
                                            float YBottom) {
  // An end that passes its limit, away from the opposite end, pulls back to it.
  auto pullBack = [](float& end, float opposite, float limit, bool lowEnd) {
    // An undefined limit means that this end is free.
    if (limit == UndefReal) return;
    // The opposite end shows which way is outward, so a limit works on reversed axes too. With a
    // left limit of 0, a left end of -10 against a right end of 50 becomes 0; on a reversed axis
    // with a left limit of 80, a left end of 100 against 20 becomes 80.
    if (lowEnd ? ((end < limit && end < opposite) || (end > limit && end > opposite))
               : ((end > limit && end > opposite) || (end < limit && end < opposite)))
      end = limit;
  };
  // The limits act on the ends as the caller passed them, before the swap below.
  pullBack(XLeft, XRight, FConstrainedXLeft, true);
  pullBack(XRight, XLeft, FConstrainedXRight, false);
  pullBack(YBottom, YTop, FConstrainedYBottom, true);
  pullBack(YTop, YBottom, FConstrainedYTop, false);
  FXLeft = XLeft;
  FYTop = YTop;
  FXRight = XRight;
  FYBottom = YBottom;
  FIsScaleX = ShowX;
  FIsScaleY = ShowY;
  // Callers may pass the X ends in either order: 0 and 10 on a descending axis are stored as 10
  // and 0. The Y ends are never swapped.
  if ((FXAscendent && FXLeft > FXRight) || (!FXAscendent && FXLeft < FXRight)) std::swap(FXLeft, FXRight);
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::ClearLabelAndInvalidate() {
  // Painting would otherwise draw the label again at its old data position.
  FLastXDefined = FLastYDefined = UndefReal;
  Invalidate();
}

void TGlobalSpectrumWindow::XYFromPoint(TPoint P, float& X, float& Y) const {
  const TRect& sr = FSpectrumRect;
  // The right and bottom edges are outside, so a point that passes has a plot area of at least one
  // pixel each way and the divisions below cannot meet zero.
  if (P.X < sr.Left || P.X >= sr.Right || P.Y < sr.Top || P.Y >= sr.Bottom) {
    X = Y = UndefReal;
    return;
  }
  // Linear between the visible ends: with the plot from x = 50 to 250 and a range of 0 to 10,
  // pixel 100 gives 2.5.
  X = static_cast<float>(FXLeft + (double(FXRight) - FXLeft) * (P.X - sr.Left) / (sr.Right - sr.Left));
  Y = static_cast<float>(FYTop + (double(FYBottom) - FYTop) * (P.Y - sr.Top) / (sr.Bottom - sr.Top));
}

// The inverse of XYFromPoint, but not confined to the plot area: values beyond the visible range
// give pixels outside it. The two X ends must differ, and so must the two Y ends.
TPoint TGlobalSpectrumWindow::PointFromXY(float X, float Y) const {
  const TRect& sr = FSpectrumRect;
  const auto x =
      static_cast<float>((double(X) - FXLeft) * (sr.Right - sr.Left) / (double(FXRight) - FXLeft) + sr.Left);
  const auto y =
      static_cast<float>((double(Y) - FYTop) * (sr.Bottom - sr.Top) / (double(FYBottom) - FYTop) + sr.Top);
  // Far values are limited before the cast, because converting a number that does not fit into
  // int32_t is undefined.
  auto pixel = [](float v) { return static_cast<int32_t>(std::clamp(double(std::nearbyint(v)), -1e9, 1e9)); };
  return TPoint{pixel(x), pixel(y)};
}

// The right setter, called with its present value, does the ordering and copying for both ends. To
// move 0 to 10 up to 20 to 30 on an ascending axis, set the right end first: setting the left to
// 20 first swaps the pair to 10 and 20, and a right end of 30 then gives 10 to 30.
void TGlobalSpectrumWindow::SetBoundaryLeft(float value) {
  FInitialXLeft = value;
  SetBoundaryRight(FInitialXRight);
}

void TGlobalSpectrumWindow::SetBoundaryRight(float value) {
  FInitialXRight = value;
  if ((FXAscendent && FInitialXLeft > FInitialXRight) || (!FXAscendent && FInitialXLeft < FInitialXRight))
    std::swap(FInitialXLeft, FInitialXRight);
  // The whole full view becomes visible, in Y as well, so any zoom is lost. The FConstrained
  // limits are not applied on this path.
  FXLeft = FInitialXLeft;
  FXRight = FInitialXRight;
  FYTop = FInitialYTop;
  FYBottom = FInitialYBottom;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetBoundaryTop(float value) {
  FInitialYTop = value;
  SetBoundaryBottom(FInitialYBottom);
}

// Also resets the visible X range to the full view. The Y ends are taken as given, with no
// ordering.
void TGlobalSpectrumWindow::SetBoundaryBottom(float value) {
  FInitialYBottom = value;
  FXLeft = FInitialXLeft;
  FXRight = FInitialXRight;
  FYTop = FInitialYTop;
  FYBottom = FInitialYBottom;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetXScaleAscendent(bool value) {
  if (value == FXAscendent) return;
  FXAscendent = value;
  // Swapping the ends mirrors the plot while the same data stays in view; the full view turns
  // along with it.
  if ((FXAscendent && FXLeft > FXRight) || (!FXAscendent && FXLeft < FXRight)) {
    std::swap(FXLeft, FXRight);
    std::swap(FInitialXLeft, FInitialXRight);
  }
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetShowScaleX(bool value) {
  // An unchanged value returns early and so keeps the peak label, which a real change drops. The
  // setters down to SetClipY follow the same pattern.
  if (value == FIsScaleX) return;
  FIsScaleX = value;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetShowScaleY(int32_t value) {
  if (value == FIsScaleY) return;
  FIsScaleY = value;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetScaleBackColor(TColor value) {
  if (value == FScaleBackColor) return;
  FScaleBackColor = value;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetScaleForeColor(TColor value) {
  if (value == FScaleForeColor) return;
  FScaleForeColor = value;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetMultiDrawType(TMultiDraw value) {
  if (value == FMDType) return;
  FMDType = value;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetClipY(bool value) {
  if (value == FClipY) return;
  FClipY = value;
  ClearLabelAndInvalidate();
}

void TGlobalSpectrumWindow::SetIsHorzZoom(bool value) {
  if (value == FIsHorizontalExpansion) return;
  FIsHorizontalExpansion = value;
  // The cross shows that a drag can zoom in at least one direction; the arrow appears only when
  // both are off.
  SetCursor(FIsHorizontalExpansion || FIsVerticalExpansion ? crCross : crArrow);
}

void TGlobalSpectrumWindow::SetIsVertZoom(bool value) {
  if (value == FIsVerticalExpansion) return;
  FIsVerticalExpansion = value;
  SetCursor(FIsHorizontalExpansion || FIsVerticalExpansion ? crCross : crArrow);
}

void TGlobalSpectrumWindow::SetGraphicType(TSpectrumType value) {
  // Otherwise the request is silently ignored. A kind set while the window is stAny is not checked
  // against spectra already held; it filters only those that come later.
  if (FSpectrumType == stAny || Count() == 0) FSpectrumType = value;
}

void TGlobalSpectrumWindow::SetDrawGrid(bool value) {
  FDrawGrid = value;
  // The grid does not move the plot, so the peak label is kept and only a repaint is asked for.
  Invalidate();
}

void TGlobalSpectrumWindow::SetLassoEnabled(bool value) {
  FLassoEnabled = value;
  // The search keeps the lasso text from being added again when the option is switched on
  // repeatedly.
  if (value && Hint().find(SLassoHint) == AnsiString::npos) SetHint(Hint() + ". " + SLassoHint);
}

void TGlobalSpectrumWindow::SetScaleXName(const AnsiString& value) {
  // No repaint is asked for here or in SetScaleYName, so a new name appears with the next paint.
  FXName = value;
  TrimBlanks(FXName);
}

void TGlobalSpectrumWindow::SetScaleYName(const AnsiString& value) {
  FYName = value;
  TrimBlanks(FYName);
}
