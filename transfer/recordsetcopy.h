#pragma once
// Copying the records of one database's record list into another database (or into the same one),
// record by record through a field list: each source record is read, copied into the target's
// record buffer and appended, until the list ends, the progress window is cancelled, or a read, a
// copy or an append fails. Every append that returned stays: the engine makes each one crash-safe.
// Between databases of one table whose structure fields are alike, a structure stored in the current
// form is carried over as its stored bytes, which are the bytes its decoding would write again.

#include <cstdint>
#include <functional>
#include <vector>

class TDataMoveWindow;
class TDBManager;
class TInt32List;

struct TRecordSetCopy {
  TDBManager* Source = nullptr;
  // The source records by logical position (physical numbers).
  const TInt32List* SourceList = nullptr;
  // The list's count is read again before each record (another window's list may grow meanwhile);
  // false for a copy within one database, whose list must not take in the records it appends.
  bool RecountSource = true;
  TDBManager* Target = nullptr;
  // Indexed by source field number: the target field it goes into, -1 none.
  const TInt32List* FieldList = nullptr;
  // Only records whose structure key neither the target nor an earlier record of this copy holds.
  bool UniqueStructures = false;
  // Told the numbers (every 10th record shown) and the conversion errors, asked for a cancel; may
  // be nil.
  TDataMoveWindow* Progress = nullptr;
  // Run after each record: the caller's window handles pending input there.
  std::function<void()> AfterRecord;
  // Run after each append that returned, with the new physical number.
  std::function<void(int32_t)> OnAppended;
};

struct TRecordSetCopyResult {
  // The physical numbers of the appended records, in the order the appends returned them.
  std::vector<int32_t> Appended;
  // The logical source record whose read, copy or append failed; 0 when none did.
  int32_t FailedAt = 0;
  bool Cancelled = false;
  // The appended records whose structure, formula and weight were carried over as stored.
  int32_t Carried = 0;
};

TRecordSetCopyResult CopyRecordSet(const TRecordSetCopy& Copy);

// A record list of the target after records with the physical numbers Appended (ascending, as one
// run of appends returns them) were stored: every number x listed before becomes x + s, s the number
// of appended numbers not above x + s, so that it names the same record again; then the appended
// numbers join the end in their order.
void RenumberForAppended(TInt32List& List, const std::vector<int32_t>& Appended);
