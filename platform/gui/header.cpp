/*
 * Turns mouse input on a row of sections into clicks and width changes, and paints the row.
 * MouseDown decides between a border drag (FTracking) and a press (FPressed), and MouseMove and
 * MouseUp follow that choice. During a drag the new width is only reported through SectionTrack;
 * MouseUp stores it. Section positions are not stored but summed from the widths before them, so a
 * changed width shifts the later sections at the next paint.
 */
#include "platform/gui/header.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gui/buttons.h"

void THeaderSection::SetText(const AnsiString& v) {
  FText = v;
  FOwner->Changed();
}

void THeaderSection::SetWidth(int32_t v) {
  // std::clamp needs its lower bound not above its upper one, so the minimum wins over a smaller
  // maximum: with limits 60 and 40, any request gives 60.
  FWidth = std::clamp(v, FMinWidth, std::max(FMinWidth, FMaxWidth));
  FOwner->Changed();
}

void THeaderSection::SetAlignment(TAlignment v) {
  FAlignment = v;
  FOwner->Changed();
}

void THeaderSection::SetStyle(THeaderSectionStyle v) {
  FStyle = v;
  FOwner->Changed();
}

int32_t THeaderSection::Index() const {
  return FOwner->IndexOf(this);
}

int32_t THeaderSection::Left() const {
  int32_t left = 0;
  // With widths 50, 70 and 30, the third section starts at 120. A section not in the list has
  // index -1 and gets 0.
  for (int32_t i = 0; i < Index(); ++i) left += FOwner->Items(i)->Width();
  return left;
}

// Copies everything but the owner and asks for no repaint; the caller does that once the copying
// is done.
void THeaderSection::Assign(const THeaderSection& source) {
  FText = source.FText;
  FWidth = source.FWidth;
  FMinWidth = source.FMinWidth;
  FMaxWidth = source.FMaxWidth;
  FAlignment = source.FAlignment;
  FAllowClick = source.FAllowClick;
  FStyle = source.FStyle;
}

THeaderSection* THeaderSections::Items(int32_t index) const {
  // at() throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
  // too.
  return FItems.at(static_cast<size_t>(index)).get();
}

THeaderSection* THeaderSections::Add() {
  return Insert(Count());
}

THeaderSection* THeaderSections::Insert(int32_t index) {
  // An index out of range is moved to the nearest end, so -1 inserts at the front.
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, std::make_unique<THeaderSection>(this));
  Changed();
  return FItems[static_cast<size_t>(index)].get();
}

void THeaderSections::Delete(int32_t index) {
  FItems.erase(FItems.begin() + index);
  Changed();
}

void THeaderSections::Clear() {
  FItems.clear();
  Changed();
}

int32_t THeaderSections::IndexOf(const THeaderSection* section) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (FItems[static_cast<size_t>(i)].get() == section) return i;
  return -1;
}

void THeaderSections::Assign(const THeaderSections& source) {
  // Destroys the old sections, so pointers to them must not be kept across this call.
  FItems.clear();
  for (const auto& s : source.FItems) {
    FItems.push_back(std::make_unique<THeaderSection>(this));
    FItems.back()->Assign(*s);
  }
  Changed();
}

void THeaderSections::Changed() {
  if (FHeader) FHeader->Invalidate();
}

THeaderControl::THeaderControl(TComponent* AOwner) : TCustomControl(AOwner) {
  SetAlign(alTop);
  SetBounds(0, 0, 150, 17);
}

THeaderSection* THeaderControl::SectionAt(int32_t x) const {
  for (int32_t i = 0; i < FSections.Count(); ++i) {
    THeaderSection* s = FSections.Items(i);
    // The right edge is exclusive: with two sections of 50, x = 50 belongs to the second. A
    // section of width 0 is never hit.
    if (x >= s->Left() && x < s->Right()) return s;
  }
  return nullptr;
}

