#pragma once
// A database of the engine tests in a folder of its own: the fixed fields, a text line and an integer
// in the main table and a text line in sub-table 1, with data files written record by record.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/dbmanager.h"
#include "formats/molfiletext.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/streams.h"
#include "schema/fielddef.h"

// Field positions in the content: three fixed fields come first.
inline constexpr int32_t kStructureField = 0, kFormulaField = 1, kNameField = 3, kCountField = 4,
                         kNoteField = 5;

inline std::string ReadBytes(const std::string& Name);

class TTestDatabase {
 public:
  TTestDatabase() {
    static std::atomic<int> serial{0};
    FFolder = ::testing::TempDir() + "zarn_db_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    db.FDir = FFolder + "/";
    db.FName = "chem";
    db.FDBContent = std::make_unique<TFullDBContent>();
    AddField("Name", ftv::ANSIString, 5001, 0);
    AddField("Count", ftv::Integer, 5002, 0);
    AddField("Note", ftv::ANSIString, 5003, 1);
    db.FOneEntry = std::make_unique<TFullEntryContent>(db.FDBContent.get(), nullptr, 0, 0);
    for (int t = 0; t < 2; ++t) db.FFileList[t] = std::make_unique<TAddressLists>();
  }
  ~TTestDatabase() { std::filesystem::remove_all(FFolder); }
  TTestDatabase(const TTestDatabase&) = delete;
  TTestDatabase& operator=(const TTestDatabase&) = delete;

  std::string Path(int32_t Table, int32_t N) const { return db.DataFileName(Table, N); }
  std::string Folder() const { return FFolder; }

  // Writes data file N of a table with records First .. First + Count - 1 (record k: a chain of
  // (k mod 5) + 1 carbons when WithStructures, the name "record k" padded to various lengths, the
  // count k, the note "note k"); gives the offsets at which the records start, and the file size.
  std::vector<int32_t> WriteFile(int32_t Table, int32_t N, int32_t First, int32_t Count,
                                 bool WithStructures = false) {
    TFullEntryContent writer(db.FDBContent.get(), nullptr, 0, 0);
    File f;
    AssignFile(f, Path(Table, N));
    Rewrite(f, 1);
    std::vector<int32_t> offsets{0};
    for (int32_t k = First; k < First + Count; ++k) {
      Fill(writer, k, WithStructures);
      const int32_t written = writer.SaveToFile(f, Table);
      EXPECT_GT(written, 0);
      offsets.push_back(offsets.back() + written);
    }
    CloseFile(f);
    return offsets;
  }

  static void Fill(TFullEntryContent& c, int32_t k, bool WithStructures) {
    c.EntryContent(kStructureField)->FMolecule = WithStructures ? Chain(k % 5 + 1) : nullptr;
    c.EntryContent(kNameField)->FS[0] =
        "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-');
    c.EntryContent(kCountField)->FL[0] = k;
    c.EntryContent(kNoteField)->FS[0] = "note " + std::to_string(k);
  }

  // A chain of n carbons with its structure codes.
  static std::unique_ptr<TDrawMolecule> Chain(int32_t n) {
    std::string mol = "\n  test\n\n";
    char line[128];
    std::snprintf(line, sizeof line, "%3d%3d  0  0  0  0  0  0  0  0999 V2000\n", n, n - 1);
    mol += line;
    for (int32_t a = 0; a < n; ++a) {
      std::snprintf(line, sizeof line, "%10.4f    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n",
                    1.3 * a);
      mol += line;
    }
    for (int32_t a = 1; a < n; ++a) {
      std::snprintf(line, sizeof line, "%3d%3d  1  0\n", a, a + 1);
      mol += line;
    }
    mol += "M  END\n";
    auto m = std::make_unique<TDrawMolecule>();
    MolfileToStructure(m.get(), mol.c_str(), nullptr);
    m->DefineConn();
    m->DetermineFormula();
    DrawingServices().CalculateAllIndeces(*m);  // the structure codes that key stores keep
    return m;
  }

  // The address list of data file N of a table as "0 a b ...", "-" for an empty slot, "" for none.
  std::string Addresses(int32_t Table, int32_t N) const {
    const TAddressLists* lists = db.FFileList[Table].get();
    if (lists == nullptr || N >= lists->Count()) return "";
    const TLongListar* list = lists->Items(N);
    if (list == nullptr) return "-";
    std::string text;
    for (uint32_t i = 1; i <= list->MaxIndex(); ++i)
      text += (i > 1 ? " " : "") + std::to_string(list->Data(i));
    return text;
  }

  // Adds an address list of Records records of RecordSize bytes each to a table.
  void AddList(int32_t Table, int32_t Records, int32_t RecordSize = 10) {
    auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(Records + 1));
    for (int32_t i = 0; i <= Records; ++i) list->PutData(static_cast<uint32_t>(i + 1), i * RecordSize);
    db.FFileList[Table]->Add(std::move(list));
  }

  // Writes Files data files of the main table and sub-table 1, PerFile records each, and opens the
  // database from its files.
  std::unique_ptr<TDBManager> WriteAndOpen(int32_t Files, int32_t PerFile) {
    for (int32_t n = 0; n < Files; ++n) {
      WriteFile(0, n, n * PerFile + 1, PerFile);
      WriteFile(1, n, n * PerFile + 1, PerFile);
    }
    return std::make_unique<TDBManager>(nullptr, nullptr, db.BaseName(), nullptr, "", false, false);
  }
  // Every regular file of the folder with its bytes; the writer's lock file holds none and belongs to
  // no file set.
  std::map<std::string, std::string> Files() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(FFolder))
      if (entry.is_regular_file() && entry.path().filename() != ".chem.lock")
        files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    return files;
  }

  TDBManager db;

  // Appends a field to the definition; the record buffer is made anew for it.
  void AddField(const char* Name, int32_t Type, int32_t ID, int32_t Table, const char* Equation = "") {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.FTableIndex = Table;
    field.Equation = Equation;
    db.FDBContent->Add(&field);
    db.FOneEntry = std::make_unique<TFullEntryContent>(db.FDBContent.get(), nullptr, 0, 0);
  }

 private:
  std::string FFolder;
};

inline std::string ReadBytes(const std::string& Name) {
  TMemoryStream s;
  s.LoadFromFile(Name);
  return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

inline void WriteBytes(const std::string& Name, const std::string& Bytes) {
  TMemoryStream s;
  s.Write(Bytes.data(), static_cast<int64_t>(Bytes.size()));
  s.SaveToFile(Name);
}
