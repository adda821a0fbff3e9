/*
 * Stores table views, which are named lists of columns, as binary blocks and as text files, and
 * compares the results with exact bytes and lines before reading them back. The binary tests share
 * two sample views and their golden strings for versions 10 and 11, which are also cut short and
 * damaged to see what a failed read leaves behind. The text tests go further: columns in a file
 * refer to fields by ID, and loading into a list translates these to the IDs of another field
 * list. Message boxes in those tests are answered by a scripted presenter.
 */
#include "schema/tableview.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>
#include <memory>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/tests/blocktest.h"

namespace {

// Index 0 makes SetData append. The parameters follow the stored order, style before width, while
// TSingleTable takes the width first, so the two are swapped here.
void AddColumn(TTableDescription& view, int32_t fieldID, int32_t realStyle, int32_t width, int32_t color) {
  view.SetData(0, TSingleTable{fieldID, width, realStyle, color});
}

// Main: a green column of field 5 in scientific notation and the formula column; B: one column
// of field 6, 10000 pixels wide.
void TwoViews(TFullTableContent& views) {
  // Both views are local, so the list has to keep copies of its own. Main leaves its row count
  // unset, which is stored as 4.
  TTableDescription main;
  main.SetTableName("Main");
  AddColumn(main, 5, -1, 100, 0x00FF00);
  AddColumn(main, 2, 2, 68, 0xFFFFFF);
  views.Add(&main);
  TTableDescription b;
  b.SetTableName("B");
  b.SetNRows(7);
  AddColumn(b, 6, 3, 10000, 0x123456);
  views.Add(&b);
}

// Version 11 puts such a block after the list's count, after each view's header and after each
// column. The sample has 1 + 2 + 3 = 6 of them, so it takes 161 bytes against 65 in version 10.
const std::string kReserved = Zeros(16);
// Numbers are little-endian. The list starts with the number of views, 0x2002 here against 0x0002
// in version 10. A view is a length byte, the name, two bytes each for rows and columns, then the
// columns as four 32-bit numbers: field, style, width and colour. The width 10000 is 0x2710 and so
// reads 10270000.
const std::string kTwoViews11 = Hex("0220") + kReserved +                                 //
                                Hex("04 4d61696e 0400 0200") + kReserved +                //
                                Hex("05000000 ffffffff 64000000 00ff0000") + kReserved +  //
                                Hex("02000000 02000000 44000000 ffffff00") + kReserved +  //
                                Hex("01 42 0700 0100") + kReserved +                      //
                                Hex("06000000 03000000 10270000 56341200") + kReserved;
const std::string kTwoViews10 = Hex("0200") +                                 //
                                Hex("04 4d61696e 0400 0200") +                //
                                Hex("05000000 ffffffff 64000000 00ff0000") +  //
                                Hex("02000000 02000000 44000000 ffffff00") +  //
                                Hex("01 42 0700 0100") +                      //
                                Hex("06000000 03000000 10270000 56341200");

std::string Saved(const TFullTableContent& views, int32_t version) {
  TMemoryStream out;
  const int32_t written = views.SaveToStream(out, version);
  EXPECT_EQ(written, out.Size());
  return StreamBytes(out);
}

std::string SavedToFile(const TFullTableContent& views, int32_t version) {
  ScratchFolder folder;
  const AnsiString name = folder.Name("views.bin");
  File f;
  AssignFile(f, name);
  // A record size of 1 makes the file count in bytes, so the number returned can be compared with
  // the file's length.
  Rewrite(f, 1);
  const int32_t written = views.SaveToFile(f, version);
  // The file is closed before it is read back, so that all of it has been written.
  CloseFile(f);
  const std::string bytes = ScratchFolder::Read(name);
  EXPECT_EQ(written, static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Views are counted from 0 but columns from 1. The counts are asserted first, so the loops do not
// ask for an item that one side lacks.
void ExpectSameViews(const TFullTableContent& a, const TFullTableContent& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TTableDescription* x = a.GetItem(i);
    const TTableDescription* y = b.GetItem(i);
    EXPECT_EQ(x->TableName(), y->TableName());
    EXPECT_EQ(x->NRows(), y->NRows());
    ASSERT_EQ(x->DataCount(), y->DataCount());
    for (uint32_t c = 1; c <= x->DataCount(); ++c) EXPECT_EQ(x->GetData(c), y->GetData(c)) << i << " " << c;
  }
}

struct VersionCase {
  const char* Name;
  int32_t Version;
  const std::string* Bytes;
};

class TableViewStored : public testing::TestWithParam<VersionCase> {};

TEST_P(TableViewStored, GoldenBytesRoundTrip) {
  const VersionCase& c = GetParam();
  TFullTableContent views;
  TwoViews(views);
  // Stream and file must give the same bytes, and each must be readable through its own loading
  // method, which returns the number of bytes it used.
  EXPECT_EQ(Saved(views, c.Version), *c.Bytes);
  EXPECT_EQ(SavedToFile(views, c.Version), *c.Bytes);

  TReadStream in(*c.Bytes);
  TFullTableContent read;
  EXPECT_EQ(read.LoadFromStream(in, c.Version), static_cast<int32_t>(c.Bytes->size()));
  ExpectSameViews(read, views);

  ScratchFolder folder;
  const int handle = FileOpen(folder.Write("views.bin", *c.Bytes), fmOpenRead);
  ASSERT_GE(handle, 0);
  TFullTableContent fromFile;
  EXPECT_EQ(fromFile.LoadFromFile(handle, c.Version), static_cast<int32_t>(c.Bytes->size()));
  FileClose(handle);
  ExpectSameViews(fromFile, views);
}

// Every cut of the stored list gives -1 and keeps only the views read in full.
TEST_P(TableViewStored, CutListsGiveMinusOne) {
  const VersionCase& c = GetParam();
  // Stops one byte short of the full list, so each round is a real cut, starting with an empty
  // stream.
  for (size_t n = 0; n < c.Bytes->size(); ++n) {
    TReadStream in(c.Bytes->substr(0, n));
    TFullTableContent read;
    ASSERT_EQ(read.LoadFromStream(in, c.Version), -1) << "cut at " << n;
    // View B ends the list, so any cut damages it and at most Main can be kept. In version 11 Main
    // is complete from byte 107 on.
    EXPECT_LE(read.Count(), 1) << "cut at " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(Versions, TableViewStored,
                         testing::Values(VersionCase{"Version11", 11, &kTwoViews11},
                                         VersionCase{"Version10", 10, &kTwoViews10}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(TableViewStore, DamagedCountsAndLengthsGiveMinusOne) {
  // Overwrites bytes in place without changing the length, so the other offsets still hold.
  auto with = [](size_t at, const std::string& bytes) {
    std::string damaged = kTwoViews11;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  // Two bytes of view count, 16 reserved, five for the name with its length and two for the rows:
  // offset 25. The cases reach the later fields from here. The length in a reserved block is at
  // byte 8 for the list and a view, at byte 12 for a column.
  const size_t firstColumnCount = 2 + 16 + 5 + 2;
  const struct {
    const char* Name;
    std::string Bytes;
    int32_t Views;  // kept before the failure
  } cases[] = {
      {"ListReservedLength", with(10, Hex("ffffff7f")), 0},
      {"ViewCountBeyondTheViews", with(0, Hex("0520")), 2},
      {"ColumnCountBeyondTheData", with(firstColumnCount, Hex("ffff")), 0},
      {"ViewReservedLength", with(firstColumnCount + 2 + 8, Hex("10270000")), 0},
      {"ColumnReservedLength", with(firstColumnCount + 2 + 16 + 16 + 12, Hex("feffff7f")), 0},
  };
  for (const auto& c : cases) {
    TReadStream in(c.Bytes);
    TFullTableContent read;
    EXPECT_EQ(read.LoadFromStream(in, 11), -1) << c.Name;
    // A count of five views fails after both real ones were read, and they are kept. The other
    // cases fail before Main is complete, so nothing is.
    EXPECT_EQ(read.Count(), c.Views) << c.Name;
  }
}

// Saving changes the view itself: a view without columns gets the formula column, which is written
// and is still there afterwards. A caller that counts columns before and after saving sees 0 and
// then 1.
TEST(TableViewStore, AViewWithoutColumnsIsStoredWithTheFormulaColumnAndKeepsIt) {
  TTableDescription view;
  view.SetTableName("E");
  TMemoryStream out;
  EXPECT_EQ(view.SaveToStream(out, 10), 1 + 1 + 2 + 2 + 16);
  EXPECT_EQ(StreamBytes(out), Hex("01 45 0400 0100 02000000 02000000 44000000 ffffff00"));
  ASSERT_EQ(view.DataCount(), 1u);
  EXPECT_EQ(view.GetData(1), (TSingleTable{2, 68, 2, 0xFFFFFF}));
  // Index 0 gives an empty entry. An index past the end gives a default column with field 0 and
  // width 44, which is a decimal 44 and not the stored 0x44, the formula column's width of 68.
  EXPECT_EQ(view.GetData(0), TSingleTable{});
  EXPECT_EQ(view.GetData(2), (TSingleTable{0, 44, 2, 0xFFFFFF}));
}

// A list of fields: the three fixed ones and Name (6), Count (5, an integer), Lot (4, a child of
// the record field Batch).
std::unique_ptr<TFullDBContent> Fields(int32_t firstID) {
  auto list = std::make_unique<TFullDBContent>();
  // IDs are given out in this order, so Batch, the third, gets firstID + 2, the number Lot names
  // as its parent. With 10 the IDs are Name 10, Count 11, Batch 12 and Lot 13. Moving a row means
  // changing that number as well.
  const struct {
    const char* Name;
    int32_t Type;
    int32_t ParentID;
  } fields[] = {{"Name", 6, 0}, {"Count", 5, 0}, {"Batch", 15, 0}, {"Lot", 6, firstID + 2}};
  int32_t id = firstID;
  for (const auto& f : fields) {
    TSingleBase field;
    field.ZeroData();
    field.FieldName = f.Name;
    field.FieldType = f.Type;
    field.ThisID = id++;
    field.ParentID = f.ParentID;
    list->Add(&field);
  }
  return list;
}

TEST(TableViews, RemoveUndefinedDropsMissingAndChildFields) {
  const auto fields = Fields(10);
  TTableDescription view;
  AddColumn(view, 10, 2, 50, 0xFFFFFF);  // Name
  AddColumn(view, 99, 2, 50, 0xFFFFFF);  // gone
  AddColumn(view, 12, 2, 50, 0xFFFFFF);  // Batch, a record field itself
  AddColumn(view, 13, 2, 50, 0xFFFFFF);  // Lot, inside Batch
  // A column stays if its field is in the list and is not inside a record field. That drops 99 and
  // 13 and moves 12 up to second place.
  view.RemoveUndefined(fields.get());
  ASSERT_EQ(view.DataCount(), 2u);
  EXPECT_EQ(view.GetData(1).FieldID, 10);
  EXPECT_EQ(view.GetData(2).FieldID, 12);
  // A view that loses its last column is not left empty but gets the formula column.
  TTableDescription gone;
  AddColumn(gone, 99, 2, 50, 0xFFFFFF);
  gone.RemoveUndefined(fields.get());
  EXPECT_EQ(gone.GetData(1), (TSingleTable{2, 68, 2, 0xFFFFFF}));
}

TEST(TableViews, FindTableCutsBlanksAndFoldsAToZ) {
  TFullTableContent views;
  TwoViews(views);
  // Blanks around the name and the case of letters do not matter, but the whole name must match,
  // so "Mai" finds nothing.
  EXPECT_EQ(views.FindTable(" main "), views.GetItem(0));
  EXPECT_EQ(views.FindTable("b"), views.GetItem(1));
  EXPECT_EQ(views.FindTable("Mai"), nullptr);
  TStringList names;
  views.GetTableNames(&names);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[1], "B");
  // Each name carries a pointer to the view in the list, not to a copy, so it is good only as long
  // as that view exists.
  EXPECT_EQ(names.Objects(1).Object(), views.GetItem(1));
}

class TableViewText : public testing::Test {
 protected:
  AnsiString Write(const TTableDescription& view, const TFullDBContent& fields, const std::string& name) {
    const AnsiString file = folder.Name(name);
    EXPECT_TRUE(view.SaveToTextFile(&fields, file));
    return file;
  }

  ScratchFolder folder;
  // Declared before the presenter, which is built from it; members are initialized in the order of
  // their declaration.
  std::shared_ptr<TScriptedMessageBoxPresenter> script = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter presenter{script};
};

TEST_F(TableViewText, AViewFileMatchesItsGoldenTextAndReadsBack) {
  const auto fields = Fields(10);
  TTableDescription view;
  view.SetTableName("Main");
  AddColumn(view, 10, -1, 100, 0x00FF00);
  AddColumn(view, 2, 2, 10000, 0xFFFFFF);
  const AnsiString file = Write(view, *fields, "main.vtb");
  // Compared as text because columns are padded to fixed widths. The first line after the heading
  // gives the number of columns and the name; each column then has field, style, width and colour,
  // in decimal: 0x00FF00 is 65280.
  const std::string text = ScratchFolder::Read(file);
  const std::string head =
      "#View_Table\r\n"
      "    2 Main\r\n"
      "        10   -1  100     65280\r\n"
      "         2    2 10000  16777215\r\n";
  EXPECT_EQ(text.substr(0, head.size()), head);
  // The field list follows the columns in the same file, which is what lets another database match
  // them by name and type.
  EXPECT_EQ(text.substr(head.size(), 17), "#Database_content");

  const auto read = TTableDescription::CreateFromTextFile(file);
  EXPECT_EQ(read->TableName(), "Main");
  ASSERT_EQ(read->DataCount(), 2u);
  EXPECT_EQ(read->GetData(1), view.GetData(1));
  EXPECT_EQ(read->GetData(2), view.GetData(2));
  // Without a field list nothing can be written, and no file may be left behind.
  EXPECT_FALSE(view.SaveToTextFile(nullptr, folder.Name("none.vtb")));
  EXPECT_FALSE(FileExists(folder.Name("none.vtb")));
}

// The file's fields are matched to the database's by name and type; a column of a field the
// database lacks is dropped, and the name is made unique.
TEST_F(TableViewText, ColumnsAreMatchedToTheDatabasesFields) {
  // The file's IDs start at 20 and the database's at 10, so a column copied without translation
  // would show up as a wrong ID.
  const auto fileFields = Fields(20);
  TSingleBase extra;
  extra.ZeroData();
  extra.FieldName = "Melting point";
  extra.FieldType = 3;
  extra.ThisID = 30;
  fileFields->Add(&extra);
  TTableDescription view;
  view.SetTableName("Main");
  AddColumn(view, 21, 2, 60, 0xFF0000);  // Count
  AddColumn(view, 30, 2, 70, 0xFFFFFF);  // Melting point: not in the database
  AddColumn(view, 2, 2, 68, 0xFFFFFF);   // the formula
  const AnsiString file = Write(view, *fileFields, "main.vtb");

  const auto database = Fields(10);
  TFullTableContent views;
  TTableDescription other;
  other.SetTableName("Main");
  views.Add(&other);
  other.SetTableName("MAIN_1");
  views.Add(&other);
  TTableDescription* loaded = views.LoadFromTextFile(database.get(), file);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(views.Count(), 3);
  EXPECT_EQ(views.GetItem(2), loaded);
  // "Main" is taken, and so is "Main_1", since "MAIN_1" differs from it only in case. The suffix
  // is therefore added a second time.
  EXPECT_EQ(loaded->TableName(), "Main_1_1");
  ASSERT_EQ(loaded->DataCount(), 2u);
  // Count is 21 in the file and 11 in the database; width, style and colour are kept. The formula
  // column below keeps its ID 2.
  EXPECT_EQ(loaded->GetData(1), (TSingleTable{11, 60, 2, 0xFF0000}));
  EXPECT_EQ(loaded->GetData(2).FieldID, 2);
  EXPECT_TRUE(script->Requests().empty());
}

TEST_F(TableViewText, AFileWithoutAnyMatchingColumnAddsNothing) {
  const auto fileFields = Fields(20);
  TTableDescription view;
  view.SetTableName("Lots");
  // The database has a Lot of the same name and type too, but a field inside a record field does
  // not count as a match.
  AddColumn(view, 23, 2, 60, 0xFFFFFF);  // Lot, a child field
  AddColumn(view, 77, 2, 60, 0xFFFFFF);  // no field at all
  const AnsiString file = Write(view, *fileFields, "lots.vtb");
  TFullTableContent views;
  script->Answer(mrOk);
  // The temporary field list lives until the end of this statement, long enough for the call.
  EXPECT_EQ(views.LoadFromTextFile(Fields(10).get(), file), nullptr);
  EXPECT_EQ(views.Count(), 0);
  ASSERT_EQ(script->Requests().size(), 1u);
  EXPECT_EQ(script->Requests()[0].Text, "Can not match any field from table with database's fields");
}

TEST_F(TableViewText, FilesThatHoldNoViewRaise) {
  const AnsiString missing = folder.Name("missing.vtb");
  const AnsiString empty = folder.Write("plain.vtb", "#Database_content 0\r\n");
  // A socket exists as a file but cannot be opened.
  const AnsiString socketName = folder.Name("socket.vtb");
  // Binding the socket creates its file, so the check for existence passes and opening is the step
  // that fails. It has to stay bound to a path in the scratch folder until the loop is done.
  const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketName.c_str());
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  const struct {
    AnsiString File;
    AnsiString Message;
  } cases[] = {{missing, "File " + missing + " does not exist!"},
               {socketName, "Can not open file: " + socketName + "."},
               {empty, "File " + empty + " does not contain table."}};
  for (const auto& c : cases) {
    try {
      TTableDescription::CreateFromTextFile(c.File);
      // Reached only when nothing was raised; without it a case that loads quietly would pass.
      ADD_FAILURE() << c.File;
    } catch (const ETableContent& e) {
      EXPECT_EQ(AnsiString(e.what()), c.Message);
    }
  }
  ::close(s);
}

}  // namespace
