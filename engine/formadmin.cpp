// The view forms, table views, print forms and print tables of a database: each is changed in its
// modal editor in the engine's lists, and the whole definition file is then written again.
#include <memory>

#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/formeditors.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"

namespace {

// Shows the text in a dialog of that kind and writes it to the history log.
void Tell(const TObject* Owner, const AnsiString& Text, TMsgDlgType Kind) {
  MessageDlg(Text, Kind, {mbOK}, 0);
  StoryAdd(Owner, Text);
}

// "Form %s does not exist!" (or the table's text) as an error.
void TellMissing(const TObject* Owner, int32_t Text, const AnsiString& Name) {
  Tell(Owner, Format(GetResString(Text), Name), mtError);
}

// Only an answer of No stops the deletion; the other results of the dialog count as consent.
bool ConfirmDelete(int32_t Text, const AnsiString& Name) {
  return MessageDlg(Format(GetResString(Text), Name), mtWarning, {mbYes, mbNo}, 0) != mrNo;
}

}  // namespace

// Runs after the lists in memory have been changed. A false result concerns the file alone: the
// callers return at once and leave the lists as edited.
bool TDBManager::SaveAfterChange() {
  // The definition file is replaced whole, so a failed write leaves the previous one in place.
  if (SaveDBFile("", FCurrentDataVersion)) return true;
  Tell(FOwner, GetResString(sSaveFailedDiskFull), mtWarning);
  return false;
}

// Uses MessageDlg directly rather than Tell, so the notice does not enter the history log. Kind is
// itself a string number, looked up before it goes into the text ahead of the entry's name and the
// database's name.
void TDBManager::ReadOnlyMessage(int32_t Text, int32_t Kind, const AnsiString& Name) const {
  MessageDlg(Format(GetResString(Text), GetResString(Kind), Name, FName), mtInformation, {mbOK}, 0);
}

// Stops at the first field that belongs to table t; empty slots in the field list are stepped
// over.
bool TDBManager::TableHasFields(int32_t t) const {
  for (int32_t k = 0; k < FDBContent->Count(); ++k)
    if (const TSingleBase* field = FDBContent->GetItem(k); field != nullptr && field->FTableIndex == t)
      return true;
  return false;
}

// Print forms and print tables share the list searched here, so a name used by either kind counts
// as taken. Without a list no name is.
bool TDBManager::PrintFormNameExists(const AnsiString& Name) const {
  return FDBPrintFormContent && FDBPrintFormContent->FindForm(Name) >= 0;
}

void TDBManager::SaveEditedFormTable() {
  // SaveDBFile reports its own failures; the previous definition stays in place.
  SaveDBFile("", FCurrentDataVersion);
}

// The editor works on the listed form itself, so an accepted change is in memory before the
// read-only test. A read-only database therefore shows the changed form and gets true, although
// nothing was written. False stands for a missing form, a cancelled editor or a failed save.
bool TDBManager::EditForm(const AnsiString& FormName) {
  TFormDescription* form = FDBFormContent->FindForm(FormName);
  if (form == nullptr) {
    TellMissing(FOwner, sFormMissing, FormName);
    return false;
  }
  const auto& editor = FormEditors().EditViewForm;
  if (!editor || !editor(FOwner, *FDBContent, *form, *this)) return false;
  if (FIsReadOnly) {
    // The name is read from the form again, because the editor may just have changed it.
    ReadOnlyMessage(sReadOnlySave, sKindForm, form->FormName());
    return true;
  }
  if (!SaveAfterChange()) return false;
  // The editor may have renamed the form: a selected form stays selected.
  if (AnsiSameText(FormName, FSelectedForm)) SetSelectedForm(form->FormName());
  StoryAdd(FOwner, Format(GetResString(sFormEdited), FormName));
  return true;
}

