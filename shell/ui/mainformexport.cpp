// File > Export: the save dialog offers, in a fixed order, the transfers the document window can do
// now; the chosen file and the entry's transfer code go to the window's ProcessExport.
#include <functional>
#include <iterator>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "formats/inchiintf.h"
#include "forms/ui/navigator.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "printing/printform.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/formatplugintransfer.h"
#include "transfer/ui/openbabel.h"
#include "transfer/ui/outsidelibraries.h"
#include "transfer/ui/transfercodes.h"
#include "transfer/ui/transferdispatch.h"

namespace {

constexpr int32_t CommandLog = 25004;  // "- command executed"

// What the entries' conditions look at.
struct TExportSituation {
  TMDIChild* Child;
  TMainZarnForm* Main;
  bool Records;  // the navigator shows a record
  bool Set;      // the record list holds one
};

struct TExportRow {
  int32_t Code;
  std::function<bool(const TExportSituation&)> Offered;
  // The main window's field that keeps the entry's position, if any.
  int32_t TMainZarnForm::*Position = nullptr;
};

bool RecordsWithout(const TExportSituation& s, TExportThread* TMDIChild::*Thread) {
  return s.Records && !(s.Child->*Thread);
}

// The entries in the order the dialog lists them. Format plug-ins join with their transfers.
const TExportRow ExportRows[] = {
    {tcNewDatabase, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadCopy); }},
    {tcSDFile, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadSDF); }},
    {tcRDFile, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadRDF); }},
    {tcJCAMP, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadJCAMP); },
     &TMainZarnForm::FJCAMPSaveIndex},
    {tcSMILES, [](const TExportSituation& s) { return s.Records && OpenBabelAvailable(); },
     &TMainZarnForm::FSmilesSaveIndex},
    {tcInChI, [](const TExportSituation& s) { return s.Records && InChILibraryLoaded(); },
     &TMainZarnForm::fInChISaveIndex},
    {tcInChIKey, [](const TExportSituation& s) { return s.Records && InChILibraryLoaded(); },
     &TMainZarnForm::fInChIKeySaveIndex},
    {tcSetFile, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadList); }},
    {tcTabText, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadList); }},
    {tcCommaText, [](const TExportSituation& s) { return RecordsWithout(s, &TMDIChild::FThreadList); }},
    {tcViewForm, [](const TExportSituation& s) { return s.Child->ViewForm() != nullptr; }},
    {tcTable, [](const TExportSituation& s) { return s.Child->ViewTable() != nullptr; }},
    {tcPrintTemplate,
     [](const TExportSituation& s) { return s.Main->GetSelectedTemplate(s.Child) != nullptr; }},
    {tcExcel, [](const TExportSituation& s) { return s.Set; }},
    {tcAccess,
     [](const TExportSituation& s) { return s.Records && FileExists(ProgramFolder() + "Tabrix.so"); }},
    {tcVersion1Copy, [](const TExportSituation& s) { return s.Set && !s.Child->FThreadCopy; }},
    {tcVersion2Copy, [](const TExportSituation& s) { return s.Set && !s.Child->FThreadCopy; }},
    {tcVersion3Copy, [](const TExportSituation& s) { return s.Set && !s.Child->FThreadCopy; }},
};

// The print template entry names a print table as such.
AnsiString ExportFilter(int32_t Code, const TPrintFormDescription* Template) {
  TTransferEntry entry = *ExportEntry(Code);
  if (Code == tcPrintTemplate && Template && Template->IsTable) entry.Text = "print table as ASCII file";
  return TransferFilter(entry);
}

// The kept template writes itself to its text file; a failure is logged and shown.
void ExportTemplate(TMDIChild& Child, TPrintFormDescription& Template, const AnsiString& FileName) {
  if (Template.SaveToTextFile(Child.Manager()->FDBContent.get(), FileName)) return;
  const AnsiString text =
      Format("Error while save print template %s to file %s.", Template.FormName, FileName);
  StoryAdd(&Child, text);
  MessageDlg(text, mtError, {mbOK});
}

bool CopiesDatabase(int32_t Code) {
  return Code == tcNewDatabase || Code == tcVersion1Copy || Code == tcVersion2Copy || Code == tcVersion3Copy;
}

// The document window an export reads: the active child when it is one, else the first among them.
TMDIChild* ExportWindow(const TMainZarnForm& Main) {
  if (auto* active = dynamic_cast<TMDIChild*>(Main.ActiveMDIChild())) return active;
  for (int32_t i = 0; i < Main.MDIChildCount(); ++i)
    if (auto* child = dynamic_cast<TMDIChild*>(Main.MDIChildren(i))) return child;
  return nullptr;
}

}  // namespace

