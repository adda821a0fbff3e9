/*
 * Models a header as a control that owns a list of sections, with each section pointing back to
 * its list. A change to a section's text, width, alignment or style goes up through
 * THeaderSections::Changed, which invalidates the control. User actions go the other way: the
 * control's mouse methods call the virtual SectionTrack, SectionResize and SectionClick, which
 * fire the matching events, so a derived class can step in before a handler runs.
 */
#pragma once
// The header control: a row of sections the user clicks and resizes by dragging their borders.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/control.h"

class THeaderControl;
class THeaderSections;

enum THeaderSectionStyle : uint8_t { hsText, hsOwnerDraw };
// One drag reports tsTrackBegin on the press, tsTrackMove for each mouse move and tsTrackEnd on
// release.
enum TSectionTrackState : uint8_t { tsTrackBegin, tsTrackMove, tsTrackEnd };

class THeaderSection {
 public:
  explicit THeaderSection(THeaderSections* owner) : FOwner(owner) {}
  const AnsiString& Text() const { return FText; }
  void SetText(const AnsiString& v);
  int32_t Width() const { return FWidth; }
  void SetWidth(int32_t v);
  int32_t MinWidth() const { return FMinWidth; }
  // Leaves the current width as it is; the limits take effect at the next SetWidth or drag.
  void SetMinWidth(int32_t v) { FMinWidth = v; }
  int32_t MaxWidth() const { return FMaxWidth; }
  void SetMaxWidth(int32_t v) { FMaxWidth = v; }
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  bool AllowClick() const { return FAllowClick; }
  // Needs no repaint, since it is read only when the mouse goes down. Borders can be dragged
  // either way.
  void SetAllowClick(bool v) { FAllowClick = v; }
  THeaderSectionStyle Style() const { return FStyle; }
  void SetStyle(THeaderSectionStyle v);
  int32_t Index() const;
  // The section's edges in the header's client coordinates.
  int32_t Left() const;
  // Exclusive: the pixel at Right() belongs to the next section.
  int32_t Right() const { return Left() + FWidth; }
  void Assign(const THeaderSection& source);

 private:
  // Not owned; the list owns the section and must outlive it, as the setters call it unchecked.
  THeaderSections* FOwner;
  AnsiString FText;
  int32_t FWidth = 50;
  int32_t FMinWidth = 0;
  int32_t FMaxWidth = 10000;
  TAlignment FAlignment = taLeftJustify;
  bool FAllowClick = true;
  THeaderSectionStyle FStyle = hsText;
};

class THeaderSections {
 public:
  explicit THeaderSections(THeaderControl* header) : FHeader(header) {}
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  THeaderSection* Items(int32_t index) const;
  THeaderSection* operator[](int32_t index) const { return Items(index); }
  THeaderSection* Add();
  THeaderSection* Insert(int32_t index);
  void Delete(int32_t index);
  void Clear();
  int32_t IndexOf(const THeaderSection* section) const;
  void Assign(const THeaderSections& source);
  void Changed();

 private:
  // May be null: the list then works without a control and Changed does nothing.
  THeaderControl* FHeader;
  // Held by pointer so that a THeaderSection* stays valid while others are inserted or removed
  // around it.
  std::vector<std::unique_ptr<THeaderSection>> FItems;
};

using TSectionNotifyEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section)>;
using TSectionTrackEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section,
                                              int32_t Width, TSectionTrackState State)>;
using TDrawSectionEvent = std::function<void(THeaderControl* HeaderControl, THeaderSection* Section,
                                             const TRect& Rect, bool Pressed)>;

class THeaderControl : public TCustomControl {
 public:
  explicit THeaderControl(TComponent* AOwner);
  THeaderSections* Sections() { return &FSections; }
  // The section under a client x, or nullptr.
  THeaderSection* SectionAt(int32_t x) const;

  TSectionNotifyEvent OnSectionClick;
  TSectionNotifyEvent OnSectionResize;
  TSectionTrackEvent OnSectionTrack;
  TDrawSectionEvent OnDrawSection;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 protected:
  friend class THeaderSections;
  void Paint() override;
  virtual void DrawSection(THeaderSection* Section, const TRect& Rect, bool Pressed);
  virtual void SectionClick(THeaderSection* Section);
  virtual void SectionResize(THeaderSection* Section);
  virtual void SectionTrack(THeaderSection* Section, int32_t Width, TSectionTrackState State);

 private:
  // The section whose right border lies within 3 pixels of x, or nullptr.
  THeaderSection* BorderAt(int32_t x) const;
  // Stores only the address of the control, which is still being constructed at this point.
  THeaderSections FSections{this};
  // The section whose right border is being dragged; null outside a drag.
  THeaderSection* FTracking = nullptr;
  // The section drawn pressed, from MouseDown until the left button is released; null if it does
  // not allow clicks.
  THeaderSection* FPressed = nullptr;
};
