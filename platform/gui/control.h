#pragma once
// Controls: the visual components. Each one stands on a Qt widget; its position and size are
// logical pixels relative to its parent's client area, and its mouse, key and drag events carry
// the VCL's arguments (button, shift state, client coordinates, virtual key codes).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/graphics/graphics.h"
#include "platform/gui/component.h"
#include "platform/gui/guitypes.h"
#include "platform/rtl/messages.h"

ZARN_DECLARE_EXCEPTION(EInvalidOperation, Exception)

class QWidget;
class QObject;
class QEvent;
class QPainter;
class TWinControl;
class TPopupMenu;
class TControlBridge;
class TOverlayWidget;

// Sent by Alt with a character key to every windowed control of the focused control's form until
// one answers non-zero (WParam: the virtual key); controls with an accelerator in their caption act.
constexpr uint32_t CM_DIALOGCHAR = 0xB006;

class TCanvas;
// Draws overlay feedback (rubber bands, XOR lines, drop highlights) on a canvas over the
// control's own painting, in client coordinates; overlays are state that every paint draws
// again, never drawn outside a paint.
using TOverlayPaint = std::function<void(TCanvas* canvas)>;

class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  // The widget the control stands on, and the control that stands on a widget (or on the
  // nearest of its ancestors).
  QWidget* Widget() const { return FWidget; }
  static TControl* FromWidget(const QWidget* widget);

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t v) { SetBounds(v, FTop, FWidth, FHeight); }
  void SetTop(int32_t v) { SetBounds(FLeft, v, FWidth, FHeight); }
  void SetWidth(int32_t v) { SetBounds(FLeft, FTop, v, FHeight); }
  void SetHeight(int32_t v) { SetBounds(FLeft, FTop, FWidth, v); }
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& r) { SetBounds(r.Left, r.Top, r.Width(), r.Height()); }

  virtual int32_t ClientWidth() const;
  virtual int32_t ClientHeight() const;
  virtual void SetClientWidth(int32_t value);
  virtual void SetClientHeight(int32_t value);
  TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
  // The widget whose top left is the client origin and which receives mouse input.
  virtual QWidget* ClientWidget() const { return FWidget; }
  TPoint ClientOrigin() const { return ClientToScreen(Point(0, 0)); }
  TPoint ClientToScreen(const TPoint& p) const;
  TPoint ScreenToClient(const TPoint& p) const;
  TPoint ClientToParent(const TPoint& p) const { return Point(p.X + FLeft, p.Y + FTop); }

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible and every parent visible.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool value);

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign value);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors value);

  // The window text: a caption for labels, buttons and forms, the content of edits.
  AnsiString Caption() const { return GetText(); }
  void SetCaption(const AnsiString& value) { SetText(value); }
  AnsiString Text() const { return GetText(); }
  void SetText(const AnsiString& value);

  // The control's font; with ParentFont it follows the parent's font until set itself.
  TFont* Font() { return &FFont; }
  void SetFont(const TFont* value) { FFont.Assign(*value); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool value);
  TColor Color() const { return FColor; }
  void SetColor(TColor value);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool value);

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor value);
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value);
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value);
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool value) { FParentShowHint = value; }
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* value);

  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode value) { FDragMode = value; }
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor value) { FDragCursor = value; }
  // Starts dragging this control: at once, or once the pointer moved Threshold pixels (-1: the
  // system's threshold of 5 pixels).
  void BeginDrag(bool Immediate, int32_t Threshold = -1);
  void EndDrag(bool Drop);
  bool Dragging() const;

  bool MouseCapture() const;
  void SetMouseCapture(bool value);

  void Invalidate();
  // Repaints a part of the client area at the next paint.
  void InvalidateRect(const TRect& r);
  void Repaint();
  void Refresh() { Repaint(); }
  void Update();
  void BringToFront();
  void SendToBack();

  // Overlay layers, painted in key order after the control's own painting.
  void SetOverlay(int32_t layer, TOverlayPaint paint);
  void RemoveOverlay(int32_t layer);
  bool HasOverlay(int32_t layer) const { return FOverlays.count(layer) != 0; }

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TNotifyEvent OnResize;
  TDragOverEvent OnDragOver;
  TDragDropEvent OnDragDrop;
  TStartDragEvent OnStartDrag;
  TEndDragEvent OnEndDrag;

  // What a user's input does; descendants override and call the inherited step.
  virtual void Click();
  virtual void DblClick();
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Resize();
  virtual void DragOver(TObject* Source, int32_t X, int32_t Y, TDragState State, bool& Accept);
  virtual void DragDrop(TObject* Source, int32_t X, int32_t Y);
  virtual void DoStartDrag(TDragObject*& DragObject);
  virtual void DoEndDrag(TObject* Target, int32_t X, int32_t Y);

 protected:
  friend class TControlBridge;
  friend class TWinControl;
  friend class TOverlayWidget;
  friend class TPaintWidget;

  // Puts the control on its widget: called once by every concrete control's constructor.
  void SetWidget(QWidget* widget);
  // Also routes the input of a widget inside the control (a list's viewport) to the control.
  void AddInputWidget(QWidget* widget);
  virtual AnsiString GetText() const { return FText; }
  virtual void TextChanged() {}
  // Whether a left press and release inside the control make a click (buttons click natively).
  virtual bool ClicksOnRelease() const { return true; }
  // Whether an automatic drag starts at a left press and takes it (the default); a control that
  // starts its automatic drags from its own mouse handling answers false and sees the press.
  virtual bool AutoDragTakesPress() const { return true; }
  // Applies the VCL position to the widget; forms place their frame themselves.
  virtual void ApplyGeometry();
  void ParentResized(int32_t newWidth, int32_t newHeight);
  void PaintOverlays(QPainter& painter);
  // Paints the control's own face (self-painting controls and forms).
  virtual void PaintWith(QPainter& painter);
  // Shows the colour on the widget; controls with a text area show it there.
  virtual void ApplyColor();
  // The font changed: shows it and passes it to the children that follow their parent's font.
  virtual void FontChanged();
  void Notification(TComponent* component, TOperation operation) override;

  AnsiString FText;

 private:
  void AttachWidgetToParent();
  void BlockWidgetSignals();
  void UpdateOverlayWidget();
  void RememberAnchors();

  QWidget* FWidget = nullptr;
  TControlBridge* FBridge = nullptr;
  TOverlayWidget* FOverlayWidget = nullptr;
  TWinControl* FParent = nullptr;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  bool FVisible = true;
  bool FEnabled = true;
  TAlign FAlign = alNone;
  TAnchors FAnchors = AnchorsDefault;
  // Anchor distances: the bounds and the parent's client size when they were last set.
  TRect FAnchorBounds;
  int32_t FAnchorParentWidth = -1, FAnchorParentHeight = -1;
  bool FAnchorAdjusting = false;
  TFont FFont;
  bool FParentFont = true;
  bool FFontFromParent = false;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  TCursor FCursor = crDefault;
  AnsiString FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TPopupMenu* FPopupMenu = nullptr;
  TDragMode FDragMode = dmManual;
  TCursor FDragCursor = crDrag;
  std::map<int32_t, TOverlayPaint> FOverlays;
};