THeaderSection* THeaderControl::BorderAt(int32_t x) const {
  // Searches from the right so that a section dragged to width 0 can be opened again: with widths
  // 50 and 0 both borders lie at 50, and the second section is returned.
  for (int32_t i = FSections.Count() - 1; i >= 0; --i) {
    THeaderSection* s = FSections.Items(i);
    if (std::abs(x - s->Right()) <= 3) return s;
  }
  return nullptr;
}

void THeaderControl::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  // Borders are tested first, so a press near one starts a drag even where SectionAt would find a
  // clickable section.
  if (THeaderSection* s = BorderAt(X)) {
    FTracking = s;
    SectionTrack(s, s->Width(), tsTrackBegin);
    return;
  }
  FPressed = SectionAt(X);
  if (FPressed && !FPressed->AllowClick()) FPressed = nullptr;
  Invalidate();
}

void THeaderControl::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FTracking) {
    // The width runs from the section's left edge to the pointer: left 50 and X 130 give 80,
    // before the limits apply.
    int32_t w = std::clamp(X - FTracking->Left(), FTracking->MinWidth(),
                           std::max(FTracking->MinWidth(), FTracking->MaxWidth()));
    SectionTrack(FTracking, w, tsTrackMove);
    return;
  }
  SetCursor(BorderAt(X) ? crHSplit : crDefault);
}

void THeaderControl::MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (FTracking) {
    THeaderSection* s = FTracking;
    // Cleared before the events run, so a handler that causes further mouse input finds the drag
    // over.
    FTracking = nullptr;
    int32_t w = std::clamp(X - s->Left(), s->MinWidth(), std::max(s->MinWidth(), s->MaxWidth()));
    // Handlers of tsTrackEnd still see the old Width() and get the new one as argument;
    // SectionResize comes after the width is stored.
    SectionTrack(s, w, tsTrackEnd);
    s->SetWidth(w);
    SectionResize(s);
    return;
  }
  THeaderSection* pressed = FPressed;
  FPressed = nullptr;
  Invalidate();
  // A click counts only if the button is released over the section where it was pressed.
  if (pressed && SectionAt(X) == pressed) SectionClick(pressed);
}

void THeaderControl::SectionClick(THeaderSection* Section) {
  if (OnSectionClick) OnSectionClick(this, Section);
}

void THeaderControl::SectionResize(THeaderSection* Section) {
  if (OnSectionResize) OnSectionResize(this, Section);
}

void THeaderControl::SectionTrack(THeaderSection* Section, int32_t Width, TSectionTrackState State) {
  if (OnSectionTrack) OnSectionTrack(this, Section, Width, State);
}

void THeaderControl::DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed) {
  if (OnDrawSection) OnDrawSection(this, Section, Rect, Pressed);
}

void THeaderControl::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  int32_t right = 0;
  for (int32_t i = 0; i < FSections.Count(); ++i) {
    THeaderSection* s = FSections.Items(i);
    TRect r = Rect(s->Left(), 0, s->Right(), ClientHeight());
    bool pressed = s == FPressed;
    TRect inner = DrawButtonFace(canvas, r, 1, bsNew, false, pressed, false);
    if (s->Style() == hsOwnerDraw) {
      DrawSection(s, r, pressed);
    } else {
      // A clear brush keeps the text from painting a background over the button face.
      canvas->Brush()->SetStyle(bsClear);
      InflateRect(inner, -2, 0);
      uint32_t flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS;
      if (s->Alignment() == taCenter) flags |= DT_CENTER;
      if (s->Alignment() == taRightJustify) flags |= DT_RIGHT;
      DrawText(canvas->Handle(), s->Text(), inner, flags);
    }
    right = r.Right;
  }
  // Fills the rest of the header with an empty face; without sections, right is 0 and this covers
  // it all.
  if (right < ClientWidth())
    DrawButtonFace(canvas, Rect(right, 0, ClientWidth(), ClientHeight()), 1, bsNew, false, false, false);
}
