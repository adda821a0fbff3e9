/*
 * Shows one piece of dropped data as a small thumbnail that can be dragged, enlarged in a hint,
 * deleted or converted to another kind of spectrum. SetData stores a private clone in FData, and
 * the run-time type of that object decides what is painted, which menu items are offered and which
 * conversions work. Converting replaces FData and repaints. Deleting is left to the OnDelete
 * handler, which the control only calls.
 */
#include "spectra/ui/paintdata.h"

#include "platform/graphics/metafile.h"
#include "platform/gui/application.h"
#include "platform/rtl/strtable.h"
#include "spectra/dataicons.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/splinespectrum.h"

namespace {

constexpr int32_t ThumbnailSize = 16;
constexpr int32_t HintSize = 100;

// Tags of the menu items: the conversions are 150 + the target kind.
constexpr intptr_t tgDeleteAll = 0, tgDelete = 1, tgLine = 2, tgConvert = 3, tgConvertBase = 150;
constexpr int32_t SDelete = 1969, SLine = 1970, SConvertTo = 1971;

// Indexed by spectrum kind, so the order must follow TSpectrumType or captions and conversion tags
// would disagree.
const char* const SpectrumTypeNames[] = {"stAny",       "stSpline", "stLSLine",   "stContour",
                                         "stHistogram", "stPeak",   "stFunction", "stHistoDistribution",
                                         "stBoxPlot"};

// The X and Y of stick, least-squares and spline data; false for other kinds.
bool PointsOf(TSpectrum* s, TFloatListar*& X, TFloatListar*& Y) {
  if (auto* line = dynamic_cast<TLineSpectrum*>(s)) {
    X = &line->XData();
    Y = &line->YData();
  } else if (auto* ls = dynamic_cast<TLSSpectrum*>(s)) {
    X = &ls->XData();
    Y = &ls->YData();
  } else if (auto* spline = dynamic_cast<TSplineSpectrum*>(s)) {
    X = &spline->XData();
    Y = &spline->YData();
  } else {
    return false;
  }
  return true;
}

}  // namespace

TPaintData::TPaintData(TComponent* AOwner) : TPaintBox(AOwner) {
  SetDragMode(dmAutomatic);
  SetShowHint(true);
  SetParentShowHint(false);
  SetCursor(DragCursor());
  SetBounds(Left(), Top(), ThumbnailSize, ThumbnailSize);
  // A spectrum carries its bitmap, while other data may be a bitmap themselves. With no data both
  // casts give null and the thumbnail stays blank.
  OnPaint = [this](TObject*) {
    const TBitmap* picture = nullptr;
    if (auto* s = dynamic_cast<TSpectrum*>(FData.get()))
      picture = &s->Picture();
    else
      picture = dynamic_cast<const TBitmap*>(FData.get());
    if (picture != nullptr) Canvas()->Draw(0, 0, picture);
  };
  if (PopupMenu() == nullptr) {
    auto* menu = new TPopupMenu(this);
    menu->OnPopup = [this](TObject* Sender) { MenuPopup(Sender); };
    SetPopupMenu(menu);
    // The tags 0 to 3 double as positions in the menu, so these four items must be added in tag
    // order.
    AddItem(menu->Items(), "Delete &all", tgDeleteAll);
    AddItem(menu->Items(), GetResString(SDelete), tgDelete);
    AddItem(menu->Items(), GetResString(SLine), tgLine);
    AddItem(menu->Items(), GetResString(SConvertTo), tgConvert);
    // The entry for a kind sits at position kind - stSpline, which MenuPopup relies on, and
    // carries the tag 150 + kind, which Convert compares.
    for (int32_t kind = stSpline; kind <= stBoxPlot; ++kind)
      AddItem(menu->Items()->Items(tgConvert), SpectrumTypeNames[kind], tgConvertBase + kind);
  }
}

TPaintData::~TPaintData() {
  // The hint may still be showing when the thumbnail goes; deleting null is harmless.
  delete FDataHint;
}

