/*
 * Fills a combo box with one entry per database field plus a last one for numbering, and counts
 * uses per entry. The entry number ties it together: it indexes the box, the use counters and,
 * below the last entry, the field list. The box must therefore arrive empty and keep its order.
 */
#include "printing/ui/fielduses.h"

#include <algorithm>

#include "platform/gui/stdctrls.h"
#include "platform/rtl/strtable.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

TFieldUses::TFieldUses(TComboBox* Combo, const TFullDBContent* DBContent) : FCombo(Combo) {
  for (int32_t i = 0; i < DBContent->Count(); ++i)
    if (const TSingleBase* f = DBContent->GetItem(i)) {
      // Null items are skipped, so an entry number can be lower than the field's index in
      // DBContent.
      FFields.push_back(f);
      FCombo->Items().Add(f->FieldName);
    }
  FCombo->Items().Add(GetResString(4398));
  FUses.assign(FFields.size() + 1, 0);
}

int32_t TFieldUses::EntryOfField(int32_t FieldID) const {
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i]->ThisID == FieldID) return static_cast<int32_t>(i);
  // ID 0 is tested only after the search, so a field whose own ID is 0 would win.
  return FieldID == 0 ? NumerationEntry() : -1;
}

const TSingleBase* TFieldUses::Field(int32_t Entry) const {
  return Entry >= 0 && Entry < NumerationEntry() ? FFields[static_cast<size_t>(Entry)] : nullptr;
}

int32_t TFieldUses::FieldID(int32_t Entry) const {
  const TSingleBase* f = Field(Entry);
  return f ? f->ThisID : 0;
}

AnsiString TFieldUses::Name(int32_t Entry) const {
  const TSingleBase* f = Field(Entry);
  return f ? f->FieldName : GetResString(4398);
}

int32_t TFieldUses::Uses(int32_t Entry) const {
  return FUses.at(static_cast<size_t>(Entry));
}

int32_t TFieldUses::FirstUnusedField() const {
  const auto end = FUses.begin() + NumerationEntry();
  const auto it = std::find(FUses.begin(), end, 0);
  return it == end ? -1 : static_cast<int32_t>(it - FUses.begin());
}

void TFieldUses::AddUse(int32_t Entry, int32_t Delta) {
  if (Entry < 0 || Entry >= static_cast<int32_t>(FUses.size())) return;
  int32_t& uses = FUses[static_cast<size_t>(Entry)];
  // Read before the change, because uses refers to the counter itself. The text is rewritten only
  // when the count crosses zero: 1 to 2 leaves it alone, 1 to 0 removes the star.
  const bool hadStar = uses > 0;
  uses = std::max(uses + Delta, 0);
  if (hadStar == (uses > 0)) return;
  const int32_t selected = FCombo->ItemIndex();
  FCombo->Items().SetStrings(Entry, uses > 0 ? "*" + Name(Entry) : Name(Entry));
  if (FCombo->ItemIndex() != selected) FCombo->SetItemIndex(selected);
}
