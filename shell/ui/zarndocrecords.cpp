// The document object's members on whole records: a record's content handed to a client as the
// bytes of its stream form and taken back from such bytes, and records appended from a change list.
// A client's bytes are read in place through a stream that ends with them, so a short or damaged
// array is refused without a read past its end; a refused or failed write leaves the database and
// the record buffer as they were.
#include <algorithm>

#include "core/lpstring.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/gui/scrollbar.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variantbytes.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "shell/ui/zarndocobject.h"

namespace {

// The bytes of a one-dimensional byte array, locked while it lives.
class TLockedBytes {
 public:
  explicit TLockedBytes(Variant& Array) : FArray(Array) {
    if (VarType(Array) != (varArray | varByte) || VarArrayDimCount(Array) != 1) return;
    FLow = VarArrayLowBound(Array, 1);
    FSize = VarArrayHighBound(Array, 1) - FLow + 1;
    FData = static_cast<uint8_t*>(VarArrayLock(Array));
    FLocked = true;
  }
  ~TLockedBytes() {
    if (FLocked) VarArrayUnlock(FArray);
  }
  TLockedBytes(const TLockedBytes&) = delete;
  TLockedBytes& operator=(const TLockedBytes&) = delete;

  // A one-dimensional byte array (an empty one gives no bytes).
  bool Valid() const { return FLocked; }
  uint8_t* Data() const { return FData; }
  int32_t Size() const { return FSize; }
  int32_t Low() const { return FLow; }

 private:
  Variant& FArray;
  uint8_t* FData = nullptr;
  int32_t FSize = 0, FLow = 0;
  bool FLocked = false;
};

// Reads Size bytes at Data as a record stream into the engine's record buffer: true when the
// values took more than 0 bytes, all within the array. On failure the buffer holds the last read
// record again.
bool LoadRecordStream(TDBManager& Engine, uint8_t* Data, int32_t Size) {
  int32_t taken = -1;
  if (Size > 0) {
    TMyMemoryStream stream;
    stream.IncludePointer(Data, Size);
    try {
      taken = Engine.FOneEntry->LoadFromStream(stream, true, true, -1);
    } catch (...) {
      taken = -1;
    }
    stream.IncludePointer(nullptr, 0);
  }
  if (taken > 0) return true;
  const int32_t last = Engine.FLastReadEntry;
  Engine.FLastReadEntry = 0;
  if (last > 0) Engine.ReadEntry(last);
  return false;
}

// The stream the record streams handed out are written into: one for the program (calls come on
// the main thread only), so that a client reading record after record costs no allocation.
TMemoryStream& OutgoingStream() {
  static TMemoryStream stream;
  return stream;
}

// Every value of the record buffer emptied.
void EmptyRecord(TFullEntryContent& Record) {
  for (int32_t i = 0; i < Record.Count(); ++i)
    Record.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
}

}  // namespace

bool TZarnDocObject::MayWriteRecords() const {
  TDBManager* engine = Engine();
  return engine && !engine->FIsReadOnly && engine->EditAccess();
}

int32_t TZarnDocObject::GetAllData(int32_t PhysEN, Variant& AllDataRecord) {
  TDBManager* engine = Engine();
  if (!engine) return -1;
  if (PhysEN < 1 || PhysEN > engine->NTotalPhysical()) return -2;
  if (VarType(AllDataRecord) != (varArray | varByte) || VarArrayDimCount(AllDataRecord) != 1) return -2;
  if (!engine->ExportAccess() || !engine->ReadEntry(PhysEN)) return -2;
  // Written over the last record's bytes: the stream keeps its size, and the record's length is
  // what the write gives.
  TMemoryStream& stream = OutgoingStream();
  stream.SetPosition(0);
  const int32_t size = engine->FOneEntry->SaveToStream(stream, -1);
  if (size < 0) return -2;
  VarArrayWriteBytes(AllDataRecord, stream.Memory(), static_cast<size_t>(size));
  return 0;
}

int32_t TZarnDocObject::SetAllData(int32_t PhysicalEN, Variant& AllDataRecord) {
  TDBManager* engine = Engine();
  if (!engine) return -1;
  if (!MayWriteRecords()) return -2;
  // EditEntry answers true for a number outside the database: that would be a write reported as done.
  if (PhysicalEN != -1 && (PhysicalEN < 1 || PhysicalEN > engine->NTotalPhysical())) return -2;
  {
    TLockedBytes bytes(AllDataRecord);
    if (!bytes.Valid() || !LoadRecordStream(*engine, bytes.Data(), bytes.Size())) return -2;
  }
  if (PhysicalEN == -1) return engine->AppendEntry(true) > 0 ? engine->NTotalPhysical() : -2;
  return engine->EditEntry(PhysicalEN) ? PhysicalEN : -2;
}

bool TZarnDocObject::AppendData(const Variant& AllDataRecord) {
  TDBManager* engine = Engine();
  if (!engine || !MayWriteRecords()) return false;
  if (AllDataRecord.IsEmpty()) {
    EmptyRecord(*engine->FOneEntry);
  } else {
    Variant array = AllDataRecord;
    TLockedBytes bytes(array);
    if (!bytes.Valid() || bytes.Low() != 1) return false;
    if (!LoadRecordStream(*engine, bytes.Data(), bytes.Size())) return false;
  }
  const int32_t physical = engine->AppendEntry(true);
  if (physical <= 0) return false;
  TMDIChild& window = *FDataBase;
  window.ENumerator()->AppendEntry(physical);
  engine->SetNewEditDate();
  TZOVNavigator& navigator = *window.DBNavigator();
  navigator.SafeChangeCount(1);
  navigator.Clickulator(navigator.RecordCount());
  const int32_t count = window.ENumerator()->Count();
  window.ScrollBase->SetVisible(count >= 2);
  if (count >= 2) window.ScrollBase->SetMax(count);
  window.UpdateCaption(navigator.CurrentRecord());
  return true;
}

void TZarnDocObject::addRecord(bool clearContent, const Variant& dataToChange) {
  TDBManager* engine = Engine();
  if (!engine || !MayWriteRecords()) return;
  TFullEntryContent& record = *engine->FOneEntry;
  if (clearContent) EmptyRecord(record);
  if (!dataToChange.IsEmpty() && !dataToChange.IsNull()) {
    Variant array = dataToChange;
    TLockedBytes bytes(array);
    if (!bytes.Valid()) return;
    TMyMemoryStream changes;
    changes.IncludePointer(bytes.Data(), bytes.Size());
    AnsiString change;
    while (changes.Size() - changes.Position() > 2 && ReadStr16Stream(changes, change) >= 0) {
      const size_t equals = change.find('=');
      const AnsiString name = change.substr(0, equals);
      const AnsiString value = equals == AnsiString::npos ? AnsiString() : change.substr(equals + 1);
      TSingleEntry* entry = record.ContentFromName(name);
      if (!entry) continue;
      if (SameText(Trim(name), "STRUCTURE")) {
        TMyMemoryStream structure;
        structure.IncludePointer(const_cast<char*>(value.data()), static_cast<int32_t>(value.size()));
        entry->LoadFromStream(structure, true, true);
        structure.IncludePointer(nullptr, 0);
      } else if (value.empty()) {
        entry->EntryZero(false, "");
      } else {
        entry->ContentFromText(value.c_str());
      }
    }
    changes.IncludePointer(nullptr, 0);
  }
  engine->AppendEntry(true);
}
