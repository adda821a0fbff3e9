/*
 * Combines a header control and an owner-drawn list box into one control that shows delimited item
 * texts in columns. The list box asks DrawItem for each row, which takes the column edges from the
 * header's sections and the values from NextDelimitedValue. Mouse events of both parts are passed
 * on as this control's own, and dragging a section edge shows a tracking line through
 * SectionTrack.
 */
#include "core/ui/headlist.h"

#include "platform/gui/menus.h"

namespace {
// The overlay layer of the tracking line.
constexpr int32_t TrackingLineLayer = 1;
}  // namespace

// The position counts from 1 and moves past the delimiter found. For "a;b" it goes from 1 to 3
// with "a", then to 4, one past the end, with "b"; further calls return an empty string and stay
// at 4.
AnsiString NextDelimitedValue(const AnsiString& text, char delim, size_t& position) {
  size_t start = position - 1;
  if (start >= text.size()) {
    position = text.size() + 1;
    return {};
  }
  size_t i = text.find(delim, start);
  if (i == AnsiString::npos) {
    position = text.size() + 1;
    return text.substr(start);
  }
  position = i + 2;
  return text.substr(start, i - start);
}

THeaderListbox::THeaderListbox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(Left(), Top(), 150, 100);

  FHeader = new THeaderControl(this);
  FHeader->SetParent(this);
  FHeader->SetAlign(alTop);
  FHeader->OnSectionTrack = [this](THeaderControl*, THeaderSection* s, int32_t w, TSectionTrackState st) {
    SectionTrack(s, w, st);
  };

  FListbox = new TListBox(this);
  FListbox->SetParent(this);
  // Takes the area that the header, aligned to the top, leaves free.
  FListbox->SetAlign(alClient);
  FListbox->SetParentColor(true);
  FListbox->SetStyle(lbOwnerDrawFixed);
  FListbox->OnDrawItem = [this](TWinControl*, int32_t index, const TRect& rect, TOwnerDrawState state) {
    DrawItem(index, rect, state);
  };

  FListbox->OnClick = [this](TObject*) {
    // Looked up at the time of the click, so a handler set after construction is called too.
    if (OnClick) OnClick(this);
  };
  FListbox->OnDblClick = [this](TObject*) {
    if (OnDblClick) OnDblClick(this);
  };
  for (TControl* part : {static_cast<TControl*>(FListbox), static_cast<TControl*>(FHeader)}) {
    part->OnMouseDown = [this, part](TObject*, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
      // The parts report positions in their own coordinates; handlers get them in this control's.
      TPoint p = PartToClient(part, x, y);
      if (OnMouseDown) OnMouseDown(this, b, sh, p.X, p.Y);
    };
    part->OnMouseUp = [this, part](TObject*, TMouseButton b, TShiftState sh, int32_t x, int32_t y) {
      TPoint p = PartToClient(part, x, y);
      if (OnMouseUp) OnMouseUp(this, b, sh, p.X, p.Y);
    };
    part->OnMouseMove = [this, part](TObject*, TShiftState sh, int32_t x, int32_t y) {
      TPoint p = PartToClient(part, x, y);
      if (OnMouseMove) OnMouseMove(this, sh, p.X, p.Y);
    };
  }
}

THeaderListbox::~THeaderListbox() {
  // The menu is not owned and may live longer, so it must not keep this object on its notification
  // list.
  if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
  // The parts outlive this object's own members: they stop calling back into it.
  FListbox->OnDrawItem = nullptr;
  for (TControl* part : {static_cast<TControl*>(FListbox), static_cast<TControl*>(FHeader)}) {
    part->OnClick = nullptr;
    part->OnDblClick = nullptr;
    part->OnMouseDown = nullptr;
    part->OnMouseUp = nullptr;
    part->OnMouseMove = nullptr;
  }
  FHeader->OnSectionTrack = nullptr;
  BeginDestroy();
}

