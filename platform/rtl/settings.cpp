#include "platform/rtl/settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/osfilename.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"

namespace {

// Names compare as the registry compares them: after Windows-1252 upper-casing.
unsigned char FoldByte(unsigned char c) {
  return static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(c)));
}

bool SameName(const AnsiString& a, const AnsiString& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldByte(static_cast<unsigned char>(x)) == FoldByte(static_cast<unsigned char>(y));
         });
}

struct TNameLess {
  bool operator()(const AnsiString& a, const AnsiString& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return FoldByte(static_cast<unsigned char>(x)) < FoldByte(static_cast<unsigned char>(y));
    });
  }
};

struct TRegValue {
  AnsiString Name;
  TRegDataType Type = rdUnknown;
  std::string Data;  // strings without terminator; integers as 4 little-endian bytes
};

struct TRegKey {
  AnsiString Path;  // as first created
  std::vector<TRegValue> Values;
  TRegValue* Find(const AnsiString& name) {
    for (TRegValue& v : Values)
      if (SameName(v.Name, name)) return &v;
    return nullptr;
  }
};

using TKeys = std::map<AnsiString, TRegKey, TNameLess>;

struct TChange {
  enum TKind { CreateKey, DeleteKey, SetValue, DeleteValue } Kind;
  AnsiString Path;
  TRegValue Value;
};

// ---- the file's text form -------------------------------------------------------------------

const char kHex[] = "0123456789abcdef";

std::string Quote(const std::string& text) {
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 15];
        } else {
          out += ch;
        }
    }
  }
  return out + "\"";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted text at Pos; false when it is malformed.
