#pragma once
// The settings store in place of the Windows registry: keys and typed values under the usual roots,
// kept in one per-user file ($XDG_CONFIG_HOME/zarn/registry.ini, by default under ~/.config).
// Key paths keep the registry's form (Software\Norvane\Vomar); key and value names compare without
// regard to case. Changes are written when the key is closed or the object freed: under a file
// lock, merged into the file's current content and put in place by an atomic rename, so that two
// programs writing at once lose nothing and a reader never sees half a file.

#include <cstdint>

#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"

using HKEY = std::uintptr_t;
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000, HKEY_CURRENT_USER = 0x80000001,
               HKEY_LOCAL_MACHINE = 0x80000002, HKEY_USERS = 0x80000003;

// Access rights: a key opened for reading only refuses writes.
constexpr std::uint32_t KEY_READ = 0x20019, KEY_WRITE = 0x20006, KEY_ALL_ACCESS = 0xF003F;

enum TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegDataInfo {
  TRegDataType RegData = rdUnknown;
  int DataSize = 0;
};

// The file that holds the settings.
AnsiString SettingsFileName();

class TRegistry : public TObject {
 public:
  explicit TRegistry(std::uint32_t access = KEY_ALL_ACCESS) : FAccess(access) {}
  ~TRegistry() override;
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;

  HKEY RootKey() const { return FRootKey; }
  void SetRootKey(HKEY value);
  std::uint32_t Access() const { return FAccess; }
  void SetAccess(std::uint32_t value) { FAccess = value; }
  bool LazyWrite() const { return FLazyWrite; }
  void SetLazyWrite(bool value) { FLazyWrite = value; }  // accepted; changes are always written on close
  // Non-zero while a key is open.
  HKEY CurrentKey() const { return FKeyOpen ? FRootKey : 0; }
  // The open key's path below the root, without a leading backslash.
  const AnsiString& CurrentPath() const { return FCurrentPath; }

  // Key names starting with a backslash start at the root, others at the open key (or the root).
  bool OpenKey(const AnsiString& key, bool canCreate);
  bool OpenKeyReadOnly(const AnsiString& key);
  void CloseKey();
  // Raises ERegistryException "Failed to create key <key>" when the key cannot be created.
  bool CreateKey(const AnsiString& key);
  // Deletes the key with everything below it.
  bool DeleteKey(const AnsiString& key);
  bool KeyExists(const AnsiString& key);
  bool HasSubKeys();
  // Fill Names (cleared first) with the open key's subkeys or values.
  void GetKeyNames(TStrings& names);
  void GetValueNames(TStrings& names);

  bool ValueExists(const AnsiString& name);
  bool DeleteValue(const AnsiString& name);
  bool GetDataInfo(const AnsiString& name, TRegDataInfo& info);
  TRegDataType GetDataType(const AnsiString& name);
  // Bytes the value holds (a string counts its terminator); -1 when there is no such value.
  int GetDataSize(const AnsiString& name);

  // Readers raise ERegistryException "Invalid data type for '<name>'" when the value has another
  // type, and "Failed to get data for '<name>'" when it is missing; a missing string reads as "".
  AnsiString ReadString(const AnsiString& name);
  std::int32_t ReadInteger(const AnsiString& name);
  bool ReadBool(const AnsiString& name);
  double ReadFloat(const AnsiString& name);
  TDateTime ReadDateTime(const AnsiString& name);
  // Copies the value into Buffer; gives its size, 0 when it is missing.
  int ReadBinaryData(const AnsiString& name, void* buffer, int bufSize);

  // Writers raise ERegistryException "Failed to set data for '<name>'" when no key is open for writing.
  void WriteString(const AnsiString& name, const AnsiString& value);
  void WriteExpandString(const AnsiString& name, const AnsiString& value);
  void WriteInteger(const AnsiString& name, std::int32_t value);
  void WriteBool(const AnsiString& name, bool value);
  void WriteFloat(const AnsiString& name, double value);
  void WriteDateTime(const AnsiString& name, TDateTime value);
  void WriteBinaryData(const AnsiString& name, const void* buffer, int bufSize);

 protected:
  // The store's path of Key (see OpenKey), root name first.
  AnsiString StorePath(const AnsiString& key) const;

 private:
  std::string ReadData(const AnsiString& name, TRegDataType& type);
  void WriteData(const AnsiString& name, TRegDataType type, std::string data);

  HKEY FRootKey = HKEY_CURRENT_USER;
  std::uint32_t FAccess;
  bool FLazyWrite = true;
  bool FKeyOpen = false;
  bool FReadOnly = false;
  AnsiString FCurrentPath;
};

// The registry-backed INI file: FileName names a key under HKEY_CURRENT_USER, sections are its
// subkeys and every value is stored as text (integers in decimal, switches as "1" and "0").
class TRegIniFile : public TRegistry {
 public:
  explicit TRegIniFile(const AnsiString& fileName, std::uint32_t access = KEY_ALL_ACCESS);
  const AnsiString& FileName() const { return FFileName; }

  AnsiString ReadString(const AnsiString& section, const AnsiString& ident, const AnsiString& defaultValue);
  std::int32_t ReadInteger(const AnsiString& section, const AnsiString& ident, std::int32_t defaultValue);
  bool ReadBool(const AnsiString& section, const AnsiString& ident, bool defaultValue);
  void WriteString(const AnsiString& section, const AnsiString& ident, const AnsiString& value);
  void WriteInteger(const AnsiString& section, const AnsiString& ident, std::int32_t value);
  void WriteBool(const AnsiString& section, const AnsiString& ident, bool value);
  void ReadSection(const AnsiString& section, TStrings& idents);
  void ReadSections(TStrings& sections);
  void EraseSection(const AnsiString& section);
  void DeleteKey(const AnsiString& section, const AnsiString& ident);

  using TRegistry::DeleteKey;

 private:
  AnsiString SectionPath(const AnsiString& section) const;

  AnsiString FFileName;
};
