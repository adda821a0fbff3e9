// The RD import: the file header is not data, duplicates and bad records are copied into RD files
// of their own, a bad record is stored without taking part in the duplicate check, a value that
// does not convert is left out and named, and a record that fails as it is stored is a bad record.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "transfer/ui/importrun.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

std::string RDRecord(const std::string& Molfile, const std::string& Smiles, const std::string& More = "") {
  std::string text = "$MFMT\n" + Molfile;
  if (text.back() != '\n') text += '\n';
  return text + "$DTYPE ROOT:SMILES\n$DATUM " + Smiles + "\n" + More;
}

// Record K of the NCI sample with its SMILES and the data lines More.
std::string NCIRDRecord(int32_t K, const std::string& More = "") {
  return RDRecord(NCISampleRecord(K).Molfile, NCISampleRecord(K).Item("SMILES"), More);
}

class ImportRDFTest : public ImportWindowTest {
 protected:
  void TearDown() override {
    ImportStoreRecordHook = nullptr;
    ImportWindowTest::TearDown();
  }
  TSingleEntry* Value(int32_t Record, const char* Field) {
    EXPECT_TRUE(db()->ReadEntry(Record));
    return db()->FOneEntry->EntryContent(static_cast<uint32_t>(db()->FDBContent->FindField(Field, -1)));
  }
};

TEST_F(ImportRDFTest, DuplicatesAndBadRecordsGoIntoRDFilesAndABadRecordIsStored) {
  OpenFilled(2);
  ProgramOptions().ImportDouplicated = 3;
  dupName = folder.Name("dup.rdf");
  badName = folder.Name("bad.rdf");
  const std::string bad = RDRecord("\n  broken\n\n  x  y  0  0  0  0  0  0  0  0999 V2000\nM  END\n", "CC");
  const std::string text = "$RDFILE 1\n$DATM 12/19/2026 10:00:00\n" + NCIRDRecord(3) + bad + NCIRDRecord(1) +
                           NCIRDRecord(2);
  const AnsiString source = WriteSD("mixed.rdf", WithCRLF(text));
  ASSERT_TRUE(ImportRDF(*child, source));
  EXPECT_EQ(matchings, 1);

  // Record 3 of the sample and the bad record are stored; records 1 and 2 were there already.
  ASSERT_EQ(db()->NTotalPhysical(), 4);
  const int32_t smiles = db()->FDBContent->FindField("SMILES", -1);
  ASSERT_TRUE(db()->ReadEntry(3));
  EXPECT_EQ(db()->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(),
            NCISampleRecord(3).Item("SMILES"));
  ASSERT_TRUE(db()->ReadEntry(4));
  EXPECT_EQ(db()->FOneEntry->EntryContent(static_cast<uint32_t>(smiles))->AsString(), "CC");

  const std::string log = LogText();
  EXPECT_EQ(CountOf(log, "Can not load structure "), 1u) << log;
  EXPECT_NE(log.find("appended: 2\r\noverwritten: 0\r\nskipped: 2\r\nbad records: 1"), std::string::npos) << log;
  EXPECT_NE(log.find("Fields detected in RD file:"), std::string::npos);

  // Each copy file: the RD header once, then the records as read, the last one whole.
  const std::string dup = ImportFileText(folder.Name("dup.rdf"));
  ASSERT_EQ(dup.rfind("$RDFILE 1\r\n$DATM ", 0), 0u) << dup;
  EXPECT_EQ(CountOf(dup, "$RDFILE"), 1u);
  EXPECT_EQ(dup.substr(dup.find("\r\n", dup.find("$DATM")) + 2), WithCRLF(NCIRDRecord(1) + NCIRDRecord(2)));
  const std::string badCopy = ImportFileText(folder.Name("bad.rdf"));
  ASSERT_EQ(badCopy.rfind("$RDFILE 1\r\n$DATM ", 0), 0u);
  EXPECT_EQ(badCopy.substr(badCopy.find("\r\n", badCopy.find("$DATM")) + 2), WithCRLF(bad));
}

// The survey types a field by the values on the "$DATUM" lines; a value it did not judge, or one
// the type cannot hold, does not convert when the record is read.
struct TConversionCase {
  const char* Name;
  std::string Good, Failing;  // the field's data lines in records 1 and 3, and in record 2
  const char* Field;
  const char* Value;          // the value of records 1 and 3
};

