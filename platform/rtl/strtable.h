#pragma once
// The string table: the texts of a module (the program, or one plug-in library) by number. Each
// module's table is generated at build time from its strings.txt files (see strgen/ and
// StringTable.cmake) and registered by the module at start-up. The registration and the lookup are
// private to each module, so code compiled into a plug-in library reads the library's own table.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/rtl/types.h"

#define ZARN_MODULE_LOCAL __attribute__((visibility("hidden")))

struct TStringTableEntry {
  std::uint16_t Id;
  std::uint16_t Length;
  const char* Text;  // Windows-1252 bytes
};

// Entries sorted by Id, each Id once.
struct TStringTable {
  const TStringTableEntry* Entries;
  std::size_t Count;
};

// The full text of entry Id; nullptr when there is no such entry.
const TStringTableEntry* FindStringTableEntry(const TStringTable& table, std::int32_t id);

// Makes Table the table of the module that runs this code; gives the previous one (null: none).
ZARN_MODULE_LOCAL const TStringTable* RegisterModuleStringTable(const TStringTable* table);
ZARN_MODULE_LOCAL const TStringTable* ModuleStringTable();

// Text Id of the module's table, at most 254 characters; "" when there is no such entry.
ZARN_MODULE_LOCAL AnsiString GetResString(std::int32_t id);
