/*
 * Keeps a tree of menu items and mirrors it into Qt actions, submenus and menu bars, which are
 * made when first asked for. Setters store the new state and push it to the item's action through
 * UpdateAction; changes of caption, visibility or children also climb to the root item, whose menu
 * refreshes its bar. In the other direction, Qt's triggered, aboutToShow and hovered signals come
 * back as Click and NotifySelect. A main menu can show another's items in its bar, and the two
 * then hold pointers to each other that merging, unmerging and destruction keep in step.
 */
#include "platform/gui/menus.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>

#include "platform/gui/application.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/qtconv.h"

namespace {

// F1 on the highlighted entry of a shown menu closes the menus and opens the help at the entry's
// context, or at that of the nearest item above it that has one; in a submenu where nothing is
// highlighted yet, the entry that opened it counts. Owner is the item whose entries the menu shows.
class THelpKey : public QObject {
 public:
  // The menu is the QObject parent, so the filter is freed along with it.
  THelpKey(QMenu* Menu, std::function<const TMenuItem*()> Owner) : QObject(Menu), FOwner(std::move(Owner)) {
    Menu->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(Event)->key() != Qt::Key_F1)
      return false;
    const QAction* active = static_cast<QMenu*>(Watched)->activeAction();
    int32_t context = 0;
    for (const TMenuItem* item = active ? FOwner()->ChildOf(active) : FOwner(); item && context == 0;
         item = item->Parent())
      context = item->HelpContext();
    // Returning false leaves F1 to the menu itself.
    if (context == 0 || !Application) return false;
    while (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
    // An exception must not escape into Qt's event dispatch.
    try {
      WinHelp(Application->HelpFile(), HELP_CONTEXT, static_cast<uintptr_t>(context));
    } catch (const std::exception& e) {
      Application->HandleException(nullptr, e);
    }
    return true;
  }

 private:
  std::function<const TMenuItem*()> FOwner;
};

}  // namespace

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  BeginDestroy();
  // Each child is unlinked before it is deleted: with FParent null its destructor does not call
  // Remove here, so nothing is rebuilt halfway through.
  while (!FItems.empty()) {
    TMenuItem* child = FItems.back();
    FItems.pop_back();
    child->FParent = nullptr;
    delete child;
  }
  // An item deleted on its own leaves its parent first, so the parent's submenu and the bar are
  // refilled without it while its action still exists.
  if (FParent) FParent->Remove(this);
  delete FSubMenu;
  delete FAction;
}

void TMenuItem::SetCaption(const AnsiString& value) {
  FCaption = value;
  UpdateAction();
  if (FParent) FParent->RebuildSubMenu();
  Changed();
}

void TMenuItem::SetChecked(bool value) {
  if (value == FChecked) return;
  FChecked = value;
  if (value && FRadioItem) UncheckGroup();
  UpdateAction();
}

// Clears the other checked radio items of the same group index under the same parent. With three
// radio items in group 1 and the second checked, checking the third leaves just the third checked.
// An item without a parent has no group to clear.
void TMenuItem::UncheckGroup() {
  if (!FParent) return;
  for (TMenuItem* sibling : FParent->FItems)
    if (sibling != this && sibling->FRadioItem && sibling->FGroupIndex == FGroupIndex && sibling->FChecked) {
      sibling->FChecked = false;
      sibling->UpdateAction();
    }
}

void TMenuItem::SetRadioItem(bool value) {
  FRadioItem = value;
  if (FChecked && value) UncheckGroup();
  UpdateAction();
}

void TMenuItem::SetEnabled(bool value) {
  FEnabled = value;
  UpdateAction();
}

void TMenuItem::SetVisible(bool value) {
  FVisible = value;
  UpdateAction();
  Changed();
}

void TMenuItem::SetShortCut(TShortCut value) {
  FShortCut = value;
  UpdateAction();
}

int32_t TMenuItem::MenuIndex() const {
  return FParent ? FParent->IndexOf(this) : -1;
}

int32_t TMenuItem::IndexOf(const TMenuItem* item) const {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  return it == FItems.end() ? -1 : static_cast<int32_t>(it - FItems.begin());
}

void TMenuItem::Add(TMenuItem* item) {
  Insert(Count(), item);
}

