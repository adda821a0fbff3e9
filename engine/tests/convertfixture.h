#pragma once
// A database as an older version wrote it: real structures and fields of every kind those versions
// store, records written in the old layout (IsOldVersionWrite) and the definition carrying the old
// data version. The converted data files are compared with files that the current writer makes from
// the same values.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/datafiles.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "schema/tableview.h"
#include "schema/viewform.h"

// The record layout that each older data version wrote.
inline int32_t OldWriteLayout(int32_t Version) {
  return Version <= 5 ? 1 : Version <= 8 ? 2 : Version == 9 ? 0 : 3;
}

// Field positions after the three fixed fields.
inline constexpr int32_t kOldName = 3, kOldID = 4, kOldMelting = 5, kOldComment = 6, kOldSolid = 7,
                         kOldDate = 8, kOldSynonyms = 9;

class OldDatabase {
 public:
  // Data files of Counts[n] records each, written in the layout of Version; the definition of that
  // version. SecondID: a second integer field whose name holds "ID".
  OldDatabase(int32_t Version, const std::vector<int32_t>& Counts, bool SecondID = false)
      : FVersion(Version) {
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    TDBManager& db = d.db;
    db.FDBContent = std::make_unique<TFullDBContent>();
    AddField("Name", ftv::ANSIString, 0);
    AddField("CompoundID", ftv::Integer, 0);
    AddField("Melting point", ftv::Real, 0);
    AddField("Comment", ftv::Text, 0);
    AddField("Solid", ftv::Boolean, 0);
    AddField("Measured", ftv::Date, 0);
    AddField("Synonyms", ftv::ANSIString, 2);
    if (SecondID) AddField("Batch ID", ftv::Integer, 0);
    db.FFileList[1].reset();
    db.FDBFormContent = std::make_unique<TFullFormContent>();
    db.FDBTableContent = std::make_unique<TFullTableContent>();
    db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    db.FCreateDate = 46000.5;
    int32_t first = 1;
    for (size_t n = 0; n < Counts.size(); ++n) {
      WriteFile(d.Path(0, static_cast<int32_t>(n)), first, Counts[n], OldWriteLayout(Version), true);
      first += Counts[n];
    }
    EXPECT_TRUE(db.SaveDBFile("", Version));
    std::string bytes = ReadBytes(Definition());
    std::memcpy(bytes.data() + 20, &Version, 4);
    if (Version <= 6) bytes.pop_back();  // no reserved byte before version 7
    WriteBytes(Definition(), bytes);
  }
  ~OldDatabase() { RegisterPrintFormStore(nullptr); }

  std::string Base() const { return d.db.BaseName(); }
  std::string Definition() const { return Base() + ".zov"; }
  std::string Folder() const { return d.Folder(); }

  // What the current writer makes of the same records: the expected converted data file.
  std::string Expected(int32_t First, int32_t Count) {
    const std::string name = d.Folder() + "/expected.bin";
    WriteFile(name, First, Count, 0, false);
    std::string bytes = ReadBytes(name);
    std::filesystem::remove(name);
    return bytes;
  }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> Snapshot() const { return d.Files(); }

  static void Fill(TFullEntryContent& c, int32_t k, bool WrongCodes) {
    auto mol = TTestDatabase::Chain(k % 5 + 1);
    // Codes of an older normalisation: the conversion must compute them again.
    if (WrongCodes) mol->SetUnC1(mol->UnC1() ^ 0x5A5A);
    c.EntryContent(kStructureField)->FMolecule = std::move(mol);
    c.EntryContent(kOldName)->FS[0] =
        "compound " + std::to_string(k) + std::string(static_cast<size_t>(k % 4), '*');
    c.EntryContent(kOldID)->FL[0] = 1000 + k;
    c.EntryContent(kOldMelting)->FR[0] = 20.5f + static_cast<float>(k);
    c.EntryContent(kOldComment)->FText = std::make_unique<AnsiString>("comment on " + std::to_string(k));
    c.EntryContent(kOldSolid)->FB = k % 2 == 0;
    c.EntryContent(kOldDate)->FD = 46000.0 + k;
    TSingleEntry* synonyms = c.EntryContent(kOldSynonyms);
    synonyms->FStrings->Clear();
    synonyms->FStrings->Add("alias " + std::to_string(k));
    synonyms->FStrings->Add("other " + std::to_string(k));
    synonyms->FNRow = 1;
  }

  TTestDatabase d;

 private:
  void AddField(const char* Name, int32_t Type, uint8_t ArraySize) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ArraySize = ArraySize;
    field.ThisID = 5001 + d.db.FDBContent->Count();
    d.db.FDBContent->Add(&field);
  }

  void WriteFile(const std::string& Name, int32_t First, int32_t Count, int32_t Layout, bool Old) {
    TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, Layout);
    File f;
    AssignFile(f, Name);
    Rewrite(f, 1);
    for (int32_t k = First; k < First + Count; ++k) {
      Fill(writer, k, Old && FVersion >= 8);
      EXPECT_GT(writer.SaveToFile(f, 0), 0);
    }
    CloseFile(f);
  }

  int32_t FVersion;
};

inline int32_t VersionOf(const std::string& Definition) {
  int32_t v = 0;
  std::memcpy(&v, ReadBytes(Definition).data() + 20, 4);
  return v;
}
