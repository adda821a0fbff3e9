// The index of a database: which fields get an index, the values it keeps and the lookups it
// answers, on small hand-made stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/nonreallocateselect.h"
#include "core/undef.h"
#include "engine/tests/indextest.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/variant.h"
#include "recordsets/sort/sortarray.h"

namespace {

class IndexTest : public testing::Test, public TIndexedRecords {
 protected:
  // The run of a value: (first, last) sorted positions.
  std::pair<int32_t, int32_t> Find(int32_t FieldNo, const Variant& V) {
    int32_t from = 0, to = 0;
    const TInt32List* list = nullptr;
    Index.FindValue(FieldNo, V, from, to, list);
    EXPECT_EQ(list, Of(FieldNo)->Order.get());
    return {from, to};
  }
  // Four records, ordered, then two appended after the rebuild (the unsorted tail).
  void BuildWithTail() {
    Append(KeyOf("BBB"), "beta", 20, "n2");
    Append(KeyOf("AAA"), "alpha", 10, "n1");
    Append(KeyOf("CCC"), "gamma", 30, "n3");
    Append("", "alpha", 10, "n4");
    Index.SynchronizeAppended();
    Append(KeyOf("DDD"), "delta", 40, "n5");
    Append(KeyOf("AAA"), "epsilon", 10, "n6");
  }
};

TEST_F(IndexTest, EveryQualifyingFieldGetsAnIndexAndTheOthersLoseTheirFlag) {
  struct Expected {
    int32_t FieldNo, FieldType, TableIndex;
  };
  const std::vector<Expected> expected = {
      {kIxStructure, ifStructure, 0}, {kIxName, ifText, 0}, {kIxCount, ifInteger, 0}, {kIxNote, ifText, 1}};
  ASSERT_EQ(Index.DescriptorCount(), static_cast<int32_t>(expected.size()));
  for (int32_t n = 1; n <= Index.DescriptorCount(); ++n) {
    const TIndexDescriptor& d = Index.Descriptor(n);
    EXPECT_EQ(d.FieldNo, expected[n - 1].FieldNo);
    EXPECT_EQ(d.FieldType, expected[n - 1].FieldType);
    EXPECT_EQ(d.TableIndex, expected[n - 1].TableIndex);
    EXPECT_EQ(d.Count, 0);
  }
  EXPECT_TRUE(Index.HasIndexFields());
  EXPECT_TRUE(Index.HasIDField());
  // An array, a range and a real field lose the index flag; the others keep their flags.
  EXPECT_EQ(Content.GetItem(kIxArray)->TypeFlag, 0);
  EXPECT_EQ(Content.GetItem(kIxRange)->TypeFlag, tfRange);
  EXPECT_EQ(Content.GetItem(kIxReal)->TypeFlag, 0);
  EXPECT_EQ(Content.GetItem(kIxCount)->TypeFlag, tfIndex);
  EXPECT_EQ(Content.GetItem(kIxPlain)->TypeFlag, 0);
  EXPECT_TRUE(Index.GetIsIndexField(kIxNote));
  EXPECT_FALSE(Index.GetIsIndexField(kIxArray));
  // FastAccess names each field's descriptor.
  ASSERT_EQ(Index.FastAccess.Count(), kIxNote + 1);
  EXPECT_EQ(Index.FastAccess.getAsLongint(kIxStructure), 1);
  EXPECT_EQ(Index.FastAccess.getAsLongint(1), 0);
  EXPECT_EQ(Index.FastAccess.getAsLongint(kIxNote), 4);
}

TEST_F(IndexTest, AnEmptyIndexAnswersEveryLookupWithNotFound) {
  EXPECT_EQ(Find(kIxCount, 5), std::make_pair(-1, -1));
  EXPECT_EQ(Find(kIxName, "ALPHA"), std::make_pair(-1, -1));
  EXPECT_EQ(Index.IDPresent(5, kIxCount), 0);
  EXPECT_EQ(Index.IDPresent("ALPHA", kIxName), 0);
  EXPECT_EQ(Index.IDPresent("ALPHA", 99), 0);
  EXPECT_EQ(Index.IDPresent("ALPHA", -1), 0);
  EXPECT_EQ(Index.IDPresent("ALPHA", 1), 0);  // a field without an index
  TStringList ids, problems;
  ids.Add("1");
  ids.Add("two");
  EXPECT_EQ(Index.GetPhysicalList(kIxName, &ids, &problems)->Count(), 0);
  EXPECT_EQ(problems.Count(), 2);
  Index.FDeleteList.Add(1);
  Index.FDeleteList.Clear();
  EXPECT_FALSE(Index.SynchronizeDeletedNew());
  Index.RecalculateEnumerators(false, nullptr);
  EXPECT_TRUE(Order(kIxCount).empty());
  // An index without any descriptor.
  TIndexManager none;
  none.FastAccessToFields();
  EXPECT_EQ(none.IDPresent(1, 0), 0);
  EXPECT_FALSE(none.HasIDField());
  bool weight = true;
  EXPECT_TRUE(none.CompareContent(1, Entry.get(), weight));
  EXPECT_FALSE(weight);
  EXPECT_EQ(none.GetString(kIxName, 1), "");
}

TEST_F(IndexTest, AppendedRecordsAreFoundByIDInTheTailAndByValueOnlyAfterTheRebuild) {
  BuildWithTail();
  EXPECT_EQ(Order(kIxCount), (std::vector<int32_t>{4, 2, 1, 3}));
  // The sorted part first, then the tail in record order.
  EXPECT_EQ(Index.IDPresent(40, kIxCount), 5);
  EXPECT_EQ(Index.IDPresent("DELTA", kIxName), 5);
  EXPECT_EQ(Index.IDPresent("EPSILON", kIxName), 6);
  EXPECT_EQ(Index.IDPresent("delta", kIxName), 0);  // stored texts are upper-case; V is taken as given
  EXPECT_EQ(Index.IDPresent("N5", kIxNote), 5);
  EXPECT_EQ(Index.IDPresent(20, kIxCount), 1);
  EXPECT_EQ(Index.IDPresent(11, kIxCount), 0);
  EXPECT_EQ(Find(kIxCount, 40), std::make_pair(-1, -1));
  EXPECT_EQ(Find(kIxCount, 10), std::make_pair(0, 1));
  Index.SynchronizeAppended();
  EXPECT_EQ(Find(kIxCount, 40), std::make_pair(5, 5));
  EXPECT_EQ(Find(kIxCount, 10), std::make_pair(0, 2));
  EXPECT_EQ(Find(kIxName, "ALPHA"), std::make_pair(0, 1));
  EXPECT_EQ(Find(kIxName, "alpha"), std::make_pair(-1, -1));
  TStringList ids, problems;
  for (const char* id : {"GAMMA", "none", "DELTA"}) ids.Add(id);
  const auto found = Index.GetPhysicalList(kIxName, &ids, &problems);
  ASSERT_EQ(found->Count(), 2);
  EXPECT_EQ(found->getAsLongint(0), 3);
  EXPECT_EQ(found->getAsLongint(1), 5);
  ASSERT_EQ(problems.Count(), 1);
  EXPECT_EQ(problems.Strings(0), "none");
}

TEST_F(IndexTest, ValuesAreKeptAsTheRecordsGaveThem) {
  Set(KeyOf("KEY"), "Mixed Case \xE4", UndefInteger, "x", 123.5f);
  Append();
  Index.SynchronizeAppended();
  const TStructureIndexRecord& r = TIndexManager::StructureRecord(*Of(kIxStructure), 1);
  EXPECT_EQ(std::string(r.InChIKey, 27), KeyOf("KEY"));
  EXPECT_EQ(r.Zero, 0);
  EXPECT_EQ(r.MolWeight, 123.5f);
  EXPECT_EQ(r.Screens[4], static_cast<uint32_t>(UndefInteger) * 10u + 5u);
  // Only a..z are upper-cased; the undefined integer is kept and reads back as "".
  EXPECT_EQ(Index.GetString(kIxName, 1), "MIXED CASE \xE4");
  EXPECT_EQ(Index.GetString(kIxCount, 1), "");
  EXPECT_EQ(Index.GetString(kIxStructure, 1), "");
  EXPECT_EQ(Index.GetString(kIxPlain, 1), "");
  Variant v;
  Index.ReturnValue(kIxCount, 1, v);
  EXPECT_EQ(v.AsInteger(), UndefInteger);
  Index.ReturnValue(kIxName, 1, v);
  EXPECT_EQ(v.AsString(), "MIXED CASE \xE4");
  EXPECT_THROW(Index.ReturnValue(kIxStructure, 1, v), Exception);
}

TEST_F(IndexTest, ALongTextIsIndexedAsItsFirst65535Bytes) {
  std::string text(70000, 'q');
  text[65534] = 'z';
  Append(KeyOf("A"), text, 1, "n");
  Index.SynchronizeAppended();
  const AnsiString stored = Index.GetString(kIxName, 1);
  ASSERT_EQ(stored.size(), 65535u);
  EXPECT_EQ(stored, UpperCase(text.substr(0, 65535)));
  EXPECT_EQ(Index.IDPresent(Variant(stored), kIxName), 1);
  EXPECT_EQ(Index.IDPresent(Variant(UpperCase(text)), kIxName), 0);
  // An edit to the same text changes nothing; the record still agrees with the index.
  Index.EditEntry(1, Entry.get(), true);
  EXPECT_EQ(Index.GetString(kIxName, 1), stored);
}

TEST_F(IndexTest, DeletionClosesUpEveryStoreIgnoringRepeatsAndNumbersOutOfRange) {
  for (int32_t k = 1; k <= 6; ++k)
    Append(KeyOf(std::string(1, static_cast<char>('A' + k))), "name" + std::to_string(k), k * 10,
           "n" + std::to_string(k));
  for (int32_t r : {5, 2, 2, 0, 99, -3}) Index.FDeleteList.Add(r);
  ASSERT_TRUE(Index.SynchronizeDeletedNew());
  EXPECT_EQ(Index.FDeleteList.Count(), 0);
  const std::vector<int32_t> kept = {1, 3, 4, 6};
  for (int32_t n = 1; n <= Index.DescriptorCount(); ++n) {
    EXPECT_EQ(Index.Descriptor(n).Count, 4);
    EXPECT_EQ(Index.Descriptor(n).StoreSize(), 4);
    EXPECT_EQ(Index.Descriptor(n).Order->Count(), 4);
  }
  for (int32_t i = 1; i <= 4; ++i) {
    const int32_t k = kept[static_cast<size_t>(i - 1)];
    EXPECT_EQ(Index.GetString(kIxCount, i), std::to_string(k * 10));
    EXPECT_EQ(Index.GetString(kIxName, i), "NAME" + std::to_string(k));
    EXPECT_EQ(Index.GetString(kIxNote, i), "N" + std::to_string(k));
    EXPECT_EQ(TIndexManager::StoredKey(TIndexManager::StructureRecord(*Of(kIxStructure), i)),
              KeyOf(std::string(1, static_cast<char>('A' + k))));
  }
  EXPECT_EQ(Index.IDPresent(50, kIxCount), 0);
  EXPECT_EQ(Index.IDPresent(60, kIxCount), 4);
  Append(KeyOf("Z"), "new", 70, "n7");
  EXPECT_EQ(Index.IDPresent(70, kIxCount), 5);
  EXPECT_EQ(Index.IDPresent("NEW", kIxName), 5);
}

// After a deletion every order is the one a rebuild of the orders from the stores gives: kept from
// the old order where the values are distinct, sorted again where equal values or an edit left
// unsorted give the sort a say.
struct DeleteOrderCase {
  const char* Name;
  int32_t Repeat;   // record k gets the values of record k % Repeat (0: every record its own)
  bool StaleOrder;  // an edit without resorting leaves the orders unsorted before the deletion
};

class DeleteOrderTest : public IndexTest, public testing::WithParamInterface<DeleteOrderCase> {};

TEST_P(DeleteOrderTest, EveryOrderIsTheOneARebuildGives) {
  const DeleteOrderCase& c = GetParam();
  std::vector<int32_t> values(300);
  for (size_t k = 0; k < values.size(); ++k)
    values[k] = static_cast<int32_t>((k * 7919) % 1009);  // distinct, in no order
  for (size_t k = 0; k < values.size(); ++k) {
    const int32_t v = values[c.Repeat > 0 ? k % static_cast<size_t>(c.Repeat) : k];
    Append(KeyOf("K" + std::to_string(v)), "name" + std::to_string(v), v, "n" + std::to_string(v));
  }
  Index.SynchronizeAppended();
  if (c.StaleOrder) {
    Set(KeyOf("A"), "A", -1, "A");
    Index.EditEntry(150, Entry.get(), false);
  }
  for (int32_t r = 1; r <= 300; r += 7) Index.FDeleteList.Add(r);
  for (int32_t r : {2, 3, 4, 299, 300}) Index.FDeleteList.Add(r);
  ASSERT_TRUE(Index.SynchronizeDeletedNew());
  std::vector<std::vector<int32_t>> orders;
  for (const int32_t field : {kIxStructure, kIxName, kIxCount, kIxNote}) orders.push_back(Order(field));
  Index.RecalculateEnumerators(false, nullptr);
  size_t i = 0;
  for (const int32_t field : {kIxStructure, kIxName, kIxCount, kIxNote}) {
    EXPECT_EQ(orders[i], Order(field)) << "field " << field;
    EXPECT_EQ(orders[i++].size(), 252u) << "field " << field;
  }
}

INSTANTIATE_TEST_SUITE_P(Orders, DeleteOrderTest,
                         testing::Values(DeleteOrderCase{"DistinctValues", 0, false},
                                         DeleteOrderCase{"EqualValues", 40, false},
                                         DeleteOrderCase{"AnUnsortedEdit", 0, true}),
                         [](const auto& c) { return std::string(c.param.Name); });

TEST_F(IndexTest, AnEditChangesTheValuesAndResortsTheOrder) {
  BuildWithTail();
  Set(KeyOf("ZZZ"), "omega", 5, "n2", 7.5f);
  Index.EditEntry(1, Entry.get(), true);
  EXPECT_TRUE(Index.AppendSynchronized());  // the edit took the tail into the orders first
  EXPECT_EQ(Order(kIxCount).front(), 1);
  EXPECT_EQ(Find(kIxCount, 5), std::make_pair(0, 0));
  EXPECT_EQ(Find(kIxCount, 20), std::make_pair(-1, -1));
  EXPECT_EQ(Index.IDPresent("OMEGA", kIxName), 1);
  EXPECT_EQ(Index.IDPresent("BETA", kIxName), 0);
  EXPECT_EQ(Order(kIxStructure).back(), 1);
  const TStructureIndexRecord& r = TIndexManager::StructureRecord(*Of(kIxStructure), 1);
  EXPECT_EQ(r.MolWeight, 7.5f);
  EXPECT_EQ(r.Screens[0], 51u);
  // The same key keeps the stored record whole, weight and screens included.
  Set(KeyOf("ZZZ"), "omega", 5, "n2", 99.0f);
  Index.EditEntry(1, Entry.get(), true);
  EXPECT_EQ(TIndexManager::StructureRecord(*Of(kIxStructure), 1).MolWeight, 7.5f);
  // Without Resort the order stays as it was.
  Set(KeyOf("ZZZ"), "omega", 100, "n2");
  Index.EditEntry(1, Entry.get(), false);
  EXPECT_EQ(Order(kIxCount).front(), 1);
}

TEST_F(IndexTest, AKeyOfAnotherLengthThan27IsRefused) {
  BuildWithTail();
  Set("", "changed", 77, "n");
  Entry->EntryContent(kIxStructure)->FMolecule->SetinChIKey(std::string(26, 'K') + '\0');
  try {
    Index.EditEntry(2, Entry.get(), true);
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_STREQ(e.what(), "Illegal InChI key");
  }
  // The structure field comes first: nothing else was updated.
  EXPECT_EQ(Index.GetString(kIxCount, 2), "10");
  // An indexed field whose index is missing is a logic error.
  TIndexManager other;
  EXPECT_THROW(other.EditEntry(1, Entry.get(), true), Exception);
}

TEST_F(IndexTest, CompareContentFindsEveryIndexedValueThatDiffers) {
  BuildWithTail();
  struct Case {
    const char* name;
    std::string key, text;
    int32_t count;
    std::string note;
    bool same;
  };
  const Case cases[] = {
      {"Identical", KeyOf("BBB"), "beta", 20, "n2", true},
      {"TextInOtherCase", KeyOf("BBB"), "BeTa", 20, "N2", true},
      {"IntegerChanged", KeyOf("BBB"), "beta", 21, "n2", false},
      {"TextChanged", KeyOf("BBB"), "betas", 20, "n2", false},
      {"SubTableTextChanged", KeyOf("BBB"), "beta", 20, "n9", false},
      {"KeyChanged", KeyOf("BBC"), "beta", 20, "n2", false},
      {"KeyMissing", "", "beta", 20, "n2", false},
  };
  for (const Case& c : cases) {
    Set(c.key, c.text, c.count, c.note, 1000.0f);
    bool weight = true;
    EXPECT_EQ(Index.CompareContent(1, Entry.get(), weight), c.same) << c.name;
    EXPECT_FALSE(weight) << c.name;
  }
  // A record without a key agrees with an empty stored key.
  Set("", "alpha", 10, "n4");
  bool weight = false;
  EXPECT_TRUE(Index.CompareContent(4, Entry.get(), weight));
}

TEST_F(IndexTest, FillEntryContentGivesTheStoredValues) {
  BuildWithTail();
  Set("", "", 0, "");
  Index.FillEntryContent(3, Entry.get());
  const TSimpleMolecule& mol = *Entry->EntryContent(kIxStructure)->FMolecule;
  EXPECT_EQ(mol.inChIKey(), KeyOf("CCC"));
  EXPECT_EQ(mol.Screens(2), 302u);
  EXPECT_EQ(Entry->EntryContent(kIxName)->FS[0], "GAMMA");
  EXPECT_EQ(Entry->EntryContent(kIxCount)->FL[0], 30);
  EXPECT_EQ(Entry->EntryContent(kIxNote)->FS[0], "N3");
  Index.FillEntryContent(4, Entry.get());
  EXPECT_EQ(Entry->EntryContent(kIxStructure)->FMolecule->inChIKey(), "");
}

TEST_F(IndexTest, FillSortDataWritesKeysIntoEveryKindOfStore) {
  BuildWithTail();
  Index.SynchronizeAppended();
  TInt32List records;
  for (int32_t r : {3, 1, 5}) records.Add(r);
  // Keys of the text index: the first 12 bytes as three words.
  TSortArray sorted(3);
  Index.FillSortData(&records, &sorted, 0, kIxName, 3, false);
  TSortData expected;
  std::memcpy(expected.data(), "GAMMA\0\0\0\0\0\0\0", 12);
  EXPECT_EQ(sorted.Data(1), expected);
  // Integers: the value and two undefined words; a list gets the first word.
  Index.FillSortData(nullptr, &sorted, 1, kIxCount, 3, false);
  EXPECT_EQ(sorted.Data(1), expected);  // StartIndex 1 leaves item 1
  EXPECT_EQ(sorted.Data(2), (TSortData{10, UndefInteger, UndefInteger}));
  EXPECT_EQ(sorted.Data(3), (TSortData{30, UndefInteger, UndefInteger}));
  TInt32List words;
  words.SetCount(3);
  Index.FillSortData(&records, &words, 0, kIxCount, 3, false);
  EXPECT_EQ(words.getAsLongint(2), 40);
  // Structures: the key's first 12 bytes; the text form 14 characters, or 27 with stereo.
  auto select = TNonreallocateSelect::CreateSize(12, CompareStructureKeys, 4);
  Index.FillSortData(&records, select.get(), 0, kIxStructure, 3, false);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(select->Data().ItemPtr(3)), 12),
            KeyOf("DDD").substr(0, 12));
  TANSIStringList texts;
  for (int i = 0; i < 3; ++i) texts.add("");
  Index.FillSortData(&records, &texts, 0, kIxStructure, 3, false);
  EXPECT_EQ(texts.getString(0), KeyOf("CCC").substr(0, 14));
  Index.FillSortData(&records, &texts, 0, kIxStructure, 3, true);
  EXPECT_EQ(texts.getString(1), KeyOf("BBB"));
  Index.FillSortData(&records, &texts, 0, kIxNote, 3, true);
  EXPECT_EQ(texts.getString(2), "N5");
  EXPECT_THROW(Index.FillSortData(&records, &texts, 0, kIxPlain, 3, true), Exception);
}