// The index is clamped to 0..Count, so -1 inserts at the front and a large one appends. An item
// that still has a parent must be removed from it first; the throw comes before anything has
// changed.
void TMenuItem::Insert(int32_t index, TMenuItem* item) {
  if (item->FParent) throw EMenuError("Menu inserted twice");
  index = std::clamp(index, 0, Count());
  FItems.insert(FItems.begin() + index, item);
  item->FParent = this;
  RebuildSubMenu();
  Changed();
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(FItems.begin(), FItems.end(), item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  item->FParent = nullptr;
  if (Destroying()) return;
  RebuildSubMenu();
  Changed();
}

// The list shrinks through the child's destructor, which calls Remove on this item; the loop in
// Clear depends on that to end.
void TMenuItem::Delete(int32_t index) {
  if (index < 0 || index >= Count()) throw EMenuError("Menu index out of range");
  delete FItems[static_cast<size_t>(index)];
}

void TMenuItem::Clear() {
  while (!FItems.empty()) Delete(Count() - 1);
}

// Looks at direct children only and strips the "&" marks from both sides, so "Open" finds "&Open".
// The first match wins.
TMenuItem* TMenuItem::Find(const AnsiString& caption) const {
  AnsiString wanted = StripHotkey(caption);
  for (TMenuItem* item : FItems)
    if (StripHotkey(item->FCaption) == wanted) return item;
  return nullptr;
}

// Compares the stored pointer instead of calling Action(), so a lookup creates no actions.
TMenuItem* TMenuItem::ChildOf(const QAction* Action) const {
  for (TMenuItem* item : FItems)
    if (item->FAction == Action) return item;
  return nullptr;
}

// Only a menu's root item has FMenu set, hence the climb to the top.
TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  return root->FMenu;
}

// The check mark flips before OnClick, so the handler reads the new state.
void TMenuItem::Click() {
  if (FAutoCheck) SetChecked(!FChecked);
  if (OnClick) OnClick(this);
}

QAction* TMenuItem::Action() {
  if (!FAction) {
    FAction = new QAction();
    // The action is also the connection's context, so the captured item is not used once its
    // destructor has deleted the action.
    QObject::connect(FAction, &QAction::triggered, FAction, [this] {
      UpdateAction();  // Qt toggles checkable actions itself; the item decides
      try {
        Click();
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
      }
    });
    UpdateAction();
  }
  return FAction;
}

// Does nothing until an action exists; Action() calls it right after creating one, so state set
// earlier is not lost.
void TMenuItem::UpdateAction() {
  if (!FAction) return;
  FAction->setSeparator(IsLine());
  // A separator with a text would be drawn as a section heading showing the "-".
  FAction->setText(IsLine() ? QString() : ToQString(FCaption));
  // A plain item is checkable just while it is checked. Qt would then clear the mark when the item
  // is chosen, which the UpdateAction call in the triggered handler undoes.
  FAction->setCheckable(FChecked || FRadioItem || FAutoCheck);
  FAction->setChecked(FChecked);
  FAction->setEnabled(FEnabled);
  FAction->setVisible(FVisible);
  // Shown in the menu; the form's key handling runs it (hidden items keep their shortcuts).
  FAction->setShortcut(KeySequenceOfShortCut(FShortCut));
  FAction->setShortcutContext(Qt::WidgetShortcut);
  if (!FItems.empty()) FAction->setMenu(SubMenu());
}

QMenu* TMenuItem::SubMenu() {
  // An item whose children are all gone answers null even if it still holds an FSubMenu from
  // before.
  if (FItems.empty()) return nullptr;
  if (!FSubMenu) {
    FSubMenu = new QMenu();
    FSubMenu->setTitle(ToQString(FCaption));
    // Opening the submenu clicks its item, whose handler may set the states of the items in it.
    QObject::connect(FSubMenu, &QMenu::aboutToShow, FSubMenu, [this] {
      try {
        Click();
      } catch (const std::exception& e) {
        if (Application) Application->HandleException(this, e);
      }
    });
    QObject::connect(FSubMenu, &QMenu::hovered, FSubMenu, [this](QAction* action) {
      // ChildOf lets through only the actions of this item's own children.
      if (TMenuItem* item = ChildOf(action)) NotifySelect(item);
    });
    new THelpKey(FSubMenu, [this] { return this; });
    QObject::connect(FSubMenu, &QMenu::aboutToHide, FSubMenu, [this] { NotifySelect(nullptr); });
    // FSubMenu is already set, so the SubMenu call inside RebuildSubMenu returns it at once
    // instead of recursing.
    RebuildSubMenu();
  }
  return FSubMenu;
}

