/*
 * Lays a window's record set out through a print template and serves it page by page. ProcessPrint
 * stores a copy of the template and, where needed, a list of record numbers in the window, then
 * gives the print form a callback that comes back to GetPrintMetafile for a page. The two stores
 * are the only link between both functions, so they must stay unchanged while pages are still
 * asked for. ImportPrintTemplate stands apart and adds a template read from a text file to the
 * database.
 */
#include "transfer/ui/printcommands.h"

#include <algorithm>

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/rtl/threads.h"
#include "printing/dbprintforms.h"
#include "printing/printdocument.h"
#include "printing/printform.h"
#include "printing/printpage.h"
#include "printing/ui/printpreview.h"
#include "schema/viewform.h"
#include "spectra/ui/spectrumwindow.h"
#include "transfer/ui/importeddefinition.h"
#include "transfer/ui/transfercodes.h"

namespace {

constexpr int32_t PrintHelpContext = 58;

// The window as the page renderer sees it: its engine, its name in the history log, and the
// spectrum windows of its selected view form, whose extra curves print over a record's own.
class TWindowPrintDocument final : public TPrintDocument {
 public:
  explicit TWindowPrintDocument(TMDIChild& Child) : FChild(Child) {}
  TDBManager* Engine() const override { return FChild.Manager(); }
  const TObject* LogOwner() const override { return &FChild; }
  // The last element of the field whose control holds a spectrum window.
  bool FieldSpectrumView(int32_t FieldID, TPrintSpectrumView& View) const override {
    const TFormDescription* form = FChild.ViewForm();
    bool found = false;
    // GetData counts from 1. There is no break, so a later match overwrites View; without a match
    // View stays untouched and the result is false.
    for (uint32_t i = 1; form && i <= form->DataCount(); ++i) {
      const TSingleForm item = form->GetData(i);
      const auto* control =
          item.FFieldID == FieldID ? dynamic_cast<TDataControl*>(item.FControlStore) : nullptr;
      const auto* spectrum = control ? dynamic_cast<TGlobalSpectrumWindow*>(control->MainControl()) : nullptr;
      if (!spectrum) continue;
      // Only the address is taken: the spectrum list still belongs to the window's control.
      View.Spectra = &spectrum->SpectrumList();
      View.MultiDraw = spectrum->MultiDrawType();
      View.ClipY = spectrum->ClipY();
      found = true;
    }
    return found;
  }

 private:
  TMDIChild& FChild;
};

int32_t RecordsPerPage(const TPrintFormDescription& Form) {
  return Form.NumberColumns * Form.NumberRows;
}

// The pages that Count records fill, N a page.
int32_t PageCount(int32_t Count, int32_t N) {
  // Rounds up: 10 records at 4 a page give 2 + 1 = 3 pages, 8 records give 2. N must not be 0,
  // which both callers check first.
  return Count / N + (Count % N != 0 ? 1 : 0);
}

}  // namespace