TEST_F(IndexTest, AStaleFieldTableIsALogicError) {
  BuildWithTail();
  Index.FastAccess.setAsLongint(kIxCount, 2);  // names the text index
  int32_t from = 0, to = 0;
  const TInt32List* list = nullptr;
  Variant v;
  EXPECT_THROW(Index.FindValue(kIxCount, 10, from, to, list), Exception);
  EXPECT_THROW(Index.ReturnValue(kIxCount, 1, v), Exception);
  EXPECT_THROW(Index.IDPresent(10, kIxCount), Exception);
}

TEST_F(IndexTest, PresizedStoresTakeAppendsAndAreFittedAtTheEnd) {
  Append(KeyOf("A"), "a", 1, "n");
  Index.SynchronizeAppended();
  Index.ExpandCapacity(100);
  EXPECT_EQ(Of(kIxStructure)->StoreSize(), 101);
  EXPECT_EQ(Of(kIxCount)->StoreSize(), 101);
  EXPECT_GE(Of(kIxName)->Texts->Capacity(), 101);
  for (int32_t k = 2; k <= 50; ++k) Append(KeyOf("B"), "b", k, "n");
  EXPECT_EQ(Of(kIxCount)->StoreSize(), 101);
  EXPECT_EQ(Index.IDPresent(50, kIxCount), 50);
  Index.SynchronizeAppended();
  for (int32_t n = 1; n <= Index.DescriptorCount(); ++n) EXPECT_EQ(Index.Descriptor(n).StoreSize(), 50);
  EXPECT_EQ(Find(kIxCount, 50), std::make_pair(49, 49));
}

}  // namespace
