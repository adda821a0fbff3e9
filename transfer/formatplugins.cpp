#include "transfer/formatplugins.h"

#include <algorithm>
#include <new>

#include "core/int32list.h"
#include "drawing/drawmolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "plugins/custimp.h"
#include "plugins/probing.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t kNameLength = 1000;

template <class TProc>
TProc Bind(HMODULE Handle, const char* Name) {
  return reinterpret_cast<TProc>(GetProcAddress(Handle, Name));
}

// The stream's bytes replaced by the block's, read within GlobalSize.
void LoadBlock(TMemoryStream& Stream, HGLOBAL Block) {
  Stream.Clear();
  const size_t size = GlobalSize(Block);
  if (size == 0) return;
  const void* bytes = GlobalLock(Block);
  if (bytes) Stream.Write(bytes, static_cast<int64_t>(size));
  GlobalUnlock(Block);
  Stream.Seek(0, soBeginning);
}

void EmptyFields(TFullEntryContent& Record, int32_t From, int32_t To) {
  for (int32_t k = From; k <= To && k < Record.Count(); ++k)
    if (TSingleEntry* value = Record.GetEntryContent(static_cast<uint32_t>(k))) value->EntryZero(false, "");
}

}  // namespace

const TImportExportRecord* TImportExportObject::GetRecord(int32_t Index) const {
  return Index >= 0 && Index < Count() ? &FRecords[static_cast<size_t>(Index)] : nullptr;
}

TImportExportObject& ImportExportObject() {
  static TImportExportObject formats;
  return formats;
}

void LoadFormatPlugins() {
  TImportExportObject& formats = ImportExportObject();
  formats.Clear();
  const int32_t count = CustomImportExportCount();
  for (int32_t n = 1; n <= count; ++n) {
    char dll[kNameLength + 1] = {}, name[kNameLength + 1] = {}, ext[kNameLength + 1] = {};
    TImportExportRecord record;
    if (!GetCustomImportExportInfo(n, kNameLength, dll, name, ext, record.FFormatType)) continue;
    record.FFormatName = BufferText(name, sizeof name);
    record.FExtensionName = BufferText(ext, sizeof ext);
    record.FDLLName = BufferText(dll, sizeof dll);
    formats.Add(std::move(record));
  }
}

TFormatPluginLibrary::TFormatPluginLibrary(const AnsiString& DLLName) : FHandle(LoadLibrary(DLLName)) {
  if (!FHandle) return;
  GetFieldCount = Bind<TGetFieldCountProc>(FHandle, "GetFieldCount");
  GetFieldInfo = Bind<TGetFieldInfoProc>(FHandle, "GetFieldInfo");
  PrepareFile = Bind<TPrepareFileProc>(FHandle, "PrepareFile");
  WriteToFile = Bind<TWriteToFileProc>(FHandle, "WriteToFile");
  ReadFromFile = Bind<TReadFromFileProc>(FHandle, "ReadFromFile");
  FinalizeDataTransfer = Bind<TFinalizeDataTransferProc>(FHandle, "FinalizeDataTransfer");
}

TFormatPluginLibrary::~TFormatPluginLibrary() {
  if (FHandle) FreeLibrary(FHandle);
}

std::unique_ptr<TFullDBContent> PluginFieldList(const TFormatPluginLibrary& Library,
                                                const AnsiString& FileName, bool ForImport,
                                                TInt32List* Required) {
  const int32_t count = Library.GetFieldCount(FileName.c_str(), 1);
  if (count > MaxPluginFields)
    throw EInOutError(
        Format("The format plug-in declares %d fields; at most %d are accepted", count, MaxPluginFields));
  auto fields = std::make_unique<TFullDBContent>();
  for (int32_t i = 1; i <= count; ++i) {
    // One byte more than the plug-in is told, so that a name without its zero still ends.
    char name[kNameLength + 1] = {};
    int32_t type = 0, arraySize = 0, atom = 1, range = 1, reserved = 0;
    ZarnBool required = 0;
    if (!Library.GetFieldInfo(i, kNameLength, name, &type, &arraySize, &atom, &range, &reserved, &required))
      continue;
    TSingleBase field;
    field.FieldName = BufferText(name, sizeof name);
    field.FieldType = type;
    field.ArraySize = static_cast<uint8_t>(arraySize < 0 ? 0 : arraySize);
    field.TypeFlag = static_cast<uint8_t>((atom == 0 ? 0x01 : 0) | (range == 0 ? 0x02 : 0));
    if (ForImport) field.ThisID = i + 3;
    fields->Add(&field);
    if (Required) Required->Add(required ? 1 : 0);
  }
  return fields;
}

