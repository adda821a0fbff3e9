/*
 * Reads long lists of records over several threads while the caller still receives the results in
 * list order. TRecordWalk cuts a list into batches; TBatchReader fills one batch, its threads
 * drawing chunks from a shared counter, and a take callback puts what the pass needs into slot J.
 * The threads have joined before the use callback visits the same slots on the calling thread, so
 * the slots need no lock. Structure passes try a record's stored bytes first and decode the whole
 * record when those do not serve. TBulkReader reads singly; the remaining functions supply
 * structure keys, ordering, range splitting and the scan window.
 */
#include "engine/bulkreads.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <thread>

#include "core/int32list.h"
#include "core/undef.h"
#include "engine/enginestrings.h"
#include "engine/storedstructurehead.h"
#include "molecule/molrecord.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

TBulkReader::TBulkReader(const TDBManager& DB, bool IsOpen)
    : FDB(DB), FContent(DB.FDBContent.get(), DB.FAllList, 0, 0), FIsOpen(IsOpen) {}

TBulkReader::~TBulkReader() {
  if (FLast >= 0) FileClose(FFile);
}

// Record numbers start at 1. The result points to the reader's own buffer, which the next call
// overwrites, so a caller copies what it wants to keep.
TFullEntryContent* TBulkReader::Read(int32_t EN) {
  if (EN < 1 || EN > FDB.NTotalPhysical()) return nullptr;
  return FDB.ReadQuickEntryInExternal(&FContent, FFile, EN, FLast, FIsOpen, 0) ? &FContent : nullptr;
}

TSimpleMolecule* TBulkReader::Structure() const {
  return StructureOf(FContent);
}

TSimpleMolecule* StructureOf(const TFullEntryContent& Content) {
  TSingleEntry* value = Content.GetEntryContent(0);
  return value ? value->FMolecule.get() : nullptr;
}

namespace {

constexpr unsigned MaxHelpers = 31;
// ForEachRange stays on the calling thread below two such parts, that is below 32768 items.
constexpr size_t RangePart = 16384;
// Records a reading thread takes at a time.
constexpr size_t ChunkSize = 512;

// The threads beside the calling one that a pass of N items, parts of Part, may take.
size_t HelpersFor(size_t N, size_t Part) {
  // hardware_concurrency may answer 0 for unknown, which gives no helpers. With 8 cores a large
  // enough pass gets 7 helpers beside the calling thread; with 64 cores the clamp holds it to 31.
  const unsigned cores = std::thread::hardware_concurrency();
  return N >= 2 * Part ? std::clamp(cores > 0 ? cores - 1 : 0u, 0u, MaxHelpers) : 0;
}

}  // namespace

TBatchReader::TReader::TReader(const TDBManager& DB) : Content(DB.FDBContent.get(), DB.FAllList, 0, 0) {}

TBatchReader::TReader::~TReader() {
  if (Last >= 0) FileClose(File);
}

// Each thread gets a reader of its own, since buffer, file handle and read-ahead change with every
// read. With a paired database each reader also owns a second one for that database, so both sides
// of a pair are read on one thread.
TBatchReader::TBatchReader(const TDBManager& DB, size_t Threads, const TDBManager* Paired)
    : FDB(DB), FPaired(Paired) {
  for (size_t r = 0; r < std::max<size_t>(Threads, 1); ++r) {
    FReaders.push_back(std::make_unique<TReader>(DB));
    if (Paired) FReaders.back()->Paired = std::make_unique<TReader>(*Paired);
  }
}

size_t TBatchReader::ThreadsFor(size_t Count, size_t Batch) {
  return HelpersFor(Count, Batch) + 1;
}

