#pragma once
// The standard controls: labels, buttons, edits, memos, check boxes, radio buttons, group boxes,
// combo boxes and list boxes.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/gui/control.h"
#include "platform/gui/listitems.h"

class QLineEdit;
class QPlainTextEdit;
class QTextDocument;
class QPushButton;
class QCheckBox;
class QRadioButton;
class QGroupBox;
class QComboBox;
class QListWidget;

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);
  TTextLayout Layout() const { return FLayout; }
  void SetLayout(TTextLayout v);
  bool AutoSize() const { return FAutoSize; }
  void SetAutoSize(bool v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool v);
  bool ShowAccelChar() const { return FShowAccelChar; }
  void SetShowAccelChar(bool v);
  TWinControl* FocusControl() const { return FFocusControl; }
  void SetFocusControl(TWinControl* v) { FFocusControl = v; }

 protected:
  void TextChanged() override;
  void Paint() override;
  void Loaded() override { AdjustBounds(); }
  void AdjustBounds();
  // The DrawText flags of the caption.
  uint32_t TextFlags() const;

 private:
  TAlignment FAlignment = taLeftJustify;
  TTextLayout FLayout = tlTop;
  bool FAutoSize = true;
  bool FWordWrap = false;
  bool FTransparent = false;
  bool FShowAccelChar = true;
  TWinControl* FFocusControl = nullptr;
};

class TButton : public TWinControl {
 public:
  explicit TButton(TComponent* AOwner);
  bool Default() const { return FDefault; }
  void SetDefault(bool v);
  bool Cancel() const { return FCancel; }
  void SetCancel(bool v) { FCancel = v; }
  TModalResult ModalResult() const { return FModalResult; }
  void SetModalResult(TModalResult v) { FModalResult = v; }
  // Sets the form's modal result to the button's, then OnClick.
  void Click() override;

 protected:
  void TextChanged() override;
  bool ClicksOnRelease() const override { return false; }
  QPushButton* Button() const;

 private:
  bool FDefault = false;
  bool FCancel = false;
  TModalResult FModalResult = mrNone;
};

enum TEditCharCase : uint8_t { ecNormal, ecUpperCase, ecLowerCase };

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  char PasswordChar() const { return FPasswordChar; }
  void SetPasswordChar(char v);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t v);
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  bool Modified() const;
  void SetModified(bool v);
  int32_t SelStart() const;
  void SetSelStart(int32_t v);
  int32_t SelLength() const;
  void SetSelLength(int32_t v);
  AnsiString SelText() const;
  void SelectAll();
  void Clear() { SetText(""); }
  bool AutoSelect() const { return FAutoSelect; }
  void SetAutoSelect(bool v) { FAutoSelect = v; }

  TNotifyEvent OnChange;
  virtual void Change();

 protected:
  AnsiString GetText() const override;
  void TextChanged() override;
  void DoEnter() override;
  QLineEdit* Edit() const;

 private:
  char FPasswordChar = 0;
  int32_t FMaxLength = 0;
  bool FAutoSelect = true;
  bool FSettingText = false;
};

class TMemo;

// The lines of a memo, one text each; changes go straight to the memo.
class TMemoLines : public TStrings {
 public:
  explicit TMemoLines(TMemo* memo) : FMemo(memo) {}
  void Insert(int32_t index, const AnsiString& text) override;
  void Delete(int32_t index) override;
  void Clear() override;

 protected:
  AnsiString Get(int32_t index) const override;
  int32_t GetCount() const override;
  void Put(int32_t index, const AnsiString& text) override;
  void SetTextStr(const AnsiString& text) override;

 private:
  std::vector<AnsiString> Lines() const;
  void SetLines(const std::vector<AnsiString>& lines);
  TMemo* FMemo;
};

