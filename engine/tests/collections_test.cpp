// The bulk collections: the bytes of the streams and of the sorted-codes file, the molecules judged
// by Open Babel, the diversity objects against objects filled by hand, and the refusals without the
// export right.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analysis/diversitycalc.h"
#include "core/int32list.h"
#include "core/undef.h"
#include "engine/tests/enginetestsupport.h"
#include "engine/tests/scriptedpasswords.h"
#include "engine/tests/scriptedwindows.h"
#include "engine/tests/structuredatabase.h"
#include "formats/sdfwrite.h"
#include "formats/smiles/tests/openbabelkeys.h"
#include "platform/rtl/streams.h"
#include "recordsets/sort/sortarray.h"

namespace {

// Positions in the definition being written, and in the open database, which lists the main
// table's fields before the sub-table's.
constexpr int32_t kValueWritten = 6;
constexpr int32_t kValueField = 5, kTwiceField = 6;

// Little-endian pieces of expected bytes.
struct TBytes {
  std::string Data;
  TBytes& I32(int32_t X) {
    for (int i = 0; i < 4; ++i) Data += static_cast<char>((static_cast<uint32_t>(X) >> (8 * i)) & 0xFF);
    return *this;
  }
  TBytes& F32(float X) {
    uint32_t bits;
    std::memcpy(&bits, &X, 4);
    return I32(static_cast<int32_t>(bits));
  }
  TBytes& Text(const std::string& S) {
    Data += S;
    return *this;
  }
  TBytes& Str16(const std::string& S) {
    Data += static_cast<char>(S.size() & 0xFF);
    Data += static_cast<char>(S.size() >> 8);
    return Text(S);
  }
  TBytes& Codes(const TVirtArray* C) {
    I32(C ? static_cast<int32_t>(C->MaxIndex()) : 0);
    if (C) Data.append(reinterpret_cast<const char*>(C->Memory()), C->MemSize());
    return *this;
  }
};

std::vector<int32_t> Items(const TInt32List& List) {
  std::vector<int32_t> items;
  for (int32_t i = 0; i < List.Count(); ++i) items.push_back(List.getAsLongint(i));
  return items;
}

std::string Bytes(TMemoryStream& S) {
  return std::string(static_cast<const char*>(S.Memory()), static_cast<size_t>(S.Size()));
}

class CollectionsTest : public testing::Test {
 protected:
  void SetUp() override {
    data.AddField("Value", ftv::Real, 5011, 0);
    data.AddField("Twice", ftv::Calculated, 5012, 0, "Count*2");
  }
  void TearDown() override { RegisterPrintFormStore(nullptr); }
  void Open(size_t Count, const std::vector<std::string>& Smiles = {}) {
    if (Smiles.empty()) {
      sample = NciSample(Count);
    } else {
      for (const std::string& s : Smiles) {
        sample.Smiles.push_back(s);
        sample.Molecules.push_back(std::make_unique<TSimpleMolecule>());
        if (!s.empty()) {
          ASSERT_TRUE(SmilesToMolecule(s, *sample.Molecules.back(), true)) << s;
        }
      }
    }
    db = WriteStructures(data, sample.Pointers(), 40, [](TFullEntryContent& Record, int32_t K) {
      Record.EntryContent(kValueWritten)->FR[0] = K % 4 == 0 ? UndefReal : 0.5f * static_cast<float>(K);
    });
    ASSERT_EQ(FieldNo(*db, "Value"), kValueField);
    ASSERT_EQ(FieldNo(*db, "Twice"), kTwiceField);
  }
  // The molecule stored in record R.
  TDrawMolecule& Stored(int32_t R) {
    EXPECT_TRUE(db->ReadEntry(R));
    return *db->FOneEntry->EntryContent(kStructureField)->FMolecule;
  }

