#pragma once
// Stored record sets: named lists of identifiers (values of one ID field) kept in one ".plm" file
// beside the database, so that a set outlives the open database.
//
// The file has no header: records follow each other to its end, little-endian. One record, with S and F
// the lengths of the set name and the ID field name (each cut to 255 when written):
//   int32 version (1) | uint8 S | set name | uint8 F | field name | double creation date (TDateTime)
//   | int32 N | N bytes of identifier text, one identifier per line, each line ended by CR LF.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/rtl/types.h"

class TInt32List;
class TStream;
class TStringList;
class TStrings;

// Appends to physicalList the physical record numbers of the records whose field IDName holds one of
// the identifiers in dataList.
using TOnGetPhysicalEN =
    std::function<void(const AnsiString& IDName, TStringList& dataList, TInt32List& physicalList)>;

// One set's header; writes and reads one record of the file.
class TSinglePermanentList {
 public:
  TSinglePermanentList();
  ~TSinglePermanentList();
  TSinglePermanentList(const TSinglePermanentList&) = delete;
  TSinglePermanentList& operator=(const TSinglePermanentList&) = delete;

  // Writes one record at the stream's position.
  void SaveToStream(TStream& SS, const AnsiString& DataList) const;
  // Reads one record at the stream's position; a record cut short reads as far as the stream goes.
  void LoadFromStream(TStream& SS, AnsiString& DataList);

  AnsiString FFieldName;
  AnsiString FSetName;
  TDateTime FCreationDate = 0;
  int32_t FDataVersion = 1;
  int32_t FFilePos = 0;
  int32_t FLength = 0;
  int32_t FNumEntries = 0;
  // The set's physical record numbers, ascending; null unless resolved when the file was read.
  std::unique_ptr<TInt32List> fDataList;
};

// Number of identifiers in an identifier text: every line ended by CR LF counts once.
int32_t CountIdentifiers(const AnsiString& text);

// The headers of all sets of one file, in file order. Every operation opens the file and closes it again.
class TPermanentListManager {
 public:
  // Reads the headers of the file's sets; a missing file gives no sets. With getPhysicalEN each set's
  // identifiers are resolved to record numbers.
  TPermanentListManager(const AnsiString& AFileName, TOnGetPhysicalEN getPhysicalEN = nullptr);
  ~TPermanentListManager();
  TPermanentListManager(const TPermanentListManager&) = delete;
  TPermanentListManager& operator=(const TPermanentListManager&) = delete;

  int32_t NumberOfLists() const { return static_cast<int32_t>(FManagers.size()); }
  const TSinglePermanentList& Set(int32_t Index) const { return *FManagers[static_cast<size_t>(Index)]; }
  const AnsiString& FileName() const { return FFileName; }

  // Index of the first set named Name, ignoring case; -1 when none.
  int32_t NameExists(const AnsiString& Name) const;
  // Appends a set of the lines of AData; the file is locked against other writers meanwhile. Does not
  // test whether the name exists.
  void AddSet(const AnsiString& SetName, const AnsiString& IDFieldName, const TStrings& AData);
  // Removes a set from the file, which is replaced atomically: 0 when done, 1 for a number out of
  // range, 2 when the file could not be rewritten (file and list stay as they were).
  int32_t DeleteSet(int32_t SetNumber);
  // Appends each set's name with its resolved record numbers as the item's object. The record lists
  // pass to DataList's owner, who frees them; a set's list is handed out only once.
  void FillSetNames(TStrings& DataList);
  // ID field name of a set; empty for an index out of range.
  AnsiString GetFieldName(int32_t Index) const;
  // Sets AData to the set's identifiers, one per item; nothing for an index out of range.
  void FillData(int32_t Index, TStrings& AData) const;
  // Enumerator becomes the set indexes sorted by SortKind: 0 number of entries, 1 creation date,
  // 2 field name, 3 set name (texts ignoring case); other kinds keep every set equal.
  void EnumeratorSort(TInt32List& Enumerator, int32_t SortKind, bool IsAscendent) const;

 private:
  void ReadHeaders(const TOnGetPhysicalEN& getPhysicalEN);
  int Compare(int32_t a, int32_t b, int32_t SortKind) const;

  AnsiString FFileName;
  std::vector<std::unique_ptr<TSinglePermanentList>> FManagers;
};
