#pragma once
// The field box of the print designers: every field of the database by name in field-list order,
// then "Numeration" for the record number, each entry counting the printed items that show it.
// An entry in use reads "*" before its name.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class TComboBox;
class TFullDBContent;
class TSingleBase;

class TFieldUses {
 public:
  // Fills Combo; every counter starts at 0.
  TFieldUses(TComboBox* Combo, const TFullDBContent* DBContent);

  int32_t NumerationEntry() const { return static_cast<int32_t>(FFields.size()); }
  // The entry of the field with that ID, the numbering entry for 0, else -1.
  int32_t EntryOfField(int32_t FieldID) const;
  // The field of an entry; nullptr for the numbering entry and outside the list.
  const TSingleBase* Field(int32_t Entry) const;
  // The field's ID, 0 for the numbering entry.
  int32_t FieldID(int32_t Entry) const;
  // The field's name, "Numeration" for the numbering entry.
  AnsiString Name(int32_t Entry) const;
  int32_t Uses(int32_t Entry) const;
  // The first field entry that no item shows, else -1.
  int32_t FirstUnusedField() const;
  // Changes an entry's count and its "*"; the combo box keeps its selected entry. -1 does nothing.
  void AddUse(int32_t Entry, int32_t Delta);

 private:
  TComboBox* FCombo;
  std::vector<const TSingleBase*> FFields;
  std::vector<int32_t> FUses;  // one for each entry, "Numeration" last
};
