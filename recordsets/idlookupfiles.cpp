/*
 * Gathers the upper-cased identifier values of a database into a text file and an offset file per
 * field, then sorts the entries and writes their order. TLookupBuild owns the output files and
 * takes entries either one by one from an open database or in bulk from data files read by
 * TParallelFiles. Both routes append in record order, because an entry's number is its place in
 * that sequence. Finish must come last, since the sorting reads back what was appended.
 */
#include "recordsets/idlookupfiles.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/filehelpers.h"
#include "core/readfast.h"
#include "engine/dbmanager.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "recordsets/catalogue.h"

namespace {

constexpr std::array<const char*, 3> kLookupFields = {"CompoundID", "CompoundOld", "CAS_Registry"};

// The upper-cased values of the fields present, read from one data file: per field the values one
// after another and their lengths.
struct TFileEntries {
  // The values carry no separators, so the lengths alone tell where one ends and the next begins.
  std::vector<std::string> Values;
  std::vector<std::vector<uint32_t>> Lengths;
};

// The values of one field gathered on disk, entry by entry.
struct TLookupField {
  int32_t Index = 0;  // in the field table
  // Points into the record content of the database and is not owned here. AddEntry sees the values
  // of the record read last.
  TSingleEntry* Value = nullptr;
  std::unique_ptr<TOutputFile> Text, Addr, Enum;
  // The number of text bytes written so far, which is also the last number in the address file.
  int32_t Offset = 0;
};

class TLookupBuild {
 public:
  TLookupBuild(const AnsiString& Base, TDBManager& DB, const TDisplayRecCancelEvent& Progress)
      : FProgress(Progress) {
    RequireExportAccess(DB);
    for (int32_t i = 0; i < static_cast<int32_t>(kLookupFields.size()); ++i)
      if (TSingleEntry* value = DB.FOneEntry->ContentFromName(kLookupFields[i]))
        FFields.push_back({i, value, nullptr, nullptr, nullptr, 0});
    if (FFields.empty())
      throw EInOutError(
          Format("The database \"%s\" has no field CompoundID, CompoundOld or CAS_Registry.", DB.FullName()));
    for (TLookupField& f : FFields) {
      const AnsiString stem = Base + "_" + kLookupFields[static_cast<size_t>(f.Index)];
      f.Text = std::make_unique<TOutputFile>(stem + ".text");
      f.Addr = std::make_unique<TOutputFile>(stem + ".addr");
      f.Enum = std::make_unique<TOutputFile>(stem + ".enum");
      // The leading 0 is the start of entry 0, so entry i spans the numbers i and i + 1.
      f.Addr->WriteValue<int32_t>(0);
    }
  }

  // Appends the values the record content holds now (Read) or empty ones.
  void AddEntry(bool Read) {
    for (TLookupField& f : FFields) {
      const AnsiString value = Read ? AnsiUpperCase(TextLineValue(f.Value)) : AnsiString();
      // The test comes before the write and subtracts in 64 bits, so the 32-bit offset cannot
      // overflow when the size is added.
      if (f.Offset > INT32_MAX - static_cast<int64_t>(value.size()))
        throw EInOutError(Format("The file \"%s\" would exceed 2 GB.", f.Text->FileName()));
      f.Text->Write(value);
      f.Offset += static_cast<int32_t>(value.size());
      f.Addr->WriteValue(f.Offset);
    }
  }

  // The names of the fields present, in table order.
  std::vector<const char*> FieldNames() const {
    std::vector<const char*> names;
    for (const TLookupField& f : FFields) names.push_back(kLookupFields[static_cast<size_t>(f.Index)]);
    return names;
  }

  // Appends the entries of a data file read apart.
  void AddEntries(const TFileEntries& Entries) {
    // Index i means the same field on both sides, because the reader was given the names from
    // FieldNames, which follow the order of FFields.
    for (size_t i = 0; i < FFields.size(); ++i) {
      TLookupField& f = FFields[i];
      const std::string& values = Entries.Values[i];
      if (f.Offset > INT32_MAX - static_cast<int64_t>(values.size()))
        throw EInOutError(Format("The file \"%s\" would exceed 2 GB.", f.Text->FileName()));
      f.Text->Write(values);
      for (const uint32_t length : Entries.Lengths[i]) {
        // Turns lengths into running ends: from offset 10, lengths 3, 0 and 5 write 13, 13 and 18.
        // An empty value repeats the end before it.
        f.Offset += static_cast<int32_t>(length);
        f.Addr->WriteValue(f.Offset);
      }
    }
  }

  bool Report(int32_t Total, int32_t Current) {
    bool cancelled = false;
    if (FProgress) FProgress(nullptr, Total, Current, cancelled);
    return cancelled;
  }