void TPaintData::AddItem(TMenuItem* parent, const AnsiString& caption, intptr_t tag) {
  auto* item = new TMenuItem(this);
  item->SetCaption(caption);
  item->SetTag(tag);
  item->OnClick = [this](TObject* Sender) { MenuClick(Sender); };
  parent->Add(item);
}

void TPaintData::UpdateHint() {
  SetHint(FDataType + " - " + FFileName);
}

void TPaintData::SetData(const TObject* value) {
  // The old data go first, so a kind not handled below or a failed copy leaves the thumbnail
  // empty. The value passed must therefore not be the object already held here.
  FData.reset();
  try {
    if (auto* s = dynamic_cast<const TSpectrum*>(value)) {
      FData = s->Clone();
      FDataType = s->GraphicName();
    } else if (auto* structure = dynamic_cast<const TStructureIcon*>(value)) {
      FData = structure->Clone();
      FDataType = "Chemical structure";
    } else if (auto* picture = dynamic_cast<const TPictureIcon*>(value)) {
      FData = picture->Clone();
      const TGraphic* graphic = picture->Picture()->Graphic();
      if (dynamic_cast<const TMetafile*>(graphic) != nullptr)
        FDataType = "Windows Metafile";
      else if (dynamic_cast<const TIcon*>(graphic) != nullptr)
        FDataType = "Icon Picture";
    }
  } catch (...) {
    // Data that cannot be copied leave the thumbnail empty.
    FData.reset();
  }
  UpdateHint();
  Invalidate();
}

void TPaintData::SetFileName(const AnsiString& value) {
  FFileName = value;
  UpdateHint();
}

void TPaintData::MenuPopup(TObject*) {
  TMenuItem* items = PopupMenu()->Items();
  // Without a handler nobody could carry out the deletion, so both items are greyed.
  items->Items(tgDeleteAll)->SetEnabled(static_cast<bool>(OnDelete));
  items->Items(tgDelete)->SetEnabled(static_cast<bool>(OnDelete));
  auto* s = dynamic_cast<TSpectrum*>(FData.get());
  const bool spline = dynamic_cast<TSplineSpectrum*>(s) != nullptr;
  const bool line = dynamic_cast<TLineSpectrum*>(s) != nullptr;
  const bool ls = dynamic_cast<TLSSpectrum*>(s) != nullptr;
  TMenuItem* convert = items->Items(tgConvert);
  convert->SetEnabled(spline || line || ls);
  // The entries below need no update while their parent cannot be opened.
  if (!convert->Enabled()) return;
  auto kind = [convert](TSpectrumType type) { return convert->Items(type - stSpline); };
  // A kind is not offered as its own target: a spline sees stLSLine and stPeak but not stSpline.
  kind(stSpline)->SetVisible(line || ls);
  kind(stLSLine)->SetVisible(line || spline);
  kind(stPeak)->SetVisible(spline || ls);
  kind(stContour)->SetVisible(false);
  kind(stHistogram)->SetVisible(false);
}

void TPaintData::MenuClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (item == nullptr) return;
  if (item->Tag() == tgDeleteAll) {
    // Null stands for all thumbnails, this for the single one.
    if (OnDelete) OnDelete(nullptr);
  } else if (item->Tag() == tgDelete) {
    if (OnDelete) OnDelete(this);
  } else {
    Convert(item->Tag());
  }
}

