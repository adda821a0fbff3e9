// The SD import of a file of real structures with broken records among them: every good record is
// stored, every bad one is logged, counted and copied unchanged into the bad-records file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/dbmanager.h"
#include "drawing/drawmolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "transfer/ui/importrun.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

// Record K of the NCI sample with line N (0-based) of its molfile replaced by Line.
std::string WithLine(int32_t K, size_t N, const std::string& Line) {
  std::string text = NCISDRecord(K);
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) at = text.find('\n', at) + 1;
  return text.replace(at, text.find('\n', at) - at, Line);
}

// Record K cut after its first Lines lines, then ended by "$$$$".
std::string Cut(int32_t K, size_t Lines) {
  std::string text = NCISDRecord(K);
  size_t at = 0;
  for (size_t i = 0; i < Lines; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at) + "$$$$\n";
}

struct TMixedFile {
  std::string Text, Bad;
  std::vector<int32_t> Good;  // the NCI records that are whole
};

TMixedFile MixedFile() {
  TMixedFile f;
  auto good = [&](int32_t k) {
    f.Text += NCISDRecord(k);
    f.Good.push_back(k);
  };
  auto bad = [&](const std::string& text) {
    f.Text += text;
    f.Bad += text;
  };
  good(1);
  bad(Cut(2, 7));                                   // a molfile cut in its atom block
  good(3);
  bad(WithLine(4, 3, "  x  y  0  0  0  0  0  0  0  0999 V2000"));  // a bad counts line
  good(5);
  bad(WithLine(6, 5, "   -1.0200    abc    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0"));  // letters
  good(7);
  bad("garbage between the records\nand more of it\n$$$$\n");
  good(8);
  const char binary[] = "\x01\x02\xff\xfe binary\x7f\x80\n\x03\x04\n$$$$\n";
  bad(std::string(binary, sizeof binary - 1));
  good(9);
  bad(std::string(3 * 1024 * 1024, 'Q') + "\n$$$$\n");  // one line of several megabytes
  good(10);
  bad(Cut(11, 9).substr(0, Cut(11, 9).size() - 5));     // cut off by the file's end, without "$$$$"
  return f;
}

class ImportBadRecordsTest : public ImportWindowTest {
 protected:
  void TearDown() override {
    ImportStoreRecordHook = nullptr;
    ImportWindowTest::TearDown();
  }
};

TEST_F(ImportBadRecordsTest, EveryGoodRecordIsStoredAndEveryBadOneLoggedCountedAndCopied) {
  OpenFilled(2);
  ProgramOptions().ImportDouplicated = 1;
  badName = folder.Name("bad.sdf");
  const TMixedFile mixed = MixedFile();
  const AnsiString source = WriteSD("mixed.sdf", WithCRLF(mixed.Text));
  ASSERT_TRUE(ImportSDF(*child, source, true));

  ASSERT_EQ(db()->NTotalPhysical(), 2 + static_cast<int32_t>(mixed.Good.size())) << LogText();
  const int32_t smiles = db()->FDBContent->FindField("SMILES", -1);
  for (size_t i = 0; i < mixed.Good.size(); ++i) {
    ASSERT_TRUE(db()->ReadEntry(3 + static_cast<int32_t>(i)));
    EXPECT_EQ(db()->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(),
              NCISampleRecord(mixed.Good[i]).Item("SMILES"));
    EXPECT_GT(db()->FOneEntry->EntryContent(0)->FMolecule->FAtom->NAtoms(), 0u);
  }
  const std::string log = LogText();
  EXPECT_EQ(CountOf(log, "Can not load structure "), 7u) << log;
  EXPECT_EQ(CountOf(log, " was appended"), mixed.Good.size());
  EXPECT_NE(log.find("appended: 7\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 7"), std::string::npos) << log;
  EXPECT_NE(log.find("7 errors were detected!"), std::string::npos);
  EXPECT_EQ(ImportFileText(folder.Name("bad.sdf")), WithCRLF(mixed.Bad));
}

TEST_F(ImportBadRecordsTest, EmptyLinesAfterTheLastRecordCountNothing) {
  OpenFilled(1);
  ProgramOptions().ImportDouplicated = 1;
  badName = folder.Name("bad.sdf");
  const AnsiString source = WriteSD("tail.sdf", WithCRLF(NCISDRecord(3) + NCISDRecord(4) + "\n  \n\n"));
  ASSERT_TRUE(ImportSDF(*child, source, true));
  EXPECT_EQ(db()->NTotalPhysical(), 3);
  const std::string log = LogText();
  EXPECT_EQ(CountOf(log, "Can not load structure"), 0u);
  EXPECT_NE(log.find("appended: 2\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 0"), std::string::npos);
  EXPECT_FALSE(FileExists(folder.Name("bad.sdf")));
}

// A record read whole that fails as it is stored is a bad record: logged with its number and the
// failure's text, counted, copied whole into the bad-records file; the records after it are stored.
TEST_F(ImportBadRecordsTest, ARecordThatRaisesIsABadRecordAndTheNextOnesAreStored) {
  OpenFilled(1);
  ProgramOptions().ImportDouplicated = 1;
  badName = folder.Name("bad.sdf");
  const std::vector<int32_t> file = {3, 4, 5, 6, 7, 8};
  std::string text;
  for (const int32_t k : file) text += NCISDRecord(k);
  const AnsiString source = WriteSD("raising.sdf", WithCRLF(text));
  ImportStoreRecordHook = [](int32_t Record) {
    if (Record == 3) throw EConvertError("'abc' is not a valid integer value");
  };
  ASSERT_TRUE(ImportSDF(*child, source, true));

  const std::string log = LogText();
  EXPECT_NE(log.find("Can not load structure number=3: 'abc' is not a valid integer value\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Record number=3 was"), std::string::npos);
  EXPECT_NE(log.find("appended: 5\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 1"), std::string::npos) << log;
  EXPECT_EQ(ImportFileText(folder.Name("bad.sdf")), WithCRLF(NCISDRecord(5)));
  ASSERT_EQ(db()->NTotalPhysical(), 6);
  const int32_t smiles = db()->FDBContent->FindField("SMILES", -1);
  int32_t r = 1;
  for (const int32_t k : file) {
    if (k == 5) continue;
    ASSERT_TRUE(db()->ReadEntry(++r));
    EXPECT_EQ(db()->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(), NCISampleRecord(k).Item("SMILES"))
        << "record " << r;
  }
}

}  // namespace
