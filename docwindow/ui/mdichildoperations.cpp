// The identifier search over a document window's database and the dispatcher of its batch
// operations.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/ui/showprocess.h"
#include "docwindow/cataloguepasses.h"
#include "docwindow/ui/documentoperations.h"
#include "docwindow/ui/mainwindowdisabled.h"
#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/mdichildmessages.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/rtl/stringlist.h"
#include "recordsets/idlookupfiles.h"
#include "recordsets/idscan.h"
#include "recordsets/supplierdata.h"

TDocumentOperations& DocumentOperations() {
  static TDocumentOperations operations{::BuildIDLookupFiles, ::WriteSupplierList,
                                        ::FindAnalogsWithSuppliers};
  return operations;
}

namespace {

void SetFound(TStrings& List, int32_t Index) {
  List.SetObjects(Index, IntToObj(ObjToInt(List.Objects(Index)) | IdentifierFoundFlag));
}

// The codes whose operations write records.
bool ChangesRecords(int32_t Code) {
  return Code == -201 || Code == -202 || Code == 1 || Code == 2;
}

}  // namespace

void TMDIChild::indexSearch(TStrings& idNative, TStrings& idInChIKey, TStrings& textData) {
  ExtractAllData();
  FDisplayMessage = false;
  // The records found in the order first found, each with its reasons "<Label> <Text>"; the line
  // of each physical record found.
  std::vector<std::pair<int32_t, AnsiString>> lines;
  std::vector<int32_t> lineOf(static_cast<size_t>(std::max(DBManager->NTotalPhysical(), 0)) + 1, -1);
  // The index names physical records; when the set could not become every record, each is marked
  // where the list first holds it. A list in physical order is searched as it stands, another by
  // its positions ordered by physical number, made at the first hit (one listing a record twice
  // item by item).
  const TEnumerator& list = *FEnumerator;
  const bool ascending = !list.IsSorted();
  TInt32List physicalOrder;
  bool ordered = false, repeats = false;
  const auto logicalOf = [&](int32_t Physical) {
    if (!ascending) return list.PhysicalToLogical(Physical, repeats ? nullptr : &physicalOrder);
    const int32_t* first = list.List();
    const int32_t* last = first + list.Count();
    const int32_t* at = std::lower_bound(first, last, Physical);
    return at != last && *at == Physical ? static_cast<int32_t>(at - first) + 1 : -1;
  };
  std::vector<int32_t> marked;
  const auto search = [&](const AnsiString& Key, const AnsiString& Label, const AnsiString& Text) {
    TInt32List found;
    if (TIndexManager* index = DBManager->IndexManager()) index->idSearch(Key, found);
    if (found.Count() > 0 && !ascending && !ordered) {
      list.PreparePhysicalOrder(physicalOrder);
      for (int32_t i = 1; i < physicalOrder.Count() && !repeats; ++i)
        repeats = list.AsLongint(physicalOrder.getAsLongint(i)) ==
                  list.AsLongint(physicalOrder.getAsLongint(i - 1));
      ordered = true;
    }
    const AnsiString reason = Label + " " + Text;
    for (int32_t i = 0; i < found.Count(); ++i) {
      const int32_t physical = found.getAsLongint(i);
      if (const int32_t logical = logicalOf(physical); logical >= 1) marked.push_back(logical);
      if (physical < 1 || static_cast<size_t>(physical) >= lineOf.size()) continue;
      int32_t& line = lineOf[static_cast<size_t>(physical)];
      if (line < 0) {
        line = static_cast<int32_t>(lines.size());
        lines.emplace_back(physical, reason);
      } else {
        lines[static_cast<size_t>(line)].second += "; " + reason;
      }
    }
    return found.Count() > 0;
  };
  try {
    Navigator->SetAllBookmarks(false);
    SyncGridSelection();
    for (int32_t i = 0; i < idNative.Count(); ++i) {
      if (search(idNative.Strings(i), CatalogueLabel(ObjToInt(idNative.Objects(i))), idNative.Strings(i)))
        SetFound(idNative, i);
    }
    // Found by the key, described by the text it came from (the InChI, SMILES, CAS number, ...).
    for (int32_t i = 0; i < idInChIKey.Count() && i < textData.Count(); ++i)
      if (search(idInChIKey.Strings(i), IdentifierKindLabel(ObjToInt(textData.Objects(i))),
                 textData.Strings(i)))
        SetFound(idInChIKey, i);
    for (int32_t i = idInChIKey.Count(); i < textData.Count(); ++i)
      if (search(textData.Strings(i), IdentifierKindLabels[5], textData.Strings(i)))
        textData.SetObjects(i, IntToObj(IdentifierFoundFlag));
    Navigator->SetBookmarks(marked);
    SyncGridSelection();
    if (Navigator->BookmarkCount() > 0) SpeedMakeSetClick(nullptr);
  } catch (...) {
    FDisplayMessage = true;
    throw;
  }
  FDisplayMessage = true;
  TStringList& described = CompoundDescription();
  described.Clear();
  for (const auto& [physical, reasons] : lines) described.AddObject(reasons, IntToObj(physical));
  ShowRecordDescription();
}