void TPaintData::Convert(intptr_t tag) {
  auto* s = dynamic_cast<TSpectrum*>(FData.get());
  TFloatListar *X = nullptr, *Y = nullptr;
  if (s == nullptr || !PointsOf(s, X, Y)) return;
  const bool spline = dynamic_cast<TSplineSpectrum*>(s) != nullptr;
  const bool line = dynamic_cast<TLineSpectrum*>(s) != nullptr;
  const bool ls = dynamic_cast<TLSSpectrum*>(s) != nullptr;
  try {
    // The new spectrum is built beside the old one, because X and Y point into FData and must stay
    // valid until ChangeGraphics is done. A tag that matches no branch, including the source's own
    // kind, leaves this null and the data unchanged.
    std::unique_ptr<TSpectrum> converted;
    if (tag == tgConvertBase + stSpline && (line || ls)) {
      auto c = std::make_unique<TSplineSpectrum>(s->ZValue());
      // No coefficients are passed, so the spline is computed from the points, and 0 keeps Y in
      // its present units.
      c->ChangeGraphics(X, Y, nullptr, nullptr, nullptr, 0);
      converted = std::move(c);
    } else if (tag == tgConvertBase + stLSLine && (spline || line)) {
      auto c = std::make_unique<TLSSpectrum>(s->ZValue());
      c->ChangeGraphics(X, Y);
      converted = std::move(c);
    } else if (tag == tgConvertBase + stPeak && (spline || ls)) {
      auto c = std::make_unique<TLineSpectrum>(s->ZValue());
      c->ChangeGraphics(X, Y);
      converted = std::move(c);
    }
    if (!converted) return;
    FData = std::move(converted);
    Invalidate();
  } catch (...) {
    // A conversion that fails leaves the data as they were.
  }
}

void TPaintData::MouseEnter() {
  TPaintBox::MouseEnter();
  // One hint at a time; a second enter keeps the window already up.
  if (FDataHint != nullptr) return;
  FDataHint = new TGraphHintWindow(this);
  FDataHint->OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintHint(Sender, Canvas); };
  const TPoint m = ScreenToClient(GetMessagePos());
  const int32_t width = Width(), height = Height();
  // The hint goes beside the thumbnail when a side is nearer than the top or bottom, else above or below.
  int32_t dx = m.X, dy = m.Y;
  bool right = false, bottom = false;
  // dx and dy become the distances to the nearer vertical and horizontal edge. In a thumbnail of
  // 16 by 16 with the mouse at 14, 7 they are 2 and 7, so the hint goes to the right, at 17, -42.
  if (width - m.X < m.X) {
    dx = width - m.X;
    right = true;
  }
  if (height - m.Y < m.Y) {
    dy = height - m.Y;
    bottom = true;
  }
  TPoint at;
  // Equal distances put the hint above or below.
  if (dx < dy)
    at = TPoint{right ? width + 1 : -HintSize - 1, (height - HintSize) / 2};
  else
    at = TPoint{(width - HintSize) / 2, bottom ? height + 1 : -HintSize - 1};
  // The hint window is placed in screen coordinates, whereas the position so far is relative to
  // the thumbnail.
  const TPoint s = ClientToScreen(at);
  FDataHint->ActivateHint(TRect{s.X, s.Y, s.X + HintSize, s.Y + HintSize});
}

void TPaintData::MouseLeave() {
  delete FDataHint;
  // Null lets the next MouseEnter create a new window and keeps the destructor from deleting this
  // one twice.
  FDataHint = nullptr;
  TPaintBox::MouseLeave();
}

void TPaintData::PaintHint(TObject* Sender, TCanvas* Canvas) {
  auto* window = dynamic_cast<TControl*>(Sender);
  if (window == nullptr) return;
  const TRect r = window->ClientRect();
  if (auto* s = dynamic_cast<TSpectrum*>(FData.get())) {
    float xStart, yBottom, xEnd, yTop;
    s->GetBoundaries(xStart, yBottom, xEnd, yTop);
    // The top goes before the bottom here, the reverse of the order in which GetBoundaries returns
    // them.
    s->DrawSpectrum(Canvas, r, r, nullptr, xStart, yTop, xEnd, yBottom);
  } else if (auto* structure = dynamic_cast<TStructureIcon*>(FData.get())) {
    structure->DrawStructure(Canvas, r);
  } else if (auto* picture = dynamic_cast<TPictureIcon*>(FData.get())) {
    picture->DrawPicture(Canvas, r);
  }
}
