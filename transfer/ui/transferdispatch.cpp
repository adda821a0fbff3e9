#include "transfer/ui/transferdispatch.h"

#include <algorithm>
#include <vector>

#include "core/programoptions.h"
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/keys.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "schema/tableview.h"
#include "schema/viewform.h"
#include "transfer/ui/excelexport.h"
#include "transfer/ui/exportcommands.h"
#include "transfer/ui/identifierlists.h"
#include "transfer/ui/importcommands.h"
#include "transfer/ui/importeddefinition.h"
#include "transfer/ui/listcommands.h"
#include "transfer/ui/listloading.h"
#include "transfer/ui/newbasecommands.h"
#include "transfer/ui/tableimport.h"
#include "transfer/ui/transfercodes.h"

namespace {

constexpr char sImportedPrefix[] = "imported_";

// Every export but the texts of a view form, a table or a print template writes records, so needs
// the export right.
bool WritesRecords(int32_t Code) {
  return Code != tcViewForm && Code != tcTable && Code != tcPrintTemplate;
}

// A background export reads the whole database: a loader still at work gets normal priority, and
// update mode goes off.
void PrepareBackgroundExport(TMDIChild& Child) {
  TDBManager* manager = Child.Manager();
  if (manager->FIsLoadState && manager->FLoadThreadStore) manager->FLoadThreadStore->SetPriority(tpNormal);
  if (Child.rxSwitchUpdate->StateOn()) Child.rxSwitchUpdate->SetStateOn(false);
}

// Writes the selected view (a form or a table) to its text file.
template <class TView>
void SaveViewText(TMDIChild& Child, const TView* View, const AnsiString& FileName) {
  if (View && !View->SaveToTextFile(Child.Manager()->FDBContent.get(), FileName))
    StoryAdd(&Child, "Can not save to disk. Disk full?");
}

AnsiString ViewName(const TFormDescription& View) {
  return View.FormName();
}
AnsiString ViewName(const TTableDescription& View) {
  return View.TableName();
}

// Loads a view (a form or a table) from its text file into the database's list, adds it to the
// window's combo box and shows it; the definition file keeps it unless the database is read-only.
template <class TList>
void LoadViewText(TMDIChild& Child, TList& List, TComboBox* Combo, void (TMDIChild::*Show)(TObject*),
                  const char* Word, const AnsiString& FileName) {
  TDBManager* manager = Child.Manager();
  auto* view = List.LoadFromTextFile(manager->FDBContent.get(), FileName);
  if (!view) return;
  const AnsiString name = ViewName(*view);
  Combo->SetItemIndex(Combo->Items().AddObject(name, view));
  (Child.*Show)(Combo);
  KeepImportedDefinition(Child, Word, name);
}

// The SD files of the folder, in name order.
std::vector<AnsiString> FolderSDFiles(const AnsiString& Folder) {
  std::vector<AnsiString> names;
  TSearchRec found;
  for (int result = FindFirst(Folder + "*.sdf", faArchive, found); result == 0; result = FindNext(found))
    names.push_back(found.Name);
  FindClose(found);
  std::sort(names.begin(), names.end(),
            [](const AnsiString& a, const AnsiString& b) { return AnsiCompareText(a, b) < 0; });
  return names;
}

// Every SD file of FileName's folder whose name does not show it was imported before: each is
// imported (the field matching asked for the first only) and, once imported, renamed with the
// prefix. A file that fails keeps its name; an existing prefixed name is never replaced.
void ImportFolderSD(TMDIChild& Child, const AnsiString& FileName) {
  const AnsiString folder = ExtractFilePath(FileName);
  bool first = true;
  for (const AnsiString& name : FolderSDFiles(folder)) {
    if (UpperCase(name).find("IMPORTED_") != AnsiString::npos) continue;
    const AnsiString path = folder + name;
    const bool imported = ImportSDF(Child, path, first);
    first = false;
    if (!imported) {
      StoryAdd(&Child, "SDF import:command fails");
      continue;
    }
    const AnsiString target = folder + sImportedPrefix + name;
    if (RenameFile(path, target)) continue;
    if (FileExists(target))
      StoryAdd(&Child, Format("File %s keeps its name: %s exists already", path, target));
    else
      StoryAdd(&Child, Format("File %s could not be renamed to %s", path, target));
  }
}

}  // namespace

