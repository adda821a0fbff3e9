#pragma once
// What the tests tell the test format plug-in, and what it counts, shared by both sides.

#include <cstdint>

inline constexpr int32_t kHostileNone = 0, kHostileBlocks = 1, kHostileName = 2, kHostileFieldCount = 3;

struct TTestFormatField {
  const char* Name = "";
  int32_t Type = 6;  // a text line
  int32_t ArraySize = 0;
  bool AtomAssigned = false, Range = false, Required = false;
};

struct TTestFormatConfig {
  static constexpr int32_t MaxFields = 16;
  TTestFormatField Fields[MaxFields];
  int32_t FieldCount = 0;
  int32_t RefusedField = 0;    // GetFieldInfo answers false for this 1-based index
  int32_t StopAfter = 0;       // WriteToFile answers false on this call
  bool PrepareFails = false;   // PrepareFile answers false
  bool FinalizeFails = false;  // FinalizeDataTransfer answers false
  bool NegativeCount = false;  // PrepareFile gives -1 records on import
  int32_t DropDataOf = 0;      // ReadFromFile gives this 1-based record without a data block
  int32_t Hostile = kHostileNone;
};

struct TTestFormatStats {
  int32_t FieldInfoCalls = 0, PrepareCalls = 0, WriteCalls = 0, EmptyWrites = 0, ReadCalls = 0,
          FinalizeCalls = 0;
};

using TConfigureTestFormat = void (*)(const TTestFormatConfig*);
using TTestFormatStatsProc = void (*)(TTestFormatStats*);
