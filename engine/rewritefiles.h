#pragma once
// Changing the listed records of data files: the listed records of each data file of each table
// taking part are read and changed; when every changed part keeps its size they are written in
// place, else the file is copied into a new one with the changed parts, every other record byte
// for byte. Either way the data files of one number change together as one change (datachange.h).
// Find-and-replace, value substitution and the merges share it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/dbmanager.h"

// Whether a change of the fields at these positions reaches the index or the key store.
bool ChangesIndexedValues(const TDBManager& DB, const std::vector<int32_t>& Fields);

// Results of a rewrite, the codes of the operations that use it.
inline constexpr int32_t rwDone = 0, rwCancelled = 1, rwFailed = 2;

class TRecordRewrite {
 public:
  // Targets: distinct physical record numbers in ascending order; Tables: the tables whose data
  // files are rewritten.
  TRecordRewrite(TDBManager& DB, std::vector<int32_t> Targets, const std::array<bool, MaxTables>& Tables)
      : FDB(DB), FTargets(std::move(Targets)), FTables(Tables) {}

  // Changes the part of table Table of target Index (0-based in Targets), read into Buffer; false
  // fails the rewrite.
  std::function<bool(size_t Index, int32_t Table, TFullEntryContent& Buffer)> OnChange;
  // Called after each record of a table pass with its physical number and whether it was changed;
  // true cancels.
  std::function<bool(int32_t P, bool Changed)> OnRecord;
  // The merges keep the previous content of each data file as its ".~" file (and always rewrite
  // the file, so that the ".~" file can be a link to the old one).
  bool KeepBackup = false;
  // A cancel keeps the records changed before it: the rest of the file is copied unchanged and the
  // file put in place. Otherwise the file being rewritten stays as it was.
  bool KeepBeforeCancel = false;
  // The changed fields include an indexed field or the key field: the index and the key store take
  // the changed records (the caller then rebuilds the index orders).
  bool UpdateIndexes = true;

  // rwDone, rwCancelled or rwFailed. Data files put in place before a failure keep their changes.
  // Exceptions pass to the caller; the data file being rewritten then stays as it was.
  int32_t Run();

 private:
  // A changed part of a table: where the record lies in the data file, its old and new bytes.
  struct TChangedPart {
    int32_t From = 0;
    std::string Old, New;
  };
  // Changes data file n, whose first record is Base + 1, for targets [First, Last).
  int32_t RewriteFile(int32_t n, int32_t Base, size_t First, size_t Last);
  // Reads and changes the targets' parts of table t in data file n.
  int32_t ChangeParts(int32_t n, int32_t t, int32_t Base, size_t First, size_t Last,
                      std::vector<TChangedPart>& Parts);
  // Copies data file n of table t into Target with the changed parts; NewAddresses gets the record
  // starts of the new file (CopyWithParts of recordparts.h).
  bool CopyWithParts(int32_t n, int32_t t, const std::vector<TChangedPart>& Parts, TStream& Target,
                     std::vector<int32_t>& NewAddresses) const;
  // The index and key store take the changed records of file n from the files.
  void UpdateIndex(size_t First, size_t Last);

  TDBManager& FDB;
  std::vector<int32_t> FTargets;
  std::array<bool, MaxTables> FTables;
  // Targets from this one on are left unchanged (after a cancel that keeps earlier changes).
  size_t FStop = SIZE_MAX;
  bool FCancelled = false;
};
