#pragma once
// Source databases of the copy and sort tests: a large one written straight into its data files
// (records without structures, so that tens of thousands are made quickly) with an optional field
// in sub-table 1, and helpers that read back what a copy wrote.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/threads.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

// Field positions after the three fixed fields.
inline constexpr int32_t kBulkName = 3, kBulkCount = 4, kBulkNote = 5;

inline std::string BulkName(int32_t K) {
  return "compound " + std::to_string((K * 7919) % 100003);
}

// Creates Folder/Name with the text field "Name" and the integer field "Count" in the main table
// and, with SubTable, the text field "Note" in sub-table 1; writes Records records straight into
// its data files, 20,000 a file (record k: BulkName(k), count k, note "note k"), and opens it once,
// until its files are loaded, so that its address cache is written. Gives the path without
// extension.
inline AnsiString MakeBulkSource(const AnsiString& Folder, const AnsiString& Name, int32_t Records, bool SubTable) {
  auto field = [](const char* FieldName, int32_t Type, int32_t ID, int32_t Table) {
    auto f = std::make_unique<TSingleBase>();
    f->FieldName = FieldName;
    f->FieldType = Type;
    f->ThisID = ID;
    f->FTableIndex = Table;
    return f;
  };
  std::vector<std::unique_ptr<TSingleBase>> defs;
  defs.push_back(field("Name", ftv::ANSIString, 4, 0));
  defs.push_back(field("Count", ftv::Integer, 5, 0));
  if (SubTable) defs.push_back(field("Note", ftv::ANSIString, 6, 1));
  TList fields;
  for (auto& d : defs) fields.Add(d.get());
  auto db = CreateFixtureDatabase(Folder, Name, fields);
  const AnsiString base = db->BaseName();
  TFullDBContent content;
  content.Assign(*db->FDBContent);
  db.reset();
  TFullEntryContent writer(&content, nullptr, 0, 0);
  const int32_t tables = SubTable ? 2 : 1;
  for (int32_t n = 0; n * MaxRecordsPerDataFile < Records; ++n)
    for (int32_t t = 0; t < tables; ++t) {
      File f;
      AssignFile(f, TableFileName(base, t, DataFileExtension(n)));
      Rewrite(f, 1);
      for (int32_t k = n * MaxRecordsPerDataFile + 1; k <= std::min(Records, (n + 1) * MaxRecordsPerDataFile); ++k) {
        writer.EntryContent(kBulkName)->FS[0] = BulkName(k);
        writer.EntryContent(kBulkCount)->FL[0] = k;
        if (SubTable) writer.EntryContent(kBulkNote)->FS[0] = "note " + std::to_string(k);
        EXPECT_GT(writer.SaveToFile(f, t), 0);
      }
      CloseFile(f);
    }
  for (int32_t t = 0; t < MaxTables; ++t)
    for (const char* extension : {"adb", "idx"}) DeleteFile(TableFileName(base, t, extension));
  auto loaded = OpenFixtureDatabase(base);
  while (loaded && loaded->FIsLoadState) CheckSynchronize(10);
  return base;
}

inline std::string FileBytes(const AnsiString& Name) {
  std::ifstream in(Name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The records of each data file of a table (length-prefixed blocks), up to the first missing one.
inline std::vector<int32_t> BlockCounts(const AnsiString& Base, int32_t Table) {
  std::vector<int32_t> counts;
  for (int32_t n = 0;; ++n) {
    const AnsiString name = TableFileName(Base, Table, DataFileExtension(n));
    if (!FileExists(name)) break;
    const std::string bytes = FileBytes(name);
    int32_t count = 0;
    for (size_t at = 0; at + 4 <= bytes.size(); ++count) {
      int32_t length = 0;
      std::memcpy(&length, bytes.data() + at, 4);
      at += 4 + static_cast<size_t>(length);
    }
    counts.push_back(count);
  }
  return counts;
}

// The names of the files of the folder.
inline std::vector<std::string> FolderFiles(const AnsiString& Folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Folder))
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Every file of the folder with its bytes.
inline std::map<std::string, std::string> FolderBytes(const AnsiString& Folder) {
  std::map<std::string, std::string> files;
  for (const std::string& name : FolderFiles(Folder)) files[name] = FileBytes(Folder + "/" + name);
  return files;
}
