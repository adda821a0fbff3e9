#pragma once
// The grid of an array of list items: each cell shows an item of the field's value list by its name
// and keeps its identifier; a click on a data cell opens a drop-down of the list's items over it.
// Its menu works on the whole array.

#include <cstdint>
#include <memory>

#include "forms/ui/arraygridmenu.h"
#include "forms/ui/commongrid.h"

class TListEditCombo;
class TListMain;
class TSingleEntry;

class TListGrid : public TCommonGrid {
 public:
  TListGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm);
  ~TListGrid() override;

  void SetData(TSingleEntry* SEntry);
  bool GetData(TSingleEntry* SEntry);
  void AssignArrays(TListGrid* Source);
  // The drop-down's end of editing: takes the chosen item and asks the parent to free the drop-down.
  void ListComboChange(TObject* Combo);
  // The drop-down open over a cell; nil when none is.
  TListEditCombo* Combo() const;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  // The menu's handler: the menu about to open (Sender the menu), or one of its items.
  void ListGridPopupCommand(TObject* Sender);
  TPopupMenu* Popup() const { return FCommands.Menu(); }
  // The menu items, in the menu's order; nil beyond them.
  TMenuItem* MenuItem(int32_t Index) const { return FCommands.Item(Index); }

 private:
  // The field's value list, looked up anew each time; nil when the field or its list is gone.
  TListMain* FieldList() const;

  int32_t FColN = 0;
  int32_t FRowN = 0;
  TListEditCombo* FCombo = nullptr;
  std::weak_ptr<void> FComboAlive;
  TArrayGridCommands FCommands;
};
