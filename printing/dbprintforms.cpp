/*
 * Keeps print forms and tables together in the one list Forms and serves the engine's store calls
 * from it by index or by name. A lookup that finds nothing gives an empty name, false or -1
 * instead of failing. New entries are built in a local description and then handed to Forms.Add.
 * RegisterPrintForms passes on a factory, not a finished store.
 */
#include "printing/dbprintforms.h"

AnsiString TDBPrintForms::FormName(int32_t Index) const {
  const TPrintFormDescription* form = Forms.GetItem(Index);
  return form ? form->FormName : AnsiString();
}

bool TDBPrintForms::IsTable(int32_t Index) const {
  const TPrintFormDescription* form = Forms.GetItem(Index);
  return form && form->IsTable;
}

int32_t TDBPrintForms::FindForm(const AnsiString& Name) const {
  const TPrintFormDescription* form = Forms.FindForm(Name);
  return form ? Forms.GetItemIndex(form) : -1;
}

void TDBPrintForms::AddDefaultForm(const AnsiString& Name) {
  TPrintFormDescription form;
  form.CreateDefaultForm();
  // Set after CreateDefaultForm, so the caller's name stands whatever that call puts there.
  form.FormName = Name;
  Forms.Add(&form);
}

void TDBPrintForms::AddDefaultTable(const AnsiString& Name) {
  TPrintFormDescription table;
  table.CreateDefaultTable();
  table.FormName = Name;
  Forms.Add(&table);
}

void TDBPrintForms::AddNew(bool AsTable) {
  TPrintFormDescription form;
  // Without AsTable the description goes in just as its constructor left it.
  if (AsTable) {
    form.NumberColumns = 1;
    form.NumberRows = 30;
    form.HDistance = 0.1f;
    form.VDistance = 0;
    form.HasBorder = true;
    form.IsTable = true;
    form.HasPageNumbers = true;
  }
  Forms.Add(&form);
}

void TDBPrintForms::AddCopy(const TPrintFormStore& Source, int32_t Index) {
  // The cast is on a reference, so a Source of another kind raises std::bad_cast before the list
  // is touched.
  Forms.Add(dynamic_cast<const TDBPrintForms&>(Source).Forms.GetItem(Index));
}

void TDBPrintForms::SortForms() {
  for (int32_t i = 0; i < Forms.Count(); ++i)
    if (TPrintFormDescription* form = Forms.GetItem(i)) form->SortForm();
}

void TDBPrintForms::SortForm(int32_t Index) {
  if (TPrintFormDescription* form = Forms.GetItem(Index)) form->SortForm();
}

void TDBPrintForms::RemoveUndefined(const TFullDBContent& DBContent) {
  for (int32_t i = 0; i < Forms.Count(); ++i)
    if (TPrintFormDescription* form = Forms.GetItem(i)) form->RemoveUndefined(&DBContent);
}

int32_t TDBPrintForms::LoadFromStream(TStream& Stream, int32_t Version) {
  return Forms.LoadFromStream(Stream, Version);
}

int32_t TDBPrintForms::SaveToStream(TStream& Stream, int32_t Version) const {
  return Forms.SaveToStream(Stream, Version);
}

void RegisterPrintForms() {
  RegisterPrintFormStore([] { return std::make_unique<TDBPrintForms>(); });
}