class TMemo : public TWinControl {
 public:
  explicit TMemo(TComponent* AOwner);
  TMemoLines& Lines() { return FLines; }
  bool ReadOnly() const;
  void SetReadOnly(bool v);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool v);
  TScrollStyle ScrollBars() const { return FScrollBars; }
  void SetScrollBars(TScrollStyle v);
  bool Modified() const;
  void SetModified(bool v);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t v) { FMaxLength = v; }
  bool WantReturns() const { return FWantReturns; }
  void SetWantReturns(bool v) { FWantReturns = v; }
  bool WantTabs() const { return FWantTabs; }
  void SetWantTabs(bool v);
  void Clear() { SetText(""); }
  void SelectAll();
  // The line shown at the top (0: the first line); setting it scrolls as far as the text allows.
  int32_t FirstVisibleLine() const;
  void SetFirstVisibleLine(int32_t Line);

  // The selection as positions in the memo's text (its lines ended by CR LF): setting the start
  // moves the caret there and empties the selection; setting the length selects from the start.
  int32_t SelStart() const;
  void SetSelStart(int32_t v);
  int32_t SelLength() const;
  void SetSelLength(int32_t v);
  AnsiString SelText() const;
  // Replaces the selection (at the caret when it is empty), as typing does.
  void SetSelText(const AnsiString& v);
  // The caret's column (X) and line (Y), both counted from 0.
  TPoint CaretPos() const;
  bool CanUndo() const;
  void Undo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void ClearSelection();
  // One tab stop every Pixels pixels.
  void SetTabStopWidth(int32_t Pixels);
  // Shows Document, a plain text made elsewhere without a layout, as the memo's text (as setting
  // the text does, with the memo's font and tab stops); the memo owns it.
  void TakeDocument(QTextDocument* Document);

  TNotifyEvent OnChange;
  virtual void Change();

 protected:
  // The memo's text, lines ended by CR LF.
  AnsiString GetText() const override;
  void TextChanged() override;
  QPlainTextEdit* Editor() const;

 private:
  friend class TMemoLines;
  // Positions in the text with CR LF and in the editor's text with LF.
  int32_t EditorPosition(int32_t TextPosition) const;
  int32_t TextPosition(int32_t EditorPosition) const;
  TMemoLines FLines{this};
  bool FWordWrap = true;
  TScrollStyle FScrollBars = ssNone;
  int32_t FMaxLength = 0;
  bool FWantReturns = true;
  bool FWantTabs = false;
  bool FSettingText = false;
};

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* AOwner);
  bool Checked() const { return FState == cbChecked; }
  void SetChecked(bool v) { SetState(v ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  void SetState(TCheckBoxState v);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool v);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment v);

 protected:
  void TextChanged() override;
  bool ClicksOnRelease() const override { return false; }
  QCheckBox* Box() const;

 private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
  TAlignment FAlignment = taRightJustify;
  bool FSetting = false;
};

class TRadioButton : public TWinControl {
 public:
  explicit TRadioButton(TComponent* AOwner);
  bool Checked() const { return FChecked; }
  void SetChecked(bool v);

 protected:
  void TextChanged() override;
  bool ClicksOnRelease() const override { return false; }
  QRadioButton* Radio() const;

 private:
  bool FChecked = false;
  bool FSetting = false;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner);

 protected:
  void TextChanged() override;
  TRect AlignRect() const override;
};

// Why a list control tells its listeners something happened to its items.
enum TListChange : uint8_t { lcAdd, lcInsert, lcDelete, lcClear, lcScroll, lcChange };
using TListChangeHook = std::function<void(TListChange change, int32_t index)>;

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
using TDrawItemEvent =
    std::function<void(TWinControl* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = std::function<void(TWinControl* Control, int32_t Index, int32_t& Height)>;

// Listeners that follow a list control's items (add, insert, delete, clear, scroll), as window
// subclassing did; each one is registered under a key of its own.
class TListChangeHooks {
 public:
  void Add(const void* key, TListChangeHook hook) { FHooks.push_back({key, std::move(hook)}); }
  void Remove(const void* key);
  void Fire(TListChange change, int32_t index) const;

 private:
  std::vector<std::pair<const void*, TListChangeHook>> FHooks;
};

class TComboBox : public TWinControl, public IListItemsView {
 public:
  explicit TComboBox(TComponent* AOwner);
  ~TComboBox() override;
  TListItems& Items() { return FItems; }
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t v);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle v);
  int32_t DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int32_t v);
  bool Sorted() const { return FItems.Sorted(); }
  void SetSorted(bool v) { FItems.SetSorted(v); }
  int32_t ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int32_t v);
  bool DroppedDown() const;
  void SetDroppedDown(bool v);
  int32_t MaxLength() const { return FMaxLength; }
  void SetMaxLength(int32_t v) { FMaxLength = v; }
  void Clear() { FItems.Clear(); }
  TListChangeHooks& ChangeHooks() { return FHooks; }

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  // The canvas owner-drawn items are drawn on (valid inside DrawItem).
  TCanvas* Canvas() { return &FCanvas; }

  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();

  void ItemInserted(int32_t index, bool added) override;
  void ItemDeleted(int32_t index) override;
  void ItemChanged(int32_t index) override;
  void ItemsCleared() override;

 protected:
  AnsiString GetText() const override;
  void TextChanged() override;
  bool ClicksOnRelease() const override { return false; }
  QComboBox* Combo() const;
  // Draws one item of an owner-drawn combo box: OnDrawItem, else the text on the filled rectangle.
  virtual void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int32_t Index, int32_t& Height);

 private:
  friend class TComboWidget;
  friend class TOwnerDrawDelegate;
  TControlCanvas FCanvas;
  TListItems FItems{this};
  TComboBoxStyle FStyle = csDropDown;
  int32_t FDropDownCount = 8;
  int32_t FItemHeight = 16;
  int32_t FMaxLength = 0;
  bool FSetting = false;
  TListChangeHooks FHooks;
};

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

