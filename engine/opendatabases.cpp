/*
 * Keeps one process-wide list pairing each noted engine's address with its definition file name;
 * entries are added and erased by engine but looked up by file, under one mutex.
 */
#include "engine/opendatabases.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "core/filehelpers.h"
#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "platform/rtl/files.h"

namespace {

struct TOpenDatabases {
  std::mutex Lock;
  std::vector<std::pair<const TDBManager*, AnsiString>> Items;  // the engine and its definition file
};

TOpenDatabases& OpenDatabases() {
  static TOpenDatabases open;
  return open;
}

}  // namespace

void NoteDatabaseOpen(const TDBManager& DB) {
  TOpenDatabases& open = OpenDatabases();
  const std::lock_guard<std::mutex> guard(open.Lock);
  // The name is taken once, here; a later change of the engine's path would not reach the list.
  open.Items.emplace_back(&DB, DB.FullName());
}

void NoteDatabaseClosed(const TDBManager& DB) {
  TOpenDatabases& open = OpenDatabases();
  const std::lock_guard<std::mutex> guard(open.Lock);
  // An engine that was never noted changes nothing here; one noted twice loses both entries.
  std::erase_if(open.Items, [&DB](const auto& item) { return item.first == &DB; });
}

bool DatabaseOpenInFull(const AnsiString& FileName) {
  const AnsiString definition = RemoveFileExt(FileName) + "." + DefinitionFileExtension;
  TOpenDatabases& open = OpenDatabases();
  const std::lock_guard<std::mutex> guard(open.Lock);
  return std::any_of(open.Items.begin(), open.Items.end(),
                     [&definition](const auto& item) { return SameFileName(item.second, definition); });
}
