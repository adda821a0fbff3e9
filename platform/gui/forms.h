#pragma once
// Forms: top-level windows with a caption, a client area in logical pixels, an optional main
// menu, modal showing with a modal result, and the close protocol (OnCloseQuery, OnClose).
// A form of the style fsMDIForm is a frame whose client area holds the windows of the forms that
// take the style fsMDIChild while it exists; the active child's menu merges into the frame's.

#include <cstdint>
#include <vector>

#include "platform/graphics/pictures.h"
#include "platform/gui/control.h"

class QMdiSubWindow;
class QWidget;
class TForm;
class TFormWindow;
class TMainMenu;
class TMenuItem;
class TMDIClient;
class TMDISubWindow;

class TSizeConstraints {
 public:
  int32_t MinWidth() const { return FMinWidth; }
  int32_t MinHeight() const { return FMinHeight; }
  int32_t MaxWidth() const { return FMaxWidth; }
  int32_t MaxHeight() const { return FMaxHeight; }
  void SetMinWidth(int32_t v);
  void SetMinHeight(int32_t v);
  void SetMaxWidth(int32_t v);
  void SetMaxHeight(int32_t v);

 private:
  friend class TForm;
  TForm* FForm = nullptr;
  int32_t FMinWidth = 0, FMinHeight = 0, FMaxWidth = 0, FMaxHeight = 0;  // 0: no limit
};

class TForm : public TWinControl {
 public:
  explicit TForm(TComponent* AOwner);
  ~TForm() override;

  // Fires OnCreate once the constructors have run; TApplication::CreateForm and CreateNew call it.
  virtual void AfterConstruction();

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;
  void SetClientWidth(int32_t value) override;
  void SetClientHeight(int32_t value) override;
  QWidget* ClientWidget() const override;
  void SetVisible(bool value) override;

