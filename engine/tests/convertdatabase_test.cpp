// Converting databases of data versions 5, 7, 8, 9 and 10 in place and into a new database: the
// converted records, the definition, free space, Cancel, failing writes and unreadable records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/enginewindows.h"
#include "engine/tests/convertfixture.h"
#include "platform/rtl/filefaults.h"

namespace {

namespace fs = std::filesystem;

// The TDBManager constructor does the conversion itself, so an old-format database is already
// converted when this returns, and a refused or failed conversion leaves as an Exception.
std::unique_ptr<TDBManager> Open(const std::string& Base) {
  return std::make_unique<TDBManager>(nullptr, nullptr, Base, nullptr, "", false, false);
}

// A progress window that records what the conversion did with it and answers Cancel as told.
struct TProgressLog {
  // The test owns the log because the window belongs to the conversion and may be gone when the
  // results are checked. Cancel is an input the test sets before opening; the other fields are
  // written by the window.
  bool Shown = false, CancelHidden = false, Cancel = false;
  int64_t Last = 0;
};
class TFakeProcessWindow : public TEngineProcessWindow {
 public:
  explicit TFakeProcessWindow(TProgressLog& Log) : FLog(Log) { FLog.Shown = true; }
  bool IsCancelled() const override { return FLog.Cancel; }
  void Hide() override {}
  void NewPrepare(const AnsiString&, int64_t) override {}
  // Only the latest value is kept, so after a cancelled run it tells how far the conversion had
  // counted.
  void SetNTotal(int64_t Value) override { FLog.Last = Value; }
  void HideCancel() override { FLog.CancelHidden = true; }

 private:
  TProgressLog& FLog;
};

// The engine's windows as a program with a main window has them; the old-format question answers
// Yes with the choice given.
class TScopedWindows {
 public:
  // The window table is global, so it is copied before its hooks are replaced. ShowProcess keeps a
  // reference to Log, which must therefore be declared before this object and outlive it.
  TScopedWindows(TProgressLog& Log, int32_t Choice) : FSaved(EngineWindows()) {
    TEngineWindows& w = EngineWindows();
    w.HasMainWindow = [] { return true; };
    w.EnableMainWindow = [](bool) {};
    w.ShowProcess = [&Log](TObject*, const AnsiString&, int64_t) -> std::unique_ptr<TEngineProcessWindow> {
      return std::make_unique<TFakeProcessWindow>(Log);
    };
    // Choice 0 converts in place; choice 1 converts into a new database whose base name gains
    // "_v4".
    w.AskOldFormatConversion = [Choice](const AnsiString&, int32_t& Mode) {
      Mode = Choice;
      return 6;
    };
  }
  // The whole saved table is assigned back, which also restores hooks this class never touched.
  // Copying is deleted because a copy would restore the table a second time, at the end of its own
  // life.
  ~TScopedWindows() { EngineWindows() = FSaved; }
  TScopedWindows(const TScopedWindows&) = delete;
  TScopedWindows& operator=(const TScopedWindows&) = delete;

 private:
  TEngineWindows FSaved;
};

class ConvertTest : public testing::Test {
 protected:
  // Must stay declared before scope: members are initialised in declaration order, and scope is
  // built from this pointer.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
  TScopedFileFaults faults;

  // The texts of the message boxes shown so far.
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }
  // Looks through the boxes of the whole test, so a text shown by an earlier open in the same test
  // still matches.
  bool Shown(const std::string& Part) const {
    for (const std::string& text : Texts())
      if (text.find(Part) != std::string::npos) return true;
    return false;
  }
  // The open refuses: the constructor raises.
  static bool Refused(const std::string& Base) {
    // An open that succeeds closes its database at once, as the result is dropped. Only Exception
    // counts as a refusal; another type escapes and fails the test.
    try {
      Open(Base);
      return false;
    } catch (const Exception&) {
      return true;
    }
  }
};

struct TVersionCase {
  int32_t Version;
  bool IntoCopy;
};
// GoogleTest allows only letters, digits and underscores here and needs the names to be unique:
// {5, true} becomes "Version5IntoNewDatabase".
std::string CaseName(const testing::TestParamInfo<TVersionCase>& Info) {
  return "Version" + std::to_string(Info.param.Version) +
         (Info.param.IntoCopy ? "IntoNewDatabase" : "InPlace");
}

class ConvertVersionTest : public ConvertTest, public testing::WithParamInterface<TVersionCase> {};