void TBatchReader::Read(const int32_t* Records, size_t Count, const TReadOne& ReadOne,
                        std::vector<uint8_t>& Read, const int32_t* PairedRecords) {
  // Every slot starts as unread; a number out of range, a refused read or an exception leaves its
  // 0 in place.
  Read.assign(Count, 0);
  const int32_t total = FDB.NTotalPhysical();
  // The threads take chunks in turn, so that a thread the system holds back delays only its chunk.
  std::atomic<size_t> next{0};
  const auto work = [&](size_t R) {
    TReader& reader = *FReaders[R];
    // fetch_add hands out each start once, so no two threads touch the same slot. A Count of 1200
    // gives the chunks 0 to 511, 512 to 1023 and 1024 to 1199.
    for (size_t a = next.fetch_add(ChunkSize); a < Count; a = next.fetch_add(ChunkSize)) {
      const size_t b = std::min(Count, a + ChunkSize);
      // The read-ahead passes only forwards: a chunk out of order is read record by record.
      const auto expect = [&](TReader& Reader, const int32_t* List) {
        // With less_equal the test holds only for strictly ascending numbers: a repeated record
        // counts as out of order and turns the read-ahead off for this chunk.
        if (std::is_sorted(List + a, List + b, std::less_equal<>()))
          Reader.Ahead.Expect(List + a, b - a);
        else
          Reader.Ahead.Expect(nullptr, 0);
      };
      expect(reader, Records);
      if (PairedRecords && reader.Paired) expect(*reader.Paired, PairedRecords);
      for (size_t j = a; j < b; ++j) {
        const int32_t en = Records[j];
        if (en < 1 || en > total) continue;
        // An exception leaving a thread's function would end the program, so a record that throws
        // is reported as unread instead.
        try {
          Read[j] = ReadOne(reader, en, j) ? 1 : 0;
        } catch (...) {
        }
      }
      FDB.FRecordReads += reader.Reads;
      reader.Reads = 0;
      if (FPaired && reader.Paired) {
        FPaired->FRecordReads += reader.Paired->Reads;
        reader.Paired->Reads = 0;
      }
    }
  };
  // Declared after the counter and the lambda that the threads use, the pool is destroyed first
  // and joins them. Read therefore returns only when the whole batch is filled.
  std::vector<std::jthread> pool;
  for (size_t r = 0; r + 1 < FReaders.size(); ++r) pool.emplace_back(work, r);
  work(FReaders.size() - 1);
}

TRecordWalk::TRecordWalk(const TDBManager& DB, bool IsOpen, size_t Batch)
    : FDB(DB), FIsOpen(IsOpen), FBatch(std::max<size_t>(Batch, 1)) {}

// P counts through the whole list, J within the batch. With batches of 32768, record P = 40000
// lies in the second batch at J = 7232. Slots are reused by the next batch, so Use must finish
// with slot J before it returns. An empty list gives true without a call of Use.
bool TRecordWalk::Walk(const std::vector<int32_t>& Records, const TReadAt& ReadOne, const TUse& Use,
                       const TDBManager* Paired, const std::vector<int32_t>* PairedRecords) const {
  TBatchReader batch(FDB, TBatchReader::ThreadsFor(Records.size(), FBatch), Paired);
  std::vector<uint8_t> read;
  for (size_t first = 0; first < Records.size(); first += FBatch) {
    const size_t count = std::min(FBatch, Records.size() - first);
    batch.Read(
        Records.data() + first, count,
        [&](TBatchReader::TReader& Reader, int32_t EN, size_t J) {
          return ReadOne(Reader, EN, first + J, J);
        },
        read, PairedRecords ? PairedRecords->data() + first : nullptr);
    for (size_t j = 0; j < count; ++j)
      if (!Use(first + j, j, read[j] != 0)) return false;
  }
  return true;
}

bool TRecordWalk::Run(const std::vector<int32_t>& Records, const TTake& Take, const TUse& Use) const {
  return Walk(
      Records,
      [&](TBatchReader::TReader& Reader, int32_t EN, size_t, size_t J) {
        if (!Reader.Ahead.Read(FDB, Reader.Content, Reader.File, EN, Reader.Last, FIsOpen, 0, true,
                               &Reader.Reads))
          return false;
        Take(Reader.Content, J);
        return true;
      },
      Use);
}

bool TRecordWalk::RunPairs(const TDBManager& Paired, const std::vector<int32_t>& Records,
                           const std::vector<int32_t>& PairedRecords, const TTakePair& Take,
                           const TUse& Use) const {
  // Position P pairs the two lists, so lists of different length are refused before anything is
  // read.
  if (PairedRecords.size() != Records.size()) return false;
  return Walk(
      Records,
      [&](TBatchReader::TReader& Reader, int32_t EN, size_t P, size_t J) {
        TBatchReader::TReader& other = *Reader.Paired;
        const int32_t pairedEN = PairedRecords[P];
        // TBatchReader checks the range of EN alone, so the paired number is checked here. The
        // pair counts as read only when both records were.
        if (pairedEN < 1 || pairedEN > Paired.NTotalPhysical() ||
            !Reader.Ahead.Read(FDB, Reader.Content, Reader.File, EN, Reader.Last, FIsOpen, 0, true,
                               &Reader.Reads) ||
            !other.Ahead.Read(Paired, other.Content, other.File, pairedEN, other.Last, FIsOpen, 0, true,
                              &other.Reads))
          return false;
        Take(Reader.Content, other.Content, J);
        return true;
      },
      Use, &Paired, &PairedRecords);
}