void PrintTo(const TConversionCase& Case, std::ostream* Out) { *Out << Case.Name; }

const TConversionCase kConversionCases[] = {
    {"AValueOnTheLineAfterItsDATUM", "$DTYPE ROOT:MP\n$DATUM 120\n", "$DTYPE ROOT:MP\n$DATUM\nabove 300\n", "MP",
     "120"},
    {"AnIntegerTheFieldCannotHold", "$DTYPE ROOT:COUNT\n$DATUM 7\n", "$DTYPE ROOT:COUNT\n$DATUM -2147483647\n",
     "COUNT", "7"},
};

class ImportRDFConversionTest : public ImportRDFTest, public testing::WithParamInterface<TConversionCase> {};

TEST_P(ImportRDFConversionTest, TheRecordIsStoredWithoutTheValueAndTheFieldIsNamed) {
  const TConversionCase& c = GetParam();
  OpenNew();
  ProgramOptions().ImportDouplicated = 1;
  const AnsiString source =
      WriteSD("values.rdf", WithCRLF("$RDFILE 1\n$DATM 12/19/2026 10:00:00\n" + NCIRDRecord(1, c.Good) +
                                     NCIRDRecord(2, c.Failing) + NCIRDRecord(3, c.Good)));
  ASSERT_TRUE(ImportRDF(*child, source));
  ASSERT_EQ(db()->NTotalPhysical(), 3);
  EXPECT_EQ(Trim(Value(1, c.Field)->AsString()), c.Value);
  EXPECT_TRUE(Value(2, c.Field)->IsEmpty()) << Value(2, c.Field)->AsString();
  EXPECT_EQ(Value(2, "SMILES")->AsString(), NCISampleRecord(2).Item("SMILES"));
  EXPECT_EQ(Trim(Value(3, c.Field)->AsString()), c.Value);
  const std::string log = LogText();
  EXPECT_NE(log.find(std::string("Record number=2 was appended\r\n     for above record error(s) were detected during "
                                 "read data in the fields: ") + c.Field + "\r\nRecord number=3 was appended\r\n"),
            std::string::npos)
      << log;
  EXPECT_EQ(CountOf(log, "error(s) were detected"), 1u);
  EXPECT_NE(log.find("appended: 3\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 0"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Values, ImportRDFConversionTest, testing::ValuesIn(kConversionCases),
                         [](const testing::TestParamInfo<TConversionCase>& p) { return p.param.Name; });

// A record that fails as it is stored is logged with its number and the failure's text, counted
// and copied into the bad-records file; the next record is read and stored.
TEST_F(ImportRDFTest, ARecordThatRaisesIsABadRecordAndTheNextOneIsStored) {
  OpenFilled(1);
  ProgramOptions().ImportDouplicated = 1;
  badName = folder.Name("bad.rdf");
  const AnsiString source = WriteSD("raising.rdf", WithCRLF(NCIRDRecord(3) + NCIRDRecord(4) + NCIRDRecord(5)));
  ImportStoreRecordHook = [](int32_t Record) {
    if (Record == 2) throw EConvertError("'abc' is not a valid integer value");
  };
  ASSERT_TRUE(ImportRDF(*child, source));
  const std::string log = LogText();
  EXPECT_NE(log.find("Can not load structure number=2: 'abc' is not a valid integer value\r\n"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("Record number=2 was"), std::string::npos);
  EXPECT_NE(log.find("appended: 2\r\noverwritten: 0\r\nskipped: 0\r\nbad records: 1"), std::string::npos) << log;
  const std::string bad = ImportFileText(folder.Name("bad.rdf"));
  EXPECT_EQ(bad.substr(bad.find("\r\n", bad.find("$DATM")) + 2), WithCRLF(NCIRDRecord(4)));
  ASSERT_EQ(db()->NTotalPhysical(), 3);
  EXPECT_EQ(Value(2, "SMILES")->AsString(), NCISampleRecord(3).Item("SMILES"));
  EXPECT_EQ(Value(3, "SMILES")->AsString(), NCISampleRecord(5).Item("SMILES"));
}

}  // namespace
