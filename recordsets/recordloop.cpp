/*
 * Runs a callback over the records of a list, looks up required fields and writes groups of output
 * files. RunRecordLoop loads a record into the database's shared buffer before it calls Apply, so
 * the callback finds its data there and must use it before the next record is read.
 */
#include "recordsets/recordloop.h"

#include <memory>

#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "schema/dbcontent.h"

bool RunRecordLoop(TDBManager& Database, const TEnumerator& List, int32_t Start,
                   const TDisplayRecCancelEvent& Progress,
                   const std::function<void(int32_t, int32_t)>& Apply) {
  const int32_t count = List.Count();
  for (int32_t i = Start < 0 ? 0 : Start; i < count; ++i) {
    const int32_t pe = List.getAsLongint(i);
    if (Database.ReadEntry(pe)) Apply(i, pe);
    if (i % 100 == 0 && Progress) {
      bool cancelled = false;
      // With Start 250 in a list of 1000, the first call comes at index 300 and reports 50 of 750.
      Progress(nullptr, count - Start, i - Start, cancelled);
      if (cancelled) return true;
    }
  }
  return false;
}

std::vector<int32_t> RequireFields(const TDBManager& Database, const std::vector<const char*>& Names) {
  std::vector<int32_t> found;
  AnsiString missing;
  for (const char* name : Names) {
    const int32_t f = Database.FDBContent ? Database.FDBContent->FindField(name, -1) : -1;
    if (f < 0) missing += AnsiString(missing.empty() ? "" : ", ") + name;
    // A missing field takes a place as well, but the exception below keeps its -1 from the caller.
    found.push_back(f);
  }
  if (!missing.empty())
    throw Exception("The database " + Database.DatabaseName() + " has no field " + missing + ".");
  return found;
}

void WriteOutputFiles(const std::vector<std::pair<AnsiString, AnsiString>>& Files,
                      const std::function<void()>& BeforeCommit) {
  std::vector<std::unique_ptr<TAtomicFile>> made;
  for (const auto& [name, text] : Files) made.push_back(std::make_unique<TAtomicFile>(name));
  for (size_t k = 0; k < Files.size(); ++k) {
    const AnsiString& text = Files[k].second;
    made[k]->Stream().WriteBuffer(text.data(), static_cast<int64_t>(text.size()));
  }
  // An exception up to this point leaves the function before the first Commit.
  if (BeforeCommit) BeforeCommit();
  for (auto& file : made) file->Commit();
}
