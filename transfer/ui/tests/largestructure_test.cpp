// A structure beyond what a molfile holds (more than 999 atoms once its abbreviation groups are
// expanded) leaves its record out of SD and RD files, with a line in the window's error list,
// instead of writing its data without a molfile.

#include <gtest/gtest.h>

#include <string>

#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "formats/inchiintf.h"
#include "formats/tests/molfixture.h"
#include "molecule/grouplib.h"
#include "platform/gui/application.h"
#include "transfer/rdfthread.h"
#include "transfer/sdfthread.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/tests/exportdatabase.h"
#include "transfer/ui/tests/exportrun.h"

namespace {

// Runs the export thread once per format (true for SD, false for RD) over four records, of which
// the third holds the oversized structure. The outcome is checked in three places: the thread's
// error code, the text of the written file and the window's error list.
class LargeStructureExport : public ::testing::TestWithParam<bool> {};

TEST_P(LargeStructureExport, LeavesTheRecordOutAndListsIt) {
  const bool sd = GetParam();
  ASSERT_TRUE(LoadInChILibrary());
  ScratchFolder folder;
  auto db = OpenFixtureDatabase(MakeFixtureDatabase(folder.Path(), "nci", 2));
  TFullEntryContent& e = *db->FOneEntry;
  // The group library is shared by the whole process, so it is emptied and reloaded before the
  // index of COOH is looked up in it.
  FreeGroupLibrary();
  SetGroupLibraryFileName(ZARN_TARVIK_PATH);
  LoadGroupLibrary();
  const int32_t cooh = GroupLibIndex("COOH");
  ASSERT_GT(cooh, 0);
  // A chain of 300 carbons, each with a COOH group: 600 atoms stored, 1,200 in a molfile.
  auto big = std::make_unique<TDrawMolecule>();
  for (int k = 1; k <= 300; ++k) {
    molfixture::AddAtom(*big, 6, k, 0);
    if (k > 1) molfixture::AddBond(*big, static_cast<uint16_t>(k - 1), static_cast<uint16_t>(k), 1);
  }
  // The carbons took atom numbers 1 to 300, so carbon k is bonded to group atom 300 + k. Each COOH
  // expands to three non-hydrogen atoms: 300 + 300 * 3 = 1,200.
  for (int k = 1; k <= 300; ++k) {
    const uint16_t group = molfixture::AddAtom(*big, naGroup, k, 1);
    // The atom is a local copy; without SetData the group's ID would not reach the molecule.
    TSingleAtom atom = big->FAtom->Data(group);
    atom.GroupID = static_cast<uint16_t>(cooh);
    big->FAtom->SetData(group, atom);
    molfixture::AddBond(*big, static_cast<uint16_t>(k), group, 1);
  }
  big->DefineConn();
  big->DetermineFormula();
  DrawingServices().CalculateAllIndeces(*big);
  e.EntryContent(0)->FMolecule = std::move(big);
  // Index is set to the record's own number, so the checks below can tell from the file which
  // records were written.
  e.EntryContent(4)->FL[0] = 3;
  ASSERT_EQ(db->AppendEntry(true), 3);
  // An ordinary record after the large one shows that the export carries on past it.
  e.EntryContent(0)->FMolecule = FixtureStructure(3);
  e.EntryContent(4)->FL[0] = 4;
  ASSERT_EQ(db->AppendEntry(true), 4);

  TInt32List fields;
  for (int32_t v : {1, 0, 0, 0, 1}) fields.Add(v);
  auto* window = new TFormDataMove(Application, "nci", "out", 4);
  window->Show();
  const AnsiString target = folder.Name(sd ? "out.sdf" : "out.rdf");
  TExportOutcome outcome;
  if (sd)
    RunExport(new TWatchedExport<TSDFThread>(outcome, target, "", "", db.get(), nullptr, fields, -1, 0, 0,
                                             window, true, false, false, false, 0, sdfNoSplit),
              outcome);
  else
    RunExport(new TWatchedExport<TRDFThread>(outcome, target, db.get(), nullptr, fields, -1, 0, window),
              outcome);
  // Leaving a record out does not count as a failed export.
  EXPECT_EQ(outcome.ErrCode, 0);
  const std::string written = ScratchFolder::Read(target);
  // SD puts the value on the line after the field name, RD on the $DATUM line; the closing line
  // break makes the whole number match.
  const std::string item = sd ? ">  <Index>\r\n" : "$DTYPE ROOT:Index\r\n$DATUM ";
  for (int k : {1, 2, 4}) EXPECT_NE(written.find(item + std::to_string(k) + "\r\n"), std::string::npos) << k;
  EXPECT_EQ(written.find(item + "3\r\n"), std::string::npos);
  if (sd) {
    // The count would also reveal a third record written without its Index.
    EXPECT_EQ(SDRecords(written).size(), 3u);
  }
  ASSERT_TRUE(window->IsErrorDetected());
  ASSERT_EQ(window->ListError->Items().Count(), 1);
  EXPECT_EQ(window->ListError->Items().Strings(0), "Record 3: the structure is too large for a molfile");
  delete window;
  FreeGroupLibrary();
}

INSTANTIATE_TEST_SUITE_P(Format, LargeStructureExport, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return std::string(p.param ? "SD" : "RD");
                         });

}  // namespace