  TTestDatabase data;
  TNciSample sample;
  std::unique_ptr<TDBManager> db;
};

TEST_F(CollectionsTest, StructureCodesStreamWithAndWithoutIDTexts) {
  ASSERT_NO_FATAL_FAILURE(Open(3));
  TBytes plain, withID;
  plain.I32(2);
  withID.I32(2);
  for (const int32_t r : {1, 3}) {
    TDrawMolecule& m = Stored(r);
    // Records of the current format keep the InChIKey in place of the two codes.
    const std::string key = m.inChIKey().substr(0, 8);
    for (TBytes* b : {&plain, &withID}) b->Text(key).F32(m.MolWeight()).Codes(m.FragmentCodeList());
    const std::string name = "record " + std::to_string(r) + std::string(static_cast<size_t>(r % 7), '-');
    withID.I32(static_cast<int32_t>(name.size())).Text(name);
  }
  TMemoryStream stream;
  stream.WriteInt32(77);  // emptied first
  TListOf list({3, 1});
  EXPECT_TRUE(db->CollectStrCodesForExternal(&list, &stream, 0, 2, 0, false));
  EXPECT_EQ(Bytes(stream), plain.Data);
  EXPECT_TRUE(db->CollectStrCodesForExternal(&list, &stream, 0, 2, kNameField, false));
  EXPECT_EQ(Bytes(stream), withID.Data);
  // The caller's list keeps its order.
  EXPECT_EQ(list.getAsLongint(0), 3);
  // An empty list writes nothing.
  TInt32List none;
  EXPECT_FALSE(db->CollectStrCodesForExternal(&none, &stream, 0, 0, 0, false));
  EXPECT_EQ(stream.Size(), 0);
}

TEST_F(CollectionsTest, ProgressContinuesTheCountOfEarlierCalls) {
  ASSERT_NO_FATAL_FAILURE(Open(250));
  TScriptedWindows windows;
  std::vector<int32_t> all;
  for (int32_t r = 1; r <= 250; ++r) all.push_back(r);
  TListOf list(all);
  TMemoryStream stream;
  EXPECT_TRUE(db->CollectStrCodesForExternal(&list, &stream, 500, 1000, 0, true));
  EXPECT_EQ(windows.Captions, std::vector<AnsiString>{"Database chem is being scanned"});
  EXPECT_EQ(windows.Shown, (std::vector<std::string>{"1000:501", "1000:601", "1000:701"}));
  EXPECT_TRUE(windows.MainEnabled);
  windows.Shown.clear();
  windows.CancelAt = 601;
  EXPECT_FALSE(db->CollectStrCodesForExternal(&list, &stream, 500, 1000, 0, true));
  EXPECT_EQ(windows.Shown, (std::vector<std::string>{"1000:501", "1000:601"}));
  EXPECT_TRUE(windows.MainEnabled);
}

TEST_F(CollectionsTest, AllFieldsStreamHoldsACalculatedFieldAsASingle) {
  ASSERT_NO_FATAL_FAILURE(Open(3));
  TBytes want;
  for (const int32_t r : {2, 3}) {
    const std::string name = "record " + std::to_string(r) + std::string(static_cast<size_t>(r % 7), '-');
    want.F32(2.0f * static_cast<float>(r)).I32(r).Str16(name);
  }
  TMemoryStream stream;
  TListOf list({3, 2});
  EXPECT_TRUE(db->CollectAllForExternal({kTwiceField, kCountField, kNameField}, &list, &stream, 0, 2));
  EXPECT_EQ(Bytes(stream), want.Data);
  EXPECT_FALSE(db->CollectAllForExternal({99}, &list, &stream, 0, 2));
}

TEST_F(CollectionsTest, CollectedMoleculesGiveOpenBabelTheSourceKeys) {
  ASSERT_NO_FATAL_FAILURE(Open(25));
  const std::string folder = data.Folder();
  {
    std::FILE* smi = std::fopen((folder + "/source.smi").c_str(), "w");
    for (size_t i = 0; i < sample.Smiles.size(); ++i)
      std::fprintf(smi, "%s r%zu\n", sample.Smiles[i].c_str(), i + 1);
    std::fclose(smi);
  }
  const auto source = smiles_test::OpenBabelKeys(folder + "/source.smi");
  TMemoryStream stream;
  std::vector<int32_t> all;
  for (int32_t r = 25; r >= 1; --r) all.push_back(r);
  TListOf list(all);
  TScriptedWindows windows;
  EXPECT_TRUE(db->CollectStructuresForExternal(&list, &stream));
  // The main window is disabled meanwhile, even without a progress window.
  EXPECT_EQ(windows.Disables, 1);
  EXPECT_TRUE(windows.MainEnabled);
  stream.SetPosition(0);
  ASSERT_EQ(stream.ReadInt32(), 25);
  std::string sd;
  for (int32_t r = 1; r <= 25; ++r) {
    TSimpleMolecule m;
    ASSERT_GT(m.LoadFromStream(stream, true, true), 0) << r;
    AnsiString molfile;
    TStringList titles;
    titles.Add("r" + std::to_string(r));
    StructureToMolfile(&m, &titles, false, molfile);
    sd += molfile + "$$$$\n";
  }
  EXPECT_EQ(stream.Position(), stream.Size());
  {
    std::FILE* f = std::fopen((folder + "/collected.sdf").c_str(), "w");
    std::fputs(sd.c_str(), f);
    std::fclose(f);
  }
  std::map<std::string, std::string> collected;
  std::FILE* p =
      popen(("obabel -isdf '" + folder + "/collected.sdf' -oinchikey -xt 2>/dev/null").c_str(), "r");
  ASSERT_NE(p, nullptr);
  char line[512];
  while (std::fgets(line, sizeof line, p) != nullptr) {
    char key[64], title[64];
    if (std::sscanf(line, "%63s %63s", key, title) == 2) collected[title] = key;
  }
  pclose(p);
  ASSERT_EQ(source.size(), 25u);
  EXPECT_EQ(collected, source);
}

// Two records of one structure give one block; a record without a key, and one whose property is
// undefined with PropertyMissed 0, are left out.
// The count window of the sorted-codes file shows the records read, then "Sorting..." while the
// keys are sorted and the file written.
TEST_F(CollectionsTest, SortedCodesWindowShowsSortingAfterTheCount) {
  ASSERT_NO_FATAL_FAILURE(Open(3));
  TScriptedWindows windows;
  EXPECT_TRUE(db->CollectSortedStrCodes(data.Folder() + "/codes.bin", nullptr, true, 0, 0));
  EXPECT_EQ(windows.Captions, (std::vector<AnsiString>{"Database chem is being scanned", "Sorting..."}));
  EXPECT_EQ(windows.Shown, std::vector<std::string>{"3:1"});
  EXPECT_TRUE(windows.MainEnabled);
}

TEST_F(CollectionsTest, SortedCodesFileHoldsOneBlockPerDistinctStructure) {
  ASSERT_NO_FATAL_FAILURE(Open(0, {"CCO", "c1ccccc1O", "CCO", "CCCC", "CC(=O)O", ""}));
  std::vector<std::string> keys;
  for (int32_t r = 1; r <= 6; ++r) keys.push_back(Stored(r).inChIKey().substr(0, 12));
  ASSERT_EQ(keys[0], keys[2]);
  ASSERT_TRUE(keys[5].empty());
  const std::string result = data.Folder() + "/codes.bin";
  const auto expected = [&](const std::vector<int32_t>& Kept, bool WithValue, float Fill) {
    std::vector<int32_t> order = Kept;
    std::sort(order.begin(), order.end(), [&](int32_t A, int32_t B) {
      int32_t a[3], b[3];
      std::memcpy(a, keys[static_cast<size_t>(A - 1)].data(), 12);
      std::memcpy(b, keys[static_cast<size_t>(B - 1)].data(), 12);
      return std::lexicographical_compare(a, a + 3, b, b + 3);
    });
    TBytes b;
    b.I32(static_cast<int32_t>(order.size()));
    for (const int32_t r : order) b.I32(r);
    for (const int32_t r : order) {
      b.Text(keys[static_cast<size_t>(r - 1)]);
      if (WithValue) b.F32(r % 4 == 0 ? Fill : 0.5f * static_cast<float>(r));
      const TVirtArray* codes = Stored(r).FragmentCodeList();
      b.I32(static_cast<int32_t>(codes->MemSize()));
      b.Data.append(reinterpret_cast<const char*>(codes->Memory()), codes->MemSize());
    }
    return b.Data;
  };
  EXPECT_TRUE(db->CollectSortedStrCodes(result, nullptr, false, 0, 0));
  EXPECT_EQ(ReadBytes(result), expected({1, 2, 4, 5}, false, 0));
  // Record 4's property is undefined: left out, or given the mean of the defined values.
  EXPECT_TRUE(db->CollectSortedStrCodes(result, nullptr, false, kValueField, 0));
  EXPECT_EQ(ReadBytes(result), expected({1, 2, 5}, true, 0));
  EXPECT_TRUE(db->CollectSortedStrCodes(result, nullptr, false, kValueField, 3));
  const float mean = static_cast<float>((0.5 + 1.0 + 1.5 + 2.5 + 3.0) / 5);
  EXPECT_EQ(ReadBytes(result), expected({1, 2, 4, 5}, true, mean));
  EXPECT_FALSE(db->CollectSortedStrCodes(result, nullptr, false, kValueField, 1));
  // No work file stays beside the result.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(data.Folder()))
    files += e.path().filename().string().rfind("codes", 0) == 0;
  EXPECT_EQ(files, 1u);
  // An empty list writes nothing.
  std::filesystem::remove(result);
  TInt32List none;
  EXPECT_FALSE(db->CollectSortedStrCodes(result, &none, false, 0, 0));
  EXPECT_FALSE(std::filesystem::exists(result));
}

// Without the export right every collection refuses and writes nothing: after a prompt answered No,
// and for a caller without anyone to ask.
TEST_F(CollectionsTest, WithoutTheExportRightEveryCollectionRefuses) {
  data.db.SetPassword(TPasswordKind::Export, "secret");
  ASSERT_NO_FATAL_FAILURE(Open(5));
  const std::string result = data.Folder() + "/codes.bin";
  TListOf list({1, 2, 3});
  TListOf fields({kCountField});
  for (const bool scripted : {true, false}) {
    std::unique_ptr<TScriptedPasswords> prompt;
    if (scripted) prompt = std::make_unique<TScriptedPasswords>();
    TMemoryStream stream;
    stream.WriteInt32(5);
    EXPECT_FALSE(db->CollectStrCodesForExternal(&list, &stream, 0, 3, 0, false));
    EXPECT_FALSE(db->CollectAllForExternal({kCountField}, &list, &stream, 0, 3));
    EXPECT_FALSE(db->CollectStructuresForExternal(&list, &stream));
    EXPECT_FALSE(db->CollectSortedStrCodes(result, &list, false, 0, 0));
    std::vector<float> cells(3, 7.0f);
    const int32_t rows[] = {1, 2, 3};
    EXPECT_EQ(db->CollectDigitalForExternal(0, 3, false, &fields, rows, cells.data()), 5);
    EXPECT_EQ(cells, std::vector<float>(3, 7.0f));
    EXPECT_EQ(stream.Size(), 4);
    EXPECT_FALSE(std::filesystem::exists(result));
    if (prompt) {
      EXPECT_FALSE(prompt->Prompts.empty());
    }
  }
  // Once the password is given, the collections run.
  TScriptedPasswords prompt;
  prompt.Typed.push_back(AnsiString("secret"));
  TMemoryStream stream;
  EXPECT_TRUE(db->CollectStrCodesForExternal(&list, &stream, 0, 3, 0, false));
}

// The collections for the diversity tools give the objects what objects filled by hand from the
// same code lists hold.
TEST_F(CollectionsTest, DiversityCollectionsFillTheObjectsAsByHand) {
  ASSERT_NO_FATAL_FAILURE(Open(0, {"CCO", "c1ccccc1O", "CCO", "", "CC(=O)O", "CCN", "c1ccncc1", "OCCO"}));
  const auto byHand = [&](const std::vector<int32_t>& Records, TDiversityObject& Object) {
    for (const int32_t r : Records) {
      TDrawMolecule& m = Stored(r);
      const TVirtArray* codes = m.FragmentCodeList();
      if (!codes || codes->MaxIndex() == 0) continue;
      int32_t key[3] = {};
      std::memcpy(key, m.inChIKey().data(), std::min<size_t>(8, m.inChIKey().size()));
      const float w = m.MolWeight();
      std::memcpy(&key[2], &w, 4);
      int32_t screens = 0;
      bool isNew = false;
      Object.AddMolecularScreens(r, key, 0, static_cast<int32_t>(codes->MaxIndex()), codes->Memory(), false,
                                 screens, isNew);
    }
  };
  const auto similarities = [](const TDiversityObject& Object) {
    std::vector<float> values;
    for (int32_t i = 1; i <= Object.NMolecules(); ++i)
      for (int32_t j = 1; j <= Object.NMolecules(); ++j)
        for (const int32_t type : {0, 2}) values.push_back(Object.CalculateSimilarityIndex(i, j, type));
    return values;
  };
  const std::vector<int32_t> all{1, 2, 3, 4, 5, 6, 7, 8};
  // CollectStrCodes: every record's key, the molecules with codes.
  {
    TDiversityCalculations collected(nullptr, false, 8), hand(nullptr, false, 8);
    TListOf list({8, 7, 6, 5, 4, 3, 2, 1});
    TSortArray keys(0);
    EXPECT_TRUE(db->CollectStrCodes(&collected, &list, &keys, false));
    EXPECT_EQ(list.getAsLongint(0), 1);
    EXPECT_EQ(keys.MaxIndex(), 8u);
    byHand(all, hand);
    EXPECT_EQ(collected.NMolecules(), 7);
    EXPECT_EQ(similarities(collected), similarities(hand));
    EXPECT_EQ(Items(collected.SortData()), Items(hand.SortData()));
  }
  // DiversityCollect with the key store and the error list: a duplicate key and a record without
  // codes are not added, and exactly the added records are flagged.
  {
    TDiversityCalculations collected(nullptr, false, 8), hand(nullptr, false, 8);
    TListOf list(all);
    TInt32List store;
    TSortArray keys(0);
    TVirtArray errors(0, 1);
    EXPECT_TRUE(db->DiversityCollect(&collected, &list, nullptr, &keys, &store, &errors, false));
    byHand({1, 2, 5, 6, 7, 8}, hand);
    EXPECT_EQ(similarities(collected), similarities(hand));
    // Record 4's key is new, but without codes the object does not take it.
    EXPECT_EQ(Items(store), (std::vector<int32_t>{1, 2, 4, 5, 6, 7, 8}));
    EXPECT_EQ(keys.MaxIndex(), 7u);
    ASSERT_EQ(errors.MaxIndex(), 8u);
    std::vector<int32_t> flagged;
    for (uint32_t r = 1; r <= 8; ++r)
      if (*errors.ItemPtr(r) != 0) flagged.push_back(static_cast<int32_t>(r));
    EXPECT_EQ(flagged, (std::vector<int32_t>{1, 2, 5, 6, 7, 8}));
    // With RF: the mean cosine to the object's molecules, highest first.
    collected.CalculateFullCentroid();
    TFloatListar rf(0);
    TListOf again({2, 6});
    EXPECT_TRUE(db->DiversityCollect(&collected, &again, &rf, nullptr, nullptr, nullptr, false));
    std::map<int32_t, float> byRecord;
    for (int32_t i = 0; i < 2; ++i) byRecord[again.getAsLongint(i)] = rf.Data(static_cast<uint32_t>(i + 1));
    EXPECT_GE(rf.Data(1), rf.Data(2));
    for (const int32_t r : {2, 6})
      EXPECT_FLOAT_EQ(byRecord[r], collected.CalculateSimilarity(*Stored(r).FragmentCodeList())) << r;
  }
  // Without any store every record with codes is added.
  {
    TDiversityCalculations collected(nullptr, false, 8), hand(nullptr, false, 8);
    TListOf list(all);
    EXPECT_TRUE(db->DiversityCollect(&collected, &list, nullptr, nullptr, nullptr, nullptr, false));
    byHand(all, hand);
    EXPECT_EQ(similarities(collected), similarities(hand));
  }
  // MaxDiversityCollect: the highest similarity to the molecules held at the start.
  {
    TDiversityObject collected(nullptr, false, 8), hand(nullptr, false, 8);
    byHand({1, 2}, collected);
    byHand({1, 2}, hand);
    TListOf list({7, 5});
    TInt32List l1, l2;
    TFloatListar rf(0);
    EXPECT_TRUE(db->MaxDiversityCollect(&collected, &list, &rf, 0, &l1, &l2));
    std::map<int32_t, std::pair<float, int32_t>> byRecord;
    for (int32_t i = 0; i < 2; ++i)
      byRecord[l1.getAsLongint(i)] = {rf.Data(static_cast<uint32_t>(i + 1)), l2.getAsLongint(i)};
    EXPECT_EQ(Items(list), Items(l1));
    EXPECT_GE(rf.Data(1), rf.Data(2));
    for (const int32_t r : {5, 7}) {
      const TVirtArray* codes = Stored(r).FragmentCodeList();
      int32_t nearest = 0;
      const float x = hand.CalculateMaxSimilarity(2, static_cast<int32_t>(codes->MaxIndex()), 0,
                                                  codes->Memory(), nearest);
      EXPECT_FLOAT_EQ(byRecord[r].first, x) << r;
      EXPECT_EQ(byRecord[r].second, nearest) << r;
    }
    // Without RF the records are added as candidates.
    TDiversityObject added(nullptr, false, 8), addedByHand(nullptr, false, 8);
    TListOf more({5, 7});
    EXPECT_TRUE(db->MaxDiversityCollect(&added, &more, nullptr, 0, nullptr, nullptr));
    byHand({5, 7}, addedByHand);
    EXPECT_EQ(similarities(added), similarities(addedByHand));
  }
}

}  // namespace
