// View forms: the stored list at each version, damaged lists, elements, pages, the default form
// and the clean-up after a change of the field list.
#include "schema/viewform.h"

#include <gtest/gtest.h>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/stringlist.h"
#include "schema/dbcontent.h"
#include "schema/tests/blocktest.h"

namespace {

// {6F9619FF-8B86-D011-B42D-00C04FC964FF}
const TGUID kPluginID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

// A plug-in element for the tests, with values that differ from the defaults nearly everywhere, so
// that a member lost or swapped on the way to the stream shows up. The picture style of 100 brings
// the GUID into the stored bytes; the label element, with picture style 0, has none there.
TSingleForm PluginElement() {
  TSingleForm e;
  e.FFieldID = 4;
  e.FRealStyle = -1;
  e.FPictureStyle = 100;
  e.FHistoStep = 10;
  e.X = 8;
  e.Y = 16;
  e.W = 200;
  e.H = 100;
  e.FFitPage = true;
  e.FHasRuler = false;
  e.FIsDescendent = true;
  e.FPictureID = kPluginID;
  e.FNWidth = 2;
  // Column widths and record IDs are counted from 1, so slots 1 and 2 belong to the two columns of
  // FNWidth.
  e.FColWidth[1] = 30;
  e.FColWidth[2] = 40;
  e.FRecordID[1] = 5;
  e.FRecordID[2] = 6;
  e.FPropertyString = "Color=1";
  return e;
}

// The counterpart to the plug-in element: a static element with no columns, GUID or property text.
// Its field ID is stored as ffffffff, that is -1, and its page number 1 means the second page,
// since pages count from 0.
TSingleForm LabelElement() {
  TSingleForm e;
  e.FFieldID = seLabel;
  e.FPageNumber = 1;
  e.W = 50;
  e.H = 20;
  return e;
}

// Form "Main" (page P1, the plug-in element) and form "Second" (pages A and B, a label on B).
void TwoForms(TFullFormContent& list) {
  // Pages count from 0 and elements from 1. Both setters append when the index lies past the end,
  // which is how the empty form gets its first page and its first element here.
  TFormDescription main;
  main.SetFormName("Main");
  main.SetPageName(0, "P1");
  main.SetData(1, PluginElement());
  list.Add(&main);
  TFormDescription second;
  second.SetFormName("Second");
  second.SetPageName(0, "A");
  second.SetPageName(1, "B");
  second.SetData(1, LabelElement());
  list.Add(&second);
}

// TwoForms at version 11, made by hand from the layout: count with the version bit, reserved
// blocks after the list header, each form header and each element.
const std::string kTwoForms11 =
    Hex("0220") + Zeros(16) +
    // "Main", one page "P1", one element, the form's reserved block
    Hex("044d61696e 0100 025031 0100") + Zeros(16) +
    // field 4, style -1, picture 100, page 0, step 10, 8 16 200 100, flags 1 0 1
    Hex("04000000 ffffffff 64000000 00000000 0a000000 08000000 10000000 c8000000 64000000 010001") +
    Hex("ff19966f 868b 11d0 b42d00c04fc964ff") +
    // row height 19, two columns 30 and 40 showing fields 5 and 6, "Color=1", the reserved block
    Hex("13 02 1e28 05000000 06000000 0700 436f6c6f723d31") + Zeros(16) +
    // "Second", pages "A" and "B", one element
    Hex("065365636f6e64 0200 0141 0142 0100") + Zeros(16) +
    Hex("ffffffff 02000000 00000000 01000000 0a000000 00000000 00000000 32000000 14000000 000100") +
    Hex("13 00 0000") + Zeros(16);

// Compares member by member rather than by stored bytes, so that a failure names the member and
// the comparison does not depend on the writer under test.
void ExpectSameElement(const TSingleForm& a, const TSingleForm& b) {
  EXPECT_EQ(a.FFieldID, b.FFieldID);
  EXPECT_EQ(a.FRealStyle, b.FRealStyle);
  EXPECT_EQ(a.FPictureStyle, b.FPictureStyle);
  EXPECT_EQ(a.FPageNumber, b.FPageNumber);
  EXPECT_EQ(a.FHistoStep, b.FHistoStep);
  EXPECT_EQ(a.X, b.X);
  EXPECT_EQ(a.Y, b.Y);
  EXPECT_EQ(a.W, b.W);
  EXPECT_EQ(a.H, b.H);
  EXPECT_EQ(a.FFitPage, b.FFitPage);
  EXPECT_EQ(a.FHasRuler, b.FHasRuler);
  EXPECT_EQ(a.FIsDescendent, b.FIsDescendent);
  EXPECT_TRUE(a.FPictureID == b.FPictureID);
  EXPECT_EQ(a.FRowHeight, b.FRowHeight);
  EXPECT_EQ(a.FNWidth, b.FNWidth);
  EXPECT_EQ(a.FColWidth, b.FColWidth);
  EXPECT_EQ(a.FRecordID, b.FRecordID);
  EXPECT_EQ(a.FPropertyString, b.FPropertyString);
}

// Returns void because the ASSERT macros need it. They leave this helper, not the calling test,
// and they stop the loops from running past the shorter form when the counts differ.
void ExpectSameForms(const TFullFormContent& a, const TFullFormContent& b) {
  ASSERT_EQ(a.Count(), b.Count());
  for (int32_t i = 0; i < a.Count(); ++i) {
    const TFormDescription& x = *a.GetItem(i);
    const TFormDescription& y = *b.GetItem(i);
    EXPECT_EQ(x.FormName(), y.FormName());
    ASSERT_EQ(x.PageCount(), y.PageCount());
    for (int32_t p = 0; p < x.PageCount(); ++p)
      EXPECT_EQ(x.GetPageName(static_cast<uint32_t>(p)), y.GetPageName(static_cast<uint32_t>(p)));
    ASSERT_EQ(x.DataCount(), y.DataCount());
    for (uint32_t e = 1; e <= x.DataCount(); ++e) ExpectSameElement(x.GetData(e), y.GetData(e));
  }
}

// Besides handing back the bytes, this checks in passing that the returned count equals the
// stream's size, so each test that saves through it covers the return value too.
std::string Saved(const TFullFormContent& list, int32_t version) {
  TMemoryStream out;
  const int32_t written = list.SaveToStream(out, version);
  EXPECT_EQ(written, out.Size());
  return StreamBytes(out);
}

// The file twin of Saved. The file is closed before it is read back, so that the bytes on disk are
// complete when their number is compared with the returned count.
std::string SavedToFile(const TFullFormContent& list, int32_t version) {
  ScratchFolder folder;
  const AnsiString name = folder.Name("forms.bin");
  File f;
  AssignFile(f, name);
  Rewrite(f, 1);
  const int32_t written = list.SaveToFile(f, version);
  CloseFile(f);
  const std::string bytes = ScratchFolder::Read(name);
  EXPECT_EQ(written, static_cast<int32_t>(bytes.size()));
  return bytes;
}

// Four paths are held against one hand-made image: writing to a stream and to a file, reading from
// a stream and from a file handle. Because the image is not produced by the writer, an error that
// writer and reader share would still show.
TEST(ViewFormList, GoldenBytesOfVersion11RoundTrip) {
  TFullFormContent forms;
  TwoForms(forms);
  EXPECT_EQ(Saved(forms, 11), kTwoForms11);
  EXPECT_EQ(SavedToFile(forms, 11), kTwoForms11);

  TReadStream in(kTwoForms11);
  TFullFormContent read;
  EXPECT_EQ(read.LoadFromStream(in, 11), static_cast<int32_t>(kTwoForms11.size()));
  ExpectSameForms(read, forms);
  // Saving what was read must give the same bytes again, which also covers stored values that the
  // comparison of members might miss.
  EXPECT_EQ(Saved(read, 11), kTwoForms11);

  ScratchFolder folder;
  const int handle = FileOpen(folder.Write("forms.bin", kTwoForms11), fmOpenRead);
  ASSERT_GE(handle, 0);
  TFullFormContent fromFile;
  EXPECT_EQ(fromFile.LoadFromFile(handle, 11), static_cast<int32_t>(kTwoForms11.size()));
  FileClose(handle);
  ExpectSameForms(fromFile, forms);
}

// Whether reserved blocks follow is decided by the bit in the stored count, not by the version
// passed in: the same bytes read alike as version 10, 11 and 12. The count 2 is stored as 0200
// without the bit and as 0220 with it.
TEST(ViewFormList, WithoutTheVersionBitNoReservedBlocksAreRead) {
  TFullFormContent forms;
  TwoForms(forms);
  // The version-10 form is the version-11 form without the bit and the reserved blocks.
  const std::string bytes = Saved(forms, 10);
  // Five blocks of 16 bytes are missing: one for the list, one for each of the two forms and one
  // for each of the two elements, 80 bytes in total.
  ASSERT_EQ(bytes.size(), kTwoForms11.size() - 16 * 5);
  EXPECT_EQ(bytes.substr(0, 2), Hex("0200"));
  for (int32_t version : {10, 11, 12}) {
    TReadStream in(bytes);
    TFullFormContent read;
    EXPECT_EQ(read.LoadFromStream(in, version), static_cast<int32_t>(bytes.size())) << version;
    ExpectSameForms(read, forms);
  }
}

// Elements grew with the versions. Version 2 ends the plug-in element at its GUID, version 5 adds
// row height, column count, widths and record IDs, and version 8 adds the property string. What a
// version does not store comes back as the default.
TEST(ViewFormList, OlderVersionsReadBackWhatTheyWrote) {
  TFullFormContent forms;
  TwoForms(forms);
  const struct {
    int32_t Version;
    size_t ElementTail;  // the bytes after the GUID of the plug-in element
  } cases[] = {{2, 0}, {5, 2 + 2 + 8}, {8, 2 + 2 + 8 + 2 + 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    const std::string bytes = Saved(forms, c.Version);
    EXPECT_EQ(SavedToFile(forms, c.Version), bytes);
    // Offset just past the plug-in element's GUID: list count 2, name 5, page count 2, page name
    // 3, element count 2, nine numbers 36, flags 3 and GUID 16, so 69. In the version 11 image the
    // list's and the form's reserved blocks come before that point, which puts the same place at
    // 69 + 32 = 101.
    const size_t head = 2 + 5 + 2 + 3 + 2 + 36 + 3 + 16;
    EXPECT_EQ(bytes.substr(head, c.ElementTail), kTwoForms11.substr(head + 32, c.ElementTail));
    // At version 2 the tail compared above is empty, so the proof lies in reading back: a wrong
    // element length would shift the second form, and its label would not come out with width 50.
    TReadStream in(bytes);
    TFullFormContent read;
    EXPECT_EQ(read.LoadFromStream(in, c.Version), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(in.Position(), in.Size());
    const TSingleForm e = read.GetItem(0)->GetData(1);
    EXPECT_EQ(e.FNWidth, c.Version >= 3 ? 2 : 0);
    EXPECT_EQ(e.FRecordID[2], c.Version >= 3 ? 6 : 0);
    EXPECT_EQ(e.FPropertyString, c.Version >= 8 ? "Color=1" : "");
    EXPECT_EQ(read.GetItem(1)->GetData(1).W, 50);
  }
}

// Two kinds of damage are covered: the image cut at every length short of the whole, and single
// lengths or counts that claim more than the data holds. Both must end in -1, with the forms
// completed before the failure still in the list.
TEST(ViewFormList, DamagedListsGiveMinusOne) {
  for (size_t n = 0; n < kTwoForms11.size(); ++n) {
    TReadStream in(kTwoForms11.substr(0, n));
    TFullFormContent read;
    ASSERT_EQ(read.LoadFromStream(in, 11), -1) << "cut at " << n;
    // The last byte belongs to the second form, so a cut anywhere leaves that form incomplete; at
    // most "Main" can have been added.
    EXPECT_LE(read.Count(), 1) << "cut at " << n;
  }
  // Overwrites bytes in place without changing the length of the image, so the offsets below stay
  // valid for each case.
  auto with = [](size_t at, const std::string& bytes) {
    std::string damaged = kTwoForms11;
    damaged.replace(at, bytes.size(), bytes);
    return damaged;
  };
  // The list header takes 18 bytes, the name "Main" 5, the page count 2 and the page name 3, so
  // the element count of the first form stands at offset 28.
  const size_t firstElementCount = 18 + 5 + 2 + 3;
  // Continues from the element count: 2 for the count, 16 for the form's reserved block, 39 for
  // numbers and flags, 16 for the GUID, 2 for row height and column count, 2 for widths and 8 for
  // record IDs. That gives 113, the length of "Color=1".
  const size_t firstPropertyLength = 18 + 5 + 2 + 3 + 2 + 16 + 39 + 16 + 2 + 2 + 8;
  // A reserved block is 16 bytes long, and the cases damage the 4-byte values at its offsets 8 and
  // 12; for the list, which begins its block at 2, these are 10 and 14. A form is kept only when
  // it was read to its end, so damage inside "Main" leaves 0 forms, while a count of 5 with two
  // forms present keeps both.
  const struct {
    const char* Name;
    std::string Bytes;
    int32_t Forms;  // kept before the failure
  } cases[] = {
      {"ListReservedLength", with(10, Hex("ffffff7f")), 0},
      {"ListSecondReservedLength", with(14, Hex("00000001")), 0},
      {"FormCountBeyondTheForms", with(0, Hex("0520")), 2},
      {"PageCountBeyondTheData", with(18 + 5, Hex("ffff")), 0},
      {"ElementCountBeyondTheData", with(firstElementCount, Hex("ffff")), 0},
      {"FormReservedLength", with(firstElementCount + 2 + 8, Hex("10270000")), 0},
      {"PropertyLengthBeyondTheData", with(firstPropertyLength, Hex("ffff")), 0},
      {"ElementReservedLength", with(firstPropertyLength + 2 + 7 + 8, Hex("feffff7f")), 0},
  };
  for (const auto& c : cases) {
    TReadStream in(c.Bytes);
    TFullFormContent read;
    EXPECT_EQ(read.LoadFromStream(in, 11), -1) << c.Name;
    EXPECT_EQ(read.Count(), c.Forms) << c.Name;
  }
}

// Memory may hold values that the stored form does not take. A picture style of 107 is written as
// 100, and a column count of 25 as 20, the number of slots written for widths and record IDs.
TEST(ViewFormElements, WidthCountsAbove20AndPluginStylesAreStoredInRange) {
  TFormDescription form;
  TSingleForm wide = PluginElement();
  wide.FPictureStyle = 107;
  wide.FNWidth = 25;
  for (size_t i = 1; i <= 20; ++i) {
    wide.FColWidth[i] = static_cast<uint8_t>(i);
    wide.FRecordID[i] = static_cast<int32_t>(100 + i);
  }
  form.SetData(1, wide);
  TMemoryStream out;
  ASSERT_GT(form.SaveToStream(out, 11), 0);
  const std::string bytes = StreamBytes(out);
  // A form without name and pages starts with a length byte of 0, a page count of 2 bytes, an
  // element count of 2 and the reserved block of 16, so its first element begins at 21.
  const size_t element = 1 + 2 + 2 + 16;
  EXPECT_EQ(bytes.substr(element + 8, 4), Hex("64000000"));  // picture style 100
  EXPECT_EQ(bytes.substr(element + 39, 16), Hex("ff19966f868b11d0b42d00c04fc964ff"));
  EXPECT_EQ(bytes.substr(element + 55, 2), Hex("1314"));  // row height 19, 20 columns
  EXPECT_EQ(bytes.size(), element + 55 + 2 + 20 + 80 + 2 + 7 + 16);

  // A stored count of 25 holds no widths and no IDs, and stays 25.
  std::string stored = bytes.substr(0, element + 56) + Hex("19") + bytes.substr(element + 57 + 100);
  // The count byte, at element + 56, is now 25 and the 100 bytes of widths and IDs after it are
  // cut out. A reader that expected 20 or 25 columns here would take the property string for
  // widths and lose its place.
  TReadStream in(stored);
  TFormDescription read;
  EXPECT_EQ(read.LoadFromStream(in, 11, true), static_cast<int32_t>(stored.size()));
  const TSingleForm e = read.GetData(1);
  EXPECT_EQ(e.FNWidth, 25);
  EXPECT_EQ(e.FColWidth, TSingleForm{}.FColWidth);
  EXPECT_EQ(e.FRecordID, TSingleForm{}.FRecordID);
  EXPECT_EQ(e.FPictureStyle, 100);
  EXPECT_EQ(e.FPropertyString, "Color=1");
  TMemoryStream again;
  ASSERT_GT(read.SaveToStream(again, 11), 0);
  // Saving limits the count of 25 to 20 again and writes 20 widths and IDs, now the defaults, so
  // the size equals that of the first save although the arrays were absent from the bytes just
  // read.
  EXPECT_EQ(StreamBytes(again).substr(element + 55, 2), Hex("1314"));
  EXPECT_EQ(again.Size(), out.Size());
}

// A stored string may be as long as its 2-byte length allows, but memory keeps MaxPropertyString
// characters. The reader has to step over the rest, or whatever follows the string would be read
// from the middle of it.
TEST(ViewFormElements, ALongPropertyStringIsReadWholeAndKeptCut) {
  TFormDescription form;
  TSingleForm e = LabelElement();
  form.SetData(1, e);
  TMemoryStream out;
  ASSERT_GT(form.SaveToStream(out, 10), 0);
  std::string bytes = StreamBytes(out);
  // The property string is the element's last item at version 10: make it 65,535 characters.
  bytes.replace(bytes.size() - 2, 2, Hex("ffff"));
  bytes += std::string(65535, 'p');
  // A second form placed directly behind the long string shows where the first read stopped: its
  // name comes out as "Next" only if all 65,535 characters were consumed.
  TFormDescription second;
  second.SetFormName("Next");
  TMemoryStream tail;
  ASSERT_GT(second.SaveToStream(tail, 10), 0);
  bytes += StreamBytes(tail);

  TReadStream in(bytes);
  TFormDescription read;
  ASSERT_EQ(read.LoadFromStream(in, 10, false), static_cast<int32_t>(bytes.size() - tail.Size()));
  EXPECT_EQ(read.GetData(1).FPropertyString, std::string(MaxPropertyString, 'p'));
  EXPECT_EQ(read.LoadFromStream(in, 10, false), tail.Size());
  EXPECT_EQ(read.FormName(), "Next");
}

// Element indices run from 1 to DataCount. Reading outside that range gives a default element
// instead of failing; writing outside it appends, and so index 0 serves in these tests as "add at
// the end". Pages follow the same pattern from 0: setting page 5 of an empty form creates page 0.
TEST(ViewFormElements, GetDataOutsideGivesTheDefaultsAndSetDataOutsideAppends) {
  TFormDescription form;
  const TSingleForm defaults;
  EXPECT_EQ(defaults.FRealStyle, 2);
  EXPECT_EQ(defaults.FHistoStep, 10);
  EXPECT_TRUE(defaults.FHasRuler);
  EXPECT_EQ(defaults.FRowHeight, 19);
  EXPECT_EQ(defaults.FColWidth[20], 25);
  form.SetData(0, PluginElement());
  form.SetData(form.DataCount() + 1, LabelElement());
  ASSERT_EQ(form.DataCount(), 2u);
  ExpectSameElement(form.GetData(0), defaults);
  ExpectSameElement(form.GetData(3), defaults);
  ExpectSameElement(form.GetData(1), PluginElement());
  form.SetData(1, LabelElement());
  ExpectSameElement(form.GetData(1), LabelElement());
  EXPECT_EQ(form.GetPageName(5), "");
  form.SetPageName(5, "New");
  EXPECT_EQ(form.PageCount(), 1);
  EXPECT_EQ(form.GetPageName(0), "New");
}

// Names are compared without surrounding blanks and with only A to Z folded. "TUDE" therefore
// matches "tude", while the bytes C9 and E9 stay different, whatever code page they come from.
TEST(ViewForms, FindFormFoldsOnlyAToZ) {
  TFullFormContent list;
  TFormDescription form;
  form.CreateDefault();
  list.Add(&form);
  form.SetFormName("\xC9tude");  // É
  list.Add(&form);
  EXPECT_EQ(list.FindForm(" default "), list.GetItem(0));
  EXPECT_EQ(list.FindForm("\xC9TUDE"), list.GetItem(1));
  EXPECT_EQ(list.FindForm("\xE9tude"), nullptr);  // é
  TStringList names;
  list.GetFormNames(&names);
  ASSERT_EQ(names.Count(), 2);
  EXPECT_EQ(names[0], "Default");
  // Next to each name the string list carries the list's own form, not a copy, so a caller can go
  // from a chosen name straight to the form.
  EXPECT_EQ(names.Objects(1).Object(), list.GetItem(1));
}

// The form is given two pages and an element first, because CreateDefault has to replace earlier
// content rather than add to it.
TEST(ViewForms, CreateDefaultPlacesTheThreeFixedFields) {
  TFormDescription form;
  form.SetPageName(0, "Old");
  form.SetPageName(1, "Older");
  form.SetData(1, LabelElement());
  form.CreateDefault();
  EXPECT_EQ(form.FormName(), "Default");
  ASSERT_EQ(form.PageCount(), 1);
  EXPECT_EQ(form.GetPageName(0), "Default");
  ASSERT_EQ(form.DataCount(), 3u);
  // Each row holds field ID, X, Y, W and H. Field 1 is a square of 304 at the left; fields 2 and 3
  // share the column that starts at its right edge, with field 3 at Y 48, where field 2 ends.
  const int32_t places[3][5] = {{1, 0, 0, 304, 304}, {2, 304, 0, 150, 48}, {3, 304, 48, 150, 40}};
  for (uint32_t i = 1; i <= 3; ++i) {
    const TSingleForm e = form.GetData(i);
    const int32_t* p = places[i - 1];
    EXPECT_EQ(e.FFieldID, p[0]);
    EXPECT_EQ(e.X, p[1]);
    EXPECT_EQ(e.Y, p[2]);
    EXPECT_EQ(e.W, p[3]);
    EXPECT_EQ(e.H, p[4]);
    EXPECT_EQ(e.FPageNumber, 0);
    EXPECT_EQ(e.FRealStyle, 2);
    EXPECT_EQ(e.FHistoStep, 10);
    EXPECT_FALSE(e.FHasRuler);
    EXPECT_EQ(e.FRowHeight, 19);
    EXPECT_EQ(e.FPropertyString, "");
  }
}

// The result tells whether an element was removed; dropping pages alone gives false. Pages left
// without elements go, and the page numbers of the kept elements move down to match, with their
// order unchanged.
TEST(ViewForms, RemoveUndefinedDropsMissingFieldsAndEmptyPages) {
  TFullDBContent fields;  // IDs 1, 2 and 3
  auto element = [](int32_t id, int32_t page) {
    TSingleForm e;
    e.FFieldID = id;
    e.FPageNumber = page;
    return e;
  };
  // Each case starts with pages A to D, numbered 0 to 3. In the first, elements stand on 1 and 3,
  // so A and C go, B becomes 0 and D becomes 1. In the second, pages 7 and -2 do not exist and
  // both elements move to page 0. In the third, fields 9 and 8 are missing, which leaves C as the
  // one page in use.
  const struct {
    const char* Name;
    std::vector<TSingleForm> Elements;
    bool Result;
    std::vector<AnsiString> Pages;
    std::vector<std::pair<int32_t, int32_t>> Kept;  // field ID and page number
  } cases[] = {
      {"AllFieldsExistEmptyPagesGo",
       {element(1, 1), element(2, 3), element(3, 3)},
       false,
       {"B", "D"},
       {{1, 0}, {2, 1}, {3, 1}}},
      {"PagesOutsideTheListCountForTheFirst",
       {element(2, 7), element(3, -2)},
       false,
       {"A"},
       {{2, 0}, {3, 0}}},
      {"MissingFieldsGoStaticElementsStay",
       {element(9, 0), element(seLabel, 2), element(1, 2), element(8, 1)},
       true,
       {"C"},
       {{seLabel, 0}, {1, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFormDescription form;
    for (const char* page : {"A", "B", "C", "D"})
      form.SetPageName(static_cast<uint32_t>(form.PageCount()), page);
    for (const TSingleForm& e : c.Elements) form.SetData(0, e);
    EXPECT_EQ(form.RemoveUndefined(&fields), c.Result);
    ASSERT_EQ(form.PageCount(), static_cast<int32_t>(c.Pages.size()));
    for (size_t p = 0; p < c.Pages.size(); ++p)
      EXPECT_EQ(form.GetPageName(static_cast<uint32_t>(p)), c.Pages[p]);
    ASSERT_EQ(form.DataCount(), c.Kept.size());
    for (uint32_t i = 1; i <= form.DataCount(); ++i) {
      EXPECT_EQ(form.GetData(i).FFieldID, c.Kept[i - 1].first);
      EXPECT_EQ(form.GetData(i).FPageNumber, c.Kept[i - 1].second);
    }
  }
  // A form without elements keeps its page, although the page is empty; otherwise the clean-up
  // would leave it with no page at all.
  TFormDescription empty;
  empty.SetPageName(0, "A");
  EXPECT_FALSE(empty.RemoveUndefined(&fields));
  EXPECT_EQ(empty.PageCount(), 1);
}

// Slots own copies, so a later change of the caller's form does not reach the list. ClearItem
// empties a slot and leaves the numbering alone, whereas Delete closes the gap.
TEST(ViewForms, ListSlotsHoldCopies) {
  TFullFormContent list;
  TwoForms(list);
  TFormDescription form;
  form.SetFormName("Third");
  // Index 2 equals the count at this point, so SetItem extends the list by one slot instead of
  // replacing a form.
  list.SetItem(2, &form);
  form.SetFormName("Changed");
  EXPECT_EQ(list.GetItem(2)->FormName(), "Third");
  list.ClearItem(1);
  EXPECT_EQ(list.GetItem(1), nullptr);
  // Empty slots are not stored.
  TReadStream in(Saved(list, 11));
  TFullFormContent read;
  EXPECT_GT(read.LoadFromStream(in, 11), 0);
  EXPECT_EQ(read.Count(), 2);
  EXPECT_EQ(read.GetItem(1)->FormName(), "Third");
  TFullFormContent copy;
  // Assign keeps the empty slot and with it the positions, unlike saving, which writes two forms
  // and lets "Third" move from index 2 to 1.
  copy.Assign(list);
  EXPECT_EQ(copy.Count(), 3);
  EXPECT_EQ(copy.GetItem(1), nullptr);
  EXPECT_EQ(copy.GetItemIndex(copy.GetItem(2)), 2);
  copy.Delete(1);
  EXPECT_EQ(copy.Count(), 2);
}

}  // namespace
