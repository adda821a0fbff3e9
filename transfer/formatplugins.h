#pragma once
// Format plug-ins: libraries that read or write a file format of their own record by record. The
// format list is built once at start-up from the import/export plug-in registry; a transfer loads
// the plug-in's library, binds its record exports by name and builds the plug-in's field list.
// Records cross as two global memory blocks (structure, then the plug-in's own fields); a block
// coming back from a plug-in is outside input and is read only within its size.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/types.h"

class TFullDBContent;
class TFullEntryContent;
class TInt32List;
class TMemoryStream;

// One import/export format. FFormatType: 1 export only, 0 import only, -1 both.
class TImportExportRecord {
 public:
  AnsiString FFormatName, FExtensionName, FDLLName;
  int32_t FFormatType = 0;

  bool OffersExport() const { return FFormatType == 1 || FFormatType == -1; }
  bool OffersImport() const { return FFormatType <= 0; }
};

// The format list, in registry order.
class TImportExportObject {
 public:
  int32_t Count() const { return static_cast<int32_t>(FRecords.size()); }
  // The record at a 0-based index; nil outside the list.
  const TImportExportRecord* GetRecord(int32_t Index) const;
  const TImportExportRecord* FormatDescription(int32_t Index) const { return GetRecord(Index); }
  void Add(TImportExportRecord Record) { FRecords.push_back(std::move(Record)); }
  void Clear() { FRecords.clear(); }

 private:
  std::vector<TImportExportRecord> FRecords;
};

// The program's format list: it lives from start to end and is filled once by LoadFormatPlugins.
TImportExportObject& ImportExportObject();

// Fills the format list with a record for each record of the import/export plug-in registry that
// answers, in its order.
void LoadFormatPlugins();

// A plug-in declares at most this many fields; a larger count is refused.
inline constexpr int32_t MaxPluginFields = 500;

// A format plug-in's library with its record exports (nil where it lacks one), freed with the object.
class TFormatPluginLibrary {
 public:
  // Loads the library; Loaded() tells whether that worked.
  explicit TFormatPluginLibrary(const AnsiString& DLLName);
  ~TFormatPluginLibrary();
  TFormatPluginLibrary(const TFormatPluginLibrary&) = delete;
  TFormatPluginLibrary& operator=(const TFormatPluginLibrary&) = delete;

  bool Loaded() const { return FHandle != nullptr; }
  bool HasFieldExports() const { return GetFieldCount && GetFieldInfo; }

  TGetFieldCountProc GetFieldCount = nullptr;
  TGetFieldInfoProc GetFieldInfo = nullptr;
  TPrepareFileProc PrepareFile = nullptr;
  TWriteToFileProc WriteToFile = nullptr;
  TReadFromFileProc ReadFromFile = nullptr;
  TFinalizeDataTransferProc FinalizeDataTransfer = nullptr;

 private:
  HMODULE FHandle = nullptr;
};

// The plug-in record layout of file FileName: the three fixed fields, then one definition for each
// field for which GetFieldInfo answers, in plug-in order. ForImport: each gets ThisID = its 1-based
// plug-in index + 3. Required (may be nil) gets 1 or 0 per accepted field. Raises EInOutError when
// the plug-in declares more than MaxPluginFields fields.
std::unique_ptr<TFullDBContent> PluginFieldList(const TFormatPluginLibrary& Library,
                                                const AnsiString& FileName, bool ForImport,
                                                TInt32List* Required);

// The match list handed to CopyContent (indexed by source field, holding the destination field) from
// a list indexed by destination field and holding the source field (or a negative value): for each
// source field j, the first position that holds j, or -1.
std::unique_ptr<TInt32List> InverseMatch(const TInt32List& Match, int32_t SourceCount);

// A new moveable block holding exactly the stream's bytes; 0 for an empty stream.
HGLOBAL BlockFromStream(const TMemoryStream& Stream);

// The blocks of a record to export: field 1, and fields 4 .. last (fields 2 and 3 are never sent).
// Each is 0 when its content is empty.
void RecordToBlocks(TFullEntryContent& Record, TMemoryStream& Stream, HGLOBAL& Structure, HGLOBAL& Data);

// Fills the plug-in record from the blocks a plug-in returned: a present structure block empties
// fields 1 to 3 and reads field 1 (formula and weight recomputed); a present data block empties
// fields 4 .. last and reads them in order. An absent block (0) empties its fields. Reads never go
// beyond a block's size. False, with the reason in Problem, when a block does not hold the values
// it should or holds more.
bool RecordFromBlocks(TFullEntryContent& Record, TMemoryStream& Stream, HGLOBAL Structure, HGLOBAL Data,
                      AnsiString& Problem);
