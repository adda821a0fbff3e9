// Records addressed by their ID: choosing the ID field, lookups through the key store and the
// index, and appending to or overwriting the record with an ID (result codes and what the files
// hold afterwards).
#include "engine/idrecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/int32list.h"
#include "engine/importlist.h"
#include "engine/tests/namedforms.h"
#include "engine/tests/testdatabase.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"

namespace {

// Fields added after the test database's own: a two-column real array, a one-column text array and
// a text. The open database keeps the sub-table's field after the main table's, so fields are
// found by name there.
inline constexpr const char *kProps = "Props", *kTags = "Tags", *kMemo = "Memo";

// Exercises lookups, appends, overwrites and imports by ID on a database that is really written to
// disk. Open prepares and saves the definition through d, writes the record files and then opens
// them with a second manager, db. Tests call Open first, since db is null until then, and work on
// db rather than d.db. Results are checked by return code and by reading the records again through
// Field and Rows.
class IDRecordsTest : public testing::Test {
 protected:
  void TearDown() override { RegisterPrintFormStore(nullptr); }

  // Records 1..40 (count k, name "record k" and dashes) and, with Repeats, records 41..50 repeating
  // the values of 1..10; Change edits the field list first. The open database has key field IDField.
  void Open(const AnsiString& IDField, bool Repeats = false,
            const std::function<void(TFullDBContent&)>& Change = nullptr) {
    // Registered before the definition is saved and opened again, because db needs a print form
    // store of its own when it loads.
    RegisterPrintFormStore([] { return std::make_unique<TNamedForms>(); });
    AddField("Props", ftv::Real, 2);
    AddField("Tags", ftv::ANSIString, 1);
    AddField("Memo", ftv::Text, 0);
    // The count field is indexed for every test, as FindWithIDIndex and ImportList only find
    // values of indexed fields.
    d.db.FDBContent->GetItem(kCountField)->TypeFlag |= tfIndex;
    // Runs after the added fields and before the save, so it can alter any field and its changes
    // reach the definition that db opens.
    if (Change) Change(*d.db.FDBContent);
    d.db.FDBFormContent = std::make_unique<TFullFormContent>();
    d.db.FDBTableContent = std::make_unique<TFullTableContent>();
    d.db.FDBPrintFormContent = std::make_unique<TNamedForms>();
    ASSERT_TRUE(d.db.SaveDBFile("", 11));
    // Both tables get the same records. With Repeats a second file follows the first, so record 41
    // holds the values of record 1 and record 50 those of record 10.
    for (int32_t t = 0; t < 2; ++t) {
      d.WriteFile(t, 0, 1, 40);
      if (Repeats) d.WriteFile(t, 1, 1, 10);
    }
    db = std::make_unique<TDBManager>(nullptr, nullptr, d.db.BaseName(), nullptr, IDField, false, false);
  }
  void AddField(const char* Name, int32_t Type, uint8_t ArraySize) {
    TSingleBase field;
    field.FieldName = Name;
    field.FieldType = Type;
    field.ArraySize = ArraySize;
    d.db.FDBContent->Add(&field);
  }
  // Gives the position in the open database, or -1 when no field has this name.
  int32_t FieldNo(const char* Name) const {
    for (int32_t i = 0; i < db->FDBContent->Count(); ++i)
      if (db->FDBContent->GetItem(i)->FieldName == Name) return i;
    return -1;
  }
  // The result refers into FOneEntry, the manager's single current record. Another call of Field
  // or Rows loads a different record there, so use the value before reading the next one. The name
  // must exist, as the pointer is used without a test.
  TSingleEntry& Field(int32_t Record, const char* Name) {
    // A non-fatal check, because the fatal form can only be used in functions that return void.
    EXPECT_TRUE(db->ReadEntry(Record)) << "record " << Record;
    return *db->FOneEntry->ContentFromName(Name);
  }
  // The rows of an array field of a record as "a,b;c,d" (numbers and texts as the cells show them).
  std::string Rows(int32_t Record, const char* Name) {
    TSingleEntry& value = Field(Record, Name);
    std::string text;
    // Rows and columns count from 1. A record without rows gives an empty text, and three rows of
    // a one-column field give "abc;def;abc".
    for (int32_t r = 1; r <= value.NRow(); ++r) {
      if (r > 1) text += ";";
      for (int32_t c = 1; c <= value.FSingleField->ArraySize; ++c) {
        AnsiString cell;
        float number = 0;
        // Fills both a text and a number; only the text is used here.
        value.GetPropValue(r, c, cell, number);
        text += (c > 1 ? "," : "") + cell;
      }
    }
    return text;
  }
  // A text value's byte array, as automation clients hand values over.
  Variant TextData(const AnsiString& Text) {
    // Borrows the current record's Name in memory to build the value and leaves the text there.
    // Nothing is written, and Field reads the record again before a test looks at it.
    TSingleEntry& value = *db->FOneEntry->ContentFromName("Name");
    value.FS[0] = Text;
    return value.VariantData();
  }