bool Unquote(const std::string& line, std::size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out.clear();
  for (++pos; pos < line.size(); ++pos) {
    const char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    switch (line[pos]) {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'x': {
        if (pos + 2 >= line.size()) return false;
        const int hi = HexDigit(line[pos + 1]), lo = HexDigit(line[pos + 2]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default:
        return false;
    }
  }
  return false;
}

// Key lines escape what would end the line or the brackets as %XX.
std::string EncodeKey(const AnsiString& path) {
  std::string out;
  for (const char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c >= 0x7F || c == '%' || c == '[' || c == ']') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

std::optional<AnsiString> DecodeKey(const std::string& text) {
  AnsiString out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string FormatValue(const TRegValue& v) {
  std::string line = v.Name.empty() ? "@" : Quote(v.Name);
  line += '=';
  switch (v.Type) {
    case rdString:
      line += Quote(v.Data);
      break;
    case rdExpandString:
      line += "expand:" + Quote(v.Data);
      break;
    case rdInteger: {
      std::uint32_t n = 0;
      for (int i = 3; i >= 0; --i)
        n = n << 8 | static_cast<unsigned char>(v.Data[static_cast<std::size_t>(i)]);
      char buffer[16];
      std::snprintf(buffer, sizeof buffer, "dword:%08x", n);
      line += buffer;
      break;
    }
    case rdBinary:
    case rdUnknown:
      line += "hex:";
      for (std::size_t i = 0; i < v.Data.size(); ++i) {
        const auto c = static_cast<unsigned char>(v.Data[i]);
        if (i) line += ',';
        line += kHex[c >> 4];
        line += kHex[c & 15];
      }
      break;
  }
  return line;
}

std::optional<TRegValue> ParseValue(const std::string& line) {
  TRegValue v;
  std::size_t pos = 0;
  if (line[0] == '@') {
    pos = 1;
  } else if (!Unquote(line, pos, v.Name)) {
    return std::nullopt;
  }
  if (pos >= line.size() || line[pos++] != '=') return std::nullopt;
  const std::string rest = line.substr(pos);
  std::size_t p = 0;
  if (rest.starts_with("\"")) {
    v.Type = rdString;
    if (!Unquote(rest, p, v.Data) || p != rest.size()) return std::nullopt;
  } else if (rest.starts_with("expand:")) {
    v.Type = rdExpandString;
    p = 7;
    if (!Unquote(rest, p, v.Data) || p != rest.size()) return std::nullopt;
  } else if (rest.starts_with("dword:") && rest.size() == 14) {
    std::uint32_t n = 0;
    for (std::size_t i = 6; i < 14; ++i) {
      const int d = HexDigit(rest[i]);
      if (d < 0) return std::nullopt;
      n = n << 4 | static_cast<std::uint32_t>(d);
    }
    v.Type = rdInteger;
    for (int i = 0; i < 4; ++i) v.Data += static_cast<char>((n >> (8 * i)) & 0xFF);
  } else if (rest.starts_with("hex:")) {
    v.Type = rdBinary;
    for (std::size_t i = 4; i < rest.size(); i += 3) {
      if (i + 1 >= rest.size() || (i + 2 < rest.size() && rest[i + 2] != ',')) return std::nullopt;
      const int hi = HexDigit(rest[i]), lo = HexDigit(rest[i + 1]);
      if (hi < 0 || lo < 0) return std::nullopt;
      v.Data += static_cast<char>(hi * 16 + lo);
    }
  } else {
    return std::nullopt;
  }
  return v;
}

// Lines that do not parse are skipped: a damaged file loses only what is damaged.
TKeys Parse(const std::string& text) {
  TKeys keys;
  std::istringstream in(text);
  std::string line;
  TRegKey* current = nullptr;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      current = nullptr;
      if (line.back() != ']') continue;
      if (auto path = DecodeKey(line.substr(1, line.size() - 2)); path && !path->empty())
        current = &keys.try_emplace(*path, TRegKey{*path, {}}).first->second;
    } else if (current) {
      if (auto value = ParseValue(line)) {
        if (TRegValue* old = current->Find(value->Name))
          *old = std::move(*value);
        else
          current->Values.push_back(std::move(*value));
      }
    }
  }
  return keys;
}

std::string Format(const TKeys& keys) {
  std::string out = "; Zarn settings. Keys in brackets, then their values.\n";
  for (const auto& [name, key] : keys) {
    out += "\n[" + EncodeKey(key.Path) + "]\n";
    for (const TRegValue& v : key.Values) out += FormatValue(v) + "\n";
  }
  return out;
}

// ---- the store ---------------------------------------------------------------------------------

bool IsBelow(const AnsiString& path, const AnsiString& parent) {
  return path.size() > parent.size() + 1 && path[parent.size()] == '\\' &&
         SameName(path.substr(0, parent.size()), parent);
}

void CreatePath(TKeys& keys, const AnsiString& path) {
  for (std::size_t end = path.find('\\');; end = path.find('\\', end + 1)) {
    const AnsiString prefix = path.substr(0, end);
    keys.try_emplace(prefix, TRegKey{prefix, {}});
    if (end == AnsiString::npos) break;
  }
}

void Apply(TKeys& keys, const TChange& change) {
  switch (change.Kind) {
    case TChange::CreateKey:
      CreatePath(keys, change.Path);
      break;
    case TChange::DeleteKey: {
      // Every path below the key starts with "key\", so they sort next to each other.
      auto it = keys.lower_bound(change.Path + "\\");
      while (it != keys.end() && IsBelow(it->first, change.Path)) it = keys.erase(it);
      keys.erase(change.Path);
      break;
    }
    case TChange::SetValue: {
      CreatePath(keys, change.Path);
      TRegKey& key = keys.find(change.Path)->second;
      if (TRegValue* old = key.Find(change.Value.Name)) {
        old->Type = change.Value.Type;
        old->Data = change.Value.Data;
      } else {
        key.Values.push_back(change.Value);
      }
      break;
    }
    case TChange::DeleteValue:
      if (auto it = keys.find(change.Path); it != keys.end())
        std::erase_if(it->second.Values,
                      [&](const TRegValue& v) { return SameName(v.Name, change.Value.Name); });
      break;
  }
}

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

// The settings of one file as this process sees them: the file's content with this process's
// changes not yet written applied on top.
class TStore {
 public:
  explicit TStore(std::string path) : FPath(std::move(path)) {}

  std::mutex Mutex;

  TKeys& Keys() {
    const TFileIdentity now = IdentityOf(FPath);
    if (!FLoaded || !(now == FIdentity)) {
      FKeys = Parse(ReadFile(FPath));
      for (const TChange& c : FPending) Apply(FKeys, c);
      FIdentity = now;
      FLoaded = true;
    }
    return FKeys;
  }

  void Change(TChange change) {
    Apply(Keys(), change);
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
    TKeys merged = Parse(ReadFile(FPath));
    for (const TChange& c : FPending) Apply(merged, c);
    const bool written = WriteAtomically(Format(merged));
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

const char* RootName(HKEY root) {
  switch (root) {
    case HKEY_CLASSES_ROOT:
      return "HKEY_CLASSES_ROOT";
    case HKEY_LOCAL_MACHINE:
      return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
      return "HKEY_USERS";
    default:
      return "HKEY_CURRENT_USER";
  }
}

// Joins the non-empty segments of Path with single backslashes.
AnsiString CleanPath(const AnsiString& path) {
  AnsiString out;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('\\', start);
    if (end == AnsiString::npos) end = path.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out += path.substr(start, end - start);
    }
    start = end + 1;
  }
  return out;
}

AnsiString Relative(const AnsiString& fullPath) {
  const std::size_t slash = fullPath.find('\\');
  return slash == AnsiString::npos ? AnsiString() : fullPath.substr(slash + 1);
}

[[noreturn]] void RaiseType(const AnsiString& name) {
  throw ERegistryException("Invalid data type for '" + name + "'");
}

std::string IntegerData(std::int32_t value) {
  std::string data;
  for (int i = 0; i < 4; ++i)
    data += static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
  return data;
}

std::int32_t IntegerOf(const std::string& data) {
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = n << 8 | static_cast<unsigned char>(data[static_cast<std::size_t>(i)]);
  return static_cast<std::int32_t>(n);
}

std::optional<TRegValue> Lookup(const AnsiString& path, const AnsiString& name) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  TKeys& keys = store.Keys();
  auto it = keys.find(path);
  if (it == keys.end()) return std::nullopt;
  if (TRegValue* v = it->second.Find(name)) return *v;
  return std::nullopt;
}

bool KeyPresent(const AnsiString& path) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  return store.Keys().count(path) > 0;
}

