#pragma once
// What the batch operations on catalogue databases share: their data files read directly, the
// definition-only opens with the rights and fields they need, and output files that reach their names
// whole or not at all. Every failure raises EInOutError naming the file or database it concerns.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/rtl/files.h"
#include "platform/rtl/types.h"

class TDBManager;
class TFullEntryContent;
class TReadFast;
class TSingleEntry;

// Data file n of the main table of the database at Base (its path without extension).
AnsiString CatalogueDataFile(const AnsiString& Base, int32_t n);
// The data files numbered consecutively from 0.
int32_t CountDataFiles(const AnsiString& Base);

// Reads the records of a data file one after another into Content (table 0) through Reader, whole
// (IsOpen) or without what structures hold after their keys; OnRecord hears the bytes each took (4 + its
// length) and returns false to stop. A record that cannot be read ends the file, since the next one cannot be
// found: Damaged, also for a file that would not open.
enum class TScanEnd { Whole, Stopped, Damaged };
TScanEnd ScanDataFile(const AnsiString& Name, TFullEntryContent& Content, TReadFast& Reader,
                      const std::function<bool(int32_t Bytes)>& OnRecord, bool IsOpen = false);

// The whole records of a data file as stored (length word and bytes), read in large blocks.
class TRawRecords {
 public:
  // EInOutError naming the file when it cannot be opened.
  explicit TRawRecords(const AnsiString& Name);
  ~TRawRecords();
  TRawRecords(const TRawRecords&) = delete;
  TRawRecords& operator=(const TRawRecords&) = delete;

  // The next record, valid until the next call; false at the end of the file and at a record cut
  // short or of a damaged length, which ends the file (Cut then tells). EInOutError when a read fails.
  bool Next(const char*& Record, size_t& Bytes);
  // The next records, one after another in one block of Bytes bytes: at least one and at most
  // MaxRecords, as many as are read already. False as Next.
  bool NextRun(int32_t MaxRecords, const char*& Records, size_t& Bytes, int32_t& Count);
  bool Cut() const { return FCut; }
  const AnsiString& FileName() const { return FName; }

 private:
  bool Fill(size_t Bytes);

  AnsiString FName;
  int FHandle = -1;
  int64_t FSize = 0, FRead = 0;
  std::unique_ptr<char[]> FBuffer;  // not cleared: only bytes read are looked at
  size_t FCapacity = 0, FHeld = 0, FAt = 0;
  bool FCut = false;
};

// The database Path (with or without the definition-file extension) opened for its definition only.
std::unique_ptr<TDBManager> OpenDefinition(const AnsiString& Path);
// Raises unless the record content has every field named (any letter case), naming the missing ones.
void RequireFields(const TDBManager& DB, std::initializer_list<const char*> Names);
// Raises unless the user gives the right to hand the records out (ExportAccess).
void RequireExportAccess(TDBManager& DB);
// Raises unless the database may be written: no engine of this program holds it open in full, no
// other program writes it (its writer's lock is then held until DB is freed), and the user gives
// the edit right. An interrupted change that a killed process left is finished first.
void RequireWritable(TDBManager& DB);

// The one-line text of a value: a text line's text, else its one-line form.
AnsiString TextLineValue(TSingleEntry* Value);
// Cell 0 of row Row of a text-line array (a single text line has one row); "" past the rows.
AnsiString TextLineRow(const TSingleEntry* Value, int32_t Row);
int32_t TextLineRows(const TSingleEntry* Value);

// An output file written under a unique name beside its target and renamed over it at Commit;
// dropped without Commit, it leaves the old file. Writes are buffered.
class TOutputFile {
 public:
  explicit TOutputFile(const AnsiString& FileName);
  ~TOutputFile();
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  void Write(const void* Data, size_t Count);
  void Write(std::string_view Text) { Write(Text.data(), Text.size()); }
  template <class T>
  void WriteValue(T Value) {
    Write(&Value, sizeof Value);
  }
  // Bytes at Offset of what was written, over what is there (the counts at a file's head).
  void WriteAt(int64_t Offset, const void* Data, size_t Count);
  // The whole content written so far, read back from the disk.
  std::string ReadBack();
  // Everything written reaches the disk, so that files put in place together are all complete first.
  void Finish();
  void Commit();
  const AnsiString& FileName() const { return FName; }

 private:
  void Flush();
  [[noreturn]] void Fail() const;

  AnsiString FName;
  std::unique_ptr<TAtomicFile> FFile;
  std::string FBuffer;
};