bool TRecordWalk::RunStructures(const std::vector<int32_t>& Records, const TTakeStructure& Take,
                                const TUse& Use) const {
  return RunStored(
      Records,
      [&](TBatchReader::TReader& Reader, const uint8_t* Bytes, int32_t Size, size_t J) {
        TStructureView view;
        if (!StructureViewOfBytes(Reader.Content, Bytes, Size, Reader.Codes, view)) return false;
        Take(view, J);
        return true;
      },
      [&](TFullEntryContent& Content, size_t J) { Take(StructureViewOf(Content), J); }, Use);
}

// TakeStored gets the raw bytes first and may decline them by returning false; the record is then
// decoded whole and handed to Take. Exactly one of the two must fill slot J for a record reported
// as read.
bool TRecordWalk::RunStored(const std::vector<int32_t>& Records, const TTakeStored& TakeStored,
                            const TTake& Take, const TUse& Use) const {
  return Walk(
      Records,
      [&](TBatchReader::TReader& Reader, int32_t EN, size_t, size_t J) {
        int32_t size = 0;
        const uint8_t* bytes = Reader.Ahead.Bytes(FDB, Reader.File, EN, Reader.Last, 0, size);
        if (bytes && TakeStored(Reader, bytes, size, J)) {
          // Bytes is given no counter, so a record served from its bytes is counted here; one that
          // falls through is counted by Read.
          ++Reader.Reads;
          return true;
        }
        if (!Reader.Ahead.Read(FDB, Reader.Content, Reader.File, EN, Reader.Last, FIsOpen, 0, true,
                               &Reader.Reads))
          return false;
        Take(Reader.Content, J);
        return true;
      },
      Use);
}

bool StructureViewOfBytes(const TFullEntryContent& Layout, const uint8_t* Record, int32_t Size,
                          TVirtArray& Scratch, TStructureView& View) {
  const TSingleEntry* field = Layout.Count() > 0 ? Layout.GetEntryContent(0) : nullptr;
  // The bytes can be read without a full decode only if the first field is a single structure kept
  // in table 0 and the record is not read in its old form.
  if (!field || field->FFieldType != ftv::Structure || field->IsArrayValue() || field->FTableIndex != 0 ||
      field->FOldVersionRead == 1 || Size < 6)
    return false;
  int32_t length = -1;
  std::memcpy(&length, Record, 4);
  // The length word counts what follows it: a record of 104 bytes must state 100. Any other value
  // sends the caller to the full decode.
  if (length != Size - 4 || length > MaxRecordLength) return false;
  View = {};
  TStoredStructureHead head;
  if (!ReadStoredStructureHead(Record + 4, Record + Size, head)) return false;
  // Version 0 is a record without a structure. It succeeds with an empty view, so no second, full
  // read is spent on it.
  if (head.Version() == 0) return true;
  const uint8_t* key = head.Key;
  float weight = 0;
  std::memcpy(&weight, key + InChIKeyLength, 4);
  if (key[0] != 0) {
    std::memcpy(View.Key.data(), key, 8);
    std::memcpy(View.KeyStart.data(), key, View.KeyStart.size());
  }
  std::memcpy(View.Key.data() + 8, &weight, 4);
  // The codes are copied into Scratch, and the view points there: the next record taken with the
  // same Scratch replaces them. Without codes the pointer stays nil, as FragmentCodesOf has it.
  if (head.Codes > 0) {
    Scratch.ReDim(head.Codes);
    std::memcpy(Scratch.Memory(), head.CodeBytes, Scratch.MemSize());
    View.Codes = &Scratch;
  }
  return true;
}

TStructureView StructureViewOf(const TFullEntryContent& Content) {
  TStructureView view;
  const TSimpleMolecule* structure = StructureOf(Content);
  if (!structure) return view;
  view.Key = StructureKeyOf(*structure);
  const std::string_view text = structure->inChIKeyView();
  if (!text.empty())
    std::memcpy(view.KeyStart.data(), text.data(), std::min(text.size(), view.KeyStart.size()));
  view.Codes = FragmentCodesOf(structure);
  return view;
}

// The bounds N * r / parts meet without gap or overlap: 10 items in 4 parts give 0-2, 2-5, 5-7 and
// 7-10, each To excluded. The calling thread takes the last part, and the pool joins the others
// before the return. With N = 0, Work is called once with an empty range.
void ForEachRange(size_t N, const std::function<void(size_t From, size_t To)>& Work) {
  const size_t parts = HelpersFor(N, RangePart) + 1;
  std::vector<std::jthread> pool;
  for (size_t r = 0; r + 1 < parts; ++r) pool.emplace_back(Work, N * r / parts, N * (r + 1) / parts);
  Work(N * (parts - 1) / parts, N);
}

