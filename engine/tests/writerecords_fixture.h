#pragma once
// The test database of the engine tests with its data files written and their address lists set,
// for appending and editing records.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/keystore.h"
#include "engine/tests/killharness.h"
#include "engine/tests/testdatabase.h"

class WriteRecordsTest : public testing::Test {
 protected:
  // Data file n of both tables with Counts[n] records, numbered on from 1; lists set to match.
  void Build(const std::vector<int32_t>& Counts) {
    int32_t first = 1;
    for (size_t n = 0; n < Counts.size(); ++n) {
      for (int32_t t = 0; t < 2; ++t) {
        const std::vector<int32_t> offsets = d.WriteFile(t, static_cast<int32_t>(n), first, Counts[n], true);
        auto list = std::make_unique<TLongListar>(static_cast<uint32_t>(offsets.size()));
        for (size_t i = 0; i < offsets.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), offsets[i]);
        d.db.FFileList[t]->Add(std::move(list));
      }
      first += Counts[n];
    }
  }
  // Makes field Field the key field and collects the keys of every record.
  void UseKey(int32_t Field) {
    d.db.FIDFieldNumber = Field;
    CreateKeyStore(d.db);
    for (int32_t r = 1; r <= d.db.NTotalPhysical(); ++r) {
      ASSERT_TRUE(d.db.ReadEntry(r));
      PutKeyOfBuffer(d.db, r, true);
    }
  }
  // The key store as "k1 k2 ..." (integers) or "t1|t2|..." (texts).
  std::string Keys() const {
    std::string text;
    if (d.db.FIDStore) {
      for (uint32_t i = 1; i <= d.db.FIDStore->MaxIndex(); ++i) {
        int32_t v = 0;
        std::memcpy(&v, d.db.FIDStore->ItemPtr(i), 4);
        text += (i > 1 ? " " : "") + std::to_string(v);
      }
    } else if (d.db.FIDStringStore) {
      for (int32_t i = 0; i < d.db.FIDStringStore->Count(); ++i)
        text += (i > 0 ? "|" : "") + d.db.FIDStringStore->Strings(i);
    }
    return text;
  }
  // Every file of the database folder with its bytes; the intent file is left out while it holds no
  // note (no change under way).
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(d.Folder())) {
      const std::string bytes = ReadBytes(e.path().string());
      if (e.path().extension() != ".intent" || !bytes.empty()) files[e.path().filename().string()] = bytes;
    }
    return files;
  }
  // Fills the record buffer with record k of the fixture.
  void Fill(int32_t k) { TTestDatabase::Fill(*d.db.FOneEntry, k, true); }
  std::string Text(int32_t r) {
    if (!d.db.ReadEntry(r)) return "unreadable";
    const TFullEntryContent& c = *d.db.FOneEntry;
    return c.EntryContent(kNameField)->FS[0] + "|" + std::to_string(c.EntryContent(kCountField)->FL[0]) +
           "|" + c.EntryContent(kNoteField)->FS[0];
  }
  static std::string Expected(int32_t k) {
    return "record " + std::to_string(k) + std::string(static_cast<size_t>(k % 7), '-') + "|" +
           std::to_string(k) + "|note " + std::to_string(k);
  }

  TTestDatabase d;
};