// Takes the same path as EditForm: find, edit in place, then either explain that the database is
// read-only or save and log.
bool TDBManager::EditTable(const AnsiString& TableName) {
  TTableDescription* table = FDBTableContent->FindTable(TableName);
  if (table == nullptr) {
    TellMissing(FOwner, sTableMissing, TableName);
    return false;
  }
  const auto& editor = FormEditors().EditTableView;
  if (!editor || !editor(FOwner, *FDBContent, *table)) return false;
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlySave, sKindTable, table->TableName());
    return true;
  }
  if (!SaveAfterChange()) return false;
  // Keeps a selected table selected after a rename, comparing without regard to case: with "list"
  // selected, editing "List" into "Stock" selects "Stock".
  if (AnsiSameText(TableName, FSelectedTable)) SetSelectedTable(table->TableName());
  StoryAdd(FOwner, Format(GetResString(sTableEdited), TableName));
  return true;
}

bool TDBManager::EditPrintForm(const AnsiString& FormName) {
  TPrintFormStore& forms = *FDBPrintFormContent;
  const int32_t index = forms.FindForm(FormName);
  if (index < 0) {
    TellMissing(FOwner, sFormMissing, FormName);
    return false;
  }
  // The stored entry decides which editor opens, so callers use this one method for print forms
  // and print tables alike.
  const bool isTable = forms.IsTable(index);
  const auto& editor = isTable ? FormEditors().EditPrintTable : FormEditors().EditPrintForm;
  // The name check passed here is an empty std::function; calling it would throw, so an editor has
  // to test it before use.
  if (!editor || !editor(FOwner, *FDBContent, forms, index, TCheckNameExist{})) return false;
  if (isTable && FIsReadOnly) {
    ReadOnlyMessage(sReadOnlySave, sKindForm, forms.FormName(index));
    return true;
  }
  // A print form's elements are put in drawing order; a read-only database writes nothing here.
  if (!isTable) forms.SortForm(index);
  if (!SaveAfterChange()) return false;
  if (AnsiSameText(FormName, FSelectedPrintForm)) SetSelectedPrintForm(forms.FormName(index));
  StoryAdd(FOwner, Format(GetResString(sFormEdited), FormName));
  return true;
}

// Returns the name of the new form, or an empty string when the editor was cancelled or the save
// failed. After a failed save the form is already in the list.
AnsiString TDBManager::NewForm() {
  TFormDescription form;
  const auto& editor = FormEditors().EditViewForm;
  if (!editor || !editor(FOwner, *FDBContent, form, *this)) return "";
  // The form is a local that ends with this call, so the list must not hold on to the address it
  // gets here. Adding before the read-only test lets a read-only database use the form in memory.
  FDBFormContent->Add(&form);
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlySave, sKindForm, form.FormName());
    return form.FormName();
  }
  if (!SaveAfterChange()) return "";
  StoryAdd(FOwner, Format(GetResString(sFormCreated), form.FormName()));
  return form.FormName();
}

AnsiString TDBManager::NewTable() {
  TTableDescription table;
  const auto& editor = FormEditors().EditTableView;
  if (!editor || !editor(FOwner, *FDBContent, table)) return "";
  // As in NewForm, the table joins the list before the read-only test and before the save.
  FDBTableContent->Add(&table);
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlySave, sKindTable, table.TableName());
    return table.TableName();
  }
  if (!SaveAfterChange()) return "";
  StoryAdd(FOwner, Format(GetResString(sTableCreated), table.TableName()));
  return table.TableName();
}

AnsiString TDBManager::NewPrintForm() {
  return NewPrintEntry(false);
}

AnsiString TDBManager::NewPrintTable() {
  return NewPrintEntry(true);
}

