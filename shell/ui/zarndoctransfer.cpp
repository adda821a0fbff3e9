// The document object's transfers: SD files and identifier lists read into the window's database,
// and the window's records written to an SD file, the call returning when the file is complete.
#include <chrono>

#include "core/int32list.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/importlist.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/rtl/mainqueue.h"
#include "schema/dbcontent.h"
#include "shell/ui/zarndocobject.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/importcommands.h"

bool TZarnDocObject::ImportSDF(const AnsiString& SDFileName) {
  return FDataBase && ::ImportSDF(*FDataBase, SDFileName, true);
}

void TZarnDocObject::ExportSDF(const AnsiString& FileName, bool IsAppend, bool ChemBaseCompartible,
                               const Variant& /*FieldList*/) {
  if (!FDataBase) return;
  TMDIChild& window = *FDataBase;
  window.SaveModifications();
  // An export of the window already running keeps its slot; the records go out only with the right.
  if (window.DBNavigator()->RecordCount() == 0 || window.FThreadSDF || !Engine()->ExportAccess()) return;
  TInt32List exported;
  for (int32_t i = 0; i < Engine()->FDBContent->Count(); ++i) exported.Add(1);
  StartExport(window, window.FThreadSDF, FileName, "SDF", [&](TFormDataMove* progress) {
    return new TSDFThread(FileName, "", "", Engine(), RecordList(window), exported, -1, -1, -1, progress,
                          !ChemBaseCompartible, IsAppend, false, false, 0, sdfNoSplit);
  });
  // The thread's progress reports and its end run on this thread: the wait serves them until the
  // window's worker end has cleared the slot, the file closed by then.
  TExportThread* const started = window.FThreadSDF;
  while (started && FDataBase && FDataBase->FThreadSDF == started) {
    RunMainThreadWork(false, std::chrono::milliseconds(20));
    Application->ProcessMessages();
  }
}

int32_t TZarnDocObject::ImportSDFISIS(const AnsiString& SDFFileName, int32_t dupStructures, int32_t dupID,
                                      bool autoMatch, const AnsiString& FieldNameID) {
  if (!FDataBase) return -1;
  if (!FDataBase->UpdateEnable()) return IMPORT_NOEDITSTATE;
  TSwitchOff off(*this);
  return ::ImportSDF(*Engine(), SDFFileName, dupStructures, dupID, autoMatch, FieldNameID, {});
}

int32_t TZarnDocObject::ExportSDFISIS(const AnsiString&) {
  return 1;
}

int32_t TZarnDocObject::ExportListISIS(const AnsiString&, const AnsiString&) {
  return 1;
}

int32_t TZarnDocObject::ImportList(const AnsiString& ListFileName, const AnsiString& ListIDName) {
  if (!FDataBase) return -1;
  TInt32List found;
  const TImportSDFError result = ::ImportList(*Engine(), ListFileName, ListIDName, found);
  if (result == IMPORT_NOERROR) FDataBase->SetList(found);
  return result;
}
