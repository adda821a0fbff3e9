#pragma once
// What the engine's bulk searches and collections share. Records are read in ascending physical
// order into a record buffer of their own (the shared buffer may hold a record being edited in the
// window), keeping one data file open; the scan window shows only when the program has a main
// window, which stays disabled while it shows; both are released however the operation ends.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/virtarray.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "engine/readahead.h"

class TSimpleMolecule;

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

// What a pass over structures takes of a record: as TBulkReader gives it, decoded IsOpen false.
struct TStructureView {
  std::array<uint8_t, 12> Key{};       // StructureKeyOf the structure; zeros without one
  std::array<uint8_t, 12> KeyStart{};  // the first 12 bytes of its InChIKey; zeros without one
  const TVirtArray* Codes = nullptr;   // its fragment-code items (FragmentCodesOf)
};

// Reads batches of records over several threads: each thread chunks of the batch in turn, read
// ahead in blocks through a data file of its own.
class TBatchReader {
 public:
  // One thread's record buffer, read-ahead, open data file and code array.
  struct TReader {
    explicit TReader(const TDBManager& DB);
    ~TReader();
    TReader(const TReader&) = delete;
    TReader& operator=(const TReader&) = delete;
    TFullEntryContent Content;
    TQuickReadAhead Ahead;
    int File = -1;
    int32_t Last = -1;
    TVirtArray Codes{0, 8};
    // Record reads not yet added to the database's count (added after each chunk).
    int64_t Reads = 0;
  };
  // Reads record EN, J of the batch, through Reader; true when it was read.
  using TReadOne = std::function<bool(TReader& Reader, int32_t EN, size_t J)>;

  // Threads: 1 reads on the calling thread alone.
  TBatchReader(const TDBManager& DB, size_t Threads);
  // The threads a pass of Count records read in batches of Batch may take.
  static size_t ThreadsFor(size_t Count, size_t Batch);
  // Reads Records[0 .. Count - 1] (in blocks where they ascend): Read[J] is ReadOne's answer, 0 for a number
  // that is no record of the database.
  void Read(const int32_t* Records, size_t Count, const TReadOne& ReadOne, std::vector<uint8_t>& Read);

 private:
  const TDBManager& FDB;
  std::vector<std::unique_ptr<TReader>> FReaders;
};

// A pass over a long list of records, read as TBulkReader reads them: a batch at a time by several
// threads (TBatchReader), each into a record buffer of its own. What a
// pass needs of each record is taken on the thread that read it; the pass then uses it in the list's
// order on the calling thread, so that its results and their order are those of a plain loop.
class TRecordWalk {
 public:
  static constexpr size_t DefaultBatch = 32768;
  // Record J of the current batch was read into Content (on the thread that read it).
  using TTake = std::function<void(TFullEntryContent& Content, size_t J)>;
  // The structure of record J of the current batch (on the thread that read it; the view's codes
  // last until the thread reads its next record).
  using TTakeStructure = std::function<void(const TStructureView& View, size_t J)>;
  // Record P of the list, J of its batch, in the list's order; Read false when it could not be read.
  // False stops the walk.
  using TUse = std::function<bool(size_t P, size_t J, bool Read)>;

  // A list shorter than two batches is read by the calling thread alone.
  TRecordWalk(const TDBManager& DB, bool IsOpen, size_t Batch = DefaultBatch);
  size_t Batch() const { return FBatch; }
  // Walks Records (ascending), each decoded whole; false when Use stopped it.
  bool Run(const std::vector<int32_t>& Records, const TTake& Take, const TUse& Use) const;
  // Walks Records (ascending) for their structures alone: a record of the current form is decoded
  // only as far as its structure's fragment codes, any other one whole.
  bool RunStructures(const std::vector<int32_t>& Records, const TTakeStructure& Take, const TUse& Use) const;

 private:
  bool Walk(const std::vector<int32_t>& Records, const TBatchReader::TReadOne& ReadOne,
            const TUse& Use) const;

  const TDBManager& FDB;
  bool FIsOpen;
  size_t FBatch;
};

// The structure view of a record's stored bytes (its length word first) when its first field is a
// structure stored in the current record form (data version 1033 on) or empty; false otherwise.
// Codes then points into Scratch.
bool StructureViewOfBytes(const TFullEntryContent& Layout, const uint8_t* Record, int32_t Size,
                          TVirtArray& Scratch, TStructureView& View);
// The structure view of a decoded record.
TStructureView StructureViewOf(const TFullEntryContent& Content);

// Work(From, To) over parts of 0 .. N - 1, on several threads when N is large; each part must only
// write what is its own.
void ForEachRange(size_t N, const std::function<void(size_t From, size_t To)>& Work);

// The positions of Values ordered by value, highest first, undefined ones (UndefReal, NaN) last;
// equal values keep their order.
std::vector<uint32_t> DescendingOrder(const std::vector<float>& Values);

// What a structure gives the diversity and code passes: its structure key and fragment codes.
struct TStructureHead {
  std::array<uint8_t, 12> Key{};
  TVirtArray Codes{0, 8};
  bool HasCodes = false;
  void TakeFrom(const TStructureView& View);
  const TVirtArray* CodesOrNil() const { return HasCodes ? &Codes : nullptr; }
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
  // The window's caption becomes Caption (while a pass ends its work without counting).
  void SetCaption(const AnsiString& Caption);
  bool Shown() const { return FWindow != nullptr; }
  TEngineCountWindow* Window() const { return FWindow.get(); }

 private:
  std::unique_ptr<TMainWindowDisabled> FDisabled;
  std::unique_ptr<TEngineCountWindow> FWindow;
  int32_t FTotal;
};

// The structure of a record read into Content; nil when it has none.
TSimpleMolecule* StructureOf(const TFullEntryContent& Content);
// The record numbers of List (nil: every record) in ascending order.
std::vector<int32_t> AscendingRecords(const TDBManager& DB, const TInt32List* List);
// The 12-byte structure key: the molecule's two structure codes (in records of the current format,
// which keep the InChIKey in their place, the key's first eight characters) and its weight.
std::array<uint8_t, 12> StructureKeyOf(const TSimpleMolecule& Molecule);
// The molecule's fragment-code items; nil when it has none.
const TVirtArray* FragmentCodesOf(const TSimpleMolecule* Molecule);
