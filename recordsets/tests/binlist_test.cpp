// Record list files: their bytes, their names, reading them back (also cut at every length) and
// scanning a folder for them.
#include "recordsets/binlist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/int32list.h"
#include "core/tests/scratchfolder.h"
#include "platform/rtl/stringlist.h"

namespace {

// Clears first, so one list can be refilled within a test without keeping its earlier items.
void Fill(TInt32List& list, const std::vector<int32_t>& values) {
  list.Clear();
  for (int32_t v : values) list.Add(v);
}

// Copies the list into a vector, so that EXPECT_EQ can compare two lists item by item and print
// both when they differ.
std::vector<int32_t> Items(const TInt32List& list) {
  std::vector<int32_t> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back(list.getAsLongint(i));
  return items;
}

// Takes ints so that values such as 0xFF and embedded zero bytes can be written out; a plain
// string literal would end at its first zero when turned into a string.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// The layout pinned here is a length byte and the database name, a length byte and the
// description, a four-byte count and then four bytes for each record number, low byte first: 258
// is 0x0102 and so appears as 2, 1, 0, 0. The name loses its folder and extension and is put in
// upper case, so "/data/my.db/Cpds.zdb" becomes "CPDS".
TEST(BinList, GoldenBytesWithAndWithoutTheClassBlock) {
  ScratchFolder dir;
  TInt32List records, classes;
  Fill(records, {3, 258});
  WriteBinListFile(dir.Name("plain.txt"), "/data/my.db/Cpds.zdb", "Hits", "", records, nullptr);
  EXPECT_EQ(ScratchFolder::Read(dir.Name("plain.bls")),
            "\x04"
            "CPDS"
            "\x04"
            "Hits" +
                Bytes({2, 0, 0, 0, 3, 0, 0, 0, 2, 1, 0, 0}));

  Fill(classes, {1, -1});
  // The empty description leaves a lone zero length byte after "CPDS". The class block follows the
  // record numbers with its own field name, count and values, and -1 is stored as four 0xFF bytes.
  WriteBinListFile(dir.Name("classes"), "cpds", "", "Kind", records, &classes);
  EXPECT_EQ(ScratchFolder::Read(dir.Name("classes.bls")),
            "\x04"
            "CPDS" +
                Bytes({0, 2, 0, 0, 0, 3, 0, 0, 0, 2, 1, 0, 0}) +
                "\x04"
                "Kind" +
                Bytes({2, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));

  // A class list without a field name, or an empty one, writes no class block; long texts are cut.
  TInt32List none;
  WriteBinListFile(dir.Name("noname"), "cpds", std::string(300, 'd'), "", records, &classes);
  WriteBinListFile(dir.Name("noclasses"), "cpds", "", "Kind", records, &none);
  // One length byte can count to 255 at most, so the 300 characters are cut to 255. The sum, 273
  // bytes, ends with the two record numbers, which shows that nothing was written for the classes
  // passed in.
  EXPECT_EQ(ScratchFolder::Read(dir.Name("noname.bls")).size(), 1u + 4 + 1 + 255 + 4 + 8);
  EXPECT_EQ(ScratchFolder::Read(dir.Name("noclasses.bls")).size(), 1u + 4 + 1 + 4 + 8);
}

// Only a dot in the last part of the path starts an extension: the one in "/my.data/set1" belongs
// to the folder and has to stay.
TEST(BinList, FileNamesTakeTheListExtension) {
  EXPECT_EQ(BinListFileName("/data/set1.txt"), "/data/set1.bls");
  EXPECT_EQ(BinListFileName("/data/set1"), "/data/set1.bls");
  EXPECT_EQ(BinListFileName("/my.data/set1"), "/my.data/set1.bls");
}

// The class values hold a duplicate and the records are unsorted, so the comparison also fails if
// either list is sorted or loses its repeats on the way.
TEST(BinList, ReadsBackWhatWasWritten) {
  ScratchFolder dir;
  TInt32List records, classes, readRecords, readClasses;
  Fill(records, {5, 1, 9});
  Fill(classes, {2, 2, 7});
  WriteBinListFile(dir.Name("a"), "cpds.zdb", "Three", "Kind", records, &classes);
  AnsiString name, description, classField;
  ASSERT_TRUE(ReadBinListFile(dir.Name("a.bls"), name, description, classField, readRecords, &readClasses));
  EXPECT_EQ(name, "CPDS");
  EXPECT_EQ(description, "Three");
  EXPECT_EQ(classField, "Kind");
  EXPECT_EQ(Items(readRecords), Items(records));
  EXPECT_EQ(Items(readClasses), Items(classes));

  // Without a class block: an empty class field name and class list.
  WriteBinListFile(dir.Name("b"), "cpds", "", "", records, nullptr);
  // The output variables still hold "Kind" and three classes from the first read, so this also
  // checks that the reader empties them when the file has no class block.
  ASSERT_TRUE(ReadBinListFile(dir.Name("b.bls"), name, description, classField, readRecords, &readClasses));
  EXPECT_EQ(classField, "");
  EXPECT_EQ(readClasses.Count(), 0);
  EXPECT_EQ(Items(readRecords), Items(records));
}

TEST(BinList, RefusesEmptyListsAndCountsPastTheEnd) {
  ScratchFolder dir;
  TInt32List empty, records;
  WriteBinListFile(dir.Name("empty"), "cpds", "", "", empty, nullptr);
  AnsiString name, description, classField;
  // Writing an empty list is not expected to fail; the refusal is checked on the reading side.
  EXPECT_FALSE(ReadBinListFile(dir.Name("empty.bls"), name, description, classField, records, nullptr));
  // A count far beyond the file's size is refused before anything is allocated.
  const AnsiString huge = dir.Write("huge.bls", Bytes({1, 'A', 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0, 0, 0}));
  // The file has the name "A", an empty description and the count 0x7FFFFFFF, but only one number
  // after it. Four bytes for each of 2147483647 items would also overflow a 32-bit size.
  EXPECT_FALSE(ReadBinListFile(huge, name, description, classField, records, nullptr));
  EXPECT_FALSE(ReadBinListFile(dir.Name("missing.bls"), name, description, classField, records, nullptr));
}

TEST(BinList, EveryTruncationReadsAsFalse) {
  ScratchFolder dir;
  TInt32List records, classes, out, outClasses;
  Fill(records, {1, 2, 3});
  Fill(classes, {4, 5, 6});
  WriteBinListFile(dir.Name("full"), "cpds", "desc", "Kind", records, &classes);
  const std::string full = ScratchFolder::Read(dir.Name("full.bls"));
  // Name 1 + 4, description 1 + 4, count 4 and three numbers of 4 bytes each: 26 bytes. The class
  // block takes another 21, so the loop cuts at 0 to 46 bytes and never reads the whole file of
  // 47.
  const size_t recordsEnd = 1 + 4 + 1 + 4 + 4 + 12;
  for (size_t length = 0; length < full.size(); ++length) {
    const AnsiString cut = dir.Write("cut.bls", full.substr(0, length));
    AnsiString name, description, classField;
    // Cut right after the record numbers the file is a valid list without classes.
    EXPECT_EQ(ReadBinListFile(cut, name, description, classField, out, &outClasses), length == recordsEnd)
        << "cut at " << length;
    // Without a class list to fill, a damaged class block does not matter: every cut from 26 bytes
    // on still reads as true, while the call above accepts 26 alone.
    EXPECT_EQ(ReadBinListFile(cut, name, description, classField, out, nullptr), length >= recordsEnd)
        << "cut at " << length << " without class list";
  }
}

TEST(BinList, ScanningAddsNewFilesOnceInDescriptionOrder) {
  ScratchFolder dir;
  TInt32List records;
  Fill(records, {1});
  WriteBinListFile(dir.Name("one"), "first.zdb", "pears", "", records, nullptr);
  WriteBinListFile(dir.Name("two"), "second.zdb", "Apples", "", records, nullptr);
  WriteBinListFile(dir.Name("three"), "third.zdb", "bananas", "", records, nullptr);
  dir.Write("noname.bls", Bytes({0, 1, 'x', 1, 0, 0, 0, 1, 0, 0, 0}));
  dir.Write("short.bls", Bytes({5, 'A'}));
  dir.Write("other.txt", "not a list");

  // The two lists run in parallel, an entry's file and its database name sharing one index. The
  // entry already there stays in front, and the new files are sorted by description only among
  // themselves: Apples, bananas, pears.
  TStringList files, names;
  files.Add("kept");
  names.Add("KEPT");
  ScanBinListFiles(dir.Path(), files, names);
  // The kept entry and three lists. The file with an empty database name is left out although the
  // rest of it is complete, as are the one cut inside its name and the one with another extension.
  ASSERT_EQ(files.Count(), 4);
  EXPECT_EQ(files.Strings(0), "kept");
  EXPECT_EQ(files.Strings(1), dir.Name("two.bls"));
  EXPECT_EQ(files.Strings(2), dir.Name("three.bls"));
  EXPECT_EQ(files.Strings(3), dir.Name("one.bls"));
  EXPECT_EQ(names.Strings(1), "SECOND");
  EXPECT_EQ(names.Strings(2), "THIRD");
  EXPECT_EQ(names.Strings(3), "FIRST");

  // The slash at the end must not change the paths that are built, or the same files would look
  // new and be added again.
  ScanBinListFiles(dir.Path() + "/", files, names);
  EXPECT_EQ(files.Count(), 4) << "a second scan adds nothing";
  EXPECT_EQ(names.Count(), 4);
}

}  // namespace