std::vector<uint32_t> DescendingOrder(const std::vector<float>& Values) {
  // A stable radix sort of keys that order as the values do: a million similarities sort in three
  // passes instead of a comparison sort's twenty.
  const size_t n = Values.size();
  std::vector<uint32_t> keys(n);
  for (size_t q = 0; q < n; ++q) {
    // 1.0 has the bits 3F800000 and gets the key 407FFFFF; 0.5 gets 40FFFFFF and so sorts after
    // it. Undefined values take FFFFFFFF, above the FF800000 of minus infinity.
    float x = Values[q];
    if (IsUndefReal(x) || std::isnan(x)) {
      keys[q] = 0xFFFFFFFFu;
      continue;
    }
    if (x == 0.0f) x = 0.0f;  // -0 equals +0
    const auto bits = std::bit_cast<uint32_t>(x);
    // Bits that ascend with the value, inverted: the highest value has the lowest key.
    keys[q] = ~((bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u);
  }
  std::vector<uint32_t> order(n), next(n);
  for (size_t q = 0; q < n; ++q) order[q] = static_cast<uint32_t>(q);
  constexpr int Bits = 11;
  constexpr uint32_t Mask = (1u << Bits) - 1;
  std::vector<size_t> start(Mask + 2);
  for (int shift = 0; shift < 32; shift += Bits) {
    std::fill(start.begin(), start.end(), 0);
    // Counting digit d in slot d + 1 makes start[d], once summed, the number of keys with a
    // smaller digit, which is the first place for d.
    for (const uint32_t k : keys) ++start[((k >> shift) & Mask) + 1];
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    // Going through the order of the previous pass keeps equal digits in that order; the three
    // passes, over bits 0, 11 and 22 upwards, depend on it.
    for (const uint32_t q : order) next[start[(keys[q] >> shift) & Mask]++] = q;
    order.swap(next);
  }
  return order;
}

// Makes a copy that outlives the view, whose codes last only until the thread's next record. Codes
// left from an earlier record may remain in the array, so HasCodes decides whether they count.
void TStructureHead::TakeFrom(const TStructureView& View) {
  Key = View.Key;
  HasCodes = View.Codes != nullptr;
  if (!HasCodes) return;
  Codes.ReDim(View.Codes->MaxIndex());
  std::memcpy(Codes.Memory(), View.Codes->Memory(), View.Codes->MemSize());
}

TScanWindow::TScanWindow(const TDBManager& DB, bool Show, int32_t Total) : FTotal(Total) {
  // Without a window Step answers false, so a pass that shows nothing cannot be cancelled. FWindow
  // is declared after FDisabled and is therefore destroyed first, before the main window is
  // enabled again.
  if (!Show || !EngineHasMainWindow()) return;
  FDisabled = std::make_unique<TMainWindowDisabled>();
  FWindow = ShowEngineCount(nullptr, Format(GetResString(sDatabaseScanned), DB.DatabaseName()));
}

bool TScanWindow::Step(int32_t Current) {
  return FWindow && FWindow->Progress(FTotal, Current);
}

void TScanWindow::SetCaption(const AnsiString& Caption) {
  if (FWindow) FWindow->SetCaption(Caption);
}

// Repeated numbers in List are kept, so the result has as many items as the list.
std::vector<int32_t> AscendingRecords(const TDBManager& DB, const TInt32List* List) {
  std::vector<int32_t> records;
  if (List) {
    records.reserve(static_cast<size_t>(List->Count()));
    for (int32_t i = 0; i < List->Count(); ++i) records.push_back(List->getAsLongint(i));
    std::sort(records.begin(), records.end());
  } else {
    const int32_t n = DB.NTotalPhysical();
    records.reserve(static_cast<size_t>(std::max(n, 0)));
    for (int32_t r = 1; r <= n; ++r) records.push_back(r);
  }
  return records;
}

std::array<uint8_t, 12> StructureKeyOf(const TSimpleMolecule& Molecule) {
  std::array<uint8_t, 12> key{};
  const int32_t codes[2] = {Molecule.UnC1(), Molecule.UnC2()};
  // Two zero codes mean that the molecule has none, and the start of the InChIKey takes their
  // place; with neither, the first 8 bytes stay zero.
  if (codes[0] != 0 || codes[1] != 0) {
    std::memcpy(key.data(), codes, 8);
  } else {
    const std::string_view text = Molecule.inChIKeyView();
    if (!text.empty()) std::memcpy(key.data(), text.data(), std::min<size_t>(text.size(), 8));
  }
  const float weight = Molecule.MolWeight();
  std::memcpy(key.data() + 8, &weight, 4);
  return key;
}

const TVirtArray* FragmentCodesOf(const TSimpleMolecule* Molecule) {
  if (!Molecule) return nullptr;
  const TVirtArray* codes = Molecule->FragmentCodeList();
  return codes && codes->MaxIndex() > 0 ? codes : nullptr;
}