void Change(TChange change) {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  store.Change(std::move(change));
}

void FlushStore() {
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  store.Flush();  // a failure keeps the changes for the next close; settings never stop the program
}

std::vector<AnsiString> SubKeyNames(const AnsiString& path) {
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

}  // namespace

AnsiString SettingsFileName() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home && home[0] ? home : "/tmp") + "/.config";
  }
  return FromOsFileName(folder + "/zarn/registry.ini");
}

// ---- TRegistry ----------------------------------------------------------------------------------

TRegistry::~TRegistry() {
  CloseKey();
}

void TRegistry::SetRootKey(HKEY value) {
  CloseKey();
  FRootKey = value;
}

AnsiString TRegistry::StorePath(const AnsiString& key) const {
  const bool relative = key.empty() || key[0] != '\\';
  AnsiString path = RootName(FRootKey);
  if (relative && FKeyOpen && !FCurrentPath.empty()) path += "\\" + FCurrentPath;
  const AnsiString rest = CleanPath(key);
  if (!rest.empty()) path += "\\" + rest;
  return path;
}

bool TRegistry::OpenKey(const AnsiString& key, bool canCreate) {
  const AnsiString path = StorePath(key);
  const bool root = path.find('\\') == AnsiString::npos;
  const bool readOnly = (FAccess & KEY_WRITE & ~KEY_READ) == 0;
  if (!root && !KeyPresent(path)) {
    if (!canCreate || readOnly) return false;
    Change({TChange::CreateKey, path, {}});
  }
  CloseKey();
  FKeyOpen = true;
  FReadOnly = readOnly;
  FCurrentPath = Relative(path);
  return true;
}

bool TRegistry::OpenKeyReadOnly(const AnsiString& key) {
  const std::uint32_t access = FAccess;
  FAccess = KEY_READ;
  const bool opened = OpenKey(key, false);
  FAccess = access;
  return opened;
}

