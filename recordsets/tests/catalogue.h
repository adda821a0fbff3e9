#pragma once
// A catalogue database of the record-pass tests in a folder of its own: the structure, "CompoundID",
// "Supplier_String" and "CompoundOld" (text lines), with real structures appended through the
// engine, and the window's record list and bookmarks.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/tests/namedforms.h"
#include "formats/sdfread.h"
#include "molecule/drawingservices.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/findanalogs.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

inline constexpr int32_t kCompoundID = 3, kSupplier = 4, kCompoundOld = 5;
inline const char* const kNciSample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";

// The molfile blocks (up to and including "M  END") of the first Limit records of an SD file.
inline std::vector<std::string> MolfileBlocks(const std::string& Path, size_t Limit) {
  std::vector<std::string> blocks;
  TextFile f;
  AssignFile(f, Path);
  Reset(f);
  std::string block;
  bool inMol = true;
  while (!Eof(f) && blocks.size() < Limit) {
    AnsiString line;
    Readln(f, line);
    if (inMol) block += line + "\n";
    if (line.starts_with("M  END")) {
      blocks.push_back(block);
      inMol = false;
    }
    if (line.starts_with("$$$$")) {
      block.clear();
      inMol = true;
    }
  }
  CloseFile(f);
  return blocks;
}

// A molecule with its structure codes from a molfile block.
inline std::unique_ptr<TDrawMolecule> BlockMolecule(const std::string& Block) {
  AnsiString text = Block, name, comment;
  TextFile f;
  AssignText(f, &text);
  Reset(f);
  auto mol = std::make_unique<TDrawMolecule>();
  SDFLoad(*mol, f, name, comment, nullptr, false, nullptr, false);
  CloseFile(f);
  mol->DefineConn();
  mol->DetermineFormula();
  DrawingServices().CalculateAllIndeces(*mol);
  return mol;
}

struct TCatalogueRecord {
  std::string Molfile;  // "" for a record without structure
  AnsiString ID, Supplier;
};

class TCatalogue {
 public:
  TCatalogue() {
    static std::atomic<int> serial{0};
    Folder = ::testing::TempDir() + "zarn_cat_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
  }
  ~TCatalogue() {
    List.reset();
    db.reset();
    RegisterPrintFormStore(nullptr);
    std::filesystem::remove_all(Folder);
  }
  TCatalogue(const TCatalogue&) = delete;
  TCatalogue& operator=(const TCatalogue&) = delete;

  std::string Path(const std::string& Name) const { return Folder + "/" + Name; }

  // Creates the database "catalogue" with the records and opens its record list.
  void Build(const std::vector<TCatalogueRecord>& Records, bool WithSupplier = true) {
    auto content = std::make_unique<TFullDBContent>();
    AddField(*content, "CompoundID");
    if (WithSupplier) AddField(*content, "Supplier_String");
    AddField(*content, "CompoundOld");
    db = std::make_unique<TDBManager>(nullptr, nullptr, Path("catalogue"), std::move(content), "", false,
                                      false);
    for (const TCatalogueRecord& r : Records) {
      db->ResetRecordBuffer();
      db->FOneEntry->EntryContent(0)->FMolecule = r.Molfile.empty() ? nullptr : BlockMolecule(r.Molfile);
      db->FOneEntry->EntryContent(kCompoundID)->FS[0] = r.ID;
      if (WithSupplier) db->FOneEntry->EntryContent(kSupplier)->FS[0] = r.Supplier;
      ASSERT_GT(db->AppendEntry(true), 0);
    }
    List = std::make_unique<TEnumerator>(db.get());
  }

  // A database of "CompoundID", "CompoundOld" and the one-column text arrays "SupplierName" and
  // "SupplierIDs", a record for each item of Suppliers (rows of name and identifiers).
  void BuildSupplierArrays(const std::vector<std::vector<std::pair<AnsiString, AnsiString>>>& Suppliers) {
    auto content = std::make_unique<TFullDBContent>();
    AddField(*content, "CompoundID");
    AddField(*content, "CompoundOld");
    AddField(*content, "SupplierName", 1);
    AddField(*content, "SupplierIDs", 1);
    db = std::make_unique<TDBManager>(nullptr, nullptr, Path("catalogue"), std::move(content), "", false,
                                      false);
    for (size_t r = 0; r < Suppliers.size(); ++r) {
      db->ResetRecordBuffer();
      db->FOneEntry->EntryContent(3)->FS[0] = "C" + std::to_string(r + 1);
      db->FOneEntry->EntryContent(4)->FS[0] = "old " + std::to_string(r + 1);
      for (const auto& [name, ids] : Suppliers[r]) {
        for (uint32_t f : {5u, 6u}) {
          TSingleEntry* e = db->FOneEntry->EntryContent(f);
          e->AddEmptyRow();
          e->SetPropValue(e->NRow(), 1, f == 5 ? name : ids, 0);
        }
      }
      ASSERT_GT(db->AppendEntry(true), 0);
    }
    List = std::make_unique<TEnumerator>(db.get());
  }

  // The first Count structures of an SD file (the NCI sample) as records "NCI-1", "NCI-2", ...
  void BuildNci(size_t Count, const std::string& Sdf = kNciSample) {
    std::vector<TCatalogueRecord> records;
    for (const std::string& block : MolfileBlocks(Sdf, Count))
      records.push_back({block, "NCI-" + std::to_string(records.size() + 1), ""});
    Build(records);
  }

  int32_t Run(const TAnalogOperation& Op, int32_t Current = 1, int32_t CancelAt = -1) {
    Progress.clear();
    return FindAnalogsWithSuppliers(
        Op, *db, *List, Current,
        [this, CancelAt](TObject*, int32_t total, int32_t current, bool& cancel) {
          Progress.emplace_back(total, current);
          cancel = CancelAt >= 0 && static_cast<int32_t>(Progress.size()) > CancelAt;
        },
        [this](int32_t index, bool value) {
          if (value) ++Marks[index];
        });
  }

  AnsiString Field(int32_t Record, int32_t FieldNo) {
    EXPECT_TRUE(db->ReadEntry(Record));
    return db->FOneEntry->EntryContent(static_cast<uint32_t>(FieldNo))->FS[0];
  }

  std::string Folder;
  std::unique_ptr<TDBManager> db;
  std::unique_ptr<TEnumerator> List;
  std::map<int32_t, int32_t> Marks;  // logical position: times marked
  std::vector<std::pair<int32_t, int32_t>> Progress;

 private:
  static void AddField(TFullDBContent& Content, const char* Name, uint8_t ArraySize = 0) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = ftv::ANSIString;
    field.ArraySize = ArraySize;
    Content.Add(&field);
  }
};

// Runs a program with arguments; its output, and its exit code in Code.
inline std::string RunTool(const AnsiString& Program, std::vector<AnsiString> Arguments, int& Code) {
  TProcessOptions options;
  options.Program = Program;
  options.Arguments = std::move(Arguments);
  options.CaptureOutput = true;
  options.CaptureError = true;
  options.TimeoutMs = 180000;
  const TProcessResult result = RunProcess(options);
  Code = result.TimedOut ? -1 : result.ExitCode;
  return result.Output + result.Error;
}
