// Print forms and print tables: the stored list at each version, damaged lists, defaults, items,
// drawing order and the place of each field on the page.
#include "printing/printform.h"

#include <gtest/gtest.h>

#include "core/tests/scratchfolder.h"
#include "platform/graphics/printer.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "schema/dbcontent.h"
#include "schema/tests/blocktest.h"

namespace {

// {6F9619FF-8B86-D011-B42D-00C04FC964FF}
const TGUID kPluginID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

// The item lies at (10, 20) and has style 250 because saving changes both: the golden bytes hold
// position (0, 0) and style 100. BinarySize has to agree with the bytes set in BinaryArray, since
// it is the stored count of option bytes.
TSinglePrintForm PluginItem() {
  TSinglePrintForm e;
  e.FFieldID = 4;
  e.X = 10;
  e.Y = 20;
  e.W = 100;
  e.H = 50;
  e.FPictureStyle = 250;
  e.FAtomAssignePicture = 1;
  e.FFontStyle = TFontStyles{fsBold, fsItalic};
  e.FPictureID = kPluginID;
  e.DLLName = "opt.so";
  e.BinarySize = 3;
  e.BinaryArray[0] = 1;
  e.BinaryArray[1] = 2;
  e.BinaryArray[2] = 3;
  return e;
}

// Form "F" (2 by 3 cells, header and portrait on, one plug-in item) and table "T" (no items,
// row filling off).
void TwoForms(TFullPrintFormContent& list) {
  TPrintFormDescription form;
  form.FormName = "F";
  form.NumberColumns = 2;
  form.NumberRows = 3;
  form.HasHeader = true;
  // Index 1 lies past the end of a form without items, so SetData appends here.
  form.SetData(1, PluginItem());
  // Both forms are locals that end with this function, so the list has to keep copies of what it
  // is given.
  list.Add(&form);
  TPrintFormDescription table;
  table.FormName = "T";
  table.IsTable = true;
  table.IsRowFilling = false;
  list.Add(&table);
}

// Made by hand from the layout; reserved: whether the version-11 reserved blocks are there.
std::string FormBytes(bool reserved) {
  // A reserved block is 16 bytes. It follows the flags of each form and the end of each item, so
  // two forms with one item between them hold three blocks, 48 bytes.
  const std::string r = reserved ? Zeros(16) : "";
  return
      // "F", one item, 2 columns, 3 rows, margins 1.0 0.3 0.3 0.3, distances 0.02 0.02
      Hex("0146 0100 02000000 03000000 0000803f 9a99993e 9a99993e 9a99993e 0ad7a33c 0ad7a33c") +
      // header, border, portrait, page numbers, date and time, table; row filling
      Hex("010001000000 01") + r +
      // field 4 moved to the origin, 100 x 50; font 16, style 2, picture 250 stored as 100, step 10
      Hex("04000000 00000000 00000000 64000000 32000000 10000000 02000000 64000000 0a000000") +
      // atoms at the picture, 3 option bytes, bold and italic, name centred, data left
      Hex("01 03 03 02 00") +
      // border, field name, opaque, ruler, ascending, no points, spline, no contours, Lorentz, scaled font
      Hex("01 01 00 01 00 00 01 00 00 01") +
      // line width 0.005, either-bond amplitude 0.05, angle 10, ratios 20 20 30
      Hex("0ad7a33b cdcc4c3d 00002041 0000a041 0000a041 0000f041") +
      // "Arial", "opt.so", the option bytes, the plug-in GUID
      Hex("05417269616c 066f70742e736f 010203 ff19966f868b11d0b42d00c04fc964ff") + r +
      // "T", no items, 1 by 1, default margins and distances, table on, row filling off
      Hex("0154 0000 01000000 01000000 0000803f 9a99993e 9a99993e 9a99993e 0ad7a33c 0ad7a33c") +
      Hex("000001000001 00") + r;
}

// The first two bytes are the number of forms, low byte first. The whole list is 195 bytes long.
const std::string kGolden10 = Hex("0200") + FormBytes(false);
// The count is stored as 0x2002, the number 2 with bit 0x2000 set; the bit says that the list's
// own reserved block follows. With that block and the three inside FormBytes the list is 195 + 4 x
// 16 = 259 bytes.
const std::string kGolden11 = Hex("0220") + Zeros(16) + FormBytes(true);

// Compares floats exactly, which holds because the stored form keeps their bits. Neither list may
// have cleared entries, since GetItem gives null for those and the result is dereferenced. Forms
// are counted from 0, their items from 1.
void ExpectSameForms(const TFullPrintFormContent& a, const TFullPrintFormContent& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TPrintFormDescription& x = *a.GetItem(i);
    const TPrintFormDescription& y = *b.GetItem(i);
    EXPECT_EQ(x.FormName, y.FormName);
    EXPECT_EQ(x.NumberColumns, y.NumberColumns);
    EXPECT_EQ(x.NumberRows, y.NumberRows);
    EXPECT_EQ(x.LeftMargin, y.LeftMargin);
    EXPECT_EQ(x.RightMargin, y.RightMargin);
    EXPECT_EQ(x.TopMargin, y.TopMargin);
    EXPECT_EQ(x.BottomMargin, y.BottomMargin);
    EXPECT_EQ(x.HDistance, y.HDistance);
    EXPECT_EQ(x.VDistance, y.VDistance);
    EXPECT_EQ(x.HasHeader, y.HasHeader);
    EXPECT_EQ(x.HasBorder, y.HasBorder);
    EXPECT_EQ(x.HasPageNumbers, y.HasPageNumbers);
    EXPECT_EQ(x.HasDateTime, y.HasDateTime);
    EXPECT_EQ(x.FIsPortrait, y.FIsPortrait);
    EXPECT_EQ(x.IsTable, y.IsTable);
    EXPECT_EQ(x.IsRowFilling, y.IsRowFilling);
    ASSERT_EQ(x.DataCount(), y.DataCount());
    for (uint32_t k = 1; k <= x.DataCount(); ++k)
      EXPECT_TRUE(x.GetData(k) == y.GetData(k)) << x.FormName << k;
  }
}