void TRegistry::CloseKey() {
  if (FKeyOpen && !FReadOnly) FlushStore();
  FKeyOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

bool TRegistry::CreateKey(const AnsiString& key) {
  const AnsiString path = StorePath(key);
  if (path.find('\\') == AnsiString::npos || (FAccess & KEY_WRITE & ~KEY_READ) == 0)
    throw ERegistryException("Failed to create key " + key);
  if (!KeyPresent(path)) {
    Change({TChange::CreateKey, path, {}});
    if (!FKeyOpen) FlushStore();
  }
  return true;
}

bool TRegistry::DeleteKey(const AnsiString& key) {
  const AnsiString path = StorePath(key);
  if (path.find('\\') == AnsiString::npos || !KeyPresent(path)) return false;
  Change({TChange::DeleteKey, path, {}});
  if (!FKeyOpen) FlushStore();
  return true;
}

bool TRegistry::KeyExists(const AnsiString& key) {
  const AnsiString path = StorePath(key);
  return path.find('\\') == AnsiString::npos || KeyPresent(path);
}

bool TRegistry::HasSubKeys() {
  return !SubKeyNames(StorePath("")).empty();
}

void TRegistry::GetKeyNames(TStrings& names) {
  names.Clear();
  if (!FKeyOpen) return;
  for (const AnsiString& name : SubKeyNames(StorePath(""))) names.Add(name);
}

void TRegistry::GetValueNames(TStrings& names) {
  names.Clear();
  if (!FKeyOpen) return;
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  TKeys& keys = store.Keys();
  if (auto it = keys.find(StorePath("")); it != keys.end())
    for (const TRegValue& v : it->second.Values) names.Add(v.Name);
}

bool TRegistry::ValueExists(const AnsiString& name) {
  return FKeyOpen && Lookup(StorePath(""), name).has_value();
}

bool TRegistry::DeleteValue(const AnsiString& name) {
  if (!FKeyOpen || FReadOnly || !ValueExists(name)) return false;
  TRegValue value;
  value.Name = name;
  Change({TChange::DeleteValue, StorePath(""), value});
  return true;
}

bool TRegistry::GetDataInfo(const AnsiString& name, TRegDataInfo& info) {
  info = {};
  const auto value = FKeyOpen ? Lookup(StorePath(""), name) : std::nullopt;
  if (!value) return false;
  info.RegData = value->Type;
  info.DataSize = static_cast<int>(value->Data.size()) +
                  (value->Type == rdString || value->Type == rdExpandString ? 1 : 0);
  return true;
}

TRegDataType TRegistry::GetDataType(const AnsiString& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.RegData : rdUnknown;
}

int TRegistry::GetDataSize(const AnsiString& name) {
  TRegDataInfo info;
  return GetDataInfo(name, info) ? info.DataSize : -1;
}

std::string TRegistry::ReadData(const AnsiString& name, TRegDataType& type) {
  const auto value = FKeyOpen ? Lookup(StorePath(""), name) : std::nullopt;
  if (!value) throw ERegistryException("Failed to get data for '" + name + "'");
  type = value->Type;
  return value->Data;
}

void TRegistry::WriteData(const AnsiString& name, TRegDataType type, std::string data) {
  if (!FKeyOpen || FReadOnly) throw ERegistryException("Failed to set data for '" + name + "'");
  Change({TChange::SetValue, StorePath(""), {name, type, std::move(data)}});
}

AnsiString TRegistry::ReadString(const AnsiString& name) {
  if (!ValueExists(name)) return {};
  TRegDataType type;
  std::string data = ReadData(name, type);
  if (type != rdString && type != rdExpandString) RaiseType(name);
  return data;
}

std::int32_t TRegistry::ReadInteger(const AnsiString& name) {
  TRegDataType type;
  const std::string data = ReadData(name, type);
  if (type != rdInteger) RaiseType(name);
  return IntegerOf(data);
}

bool TRegistry::ReadBool(const AnsiString& name) {
  return ReadInteger(name) != 0;
}

double TRegistry::ReadFloat(const AnsiString& name) {
  TRegDataType type;
  const std::string data = ReadData(name, type);
  if (type != rdBinary || data.size() != sizeof(double)) RaiseType(name);
  double value;
  std::memcpy(&value, data.data(), sizeof value);  // stored in the machine's (little-endian) order
  return value;
}

TDateTime TRegistry::ReadDateTime(const AnsiString& name) {
  return ReadFloat(name);
}

int TRegistry::ReadBinaryData(const AnsiString& name, void* buffer, int bufSize) {
  if (!ValueExists(name)) return 0;
  TRegDataType type;
  const std::string data = ReadData(name, type);
  if ((type != rdBinary && type != rdUnknown) || static_cast<int>(data.size()) > bufSize) RaiseType(name);
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  return static_cast<int>(data.size());
}

void TRegistry::WriteString(const AnsiString& name, const AnsiString& value) {
  WriteData(name, rdString, value);
}

void TRegistry::WriteExpandString(const AnsiString& name, const AnsiString& value) {
  WriteData(name, rdExpandString, value);
}

void TRegistry::WriteInteger(const AnsiString& name, std::int32_t value) {
  WriteData(name, rdInteger, IntegerData(value));
}

void TRegistry::WriteBool(const AnsiString& name, bool value) {
  WriteInteger(name, value ? 1 : 0);
}

void TRegistry::WriteFloat(const AnsiString& name, double value) {
  WriteBinaryData(name, &value, sizeof value);
}

void TRegistry::WriteDateTime(const AnsiString& name, TDateTime value) {
  WriteFloat(name, value);
}

void TRegistry::WriteBinaryData(const AnsiString& name, const void* buffer, int bufSize) {
  WriteData(name, rdBinary,
            std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(std::max(bufSize, 0))));
}

