#pragma once
// The run-time property inspector: a two-column grid of the published properties of one object,
// names on the left and values on the right. A value is typed into its cell, picked by double
// click (the next value of an enumeration) or changed in the dialog of its editor; every change
// that takes sets the modified flag.

#include <vector>

#include "platform/gui/grids.h"
#include "platform/gui/propeditors.h"
#include "platform/rtl/stringlist.h"

class TZPropList : public TStringGrid {
 public:
  explicit TZPropList(TComponent* AOwner);

  TObject* CurrentObject() const { return FCurrentObject; }
  // Lists the object's properties (nullptr: none); an object of no registered class shows none.
  void SetCurrentObject(TObject* value);
  // Names of properties that are not shown, compared without regard to case.
  TStrings* HiddenNames() { return &FHiddenNames; }
  bool Modified() const { return FModified; }
  void SetModified(bool value) { FModified = value; }

  // The properties shown, in order; row i of the grid shows property i.
  int32_t PropertyCount() const { return static_cast<int32_t>(FRows.size()); }
  const AnsiString& PropertyName(int32_t index) const;
  // The row of a property shown, by name in any case; -1 when it is not shown.
  int32_t IndexOfProperty(const AnsiString& name) const;

  TNotifyEvent OnChange;

  void DblClick() override;
  void Resize() override;

 protected:
  bool CanEditShow() override;
  AnsiString GetEditText(int32_t ACol, int32_t ARow) override;
  void SetEditText(int32_t ACol, int32_t ARow, const AnsiString& Value) override;

 private:
  struct TRow {
    const TPublishedProperty* Property;
    const TPropertyEditor* Editor;  // nullptr: shown read-only
  };
  void Rebuild();
  void ShowValues();
  void Changed();
  const TRow* CurrentRow() const;

  TObject* FCurrentObject = nullptr;
  TStringList FHiddenNames;
  bool FModified = false;
  std::vector<TRow> FRows;
};