std::unique_ptr<TInt32List> InverseMatch(const TInt32List& Match, int32_t SourceCount) {
  auto inverse = std::make_unique<TInt32List>();
  for (int32_t j = 0; j < SourceCount; ++j) {
    int32_t found = -1;
    for (int32_t k = 0; k < Match.Count() && found < 0; ++k)
      if (Match.getAsLongint(k) == j) found = k;
    inverse->Add(found);
  }
  return inverse;
}

HGLOBAL BlockFromStream(const TMemoryStream& Stream) {
  const auto size = static_cast<size_t>(const_cast<TMemoryStream&>(Stream).Size());
  if (size == 0) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) throw std::bad_alloc();
  std::copy_n(static_cast<const char*>(Stream.Memory()), size, static_cast<char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return block;
}

void RecordToBlocks(TFullEntryContent& Record, TMemoryStream& Stream, HGLOBAL& Structure, HGLOBAL& Data) {
  // Empty values still have stored bytes: a block of nothing but empty values is not made.
  const auto write = [&Record, &Stream](int32_t From, int32_t To) {
    Stream.Clear();
    bool content = false;
    for (int32_t k = From; k <= To; ++k)
      content = content || !Record.GetEntryContent(static_cast<uint32_t>(k))->IsEmpty();
    if (!content) return;
    for (int32_t k = From; k <= To; ++k)
      if (Record.GetEntryContent(static_cast<uint32_t>(k))->SaveToStream(Stream) < 0)
        throw EWriteError("Stream write error");
  };
  write(0, std::min(0, Record.Count() - 1));
  Structure = BlockFromStream(Stream);
  write(3, Record.Count() - 1);
  Data = BlockFromStream(Stream);
}

bool RecordFromBlocks(TFullEntryContent& Record, TMemoryStream& Stream, HGLOBAL Structure, HGLOBAL Data,
                      AnsiString& Problem) {
  EmptyFields(Record, 0, 2);
  if (Structure) {
    LoadBlock(Stream, Structure);
    if (Stream.Size() > 0 && Record.Count() > 0) {
      TSingleEntry* value = Record.GetEntryContent(0);
      if (value->LoadFromStream(Stream, true, true) < 0) {
        value->EntryZero(false, "");
        Problem = "the structure block does not hold a structure";
        return false;
      }
      TDrawMolecule* molecule = value->FMolecule.get();
      // The structure stays as the block holds it (its stored keys included); the formula and the
      // weight are computed from it.
      if (molecule && Record.Count() >= 3) {
        if (TFormula* formula = Record.GetEntryContent(1)->FFormula.get()) *formula = molecule->BFormula();
        Record.GetEntryContent(2)->FR[0] = molecule->MolWeight();
      }
    }
  }
  EmptyFields(Record, 3, Record.Count() - 1);
  if (!Data) return true;
  LoadBlock(Stream, Data);
  if (Stream.Size() == 0) return true;
  for (int32_t k = 3; k < Record.Count(); ++k) {
    TSingleEntry* value = Record.GetEntryContent(static_cast<uint32_t>(k));
    if (value->LoadFromStream(Stream, true, true) < 0) {
      EmptyFields(Record, 3, Record.Count() - 1);
      Problem = Format("the data block does not hold the value of field %d", k + 1);
      return false;
    }
  }
  return true;
}
