// The plug-in cache file: its blocks in file order, what a damaged file does, and which records
// survive reading.

#include "plugins/plugincache.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/rtl/filehandles.h"
#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfind.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"

namespace {

std::string I32(uint32_t v) {
  return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
// The length goes in front and no zero ends the text, so an empty text would take just the 4 bytes
// of its length.
std::string Text(const std::string& s) {
  return I32(static_cast<uint32_t>(s.size())) + s;
}
// 46000.5 as a little-endian double: /usr/bin/python3 -c "import struct; print(struct.pack('<d',
// 46000.5).hex())"
const std::string kDate("\x00\x00\x00\x00\x10\x76\xe6\x40", 8);
constexpr TDateTime kDateValue = 46000.5;
// {6F9619FF-8B86-D011-B42D-00C04FC964FF}: /usr/bin/python3 -c "import uuid;
// print(uuid.UUID('{6F9619FF-8B86-D011-B42D-00C04FC964FF}').bytes_le.hex())"
const std::string kGUIDBytes("\xff\x19\x96\x6f\x86\x8b\x11\xd0\xb4\x2d\x00\xc0\x4f\xc9\x64\xff", 16);
constexpr TGUID kGUID{0x6F9619FF, 0x8B86, 0xD011, {0xB4, 0x2D, 0x00, 0xC0, 0x4F, 0xC9, 0x64, 0xFF}};

// Binary mode keeps the bytes as they are on disk. A file that is not there reads as an empty
// string, so tests that care about the difference ask FileExists.
std::string ReadAll(const AnsiString& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void WriteAll(const AnsiString& name, const std::string& bytes) {
  // The stream is a temporary that closes at the end of the statement, so the bytes are in the
  // file before the next call opens it.
  std::ofstream(name, std::ios::binary) << bytes;
}

// Each test gets its own folder with a file for every library named in the records, because
// loading drops records whose library is gone. The registries are process-wide and are emptied on
// both sides of a test.
class PluginCache : public testing::Test {
 protected:
  void SetUp() override {
    ClearPluginRegistries();
    // CreateTempFile is used only for its unique name: the file itself is removed and the name,
    // with ".d/" added, becomes a folder.
    const AnsiString unique = CreateTempFile("", "zarn-plugincache", "");
    DeleteFile(unique);
    folder = unique + ".d/";
    ForceDirectories(folder + "other/");
    // A second h.so outside the cache's own folder, for the test of records from other folders.
    WriteAll(folder + "other/h.so", "library");
    // Any content will do, since reading the cache needs these files only to exist.
    for (const char* n : {"d.so", "g.so", "s.so", "f.so", "h.so", "q.so", "x.so", "i.so", "w.so"})
      WriteAll(folder + n, "library");
    cache = folder + "DLLDat1.dat";
  }
  void TearDown() override { ClearPluginRegistries(); }

  // Puts one record into each of the nine registries, with the values Golden writes out. A value
  // changed here has to be changed there too.
  void FillRegistries() {
    CustomDataRegistry->Append(
        {kGUID, folder + "d.so", "Data\r\nVerb", "Data", true, false, true, false, true, 1234, kDateValue});
    CustomGraphicRegistry->Append({kGUID, folder + "g.so", "Pic", "Pic", 5, 3, 1, 0, std::string("BM\0i", 4),
                                   true, false, 77, kDateValue});
    CustomServiceRegistry->Append({folder + "s.so", "Menu", "Sub|A", 9, kDateValue});
    CustomFormatRegistry->Append({"Fmt", "fmt", folder + "f.so", -1, 7, 10, 1, 0, 2, 11, kDateValue});
    CustomHelpRegistry->Append({folder + "h.so", "H.hlp", "Help title", 12, kDateValue});
    CustomSearchRegistry->Append({folder + "q.so", "Query", 6, 2, 1, 0, kGUID, 13, kDateValue});
    CustomStructureRegistry->Append({folder + "x.so", "XYZ", "xyz", 12, 14, kDateValue});
    CustomImportExportRegistry->Append({folder + "i.so", "Tables", "ext", 3, 15, kDateValue});
    CustomWindowRegistry->Append(
        {folder + "w.so", "db.zov", "Name", "Details", 4, 2, 0, 0, true, false, 16, kDateValue});
  }

  // The file built by hand: the nine blocks in file order (the search block sixth), one record each,
  // every record's fields in its block's order.
  std::string Golden() const {
    const std::string f = folder;
    // Each block opens with its record count, then come the fields in file order, which differs
    // from the order in FillRegistries: a format record is given there with its path third, while
    // the file has the path first.
    return I32(1) + Text(f + "d.so") + Text("Data\r\nVerb") + Text("Data") + I32(1234) + kDate + kGUIDBytes +
           std::string("\x01\x00\x01\x00\x01", 5) +  // data
           I32(1) + Text(f + "g.so") + Text("Pic") + Text("Pic") + I32(77) + kDate + kGUIDBytes +
           std::string("\x01\x00", 2) + I32(5) + I32(3) + I32(1) + I32(0) + I32(4) +
           std::string("BM\0i", 4) +                                                    // graphic
           I32(1) + Text(f + "s.so") + Text("Sub|A") + Text("Menu") + I32(9) + kDate +  // service
           I32(1) + Text(f + "f.so") + Text("Fmt") + Text("fmt") + I32(11) + kDate + I32(0xFFFFFFFF) +
           I32(7) + I32(10) + I32(1) + I32(0) + I32(2) +                                       // format
           I32(1) + Text(f + "h.so") + Text("Help title") + Text("H.hlp") + I32(12) + kDate +  // help
           I32(1) + Text(f + "q.so") + Text("Query") + I32(13) + kDate + I32(6) + I32(2) + I32(0) + I32(1) +
           kGUIDBytes +                                                                           // search
           I32(1) + Text(f + "x.so") + Text("XYZ") + Text("xyz") + I32(14) + kDate + I32(12) +    // structure
           I32(1) + Text(f + "i.so") + Text("Tables") + Text("ext") + I32(15) + kDate + I32(3) +  // import
           I32(1) + Text(f + "w.so") + Text("db.zov") + Text("Name") + Text("Details") + I32(16) + kDate +
           I32(0) + I32(0) + I32(4) + I32(2) + std::string("\x00\x01", 2);  // dialog
  }

  // Where each block starts in the golden file.
  size_t BlockStart(int block) const {
    // Blocks are numbered from 0 in file order. The search is for the library path with its length
    // in front, which is the first field of the record, and the 4 bytes before it are the block's
    // count: block 0 is found at 4 and so starts at 0.
    const std::string g = Golden();
    const char* names[] = {"d.so", "g.so", "s.so", "f.so", "h.so", "q.so", "x.so", "i.so", "w.so"};
    return g.find(Text(std::string(folder) + names[block])) - 4;
  }

  uint32_t Total() const {
    return CustomDataCount() + CustomGraphicRegistry->MaxIndex() + CustomServiceRegistry->MaxIndex() +
           CustomFormatRegistry->MaxIndex() + CustomHelpCount() + CustomSearchRegistry->MaxIndex() +
           CustomStructureRegistry->MaxIndex() + CustomImportExportRegistry->MaxIndex() +
           CustomWindowRegistry->MaxIndex();
  }

  AnsiString folder, cache;
};

TEST_F(PluginCache, SavingWritesTheGoldenFileAndEmptiesTheRegistries) {
  FillRegistries();
  SavePluginCache(cache);
  EXPECT_EQ(ReadAll(cache), Golden());
  // Saving empties the registries, so the nine records counted after the load can only have come
  // from the file.
  EXPECT_EQ(Total(), 0u);

  LoadPluginCache(cache, folder);
  EXPECT_EQ(Total(), 9u);
  EXPECT_EQ(CustomSearchRegistry->GetRecord(1).FFieldName, "Query");
  EXPECT_EQ(CustomWindowRegistry->GetRecord(1).FReserved, "Details");
  SavePluginCache(cache);
  // Writing again what was read must give the same bytes, which checks every field of the nine
  // records without naming them.
  EXPECT_EQ(ReadAll(cache), Golden());
}

// A file of no bytes counts as an empty cache and not as a damaged one, so it is not deleted.
TEST_F(PluginCache, EmptyFileReadsNothingAndStays) {
  WriteAll(cache, "");
  LoadPluginCache(cache, folder);
  EXPECT_EQ(Total(), 0u);
  EXPECT_TRUE(FileExists(cache));
}

TEST_F(PluginCache, FileEndingAfterTheImportExportBlockLoads) {
  // Cuts exactly where block 8, the window block, would begin. This is the one block a good file
  // may lack, and the eight before it are kept.
  WriteAll(cache, Golden().substr(0, BlockStart(8)));
  LoadPluginCache(cache, folder);
  EXPECT_EQ(Total(), 8u);
  EXPECT_TRUE(FileExists(cache));
}

TEST_F(PluginCache, CutFilesAreDiscardedWholeAndDeleted) {
  const std::string g = Golden();
  // The first cut falls cleanly between two blocks but too early, since more than the window block
  // is missing. The second leaves the format block's count and 3 of the 4 bytes of its first
  // length. The third takes the last byte of the file.
  for (size_t cut : {BlockStart(5), BlockStart(3) + 7, g.size() - 1}) {
    WriteAll(cache, g.substr(0, cut));
    LoadPluginCache(cache, folder);
    // Blocks that were read completely before the damage must go as well: a cache is taken whole
    // or not at all.
    EXPECT_EQ(Total(), 0u) << cut;
    EXPECT_FALSE(FileExists(cache)) << cut;
  }
}

// Tries cuts 3 bytes apart and changed bytes 5 apart. No count is checked, because some of these
// files can still be read, for example when the change falls inside a text; the loads just have to
// return without an exception or a memory error.
TEST_F(PluginCache, EveryCutAndEveryCorruptedByteIsSafe) {
  const std::string g = Golden();
  for (size_t cut = 1; cut < g.size(); cut += 3) {
    WriteAll(cache, g.substr(0, cut));
    LoadPluginCache(cache, folder);
    // Emptied each time so that records from one damaged file do not carry over into the next
    // round.
    ClearPluginRegistries();
  }
  for (size_t at = 0; at < g.size(); at += 5) {
    std::string bad = g;
    // XOR with a value other than zero changes whatever byte is there: 01 becomes A4.
    bad[at] = static_cast<char>(bad[at] ^ 0xA5);
    WriteAll(cache, bad);
    LoadPluginCache(cache, folder);
    ClearPluginRegistries();
  }
}

TEST_F(PluginCache, RecordsOfDeletedLibrariesAndOfOtherFoldersAreDropped) {
  FillRegistries();
  // This library does exist on disk, so only its folder can be the reason for dropping the record.
  CustomHelpRegistry->Append({folder + "other/h.so", "E.hlp", "Elsewhere", 1, kDateValue});
  SavePluginCache(cache);
  // Removed between saving and loading, so the record is in the file but its library is not.
  DeleteFile(folder + "s.so");
  LoadPluginCache(cache, folder);
  EXPECT_EQ(CustomServiceRegistry->MaxIndex(), 0u);
  EXPECT_EQ(CustomHelpCount(), 1);
  // Ten records were saved, and one is lost for each of the two reasons.
  EXPECT_EQ(Total(), 8u);
}

TEST_F(PluginCache, ServiceMenuItemNameOf101CharactersFailsTheNextRead) {
  // One character over the limit of 100. Saving does not refuse it, so the cache written here is
  // one the next load cannot read.
  CustomServiceRegistry->Append({folder + "s.so", std::string(101, 'm'), "Sub|A", 9, kDateValue});
  CustomHelpRegistry->Append({folder + "h.so", "H.hlp", "Help title", 12, kDateValue});
  SavePluginCache(cache);
  LoadPluginCache(cache, folder);
  // The help record is sound, yet it is lost too, because one unreadable record discards the whole
  // file.
  EXPECT_EQ(Total(), 0u);
  EXPECT_FALSE(FileExists(cache));
}

TEST_F(PluginCache, ACacheThatCannotBeWrittenIsDeleted) {
  WriteAll(cache, Golden());
  FillRegistries();
  // The folder in this path was not created, so the file cannot be opened for writing.
  const AnsiString unwritable = folder + "missing-folder/DLLDat1.dat";
  SavePluginCache(unwritable);
  EXPECT_FALSE(FileExists(unwritable));
  // The registries are emptied even though nothing could be saved.
  EXPECT_EQ(Total(), 0u);
}

}  // namespace