  void Show();
  // Shows a top-level window without taking the focus from the window that has it.
  void ShowNoActivate();
  void Hide() { SetVisible(false); }
  // Shows the form modally and returns the modal result that ended it.
  TModalResult ShowModal();
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult value) { FModalResult = value; }
  bool Modal() const { return FModal; }
  // Asks OnCloseQuery, then OnClose decides what closing does (hide, free, nothing).
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the event being handled has finished.
  void Release();
  void BringToFront();

  TFormBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TFormBorderStyle value);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons value);
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition value) { FPosition = value; }
  TFormStyle FormStyle() const { return FFormStyle; }
  void SetFormStyle(TFormStyle value);
  TWindowState WindowState() const;
  void SetWindowState(TWindowState value);
  TSizeConstraints& Constraints() { return FConstraints; }
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool value) { FKeyPreview = value; }
  bool Active() const;

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* control);

  // The canvas OnPaint draws on (valid inside OnPaint).
  TCanvas* Canvas() { return &FCanvas; }
  // The window's icon; an empty one shows the application's.
  TIcon* Icon() { return &FIcon; }

  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* menu);

  // A frame's children, in activation order: the most recently active first.
  int32_t MDIChildCount() const { return static_cast<int32_t>(FMDIChildren.size()); }
  TForm* MDIChildren(int32_t index) const { return FMDIChildren.at(static_cast<size_t>(index)); }
  TForm* ActiveMDIChild() const { return FActiveMDIChild; }
  // Activates the child behind the active one, which goes to the back; Previous activates the
  // child at the back.
  void Next();
  void Previous();
  // A frame's arrangements of its children: overlapping from the top left; tiled one above the
  // other (tbHorizontal) or side by side (tbVertical) over the client area, minimised ones left
  // out; minimised children lined up along the client area's bottom edge.
  void Cascade();
  TTileMode TileMode() const { return FTileMode; }
  void SetTileMode(TTileMode value) { FTileMode = value; }
  void Tile();
  void ArrangeIcons();
  // A frame's Window menu, at whose end the frame lists its shown children in the order they were
  // made, "&1 " and the caption, the active one checked; choosing an entry activates that child,
  // restoring it when minimised. The list follows the children as they come, go and change.
  TMenuItem* WindowMenu() const { return FWindowMenu; }
  void SetWindowMenu(TMenuItem* value);
  void RefreshWindowMenu();

  // Runs the item of the form's menu whose shortcut the key is (for an MDI child, else of its
  // frame's menu); true when one ran.
  bool IsShortCut(uint16_t key, TShiftState shift);

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  // Paints a frame's document area behind its child windows; Rect is the whole visible area. While
  // it is set the area is repainted whole after scrolling and resizing.
  std::function<void(TObject* Sender, TCanvas* Canvas, const TRect& Rect)> OnClientPaint;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  // The mouse wheel turned over the form or a control on it, before the control takes the turn
  // (WheelDelta positive away from the user, 120 a notch; MousePos on the screen). Handled true
  // keeps it from the control.
  std::function<void(TObject* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>
      OnMouseWheel;

  // Enter and Esc in a dialog press its default and its cancel button; true when one did.
  bool DialogKey(TWinControl* focused, uint16_t key);

  // Used by the input routing and the window.
  void NoteActiveControl(TWinControl* control);
  void WindowResized();
  void WindowActivated(bool active);
  void WindowCloseRequested();

 protected:
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& Action);
  void PaintWith(QPainter& painter) override;
  void ApplyGeometry() override;
  // A frame's caption shows its maximised active child's: "Frame - [Child]".
  AnsiString GetText() const override;
  void TextChanged() override;
  void Realigned(const TRect& rest) override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  friend class TSizeConstraints;
  friend class TMDIClient;
  friend class TMDISubWindow;
  // The outermost widget of the window: an MDI child's sub-window, else the window itself.
  QWidget* FrameWidget() const;
  void BecomeMDIFrame();
  void BecomeMDIChild();
  void LeaveMDI();
  // Frame side: the client area reports the child it activated (null: none or the window's focus
  // left); the others keep the order and the frame's caption, menu and chrome up to date.
  void MDIChildActivated(QMdiSubWindow* window);
  void SetActiveMDIChild(TForm* child);
  void ActivateMDIChild(TForm* child);
  void MDIChildLost(TForm* child);
  void UpdateMDIChrome();
  std::vector<TForm*> ListedMDIChildren() const;
  void ActivateListedChild(size_t Index);
  void ApplyWindowFlags();
  void ApplyConstraints();
  void PlaceOnFirstShow();
  void LayoutWindow();
  int32_t MenuHeight() const;

  TFormWindow* FWindow = nullptr;
  QWidget* FClient = nullptr;
  TModalResult FModalResult = mrNone;
  bool FModal = false;
  bool FCreated = false;
  bool FPlaced = false;
  bool FClosing = false;
  TFormBorderStyle FBorderStyle = bsSizeable;
  TBorderIcons FBorderIcons = biSystemMenu | biMinimize | biMaximize;
  TPosition FPosition = poDesigned;
  TFormStyle FFormStyle = fsNormal;
  TSizeConstraints FConstraints;
  bool FKeyPreview = false;
  TWinControl* FActiveControl = nullptr;
  TMainMenu* FMenu = nullptr;
  TMDIClient* FMDIClient = nullptr;  // a frame's client area
  std::vector<TForm*> FMDIChildren;  // a frame's children, most recently active first
  TForm* FActiveMDIChild = nullptr;
  TTileMode FTileMode = tbHorizontal;
  // The Window menu and the entries the frame added to it (kept and reused, so that choosing one
  // never frees it).
  TMenuItem* FWindowMenu = nullptr;
  TMenuItem* FWindowListLine = nullptr;
  std::vector<TMenuItem*> FWindowListItems;
  TMDISubWindow* FMDIWindow = nullptr;  // a child's window in its frame
  TForm* FMDIFrame = nullptr;           // a child's frame
  TIcon FIcon;
  TControlCanvas FCanvas;
};

// Makes a form and fires its OnCreate, as creating a form does.
template <class T, class... Args>
T* CreateForm(Args&&... args) {
  T* form = new T(std::forward<Args>(args)...);
  form->AfterConstruction();
  return form;
}

// The form a control stands on, or nullptr.
TForm* GetParentForm(const TControl* control);
