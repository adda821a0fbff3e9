#pragma once
// The grid of an array of reals, reals with units, integers, text lines or Booleans, edited as text
// cell by cell. A real is shown rounded to the element's number style, but reads back with every
// digit it was stored with until the user changes what its cell shows; reals with units switch to
// another unit and back without drift, since each cell converts from its stored exact value.

#include <cstdint>
#include <memory>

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

 protected:
  AnsiString GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) override;

 private:
  // One end of a real cell in the stored unit: the exact value at store index Index while the cell
  // still shows its text, else the shown number Shown converted (and Changed set).
  float ExactEnd(intptr_t Index, float Shown, const TListMain* Units, bool& Changed) const;
  float StoreValue(int64_t Index) const;

  AnsiString SGetStore;
  int32_t FRealStoreList = -1;
  int32_t FLastList = -1;
  std::unique_ptr<TLongListar> FRealStore;
  int32_t FColStore = 0;
  int32_t FRowStore = 0;
};
