#pragma once
// The content of one record: one value for every field of a database's field list, in field order.
// Every record read or written by the engine, the clipboard and the automation objects passes
// through it. A record of one storage table in a data file is an Int32 length N followed by the
// table's values in their stored forms, one after another; nothing in the bytes describes them, so
// only a content of the same field list can read them back.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/streams.h"
#include "platform/rtl/types.h"
#include "records/singleentry.h"

class File;
class TFullDBContent;
class TInt32List;
class TListMaintain;
class TReadFast;
class TSingleBase;
class TVirtArray;

// A readable memory stream laid over a buffer it does not own.
class TMyMemoryStream : public TMemoryStream {
 public:
  // Size bytes at P from position 0; (nullptr, 0) detaches.
  void IncludePointer(void* P, int32_t Size) {
    SetPointer(P, Size);
    SetPosition(0);
  }
};

// Results of the file operations beside N + 4 (a whole record).
inline constexpr int32_t reValueFailed = -1;    // a value could not be written; nothing written
inline constexpr int32_t reShortIO = -2;        // short or failed transfer, damaged length, bad handle
inline constexpr int32_t reLengthDiffers = -4;  // values did not consume exactly N bytes
inline constexpr int32_t reException = -5;      // share read: an exception while reading or decoding

// Called for each field whose value could not be copied: the source and destination field names
// ("" for a value without a definition).
using TErrorNotify =
    std::function<void(const AnsiString& FieldNameSource, const AnsiString& FieldNameDestination)>;

// The longest record a data file holds.
inline constexpr int32_t MaxRecordLength = 1000000000;

class TFullEntryContent : public TObject {
 public:
  // One value per field definition, chained in field order; an empty slot gives a value of type 0.
  TFullEntryContent(TFullDBContent* DBContent, TListMaintain* FullList, int32_t IsOldVersionRead,
                    int32_t IsOldVersionWrite);
  // One value per description of AFieldData (Int32 type, Int32 array size, Byte range flag, Byte
  // atom-assignment flag), without definitions.
  static std::unique_ptr<TFullEntryContent> CreateFromISAPI(const TVirtArray& AFieldData, bool IsForExternal);
  ~TFullEntryContent() override;
  TFullEntryContent(const TFullEntryContent&) = delete;
  TFullEntryContent& operator=(const TFullEntryContent&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FEntries.size()); }
  // The value at a 0-based position; nil beyond the end.
  TSingleEntry* GetEntryContent(uint32_t index) const;
  TSingleEntry* EntryContent(uint32_t index) const { return GetEntryContent(index); }
  TFullDBContent* DBContent() const { return FDBContent; }

  // The value of the field named AName (also written "<name>", blanks around, any letter case).
  TSingleEntry* ContentFromName(const AnsiString& AName) const;
  TSingleEntry* ContentFromBase(const TSingleBase* Base) const;
  TSingleEntry* ContentFromID(int32_t BaseID) const;

  // Spans (when given) gets one item per value: for those read or written, where its bytes lie from
  // the stream's first position on.
  struct TValueSpan {
    int32_t Start = 0, Length = 0;
  };
  // The values of table TableIndex (-1: every value): bytes written or read, -1 on failure. Writing
  // tables 0 and -1 first refreshes the formula and weight from the structure. A failed write
  // leaves the stream where it began.
  int32_t SaveToStream(TStream& Stream, int32_t TableIndex, std::vector<TValueSpan>* Spans = nullptr);
  int32_t LoadFromStream(TStream& Stream, bool IsOpen, bool IsConnection, int32_t TableIndex,
                         std::vector<TValueSpan>* Spans = nullptr);

  // One record at the file's position (a file opened with record size 1, or a handle): N + 4 or a
  // negative code above. Reads reuse one growing buffer and check the length N against what the
  // file still holds before using it. Exceptions pass to the caller, except through a handle,
  // where they give -5.
  int32_t SaveToFile(File& F, int32_t TableIndex);
  int32_t LoadFromFile(File& F, bool IsOpen, bool IsConnection, TReadFast* RFast, int32_t TableIndex);
  int32_t LoadFromShareFile(int FileHandle, bool IsOpen, bool IsConnection, TReadFast* RFast,
                            int32_t TableIndex);
  // The record of Size bytes (length word and values) that the caller knows to lie at Offset, read
  // with one call; a length word that disagrees, or a short read, is read as LoadFromShareFile reads
  // it from Offset on.
  int32_t LoadFromShareFileAt(int FileHandle, int64_t Offset, int32_t Size, bool IsOpen, bool IsConnection,
                              int32_t TableIndex);
  // The record of Size bytes (length word and values) that the caller read into memory at Record:
  // decoded as LoadFromShareFileAt decodes it when its length word agrees; reShortIO, nothing
  // decoded, when the length word disagrees or Size is no record's. Spans as for LoadFromStream,
  // from the first value's byte on.
  int32_t LoadFromMemoryAt(const uint8_t* Record, int32_t Size, bool IsOpen, bool IsConnection,
                           int32_t TableIndex, std::vector<TValueSpan>* Spans = nullptr);

  // The auto-increment maxima: Int32 count, then per value Int32 field ID, byte length, the text.
  bool saveMaxValues(TStream* Stream) const;
  bool SaveMaxValues(int FileHandle) const;
  // False, assigning nothing, when the count differs; an entry whose ID is not that of its
  // position's field leaves that position's maximum.
  bool LoadMaxValues(int FileHandle);

  // Filling this record from Source through Match (indexed by source position, holding the
  // destination position; the first source naming a position is its source), converting each value
  // to this field's type (copycontent.cpp). False for a nil Source or Match, or when a value could
  // not be copied and ErrorNotify was called. CopyContent: unmatched fields get their defaults and
  // auto-increment fields their next values (from itself: only the latter).
  bool CopyContent(TFullEntryContent* Source, const TInt32List* Match, const TErrorNotify& ErrorNotify);
  // Merges Source into this stored record: only non-empty values are copied; the structure is
  // replaced only when empty, or when Source carries atom assignments and this record none. When
  // both carry assignments, copied assignments are renumbered by a substructure match of Source's
  // structure in this one (which may gain explicit hydrogens); without a match they are dropped.
  bool SafeCopyContent(TFullEntryContent* Source, const TInt32List* Match, const TErrorNotify& ErrorNotify);

  // Pads the member fields of each record-type array field to one row count.
  void SynchronizeRecords();

 private:
  TFullEntryContent() = default;
  void RefreshDerived();
  // Makes the record buffer hold N bytes (bad_alloc when it cannot).
  void GrowBuffer(int32_t N);
  // Decodes the N bytes in the buffer from byte From on: N + 4 or -4.
  int32_t DecodeBuffer(int32_t N, bool IsOpen, bool IsConnection, int32_t TableIndex, size_t From = 0);

  std::vector<uint8_t> FP;     // the record buffer of the file readers; only grows
  TMemoryStream FWriteStream;  // the record writer's stream, reused
  int32_t FNAlloc = 0;         // the record length the buffer was last sized for
  std::vector<std::unique_ptr<TSingleEntry>> FEntries;
  TFullDBContent* FDBContent = nullptr;  // not owned
};
