#include "platform/rtl/settingsstore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/streams.h"

namespace {

struct TFileIdentity {
  bool Exists = false;
  dev_t Device = 0;
  ino_t Inode = 0;
  off_t Size = 0;
  timespec Modified{};
  bool operator==(const TFileIdentity& o) const {
    return Exists == o.Exists && Device == o.Device && Inode == o.Inode && Size == o.Size &&
           Modified.tv_sec == o.Modified.tv_sec && Modified.tv_nsec == o.Modified.tv_nsec;
  }
};

TFileIdentity IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class TStore {
 public:
  explicit TStore(std::string path) : FPath(std::move(path)) {}

  std::mutex Mutex;

  TKeys& Keys() {
    const TFileIdentity now = IdentityOf(FPath);
    if (!FLoaded || !(now == FIdentity)) {
      FKeys = ParseSettingsText(ReadFile(FPath));
      for (const TChange& c : FPending) ApplyChange(FKeys, c);
      FIdentity = now;
      FLoaded = true;
    }
    return FKeys;
  }

  void Change(TChange change) {
    ApplyChange(Keys(), change);
    FPending.push_back(std::move(change));
  }

  // Writes the pending changes, merged into what the file holds now. False when it failed; the
  // changes then stay pending.
  bool Flush() {
    if (FPending.empty()) return true;
    namespace fs = std::filesystem;
    const fs::path file(FPath);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    const int lock = ::open((FPath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0) return false;
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    TKeys merged = ParseSettingsText(ReadFile(FPath));
    for (const TChange& c : FPending) ApplyChange(merged, c);
    const bool written = WriteAtomically(SettingsText(merged));
    if (written) {
      FKeys = std::move(merged);
      FIdentity = IdentityOf(FPath);
      FPending.clear();
    }
    ::close(lock);  // releases the lock
    return written;
  }

 private:
  // Never half a file: readers see the old content or the new, and a failure keeps the old.
  bool WriteAtomically(const std::string& text) {
    try {
      AtomicReplace(FromOsFileName(FPath), [&](TStream& stream) {
        stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
      });
      return true;
    } catch (const Exception&) {
      return false;
    }
  }

  std::string FPath;
  TKeys FKeys;
  TFileIdentity FIdentity;
  bool FLoaded = false;
  std::vector<TChange> FPending;
};

TStore& Store() {
  static std::mutex mutex;
  static auto* stores = new std::map<std::string, std::unique_ptr<TStore>>;
  const std::string path = OsFileName(SettingsFileName());
  std::lock_guard lock(mutex);
  auto& store = (*stores)[path];
  if (!store) store = std::make_unique<TStore>(path);
  return *store;
}

}  // namespace

std::optional<TRegValue> FindSettingsValue(const AnsiString& path, const AnsiString& name) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  TKeys& keys = store.Keys();
  auto it = keys.find(path);
  if (it == keys.end()) return std::nullopt;
  if (TRegValue* v = it->second.Find(name)) return *v;
  return std::nullopt;
}

bool SettingsKeyExists(const AnsiString& path) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  return store.Keys().count(path) > 0;
}

void ChangeSettings(TChange change) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  store.Change(std::move(change));
}

void FlushSettings() {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  store.Flush();
}

std::vector<AnsiString> SettingsSubKeyNames(const AnsiString& path) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  TKeys& keys = store.Keys();
  std::vector<AnsiString> names;
  for (auto it = keys.lower_bound(path + "\\"); it != keys.end() && IsBelow(it->first, path); ++it) {
    const AnsiString rest = it->second.Path.substr(path.size() + 1);
    if (rest.find('\\') == AnsiString::npos) names.push_back(rest);
  }
  return names;
}

std::vector<AnsiString> SettingsValueNames(const AnsiString& path) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  TKeys& keys = store.Keys();
  std::vector<AnsiString> names;
  if (auto it = keys.find(path); it != keys.end())
    for (const TRegValue& v : it->second.Values) names.push_back(v.Name);
  return names;
}