  // Orders and writes each field; after a cancel while reading, only the first.
  void Finish(bool CollectCancelled) {
    for (TLookupField& f : FFields) {
      WriteOrder(f);
      // All three files are finished before the first is committed, so an error raised while
      // finishing one leaves none of the three committed.
      for (TOutputFile* file : {f.Text.get(), f.Addr.get(), f.Enum.get()}) file->Finish();
      f.Text->Commit();
      f.Addr->Commit();
      f.Enum->Commit();
      // The cancel is asked for after the commits, so the field just ordered is complete on disk
      // and the later ones are not committed.
      if (Report(3, f.Index + 1) || CollectCancelled) break;
    }
  }

 private:
  // The entries sorted by value, eight bytes at a time: by the bytes at Offset as one number and how
  // many of them the value has, then the entries that agree there and go on by the next eight.
  struct TKey {
    uint64_t Chunk;
    int32_t Entry;
    uint8_t Length;
  };
  static void SortFrom(std::vector<TKey>& Keys, size_t Begin, size_t End, size_t Offset,
                       const std::string& Text, const std::vector<int32_t>& Addr) {
    for (size_t i = Begin; i < End; ++i) {
      TKey& k = Keys[i];
      const auto start = static_cast<size_t>(Addr[static_cast<size_t>(k.Entry)]) + Offset;
      const auto stop = static_cast<size_t>(Addr[static_cast<size_t>(k.Entry) + 1]);
      // A value of 10 bytes gives 8 at offset 0, 2 at offset 8 and none from offset 16.
      const size_t length = start < stop ? std::min<size_t>(8, stop - start) : 0;
      std::array<uint8_t, 8> bytes{};
      if (length > 0) std::memcpy(bytes.data(), Text.data() + start, length);
      uint64_t chunk = 0;
      // The first byte becomes the highest, so comparing the numbers compares the bytes as
      // unsigned codes from left to right. "AB" gives 0x4142 followed by six zero bytes, which is
      // below "ABC".
      for (const uint8_t b : bytes) chunk = (chunk << 8) | b;
      k.Chunk = chunk;
      k.Length = static_cast<uint8_t>(length);
    }
    // The length settles ties that the zero padding makes: a value that ends sorts before one that
    // goes on with real zero bytes. Entries with identical values compare equal and end up in no
    // promised order.
    const auto less = [](const TKey& a, const TKey& b) {
      return a.Chunk != b.Chunk ? a.Chunk < b.Chunk : a.Length < b.Length;
    };
    std::sort(Keys.begin() + static_cast<std::ptrdiff_t>(Begin),
              Keys.begin() + static_cast<std::ptrdiff_t>(End), less);
    for (size_t i = Begin; i < End;) {
      size_t j = i + 1;
      while (j < End && Keys[j].Chunk == Keys[i].Chunk && Keys[j].Length == Keys[i].Length) ++j;
      // Entries that agree with fewer than 8 bytes have ended and are identical. With 8 bytes they
      // may still differ further on, and since the length drops below 8 at the end of the values,
      // the recursion stops even for duplicates.
      if (j - i > 1 && Keys[i].Length == 8) SortFrom(Keys, i, j, Offset + 8, Text, Addr);
      i = j;
    }
  }

  static void WriteOrder(TLookupField& f) {
    const std::string text = f.Text->ReadBack();
    const std::string addrBytes = f.Addr->ReadBack();
    std::vector<int32_t> addr(addrBytes.size() / 4);
    std::memcpy(addr.data(), addrBytes.data(), addr.size() * 4);
    // There is one address more than there are entries. The 0 written at the start keeps this
    // subtraction from wrapping when no entry was added.
    std::vector<TKey> keys(addr.size() - 1);
    for (size_t i = 0; i < keys.size(); ++i) keys[i].Entry = static_cast<int32_t>(i);
    SortFrom(keys, 0, keys.size(), 0, text, addr);
    std::vector<int32_t> order(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].Entry;
    f.Enum->Write(order.data(), order.size() * 4);
  }

  TDisplayRecCancelEvent FProgress;
  std::vector<TLookupField> FFields;
};

}  // namespace

void BuildIDLookupFiles(TDBManager& DB, const TDisplayRecCancelEvent& Progress) {
  TLookupBuild build(RemoveFileExt(DB.FullName()), DB, Progress);
  const int32_t total = DB.NTotalPhysical();
  bool cancelled = false;
  for (int32_t n = 1; n <= total && !cancelled; ++n) {
    build.AddEntry(DB.ReadEntry(n));
    // With 2,500 records the reports are (2, 1) and (2, 2). A database of fewer than 1,000 records
    // makes no report here and so cannot be cancelled while reading.
    if (n % 1000 == 0) cancelled = build.Report(total / 1000, n / 1000);
  }
  build.Finish(cancelled);
}

