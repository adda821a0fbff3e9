#pragma once
// Controls that show and pick one item of a value list: a drop-down of the list's items with an
// entry that opens the list's editor, put over a cell or label for in-place editing, and a label
// that shows one item and opens such a drop-down on a double click or the editor from its menu.

#include <cstdint>
#include <memory>

#include "core/ui/combsize.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"

class TListMain;

// Posted by a label to its parent window when its drop-down has ended editing: the parent frees
// the drop-down (ReleaseListEditCombo) once the current event is over.
constexpr uint32_t WM_RELEASE_LIST_COMBO = 2046;

// The object of the drop-down's "     Edit list..." entry.
constexpr int32_t EditListEntry = -2;

class TListEditCombo : public TComboScaled {
 public:
  // Placed into AOwner as its parent window with the bounds of RectParent, filled from List, sorted
  // by the shared switch; EndEdit is called once when editing ends.
  TListEditCombo(TWinControl* AOwner, TListMain* List, const TRect& RectParent, TNotifyEvent EndEdit);
  ~TListEditCombo() override;

  TListMain* List() const { return FList; }
  // Makes List the shown list and fills the entries anew (none without a list).
  void FillList(TListMain* List);
  // The chosen entry's ID; the undefined integer when no entry or the first entry is chosen.
  int32_t Selection() const;
  // Chooses the first entry before "     Edit list..." with the ID, else the first entry, and keeps
  // the ID as the last chosen one.
  void SetSelection(int32_t value);
  bool EndSignalled() const { return FDeleteFlag; }
  // Tells whether the drop-down still exists: expires when it is freed.
  std::weak_ptr<void> AliveToken() const { return FAlive; }

  // The sorting switch that every drop-down of the run shares; off at start, never stored.
  static bool SharedSorted();
  static void SetSharedSorted(bool value);

  TMenuItem* SortItem() const { return FSortItem; }
  void SortClick(TObject* Sender);

  void Select() override;
  void DoExit() override;

 private:
  void SignalEnd();

  TListMain* FList = nullptr;
  TNotifyEvent FEndEdit;
  bool FDeleteFlag = false;
  int32_t FStoreSelection;
  TMenuItem* FSortItem = nullptr;
  std::shared_ptr<int> FAlive = std::make_shared<int>(0);
};

// What WM_RELEASE_LIST_COMBO carries: the drop-down's window and whether it still exists.
struct TListComboRelease {
  HWND Window = 0;
  TListEditCombo* Combo = nullptr;
  std::weak_ptr<void> Alive;
};

// The parent window's handling of WM_RELEASE_LIST_COMBO: frees the drop-down when it still exists.
// True when the message was that one.
bool ReleaseListEditCombo(TMessage& Message);

class TListLabel : public TLabel {
 public:
  // Placed into AOwner as its parent, visible, of fixed size, white, its font 2 points larger,
  // showing the name of Selection.
  TListLabel(TWinControl* AOwner, TListMain* List, int32_t Selection);
  // Frees a drop-down still open over the label.
  ~TListLabel() override;

  TListMain* FList;

  int32_t Selection() const { return FSelection; }
  // Shows the item's name; an ID whose name is empty becomes the undefined integer.
  void SetSelection(int32_t value);
  bool IsModified() const { return FEdited; }
  void SetIsModified(bool value) { FEdited = value; }
  bool CanModify() const { return FCanModify; }
  void SetCanModify(bool value) { FCanModify = value; }
  TNotifyEvent OnChange;

  // Covers the label with a drop-down of its list, opened and focused.
  void InplaceEdit();
  // Opens the list's editor on the label's item.
  void DialogEdit();
  // The drop-down covering the label while it is open, else null.
  TListEditCombo* EditCombo() const { return FCombo; }
  TPopupMenu* LabelPopupMenu() const { return FPopupMenu; }
  TMenuItem* EditItem() const { return FEditItem; }
  TMenuItem* HierarchyItem() const { return FHierarchyItem; }

  void DblClick() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

 private:
  void ComboEndEdit(TObject* Sender);
  void ShowHierarchy();
  void UpdateMenu();

  bool FEdited = false;
  TColor FColorStore = clWhite;
  TPopupMenu* FPopupMenu = nullptr;
  TMenuItem* FEditItem = nullptr;
  TMenuItem* FSeparator = nullptr;
  TMenuItem* FHierarchyItem = nullptr;
  int32_t FSelection;
  bool FCanModify = true;
  TListEditCombo* FCombo = nullptr;
};