// The returned count has to agree with what reached the stream, so each test that saves through
// here checks both. A function that returns a value cannot use ASSERT, hence EXPECT.
std::string Saved(const TFullPrintFormContent& list, int32_t version) {
  TMemoryStream out;
  const int32_t written = list.SaveToStream(out, version);
  EXPECT_EQ(written, out.Size());
  return StreamBytes(out);
}

TEST(PrintFormList, GoldenBytesAtVersions10And11RoundTrip) {
  // Version 12 is held against the bytes of version 11: the layout gains its reserved blocks above
  // version 10 and does not change again here.
  const struct {
    int32_t Version;
    const std::string& Golden;
  } cases[] = {{10, kGolden10}, {11, kGolden11}, {12, kGolden11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    TFullPrintFormContent forms;
    TwoForms(forms);
    EXPECT_EQ(Saved(forms, c.Version), c.Golden);
    // Writing moved the items to the origin.
    EXPECT_EQ(forms.GetItem(0)->GetData(1).X, 0);
    EXPECT_EQ(forms.GetItem(0)->GetData(1).Y, 0);
    // The plug-in style is stored as 100.
    TSinglePrintForm stored = forms.GetItem(0)->GetData(1);
    // Saving leaves the style in memory at 250 although it writes 100. The form read back
    // therefore differs from the one saved, and the copy is set to 100 before the two are
    // compared.
    EXPECT_EQ(stored.FPictureStyle, 250);
    stored.FPictureStyle = 100;
    forms.GetItem(0)->SetData(1, stored);

    TReadStream in(c.Golden);
    TFullPrintFormContent read;
    // The result is the number of bytes consumed, so a reader that stopped early or left a block
    // unread would show here.
    EXPECT_EQ(read.LoadFromStream(in, c.Version), static_cast<int32_t>(c.Golden.size()));
    ExpectSameForms(read, forms);

    ScratchFolder folder;
    const AnsiString name = folder.Name("print.bin");
    File f;
    AssignFile(f, name);
    // Record size 1 makes the file count in bytes, so the size returned by SaveToFile can be
    // compared with the golden length.
    Rewrite(f, 1);
    // This is the second save of the same forms, now with items at the origin and style 100. It
    // gives the same bytes, so saving a list that was already saved changes nothing.
    EXPECT_EQ(forms.SaveToFile(f, c.Version), static_cast<int32_t>(c.Golden.size()));
    // The file has to be closed before it is read back through another handle.
    CloseFile(f);
    EXPECT_EQ(ScratchFolder::Read(name), c.Golden);
    const int handle = FileOpen(name, fmOpenRead);
    ASSERT_GE(handle, 0);
    TFullPrintFormContent fromFile;
    EXPECT_EQ(fromFile.LoadFromFile(handle, c.Version), static_cast<int32_t>(c.Golden.size()));
    // LoadFromFile leaves the handle open; whoever opened it closes it.
    FileClose(handle);
    ExpectSameForms(fromFile, forms);
  }
}

// Measures one item at several picture styles. The item is the same each time and carries its GUID
// in memory, so a difference in size comes from the style alone.
TEST(PrintFormList, OnlyPluginStylesCarryAGUID) {
  auto size = [](int32_t style) {
    TPrintFormDescription form;
    TSinglePrintForm item = PluginItem();
    item.FPictureStyle = style;
    form.SetData(1, item);
    TMemoryStream out;
    return form.SaveToStream(out, 11);
  };
  // The 16 bytes are the GUID: it is written from style 100 upwards and left out below.
  EXPECT_EQ(size(99), size(100) - 16);
  EXPECT_EQ(size(0), size(99));
  EXPECT_EQ(size(250), size(100));
}

TEST(PrintFormList, TheFormsReservedBlocksAreReadOnlyAboveVersion10WithTheBit) {
  // A list with the bit read at version 10: the list's block is skipped, the forms' are not there.
  const std::string mixed = Hex("0220") + Zeros(16) + FormBytes(false);
  TReadStream in(mixed);
  TFullPrintFormContent read;
  // The bit in the count decides about the list's block, while the blocks in forms and items need
  // the version above 10 as well. Reading them here would take 48 bytes of real data for padding.
  EXPECT_EQ(read.LoadFromStream(in, 10), static_cast<int32_t>(mixed.size()));
  EXPECT_EQ(read.Count(), 2);
  // A list without the bit read at version 11: no reserved blocks anywhere.
  TReadStream plain(kGolden10);
  // The same object is loaded a second time and still ends with two forms, so loading replaces the
  // old contents.
  EXPECT_EQ(read.LoadFromStream(plain, 11), static_cast<int32_t>(kGolden10.size()));
  EXPECT_EQ(read.Count(), 2);
}

TEST(PrintFormList, AVersion3FormHasNoRowFillingByteAndFillsRows) {
  // "T" written by hand at version 3: the flags end with the table byte.
  const std::string bytes = Hex(
      "0100 0154 0000 01000000 01000000 0000803f 9a99993e 9a99993e 9a99993e 0ad7a33c 0ad7a33c 000000000001");
  TReadStream in(bytes);
  TFullPrintFormContent read;
  EXPECT_EQ(read.LoadFromStream(in, 3), static_cast<int32_t>(bytes.size()));
  ASSERT_EQ(read.Count(), 1);
  // The missing byte leaves row filling at its default, which is on.
  EXPECT_TRUE(read.GetItem(0)->IsRowFilling);
  EXPECT_TRUE(read.GetItem(0)->IsTable);
  // Written back at version 3 it is the same bytes, so that it reads back.
  read.GetItem(0)->IsRowFilling = false;
  EXPECT_EQ(Saved(read, 3), bytes);
}

TEST(PrintFormList, DamagedListsGiveMinusOneAndKeepTheFormsBefore) {
  // Cuts the list at each length from 0 to 258. Even the loss of the last byte, which belongs to
  // the reserved block of "T", makes the load fail, so the second form is not kept in any of these
  // cases.
  for (size_t n = 0; n < kGolden11.size(); ++n) {
    TReadStream in(kGolden11.substr(0, n));
    TFullPrintFormContent read;
    ASSERT_EQ(read.LoadFromStream(in, 11), -1) << "cut at " << n;
    EXPECT_LE(read.Count(), 1) << "cut at " << n;
  }
  // Overwrites bytes without changing the length, so the offsets below stay valid in the damaged
  // copy.
  auto with = [](size_t at, const std::string& bytes) {
    std::string damaged = kGolden11;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  // Two bytes of count and the list's 16 reserved bytes come first.
  const size_t form = 18;                    // the first form
  // The 43 bytes are name (2), item count (2), columns and rows (8), margins (16), distances (8)
  // and seven flags. Block lengths sit 8 and 12 bytes into a reserved block, which is where the
  // cases below write. The 256 put into the list's second length already exceeds the 241 bytes
  // that follow that block.
  const size_t formBlock = form + 43;        // its reserved block
  const size_t item = formBlock + 16;        // its item
  // Nine integers take 36 bytes, then come 15 single bytes and six floats. The number of option
  // bytes is the second of the single bytes, at item + 37.
  const size_t texts = item + 36 + 15 + 24;  // the font name's length
  // Skips "Arial" and "opt.so" with their length bytes, three option bytes and the GUID. That puts
  // itemBlock at 184 and the second form at 200.
  const size_t itemBlock = texts + 6 + 7 + 3 + 16;
  const size_t second = itemBlock + 16;
  const struct {
    const char* Name;
    std::string Bytes;
    int32_t Forms;
  } cases[] = {
      {"ListReservedLength", with(10, Hex("ffffff7f")), 0},
      {"ListSecondReservedLength", with(14, Hex("00010000")), 0},
      {"FormCountBeyondTheForms", with(0, Hex("0920")), 2},
      {"ItemCountBeyondTheData", with(form + 2, Hex("ffff")), 0},
      {"FormReservedLength", with(formBlock + 8, Hex("00000100")), 0},
      {"FontNameBeyondTheData", with(texts, Hex("ff")), 0},
      {"OptionBytesBeyondTheData", with(item + 37, Hex("ff")), 0},
      {"ItemReservedLength", with(itemBlock + 12, Hex("ffffff00")), 0},
      {"SecondFormNameBeyondTheData", with(second, Hex("ff")), 1},
  };
  // A form counts only when it was read whole: damage in its single item drops the form too, so
  // those cases expect 0, while damage after "F" expects 1.
  for (const auto& c : cases) {
    TReadStream in(c.Bytes);
    TFullPrintFormContent read;
    EXPECT_EQ(read.LoadFromStream(in, 11), -1) << c.Name;
    EXPECT_EQ(read.Count(), c.Forms) << c.Name;
  }
}

// ---- defaults and items ----

TEST(PrintForms, DefaultFormAndTable) {
  TPrintFormDescription form;
  form.CreateDefaultForm();
  EXPECT_EQ(form.FormName, "Default_Form");
  EXPECT_EQ(form.NumberColumns, 3);
  EXPECT_EQ(form.NumberRows, 4);
  EXPECT_FLOAT_EQ(form.LeftMargin, 1.0f);
  EXPECT_FLOAT_EQ(form.RightMargin, 0.3f);
  EXPECT_FLOAT_EQ(form.HDistance, 0.02f);
  EXPECT_TRUE(form.HasHeader && form.HasPageNumbers && form.HasDateTime && form.FIsPortrait &&
              form.IsRowFilling);
  EXPECT_FALSE(form.HasBorder || form.IsTable);
  // Field ID, X, Y, W and H. The first box is 320 wide, and the other two share the line below it,
  // 200 + 120 = 320.
  const int32_t boxes[3][5] = {{1, 0, 0, 320, 320}, {2, 0, 320, 200, 30}, {3, 200, 320, 120, 30}};
  ASSERT_EQ(form.DataCount(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    TSinglePrintForm expected;
    expected.FFieldID = boxes[i - 1][0];
    expected.X = boxes[i - 1][1];
    expected.Y = boxes[i - 1][2];
    expected.W = boxes[i - 1][3];
    expected.H = boxes[i - 1][4];
    // Only the first item departs from the item defaults; the rest are compared with every other
    // value untouched.
    if (i == 1) {
      expected.FIncludeFieldName = false;
      expected.FFontHeight = 20;
    }
    EXPECT_TRUE(form.GetData(i) == expected) << i;
  }

  TPrintFormDescription table;
  table.CreateDefaultTable();
  EXPECT_EQ(table.FormName, "Default_Table");
  EXPECT_EQ(table.NumberColumns, 4);
  EXPECT_EQ(table.NumberRows, 30);
  EXPECT_FLOAT_EQ(table.HDistance, 0.1f);
  EXPECT_FLOAT_EQ(table.VDistance, 0.0f);
  EXPECT_TRUE(table.HasHeader && table.HasBorder && table.HasPageNumbers && table.HasDateTime &&
              table.IsTable && table.IsRowFilling && table.FIsPortrait);
  // Field ID and width. The widths add up to 120, the sum by which the table's columns are shared
  // out.
  const int32_t columns[3][2] = {{0, 15}, {2, 75}, {3, 30}};
  ASSERT_EQ(table.DataCount(), 3u);
  for (uint32_t i = 1; i <= 3; ++i) {
    TSinglePrintForm expected;
    expected.FFieldID = columns[i - 1][0];
    expected.W = columns[i - 1][1];
    expected.FFontHeight = 14;
    EXPECT_TRUE(table.GetData(i) == expected) << i;
  }

  // ZeroSingleTable gives other defaults than a new item has: a plain TSinglePrintForm has a
  // border and its field name and is opaque, while this column has neither and is transparent.
  TSinglePrintForm column;
  TPrintFormDescription::ZeroSingleTable(column);
  EXPECT_EQ(column.W, 50);
  EXPECT_FALSE(column.FHasBorder || column.FIncludeFieldName);
  EXPECT_TRUE(column.FIsTransparent);
  EXPECT_EQ(column.FDataAlignment, palCenter);
  EXPECT_EQ(column.FFieldID, UndefInteger);
  EXPECT_EQ(column.FFontName, "Arial");
}

TEST(PrintForms, GetDataOutsideGivesTheDefaultsAndSetDataOutsideAppends) {
  TPrintFormDescription form;
  form.CreateDefaultForm();
  // Items are counted from 1, so both 0 and 4 lie outside a form of three. Neither call fails, and
  // a caller cannot tell the result from a real item that holds the defaults.
  EXPECT_TRUE(form.GetData(0) == TSinglePrintForm{});
  EXPECT_TRUE(form.GetData(4) == TSinglePrintForm{});
  // Index 8 does not leave a gap: the item becomes number 4.
  form.SetData(form.DataCount() + 5, PluginItem());
  ASSERT_EQ(form.DataCount(), 4u);
  EXPECT_TRUE(form.GetData(4) == PluginItem());
  form.SetData(2, PluginItem());
  EXPECT_TRUE(form.GetData(2) == PluginItem());
  // A form that holds items is legal, a new description without them is not.
  EXPECT_TRUE(form.IsLegal());
  EXPECT_FALSE(TPrintFormDescription{}.IsLegal());
}

TEST(PrintForms, FindFormRemoveUndefinedAndTheListsCopies) {
  TFullPrintFormContent list;
  TPrintFormDescription form;
  form.CreateDefaultForm();
  list.Add(&form);
  form.CreateDefaultTable();
  list.Add(&form);
  // Blanks around the name and its case do not count, but the whole name has to match; "Default"
  // alone finds nothing.
  EXPECT_EQ(list.FindForm("  default_form "), list.GetItem(0));
  EXPECT_EQ(list.FindForm("DEFAULT_TABLE"), list.GetItem(1));
  EXPECT_EQ(list.FindForm("Default"), nullptr);
  TStringList names;
  list.GetFormNames(&names);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[1], "Default_Table");
  // The object beside a name is the list's own entry, not a copy, so it is good only as long as
  // that entry stays in the list.
  EXPECT_EQ(names.Objects(0).Object(), list.GetItem(0));

  const TFullDBContent fields;  // IDs 1, 2 and 3
  TPrintFormDescription& table = *list.GetItem(1);
  // The table shows fields 0, 2 and 3. ID 0 is not among the fields and is kept all the same, so
  // nothing is removed and the result is false.
  EXPECT_FALSE(table.RemoveUndefined(&fields));
  TSinglePrintForm item;
  item.FFieldID = 99;
  table.SetData(0, item);
  item.FFieldID = UndefInteger;
  table.SetData(0, item);
  // The two items just appended, with IDs 99 and UndefInteger, go, and the result turns true.
  EXPECT_TRUE(table.RemoveUndefined(&fields));
  ASSERT_EQ(table.DataCount(), 3u);
  EXPECT_EQ(table.GetData(1).FFieldID, 0);

  TFullPrintFormContent copy;
  copy.Assign(list);
  list.ClearItem(0);
  // Clearing leaves an empty place: entry 0 becomes null and the table stays at index 1. Code that
  // walks the list has to allow for null. The copy keeps its own form, so Assign does not share
  // entries.
  EXPECT_EQ(list.GetItem(0), nullptr);
  ASSERT_NE(copy.GetItem(0), nullptr);
  EXPECT_EQ(copy.GetItem(0)->FormName, "Default_Form");
  // Empty entries are not stored.
  TReadStream in(Saved(list, 11));
  TFullPrintFormContent read;
  EXPECT_GT(read.LoadFromStream(in, 11), 0);
  EXPECT_EQ(read.Count(), 1);
}

TEST(PrintForms, SortFormPutsTransparentItemsFirstEachGroupByArea) {
  TPrintFormDescription form;
  auto add = [&form](int32_t id, bool transparent, int32_t w, int32_t h) {
    TSinglePrintForm e;
    e.FFieldID = id;
    e.FIsTransparent = transparent;
    e.W = w;
    e.H = h;
    form.SetData(0, e);
  };
  add(1, false, 10, 1);
  add(2, true, 5, 1);
  add(3, false, 30, 1);
  add(4, true, 10, 5);
  add(5, false, 6, 6);
  form.SortForm();
  // The areas are 50 and 5 for the transparent items 4 and 2, then 36, 30 and 10 for the opaque 5,
  // 3 and 1. Item 5 comes before item 3 although it is narrower, so area decides and not width.
  const int32_t order[] = {4, 2, 5, 3, 1};
  ASSERT_EQ(form.DataCount(), 5u);
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(form.GetData(i).FFieldID, order[i - 1]) << i;
}

// ---- the place of a field on the page ----

class PictureRect : public testing::Test {
 protected:
  // A page of 10 by 15 inches.
  void SetUp() override {
    Printer()->SetPaperSizeMM(254, 381);
    Printer()->SetOrientation(poPortrait);
  }
  // The printer is shared by the tests of the process, so the A4 size is put back for those that
  // follow.
  void TearDown() override { Printer()->SetPaperSizeMM(210, 297); }

  struct TRect {
    float Left, Top, Right, Bottom;
  };
  static TRect Place(const TPrintFormDescription& form, float header, int32_t row, int32_t column,
                     int32_t control) {
    // Starts from zeros, so the undefined marks that ExpectUndefined looks for have to be written
    // by CalculatePictureRect itself.
    TRect r{};
    form.CalculatePictureRect(r.Left, r.Top, r.Right, r.Bottom, header, row, column, control);
    return r;
  }
  static void ExpectRect(const TRect& r, double left, double top, double right, double bottom) {
    EXPECT_NEAR(r.Left, left, 1e-4);
    EXPECT_NEAR(r.Top, top, 1e-4);
    EXPECT_NEAR(r.Right, right, 1e-4);
    EXPECT_NEAR(r.Bottom, bottom, 1e-4);
  }
  static void ExpectUndefined(const TRect& r) {
    EXPECT_TRUE(IsUndefReal(r.Left) && IsUndefReal(r.Top) && IsUndefReal(r.Right) && IsUndefReal(r.Bottom));
  }
};

TEST_F(PictureRect, FormCellsScaleAndCentreTheBoxes) {
  TPrintFormDescription form;
  form.NumberColumns = 2;
  form.NumberRows = 2;
  TSinglePrintForm e;
  e.W = 100;
  e.H = 50;
  form.SetData(0, e);
  e.X = 100;
  form.SetData(0, e);
  // Cells of (10 - 0.3 - 1.0 - 3 x 0.02) / 2 = 4.32 by (15 - 0.3 - 0.3 - 3 x 0.02) / 2 = 7.17 inches; the
  // 200 x 50 box scales by 4.32 / 200 and is centred down the cell.
  const double s = 4.32 / 200;
  // The second column starts at 5.36 inches. The scale is 0.0216, so the boxes are 1.08 inches
  // high and start (7.17 - 1.08) / 2 = 3.045 below the top of the cell.
  const double x0 = 1.0 + 4.32 + 2 * 0.02;
  const double y0 = 0.3 + 0.02 + (7.17 - 50 * s) / 2;
  // Item 2 runs from 7.52 to 9.68 inches, which is the page width less the right margin and one
  // distance.
  ExpectRect(Place(form, 0, 1, 2, 2), x0 + 100 * s, y0, x0 + 200 * s, y0 + 50 * s);
  ExpectRect(Place(form, 0, 2, 1, 1), 1.0 + 0.02, y0 + 7.17 + 0.02, 1.0 + 0.02 + 100 * s,
             y0 + 7.17 + 0.02 + 50 * s);
  // A header band lowers the top edge by half an inch and shrinks the cells.
  form.HasPageNumbers = true;
  // The header argument is 0 here: the half inch comes from the page-number flag alone. The top
  // edge moves from 3.365 to 0.82 + (6.92 - 1.08) / 2 = 3.74.
  const double y1 = 0.8 + 0.02 + ((15 - 0.8 - 0.3 - 0.06) / 2 - 50 * s) / 2;
  EXPECT_NEAR(Place(form, 0, 1, 1, 1).Top, y1, 1e-4);
}

TEST_F(PictureRect, TableColumnsTakeTheirShareOfTheWidth) {
  TPrintFormDescription table;
  table.CreateDefaultTable();
  table.NumberColumns = 1;
  table.NumberRows = 10;
  // Width 10 - 0.3 - 1.0 - 2 x 0.1 = 8.5 shared 15 : 75 : 30; rows of (15 - 0.8 - 0.3 - 0.5) / 10.
  const double left = 0.1 + 1.0 + 15 * 8.5 / 120;
  const double top = 0.8 + 0.5 + 2 * 1.34;
  // In a table the W of an item is a share and not a coordinate. Column 2 runs from 2.1625 to
  // 7.475 inches and row 3 from 3.98 to 5.32. The 0.5 passed as header is room for the column
  // titles and comes on top of the half inch for the page header.
  ExpectRect(Place(table, 0.5f, 3, 1, 2), left, top, left + 75 * 8.5 / 120, top + 1.34);
}

TEST_F(PictureRect, NothingToPlaceLeavesAllFourUndefined) {
  TPrintFormDescription form;
  form.CreateDefaultForm();
  TPrintFormDescription empty;
  TPrintFormDescription flat;
  TSinglePrintForm e;
  e.H = 10;
  flat.SetData(0, e);
  TPrintFormDescription table;
  table.CreateDefaultTable();
  // With all widths at 0 the sum that shares out the table's width is 0 as well, so there is
  // nothing to divide by.
  for (uint32_t i = 1; i <= 3; ++i) {
    TSinglePrintForm column = table.GetData(i);
    column.W = 0;
    table.SetData(i, column);
  }
  // The default form has 4 rows, 3 columns and 3 items, so row 5, column 4 and control 4 are each
  // the first value past the end.
  const struct {
    const char* Name;
    const TPrintFormDescription& Form;
    int32_t Row, Column, Control;
  } cases[] = {
      {"RowZero", form, 0, 1, 1},           {"RowBeyond", form, 5, 1, 1},
      {"ColumnBeyond", form, 1, 4, 1},      {"NoItems", empty, 1, 1, 1},
      {"BoxesWithoutWidth", flat, 1, 1, 1}, {"ColumnsWithoutWidth", table, 1, 1, 1},
      {"ControlBeyond", form, 1, 1, 4},     {"ControlZero", form, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectUndefined(Place(c.Form, 0, c.Row, c.Column, c.Control));
  }
}

}  // namespace
