// The RD import: the file header is not data, duplicates and bad records are copied into RD files
// of their own, and a bad record is stored without taking part in the duplicate check.

#include <gtest/gtest.h>

#include <string>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

std::string RDRecord(const std::string& Molfile, const std::string& Smiles) {
  std::string text = "$MFMT\n" + Molfile;
  if (text.back() != '\n') text += '\n';
  return text + "$DTYPE ROOT:SMILES\n$DATUM " + Smiles + "\n";
}

std::string NCIRDRecord(int32_t K) {
  return RDRecord(NCISampleRecord(K).Molfile, NCISampleRecord(K).Item("SMILES"));
}

class ImportRDFTest : public ImportWindowTest {};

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

}  // namespace