bool TMainZarnForm::ExportTargetAccepted(TMDIChild& Child, AnsiString& FileName, int32_t Code) {
  const TTransferEntry* entry = ExportEntry(Code);
  const AnsiString extension = entry ? TransferExtension(*entry) : FormatPluginExtension(Code);
  const AnsiString typed = ExtractFileExt(FileName);
  if (!SameText(typed.empty() ? typed : typed.substr(1), extension)) FileName += "." + extension;
  // With a smaller limit the export writes numbered part files under other names.
  if (FileExists(FileName) && FNExportedMax >= Child.DBNavigator()->RecordCount() &&
      MessageDlg(Format("File %s already exists. Overwrite?", ExtractFileName(FileName)), mtConfirmation,
                 mbYesNo) == mrNo)
    return false;
  if (CopiesDatabase(Code)) {
    FileName = ChangeFileExt(FileName, "");
    if (FindOpenDatabase(FileName)) {
      MessageDlg("Cannot export to the open database", mtError, {mbOK});
      return false;
    }
  }
  return true;
}

void TMainZarnForm::FileExportItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  for (int32_t* position : {&FListIndexStore, &FTextIndexStore, &FRadioIndexStore, &FJCAMPSaveIndex,
                            &FSmilesSaveIndex, &fInChISaveIndex, &fInChIKeySaveIndex, &FSDFEditIndexStore,
                            &FRDFEditIndexStore, &FJCAMPEditIndexStore, &FExcelEditIndexStore,
                            &FAccessEditIndexStore, &FTextEditIndexStore, &FListEditIndexStore})
    *position = -1;
  FNExportedMax = UnlimitedRecords;
  TMDIChild* child = ExportWindow(*this);
  if (!child) {
    MessageDlg("No database opened-nothing to export.", mtWarning, {mbClose});
    return;
  }
  const TExportSituation situation{child, this, child->DBNavigator()->RecordCount() >= 1,
                                   child->ENumerator()->Count() >= 1};
  auto* selected = dynamic_cast<TPrintFormDescription*>(GetSelectedTemplate(child));
  AnsiString filter;
  FExportCodes.clear();
  for (const TExportRow& row : ExportRows) {
    if (!ExportWired(row.Code) || !row.Offered(situation)) continue;
    filter += (filter.empty() ? "" : "|") + ExportFilter(row.Code, selected);
    FExportCodes.push_back(row.Code);
    if (row.Position) this->*row.Position = static_cast<int32_t>(FExportCodes.size());
  }
  if (situation.Set) AddFormatPluginEntries(true, filter, FExportCodes);
  if (FExportCodes.empty()) return;
  if (!SaveDialog1) SaveDialog1 = new TSaveDialog(this);
  SaveDialog1->SetFilter(filter);
  SaveDialog1->SetFilterIndex(1);
  SaveDialog1->SetOptions(ofPathMustExist);
  SaveDialog1->SetInitialDir(FExportDirectory);
  SaveDialog1->SetFileName("");
  SaveDialog1->OnShow = [this](TObject* Dialog) { SaveDialog1Show(Dialog); };
  SaveDialog1->OnTypeChange = [this](TObject* Dialog) { SaveDialog1TypeChange(Dialog); };
  SaveDialog1->OnClose = [this](TObject* Dialog) { SaveDialog1Close(Dialog); };
  if (!SaveDialog1->Execute()) return;
  AnsiString fileName = SaveDialog1->FileName();
  FExportDirectory = ExtractFilePath(fileName);
  const int32_t index = SaveDialog1->FilterIndex();
  if (index < 1 || index > static_cast<int32_t>(FExportCodes.size())) return;
  const int32_t code = FExportCodes[static_cast<size_t>(index - 1)];
  if (!ExportTargetAccepted(*child, fileName, code)) return;
  StoryAdd(child, Format("content will be exported to %s.", fileName));
  if (code == tcPrintTemplate) {
    if (selected) ExportTemplate(*child, *selected, fileName);
    return;
  }
  ProcessExport(*child, fileName, code, FSDFChembaseCompartible, fAddSDFHydrogens, fAddIDNumber,
                FNExportedMax);
}

void TMainZarnForm::ExporttoExcelAccess1Click(TObject*) {
  if (auto* child = dynamic_cast<TMDIChild*>(ActiveMDIChild())) ExportExcelAccess(*child);
}
