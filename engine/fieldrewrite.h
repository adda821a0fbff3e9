#pragma once
// One data file's records rewritten in a new field layout, in memory: the old parts of every table
// are decoded, each value moves to the field at its position in the new list, converted to that
// field's type, new fields take their defaults or the values supplied with them, and the new parts
// are encoded one after another. The field change rewrites the files one by one; where no value
// reaches beyond its own record (fieldrewrite.cpp), files are rewritten on several threads at once.

#include <array>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/dbmanager.h"
#include "records/fullentrycontent.h"

class TFullDBContent;
class TListMaintain;

// Data file n of every table: the old bytes in, the new ones out.
struct TFileRewrite {
  int32_t Records = 0;      // the main table's records in the file
  int32_t FirstRecord = 0;  // the record number (from 1, over all files) of its first record
  std::array<bool, MaxTables> HasOld{};
  std::array<std::vector<uint8_t>, MaxTables> Old;
  std::array<std::vector<uint8_t>, MaxTables> New;
  // For every table written: 0, then the offset in New just past each record's part.
  std::array<std::vector<int32_t>, MaxTables> Ends;
  // Conversion errors in record order: the record number and the field's position.
  std::vector<std::pair<int32_t, int32_t>> Errors;
  bool Failed = false;
};

// The address lists of the rewritten data files, built from the ends of the parts written: for
// every table, one list a data file in number order. Whole when they are every list a scan of the
// new files gives (every table with lists was rewritten, in files numbered from 0 without a gap,
// no file beyond the last, every offset within 32 bits); else the files are to be scanned.
struct TRewrittenAddresses {
  std::array<std::vector<std::vector<int32_t>>, MaxTables> Lists;
  bool Whole = false;
};

// Whether rewriting from OldList to NewList touches nothing beyond the record: every old field
// keeps its type and shape, no field counts up, and each type's conversion copies its value alone.
bool RewritesRecordsAlone(TFullDBContent& OldList, TFullDBContent& NewList);

class TFieldRewriter {
 public:
  // Used: the tables NewList writes; Present: the tables with an address-list slot.
  TFieldRewriter(TFullDBContent& OldList, TFullDBContent& NewList, TListMaintain* AllList,
                 const std::array<bool, MaxTables>& Used, const std::array<bool, MaxTables>& Present);
  // Fills File.New, File.Errors and File.Failed from File.Old. Every tenth record, when given.
  void Rewrite(TFileRewrite& File, const std::function<void()>& EveryTenth = {});

 private:
  bool ReadPart(TFileRewrite& File, int32_t Table, size_t& Position);
  bool WritePart(int32_t Table, std::vector<uint8_t>& Target, std::vector<int32_t>& Ends);

  TFullDBContent& FOldList;
  TFullDBContent& FNewList;
  std::array<bool, MaxTables> FUsed, FPresent;
  TFullEntryContent FOldRecord, FNewRecord;
  TMemoryStream FBytes;
};
