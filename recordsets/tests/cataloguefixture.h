#pragma once
// Catalogue databases of the batch-operation tests, made in a folder of the test's own: created
// through the engine with named fields, their data files written record by record, opened again.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/pascalfile.h"
#include "records/fullentrycontent.h"
#include "schema/fielddef.h"

struct TFieldSpec {
  std::string Name;
  int32_t Type = ftv::ANSIString;
  uint8_t ArraySize = 0;
  uint8_t Flags = 0;
};

using TFillRecord = std::function<void(TFullEntryContent& Record, int32_t k)>;

class TCatalogueFolder {
 public:
  TCatalogueFolder() {
    static std::atomic<int> serial{0};
    FFolder =
        ::testing::TempDir() + "zarn_cat_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  }
  ~TCatalogueFolder() {
    RegisterPrintFormStore(nullptr);
    std::filesystem::remove_all(FFolder);
  }
  TCatalogueFolder(const TCatalogueFolder&) = delete;
  TCatalogueFolder& operator=(const TCatalogueFolder&) = delete;

  const std::string& Folder() const { return FFolder; }
  // "<folder>/<Name>": a database's path without extension, or any file's.
  std::string Path(const std::string& Name) const { return FFolder + "/" + Name; }
  std::string DataFile(const std::string& Name, int32_t n) const {
    return TableFileName(Path(Name), 0, DataFileExtension(n));
  }

  // Creates the database Name with the fixed fields and Fields (ThisID 5001 on).
  void Create(const std::string& Name, const std::vector<TFieldSpec>& Fields) const {
    auto content = std::make_unique<TFullDBContent>();
    int32_t id = 5001;
    for (const TFieldSpec& f : Fields) {
      TSingleBase field;
      field.FieldName = f.Name;
      field.FieldType = f.Type;
      field.ArraySize = f.ArraySize;
      field.TypeFlag = f.Flags;
      field.ThisID = id++;
      content->Add(&field);
    }
    TDBManager db(nullptr, nullptr, Path(Name), std::move(content), "", false, false);
  }

  // Writes data file n of database Name with records First .. First + Count - 1 filled by Fill.
  void Write(const std::string& Name, int32_t n, int32_t First, int32_t Count,
             const TFillRecord& Fill) const {
    TDBManager db(nullptr, nullptr, Path(Name), nullptr, "", false, true);
    TFullEntryContent record(db.FDBContent.get(), nullptr, 0, 0);
    File f;
    AssignFile(f, DataFile(Name, n));
    Rewrite(f, 1);
    for (int32_t k = First; k < First + Count; ++k) {
      for (int32_t i = 0; i < record.Count(); ++i)
        record.EntryContent(static_cast<uint32_t>(i))->EntryZero(false, "");
      Fill(record, k);
      EXPECT_GT(record.SaveToFile(f, 0), 0);
    }
    CloseFile(f);
  }

  // The database opened in full, every record loaded.
  std::unique_ptr<TDBManager> Open(const std::string& Name) const {
    return std::make_unique<TDBManager>(nullptr, nullptr, Path(Name), nullptr, "", true, false);
  }

 private:
  std::string FFolder;
};

// Little-endian Int32 values as bytes.
inline std::string Int32s(std::initializer_list<int32_t> Values) {
  std::string bytes;
  for (const int32_t v : Values) bytes.append(reinterpret_cast<const char*>(&v), 4);
  return bytes;
}

// Every file under Folder with its bytes.
inline std::map<std::string, std::string> Snapshot(const std::string& Folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Folder))
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  return files;
}

// Sets the text line (or a text-line array's rows) of the field named Name.
inline void SetText(TFullEntryContent& Record, const char* Name, const std::string& Text) {
  Record.ContentFromName(Name)->FS[0] = Text;
}
inline void SetRows(TFullEntryContent& Record, const char* Name, const std::vector<std::string>& Rows) {
  TSingleEntry* value = Record.ContentFromName(Name);
  value->FStrings->Clear();
  for (const std::string& row : Rows) value->FStrings->Add(row);
  value->FNRow = static_cast<uint16_t>(Rows.size());
}