int32_t TMDIChild::performOperation(int32_t operatonCode, const AnsiString& StringData1,
                                    const AnsiString& StringData2, int32_t IntData1, int32_t intData2,
                                    int32_t intData3) {
  FDisplayMessage = false;
  Navigator->SetAllBookmarks(false);
  SyncGridSelection();
  FDisplayMessage = true;
  if (ChangesRecords(operatonCode) && !PassMayChange(*DBManager)) return -14;
  const TDisplayRecCancelEvent progress = [this](TObject* Sender, int32_t NTotal, int32_t NCurrent,
                                                 bool& IsCancelled) {
    ProgressCallback(Sender, NTotal, NCurrent, IsCancelled);
  };
  if (FDisplayProgress) {
    FSM = new TFormShowProcess(this);
    FSM->SetCaption("Structural Fragment Creation");
    FSM->Show();
    SetMainWindowEnabled(false);
  }
  const auto finish = [this] {
    if (!FDisplayProgress) return;
    SetMainWindowEnabled(true);
    delete FSM;
    FSM = nullptr;
  };
  int32_t result = 0;
  try {
    TDocumentOperations& operations = DocumentOperations();
    switch (operatonCode) {
      case -100:
        operations.BuildIDLookupFiles(*DBManager, progress);
        break;
      case -101:
        operations.WriteSupplierList(*DBManager, progress);
        break;
      case -201:
      case -202:
        RunCataloguePass(operatonCode, StringData1, progress);
        break;
      default: {
        const TAnalogOperation operation{StringData1, StringData2, IntData1,
                                         intData2,    intData3,    operatonCode};
        result = operations.FindAnalogsWithSuppliers(
            operation, *DBManager, *FEnumerator, Navigator->CurrentRecord(), progress,
            [this](int32_t Index, bool Value) { SetRecordBookmark(Index, Value); });
        break;
      }
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  return result;
}

void TMDIChild::RunCataloguePass(int32_t Code, const AnsiString& LastID,
                                 const TDisplayRecCancelEvent& Progress) {
  // The passes rewrite the data files under the window: nothing else may read or change them
  // meanwhile, and an edit still shown would be saved over another record afterwards.
  std::vector<AnsiString> running = RunningProcesses();
  if (DBManager->FLoaderRunning) running.push_back("Loading of the database");
  if (!running.empty()) {
    AnsiString lines;
    for (const AnsiString& line : running) lines += "\r\n" + line;
    throw Exception("The data files cannot be rewritten while this runs:" + lines);
  }
  if (!SaveModifications())
    throw Exception("The shown record cannot be saved: its data files stay as they are.");
  CloseFastFile();
  if (Code == -201)
    ConsolidateSupplierRows(*DBManager, Progress);
  else
    RenumberCompoundIDs(*DBManager, LastID, Progress);
  // The window shows the database as it was opened: it closes, to be opened afresh.
  PostMessage(Handle(), WM_CLOSE);
}
