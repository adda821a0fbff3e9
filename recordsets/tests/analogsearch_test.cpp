// The analog search over real structures, judged by a Python reference of the Tanimoto values,
// RDKit, Open Babel and openpyxl; the kept-analog lists; bad query files; and the outputs that a
// failure, a cancel or a refused export right leave untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "core/virtarray.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "recordsets/analogreport.h"
#include "recordsets/tests/catalogue.h"

namespace {

int32_t FloatBits(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

std::string ReadText(const std::string& Path) {
  std::ifstream in(Path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& Path, const std::string& Text) {
  std::ofstream(Path, std::ios::binary) << Text;
}

std::string CodesText(const TVirtArray* Codes) {
  std::string s;
  for (uint32_t k = 1; Codes && k <= Codes->MaxIndex(); ++k) {
    int32_t pair[2];
    std::memcpy(pair, Codes->ItemPtr(k), sizeof pair);
    s += " " + std::to_string(pair[0]) + "," + std::to_string(pair[1]);
  }
  return s;
}

const char* const kXenon =
    "\n  test\n\n  1  0  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 Xe  0  0  0  0  0  0  0  0  0  0  0  0\nM  END\n";

// A query record: the molfile block, the identifier item "QID" and a second item.
std::string QueryRecord(const std::string& Block, const std::string& ID) {
  return Block + ">  <QID>\n" + ID + "\n\n>  <SOURCE>\nsource of " + ID + "\n\n$$$$\n";
}

// Mode 4 with the identifier the first item of the queries and "CompoundID" of the records;
// Outputs: bit 0 the SD file, bit 1 the list, bit 2 the workbook, bit 3 queries without analogs.
TAnalogOperation AnalogOperation(const std::string& Queries, const std::string& Out, float Threshold,
                                 int32_t Kept, int32_t Outputs) {
  TAnalogOperation op;
  op.Operation = 4;
  op.StringData1 = Queries;
  op.StringData2 = Out;
  op.IntData1 = 0 | (kCompoundID << 8) | (Kept << 16) | (Outputs << 24);
  op.intData2 = 150 | (120 << 16);
  op.intData3 = FloatBits(Threshold);
  return op;
}

// The Python reference computes the similarities of every query and record from their two code
// lists and judges the list, the SD file (with RDKit and Open Babel, whose InChIKeys of the analogs
// must be those of Source's records) and the workbook (openpyxl) of the run's "out" files;
// LibreOffice then lays the workbook out as pages with the pictures in their rows.
void ExpectJudged(TCatalogue& c, const std::vector<std::pair<std::string, std::string>>& Queries,
                  int32_t Records, const std::string& Threshold, const std::string& Kept,
                  const std::string& Source) {
  std::string codes;
  for (const auto& [id, block] : Queries)
    codes += "Q " + id + CodesText(BlockMolecule(block)->FragmentCodeList()) + "\n";
  for (int32_t r = 1; r <= Records; ++r) {
    ASSERT_TRUE(c.db->ReadEntry(r));
    codes += "R " + std::to_string(r) + " NCI-" + std::to_string(r) +
             CodesText(c.db->FOneEntry->EntryContent(0)->FMolecule->FragmentCodeList()) + "\n";
  }
  WriteText(c.Path("codes.txt"), codes);
  int code = 0;
  const std::string verdict =
      RunTool("/usr/bin/python3",
              {ZARN_RECORDSETS_DATA "/analogs_judge.py", c.Path("codes.txt"), c.Path("out.lst"),
               c.Path("out.sdf"), c.Path("out.xlsx"), Threshold, Kept, Source},
              code);
  EXPECT_EQ(code, 0) << verdict;
  EXPECT_EQ(verdict, "OK\n") << ReadText(c.Path("out.lst"));
  RunTool("soffice",
          {"-env:UserInstallation=file://" + c.Path("lo_profile"), "--headless", "--norestore",
           "--convert-to", "pdf", "--outdir", c.Folder, c.Path("out.xlsx")},
          code);
  ASSERT_EQ(code, 0);
  RunTool("pdftoppm", {"-png", "-r", "40", "-f", "1", "-l", "1", c.Path("out.pdf"), c.Path("page")}, code);
  EXPECT_EQ(code, 0);
  EXPECT_GT(std::filesystem::file_size(c.Path("page-1.png")), 1000u);
}

class AnalogSearch : public testing::Test {
 protected:
  void SetUp() override {
    c.BuildNci(200);
    blocks = MolfileBlocks(kNciSample, 200);
    queries = c.Path("queries.sdf");
    WriteText(queries, QueryRecord(blocks[0], "Q1") + QueryRecord(blocks[6], "") +
                           QueryRecord(blocks[49], "Q2") + QueryRecord(kXenon, "QX") +
                           QueryRecord(blocks[119], "Q3"));
  }
  TAnalogOperation Search(float Threshold, int32_t Kept, int32_t Outputs = 7) {
    return AnalogOperation(queries, c.Path("out.txt"), Threshold, Kept, Outputs);
  }
  bool AnyOutput() const {
    for (const auto& entry : std::filesystem::directory_iterator(c.Folder))
      if (entry.path().filename().string().starts_with("out")) {
        ADD_FAILURE() << entry.path();
        return true;
      }
    return false;
  }

  TCatalogue c;
  std::vector<std::string> blocks;
  std::string queries;
};

TEST(SimilarStructuresStorage, KeepsTheBestInOrderAndTheFirstOfEqualOnes) {
  TSimilarStructuresStorage s;
  const float found[] = {0.9f, 0.8f, 0.8f, 0.95f};
  for (int32_t k = 0; k < 4; ++k) s.Insert(found[k], "R" + std::to_string(k + 1), k + 1, 3);
  EXPECT_EQ((std::vector<AnsiString>{s.fIds[0], s.fIds[1], s.fIds[2], s.fIds[3]}),
            (std::vector<AnsiString>{"R4", "R1", "R2", ""}));
  EXPECT_EQ(s.fSimilarity[2], 0.8f);
  EXPECT_EQ(s.fPhysicalRecNo[2], 2);
}

TEST_F(AnalogSearch, ListSdFileAndWorkbookAgreeWithTheReferenceAndTheJudges) {
  EXPECT_EQ(c.Run(Search(0.5f, 3)), -1);
  ExpectJudged(c, {{"Q1", blocks[0]}, {"Q2", blocks[49]}, {"QX", kXenon}, {"Q3", blocks[119]}}, 200, "0.5",
               "3", kNciSample);
  // Each query is its own best analog; a record is marked once however many queries it serves.
  const std::string list = ReadText(c.Path("out.lst"));
  EXPECT_TRUE(list.starts_with("*E*\r\nQID\tCompoundID\tTanimoto Similarity\r\nQ1\tNCI-1\t1.000\r\n"))
      << list;
  EXPECT_EQ(list.find("QX"), std::string::npos);
  for (const auto& [position, times] : c.Marks) EXPECT_EQ(times, 1) << position;
  EXPECT_TRUE(c.Marks.count(1) && c.Marks.count(50) && c.Marks.count(120));
}

TEST_F(AnalogSearch, TheListMatchesItsGoldenText) {
  c.Run(Search(0.5f, 2, 2));
  EXPECT_EQ(ReadText(c.Path("out.lst")), ReadText(ZARN_RECORDSETS_DATA "/analogs_golden.lst"));
  EXPECT_FALSE(std::filesystem::exists(c.Path("out.sdf")));
}

TEST_F(AnalogSearch, AQueryWithoutAnalogsHasAWorkbookRowOnlyWithBit27) {
  const char* firstColumn =
      "import sys; from openpyxl import load_workbook\n"
      "print(' '.join(str(r[0].value) for r in load_workbook(sys.argv[1]).worksheets[0].iter_rows()))";
  int code = 0;
  for (const auto& [outputs, expected] :
       {std::pair{4, "QID Q1 None Q2 Q3 None"}, {4 | 8, "QID Q1 None Q2 QX Q3 None"}}) {
    c.Run(Search(0.5f, 2, outputs));
    EXPECT_EQ(RunTool("/usr/bin/python3", {"-c", firstColumn, c.Path("out.xlsx")}, code),
              std::string(expected) + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(c.Path("out.lst")));
}

TEST_F(AnalogSearch, BadQueryFilesAreSkippedWithoutACrash) {
  std::mt19937 random(7);
  std::string bytes(20000, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  const std::string truncated = blocks[0].substr(0, blocks[0].size() / 2);
  const std::string cases[] = {bytes, truncated,
                               std::string(10 * 1024 * 1024, 'C') + "\n" + QueryRecord(blocks[0], "Q1"),
                               QueryRecord(truncated, "T1") + QueryRecord(blocks[0], "Q1")};
  for (const std::string& text : cases) {
    WriteText(queries, text);
    EXPECT_NO_THROW(c.Run(Search(0.99f, 1)));
  }
  // The query behind the damaged record was still read and found itself.
  EXPECT_EQ(ReadText(c.Path("out.lst")).find("Q1\tNCI-1\t1.000"), 41u) << ReadText(c.Path("out.lst"));
}

TEST_F(AnalogSearch, FailuresCancelAndARefusedRightWriteNothing) {
  // A folder that cannot be written: the error names the file.
  std::filesystem::create_directories(c.Path("locked"));
  std::filesystem::permissions(c.Path("locked"),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  TAnalogOperation op = Search(0.5f, 3);
  op.StringData2 = c.Path("locked/out.txt");
  if (::geteuid() != 0) {
    try {
      c.Run(op);
      ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("locked/out.lst"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::is_empty(c.Path("locked")));
  }
  // A full disk while the workbook is saved leaves the older files.
  WriteText(c.Path("out.xlsx"), "older");
  WriteText(c.Path("out.lst"), "older");
  AddFileFault({TFileOperation::Any, "out.xlsx", ENOSPC, 0, kFailAlways});
  EXPECT_THROW(c.Run(Search(0.5f, 3)), EWriteError);
  ClearFileFaults();
  EXPECT_EQ(ReadText(c.Path("out.xlsx")), "older");
  EXPECT_EQ(ReadText(c.Path("out.lst")), "older");
  std::filesystem::remove(c.Path("out.xlsx"));
  std::filesystem::remove(c.Path("out.lst"));
  // Cancel during the scan: no report, and the marks made stay.
  ASSERT_FALSE(AnyOutput());
  c.Run(Search(0.5f, 3), 1, 1);
  EXPECT_FALSE(AnyOutput()) << c.Progress.size();
  EXPECT_FALSE(c.Marks.empty());
  // An identifier field beyond the record's fields is refused before anything is written.
  op = Search(0.5f, 3);
  op.IntData1 = (op.IntData1 & ~0xFF00) | (40 << 8);
  EXPECT_THROW(c.Run(op), Exception);
  EXPECT_FALSE(AnyOutput());
}

TEST(AnalogSearchRights, WithoutTheExportRightNothingIsWritten) {
  TCatalogue c;
  c.BuildNci(3);
  c.db->SetPassword(TPasswordKind::Export, "secret");
  c.db->FExportAccess = false;
  TMessageBoxSilencer automation;  // no face to ask for the password
  const std::string queries = c.Path("queries.sdf");
  WriteText(queries, QueryRecord(MolfileBlocks(kNciSample, 1)[0], "Q1"));
  TAnalogOperation op;
  op.Operation = 5;
  op.StringData1 = queries;
  op.StringData2 = c.Path("out.txt");
  op.IntData1 = (kCompoundID << 8) | (1 << 16) | (7 << 24);
  c.Run(op);
  EXPECT_FALSE(std::filesystem::exists(c.Path("out.lst")));
  EXPECT_TRUE(c.Marks.empty());
}

}  // namespace
namespace {

// The first Count structures of Debian's NCI SMILES file that RDKit reads, written by RDKit as an SD
// file with 2D coordinates.
const char* const kNciToSdf = R"(
import sys
from rdkit import Chem, RDLogger
from rdkit.Chem import AllChem
RDLogger.DisableLog("rdApp.*")
writer, count = Chem.SDWriter(sys.argv[2]), 0
for line in open(sys.argv[1]):
    m = Chem.MolFromSmiles(line.split()[0])
    if m is None:
        continue
    AllChem.Compute2DCoords(m)
    writer.write(m)
    count += 1
    if count == int(sys.argv[3]):
        break
writer.close()
print(count)
)";

// Three queries over 3,000 structures at the threshold 0.7: record 381 has the similarity 0.75 (33
// of 44) to the first query (record 280) and below 0.1 to the others.
TEST(AnalogSearchAtScale, ThreeThousandStructuresAgreeWithTheReferenceAndTheJudges) {
  TCatalogue c;
  int code = 0;
  const std::string sdf = c.Path("nci3000.sdf");
  ASSERT_EQ(RunTool("/usr/bin/python3",
                    {"-c", kNciToSdf, "/usr/share/RDKit/Data/NCI/first_5K.smi", sdf, "3000"}, code),
            "3000\n");
  c.BuildNci(3000, sdf);
  const std::vector<std::string> blocks = MolfileBlocks(sdf, 3000);
  const std::vector<std::pair<std::string, std::string>> queries = {
      {"Q1", blocks[279]}, {"Q2", blocks[2499]}, {"Q3", blocks[1999]}};
  std::string text;
  for (const auto& [id, block] : queries) text += QueryRecord(block, id);
  WriteText(c.Path("queries.sdf"), text);
  EXPECT_EQ(c.Run(AnalogOperation(c.Path("queries.sdf"), c.Path("out.txt"), 0.7f, 20, 7)), -1);
  ExpectJudged(c, queries, 3000, "0.7", "20", sdf);
  const std::string list = ReadText(c.Path("out.lst"));
  EXPECT_NE(list.find("Q1\tNCI-381\t0.750\r\n"), std::string::npos) << list;
  EXPECT_EQ(list.find("NCI-381"), list.rfind("NCI-381")) << list;
  EXPECT_EQ(c.Marks[381], 1);
  for (const auto& [position, times] : c.Marks) EXPECT_EQ(times, 1) << position;
}

}  // namespace
