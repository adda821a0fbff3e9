// File > Import: an open dialog offers, in a fixed order, what the active document window can take
// in now; the chosen file and the entry's transfer code go to the window's ProcessImport.
#include <exception>
#include <functional>
#include <memory>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "formats/inchiintf.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "printing/printform.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/listloading.h"
#include "transfer/ui/openbabel.h"
#include "transfer/ui/printcommands.h"
#include "transfer/ui/transfercodes.h"
#include "transfer/ui/transferdispatch.h"

namespace {

constexpr int32_t CommandLog = 25004;  // "- command executed"

// What the entries' conditions look at; Child is the active child when it is a document window.
struct TImportSituation {
  TMDIChild* Child;
  bool Editable;  // the database takes new records now
  bool Records;   // it shows a record and no list is being loaded
};

struct TImportRow {
  int32_t Code;
  std::function<bool(const TImportSituation&)> Offered;
  // The main window's field that keeps the entry's position, if any.
  int32_t TMainZarnForm::*Position = nullptr;
  // The field that keeps it instead while the update switch is off (the entry then only selects).
  int32_t TMainZarnForm::*ReadOnlyPosition = nullptr;
};

bool Editable(const TImportSituation& s) {
  return s.Editable;
}
bool Records(const TImportSituation& s) {
  return s.Records;
}
bool AnyDocument(const TImportSituation& s) {
  return s.Child != nullptr;
}

// The entries in the order the dialog lists them. Format plug-ins join with their transfers.
const TImportRow ImportRows[] = {
    {tcSDFile, Editable, &TMainZarnForm::FSDFEditIndexStore},
    {tcRDFile, Editable, &TMainZarnForm::FRDFEditIndexStore},
    {tcJCAMP, Editable, &TMainZarnForm::FJCAMPEditIndexStore},
    {tcSMILES, [](const TImportSituation& s) { return s.Editable && OpenBabelAvailable(); }},
    {tcInChI, [](const TImportSituation& s) { return s.Editable && InChILibraryLoaded(); }},
    {tcSetFile, Records, nullptr, &TMainZarnForm::FListIndexStore},
    {tcVersion2Copy, Records, nullptr, &TMainZarnForm::FTextIndexStore},  // the text file entry
    {tcExcel, Editable, &TMainZarnForm::FExcelEditIndexStore},
    {tcViewForm, AnyDocument},
    {tcTable, AnyDocument},
    {tcPrintTemplate, AnyDocument},
};

TImportSituation ImportSituation(TForm* Active) {
  auto* child = dynamic_cast<TMDIChild*>(Active);
  TDBManager* engine = child ? child->Manager() : nullptr;
  return {child, engine && engine->CanAppend() && child->UpdateEnable() && !engine->FIsReadOnly,
          child && child->DBNavigator()->RecordCount() >= 1 && !child->FThreadLoadList};
}

// The set entry reads "set" while the update switch is on.
AnsiString ImportFilter(int32_t Code, const TImportSituation& Situation) {
  TTransferEntry entry = *ImportEntry(Code);
  if (Code == tcSetFile && Situation.Child->UpdateEnable()) entry.Text = "set";
  return TransferFilter(entry);
}

}  // namespace

void TMainZarnForm::FileImportItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  for (int32_t* position : {&FListIndexStore, &FTextIndexStore, &FRadioIndexStore, &FSDFEditIndexStore,
                            &FRDFEditIndexStore, &FJCAMPEditIndexStore, &FExcelEditIndexStore,
                            &FAccessEditIndexStore, &FTextEditIndexStore, &FListEditIndexStore})
    *position = -1;
  const TImportSituation situation = ImportSituation(ActiveMDIChild());
  AnsiString filter;
  FImportCodes.clear();
  for (const TImportRow& row : ImportRows) {
    if (!ImportWired(row.Code) || !row.Offered(situation)) continue;
    filter += (filter.empty() ? "" : "|") + ImportFilter(row.Code, situation);
    FImportCodes.push_back(row.Code);
    const int32_t position = static_cast<int32_t>(FImportCodes.size());
    if (row.Position) this->*row.Position = position;
    if (row.ReadOnlyPosition && !situation.Child->UpdateEnable()) this->*row.ReadOnlyPosition = position;
  }
  if (FImportCodes.empty()) return;
  TMDIChild* child = situation.Child;
  const auto dialog = std::make_unique<TOpenDialog>(Application);
  dialog->OnShow = [this](TObject* Dialog) { OpenImportShow(Dialog); };
  dialog->OnTypeChange = [this](TObject* Dialog) { OpenImportTypeChange(Dialog); };
  dialog->OnClose = [this](TObject* Dialog) { OpenImportClose(Dialog); };
  dialog->SetFilter(filter);
  dialog->SetInitialDir(FImportDirectory);
  for (size_t i = 0; i < FImportCodes.size(); ++i)
    if (FImportCodes[i] == FImportEnum) dialog->SetFilterIndex(static_cast<int32_t>(i) + 1);
  const bool chosen = dialog->Execute();
  FImportListRadio = nullptr;
  FImportDialogHandle = nullptr;
  const int32_t index = dialog->FilterIndex();
  if (!chosen || index < 1 || index > static_cast<int32_t>(FImportCodes.size())) return;
  const AnsiString fileName = dialog->FileName();
  FImportEnum = FImportCodes[static_cast<size_t>(index - 1)];
  FImportDirectory = ExtractFilePath(fileName);
  StoryAdd(child, Format("content of file %s will be imported to the database.", fileName));
  if (FImportEnum == tcSetFile && SameText(ExtractFileExt(fileName), ".bls")) {
    ApplyRecordListFile(*child, fileName);
    return;
  }
  if (FImportEnum == tcPrintTemplate) {
    ImportTemplateFile(*child, fileName);
    return;
  }
  ProcessImport(*child, fileName, FImportEnum, FRadioIndexStore);
}

void TMainZarnForm::ImportTemplateFile(TMDIChild& Child, const AnsiString& FileName) {
  try {
    // The template joins the end of the database's list, and its entry the end of the submenu.
    if (const TPrintFormDescription* form = ImportPrintTemplate(Child, FileName, tcPrintTemplate))
      AddTemplateEntry(form->FormName, Child.Manager()->FDBPrintFormContent->Count());
  } catch (const std::exception& E) {
    Application->HandleException(this, E);
  }
}
