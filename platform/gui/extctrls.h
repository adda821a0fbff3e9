#pragma once
// Panels, radio groups, images, paint boxes, splitters, scroll boxes and timers.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/graphics/pictures.h"
#include "platform/gui/stdctrls.h"

class QTimer;
class QScrollArea;

// Draws the 3D frame of a rectangle and shrinks it by the frame's width.
void Frame3D(TCanvas* canvas, TRect& rect, TColor topColor, TColor bottomColor, int32_t width);

class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut v);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut v);
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t v);
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t v);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }
  TRect AlignRect() const override;

 private:
  void Changed();
  TBevelCut FBevelInner = bvNone;
  TBevelCut FBevelOuter = bvRaised;
  int32_t FBevelWidth = 1;
  int32_t FBorderWidth = 0;
  TFormBorderStyle FBorderStyle = bsNone;
  TAlignment FAlignment = taCenter;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

// A group box of radio buttons made from its items, laid out in columns.
class TRadioGroup : public TGroupBox {
 public:
  explicit TRadioGroup(TComponent* AOwner);
  ~TRadioGroup() override;
  TStringList* Items() { return &FItems; }
  int32_t ItemIndex() const { return FItemIndex; }
  // Checks the item's button; as on Windows, this clicks the group.
  void SetItemIndex(int32_t v);
  int32_t Columns() const { return FColumns; }
  void SetColumns(int32_t v);
  // The radio button of an item.
  TRadioButton* Buttons(int32_t index) const { return FButtons.at(static_cast<size_t>(index)); }
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

 private:
  void RebuildButtons();
  void ArrangeButtons();
  void ButtonClick(TRadioButton* button);
  TStringList FItems;
  std::vector<TRadioButton*> FButtons;
  int32_t FItemIndex = -1;
  int32_t FColumns = 1;
  bool FUpdating = false;
};

class TPaintBox : public TGraphicControl {
 public:
  explicit TPaintBox(TComponent* AOwner);
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);
  TPicture* Picture() { return &FPicture; }
  bool Stretch() const { return FStretch; }
  void SetStretch(bool v);
  bool Center() const { return FCenter; }
  void SetCenter(bool v);
  bool Proportional() const { return FProportional; }
  void SetProportional(bool v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  // The rectangle the picture is drawn into.
  TRect DestRect() const;

 protected:
  void Paint() override;

 private:
  void PictureChanged();
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FProportional = false;
  bool FAutoSize = false;
  bool FTransparent = false;
};

enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

// Resizes the control aligned next to it when dragged.
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);
  int32_t MinSize() const { return FMinSize; }
  void SetMinSize(int32_t v) { FMinSize = v; }
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle v) { FResizeStyle = v; }
  TNotifyEvent OnMoved;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 protected:
  void Paint() override;

 private:
  TControl* ResizeTarget() const;
  int32_t FMinSize = 30;
  TResizeStyle FResizeStyle = rsPattern;
  bool FDragging = false;
  TPoint FDownPos;
};

// A control whose children scroll when they extend past its client area.
class TScrollBox : public TWinControl {
 public:
  explicit TScrollBox(TComponent* AOwner);
  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  // Scrolls the content so that the point of it is at the client area's top left.
  void ScrollTo(int32_t x, int32_t y);
  TPoint ScrollPos() const;
  void ScrollInView(TControl* control);
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  QWidget* ClientWidget() const override;

 protected:
  QWidget* ChildContainer() const override;
  void Realigned(const TRect&) override { UpdateRange(); }

 private:
  QScrollArea* Area() const;
  void UpdateRange();
  QWidget* FContent;
  TFormBorderStyle FBorderStyle = bsSingle;
  friend class TScrollContent;
};

class TTimer;
namespace gui_test {
void TickTimer(TTimer* timer);
}

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool v);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t v);
  TNotifyEvent OnTimer;

 protected:
  virtual void Timer();

 private:
  friend void gui_test::TickTimer(TTimer* timer);
  void Update();
  // One elapsed interval: Timer, with a failure going to the application's exception handling.
  void Tick();
  std::unique_ptr<QTimer> FTimer;
  bool FEnabled = true;
  uint32_t FInterval = 1000;
};