class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int32_t ControlCount() const { return static_cast<int32_t>(FControls.size()); }
  TControl* Controls(int32_t index) const { return FControls.at(static_cast<size_t>(index)); }
  bool ContainsControl(const TControl* control) const;

  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool value) { FTabStop = value; }
  int32_t TabOrder() const;
  void SetTabOrder(int32_t value);
  bool CanFocus() const;
  virtual void SetFocus();
  bool Focused() const;

  // The control's message target: messages posted to it arrive at WndProc on the main thread.
  HWND Handle();
  bool HandleAllocated() const { return FHandle != 0; }
  // Delivers a message at once, as SendMessage to the control's own window does.
  LRESULT Perform(uint32_t Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  virtual void WndProc(TMessage& Message);
  // The control whose handle this is, or nullptr.
  static TWinControl* FindControl(HWND handle);

  // Lays out the aligned children and the anchored ones anew.
  void Realign();
  void DisableAlign() { ++FAlignLock; }
  void EnableAlign();

  // Files dropped on the control from the desktop arrive at OnDropFiles once it accepts them.
  void DragAcceptFiles(bool accept);
  bool AcceptsFiles() const { return FAcceptFiles; }
  TDropFilesEvent OnDropFiles;

  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  virtual void KeyPress(char& Key);
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);
  virtual void DoEnter();
  virtual void DoExit();

 protected:
  friend class TControl;
  friend class TControlBridge;
  // The widget into which the children's widgets go (a form's client area, a tab sheet's page).
  virtual QWidget* ChildContainer() const { return ClientWidget(); }
  // Offset of the client area inside the widget the children stand on (a group box's caption).
  virtual TRect AlignRect() const { return ClientRect(); }
  // Called after every layout of the children with the client area the aligned ones left free.
  virtual void Realigned(const TRect& rest) { (void)rest; }
  void ClientResized(int32_t oldWidth, int32_t oldHeight);

 private:
  void InsertControl(TControl* control);
  void RemoveControl(TControl* control);
  void MoveControl(TControl* control, int32_t index);
  std::vector<TControl*> FControls;
  HWND FHandle = 0;
  bool FAcceptFiles = false;
  bool FTabStop = false;
  int32_t FAlignLock = 0;
  bool FAligning = false;
  int32_t FLastClientWidth = -1, FLastClientHeight = -1;
};

// The canvas of a control: it draws on the control only inside a paint, but measures text at
// any time.
class TControlCanvas : public TCanvas {
 public:
  TControlCanvas();
  ~TControlCanvas() override;
  // Draws through the painter of a paint event on a client area of the given size until End.
  void BeginPaint(QPainter& painter, int32_t width, int32_t height);
  void EndPaint();

 protected:
  void CreateHandle() override;

 private:
  struct TDevices;
  std::unique_ptr<TDevices> FDevices;
};

// A windowed control that paints itself through Paint.
class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* AOwner);
  TCanvas* Canvas() { return &FCanvas; }

 protected:
  // Draws the control on Canvas; called from the paint event.
  virtual void Paint() {}
  void PaintWith(QPainter& painter) override;

 private:
  TControlCanvas FCanvas;
};

// A control without focus of its own (labels, paint boxes, images, speed buttons) that paints
// itself through Paint.
class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* AOwner);
  TCanvas* Canvas() { return &FCanvas; }

 protected:
  virtual void Paint() {}
  void PaintWith(QPainter& painter) override;

 private:
  TControlCanvas FCanvas;
};

// The handle of the windowed control that has the input focus; 0 when none has.
HWND GetFocus();

// The control under a screen point (the enabled one, or its nearest enabled parent).
TControl* FindDragTarget(const TPoint& screenPos, bool AllowDisabled);
