// The duplicate handling of the SD import: each duplicate mode and each answer of "Identical
// structures" over a database that already holds some of the file's structures, and the stereo
// comparison that keeps mirror images apart.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enginewindows.h"
#include "platform/rtl/sysutils.h"
#include "platform/gui/buttons.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "transfer/ui/formidentical.h"
#include "transfer/ui/tests/importwindow.h"

namespace {

using TAnswer = TBitBtn* TFormIdentical::*;

// Unless the run is cancelled, the three counts add up to the file's four records. Cancelling
// counts the record asked about as skipped and leaves the rest out: CancelLater appends record 1,
// is cancelled at record 2, and never comes to 7 and 3, so it expects 1, 0, 1.
struct TDuplicateCase {
  const char* Name;
  int32_t Mode;
  // Pointers to members, as no dialog exists yet when the table is built. An "All" answer settles
  // the later duplicates too, so those cases list one answer for three duplicates.
  std::vector<TAnswer> Answers;  // one a dialog, in order
  int32_t Appended, Overwritten, Skipped;
  bool Cancelled;
};

// The file: NCI records 1, 2, 7 and 3 over a database of records 1 to 5, so that records 1, 2
// and 4 of the file are duplicates.
const TDuplicateCase kCases[] = {
    {"AppendMode", 1, {}, 4, 0, 0, false},
    {"OverwriteMode", 2, {}, 1, 3, 0, false},
    {"SkipMode", 3, {}, 1, 0, 3, false},
    {"AskAppend", 4, {&TFormIdentical::BitAppend, &TFormIdentical::BitAppend, &TFormIdentical::BitAppend}, 4, 0, 0, false},
    {"AskOverwrite", 4, {&TFormIdentical::BitOverwrite, &TFormIdentical::BitOverwrite, &TFormIdentical::BitOverwrite}, 1, 3, 0, false},
    {"AskSkip", 4, {&TFormIdentical::BitSkip, &TFormIdentical::BitSkip, &TFormIdentical::BitSkip}, 1, 0, 3, false},
    {"AskEach", 4, {&TFormIdentical::BitSkip, &TFormIdentical::BitAppend, &TFormIdentical::BitOverwrite}, 2, 1, 1, false},
    {"AppendAll", 4, {&TFormIdentical::BitAppendAll}, 4, 0, 0, false},
    {"OverwriteAll", 4, {&TFormIdentical::BitOverwriteAll}, 1, 3, 0, false},
    {"SkipAll", 4, {&TFormIdentical::BitSkipAll}, 1, 0, 3, false},
    {"Cancel", 4, {&TFormIdentical::BitBtn2}, 0, 0, 1, true},
    {"CancelLater", 4, {&TFormIdentical::BitAppend, &TFormIdentical::BitBtn2}, 1, 0, 1, true},
};

// The mirror image test below uses this class through TEST_F, where GetParam has no value to give;
// only the TEST_P body may call it.
class ImportDuplicatesTest : public ImportWindowTest, public testing::WithParamInterface<TDuplicateCase> {};

TEST_P(ImportDuplicatesTest, TheModeAndTheAnswersDecide) {
  const TDuplicateCase& c = GetParam();
  OpenFilled(5);
  ProgramOptions().ImportDouplicated = c.Mode;
  dupName = folder.Name("dup.sdf");
  const AnsiString source =
      WriteSD("dup_source.sdf", WithCRLF(NCISDRecord(1) + NCISDRecord(2) + NCISDRecord(7) + NCISDRecord(3)));
  // Counted by reference from the hooks, so it has to outlive the import that runs them.
  int32_t dialogs = 0;
  // The hooks are queued before the import starts, because ImportSDF comes back only after its
  // dialogs have been answered. With an empty list the import has to get by without a dialog.
  for (const TAnswer answer : c.Answers)
    gui_test::OnNextModal([answer, &dialogs](TForm* form) {
      auto* dialog = dynamic_cast<TFormIdentical*>(form);
      // A failed ASSERT here leaves only the hook, not the test, and does so before the null
      // pointer is used.
      ASSERT_NE(dialog, nullptr);
      ++dialogs;
      gui_test::Click(dialog->*answer);
    });
  // Cancelling at a duplicate still returns true; it is the log that tells a cancelled run from a
  // finished one.
  EXPECT_TRUE(ImportSDF(*child, source, true));
  EXPECT_EQ(dialogs, static_cast<int32_t>(c.Answers.size()));
  EXPECT_EQ(PendingModalHooks(), 0);
  // An overwritten record keeps its place, so only appends make the database grow: AskEach ends
  // with 5 + 2 = 7.
  EXPECT_EQ(db()->NTotalPhysical(), 5 + c.Appended);
  const std::string log = LogText();
  EXPECT_NE(log.find(Format("appended: %d\r\noverwritten: %d\r\nskipped: %d\r\nbad records: 0", c.Appended,
                            c.Overwritten, c.Skipped)),
            std::string::npos)
      << log;
  EXPECT_EQ(CountOf(log, "overwrote database record"), static_cast<size_t>(c.Overwritten));
  EXPECT_EQ(CountOf(log, " was skipped"), static_cast<size_t>(c.Skipped));
  EXPECT_EQ(log.find("was cancelled by user") != std::string::npos, c.Cancelled);
  EXPECT_EQ(log.find("was successfull") != std::string::npos, !c.Cancelled);
  // Each skipped record is copied to the duplicates file, the one at which the user cancelled
  // included. Counting the terminators counts the records.
  EXPECT_EQ(CountOf(ImportFileText(folder.Name("dup.sdf")), "$$$$\r\n"), static_cast<size_t>(c.Skipped));
}

// The case names become part of the test names, so they must be unique and made of ASCII letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Modes, ImportDuplicatesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<TDuplicateCase>& param) { return param.param.Name; });

// A stereocentre drawn with its fourth bond up (Wedge 1) or down (6).
std::string StereoRecord(int Wedge) {
  // The fields stand in fixed columns, so Wedge must be a single digit. It is the only difference
  // between two such records, and the line ends are CRLF already.
  return "\r\n  stereo\r\n\r\n"
         "  5  4  0  0  1  0  0  0  0  0999 V2000\r\n"
         "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "    0.0000    1.0000    0.0000 F   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "    0.8660   -0.5000    0.0000 Cl  0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "   -0.8660   -0.5000    0.0000 Br  0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "    0.5000    0.3000    0.0000 I   0  0  0  0  0  0  0  0  0  0  0  0\r\n"
         "  1  2  1  0\r\n  1  3  1  0\r\n  1  4  1  0\r\n"
         "  1  5  1  " + std::to_string(Wedge) + "\r\nM  END\r\n$$$$\r\n";
}

TEST_F(ImportDuplicatesTest, AMirrorImageIsAppendedWithoutAQuestion) {
  OpenFilled(1);
  ProgramOptions().ImportDouplicated = 4;
  // Mode 4 asks about duplicates, yet no answer is queued for these two imports: neither record
  // may be taken for a duplicate.
  ASSERT_TRUE(ImportSDF(*child, WriteSD("up.sdf", StereoRecord(1)), true));
  ASSERT_TRUE(ImportSDF(*child, WriteSD("down.sdf", StereoRecord(6)), true));
  ASSERT_EQ(db()->NTotalPhysical(), 3);
  // The two share the key: only the stereo comparison told them apart.
  ASSERT_TRUE(db()->ReadEntry(2));
  // Both values are copied out before ReadEntry(3) puts another record into FOneEntry.
  const int32_t c1 = db()->FOneEntry->EntryContent(0)->FMolecule->UnC1();
  const float w = db()->FOneEntry->EntryContent(2)->FR[0];
  ASSERT_TRUE(db()->ReadEntry(3));
  EXPECT_EQ(db()->FOneEntry->EntryContent(0)->FMolecule->UnC1(), c1);
  EXPECT_EQ(db()->FOneEntry->EntryContent(2)->FR[0], w);
  // The same image again is asked about.
  int32_t dialogs = 0;
  gui_test::OnNextModal([&dialogs](TForm* form) {
    ++dialogs;
    gui_test::Click(static_cast<TFormIdentical*>(form)->BitSkip);
  });
  // This time the file matches record 3 in its stereo as well, so one dialog comes up, and the
  // skip leaves the count at 3.
  ASSERT_TRUE(ImportSDF(*child, WriteSD("down2.sdf", StereoRecord(6)), true));
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(db()->NTotalPhysical(), 3);
}

}  // namespace