TEST_P(ConvertVersionTest, EveryRecordReadsBackInTheCurrentLayoutWithFreshStructureCodes) {
  const TVersionCase c = GetParam();
  // Two data files of 12 and 5 records: records 1 to 12 lie in .000 and 13 to 17 in .001, hence
  // Expected(13, 5) below and 17 in total.
  OldDatabase old(c.Version, {12, 5});
  const auto before = old.Snapshot();
  const std::string expected0 = old.Expected(1, 12), expected1 = old.Expected(13, 5);
  TProgressLog log;
  TScopedWindows windows(log, c.IntoCopy ? 1 : 0);
  boxes->Answer(mrYes);  // the tautomer question of versions 8 and 9

  auto db = Open(old.Base());
  const std::string base = c.IntoCopy ? old.Base() + "_v4" : old.Base();
  EXPECT_EQ(db->BaseName(), base);
  EXPECT_EQ(ReadBytes(base + ".000"), expected0);
  EXPECT_EQ(ReadBytes(base + ".001"), expected1);
  EXPECT_EQ(VersionOf(base + ".zov"), 11);
  EXPECT_EQ(db->NTotalPhysical(), 17);
  // Record 14 is the second one of the second file, so reading it also checks that numbering runs
  // on across the files.
  ASSERT_TRUE(db->ReadEntry(14));
  const TFullEntryContent& record = *db->FOneEntry;
  EXPECT_EQ(record.EntryContent(kOldName)->FS[0], "compound 14**");
  EXPECT_EQ(record.EntryContent(kOldID)->FL[0], 1014);
  EXPECT_EQ(record.EntryContent(kOldSynonyms)->FStrings->Strings(1), "other 14");
  EXPECT_EQ(record.EntryContent(kStructureField)->FMolecule->inChIKey(),
            "OFBQJSOFQDEBGM-UHFFFAOYSA-N");  // pentane
  // The structure field and the one "ID" field are indexed.
  EXPECT_NE(db->FDBContent->GetItem(kStructureField)->TypeFlag & tfIndex, 0);
  EXPECT_NE(db->FDBContent->GetItem(kOldID)->TypeFlag & tfIndex, 0);
  EXPECT_EQ(db->FDBContent->GetItem(kOldName)->TypeFlag & tfIndex, 0);
  EXPECT_TRUE(log.Shown);
  EXPECT_EQ(log.CancelHidden, c.Version == 8 || c.Version == 9);
  // Closes the database first, so that the snapshot shows what remains on disk afterwards.
  db.reset();

  const auto after = old.Snapshot();
  for (const auto& [name, bytes] : after)
    EXPECT_FALSE(name.ends_with(".tmp") || name.ends_with("@") || name.ends_with("$")) << name;
  if (c.IntoCopy) {
    // at() throws when a name is absent, so a deleted original fails the test just as a changed
    // one does.
    for (const auto& [name, bytes] : before) EXPECT_EQ(after.at(name), bytes) << name;
    EXPECT_EQ(VersionOf(old.Definition()), c.Version);
  }
  // The converted database opens without a question.
  const size_t asked = boxes->Requests().size();
  EXPECT_EQ(Open(base)->NTotalPhysical(), 17);
  EXPECT_EQ(boxes->Requests().size(), asked);
}

INSTANTIATE_TEST_SUITE_P(Versions, ConvertVersionTest,
                         testing::Values(TVersionCase{5, false}, TVersionCase{7, false},
                                         TVersionCase{8, false}, TVersionCase{9, false},
                                         TVersionCase{10, false}, TVersionCase{5, true},
                                         TVersionCase{7, true}, TVersionCase{10, true}),
                         CaseName);

TEST_F(ConvertTest, TwoIntegerFieldsNamedIDAreNeitherIndexed) {
  OldDatabase old(10, {3}, true);
  // Without TScopedWindows the conversion question arrives as a message box, so its answer is
  // queued before the open.
  boxes->Answer(mrYes);
  auto db = Open(old.Base());
  EXPECT_EQ(db->FDBContent->GetItem(kOldID)->TypeFlag & tfIndex, 0);
  EXPECT_EQ(db->FDBContent->GetItem(kOldSynonyms + 1)->TypeFlag & tfIndex, 0);
  EXPECT_NE(db->FDBContent->GetItem(kStructureField)->TypeFlag & tfIndex, 0);
}

TEST_F(ConvertTest, EmptyDataFilesAsk1Point4MBAndTooLittleSpaceChangesNothing) {
  OldDatabase old(5, {0, 0});
  const auto before = old.Snapshot();
  // One byte below the 1.40 MB asked for, counting a megabyte as 1000000 bytes; the second half
  // shows that exactly 1400000 is enough.
  SetDiskFree(1399999);
  boxes->Answer(mrYes);
  EXPECT_TRUE(Refused(old.Base()));
  EXPECT_TRUE(Shown("Not enough disk space on drive /")) << testing::PrintToString(Texts());
  EXPECT_TRUE(Shown("It is required 1.40 MB."));
  EXPECT_EQ(old.Snapshot(), before);

  SetDiskFree(1400000);
  boxes->Answer(mrYes);
  EXPECT_EQ(Open(old.Base())->NTotalPhysical(), 0);
  EXPECT_EQ(VersionOf(old.Definition()), 11);
}

