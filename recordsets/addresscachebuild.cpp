/*
 * Scans the data files one after another, collecting the end address of each record while the
 * index manager takes in the same record from the definition's single entry. Only after the whole
 * pass are the appended index entries put in order and the two files written. The cache holds a
 * magic number, the start time, the maxima, and then for each data file a count, an item size and
 * its addresses. The engine reaches this through the hook that the registration installs.
 */
#include "recordsets/addresscachebuild.h"

#include <memory>
#include <vector>

#include "core/filehelpers.h"
#include "core/readfast.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "engine/enginewindows.h"
#include "engine/indexmanager.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "recordsets/catalogue.h"

namespace {

constexpr int32_t CacheMagic = 0x2B1BA743;
constexpr int32_t ItemSize = 4;

void Put(TStream& S, const void* Data, int64_t Count) {
  if (S.Write(Data, Count) != Count) throw EWriteError("short write");
}

// The addresses of one data file: 0, then the end of each record read. A record that cannot be read
// ends the file there: its addresses then stop short of the file's size, and the open that finds
// them so scans the file and offers its repair.
std::vector<int32_t> ReadDataFile(const AnsiString& Name, TDBManager& DB, TIndexManager& Index,
                                  TReadFast& Reader) {
  // Records of 100 and 50 bytes give 0, 100, 150: one address more than records, and an empty file
  // still gives the 0.
  std::vector<int32_t> addresses{0};
  int64_t offset = 0;
  ScanDataFile(Name, *DB.FOneEntry, Reader, [&](int32_t Bytes) {
    // Addresses are stored in 32 bits, so a record that would end past INT32_MAX gets none.
    if (offset + Bytes > INT32_MAX) return false;
    offset += Bytes;
    addresses.push_back(static_cast<int32_t>(offset));
    Index.ReadEntry(0, DB.FOneEntry.get());
    return true;
  });
  return addresses;
}

void DeleteIfThere(const AnsiString& Name) {
  if (FileExists(Name)) DeleteFile(Name);
}

}  // namespace

bool WriteAllIndexFile(const AnsiString& DatabaseName, const TDisplayRecCancelEvent& Progress) {
  const AnsiString base = RemoveFileExt(DatabaseName);
  const auto dataFile = [&base](int32_t n) { return CatalogueDataFile(base, n); };
  const int32_t files = CountDataFiles(base);
  if (files == 0) return true;

  TDBManager db(nullptr, nullptr, base, nullptr, "", false, true);
  TIndexManager index;
  index.EmptyIndexFields(db.FDBContent.get());
  index.ExpandCapacity((files + 1) * MaxRecordsPerDataFile);
  TReadFast reader;
  // Taken before the first record is read, so anything written during the pass is later than the
  // time kept in the cache.
  const double started = Now();
  std::vector<std::vector<int32_t>> addresses;
  bool cancelled = false;
  // With 2 files the progress hears 1, 2 and 3 of 2, and a cancel at the last call still counts.
  for (int32_t n = 0; !cancelled; ++n) {
    const bool found = n < files;
    if (found) addresses.push_back(ReadDataFile(dataFile(n), db, index, reader));
    if (Progress) Progress(nullptr, files, n + 1, cancelled);
    if (!found) break;
  }
  const AnsiString cache = base + ".adb", indexFile = base + ".idx";
  // The old pair goes before the cancel is looked at, so a cancelled pass leaves neither file
  // behind.
  DeleteIfThere(cache);
  DeleteIfThere(indexFile);
  if (cancelled) return false;

  index.SynchronizeAppended();
  // The maxima come from the records read, so that auto-increment fields go on from the highest
  // value stored.
  try {
    TAtomicFile file(cache);
    TStream& s = file.Stream();
    Put(s, &CacheMagic, 4);
    Put(s, &started, 8);
    if (!db.FOneEntry->saveMaxValues(&s)) throw EWriteError("short write");
    const auto count = static_cast<int32_t>(addresses.size());
    Put(s, &count, 4);
    for (const std::vector<int32_t>& items : addresses) {
      const auto itemCount = static_cast<int32_t>(items.size());
      Put(s, &itemCount, 4);
      Put(s, &ItemSize, 4);
      Put(s, items.data(), int64_t{itemCount} * ItemSize);
    }
    file.Commit();
    // The index file comes after the cache is committed; if it fails, the handler removes both, so
    // that one never stands without the other.
    if (!index.CreateIndexFile(indexFile, 0, true)) throw EWriteError("index file");
  } catch (const Exception&) {
    DeleteIfThere(cache);
    DeleteIfThere(indexFile);
  }
  return true;
}

void RegisterAddressCacheBuild() {
  SetBuildAddressCacheHook([](const AnsiString& FileName, TEngineCountWindow* Window) {
    return WriteAllIndexFile(FileName,
                             [Window](TObject*, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
                               if (Window != nullptr && Window->Progress(NTotal, NCurrent))
                                 IsCancelled = true;
                             });
  });
}
