#pragma once
// The grid of an array of reals, reals with units, integers, text lines or Booleans, edited as text
// cell by cell. A real is shown rounded to the element's number style, but reads back with every
// digit it was stored with until the user changes what its cell shows; reals with units switch to
// another unit and back without drift, since each cell converts from its stored exact value. Its
// menu works on the whole array, and for reals copies and pastes a chosen few exact values.

#include <cstdint>
#include <memory>

#include "forms/ui/arraygridmenu.h"
#include "forms/ui/commongrid.h"

class TListMain;
class TLongListar;
class TSingleEntry;

class TSpecialStringGrid : public TCommonGrid {
 public:
  TSpecialStringGrid(TComponent* AOwner, TDBManager* AManager, const TSingleForm& ASingleForm);
  ~TSpecialStringGrid() override;

  virtual void SetData(TSingleEntry* SEntry);
  // False for a cell that does not read (the value is then partly written) or another shape.
  virtual bool GetData(TSingleEntry* SEntry);
  // Takes the cells, atom lists and exact values of another grid of the same columns.
  virtual void AssignArrays(TSpecialStringGrid* Source);
  // Shows the numbers in unit NewListItem of the field's unit list; false when a cell did not read.
  bool RecalculateList(int32_t NewListItem);
  void DeleteRow(int32_t ARow) override;

  int32_t RealStoreList() const { return FRealStoreList; }
  int32_t LastList() const { return FLastList; }
  // The cell of the last right click.
  int32_t ColStore() const { return FColStore; }
  int32_t RowStore() const { return FRowStore; }

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;

  // The menu's handler: the menu about to open (Sender the menu), or one of its items.
  void GridPopupCommand(TObject* Sender);
  // "Copy selected values" (tag -1) and "Paste selected values" (tag -2).
  void SelectedValuesClick(TObject* Sender);
  TPopupMenu* Popup() const { return FCommands.Menu(); }
  // The menu items, in the menu's order; nil beyond them.
  TMenuItem* MenuItem(int32_t Index) const { return FCommands.Item(Index); }

 protected:
  AnsiString GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) override;

 private:
  // One end of a real cell in the stored unit: the exact value at store index Index while the cell
  // still shows its text, else the shown number Shown converted (and Changed set).
  float ExactEnd(intptr_t Index, float Shown, const TListMain* Units, bool& Changed) const;
  float StoreValue(int64_t Index) const;
  // The field's unit list; nil for a field without one.
  const TListMain* UnitList() const;
  // The number a real cell holds in the stored unit: its exact value while the cell still shows
  // it, else the shown number; false for a cell that does not read as one.
  bool CellNumber(int32_t ACol, int32_t ARow, float& Value) const;
  // After a command showed a value in its own unit, the cells go back to the unit shown before.
  void KeepShownUnit(int32_t Shown);
  void SortClick();
  void CopySelectedValues();
  void PasteSelectedValues();

  AnsiString SGetStore;
  int32_t FRealStoreList = -1;
  int32_t FLastList = -1;
  std::unique_ptr<TLongListar> FRealStore;
  int32_t FColStore = 0;
  int32_t FRowStore = 0;
  TArrayGridCommands FCommands;
};
