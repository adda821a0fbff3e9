#pragma once
// Record list files (.bls): one list of physical record numbers of a database, with the
// database's name, a description and, optionally, one list-item value per record.
//
// Layout (little-endian, no padding): 1-byte length + database name (upper case, no folder or
// extension), 1-byte length + description, 32-bit N + N record numbers; then, only when written
// with classes, 1-byte length + class field name, 32-bit M + M list-item numbers. Texts longer
// than 255 characters are cut.

#include "platform/rtl/types.h"

class TInt32List;
class TStringList;
class TStrings;

// The name a list is written under: FileName with its extension replaced by ".bls".
AnsiString BinListFileName(const AnsiString& FileName);

// Writes the list to BinListFileName(FileName), replacing any file of that name atomically. The
// class block is written when ClassList holds items and ClassFieldName is not empty. A file that
// cannot be written writes nothing and gives false.
bool WriteBinListFile(const AnsiString& FileName, const AnsiString& DatabaseName,
                      const AnsiString& Description, const AnsiString& ClassFieldName,
                      const TInt32List& RecordList, const TInt32List* ClassList);

// Reads a list back; false for a file that cannot be opened, is cut short, holds fewer than one
// record or claims more numbers than it holds (the outputs may then be partly filled). The class
// block is read only when ClassList is given. The record numbers are not checked against any
// database: the caller checks them before use.
bool ReadBinListFile(const AnsiString& FileName, AnsiString& DatabaseName, AnsiString& Description,
                     AnsiString& ClassFieldName, TInt32List& RecordList, TInt32List* ClassList);

// Adds the record list files of Folder that FileNames does not hold yet (with the database name of
// each in DatabaseNames), the new entries in the order of their descriptions. Files that cannot be
// read or have no database name are left out.
void ScanBinListFiles(const AnsiString& Folder, TStrings& FileNames, TStrings& DatabaseNames);