namespace {

// The entries of data file Name: a record content of its own reads it, so that files are read on
// several threads at once; a record that cannot be read ends the file.
TFileEntries ReadFileEntries(const AnsiString& Name, TFullDBContent* Content,
                             const std::vector<const char*>& Fields) {
  TFullEntryContent record(Content, nullptr, 0, 0);
  std::vector<TSingleEntry*> values;
  // These pointers lead into the local record, so they stay usable for the whole scan and give the
  // values of the record read last.
  for (const char* field : Fields) values.push_back(record.ContentFromName(field));
  TFileEntries entries;
  entries.Values.resize(Fields.size());
  entries.Lengths.resize(Fields.size());
  TReadFast reader;
  ScanDataFile(Name, record, reader, [&](int32_t) {
    for (size_t i = 0; i < values.size(); ++i) {
      const AnsiString value = AnsiUpperCase(TextLineValue(values[i]));
      entries.Values[i] += value;
      entries.Lengths[i].push_back(static_cast<uint32_t>(value.size()));
    }
    return true;
  });
  return entries;
}

// Data files read by worker threads, handed out in file order.
class TParallelFiles {
 public:
  TParallelFiles(const AnsiString& Base, int32_t Files, TFullDBContent* Content,
                 std::vector<const char*> Fields)
      : FResults(static_cast<size_t>(Files)) {
    // hardware_concurrency may return 0 when the number is unknown; the clamp then still gives one
    // worker. No more threads start than there are files.
    const auto workers = std::clamp<unsigned>(std::thread::hardware_concurrency(), 1, 8);
    for (unsigned w = 0; w < std::min<unsigned>(workers, static_cast<unsigned>(Files)); ++w)
      FWorkers.emplace_back([this, Base, Files, Content, Fields] {
        // The atomic increment gives a file number to one worker only. The stop flag is looked at
        // between files, so a file already begun is read to its end.
        for (int32_t k = FNext++; k < Files && !FStop; k = FNext++) {
          TResult result;
          try {
            result.Entries = ReadFileEntries(CatalogueDataFile(Base, k), Content, Fields);
          } catch (...) {
            // An exception leaving a thread function would end the program, so it is stored with
            // the result and raised again in Take.
            result.Error = std::current_exception();
          }
          // The lock is taken after the reading, so workers hold it just long enough to store a
          // result.
          const std::lock_guard<std::mutex> guard(FLock);
          FResults[static_cast<size_t>(k)] = std::move(result);
          FReady.notify_all();
        }
      });
  }
  // A std::thread destroyed while joinable ends the program, and the workers use the members of
  // this object, so all are joined before any member goes.
  ~TParallelFiles() {
    FStop = true;
    for (std::thread& w : FWorkers) w.join();
  }
  TParallelFiles(const TParallelFiles&) = delete;
  TParallelFiles& operator=(const TParallelFiles&) = delete;

  // The entries of data file k, once read.
  TFileEntries Take(int32_t k) {
    std::unique_lock<std::mutex> lock(FLock);
    std::optional<TResult>& slot = FResults[static_cast<size_t>(k)];
    // Files may be finished in any order; the wait is for this one. A number may be taken once, as
    // the slot is emptied below and a second call would wait for ever.
    FReady.wait(lock, [&slot] { return slot.has_value(); });
    TResult result = std::move(*slot);
    slot.reset();
    if (result.Error) std::rethrow_exception(result.Error);
    return std::move(result.Entries);
  }

 private:
  struct TResult {
    TFileEntries Entries;
    std::exception_ptr Error;
  };
  std::mutex FLock;
  std::condition_variable FReady;
  std::vector<std::optional<TResult>> FResults;
  std::atomic<int32_t> FNext{0};
  std::atomic<bool> FStop{false};
  std::vector<std::thread> FWorkers;
};

}  // namespace

void BuildFileIDLookupFiles(const AnsiString& Path, const TDisplayRecCancelEvent& Progress) {
  const AnsiString base = RemoveFileExt(Path);
  const int32_t files = CountDataFiles(base);
  const std::unique_ptr<TDBManager> db = OpenDefinition(base);
  TLookupBuild build(base, *db, Progress);
  bool cancelled = false;
  {
    // The workers share the database's content definition, so they must be gone before db is. The
    // inner block joins them, also after a cancel or an exception, before the ordering starts.
    TParallelFiles reading(base, files, db->FDBContent.get(), build.FieldNames());
    for (int32_t k = 0; k < files && !cancelled; ++k) {
      // Taking the files by ascending number keeps the entries in record order, whichever worker
      // finishes first.
      build.AddEntries(reading.Take(k));
      cancelled = build.Report(files, k);
    }
  }
  build.Finish(cancelled);
}
