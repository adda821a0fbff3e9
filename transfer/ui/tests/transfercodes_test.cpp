// The table of transfer codes: the filter entries the file dialogs build from it and the codes
// they may offer.

#include "transfer/ui/transfercodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/programoptions.h"

namespace {

struct TTransferFilterCase {
  const char* Name;
  int32_t Code;
  bool Export;
  const char* Filter;
};

class TransferFilterTest : public testing::TestWithParam<TTransferFilterCase> {};

TEST_P(TransferFilterTest, TheEntryShowsItsDefaultExtensionAndItsFurtherPatterns) {
  const TTransferFilterCase& c = GetParam();
  const TTransferEntry* entry = c.Export ? ExportEntry(c.Code) : ImportEntry(c.Code);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(TransferFilter(*entry), c.Filter);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, TransferFilterTest,
    testing::Values(
        TTransferFilterCase{"ExportSD", tcSDFile, true, "SD file (*.sdf)|*.sdf"},
        TTransferFilterCase{"ExportRD", tcRDFile, true, "RD file (*.rdf)|*.rdf"},
        TTransferFilterCase{"ExportJCAMP", tcJCAMP, true, "JCAMP-LINK (*.jc)|*.jc; *.jdx"},
        TTransferFilterCase{"ImportJCAMP", tcJCAMP, false, "JCAMP-LINK file (*.jc)|*.jc; *.jdx; *.dx"},
        TTransferFilterCase{"ExportSetFile", tcSetFile, true, "set file (*.lst)|*.lst"},
        TTransferFilterCase{"ExportTabText", tcTabText, true, "tab delimited text (*.txt)|*.txt"},
        TTransferFilterCase{"ExportCommaText", tcCommaText, true, "comma-delimited text (*.csv)|*.csv"},
        TTransferFilterCase{"ExportViewForm", tcViewForm, true, "view form as ASCII file (*.vfm)|*.vfm"},
        TTransferFilterCase{"ImportTable", tcTable, false, "table (*.vtb)|*.vtb"},
        TTransferFilterCase{"ImportTextList", tcVersion2Copy, false, "text file (*.txt, *.csv)|*.txt; *.csv"},
        TTransferFilterCase{"ExportVersion2Copy", tcVersion2Copy, true, "Zarn 2.xx (*.zov)|*.zov"},
        TTransferFilterCase{"ExportInChIKey", tcInChIKey, true, "InChI key file (*.ink)|*.ink; *.txt"},
        TTransferFilterCase{"ExportAccess", tcAccess, true, "MS Access (*.mdb)|*.mdb"}),
    [](const testing::TestParamInfo<TTransferFilterCase>& p) { return std::string(p.param.Name); });

TEST(TransferCodesTest, TheExtensionFollowsTheProgramOptions) {
  const TProgramOptions saved = ProgramOptions();
  ProgramOptions().SDFExtension = "mol";
  EXPECT_EQ(TransferFilter(*ImportEntry(tcSDFile)), "SD file (*.mol)|*.mol");
  ProgramOptions() = saved;
}

// The dialogs offer only the codes whose commands the dispatch runs.
TEST(TransferCodesTest, OnlyTheCodesWithCommandsAreWired) {
  std::vector<int32_t> exports, imports;
  for (int32_t code = -2; code < 40; ++code) {
    if (ExportWired(code)) exports.push_back(code);
    if (ImportWired(code)) imports.push_back(code);
  }
  // The set file and the text file (code 9) load lists.
  const std::vector<int32_t> wired{tcSDFile, tcJCAMP,        tcSetFile, tcViewForm, tcTable,  tcPrintTemplate,
                                   tcExcel,  tcVersion2Copy, tcRDFile,  tcSMILES,   tcInChI};
  // The copies into a new database, in the current layout and in the three older ones, the set
  // file, the delimited lists and the InChIKey list go one way.
  EXPECT_EQ(exports, (std::vector<int32_t>{tcNewDatabase, tcSDFile, tcJCAMP, tcSetFile, tcViewForm, tcTable,
                                           tcPrintTemplate, tcExcel, tcVersion1Copy, tcVersion2Copy, tcTabText,
                                           tcCommaText, tcRDFile, tcSMILES, tcInChI, tcInChIKey,
                                           tcVersion3Copy}));
  EXPECT_EQ(imports, wired);
}

TEST(TransferCodesTest, CodesOutsideTheTableHaveNoEntries) {
  for (const int32_t code : {-1, 18, 19, tcFirstPlugin, tcFirstPlugin + 3}) {
    EXPECT_EQ(FindTransferCode(code), nullptr) << code;
    EXPECT_EQ(ExportEntry(code), nullptr) << code;
    EXPECT_EQ(ImportEntry(code), nullptr) << code;
  }
  // Copies into new databases and the identifier keys are written only.
  for (const int32_t code :
       {tcNewDatabase, tcVersion1Copy, tcAccess, tcTabText, tcCommaText, tcInChIKey, tcVersion3Copy})
    EXPECT_EQ(ImportEntry(code), nullptr) << code;
  for (int32_t code = 0; code < 18; ++code) {
    ASSERT_NE(FindTransferCode(code), nullptr) << code;
    EXPECT_EQ(FindTransferCode(code)->Code, code);
    EXPECT_NE(ExportEntry(code), nullptr) << code;
  }
}

}  // namespace
