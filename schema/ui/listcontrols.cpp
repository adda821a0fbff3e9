/*
 * Picks a list item through a drop-down that reports the end of editing once and is freed later by
 * a posted message. The label creates the drop-down over itself, takes over its selection when
 * told that editing ended, and posts the release to its parent, because the drop-down is then
 * still running its own event. A flag in the drop-down keeps a focus loss from ending the edit
 * twice or while the list editor is open.
 */
#include "schema/ui/listcontrols.h"

#include <any>

#include "core/undef.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/listmain.h"

namespace {

// Read when a drop-down is built, so others already open keep their order when it changes.
bool gSharedSorted = false;

// Ignores case and outer blanks, so an undefined entry is found even when it is indented.
bool IsUndefinedName(const AnsiString& name, const AnsiString& undefined) {
  return AnsiSameText(Trim(name), undefined);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TListEditCombo

bool TListEditCombo::SharedSorted() {
  return gSharedSorted;
}

void TListEditCombo::SetSharedSorted(bool value) {
  gSharedSorted = value;
}

TListEditCombo::TListEditCombo(TWinControl* AOwner, TListMain* List, const TRect& RectParent,
                               TNotifyEvent EndEdit)
    : TComboScaled(AOwner), FEndEdit(std::move(EndEdit)), FStoreSelection(UndefInteger) {
  SetParent(AOwner);
  SetBoundsRect(RectParent);
  SetStyle(csDropDownList);
  SetSorted(gSharedSorted);
  FillList(List);
  // If a menu is already there, FSortItem stays null, which is why SortClick tests it.
  if (!PopupMenu()) {
    auto* menu = new TPopupMenu(this);
    FSortItem = new TMenuItem(menu);
    FSortItem->SetCaption(GetResString(65094));
    FSortItem->SetChecked(Sorted());
    FSortItem->OnClick = [this](TObject* sender) { SortClick(sender); };
    menu->Items()->Add(FSortItem);
    SetPopupMenu(menu);
  }
}

TListEditCombo::~TListEditCombo() {
  BeginDestroy();
  // Losing the focus during destruction can then no longer call back to the owner.
  FEndEdit = nullptr;
}

void TListEditCombo::FillList(TListMain* List) {
  FList = List;
  Items().Clear();
  if (!List) return;
  const AnsiString undefined = GetResString(4124);
  const TListType type = List->ListType();
  const bool hasUndefined = type == ltSimple || type == ltParent;
  const int32_t count = List->NumberItems();
  // Adds an undefined entry only if the list's first item is not one already, so it does not
  // appear twice.
  if (hasUndefined && !(count > 0 && IsUndefinedName(List->GetContentName(1), undefined)))
    Items().AddObject(undefined, IntToObj(UndefInteger));
  for (int32_t i = 0; i < count; ++i) {
    // Names are numbered from 1 and IDs from 0: the first item is name 1 with ID 0.
    AnsiString name = List->GetContentName(i + 1);
    // The undefined entry of the list (an unnamed item where the list has none) goes first.
    if (hasUndefined ? IsUndefinedName(name, undefined) : name.empty()) name = "    " + name;
    Items().AddObject(name, IntToObj(List->GetContentID(i)));
  }
  Items().AddObject(GetResString(4167), IntToObj(EditListEntry));
}

int32_t TListEditCombo::Selection() const {
  const int32_t index = ItemIndex();
  if (index <= 0) return UndefInteger;
  return static_cast<int32_t>(ObjToInt(const_cast<TListEditCombo*>(this)->Items().Objects(index)));
}

void TListEditCombo::SetSelection(int32_t value) {
  FStoreSelection = value;
  auto& items = Items();
  for (int32_t i = 0; i < items.Count(); ++i) {
    const auto id = static_cast<int32_t>(ObjToInt(items.Objects(i)));
    // Tested before the match, so passing EditListEntry itself cannot choose the edit entry.
    if (id == EditListEntry) break;
    if (id == value) {
      SetItemIndex(i);
      return;
    }
  }
  SetItemIndex(items.Count() > 0 ? 0 : -1);
}

void TListEditCombo::SortClick(TObject*) {
  // The ID has to be read before FillList clears the entries, and the index would mean another
  // item after sorting.
  const int32_t chosen =
      ItemIndex() >= 0 ? static_cast<int32_t>(ObjToInt(Items().Objects(ItemIndex()))) : FStoreSelection;
  SetSorted(!Sorted());
  gSharedSorted = Sorted();
  if (FSortItem) FSortItem->SetChecked(Sorted());
  FillList(FList);
  const int32_t stored = FStoreSelection;
  SetSelection(chosen == EditListEntry ? stored : chosen);
  // SetSelection overwrites the last chosen ID. Sorting is no choice, so the earlier one is put
  // back.
  FStoreSelection = stored;
}

void TListEditCombo::SignalEnd() {
  if (!FEndEdit) return;
  // Set before the callback, so a focus loss caused by it does not signal a second time.
  FDeleteFlag = true;
  FEndEdit(this);
}

// Choosing an item ends the edit at once. The edit entry first opens the list's editor, starting
// from the last real choice, and then ends the edit with the result.
void TListEditCombo::Select() {
  TComboScaled::Select();
  const int32_t index = ItemIndex();
  const int32_t id = index >= 0 ? static_cast<int32_t>(ObjToInt(Items().Objects(index))) : UndefInteger;
  if (id == EditListEntry && FList) {
    // The editor is open: losing the focus to it ends nothing.
    FDeleteFlag = true;
    int32_t chosen = FStoreSelection;
    if (FList->SelectValue(GetParentForm(this), chosen)) {
      // The editor may have changed the list, so the entries are read anew before the result is
      // looked up.
      FillList(FList);
    } else {
      // Drops whatever a cancelled editor may have left in the variable.
      chosen = FStoreSelection;
    }
    SetSelection(chosen);
    if (CanFocus()) SetFocus();
    FDeleteFlag = false;
  } else {
    FStoreSelection = id;
  }
  SignalEnd();
}

void TListEditCombo::DoExit() {
  TComboScaled::DoExit();
  if (!FDeleteFlag) SignalEnd();
  FDeleteFlag = true;
}

// Reports the message as handled even when nothing is freed. The token is tested before the
// pointer is used, so a drop-down already destroyed with its parent is not deleted again.
bool ReleaseListEditCombo(TMessage& Message) {
  if (Message.Msg != WM_RELEASE_LIST_COMBO) return false;
  Message.Result = 0;
  const auto* request = std::any_cast<TListComboRelease>(&Message.Data);
  if (request && !request->Alive.expired() && IsWindow(request->Window)) delete request->Combo;
  return true;
}

// ---------------------------------------------------------------------------------------------
// TListLabel

TListLabel::TListLabel(TWinControl* AOwner, TListMain* List, int32_t Selection)
    : TLabel(AOwner), FList(List), FSelection(UndefInteger) {
  SetParent(AOwner);
  SetAutoSize(false);
  SetParentColor(false);
  SetColor(clWhite);
  Font()->SetSize(Font()->Size() + 2);
  SetVisible(true);

  FPopupMenu = new TPopupMenu(this);
  // MouseDown opens the menu itself, so the automatic popup is off.
  FPopupMenu->SetAutoPopup(false);
  FEditItem = new TMenuItem(FPopupMenu);
  FEditItem->SetCaption(GetResString(4135));
  FEditItem->OnClick = [this](TObject*) { DialogEdit(); };
  FSeparator = new TMenuItem(FPopupMenu);
  FSeparator->SetCaption(GetResString(4139));
  FHierarchyItem = new TMenuItem(FPopupMenu);
  FHierarchyItem->SetCaption(GetResString(4140));
  FHierarchyItem->OnClick = [this](TObject*) { ShowHierarchy(); };
  FPopupMenu->Items()->Add(FEditItem);
  FPopupMenu->Items()->Add(FSeparator);
  FPopupMenu->Items()->Add(FHierarchyItem);
  // Checked at each popup, since FList is public and may be replaced by a list of another type.
  FPopupMenu->OnPopup = [this](TObject*) { UpdateMenu(); };
  UpdateMenu();
  SetSelection(Selection);
}

TListLabel::~TListLabel() {
  delete FCombo;
}

void TListLabel::UpdateMenu() {
  const bool hierarchy = FList && FList->ListType() == ltParent;
  FSeparator->SetVisible(hierarchy);
  FHierarchyItem->SetVisible(hierarchy);
}

void TListLabel::SetSelection(int32_t value) {
  FSelection = value;
  const AnsiString name = TListMain::GetIDName(FList, value);
  SetCaption(name);
  if (name.empty()) FSelection = UndefInteger;
}

void TListLabel::InplaceEdit() {
  // The test of FCombo keeps a second double click from opening another drop-down.
  if (!FList || !FCanModify || FCombo || !Parent()) return;
  FColorStore = Color();
  SetColor(clBtnFace);
  FCombo =
      new TListEditCombo(Parent(), FList, BoundsRect(), [this](TObject* sender) { ComboEndEdit(sender); });
  FCombo->SetSelection(FSelection);
  FCombo->BringToFront();
  if (FCombo->CanFocus()) FCombo->SetFocus();
  FCombo->SetDroppedDown(true);
}

void TListLabel::ComboEndEdit(TObject*) {
  TListEditCombo* combo = FCombo;
  if (!combo) return;
  // Cleared first: a repeated call returns at once, and the label's destructor leaves the
  // drop-down to the posted message.
  FCombo = nullptr;
  SetColor(FColorStore);
  const int32_t before = FSelection;
  SetSelection(combo->Selection());
  // Compared after SetSelection, which may turn an ID without a name into the undefined integer.
  const bool changed = FSelection != before;
  if (changed) FEdited = true;
  // The drop-down is inside its own event: the parent frees it once that is over.
  PostMessage(Parent()->Handle(), WM_RELEASE_LIST_COMBO, static_cast<WPARAM>(combo->Handle()), 0,
              TListComboRelease{combo->Handle(), combo, combo->AliveToken()});
  if (changed && OnChange) OnChange(this);
}

void TListLabel::DialogEdit() {
  if (!FList || !FCanModify) return;
  int32_t id = FSelection;
  if (!FList->SelectValue(Parent(), id)) return;
  if (id != FSelection) FEdited = true;
  SetSelection(id);
  // Called after each confirmed dialog, even with the same item, whereas ComboEndEdit calls it
  // only on a change.
  if (OnChange) OnChange(this);
}

void TListLabel::ShowHierarchy() {
  if (!FList) return;
  const AnsiString path = FList->GetHierarchy(FSelection);
  if (!path.empty()) MessageDlg(path, mtInformation, {mbOK});
}

void TListLabel::DblClick() {
  TLabel::DblClick();
  InplaceEdit();
}

void TListLabel::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  TLabel::MouseDown(Button, Shift, X, Y);
  if (Button != mbRight) return;
  // The mouse position is relative to the label, but the menu needs screen coordinates.
  const TPoint at = ClientToScreen(Point(X, Y));
  FPopupMenu->Popup(at.X, at.Y);
}