// ---- TRegIniFile --------------------------------------------------------------------------------

TRegIniFile::TRegIniFile(const AnsiString& fileName, std::uint32_t access)
    : TRegistry(access), FFileName(fileName) {
  OpenKey(fileName, true);
}

AnsiString TRegIniFile::SectionPath(const AnsiString& section) const {
  return StorePath(section);
}

AnsiString TRegIniFile::ReadString(const AnsiString& section, const AnsiString& ident,
                                   const AnsiString& defaultValue) {
  const auto value = CurrentKey() ? Lookup(SectionPath(section), ident) : std::nullopt;
  if (!value) return defaultValue;
  if (value->Type != rdString && value->Type != rdExpandString) RaiseType(ident);
  return value->Data;
}

std::int32_t TRegIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident,
                                      std::int32_t defaultValue) {
  const auto value = CurrentKey() ? Lookup(SectionPath(section), ident) : std::nullopt;
  if (!value) return defaultValue;
  if (value->Type == rdInteger) return IntegerOf(value->Data);
  if (value->Type == rdString) return StrToIntDef(value->Data, defaultValue);
  return defaultValue;
}

bool TRegIniFile::ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue) {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TRegIniFile::WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value) {
  if (!CurrentKey() || (Access() & KEY_WRITE & ~KEY_READ) == 0)
    throw ERegistryException("Failed to set data for '" + ident + "'");
  Change({TChange::SetValue, SectionPath(section), {ident, rdString, value}});
}

void TRegIniFile::WriteInteger(const AnsiString& section, const AnsiString& ident, std::int32_t value) {
  WriteString(section, ident, IntToStr(value));
}

void TRegIniFile::WriteBool(const AnsiString& section, const AnsiString& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TRegIniFile::ReadSection(const AnsiString& section, TStrings& idents) {
  idents.Clear();
  if (!CurrentKey()) return;
  TStore& store = Store();
  std::lock_guard lock(store.Mutex);
  TKeys& keys = store.Keys();
  if (auto it = keys.find(SectionPath(section)); it != keys.end())
    for (const TRegValue& v : it->second.Values) idents.Add(v.Name);
}

void TRegIniFile::ReadSections(TStrings& sections) {
  GetKeyNames(sections);
}

void TRegIniFile::EraseSection(const AnsiString& section) {
  TRegistry::DeleteKey(section);
}

void TRegIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  if (!CurrentKey() || !Lookup(SectionPath(section), ident)) return;
  TRegValue value;
  value.Name = ident;
  Change({TChange::DeleteValue, SectionPath(section), value});
}