  TTestDatabase d;
  // Declared after d and therefore destroyed first, while the test database still exists.
  std::unique_ptr<TDBManager> db;
};

// Found is a record number, -1 when a field was chosen but the ID is absent, or idNoIDField when
// there is no field to choose.
struct ChoiceCase {
  const char* Name;
  const char* NameField;   // new name of the text field at 3
  const char* CountField;  // new name of the integer field at 4
  int32_t Chosen;          // the ID field afterwards
  const char* Wanted;      // the ID looked up
  int32_t Found;
};

class ChooseIDField : public IDRecordsTest, public testing::WithParamInterface<ChoiceCase> {};

TEST_P(ChooseIDField, FindWithIDPicksAFieldBeginningWithIDFirst) {
  const ChoiceCase& c = GetParam();
  // The fields are renamed before the definition is saved, so db sees only the new names when it
  // looks for an ID field.
  Open("", false, [&](TFullDBContent& content) {
    content.GetItem(kNameField)->FieldName = c.NameField;
    content.GetItem(kCountField)->FieldName = c.CountField;
  });
  // The wanted value must have the type of the chosen field: a number for the count field and a
  // text otherwise.
  const Variant wanted =
      c.Chosen == kCountField ? Variant(std::stoi(c.Wanted)) : Variant(AnsiString(c.Wanted));
  EXPECT_EQ(FindWithID(*db, wanted), c.Found);
  EXPECT_EQ(db->FIDFieldNumber, c.Chosen);
}

// In the first case CatalogID comes earlier but only contains ID, so IDnumber behind it wins. "id
// code" shows that letter case does not matter for the prefix. The text wanted there is the name
// of record 12, which ends in 12 mod 7 = 5 dashes.
INSTANTIATE_TEST_SUITE_P(
    Fields, ChooseIDField,
    testing::Values(
        ChoiceCase{"PrefixBeatsAnEarlierContains", "CatalogID", "IDnumber", kCountField, "17", 17},
        ChoiceCase{"PrefixOnTheTextField", "id code", "CompoundID", kNameField, "RECORD 12-----", 12},
        ChoiceCase{"ContainsWhenNoneBegins", "Name", "CompoundID", kCountField, "33", 33},
        ChoiceCase{"AbsentID", "Name", "CompoundID", kCountField, "99", -1},
        ChoiceCase{"NoFieldNamedWithID", "Name", "Count", -1, "1", idNoIDField}),
    [](const auto& param) { return std::string(param.param.Name); });

TEST_F(IDRecordsTest, IndexLookupsNeedOneRecordAndIDsReadBack) {
  // The name field is indexed too, so that the same lookup can be tried on a text.
  Open("Count", true, [](TFullDBContent& content) { content.GetItem(kNameField)->TypeFlag |= tfIndex; });
  EXPECT_EQ(FindWithIDIndex(*db, "COUNT", 5), 0) << "records 5 and 45 hold 5";
  EXPECT_EQ(FindWithIDIndex(*db, "count", 20), 20);
  // Zero stands for every lookup without exactly one match: no record, several records or an
  // unknown field.
  EXPECT_EQ(FindWithIDIndex(*db, "count", 99), 0);
  EXPECT_EQ(FindWithIDIndex(*db, "Nothing", 20), 0);
  EXPECT_EQ(FindWithIDIndex(*db, "name", AnsiString("Record 20------")), 20);
  EXPECT_TRUE(HasIDField(*db));
  EXPECT_EQ(FindWithID(*db, 5), 5) << "the lowest of equal IDs";
  // Record 44 is the fourth of the repeated ones, so it holds the count 4.
  EXPECT_EQ(GetID(*db, 44), "4");
  // Changes the ID field of the open manager, and the calls that follow read and find the name
  // instead of the count.
  db->InitializeIDField(kNameField);
  EXPECT_EQ(GetID(*db, 3), "record 3---");
  EXPECT_EQ(FindWithID(*db, AnsiString("RECORD 3---")), 3);
  db->InitializeIDField(kStructureField);
  EXPECT_EQ(GetID(*db, 3), "") << "the structure field at position 0 has no text ID";
}

// An import text holds parts of the form field=value separated by tabs. Blanks around the name and
// the value are dropped, and the field is found in any letter case.
TEST_F(IDRecordsTest, AppendRecordIDFillsRowsOfArrayFields) {
  Open("Count");
  struct Step {
    const char* Name;
    int32_t ID;
    const char* Import;
    bool AddID, Unique;
    int32_t Result;
    const char* Field;
    const char* Rows;  // of the record with the ID afterwards
  };
  // The steps run in order on one database, and later ones build on the rows left before: the Tags
  // of record 6 grow from "abc" to "abc;def" and then to "abc;def;abc". In the first step the two
  // Props parts fill the two columns of one row, so there is no place for the 9. A value skipped
  // by Unique still returns idChanged.
  const Step steps[] = {
      {"TwoPartsFillOneRowAndAThirdIsIgnored", 5, "Props=1.5\t props = 2.5 \tProps=9", false, false,
       idChanged, kProps, "1.5,2.5"},
      {"APartWithoutEqualsIsSkipped", 6, "Tags=abc\tjunk", false, false, idChanged, kTags, "abc"},
      {"OnlyPartsWithoutEquals", 6, "junk\tmore", false, false, idNothingToImport, kTags, "abc"},
      {"AnUnknownFieldIsIgnored", 6, "Nothing=1", false, false, idNothingToImport, kTags, "abc"},
      {"UniqueSkipsAValuePresentInAnyCase", 6, "Tags=ABC", false, true, idChanged, kTags, "abc"},
      {"UniqueAddsANewValue", 6, "Tags=def", false, true, idChanged, kTags, "abc;def"},
      {"WithoutUniqueAValueRepeats", 6, "Tags=abc", false, false, idChanged, kTags, "abc;def;abc"},
      {"EmptyImport", 6, "  ", false, false, idNothingToImport, kTags, "abc;def;abc"},
      {"UnknownIDAppendsNothing", 500, "Tags=x", false, false, idNotFound, kTags, ""},
      {"IsAddIDAppendsTheRecord", 500, "Tags=x", true, false, idChanged, kTags, "x"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.Name);
    const int32_t before = db->NTotalPhysical();
    EXPECT_EQ(AppendRecordID(*db, s.ID, s.Import, s.AddID, s.Unique, false), s.Result);
    const int32_t record = FindWithID(*db, s.ID);
    // The total grows by one only when a record is appended; adding rows to an existing record
    // leaves it as it was.
    EXPECT_EQ(db->NTotalPhysical(), before + (s.AddID && s.Result == idChanged ? 1 : 0));
    // An ID that was not found gives -1, and there is no record whose rows could be compared.
    if (record > 0) {
      EXPECT_EQ(Rows(record, s.Field), s.Rows);
    }
  }
  EXPECT_EQ(FindWithID(*db, 500), 41);
  // The appended record received the ID it was asked for in its ID field.
  EXPECT_EQ(Field(41, "Count").FL[0], 500);
  // A temporary database is refused with an exception and not with a result code.
  db->FTemporaryDatabase = true;
  EXPECT_THROW(AppendRecordID(*db, 5, "Tags=x", false, false, false), EInOutError);
}

TEST_F(IDRecordsTest, OverrideWithIDKeepsFilledFieldsUnlessAllowed) {
  Open("Count");
  EXPECT_EQ(OverrideWithID(*db, 7, TextData("new"), FieldNo("Name"), false, false), idNotEmpty);
  // Names end in k mod 7 dashes, so record 7 has none.
  EXPECT_EQ(Field(7, "Name").FS[0], "record 7");
  EXPECT_EQ(OverrideWithID(*db, 7, TextData("new"), FieldNo("Name"), false, true), idChanged);
  EXPECT_EQ(Field(7, "Name").FS[0], "new");
  // Overwriting one field leaves the others of the record alone, the ID included.
  EXPECT_EQ(Field(7, "Count").FL[0], 7);
  EXPECT_EQ(OverrideWithID(*db, 300, TextData("late"), FieldNo("Name"), false, false), idNotFound);
  EXPECT_EQ(db->NTotalPhysical(), 40);
  // An appended record is reported as idAppended here, whereas AppendRecordID answers idChanged
  // for it.
  EXPECT_EQ(OverrideWithID(*db, 300, TextData("late"), FieldNo("Name"), true, false), idAppended);
  EXPECT_EQ(FindWithID(*db, 300), 41);
  EXPECT_EQ(Field(41, "Name").FS[0], "late");
}

TEST_F(IDRecordsTest, OverrideWithIDMultiOverwritesKeepsOrAppends) {
  Open("Count");
  // The positions in list and the texts in data belong together by index, so "ignored" goes with
  // position 0.
  TInt32List list;
  list.Add(FieldNo(kMemo));
  list.Add(0);  // a position without field is skipped
  TStringList data;
  // The two FF characters stand for a line break and are stored as CR LF. The escape ends at the l
  // because that is no hex digit; a text going on with a letter from a to f would be taken into
  // it.
  data.Add("line 1\xFF\xFFline 2");
  data.Add("ignored");
  // FText is null when the record has no text, which is read as an empty one. The text is returned
  // as a copy, so it stays valid when another record is read.
  const auto memo = [&](int32_t r) {
    const TSingleEntry& value = Field(r, kMemo);
    return value.FText ? *value.FText : AnsiString();
  };
  EXPECT_EQ(OverrideWithIDMulti(*db, "9", list, data, 2, nullptr), idChanged);
  EXPECT_EQ(memo(9), "line 1\r\nline 2");
  data.SetStrings(0, "other");
  // With 3 a record that is found keeps its content and the call answers idLeft, while 2
  // overwrites it.
  EXPECT_EQ(OverrideWithIDMulti(*db, "9", list, data, 3, nullptr), idLeft);
  EXPECT_EQ(memo(9), "line 1\r\nline 2");
  EXPECT_EQ(OverrideWithIDMulti(*db, "12a", list, data, 2, nullptr), idAppended)
      << "an unreadable ID appends";
  EXPECT_EQ(db->NTotalPhysical(), 41);
  EXPECT_EQ(memo(41), "other");
}

TEST_F(IDRecordsTest, WideIDsAreRefusedBeforeAnythingIsAppended) {
  Open("Count");
  db->InitializeIDField(kStructureField);
  // Appending is allowed in both calls, yet the ID is refused first, so the total stays at 40.
  EXPECT_EQ(AppendRecordID(*db, 123456789, "Tags=x", true, false, false), idWideNotFound);
  EXPECT_EQ(OverrideWithID(*db, 123456789, TextData("x"), FieldNo("Name"), true, false), idWideNotFound);
  EXPECT_EQ(db->NTotalPhysical(), 40);
}

TEST_F(IDRecordsTest, WithoutTheEditRightNothingIsWritten) {
  Open("Count");
  db->FEditAccess = false;
  EXPECT_EQ(AppendRecordID(*db, 5, "Tags=x", false, false, false), idWriteFailed);
  // Overwriting is allowed here, so the filled name does not end the call with idNotEmpty before
  // the write is tried.
  EXPECT_EQ(OverrideWithID(*db, 5, TextData("x"), FieldNo("Name"), false, true), idWriteFailed);
  // A missing record gives another code than an existing one: the append fails before there is
  // anything to write to.
  EXPECT_EQ(OverrideWithID(*db, 600, TextData("x"), FieldNo("Name"), true, false), idCannotAppend);
  EXPECT_EQ(AppendRecordID(*db, 600, "Tags=x", true, false, false), idCannotAppend);
  db->FEditAccess = true;
  // Rows and Field load the record again, so these checks see what the files hold and not values
  // left in memory.
  EXPECT_EQ(Rows(5, kTags), "");
  EXPECT_EQ(Field(5, "Name").FS[0], "record 5-----");
  EXPECT_EQ(db->NTotalPhysical(), 40);
}

// Copies the list in its order, so that a failed comparison prints the numbers.
std::vector<int32_t> Items(const TInt32List& list) {
  std::vector<int32_t> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.getAsLongint(i));
  return items;
}