void TMenuItem::NotifySelect(TMenuItem* Item) {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  if (!root->FMenu || root->FMenu->Destroying() || !root->FMenu->OnSelect) return;
  try {
    root->FMenu->OnSelect(Item);
  } catch (const std::exception& e) {
    if (Application) Application->HandleException(this, e);
  }
}

void TMenuItem::RebuildSubMenu() {
  // An item that had no children when its action was made gets its submenu attached here, after
  // the first child is inserted.
  if (FAction && !FItems.empty()) FAction->setMenu(SubMenu());
  if (!FSubMenu) return;
  // The actions have no Qt parent and belong to their items, so clear takes them out of the menu
  // without deleting them.
  FSubMenu->clear();
  FSubMenu->setTitle(ToQString(FCaption));
  for (TMenuItem* item : FItems) FSubMenu->addAction(item->Action());
}

void TMenuItem::Changed() {
  const TMenuItem* root = this;
  while (root->FParent) root = root->FParent;
  if (root->FMenu && !root->FMenu->Destroying()) root->FMenu->MenuChanged();
}

// ---------------------------------------------------------------------------------------------

TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), FItems(new TMenuItem(nullptr)) {
  // Marks the root, so that items anywhere in the tree can climb to their menu.
  FItems->FMenu = this;
}

TMenu::~TMenu() {
  BeginDestroy();
  // The root item has no owner component; deleting it here frees the whole tree.
  delete FItems;
}

namespace {

// Depth first, a parent before its children; when two items share a shortcut the first one found
// wins.
TMenuItem* FindShortCut(TMenuItem* item, TShortCut sc) {
  if (item->ShortCut() == sc) return item;
  for (int32_t i = 0; i < item->Count(); ++i)
    if (TMenuItem* found = FindShortCut(item->Items(i), sc)) return found;
  return nullptr;
}

}  // namespace

std::vector<TMenuItem*> TMenu::ShownItems() const {
  std::vector<TMenuItem*> items;
  for (int32_t i = 0; i < FItems->Count(); ++i) items.push_back(FItems->Items(i));
  return items;
}

bool TMenu::IsShortCut(uint16_t key, TShiftState shift) {
  TShortCut sc = ::ShortCut(key, shift);
  // Items without a shortcut hold scNone, so a search for it would match the first of them.
  if (sc == scNone) return false;
  TMenuItem* item = nullptr;
  // ShownItems is virtual: a main menu also searches the items merged into its bar and passes over
  // its own replaced ones.
  for (TMenuItem* top : ShownItems())
    if ((item = FindShortCut(top, sc))) break;
  if (!item) return false;
  // The menus above the item open first, as when the user goes through them.
  std::vector<TMenuItem*> path;
  // The walk stops short of the root, which has no parent: for Open in File the path is File,
  // Open.
  for (TMenuItem* p = item; p->Parent(); p = p->Parent()) path.insert(path.begin(), p);
  for (TMenuItem* step : path) {
    // Tested only after the steps above have been clicked, so File's OnClick can still enable or
    // disable Open.
    if (!step->Enabled()) return false;
    step->Click();
  }
  return true;
}

TMainMenu::TMainMenu(TComponent* AOwner) : TMenu(AOwner), FBar(std::make_unique<QPointer<QMenuBar>>()) {}

TMainMenu::~TMainMenu() {
  BeginDestroy();
  // Unmerge refills the other menu's bar while these items still exist; the base destructor frees
  // them afterwards.
  if (FMergedInto) FMergedInto->Unmerge(this);
  if (FMerged) FMerged->FMergedInto = nullptr;
  // The QPointer reads null if the window has already deleted the bar, so it is not deleted twice.
  delete FBar->data();
}

QMenuBar* TMainMenu::MenuBar() const {
  return FBar->data();
}

QMenuBar* TMainMenu::AttachTo(QWidget* window) {
  // Also makes a fresh bar when the earlier one went with its window.
  if (!*FBar) *FBar = new QMenuBar();
  QMenuBar* bar = FBar->data();
  bar->setParent(window);
  bar->setNativeMenuBar(false);
  Rebuild();
  return bar;
}

