#pragma once
// Menus: a tree of menu items with "&" captions, shortcuts, check marks, radio groups and tags;
// the main menu shows as a form's menu bar, a popup menu at a screen point.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/gui/component.h"
#include "platform/gui/guitypes.h"
#include "platform/gui/keys.h"
#include "platform/rtl/exception.h"

ZARN_DECLARE_EXCEPTION(EMenuError, Exception)

class QAction;
class QMenu;
class QMenuBar;
template <class T>
class QPointer;
class QWidget;
class TMenu;

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // "-" makes a separator; "&" marks the access key.
  const AnsiString& Caption() const { return FCaption; }
  void SetCaption(const AnsiString& value);
  bool Checked() const { return FChecked; }
  void SetChecked(bool value);
  bool RadioItem() const { return FRadioItem; }
  void SetRadioItem(bool value);
  uint8_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(uint8_t value) { FGroupIndex = value; }
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool value) { FAutoCheck = value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool value);
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut value);
  const AnsiString& Hint() const { return FHint; }
  void SetHint(const AnsiString& value) { FHint = value; }
  bool IsLine() const { return FCaption == "-"; }
  // The help topic that F1 opens while the item is highlighted in its menu (in the application's
  // help file); 0 takes the nearest enclosing item's.
  int32_t HelpContext() const { return FHelpContext; }
  void SetHelpContext(int32_t value) { FHelpContext = value; }

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TMenuItem* Items(int32_t index) const { return FItems.at(static_cast<size_t>(index)); }
  TMenuItem* operator[](int32_t index) const { return Items(index); }
  TMenuItem* Parent() const { return FParent; }
  // The menu whose tree holds the item; nil for an item in no menu.
  TMenu* GetParentMenu() const;
  int32_t MenuIndex() const;
  int32_t IndexOf(const TMenuItem* item) const;
  void Add(TMenuItem* item);
  void Insert(int32_t index, TMenuItem* item);
  // Takes an item out of this one without freeing it.
  void Remove(TMenuItem* item);
  // Frees the item at index.
  void Delete(int32_t index);
  void Clear();
  TMenuItem* Find(const AnsiString& caption) const;
  // The child whose Qt action is Action; null for none.
  TMenuItem* ChildOf(const QAction* Action) const;

  // Runs when the item is chosen and, for an item with a submenu, when its submenu opens.
  TNotifyEvent OnClick;
  // What choosing the item does: checks it when AutoCheck, then OnClick.
  virtual void Click();

  // The Qt action that stands for the item in menus.
  QAction* Action();
  // The item's submenu, built on demand; null for an item without children.
  QMenu* SubMenu();

 private:
  friend class TMenu;
  void UpdateAction();
  void RebuildSubMenu();
  // Tells the menu whose tree holds the item that Item is selected (nullptr: a submenu closed).
  void NotifySelect(TMenuItem* Item);
  void Changed();
  void UncheckGroup();

  AnsiString FCaption;
  bool FChecked = false;
  bool FRadioItem = false;
  uint8_t FGroupIndex = 0;
  bool FAutoCheck = false;
  bool FEnabled = true;
  bool FVisible = true;
  TShortCut FShortCut = scNone;
  AnsiString FHint;
  int32_t FHelpContext = 0;
  std::vector<TMenuItem*> FItems;
  TMenuItem* FParent = nullptr;
  TMenu* FMenu = nullptr;
  QAction* FAction = nullptr;
  QMenu* FSubMenu = nullptr;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  // The root item whose children are the menu's items.
  TMenuItem* Items() const { return FItems; }
  // Runs the item whose shortcut is the key with the shift state, hidden items included, after the
  // OnClick of each menu above it (which may enable it); true when it was enabled and ran.
  bool IsShortCut(uint16_t key, TShiftState shift);
  // The menu changed; rebuilds what shows it.
  virtual void MenuChanged() {}

  // The pointer or the arrow keys moved onto an item of one of the menu's submenus (that item), or
  // a submenu closed (nullptr), as the menu-selection message tells a window.
  std::function<void(TMenuItem* Item)> OnSelect;

 protected:
  // The top-level items as the menu shows them.
  virtual std::vector<TMenuItem*> ShownItems() const;

 private:
  TMenuItem* FItems;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner);
  ~TMainMenu() override;
  void MenuChanged() override;
  QMenuBar* MenuBar() const;
  QMenuBar* AttachTo(QWidget* window);
  // Shows another menu's items in this one's bar (an MDI child's in its frame's): each of its
  // top-level items replaces this menu's items of the same group index and stands among the
  // others by group index. Merging nullptr, or unmerging the merged menu, shows this menu's own.
  void Merge(TMainMenu* menu);
  void Unmerge(TMainMenu* menu);

 protected:
  std::vector<TMenuItem*> ShownItems() const override;

 private:
  void Rebuild();
  // The bar lives in the form's window and goes with it.
  std::unique_ptr<QPointer<QMenuBar>> FBar;
  TMainMenu* FMerged = nullptr;      // the menu shown in this one's bar
  TMainMenu* FMergedInto = nullptr;  // the menu whose bar shows this one
};

enum TPopupAlignment : uint8_t { paLeft, paRight, paCenter };

class TPopupMenu : public TMenu {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool value) { FAutoPopup = value; }
  TPopupAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TPopupAlignment value) { FAlignment = value; }
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* value) { FPopupComponent = value; }
  // Fires OnPopup and shows the menu at a screen point; returns at once, the chosen item's
  // OnClick runs when the user chooses it.
  virtual void Popup(int32_t X, int32_t Y);
  // The menu while it shows, else null.
  QMenu* Shown() const;
  void ClosePopup();

  TNotifyEvent OnPopup;

 private:
  bool FAutoPopup = true;
  TPopupAlignment FAlignment = paLeft;
  TComponent* FPopupComponent = nullptr;
  QMenu* FMenu = nullptr;
};

// A new item with the caption, shortcut, checked state, handler and name, as NewItem does.
TMenuItem* NewItem(const AnsiString& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick, const AnsiString& name = "");
TMenuItem* NewLine();
// Removes the "&" marks of a caption ("&&" stands for one ampersand).
AnsiString StripHotkey(const AnsiString& caption);
