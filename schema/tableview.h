#pragma once
// Table views of a database: which fields the document window's table shows as columns, in which
// order, how wide, in which colour and with how many digits, and how many record rows; the views of
// a database with their stored form in the definition file, and the ".vtb" text file that carries
// one view with its database's field description to another database.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

class File;
class TStream;
class TStrings;
class TFullDBContent;

ZARN_DECLARE_EXCEPTION(ETableContent, Exception)

// One column; the initial values are the default column (ZeroSingleTable).
struct TSingleTable {
  int32_t FieldID = 0;    // the ThisID of the field shown
  int32_t ColWidth = 44;  // pixels at 96 per inch
  int32_t RealStyle = 2;  // -2 automatic, -1 scientific, 0..6 digits after the point
  int32_t ColColor = 0xFFFFFF;
  bool operator==(const TSingleTable&) const = default;
};

class TTableDescription : public TObject {
 public:
  TTableDescription() = default;
  TTableDescription(const TTableDescription&) = delete;
  TTableDescription& operator=(const TTableDescription&) = delete;

  static void ZeroSingleTable(TSingleTable& ST) { ST = TSingleTable{}; }

  const AnsiString& TableName() const { return FTableName; }
  void SetTableName(const AnsiString& value) { FTableName = value; }
  int32_t NRows() const { return FNRows; }
  void SetNRows(int32_t value) { FNRows = value; }
  uint32_t DataCount() const { return static_cast<uint32_t>(FTableData.size()); }

  // The column at a 1-based index; the default column outside 1..DataCount.
  TSingleTable GetData(uint32_t index) const;
  // Replaces the column at an index in 1..DataCount, else appends it.
  void SetData(uint32_t index, const TSingleTable& value);
  void Clear() { FTableData.clear(); }
  void Assign(const TTableDescription& Value);
  // A view without columns gets one: the "Brutto-formula" field, 68 pixels wide.
  void AddSingle();
  // Removes the columns whose field DBContent lacks or that show a field inside a "Record" field;
  // AddSingle when none is left. Nothing without a field list.
  void RemoveUndefined(const TFullDBContent* DBContent);

  // The stored view. Results: bytes written or read, -1 on a short transfer or a damaged view.
  // Writing starts with AddSingle. flagFound: the enclosing list carries the version bit.
  int32_t SaveToFile(File& F, int32_t DataVersion);
  int32_t SaveToStream(TStream& Stream, int32_t DBVersion);
  int32_t LoadFromFile(int F, int32_t DBVersion, bool flagFound);
  int32_t LoadFromStream(TStream& Stream, int32_t DBVersion, bool flagFound);

  // Writes the view and the text description of DBContent to a ".vtb" file; false without a field
  // list, when the file cannot be made (after the error box) or on a write error.
  bool SaveToTextFile(const TFullDBContent* DBContent, const AnsiString& FileName) const;
  // A view read from a ".vtb" file; ETableContent when the file is missing, cannot be opened or
  // holds no view.
  static std::unique_ptr<TTableDescription> CreateFromTextFile(const AnsiString& FileName);

 private:
  template <class TSource>
  int32_t Load(TSource source, int32_t version, bool flagFound);
  template <class TSink>
  int32_t Save(TSink sink, int32_t version);

  std::vector<TSingleTable> FTableData;
  int32_t FNRows = 4;
  AnsiString FTableName;
};

class TFullTableContent : public TObject {
 public:
  TFullTableContent() = default;
  TFullTableContent(const TFullTableContent&) = delete;
  TFullTableContent& operator=(const TFullTableContent&) = delete;

  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Appends a copy of TD; nullptr appends an empty slot.
  void Add(const TTableDescription* TD);
  void Delete(int32_t index);
  void Clear();
  void ClearItem(int32_t index);
  // The view at a 0-based index; nullptr outside the list or for an empty slot.
  TTableDescription* GetItem(int32_t index) const;
  TTableDescription* SingleTable(int32_t index) const { return GetItem(index); }
  // index == Count appends a copy; otherwise the slot takes a copy of value (nullptr empties it).
  // EListError beyond the count.
  void SetItem(int32_t index, const TTableDescription* value);
  void Assign(const TFullTableContent& OldTable);
  int32_t GetItemIndex(const TTableDescription* Value) const;
  // The first view of that name, blanks cut at both ends and a to z compared without case.
  TTableDescription* FindTable(const AnsiString& TableName) const;
  // Every view's name with the view attached, in list order.
  void GetTableNames(TStrings* ListNames) const;

  int32_t SaveToFile(File& F, int32_t DataVersion) const;
  int32_t SaveToStream(TStream& Stream, int32_t DBVersion) const;
  int32_t LoadFromFile(int F, int32_t DBVersion);
  int32_t LoadFromStream(TStream& Stream, int32_t DBVersion);

  // Reads a ".vtb" file, matches its columns to the fields of CurrentContent by name and type, and
  // appends the view under a name of its own; the appended view, or nullptr (after message 4407)
  // when no column matched. The file's ETableContent and EFullContent reach the caller.
  TTableDescription* LoadFromTextFile(const TFullDBContent* CurrentContent, const AnsiString& FileName);

 private:
  std::vector<std::unique_ptr<TTableDescription>> FItems;
};
