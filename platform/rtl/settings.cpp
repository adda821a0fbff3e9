#include "platform/rtl/settings.h"

#include <cstdlib>
#include <cstring>

#include "platform/rtl/osfilename.h"
#include "platform/rtl/settingsstore.h"
#include "platform/rtl/sysutils.h"

namespace {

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
  if (!root && !SettingsKeyExists(path)) {
    if (!canCreate || readOnly) return false;
    ChangeSettings({TChange::CreateKey, path, {}});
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
  if (FKeyOpen && !FReadOnly) FlushSettings();
  FKeyOpen = false;
  FReadOnly = false;
  FCurrentPath.clear();
}

bool TRegistry::CreateKey(const AnsiString& key) {
  const AnsiString path = StorePath(key);
  if (path.find('\\') == AnsiString::npos || (FAccess & KEY_WRITE & ~KEY_READ) == 0)
    throw ERegistryException("Failed to create key " + key);
  if (!SettingsKeyExists(path)) {
    ChangeSettings({TChange::CreateKey, path, {}});
    if (!FKeyOpen) FlushSettings();
  }
  return true;
}

bool TRegistry::DeleteKey(const AnsiString& key) {
  const AnsiString path = StorePath(key);
  if (path.find('\\') == AnsiString::npos || !SettingsKeyExists(path)) return false;
  ChangeSettings({TChange::DeleteKey, path, {}});
  if (!FKeyOpen) FlushSettings();
  return true;
}

bool TRegistry::KeyExists(const AnsiString& key) {
  const AnsiString path = StorePath(key);
  return path.find('\\') == AnsiString::npos || SettingsKeyExists(path);
}

bool TRegistry::HasSubKeys() {
  return !SettingsSubKeyNames(StorePath("")).empty();
}

void TRegistry::GetKeyNames(TStrings& names) {
  names.Clear();
  if (!FKeyOpen) return;
  for (const AnsiString& name : SettingsSubKeyNames(StorePath(""))) names.Add(name);
}

void TRegistry::GetValueNames(TStrings& names) {
  names.Clear();
  if (!FKeyOpen) return;
  for (const AnsiString& name : SettingsValueNames(StorePath(""))) names.Add(name);
}

bool TRegistry::ValueExists(const AnsiString& name) {
  return FKeyOpen && FindSettingsValue(StorePath(""), name).has_value();
}

bool TRegistry::DeleteValue(const AnsiString& name) {
  if (!FKeyOpen || FReadOnly || !ValueExists(name)) return false;
  TRegValue value;
  value.Name = name;
  ChangeSettings({TChange::DeleteValue, StorePath(""), value});
  return true;
}

bool TRegistry::GetDataInfo(const AnsiString& name, TRegDataInfo& info) {
  info = {};
  const auto value = FKeyOpen ? FindSettingsValue(StorePath(""), name) : std::nullopt;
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
  const auto value = FKeyOpen ? FindSettingsValue(StorePath(""), name) : std::nullopt;
  if (!value) throw ERegistryException("Failed to get data for '" + name + "'");
  type = value->Type;
  return value->Data;
}

void TRegistry::WriteData(const AnsiString& name, TRegDataType type, std::string data) {
  if (!FKeyOpen || FReadOnly) throw ERegistryException("Failed to set data for '" + name + "'");
  ChangeSettings({TChange::SetValue, StorePath(""), {name, type, std::move(data)}});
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
  const auto value = CurrentKey() ? FindSettingsValue(SectionPath(section), ident) : std::nullopt;
  if (!value) return defaultValue;
  if (value->Type != rdString && value->Type != rdExpandString) RaiseType(ident);
  return value->Data;
}

std::int32_t TRegIniFile::ReadInteger(const AnsiString& section, const AnsiString& ident,
                                      std::int32_t defaultValue) {
  const auto value = CurrentKey() ? FindSettingsValue(SectionPath(section), ident) : std::nullopt;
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
  ChangeSettings({TChange::SetValue, SectionPath(section), {ident, rdString, value}});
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
  for (const AnsiString& name : SettingsValueNames(SectionPath(section))) idents.Add(name);
}

void TRegIniFile::ReadSections(TStrings& sections) {
  GetKeyNames(sections);
}

void TRegIniFile::EraseSection(const AnsiString& section) {
  TRegistry::DeleteKey(section);
}

void TRegIniFile::DeleteKey(const AnsiString& section, const AnsiString& ident) {
  if (!CurrentKey() || !FindSettingsValue(SectionPath(section), ident)) return;
  TRegValue value;
  value.Name = ident;
  ChangeSettings({TChange::DeleteValue, SectionPath(section), value});
}
