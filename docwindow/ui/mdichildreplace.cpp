// Edit > Replace...: a value found in chosen fields of the set's records is replaced, record by record
// with a question at each occurrence the form shows, or by the engine in the data files at once.
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "engine/enumerator.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variant.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/querystring.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/listmain.h"
#include "schema/listmaintain.h"
#include "schema/viewform.h"

namespace {

// The command's progress window as the engine's: the records rewritten of those handed over.
class TReplaceProgress : public TEngineProcessWindow {
 public:
  explicit TReplaceProgress(TFormShowProcess& Form) : FForm(Form) {}
  bool IsCancelled() const override { return FForm.IsCancelled(); }
  void Hide() override { FForm.Hide(); }
  void NewPrepare(const AnsiString& /*Caption*/, int64_t Total) override {
    FForm.SetTotalItems(static_cast<int32_t>(Total));
  }
  void SetNTotal(int64_t Value) override { FForm.SetCurrentItem(static_cast<int32_t>(Value)); }
  void HideCancel() override { FForm.BitBtn1->SetVisible(false); }

 private:
  TFormShowProcess& FForm;
};

bool SameValue(const Variant& A, const Variant& B) {
  if (A.VType() != B.VType()) return false;
  if (A.IsEmpty() || A.IsNull()) return true;
  try {
    return A.AsString() == B.AsString();
  } catch (...) {
    return false;
  }
}

AnsiString TextOf(const Variant& Value) {
  try {
    return Value.AsString();
  } catch (...) {
    return {};
  }
}

}  // namespace

TDataControl* TMDIChild::ReplaceElement(const TSingleBase& Field, int32_t& Page) const {
  for (uint32_t i = 1; FSelectedForm && i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    if (item.FPictureStyle != 0 ||
        (item.FFieldID != Field.ThisID && (Field.ParentID == 0 || item.FFieldID != Field.ParentID)))
      continue;
    if (auto* control = dynamic_cast<TDataControl*>(item.FControlStore)) {
      Page = item.FPageNumber;
      return control;
    }
  }
  return nullptr;
}

bool TMDIChild::ReplaceWalkTo(int32_t Record) {
  if (Navigator->CurrentRecord() == Record) {
    DBManager->ReadEntry(PhysicalOfRecord(Record));
    ShowFormData(FSelectedForm, Record);
    WriteModified(false);
    return true;
  }
  // Moving saves the record shown; a record that cannot be saved keeps the walk from moving on.
  Navigator->Clickulator(Record);
  return Navigator->CurrentRecord() == Record;
}