TPoint THeaderListbox::PartToClient(TControl* part, int32_t X, int32_t Y) const {
  return ScreenToClient(part->ClientToScreen(Point(X, Y)));
}

void THeaderListbox::InvalidateAll() {
  Invalidate();
  FHeader->Invalidate();
  FListbox->Invalidate();
}

void THeaderListbox::SetSections(const THeaderSections& value) {
  FHeader->Sections()->Assign(value);
  InvalidateAll();
}

void THeaderListbox::SetDelimChar(char value) {
  if (value == FDelimChar) return;
  FDelimChar = value;
  InvalidateAll();
}

void THeaderListbox::SetLBStyle(THLBStyle value) {
  if (value == FLBStyle) return;
  FLBStyle = value;
  InvalidateAll();
}

void THeaderListbox::SetPopupMenu(TPopupMenu* value) {
  // Setting the same menu again keeps its registration; null detaches the menu from both parts.
  if (FPopupMenu && FPopupMenu != value) FPopupMenu->RemoveFreeNotification(this);
  FPopupMenu = value;
  FListbox->SetPopupMenu(value);
  FHeader->SetPopupMenu(value);
  if (value) value->FreeNotification(this);
}

void THeaderListbox::Notification(TComponent* component, TOperation operation) {
  TCustomControl::Notification(component, operation);
  // Only the pointer is dropped, so that neither the destructor nor SetPopupMenu uses a menu that
  // is gone.
  if (operation == opRemove && component == FPopupMenu) FPopupMenu = nullptr;
}

void THeaderListbox::DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State) {
  TCanvas* canvas = FListbox->Canvas();
  AnsiString text = FListbox->Items().Strings(Index);
  size_t p = 1;
  canvas->FillRect(Rect);
  THeaderSections* sections = FHeader->Sections();
  for (int32_t c = 0; c < sections->Count(); ++c) {
    THeaderSection* section = sections->Items(c);
    TRect cell = Rect;
    cell.Left = section->Left();
    cell.Right = section->Right();
    if (FLBStyle == hlbStandard) {
      // Each call moves p on to the next value, so values go to sections in order. Missing values
      // come out empty, and those beyond the last section are not drawn. In other styles the text
      // is not split at all.
      AnsiString value = NextDelimitedValue(text, FDelimChar, p);
      // DT_VCENTER takes effect only together with DT_SINGLELINE.
      uint32_t flags = DT_SINGLELINE | DT_VCENTER;
      if (section->Alignment() == taRightJustify) flags |= DT_RIGHT;
      if (section->Alignment() == taCenter) flags |= DT_CENTER;
      // A copy, so that OnDrawCell gets the full cell whatever DrawText does to its rectangle. The
      // handler runs after the text and can draw over it.
      TRect r = cell;
      DrawText(canvas->Handle(), value, r, flags);
    }
    if (OnDrawCell) OnDrawCell(this, Index, c, cell, State);
  }
}

// The line is an overlay of the list box that inverts what lies under it.
void THeaderListbox::SectionTrack(THeaderSection* Section, int32_t Width, TSectionTrackState State) {
  if (State == tsTrackEnd) {
    FLastPoint = 0;
    FListbox->RemoveOverlay(TrackingLineLayer);
    // The parts are repainted because the columns may now have other edges.
    InvalidateAll();
    return;
  }
  // A section at 50 dragged to a width of 120 puts the line at 170.
  FLastPoint = Section->Left() + Width;
  int32_t x = FLastPoint;
  FListbox->SetOverlay(TrackingLineLayer, [this, x](TCanvas* canvas) {
    canvas->Pen()->SetMode(pmNot);
    canvas->MoveTo(x, 0);
    canvas->LineTo(x, FListbox->ClientHeight());
    // Put back so that later drawing on this canvas does not invert.
    canvas->Pen()->SetMode(pmCopy);
  });
}