void ProcessExport(TMDIChild& Child, const AnsiString& FileName, int32_t FilterIndex,
                   bool ChembaseCompartible, bool AddHydrogens, bool AddIDNumber, int32_t NRecordsMax) {
  if (!ExportWired(FilterIndex)) return;
  if (!Child.SaveModifications()) return;
  if (WritesRecords(FilterIndex) && !Child.Manager()->ExportAccess()) return;
  switch (FilterIndex) {
    case tcNewDatabase:
    case tcVersion1Copy:
    case tcVersion2Copy:
    case tcVersion3Copy:
      if (!Child.FThreadCopy) ExportToNewBase(Child, FileName, FilterIndex, NRecordsMax);
      break;
    case tcSDFile:
      PrepareBackgroundExport(Child);
      if (!Child.FThreadSDF)
        ExportSDF(Child, FileName, ChembaseCompartible, AddHydrogens, AddIDNumber, NRecordsMax);
      break;
    case tcJCAMP:
      PrepareBackgroundExport(Child);
      if (!Child.FThreadJCAMP) ExportJCAMP(Child, FileName, ChembaseCompartible);
      break;
    case tcViewForm:
      SaveViewText(Child, Child.ViewForm(), FileName);
      break;
    case tcTable:
      SaveViewText(Child, Child.ViewTable(), FileName);
      break;
    case tcExcel:
      PrepareBackgroundExport(Child);
      if (!Child.FThreadExcel) ExportExcel(Child, FileName);
      break;
    case tcRDFile:
      if (!Child.FThreadRDF) ExportRDF(Child, FileName);
      break;
    case tcSMILES:
    case tcInChI:
    case tcInChIKey:
      ExportIdentifiers(Child, FileName, FilterIndex);
      break;
    case tcSetFile:
    case tcTabText:
    case tcCommaText:
      if (!Child.FThreadList) SaveList(Child, FileName, FilterIndex);
      break;
    default:
      break;
  }
}

void ProcessImport(TMDIChild& Child, const AnsiString& FileName, int32_t FilterIndex, int32_t ListResult) {
  const bool allFiles = GetKeyState(VK_SHIFT) < 0 || GetKeyState(VK_CONTROL) < 0;
  if (!Child.SaveModifications()) return;
  if ((Child.DBNavigator()->BookmarkCount() > 0 || Child.ENumerator()->IsSorted()) &&
      Child.DisplayMessage() &&
      MessageDlg("All previous bookmarks and sorting data will be removed during this operation. Continue?",
                 mtConfirmation, mbYesNo) == mrNo)
    return;
  TDBManager* manager = Child.Manager();
  switch (FilterIndex) {
    case tcSDFile:
      if (allFiles)
        ImportFolderSD(Child, FileName);
      else if (!ImportSDF(Child, FileName, true))
        StoryAdd(&Child, "SDF import:command fails");
      break;
    case tcJCAMP:
      if (!ImportJCAMP(Child, FileName)) StoryAdd(&Child, "JCAMP import: command fails");
      break;
    case tcViewForm:
      LoadViewText(Child, *manager->FDBFormContent, Child.ComboForm, &TMDIChild::ComboFormChange, "form",
                   FileName);
      break;
    case tcTable:
      LoadViewText(Child, *manager->FDBTableContent, Child.ComboTable, &TMDIChild::ComboTableChange, "table",
                   FileName);
      break;
    case tcExcel:
      ImportExcel(Child, FileName, true);
      break;
    case tcRDFile:
      if (!ImportRDF(Child, FileName)) StoryAdd(&Child, "RD failed");
      break;
    case tcSMILES:
    case tcInChI:
      ImportSmiles(Child, FileName, FilterIndex);
      break;
    case tcSetFile:
    case tcVersion2Copy:  // the text file entry
      if (!Child.FThreadLoadList) LoadList(Child, FileName, ListResult, FilterIndex);
      break;
    default:
      break;
  }
  Child.Edit1Click(&Child);
  if (Child.FUpdateRequest) Child.FUpdateRequest(&Child);
}