void ProcessPrint(TMDIChild& Child, const TPrintFormDescription* PrintTemplate, bool IsPreview) {
  if (!Child.SaveModifications() || !PrintTemplate) return;
  const int32_t count = Child.ENumerator()->Count();
  const int32_t perPage = RecordsPerPage(*PrintTemplate);
  if (count <= 0 || Child.DBNavigator()->RecordCount() <= 0 || perPage <= 0) return;

  // The earlier copies go before the new one is made, so PrintTemplate must not be the window's
  // own PrintFormStore.
  Child.PrintListStore.reset();
  Child.PrintFormStore.reset();
  Child.PrintFormStore = std::make_unique<TPrintFormDescription>();
  Child.PrintFormStore->AssignTo(*PrintTemplate);
  // A list is needed only for a partial or sorted set, for instance records 7, 2, 5. Without one,
  // GetPrintMetafile takes position k as physical record k.
  if (count < Child.Manager()->NTotalPhysical() || Child.ENumerator()->IsSorted()) {
    Child.PrintListStore = std::make_unique<TInt32List>();
    Child.PrintListStore->SetCapacity(count);
    for (int32_t i = 0; i < count; ++i) Child.PrintListStore->Add(Child.ENumerator()->AsLongint(i));
  }

  bool keep = false;
  try {
    TMDIChild* child = &Child;
    // The page callback releases the metafile, so its receiver owns it; nil stands for a page that
    // cannot be made.
    const auto preview = std::make_unique<TFormPrintSet>(
        &Child,
        [child](int32_t PageNo, HDC RefDC) { return GetPrintMetafile(*child, PageNo, RefDC).release(); },
        PageCount(count, perPage));
    preview->ThreadPrint = [child](TObject* Thread) { child->FThreadPrint = dynamic_cast<TThread*>(Thread); };
    preview->OnTerminate = Child.WorkerEnd();
    preview->HelpFile = Application->HelpFile();
    preview->HelpContext = PrintHelpContext;
    preview->OnGetCurrentPage = [child](TObject* Sender) { return child->GetCurrentPage(Sender); };
    // Loaded into the stored copy, which the pages are drawn from, and before the first of them
    // can be printed.
    Child.LoadPrintGraphics(*Child.PrintFormStore);
    if (IsPreview) {
      // A preview closed with any result but mrOk counts as no print, and the stores are freed
      // below.
      keep = preview->ShowModal() == mrOk;
    } else {
      preview->SpeedPrintClick(preview.get());
      keep = true;
    }
    if (keep && Screen && Screen->OnActiveFormChange) Screen->OnActiveFormChange(&Child);
  } catch (...) {
    // With the stores gone, a later page request yields nil instead of a half-prepared print.
    Child.PrintListStore.reset();
    Child.PrintFormStore.reset();
    throw;
  }
  if (!keep) {
    Child.PrintListStore.reset();
    Child.PrintFormStore.reset();
  }
}

std::unique_ptr<TMetafile> GetPrintMetafile(TMDIChild& Child, int32_t APageNo, HDC RefDC) {
  TPrintFormDescription* form = Child.PrintFormStore.get();
  if (!form) return nullptr;
  const int32_t perPage = RecordsPerPage(*form);
  if (perPage <= 0) return nullptr;
  const TInt32List* list = Child.PrintListStore.get();
  const int32_t count = list ? list->Count() : Child.Manager()->NTotalPhysical();
  if (APageNo < 1 || APageNo > PageCount(count, perPage)) return nullptr;
  // Page 3 of 10 records at 4 a page: first = 9, last = min(12, 10) = 10, so the last page may be
  // short.
  const int32_t first = (APageNo - 1) * perPage + 1, last = std::min(APageNo * perPage, count);
  TInt32List page;
  page.SetCapacity(last - first + 1);
  // k counts from 1 but the list from 0, hence k - 1.
  for (int32_t k = first; k <= last; ++k) page.Add(list ? list->AsLongint(k - 1) : k);
  const TWindowPrintDocument document(Child);
  return RenderPrintFormMetafile(RefDC, &document, &page, form, APageNo, false);
}

TPrintFormDescription* ImportPrintTemplate(TMDIChild& Child, const AnsiString& FileName,
                                           int32_t FilterIndex) {
  if (FilterIndex != tcPrintTemplate) return nullptr;
  TDBManager* manager = Child.Manager();
  auto* forms = dynamic_cast<TDBPrintForms*>(manager->FDBPrintFormContent.get());
  if (!forms) return nullptr;
  TPrintFormDescription* form = forms->Forms.LoadFromTextFile(manager->FDBContent.get(), FileName);
  if (!form) return nullptr;
  // Reached only once a template was really read, so a failed import leaves no definition to keep.
  KeepImportedDefinition(Child, form->IsTable ? "table" : "form", form->FormName);
  return form;
}