void TMDIChild::Replace1Click(TObject* /*Sender*/) {
  const int32_t count = FEnumerator->Count();
  if (count == 0 || FormQueryString == nullptr) return;
  // An edit that cannot be saved would take the walk's questions and replacements, which could never
  // be kept: the command stops here.
  if (!SaveModifications()) return;
  const TFullDBContent& content = *DBManager->FDBContent;
  TStringList offered;
  TInt32List present;
  for (int32_t i = 3; i < content.Count(); ++i) {
    const TSingleBase* field = content.GetItem(i);
    if (!field || field->FieldType < ftv::Integer || field->FieldType > ftv::Boolean ||
        (field->TypeFlag & tfAtomAssigned))
      continue;
    int32_t page = 0;
    offered.AddObject(field->FieldName, IntToObj(field->FieldType));
    present.Add(ReplaceElement(*field, page) ? 1 : 0);
  }
  if (offered.Count() == 0) return;
  TFormQueryString& dialog = *FormQueryString;
  dialog.FillList(offered, present);
  dialog.SetIsReplace(true);
  int32_t state = dialog.ShowModal();
  if (state != mrOk && state != mrAll) return;
  const Variant search = dialog.SearchData(), replace = dialog.ReplaceData();
  if (SameValue(search, replace)) {
    if (FDisplayMessage) MessageDlg("Search and replace queries are identical", mtError, {mbOK});
    return;
  }
  std::vector<const TSingleBase*> fields;
  TStringList names;
  for (int32_t i = 0; i < dialog.ListFields->Items().Count(); ++i)
    if (dialog.ListFields->Selected(i))
      if (const TSingleBase* field = content.SBFromName(dialog.ListFields->Items().Strings(i))) {
        fields.push_back(field);
        names.Add(field->FieldName);
      }
  if (fields.empty()) return;
  if (fields.front()->FieldType == ftv::List) {
    const TListMain* list =
        DBManager->FAllList ? DBManager->FAllList->GetListFromName(fields.front()->ListName[1]) : nullptr;
    const AnsiString find = TextOf(search), put = TextOf(replace);
    if (!list || (!find.empty() && list->GetNameID(find) <= 0) ||
        (!put.empty() && list->GetNameID(put) <= 0)) {
      if (FDisplayMessage) MessageDlg("The specified ANSIString is absent in the list", mtError, {mbOK});
      return;
    }
  }
  const bool isCase = dialog.CheckCase->Enabled() && dialog.CheckCase->Checked();
  const bool isWord = dialog.CheckWholeWords->Enabled() && dialog.CheckWholeWords->Checked();
  const int32_t replaceType = dialog.ReplaceType();

  int32_t engineResult = 0;
  try {
    const std::unique_ptr<TFormShowProcess> progress(new TFormShowProcess(this));
    progress->SetCaption("Replace data");
    progress->SetTotalItems(count);
    progress->Show();
    const TMainWindowDisabled disabled;
    bool stopped = !ReplaceWalkTo(1);
    Repaint();
    int32_t current = 0;
    // OK walks the records until an answer is Cancel or All.
    const bool walk = state == mrOk;
    for (int32_t j = 1;
         walk && !stopped && state != mrCancel && state != mrAll && j <= count && !progress->IsCancelled();
         ++j) {
      if (j > 1 && !ReplaceWalkTo(j)) {
        stopped = true;
        break;
      }
      current = j;
      if (Application) Application->ProcessMessages();
      for (const TSingleBase* field : fields) {
        TSingleEntry* value = DBManager->FOneEntry->ContentFromBase(field);
        // The record's own value tells whether the field holds the search value at all.
        if (!value || !value->ReplaceData(search, replace, isCase, isWord, false, replaceType)) continue;
        int32_t page = 0;
        TDataControl* element = ReplaceElement(*field, page);
        if (!element) continue;
        if (page >= 0 && page < FormPages->PageCount()) FormPages->SetActivePageIndex(page);
        SetMainWindowEnabled(true);
        progress->Hide();
        Repaint();
        state = element->ReplaceData(search, replace, isCase, isWord, true, field->ThisID, replaceType);
        progress->Show();
        if (progress->CanFocus()) progress->SetFocus();
        SetMainWindowEnabled(false);
        if (state == mrCancel) break;
      }
      progress->SetCurrentItem(j);
      if (state == mrAll) {
        WriteModified(true);
        Navigator->SetIsModified(true);
        // The rest goes to the engine only once this record is on disk.
        stopped = !SaveModifications();
      }
    }
    if (!stopped && state == mrAll && current < count) {
      TInt32List records;
      for (int32_t k = current + 1; k <= count; ++k) records.Add(FEnumerator->LogicalToPhysical(k));
      TReplaceProgress engineProgress(*progress);
      engineProgress.NewPrepare("Replace data", records.Count());
      engineResult = DBManager->ReplaceData(&records, &names, search, replace, isCase, isWord,
                                            &engineProgress, replaceType);
      // Whatever the engine answered, the files hold each record in its old or its new form.
      for (int32_t r = 1; r <= GridDataRows(); ++r) FillGridRow(r);
      const int32_t shown = Navigator->CurrentRecord();
      if (shown > 0) DBManager->ReadEntry(PhysicalOfRecord(shown));
      ShowFormData(FSelectedForm, shown);
      WriteModified(false);
    }
  } catch (const std::exception&) {
    SetMainWindowEnabled(true);
    return;
  }
  if (Application) Application->ProcessMessages();
  if (engineResult == 2 && FDisplayMessage)
    MessageDlg("Substitution terminated - cannot edit files on disk", mtError, {mbOK});
}
