#pragma once
// A database for the tests of the operations that rewrite many records: a text line, an integer, a
// real, a long text, a Boolean and a date in the main table and a text line in sub-table 1, with
// data files written record by record and their address lists set.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/undef.h"
#include "engine/tests/killharness.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"

// Field positions: the fixed fields come first.
inline constexpr int32_t kNameF = 3, kCountF = 4, kNoteF = 5, kValueF = 6, kRemarkF = 7, kFlagF = 8,
                         kDayF = 9, kPeaksF = 10, kSpectrumF = 11, kShiftF = 12, kLabelF = 13;

class TRewriteDatabase {
 public:
  explicit TRewriteDatabase(const std::string& Folder) : FFolder(Folder) {
    std::filesystem::remove_all(FFolder);
    std::filesystem::create_directories(FFolder);
    db.FDir = FFolder + "/";
    db.FName = "chem";
    db.FDBContent = std::make_unique<TFullDBContent>();
    AddField("Name", ftv::ANSIString, 5001, 0);
    AddField("Count", ftv::Integer, 5002, 0);
    AddField("Note", ftv::ANSIString, 5003, 1);
    AddField("Value", ftv::Real, 5004, 0);
    AddField("Remark", ftv::Text, 5005, 0);
    AddField("Flag", ftv::Boolean, 5006, 0);
    AddField("Day", ftv::Date, 5007, 0);
    AddField("Peaks", ftv::Real, 5008, 0, 1);
    // A record field whose rows are made of a shift and a label.
    AddField("Spectrum", ftv::Record, 5009, 0, 1);
    AddField("Shift", ftv::Real, 5010, 0, 1, 5009);
    AddField("Label", ftv::ANSIString, 5011, 0, 1, 5009);
    db.FOneEntry = std::make_unique<TFullEntryContent>(db.FDBContent.get(), nullptr, 0, 0);
    for (int t = 0; t < 2; ++t) db.FFileList[t] = std::make_unique<TAddressLists>();
  }
  ~TRewriteDatabase() { std::filesystem::remove_all(FFolder); }
  TRewriteDatabase(const TRewriteDatabase&) = delete;
  TRewriteDatabase& operator=(const TRewriteDatabase&) = delete;

  // Data file n of both tables with Counts[n] records, numbered on from 1.
  void Build(const std::vector<int32_t>& Counts) {
    int32_t first = 1;
    TFullEntryContent writer(db.FDBContent.get(), nullptr, 0, 0);
    for (size_t n = 0; n < Counts.size(); ++n) {
      for (int32_t t = 0; t < 2; ++t) {
        File f;
        AssignFile(f, db.DataFileName(t, static_cast<int32_t>(n)));
        Rewrite(f, 1);
        auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(Counts[n] + 1));
        list->PutData(1, 0);
        int32_t at = 0;
        for (int32_t j = 1; j <= Counts[n]; ++j) {
          Fill(writer, first + j - 1);
          at += writer.SaveToFile(f, t);
          list->PutData(static_cast<uint32_t>(j + 1), at);
        }
        CloseFile(f);
        db.FFileList[t]->Add(std::move(list));
      }
      first += Counts[n];
    }
  }

  static void Fill(TFullEntryContent& c, int32_t k) {
    c.EntryContent(0)->FMolecule = TTestDatabase::Chain(k % 5 + 1);
    c.EntryContent(kNameF)->FS[0] =
        "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-');
    c.EntryContent(kCountF)->FL[0] = k;
    c.EntryContent(kNoteF)->FS[0] = "note " + std::to_string(k);
    c.EntryContent(kValueF)->FR[0] = k % 4 == 0 ? UndefReal : static_cast<float>(k) + 0.5f;
    c.EntryContent(kRemarkF)->FText = std::make_unique<AnsiString>("line " + std::to_string(k) + "\r\nmore");
    c.EntryContent(kFlagF)->FB = k % 2 == 1;
    c.EntryContent(kDayF)->FD = 46000 + k;
    // k mod 3 peaks k, k + 1, ...; k mod 2 spectrum rows (shift k, label "L k").
    for (int32_t e : {kPeaksF, kSpectrumF, kShiftF, kLabelF})
      c.EntryContent(static_cast<uint32_t>(e))->EntryZero(false, "");
    for (int32_t p = 0; p < k % 3; ++p) {
      c.EntryContent(kPeaksF)->AddEmptyRow();
      c.EntryContent(kPeaksF)->SetPropValue(p + 1, 1, "", static_cast<float>(k + p));
    }
    if (k % 2 == 1) AddSpectrumRow(c, static_cast<float>(k), "L " + std::to_string(k));
  }

  static void AddSpectrumRow(TFullEntryContent& c, float Shift, const std::string& Label) {
    TSingleEntry& shift = *c.EntryContent(kShiftF);
    TSingleEntry& label = *c.EntryContent(kLabelF);
    shift.AddEmptyRow();
    shift.SetPropValue(shift.NRow(), 1, "", Shift);
    label.AddEmptyRow();
    label.SetPropValue(label.NRow(), 1, Label, 0);
    c.EntryContent(kSpectrumF)->AddEmptyRow();
  }
  // The rows of an array as "a b c" (numbers) or "a|b" (texts).
  static std::string Rows(TSingleEntry& e) {
    std::string text;
    for (int32_t r = 1; r <= e.NRow(); ++r) {
      AnsiString cell;
      float number = 0;
      e.GetPropValue(r, 1, cell, number);
      const bool isText = e.FFieldType == ftv::ANSIString;
      text += (r > 1 ? (isText ? "|" : " ") : "") + (isText ? cell : FormatFloat("0.##", number));
    }
    return text;
  }

  // The bytes of record r's part of table t, as the address lists place it.
  std::string RecordBytes(int32_t t, int32_t r) const {
    int32_t n = -1, k = 0;
    db.GetSO(r, n, k);
    const TLongListar& list = *db.FFileList[t]->Items(n);
    const std::string file = ReadBytes(db.DataFileName(t, n));
    const auto from = static_cast<size_t>(list.Data(static_cast<uint32_t>(k)));
    return file.substr(from, static_cast<size_t>(list.Data(static_cast<uint32_t>(k + 1))) - from);
  }
  // Every file of the folder with its bytes; an intent file without a note is left out.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(FFolder)) {
      const std::string bytes = ReadBytes(e.path().string());
      if (e.path().extension() != ".intent" || !bytes.empty()) files[e.path().filename().string()] = bytes;
    }
    return files;
  }
  // Name, note and count of record r ("unreadable" when it does not read).
  std::string Text(int32_t r) {
    if (!db.ReadEntry(r)) return "unreadable";
    const TFullEntryContent& c = *db.FOneEntry;
    return c.EntryContent(kNameF)->FS[0] + "|" + std::to_string(c.EntryContent(kCountF)->FL[0]) + "|" +
           c.EntryContent(kNoteF)->FS[0];
  }

  TDBManager db;

 private:
  void AddField(const char* Name, int32_t Type, int32_t ID, int32_t Table, uint8_t ArraySize = 0,
                int32_t ParentID = 0) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ThisID = ID;
    field.FTableIndex = Table;
    field.ArraySize = ArraySize;
    field.ParentID = ParentID;
    db.FDBContent->Add(&field);
  }

  std::string FFolder;
};

// A fresh folder name for one test's database.
inline std::string RewriteFolder() {
  static std::atomic<int> serial{0};
  return ::testing::TempDir() + "zarn_rw_" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
}
