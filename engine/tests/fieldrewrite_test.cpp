// Adding a field rewrites every data file exactly as a plain record-by-record rewrite writes it:
// structures and empty structures, empty and long texts, arrays, a sub-table, the last record of
// each file; whether the files are rewritten on threads (fields that keep to their values) or one
// by one (a field that counts up).
#include "engine/fieldrewrite.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>

#include "core/filehelpers.h"
#include "core/int32list.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "schema/fielddef.h"

namespace {

constexpr int32_t kFiles = 4, kPerFile = 9;
constexpr int32_t kTextField = 6, kValuesField = 7, kSerialField = 8;

struct TLayoutCase {
  const char* Name;
  bool CountsUp;  // the serial field counts up: files are rewritten one by one
};

void PrintTo(const TLayoutCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class FieldRewriteTest : public testing::TestWithParam<TLayoutCase> {
 protected:
  void SetUp() override {
    UseNamedForms(d.db);
    d.db.FCreateDate = 46000.5;
    d.AddField("Text", ftv::Text, 5004, 0);
    d.AddField("Values", ftv::Real, 5005, 1);
    d.db.FDBContent->GetItem(kValuesField)->ArraySize = 1;
    d.AddField("Serial", ftv::Integer, 5006, 0);
    if (GetParam().CountsUp) d.db.FDBContent->GetItem(kSerialField)->TypeFlag |= tfAutoIncrement;
    d.db.FOneEntry = std::make_unique<TFullEntryContent>(d.db.FDBContent.get(), nullptr, 0, 0);
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    for (int32_t n = 0; n < kFiles; ++n) {
      WriteFile(0, n, kPerFile);
      WriteFile(1, n, kPerFile);
    }
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // Record k: a chain of carbons, or none in every fourth record; the name (empty in every fifth),
  // a text up to several thousand characters long, up to four array rows, the serial k.
  void WriteFile(int32_t Table, int32_t N, int32_t Count) {
    TFullEntryContent writer(d.db.FDBContent.get(), nullptr, 0, 0);
    File f;
    AssignFile(f, d.Path(Table, N));
    Rewrite(f, 1);
    for (int32_t k = N * kPerFile + 1; k <= N * kPerFile + Count; ++k) {
      TTestDatabase::Fill(writer, k, k % 4 != 0);
      if (k % 5 == 0) writer.EntryContent(kNameField)->FS[0].clear();
      const auto length = static_cast<size_t>(k * k * 7 % 5000);
      writer.EntryContent(kTextField)->SetText(std::make_unique<AnsiString>(length, 'a' + k % 26));
      TSingleEntry* values = writer.EntryContent(kValuesField);
      values->EntryZero(false, "");
      for (int32_t r = 1; r <= k % 5; ++r) {
        values->AddEmptyRow();
        values->SetPropValue(values->FNRow, 1, "", 0.5f * static_cast<float>(k * r));
      }
      writer.EntryContent(kSerialField)->FL[0] = k;
      ASSERT_GT(writer.SaveToFile(f, Table), 0);
    }
    CloseFile(f);
  }

  // The new list AddFields makes for one added integer field.
  static void AddedList(const TFullDBContent& Old, TFullDBContent& New) {
    New.Assign(Old);
    TSingleBase field;
    field.ZeroData();
    field.FieldName = "Batch";
    field.FieldType = ftv::Integer;
    field.ThisID = 6000;
    New.Add(&field);
  }

  // The data files of the new layout as a plain rewrite writes them: each record read from the old
  // files, its values copied into the new fields, the supplied value put in, the parts written.
  std::map<std::string, std::string> Expected(TDBManager& DB) {
    TFullDBContent fields;
    AddedList(*DB.FDBContent, fields);
    TFullEntryContent oldRecord(DB.FDBContent.get(), DB.FAllList, 0, 0);
    TFullEntryContent newRecord(&fields, DB.FAllList, 0, 0);
    std::map<std::string, std::string> files;
    int32_t k = 0;
    for (int32_t n = 0; n < kFiles; ++n) {
      std::array<int, MaxTables> handles;
      handles.fill(-1);
      for (int32_t t = 0; t < 2; ++t)
        if (FileExists(d.Path(t, n))) handles[t] = FileOpen(d.Path(t, n), fmOpenRead | fmShareDenyNone);
      std::string& main = files[ExtractFileName(d.Path(0, n))];
      std::string& sub = files[ExtractFileName(d.Path(1, n))];
      for (int32_t i = 0; i < kPerFile; ++i) {
        ++k;
        for (int32_t t = 0; t < 2; ++t) {
          if (handles[t] < 0 || IsHandleAtEnd(handles[t])) {
            for (int32_t q = 0; q < oldRecord.Count(); ++q)
              if (oldRecord.EntryContent(q)->FTableIndex == t)
                oldRecord.EntryContent(q)->EntryZero(false, "");
          } else {
            EXPECT_GT(oldRecord.LoadFromShareFile(handles[t], true, true, nullptr, t), 0);
          }
        }
        for (int32_t q = 0; q < fields.Count(); ++q) {
          const TSingleBase* field = fields.GetItem(q);
          TSingleEntry* source = q < oldRecord.Count() ? oldRecord.EntryContent(q) : nullptr;
          newRecord.EntryContent(q)->ReadDataFrom(source, (field->TypeFlag & tfAutoIncrement) != 0,
                                                  field->DefaultValue);
        }
        newRecord.EntryContent(fields.Count() - 1)->FL[0] = 1000 + k;
        for (int32_t t = 0; t < 2; ++t) {
          TMemoryStream bytes;
          int32_t length = 0;
          bytes.WriteBuffer(&length, 4);
          length = newRecord.SaveToStream(bytes, t);
          std::memcpy(bytes.Memory(), &length, 4);
          (t == 0 ? main : sub).append(static_cast<const char*>(bytes.Memory()), length + 4);
        }
      }
      for (const int h : handles)
        if (h >= 0) FileClose(h);
    }
    return files;
  }

  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TTestDatabase d;
};

TEST_P(FieldRewriteTest, AddedFieldFilesAreThoseOfARecordByRecordRewrite) {
  auto db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  ASSERT_EQ(db->NTotalPhysical(), kFiles * kPerFile);
  const auto expected = Expected(*db);
  TFullDBContent added;
  AddedList(*db->FDBContent, added);
  EXPECT_EQ(RewritesRecordsAlone(*db->FDBContent, added), !GetParam().CountsUp);
  auto values = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= db->NTotalPhysical(); ++k) values->Add(1000 + k);
  TStringList names;
  names.AddObject("Batch", IntToObj(ftv::Integer));
  ASSERT_TRUE(db->AddFields(names, std::move(values)));
  EXPECT_TRUE(db->FConversionErrors.empty());
  const auto files = d.Files();
  for (const auto& [name, bytes] : expected) {
    ASSERT_TRUE(files.contains(name)) << name;
    EXPECT_TRUE(files.at(name) == bytes)
        << name << ": " << files.at(name).size() << " bytes, expected " << bytes.size();
  }
  // The records read back whole, the added value in each.
  for (int32_t k = 1; k <= db->NTotalPhysical(); ++k) {
    ASSERT_TRUE(db->ReadEntry(k)) << k;
    EXPECT_EQ(db->FOneEntry->ContentFromName("Batch")->FL[0], 1000 + k) << k;
    EXPECT_EQ(db->FOneEntry->ContentFromName("Serial")->FL[0], k) << k;
  }
}

// A new date takes the time of its record's rewrite: its files are rewritten one after another, so
// that the times rise with the record numbers.
TEST_P(FieldRewriteTest, AnAddedDateIsRewrittenFileAfterFile) {
  auto db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, "", false, false);
  TFullDBContent added;
  AddedList(*db->FDBContent, added);
  added.GetItem(added.Count() - 1)->FieldType = ftv::Date;
  EXPECT_FALSE(RewritesRecordsAlone(*db->FDBContent, added));
}

INSTANTIATE_TEST_SUITE_P(Layouts, FieldRewriteTest,
                         testing::Values(TLayoutCase{"OnThreads", false}, TLayoutCase{"OneByOne", true}),
                         [](const testing::TestParamInfo<TLayoutCase>& Info) { return Info.param.Name; });

}  // namespace
