#pragma once
// Matching the lines of a delimited text list against the records of a database, in the
// background: one column of a range of lines is read (identifiers, numbers or texts), the values are
// sorted once, then every record costs one halving search among them and goes to the first line of
// its value that has no record yet. The result, one physical record number per line, goes to
// OnEndLoad on the main thread. Lines that match nothing, repeated keys and bad values are written to
// "list_bad.lst" in the database's folder and listed in the "Data copy" window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/sorting.h"
#include "core/virtarray.h"
#include "platform/rtl/types.h"
#include "transfer/exportthread.h"

inline constexpr char sListBadFile[] = "list_bad.lst";
inline constexpr char sListBadValue[] = "Line %d in %s file contains empty keyword (or bad value)";
inline constexpr char sListDuplicateKey[] = "Key %s occurs more, than one time in list file";
inline constexpr char sListUnassigned[] = "Unassigned: %s";
inline constexpr char sListNotMatched[] =
    "Displayed items cannot be matched with the %s field data. They are saved to the \"%s\" file.";
inline constexpr char sListNothingMatched[] =
    "No one line in the list %s can be matched with the field %s in the database %s";

// Sender: per line of the range, in order (line LineStart first), the physical number of the record
// it got, 0 for none and -1 for a bad value; nil when no line got a record.
using TEndLoadEvent = std::function<void(const TLongListar* Sender, char DelimChar, int32_t LineStart,
                                         int32_t LineEnd, bool RetainDBContent)>;

class TLoadListThread : public TExportThread {
 public:
  // Created suspended. ColumnNo: the list's column (0 the first); FieldNo: the key field; LineCount:
  // the lines the list holds (shown, and a capacity hint: the lines read decide). IsFloat and IsInteger must
  // agree with the key field's type (else the work ends with "Bad values", ErrCode -2). LineStart and
  // LineEnd: the range of lines (1-based, LineEnd past the end for all).
  TLoadListThread(const AnsiString& AFileName, TDBManager* AManager, const TInt32List* AListEntries,
                  TDataMoveWindow* AFormMove, int32_t ColumnNo, int32_t FieldNo, int32_t LineCount,
                  bool IsFloat, bool IsInteger, bool IsCase, char DelimChar, int32_t LineStart,
                  int32_t LineEnd, bool RetainDBContent);
  ~TLoadListThread() override;

  TEndLoadEvent OnEndLoad;
  char DelimChar() const { return FDelimChar; }
  int32_t LineStart() const { return FLineStart; }
  int32_t LineEnd() const { return FLineEnd; }
  // After the end: "list_bad.lst" was due but could not be written (its folder cannot take it).
  bool BadListFailed() const { return FBadListFailed; }
  // Whether the key values came from the index, without reading a data file.
  bool AllIndex() const { return FAllIndex; }

 protected:
  void Transfer() override;

 private:
  // The reading phase: false when the list file cannot be opened.
  bool ReadList();
  void AddValue(const AnsiString& Value, int32_t Line);
  void SortValues();
  void ScanRecords();
  // The key values of physical record EN into FRecordValues; false when the record cannot be read.
  bool RecordValues(int32_t EN);
  void IndexValues(int32_t From, int32_t To);
  // Gives record EN to the first free line holding one of FRecordValues.
  void Assign(int32_t EN);
  int CompareValue(int32_t A, int32_t B) const;
  int CompareWith(int32_t ValueNo) const;
  AnsiString ValueText(int32_t ValueNo) const;
  void WriteErrors();
  void FinalReport();
  void PostErrors();

  int32_t FFieldNo;
  int32_t FColumnNo;
  int32_t FLineCount;
  bool FIsFloat, FIsInteger, FIsCase;
  char FDelimChar;
  int32_t FLineStart, FLineEnd;
  bool FRetainDBContent;
  int32_t FKeyType = 0;

  TSortObject FSortObject;
  // Values by value number 1..n; texts NUL-terminated back to back, offset k at item k.
  std::vector<int32_t> FLongValues;
  std::vector<float> FRealValues;
  std::vector<char> FStringValues;
  std::vector<int32_t> FStringAddresses{0};
  // Per value number: the file's line (1-based) and the record given to it (0 none, -1 bad).
  std::vector<int32_t> FValueLines;
  std::vector<int32_t> FEntriesAssigned;
  // Sorted positions (0-based) to value numbers, and per position the next one that may be free.
  std::vector<int32_t> FEnumerator;
  std::vector<int32_t> FNextFree;
  std::vector<AnsiString> FHeldLines;
  int32_t FLinesRead = 0;  // the range's lines read, empty ones too
  int32_t FAssignedCount = 0;
  int32_t FMatchedCount = 0;
  bool FUnassignedDetected = false;
  bool FBadListFailed = false;
  bool FFailed = false;  // an exception ended the work
  AnsiString FFieldName, FDatabaseName;

  // The record's key values as searched: one kind filled, by FKeyType.
  std::vector<int32_t> FRecordLongs;
  std::vector<float> FRecordReals;
  std::vector<AnsiString> FRecordTexts;
  int32_t FSearchLong = 0;
  float FSearchReal = 0;
  const char* FSearchText = nullptr;
  // The key values of a block of records, read from the index on the main thread.
  std::vector<int32_t> FIndexLongs;
  std::vector<AnsiString> FIndexTexts;
  int32_t FIndexFrom = 0;
  std::vector<AnsiString> FPending;  // error texts not yet posted
  std::unique_ptr<TLongListar> FResult;
};
