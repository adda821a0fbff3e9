#pragma once
// The record loop of the catalogue operations and the passes over records (modes 1, 2 and 3).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "recordsets/findanalogs.h"

// Reads every record of List from logical index Start (0-based) on into the database's record
// buffer and calls Apply(logical index, physical number); a record that does not read is skipped.
// The progress hears of each index that is a multiple of 100, counted from Start. True when the
// user cancelled.
bool RunRecordLoop(TDBManager& Database, const TEnumerator& List, int32_t Start,
                   const TDisplayRecCancelEvent& Progress,
                   const std::function<void(int32_t, int32_t)>& Apply);

// The position of each named field; Exception naming the missing ones.
std::vector<int32_t> RequireFields(const TDBManager& Database, const std::vector<const char*>& Names);

// Writes the texts into their files together: every file is made before any is written, and each
// replaces its old one only once all were written and BeforeCommit (may be empty) has run.
void WriteOutputFiles(const std::vector<std::pair<AnsiString, AnsiString>>& Files,
                      const std::function<void()>& BeforeCommit = {});

// Mode 0; raises the workbook's errors.
int32_t SpreadsheetReplacement(const TAnalogOperation& Op, const TDisplayRecCancelEvent& Progress);
// The supplier names of "suppliers.txt" (one a line, blank lines left out) in ProgramFolder, else
// in WrittenFolder, where the program's written files go; none when neither holds the file.
std::vector<AnsiString> KnownSuppliers(const AnsiString& ProgramFolder, const AnsiString& WrittenFolder);
// Mode 6, the Suppliers its first supplier columns; EInOutError for a record list above 65,500
// records.
void SupplierSpreadsheet(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                         const TDisplayRecCancelEvent& Progress, std::vector<AnsiString> Suppliers);
int32_t StructureCodePass(TDBManager& Database, const TEnumerator& List, int32_t Start,
                          const TDisplayRecCancelEvent& Progress, const TSetRecordBookmark& SetBookmark);
int32_t SupplierTextPass(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                         int32_t Start, const TDisplayRecCancelEvent& Progress,
                         const TSetRecordBookmark& SetBookmark);
int32_t SupplierSearchPass(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                           int32_t Start, const TDisplayRecCancelEvent& Progress,
                           const TSetRecordBookmark& SetBookmark);
void AnalogSearch(const TAnalogOperation& Op, TDBManager& Database, const TEnumerator& List,
                  const TDisplayRecCancelEvent& Progress, const TSetRecordBookmark& SetBookmark);