AnsiString TDBManager::NewPrintEntry(bool AsTable) {
  // The editor works on a description of its own; the list takes a copy when it is accepted.
  std::unique_ptr<TPrintFormStore> working = CreatePrintFormStore();
  // No working store is treated like a cancelled editor.
  if (!working) return "";
  working->AddNew(AsTable);
  const auto& editor = AsTable ? FormEditors().EditPrintTable : FormEditors().EditPrintForm;
  // Asks the engine's list, not the working one. The lambda holds this, so an editor must not keep
  // it beyond the life of the manager.
  const TCheckNameExist nameExists = [this](const AnsiString& Name) { return PrintFormNameExists(Name); };
  if (!editor || !editor(FOwner, *FDBContent, *working, 0, nameExists)) return "";
  // Sorting comes before AddCopy, so that the copy in the engine's list already has its elements
  // in order.
  if (!AsTable) working->SortForm(0);
  FDBPrintFormContent->AddCopy(*working, 0);
  const AnsiString name = working->FormName(0);
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlySave, AsTable ? sKindTable : sKindForm, name);
    return name;
  }
  if (!SaveAfterChange()) return "";
  StoryAdd(FOwner, Format(GetResString(AsTable ? sTableCreated : sFormCreated), name));
  return name;
}

// Unlike editing, deletion tests for read-only first, so the list stays untouched there. The count
// is tested before the name: with one form left, even an unknown name gets the last-form message.
bool TDBManager::DeleteForm(const AnsiString& FormName) {
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlyDelete, sKindForm, FormName);
    return false;
  }
  if (FDBFormContent->Count() < 2) {
    Tell(FOwner, GetResString(sLastForm), mtInformation);
    return false;
  }
  TFormDescription* form = FDBFormContent->FindForm(FormName);
  if (form == nullptr) {
    TellMissing(FOwner, sFormMissing, FormName);
    return false;
  }
  if (!ConfirmDelete(sDeleteFormAsk, FormName)) return false;
  // Copied before Delete, since form must not be used once its entry is gone; the log line still
  // needs the name.
  const AnsiString name = form->FormName();
  FDBFormContent->Delete(FDBFormContent->GetItemIndex(form));
  if (!SaveAfterChange()) return false;
  StoryAdd(FOwner, Format(GetResString(sFormDeleted), name));
  return true;
}

// Follows the order of DeleteForm, with its own list and its own rule that the last table view
// stays.
bool TDBManager::DeleteTable(const AnsiString& TableName) {
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlyDelete, sKindTable, TableName);
    return false;
  }
  if (FDBTableContent->Count() < 2) {
    Tell(FOwner, GetResString(sLastTable), mtInformation);
    return false;
  }
  TTableDescription* table = FDBTableContent->FindTable(TableName);
  if (table == nullptr) {
    TellMissing(FOwner, sTableMissing, TableName);
    return false;
  }
  if (!ConfirmDelete(sDeleteTableAsk, TableName)) return false;
  // Taken now because table may no longer be valid after Delete.
  const AnsiString name = table->TableName();
  FDBTableContent->Delete(FDBTableContent->GetItemIndex(table));
  if (!SaveAfterChange()) return false;
  StoryAdd(FOwner, Format(GetResString(sTableDeleted), name));
  return true;
}

// Returns the position the deleted entry had, so 0 is a success and callers must compare with -1.
// A failed save also gives -1, with the entry already out of the list.
int32_t TDBManager::DeletePrintForm(const AnsiString& FormName) {
  if (FIsReadOnly) {
    ReadOnlyMessage(sReadOnlyDelete, sKindForm, FormName);
    return -1;
  }
  TPrintFormStore& forms = *FDBPrintFormContent;
  // Print forms and print tables share one list, and the last entry of it stays.
  if (forms.Count() < 2) {
    Tell(FOwner, GetResString(sLastForm), mtInformation);
    return -1;
  }
  const int32_t index = forms.FindForm(FormName);
  if (index < 0) {
    TellMissing(FOwner, sFormMissing, FormName);
    return -1;
  }
  if (!ConfirmDelete(sDeleteFormAsk, FormName)) return -1;
  // Read before Delete, after which index stands for another entry or for none.
  const AnsiString name = forms.FormName(index);
  forms.Delete(index);
  if (!SaveAfterChange()) return -1;
  StoryAdd(FOwner, Format(GetResString(sFormDeleted), name));
  return index;
}
