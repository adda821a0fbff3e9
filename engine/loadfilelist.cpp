// The scan of a table's data files at open: each record's length, checked as it is read, gives the
// address list of its file; the key field's values go into the key store on the way.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/readfast.h"
#include "core/story.h"
#include "engine/dbmanager.h"
#include "engine/enginestrings.h"
#include "engine/enginewindows.h"
#include "molecule/drawingservices.h"
#include "molecule/formula.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"

namespace {

// The key field of a table's records and where its values go.
class TKeyCollector {
 public:
  TKeyCollector(TDBManager& DB, int32_t TableIndex) : FDB(DB) {
    if (DB.FIDFieldNumber < 0 || !DB.FDBContent) return;
    const TSingleBase* field = DB.FDBContent->GetItem(DB.FIDFieldNumber);
    if (field != nullptr && field->FTableIndex == TableIndex) FField = DB.FIDFieldNumber;
  }

  // A structure key needs the records' structures decoded.
  bool NeedsStructures() const {
    if (FField < 0) return false;
    const int32_t type = FDB.FDBContent->GetItem(FField)->FieldType;
    return type == ftv::Structure || type == ftv::ChemStructure;
  }

  // Record j (1-based over the table) has been read into the shared record buffer.
  void Store(int32_t j) {
    if (FField < 0) return;
    const TSingleEntry* value = FDB.FOneEntry->GetEntryContent(static_cast<uint32_t>(FField));
    if (value == nullptr) return;
    switch (value->FFieldType) {
      case ftv::Structure:
      case ftv::ChemStructure: {
        int32_t codes[2] = {0, 0};
        if (value->FMolecule) {
          TSimpleMolecule& mol = *value->FMolecule;
          // Records of the current format keep the InChIKey in place of the codes: compute them.
          if (mol.UnC1() == 0 && mol.UnC2() == 0 && mol.FAtom->NAtoms() > 0) {
            mol.DefineConn();
            mol.DetermineFormula();
            DrawingServices().CalculateAllIndeces(mol);
          }
          codes[0] = mol.UnC1();
          codes[1] = mol.UnC2();
        }
        Put(j, codes);
        break;
      }
      case ftv::Integer:
        Put(j, &value->FL[0]);
        break;
      case ftv::BruttoFormula:
        AddText(value->FFormula ? FormulaToString(*value->FFormula) : AnsiString());
        break;
      case ftv::ANSIString:
        AddText(value->FS[0]);
        break;
      default:
        break;
    }
  }

  // The keys of a file that got no address list are taken back: the next file's records are the
  // next physical records.
  void Drop(int32_t Count) {
    if (FField >= 0 && FDB.FIDStringStore)
      while (FDB.FIDStringStore->Count() > Count) FDB.FIDStringStore->Delete(FDB.FIDStringStore->Count() - 1);
  }

 private:
  void Put(int32_t j, const void* data) {
    TVirtArray* store = FDB.FIDStore.get();
    if (store == nullptr) return;
    if (static_cast<uint32_t>(j) > store->MaxIndex()) store->ReDim(static_cast<uint32_t>(j) + 100);
    store->PutItem(static_cast<uint32_t>(j), data);
  }
  void AddText(const AnsiString& text) {
    if (FDB.FIDStringStore) FDB.FIDStringStore->Add(text);
  }

  TDBManager& FDB;
  int32_t FField = -1;
};

// The progress window and the disabled main window of a scan, undone when the scan ends.
class TScanWindows {
 public:
  explicit TScanWindows(TObject* Owner) {
    if (!EngineHasMainWindow()) return;
    FRestoreFocus = SaveEngineFocus();
    FProgress = ShowEngineProgress(Owner, GetResString(sLoadingCaption));
    EnableEngineMainWindow(false);
    FDisabled = true;
  }
  ~TScanWindows() {
    Close();
    if (FRestoreFocus) FRestoreFocus();
    EngineProcessMessages();
  }
  TScanWindows(const TScanWindows&) = delete;
  TScanWindows& operator=(const TScanWindows&) = delete;

  bool IsCancelled() const { return FProgress && FProgress->IsCancelled(); }
  // Enables the main window and hides the progress window.
  void Close() {
    if (FDisabled) EnableEngineMainWindow(true);
    FDisabled = false;
    if (FProgress) FProgress->Hide();
  }

 private:
  std::unique_ptr<TEngineProgress> FProgress;
  std::function<void()> FRestoreFocus;
  bool FDisabled = false;
};

}  // namespace

int32_t TDBManager::LoadFileList(int32_t TableIndex, int32_t MaxFiles) {
  if (TableIndex < 0 || TableIndex >= MaxTables || !FOneEntry) return -1;
  if (!FFileList[TableIndex]) FFileList[TableIndex] = std::make_unique<TAddressLists>();
  TAddressLists& lists = *FFileList[TableIndex];
  std::vector<int32_t> items;
  auto reader = std::make_unique<TReadFast>();
  TScanWindows windows(FOwner);
  TKeyCollector keys(*this, TableIndex);
  const bool decode = keys.NeedsStructures();
  int32_t result = 0;
  int32_t j = 0, c = 0;
  for (int32_t i = 0;; ++i) {
    FNFileLoaded = i;
    const AnsiString name = DataFileName(TableIndex, i);
    if (!FileExists(name)) break;
    const int handle = FileOpen(name, fmOpenRead | fmShareDenyNone);
    if (handle < 0) {
      result = -2;
      break;
    }
    const int64_t fileSize = FileSeek(handle, 0, 2);
    FileSeek(handle, 0, 0);
    reader->SetCP(1);
    reader->SetNT(0);
    items.assign(1, 0);
    const int32_t jStart = j;
    int64_t offset = 0;
    int32_t lastSize = 0;
    bool damaged = false, cancelled = false;
    while (offset < fileSize) {
      ++c;
      ++j;
      if (j % 100 == 0) EngineProcessMessages();
      lastSize = FOneEntry->LoadFromShareFile(handle, decode, false, reader.get(), TableIndex);
      // Offsets are 32-bit: a file that grows past them is damaged from there on.
      if (lastSize < 0 || offset + lastSize > INT32_MAX) {
        const int32_t good = static_cast<int32_t>(items.size());
        StoryAdd(FOwner, Format(GetResString(sDamagedRecord), name, good));
        windows.Close();
        const int32_t repair[4] = {i, good, static_cast<int32_t>(offset), TableIndex};
        FRecoverList->Append(repair, 1);
        damaged = true;
        break;
      }
      offset += lastSize;
      items.push_back(static_cast<int32_t>(offset));
      keys.Store(j);
      cancelled = windows.IsCancelled();
      if (cancelled) break;
    }
    FileClose(handle);
    if (damaged || cancelled) {
      // The file stays without addresses (an empty slot keeps the numbers of the files after it).
      j = jStart;
      keys.Drop(j);
      if (damaged) lists.Add(nullptr);
    } else if (lastSize > 0) {
      try {
        auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(items.size()));
        list->CopyFrom(items.data(), 1, static_cast<uint32_t>(items.size()));
        lists.Add(std::move(list));
      } catch (const std::bad_alloc&) {
        result = -1;
        break;
      }
    }
    if (cancelled) {
      result = -5;
      break;
    }
    if (result != 0) break;
    if (!((i < MaxFiles || c <= 100 || TableIndex != 0) && i < MaxDataFileCount)) break;
  }
  if (FIDStore) FIDStore->ReDim(static_cast<uint32_t>(j));
  return result;
}