void TMainMenu::MenuChanged() {
  Rebuild();
  if (FMergedInto) FMergedInto->Rebuild();
}

void TMainMenu::Merge(TMainMenu* menu) {
  if (menu == FMerged) return;
  if (FMerged) FMerged->FMergedInto = nullptr;
  FMerged = menu;
  if (menu) {
    // A menu shows in one other bar at a time. This must come before the next line, because
    // Unmerge clears menu->FMergedInto.
    if (menu->FMergedInto) menu->FMergedInto->Unmerge(menu);
    menu->FMergedInto = this;
  }
  Rebuild();
}

void TMainMenu::Unmerge(TMainMenu* menu) {
  if (menu && menu == FMerged) Merge(nullptr);
}

std::vector<TMenuItem*> TMainMenu::ShownItems() const {
  std::vector<TMenuItem*> own = TMenu::ShownItems();
  if (!FMerged) return own;
  const std::vector<TMenuItem*> merged = FMerged->ShownItems();
  // Both lists go up by group index; a group the merged menu has is all its own.
  std::vector<TMenuItem*> items;
  // With own groups 0, 1, 9 and merged groups 1, 2, the rounds take own 0, merged 1 (own 1 is
  // dropped), merged 2 and own 9.
  size_t i = 0, j = 0;
  while (i < own.size() || j < merged.size()) {
    // 256 lies above the highest uint8_t group index, so a list that has run out does not win the
    // minimum.
    const int group = std::min(i < own.size() ? own[i]->GroupIndex() : 256,
                               j < merged.size() ? merged[j]->GroupIndex() : 256);
    const bool replaced = j < merged.size() && merged[j]->GroupIndex() == group;
    for (; j < merged.size() && merged[j]->GroupIndex() <= group; ++j) items.push_back(merged[j]);
    for (; i < own.size() && own[i]->GroupIndex() <= group; ++i)
      if (!replaced) items.push_back(own[i]);
  }
  return items;
}

void TMainMenu::Rebuild() {
  QMenuBar* bar = MenuBar();
  if (!bar) return;
  bar->clear();
  for (TMenuItem* item : ShownItems()) bar->addAction(item->Action());
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TMenu(AOwner) {}

TPopupMenu::~TPopupMenu() {
  BeginDestroy();
  delete FMenu;
}

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  // The handler runs before the menu is filled, so it may still add, remove or change items.
  if (OnPopup) OnPopup(this);
  if (!FMenu) {
    FMenu = new QMenu();
    new THelpKey(FMenu, [this] { return Items(); });
  }
  FMenu->clear();
  for (int32_t i = 0; i < Items()->Count(); ++i) FMenu->addAction(Items()->Items(i)->Action());
  QPoint at(X, Y);
  // The width is measured after filling. With X 500 and a width of 120, paRight starts the menu at
  // 380 and paCenter at 440.
  if (FAlignment == paRight) at.rx() -= FMenu->sizeHint().width();
  if (FAlignment == paCenter) at.rx() -= FMenu->sizeHint().width() / 2;
  FMenu->popup(at);
}

QMenu* TPopupMenu::Shown() const {
  return FMenu && FMenu->isVisible() ? FMenu : nullptr;
}

void TPopupMenu::ClosePopup() {
  if (FMenu) FMenu->hide();
}

// The new item has no owner: the parent it is added to frees it, otherwise the caller must.
TMenuItem* NewItem(const AnsiString& caption, TShortCut shortCut, bool checked, bool enabled,
                   TNotifyEvent onClick, const AnsiString& name) {
  auto* item = new TMenuItem(nullptr);
  item->SetName(name);
  item->SetCaption(caption);
  item->SetShortCut(shortCut);
  item->SetChecked(checked);
  item->SetEnabled(enabled);
  item->OnClick = std::move(onClick);
  return item;
}

TMenuItem* NewLine() {
  auto* item = new TMenuItem(nullptr);
  item->SetCaption("-");
  return item;
}

// "Save && E&xit" becomes "Save & Exit"; a single "&" at the very end is dropped.
AnsiString StripHotkey(const AnsiString& caption) {
  AnsiString result;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') {
        result.push_back('&');
        ++i;
      }
      continue;
    }
    result.push_back(caption[i]);
  }
  return result;
}