TEST_F(ConvertTest, AnUncertainRequirementIsAskedAndCancelChangesNothing) {
  OldDatabase old(7, {2});
  // A sparse data file of 1.5 GB: the requirement passes the size at which the free space is doubted.
  const std::string big = old.d.Path(0, 1);
  WriteBytes(big, "");
  fs::resize_file(big, 1500000000);
  // Only the definition's bytes and the big file's size are compared, since a Snapshot would hold
  // the 1.5 GB in memory.
  const std::string definition = ReadBytes(old.Definition());
  SetDiskFree(1000000);
  // Answers are used in the order queued: Yes to the conversion, then Cancel to the doubt about
  // space. The 2100.00 MB expected below is 1.4 times the file's 1500 MB.
  boxes->Answer(mrYes);
  boxes->Answer(mrCancel);
  EXPECT_TRUE(Refused(old.Base()));
  EXPECT_TRUE(Shown("May be not enough disk space on drive /")) << testing::PrintToString(Texts());
  EXPECT_TRUE(Shown("It is required 2100.00 MB."));
  EXPECT_EQ(ReadBytes(old.Definition()), definition);
  EXPECT_EQ(fs::file_size(big), 1500000000u);
}

TEST_F(ConvertTest, CancelLeavesTheDatabaseByteIdentical) {
  for (const int32_t version : {5, 7, 10}) {
    SCOPED_TRACE(version);
    OldDatabase old(version, {12, 5});
    const auto before = old.Snapshot();
    TProgressLog log;
    log.Cancel = true;
    TScopedWindows windows(log, 0);
    EXPECT_TRUE(Refused(old.Base()));
    // The first file has 12 records, so the stop at 10 falls inside it, before the second file's
    // turn.
    EXPECT_EQ(log.Last, 10);  // Cancel is read every 10 records
    EXPECT_EQ(old.Snapshot(), before);
  }
}

TEST_F(ConvertTest, TypesFourAndFiveIgnoreCancel) {
  for (const int32_t version : {8, 9}) {
    SCOPED_TRACE(version);
    // Twelve records take the run past the tenth, where the other versions stop on Cancel.
    OldDatabase old(version, {12});
    TProgressLog log;
    log.Cancel = true;
    TScopedWindows windows(log, 0);
    boxes->Answer(mrYes);
    EXPECT_EQ(Open(old.Base())->NTotalPhysical(), 12);
    EXPECT_TRUE(log.CancelHidden);
  }
}

TEST_F(ConvertTest, AFailingWriteShowsTheErrorAndKeepsEveryOriginal) {
  OldDatabase old(10, {12, 5});
  const auto before = old.Snapshot();
  // The converted copy of the second data file meets a full disk.
  AddFileFault({TFileOperation::Write, "chem.001", ENOSPC, 0, 1, 7});
  boxes->Answer(mrYes);
  EXPECT_TRUE(Refused(old.Base()));
  // Proves that the refusal came with the planned fault and that the file name in it really
  // matched.
  EXPECT_GT(FileFaultsFired(), 0);
  EXPECT_TRUE(Shown("Error while writting to disk.")) << testing::PrintToString(Texts());
  EXPECT_EQ(old.Snapshot(), before);
}

TEST_F(ConvertTest, AnUnreadableRecordLeavesItsFileUnconvertedAndTheDatabaseOpenable) {
  OldDatabase old(7, {12, 5});
  // The last record of the second file lost its end.
  const std::string second = old.d.Path(0, 1);
  std::string bytes = ReadBytes(second);
  bytes.resize(bytes.size() - 3);
  WriteBytes(second, bytes);
  // Taken after the damage, so the truncated file itself must also come through unchanged.
  const auto before = old.Snapshot();
  boxes->Answer(mrYes);
  EXPECT_TRUE(Refused(old.Base()));
  EXPECT_TRUE(Shown("Error while writting to disk."));
  EXPECT_EQ(old.Snapshot(), before);

  // The old database is still what it was: the next open offers the conversion again.
  boxes->Answer(mrNo);
  const size_t asked = boxes->Requests().size();
  EXPECT_TRUE(Refused(old.Base()));
  // A refusal alone would not show that the question came back; the grown count of boxes does.
  EXPECT_GT(boxes->Requests().size(), asked);
  EXPECT_EQ(old.Snapshot(), before);
}

}  // namespace
