#pragma once
// The settings store's keys and values in memory, their changes, and their text form in the
// settings file. Used by the store (settingsstore.h) only.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/rtl/settings.h"

// Key and value names compare as the registry compares them: after Windows-1252 upper-casing.
bool SameName(const AnsiString& a, const AnsiString& b);
struct TNameLess {
  bool operator()(const AnsiString& a, const AnsiString& b) const;
};

struct TRegValue {
  AnsiString Name;
  TRegDataType Type = rdUnknown;
  std::string Data;  // strings without terminator; integers as 4 little-endian bytes
};

struct TRegKey {
  AnsiString Path;  // the full path, root first, as first created
  std::vector<TRegValue> Values;
  TRegValue* Find(const AnsiString& name);
};

// Every key by its full path; a key's subkeys follow it.
using TKeys = std::map<AnsiString, TRegKey, TNameLess>;

struct TChange {
  enum TKind { CreateKey, DeleteKey, SetValue, DeleteValue } Kind;
  AnsiString Path;
  TRegValue Value;
};

// Whether Path lies (anywhere) below Parent.
bool IsBelow(const AnsiString& path, const AnsiString& parent);
void ApplyChange(TKeys& keys, const TChange& change);

// The file's text: "[key path]" lines, each followed by its values ("name"="text",
// "name"=dword:0000000a, "name"=hex:01,02, @ for the unnamed value). Lines that do not parse are
// skipped, so a damaged file loses only what is damaged.
TKeys ParseSettingsText(const std::string& text);
std::string SettingsText(const TKeys& keys);
