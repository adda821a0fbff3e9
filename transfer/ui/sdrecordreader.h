#pragma once
// The SD import's reading of one record after the other from the open file: the molfile into the
// structure, the header's name and comment and the structure texts into their fields, the data
// items into theirs, and the lines kept for a duplicates or bad-records file. A record that cannot
// be read is passed over and said why; the file is left at the next record's start.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rtl/stringlist.h"
#include "platform/rtl/types.h"

class TEditedMolecule;
class TFullDBContent;
class TFullEntryContent;
class TListMaintain;
class TextFile;

// One SD record as the import reads it: the values, the lines kept for a duplicates or bad-records
// file, and what became of its reading.
struct TSDRecord {
  std::unique_ptr<TFullEntryContent> Source;
  std::unique_ptr<TStringList> Lines;  // only when such a file was named
  TStringList Texts;                   // the molfile's structure texts
  std::string Molfile;                 // the lines of the molfile part, for a key worker
  AnsiString ErrorFields;
  AnsiString BadText;  // the log line of a record that could not be read; empty for a good one
  int32_t Number = 0;
  bool Indexed = false;   // codes and screens computed
  bool KeysMade = false;  // the structure's keys set from a key worker
  bool EndsFile = false;  // the file cannot be read beyond it
};

// The log line of a record whose structure cannot be loaded.
AnsiString CannotLoadText(const AnsiString& ID, const AnsiString& Why);

class TSDRecordReader {
 public:
  // In is open for reading; Fields are the file's fields (with FullList, the values' pick lists);
  // KeepLines: records keep their lines. All three outlive the reader.
  TSDRecordReader(TextFile& In, TFullDBContent& Fields, TListMaintain* FullList, bool KeepLines);

  // A record with a value for every field.
  std::unique_ptr<TSDRecord> NewRecord() const;
  // Whether the file has records left: not at its end and not only blanks.
  bool More();
  // The next record into R, numbered Number, its structure's codes and screens computed by Aux
  // unless Aux is null. Touches only the file and R.
  void Read(TSDRecord& R, int32_t Number, TEditedMolecule* Aux);

 private:
  TextFile& FIn;
  TFullDBContent& FFields;
  TListMaintain* FFullList;
  bool FKeepLines;
};