TEST_F(IDRecordsTest, ImportListLooksEveryLineUpInTheIndex) {
  Open("Count", false, [](TFullDBContent& content) { content.GetItem(kNameField)->TypeFlag |= tfIndex; });
  const std::string folder = d.Folder() + "/";
  WriteBytes(folder + "headers.txt", "ID list\nCount\n");
  // The first two lines are headings and are not looked up. Blanks, the tab and the CR around a
  // number are dropped, "+3" is read as 3, and the last line counts without a line end. Matches
  // keep the order of the file.
  WriteBytes(folder + "counts.txt", "ID list\nCount\n 42 \n12a\n7\n\t12\r\n99\n7\n+3");
  WriteBytes(folder + "names.txt", "h1\nh2\nrecord 3---\nRECORD 8-\nnone");
  TInt32List found;
  // A leftover entry that the first import must remove, although its file holds no IDs.
  found.Add(1000);
  EXPECT_EQ(ImportList(*db, folder + "headers.txt", "Count", found), IMPORT_NOERROR);
  EXPECT_EQ(found.Count(), 0);
  EXPECT_EQ(ImportList(*db, folder + "counts.txt", "count", found), IMPORT_NOERROR);
  EXPECT_EQ(Items(found), (std::vector<int32_t>{7, 12, 7, 3}))
      << "42 is past the records, 12a skipped, 7 twice";
  EXPECT_EQ(ImportList(*db, folder + "names.txt", "Name", found), IMPORT_NOERROR);
  EXPECT_EQ(Items(found), (std::vector<int32_t>{3, 8})) << "names compare without regard to case";
  EXPECT_EQ(ImportList(*db, folder + "missing.txt", "Count", found), IMPORT_CANNOTOPENORBADFILE);

  // Filled again to show that the field is checked before the list is emptied. Memo exists but has
  // no index, Nothing does not exist, and both give the same code.
  found.Clear();
  found.Add(1000);
  EXPECT_EQ(ImportList(*db, folder + "counts.txt", "Memo", found), IMPORT_ILLEGALIDFIELDNAMEORNOTINDEX);
  EXPECT_EQ(ImportList(*db, folder + "counts.txt", "Nothing", found), IMPORT_ILLEGALIDFIELDNAMEORNOTINDEX);
  EXPECT_EQ(Items(found), std::vector<int32_t>{1000}) << "left as it was";
}

TEST_F(IDRecordsTest, ImportSDFAndCompareAndMoveChangeNothing) {
  Open("Count");
  // No such file was written, and the call still reports no error.
  EXPECT_EQ(ImportSDF(*db, d.Folder() + "/none.sdf", 1, 1, true, "Count", nullptr), IMPORT_NOERROR);
  EXPECT_EQ(CompareAndMove(*db, *db, "Count", "Count", TStringList(), TStringList()), 0);
  EXPECT_EQ(db->NTotalPhysical(), 40);
  db->FTemporaryDatabase = true;
  // The check for a temporary database still applies, although the call does no import.
  EXPECT_THROW(ImportSDF(*db, d.Folder() + "/none.sdf", 1, 1, true, "Count", nullptr), EInOutError);
}

}  // namespace