class TListBox : public TWinControl, public IListItemsView {
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  TListItems& Items() { return FItems; }
  int32_t ItemIndex() const;
  void SetItemIndex(int32_t v);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool v);
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool v);
  bool Selected(int32_t index) const;
  void SetSelected(int32_t index, bool v);
  int32_t SelCount() const;
  int32_t TopIndex() const;
  void SetTopIndex(int32_t v);
  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle v);
  // Standard lists size their rows from the font, as the system list box does; owner-drawn ones
  // use the height set here.
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t v);
  bool IntegralHeight() const { return FIntegralHeight; }
  void SetIntegralHeight(bool v) { FIntegralHeight = v; }
  bool Sorted() const { return FItems.Sorted(); }
  void SetSorted(bool v) { FItems.SetSorted(v); }
  // The width the list scrolls horizontally over (0: no horizontal scrolling).
  int32_t ScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(int32_t v);
  // The rectangle of an item in client coordinates, also for items scrolled out of view.
  TRect ItemRect(int32_t index) const;
  // The item at a client point; with Existing false a point below the last item gives Count.
  int32_t ItemAtPos(const TPoint& pos, bool Existing) const;
  void Clear() { FItems.Clear(); }
  TListChangeHooks& ChangeHooks() { return FHooks; }
  // The client area lies inside the list's frame.
  QWidget* ClientWidget() const override;
  int32_t ClientWidth() const override;
  int32_t ClientHeight() const override;

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;
  // The canvas owner-drawn items are drawn on (valid inside DrawItem).
  TCanvas* Canvas() { return &FCanvas; }

  void ItemInserted(int32_t index, bool added) override;
  void ItemDeleted(int32_t index) override;
  void ItemChanged(int32_t index) override;
  void ItemsCleared() override;

 protected:
  bool ClicksOnRelease() const override { return false; }
  QListWidget* List() const;
  virtual void MakeItem(int32_t index);
  // Draws one item of an owner-drawn list: OnDrawItem, else the text on the filled rectangle.
  virtual void DrawItem(int32_t Index, const TRect& Rect, TOwnerDrawState State);
  virtual void MeasureItem(int32_t Index, int32_t& Height);

 private:
  friend class TOwnerDrawDelegate;
  TControlCanvas FCanvas;
  TListItems FItems{this};
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  TListBoxStyle FStyle = lbStandard;
  int32_t FItemHeight = 16;
  int32_t FScrollWidth = 0;
  bool FIntegralHeight = false;
  bool FSetting = false;
  TListChangeHooks FHooks;
};

class TCheckListBox : public TListBox {
 public:
  explicit TCheckListBox(TComponent* AOwner);
  bool Checked(int32_t index) const;
  void SetChecked(int32_t index, bool v);
  TCheckBoxState State(int32_t index) const;
  void SetState(int32_t index, TCheckBoxState v);
  bool ItemEnabled(int32_t index) const;
  void SetItemEnabled(int32_t index, bool v);

  TNotifyEvent OnClickCheck;
  virtual void ClickCheck();

 protected:
  void MakeItem(int32_t index) override;

 private:
  bool FSetting = false;
};
