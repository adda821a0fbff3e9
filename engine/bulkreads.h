#pragma once
// What the engine's bulk searches and collections share. Records are read in ascending physical
// order into a record buffer of their own (the shared buffer may hold a record being edited in the
// window), keeping one data file open; the scan window shows only when the program has a main
// window, which stays disabled while it shows; both are released however the operation ends.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/dbmanager.h"
#include "engine/enginewindows.h"

class TSimpleMolecule;
class TVirtArray;

class TBulkReader {
 public:
  // IsOpen false decodes only what a structure record holds before its atoms (codes, key, weight).
  TBulkReader(const TDBManager& DB, bool IsOpen);
  ~TBulkReader();
  TBulkReader(const TBulkReader&) = delete;
  TBulkReader& operator=(const TBulkReader&) = delete;

  // Main-table record EN, or nil when it cannot be read.
  TFullEntryContent* Read(int32_t EN);
  // The structure of the record last read; nil when it has none.
  TSimpleMolecule* Structure() const;

 private:
  const TDBManager& FDB;
  TFullEntryContent FContent;
  int FFile = -1;
  int32_t FLast = -1;
  bool FIsOpen;
};

// The main window disabled for the guard's life, when there is one.
class TMainWindowDisabled {
 public:
  explicit TMainWindowDisabled(bool Disable = true) : FDisabled(Disable && EngineHasMainWindow()) {
    if (FDisabled) EnableEngineMainWindow(false);
  }
  ~TMainWindowDisabled() {
    if (FDisabled) EnableEngineMainWindow(true);
  }
  TMainWindowDisabled(const TMainWindowDisabled&) = delete;
  TMainWindowDisabled& operator=(const TMainWindowDisabled&) = delete;

 private:
  bool FDisabled;
};

// The shared count window titled "Database <name> is being scanned".
class TScanWindow {
 public:
  TScanWindow(const TDBManager& DB, bool Show, int32_t Total);
  // Shows Current of the total; true when the user cancelled.
  bool Step(int32_t Current);
  bool Shown() const { return FWindow != nullptr; }
  TEngineCountWindow* Window() const { return FWindow.get(); }

 private:
  std::unique_ptr<TMainWindowDisabled> FDisabled;
  std::unique_ptr<TEngineCountWindow> FWindow;
  int32_t FTotal;
};

// The record numbers of List (nil: every record) in ascending order.
std::vector<int32_t> AscendingRecords(const TDBManager& DB, const TInt32List* List);
// The 12-byte structure key: the molecule's two structure codes (in records of the current format,
// which keep the InChIKey in their place, the key's first eight characters) and its weight.
std::array<uint8_t, 12> StructureKeyOf(const TSimpleMolecule& Molecule);
// The molecule's fragment-code items; nil when it has none.
const TVirtArray* FragmentCodesOf(const TSimpleMolecule* Molecule);
