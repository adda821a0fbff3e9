// The "Templates database" dialog on a store in a folder of the test's own: adding under a shortcut
// (also one in use), re-keying, deleting, and a fast template that comes back as the same
// structure.
#include "editor/ui/fasttemp.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "editor/ui/tests/uitest.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/process.h"

using namespace gui_test;

namespace {

// The low byte is the key's character code and the high byte the modifiers: 0x40 for Ctrl, 0x20
// for Shift, 0x80 for Alt. Ctrl+Shift+B is thus 0x4000 + 0x2000 + 0x42 = 0x6042.
constexpr uint16_t CtrlE = 0x4045, CtrlShiftB = 0x6042, AltX = 0x8058;

// Reads the file raw, without newline translation, so that two snapshots of the store can be
// compared byte for byte. A file that can't be opened gives an empty string.
std::string Bytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives a test its own store file and index on top of the structure window setup. Both must be
// changed together: AppendFastTemplate gets the index and the file in one call, and the dialog is
// built with the same pair.
class FastTemplatesDialog : public StructureWindowTest {
 protected:
  void SetUp() override {
    StructureWindowTest::SetUp();
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "zarn-fasttemp-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the pattern
    // holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    file = folder + "/FTempl.tdb";
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code overload reports failure without throwing, so the base class's TearDown still
    // runs.
    std::filesystem::remove_all(folder, ec);
    StructureWindowTest::TearDown();
  }
  // Ethanol under Ctrl+E attached at its oxygen, then caffeine under Alt+X at its bond 3.
  void StoreTwo() {
    auto ethanol = Ethanol();
    auto caffeine = Caffeine();
    // The two numbers after the structure are the attachment atom and bond, with 0 for the one not
    // used. Entries are numbered from 1 in the order they are appended, so ethanol is entry 1 and
    // caffeine entry 2.
    ASSERT_TRUE(AppendFastTemplate(*index, CtrlE, *ethanol, 3, 0, file));
    ASSERT_TRUE(AppendFastTemplate(*index, AltX, *caffeine, 0, 3, file));
  }
  // The dialog gets raw pointers to the index and the structure, which the fixture and the test
  // own and must keep alive as long as the dialog. A null structure opens it for browsing only.
  std::unique_ptr<TFormFastTemplates> Dialog(TSimpleMolecule* add) {
    return std::unique_ptr<TFormFastTemplates>(
        CreateForm<TFormFastTemplates>(Application, index.get(), add, file));
  }
  // Points at an atom of the structure to add and presses the button there.
  static void ClickAtom(TStructureWindow* w, uint32_t atom) {
    const TPoint p = TProbeStructureWindow::AtomPointOf(*w, atom);
    MouseMove(w, p.X, p.Y);
    MouseDown(w, p.X, p.Y);
    MouseUp(w, p.X, p.Y);
  }

  std::string folder, file;
  // A new fixture object is built for each test, so the index starts out empty. As a member it
  // also outlives the dialogs created in test bodies.
  std::unique_ptr<TVirtArray> index = NewFastTemplates();
};

TEST_F(FastTemplatesDialog, WithoutTheIndexItRaisesNotInitialized) {
  auto caffeine = Caffeine();
  try {
    // The delete matters only if no exception comes: the form is then freed before FAIL reports
    // it.
    delete CreateForm<TFormFastTemplates>(Application, nullptr, caffeine.get(), file);
    FAIL() << "no exception";
  } catch (const TNotInitialized& e) {
    EXPECT_EQ(e.Message(), "Data not initialized");
  }
}

TEST_F(FastTemplatesDialog, ShowsTheFirstEntryWithItsShortcutAndOnlyTheLeftSideWithoutAStructure) {
  StoreTwo();
  auto d = Dialog(nullptr);
  EXPECT_EQ(d->Caption(), "Templates database");
  EXPECT_EQ(d->LastRecord(), 1);
  EXPECT_EQ(d->HotKey1->HotKey(), CtrlE);
  EXPECT_EQ(d->HighlightAtom(), 3);
  EXPECT_EQ(d->StructureWindow2->Molecule()->FAtom->NAtoms(), 3u);
  EXPECT_TRUE(d->rsRecordNo->Enabled());
  EXPECT_EQ(d->rsRecordNo->MaxValue(), 2);
  EXPECT_TRUE(d->BitDelete->Enabled());
  // The right side is hidden by cutting the window off at the bevel, so its client width equals
  // the bevel's left edge.
  EXPECT_EQ(d->ClientWidth(), d->Bevel1->Left());
  d->rsRecordNo->SetValue(2);
  EXPECT_EQ(d->LastRecord(), 2);
  EXPECT_EQ(d->HotKey1->HotKey(), AltX);
  EXPECT_EQ(d->HighlightBond(), 3);
  EXPECT_EQ(d->StructureWindow2->Molecule()->FAtom->NAtoms(), 14u);
}

TEST_F(FastTemplatesDialog, AShortcutAnotherEntryHasIsRefusedAndTheStoreStaysTheSame) {
  StoreTwo();
  const std::string before = Bytes(file);
  auto caffeine = Caffeine();
  auto d = Dialog(caffeine.get());
  d->Show();
  ProcessEvents();
  ASSERT_EQ(d->HotKey1->HotKey(), CtrlE);  // entry 1's
  AnsiString message;
  // The answer is queued before the click, because the message box opens inside it and would
  // otherwise wait for a user.
  AnswerNextMessageBox(mrOk, &message);
  ClickAtom(d->StructureWindow1, 2);
  EXPECT_EQ(message, "Shortcut Ctrl+E is already used");
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(index->MaxIndex(), 2u);
  // After a refusal the structure stays in place with its 14 atoms, so the user can try another
  // shortcut. A successful add empties this window.
  EXPECT_EQ(d->StructureWindow1->Molecule()->FAtom->NAtoms(), 14u);
}

TEST_F(FastTemplatesDialog, AChangedShortcutIsStoredWhenLeavingTheEntryUnlessAnotherEntryHasIt) {
  StoreTwo();
  auto d = Dialog(nullptr);
  d->Show();
  ProcessEvents();
  PressKey(d->HotKey1, 'Q', {ssCtrl});
  EXPECT_EQ(d->HotKey1->HotKey(), 0x4051);
  // The key press changes only the control. Moving to another record is what stores the shortcut,
  // under the entry being left.
  d->rsRecordNo->SetValue(2);
  EXPECT_EQ(GetFastTemplate(*index, 1).HotKey, 0x4051);
  // Entry 2 is showing now and Ctrl+Q belongs to entry 1, so leaving it must drop the change and
  // keep Alt+X.
  PressKey(d->HotKey1, 'Q', {ssCtrl});  // entry 1's now
  d->rsRecordNo->SetValue(1);
  EXPECT_EQ(GetFastTemplate(*index, 2).HotKey, AltX);
  // A second index read from the file shows that the new shortcut reached the disk and not just
  // the index in memory.
  auto reloaded = NewFastTemplates();
  LoadFastTemplates(reloaded.get(), file);
  EXPECT_EQ(GetFastTemplate(*reloaded, 1).HotKey, 0x4051);
  EXPECT_EQ(GetFastTemplate(*reloaded, 2).HotKey, AltX);
}

TEST_F(FastTemplatesDialog, DeletingTheOnlyEntryWithoutAStructureEmptiesTheStoreAndClosesTheDialog) {
  auto ethanol = Ethanol();
  ASSERT_TRUE(AppendFastTemplate(*index, CtrlE, *ethanol, 3, 0, file));
  auto d = Dialog(nullptr);
  AnsiString question;
  OnNextModal([&](TForm*) {
    AnswerNextMessageBox(mrYes, &question);
    Click(d->BitDelete);
    // If the deletion didn't close the dialog, this ends the modal run with mrAbort, so the test
    // fails on the result instead of hanging.
    if (d->ModalResult() == mrNone) d->SetModalResult(mrAbort);
  });
  EXPECT_EQ(d->ShowModal(), mrCancel);
  EXPECT_EQ(question, "Warning! The selected record will be removed irrecoverably! Proceed?");
  // The emptied store remains as a file of zero bytes and isn't removed.
  EXPECT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  EXPECT_EQ(index->MaxIndex(), 0u);
}

TEST_F(FastTemplatesDialog, DeletingEntryOneOfTwoShowsTheFormerSecond) {
  StoreTwo();
  auto d = Dialog(nullptr);
  AnswerNextMessageBox(mrYes);
  d->BitDeleteClick();
  ASSERT_EQ(index->MaxIndex(), 1u);
  // The remaining entry moves to the start of the file and becomes number 1, so both its offset
  // and its number must be updated in the index.
  EXPECT_EQ(GetFastTemplate(*index, 1).Offset, 0u);
  EXPECT_EQ(d->LastRecord(), 1);
  EXPECT_EQ(d->HotKey1->HotKey(), AltX);
  EXPECT_FALSE(d->rsRecordNo->Enabled());
  EXPECT_TRUE(d->BitDelete->Enabled());
}

TEST_F(FastTemplatesDialog, ANoToTheQuestionDeletesNothing) {
  StoreTwo();
  const std::string before = Bytes(file);
  auto d = Dialog(nullptr);
  AnswerNextMessageBox(mrNo);
  d->BitDeleteClick();
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(index->MaxIndex(), 2u);
}

// RDKit's canonical SMILES and Open Babel's InChIKey of each molfile, one line each.
constexpr const char* JudgeScript = R"(import subprocess, sys
from rdkit import Chem
for f in sys.argv[1:]:
    key = subprocess.run(['obabel', '-imol', f, '-oinchikey'], capture_output=True, text=True, check=True).stdout
    print(Chem.MolToSmiles(Chem.MolFromMolFile(f)), key.split()[0])
)";

TEST_F(FastTemplatesDialog, AStructureAddedUnderCtrlShiftBLoadsBackAsTheSameStructure) {
  auto caffeine = Caffeine();
  auto d = Dialog(caffeine.get());
  d->Show();
  ProcessEvents();
  EXPECT_GT(d->ClientWidth(), d->Bevel1->Left());  // both sides
  // With an empty store there is nothing to delete, but a shortcut can already be entered for the
  // structure to add.
  EXPECT_FALSE(d->BitDelete->Enabled());
  EXPECT_TRUE(d->HotKey1->Enabled());
  PressKey(d->HotKey1, 'B', {ssCtrl, ssShift});
  ASSERT_EQ(d->HotKey1->HotKey(), CtrlShiftB);
  // Clicking an atom is what stores the structure, with that atom as its attachment point.
  ClickAtom(d->StructureWindow1, 5);
  ASSERT_EQ(index->MaxIndex(), 1u);
  EXPECT_EQ(d->StructureWindow1->Molecule()->FAtom->NAtoms(), 0u);
  EXPECT_EQ(d->ClientWidth(), d->Bevel1->Left());
  EXPECT_EQ(d->LastRecord(), 1);
  EXPECT_EQ(d->HighlightAtom(), 5);
  EXPECT_TRUE(d->BitDelete->Enabled());
  // The dialog is destroyed first, so the checks below rest on the file and a fresh index alone.
  d.reset();

  // As the editor does at its next start.
  auto loaded = NewFastTemplates();
  LoadFastTemplates(loaded.get(), file);
  ASSERT_EQ(FindFastTemplate(CtrlShiftB, loaded.get()), 1);
  TSimpleMolecule back;
  uint16_t atom = 0, bond = 0;
  ASSERT_TRUE(LoadFastTemplate(CtrlShiftB, loaded.get(), &back, atom, bond, file));
  EXPECT_EQ(atom, 5);
  // The loaded structure has an average bond length of 30, so its coordinates may differ from
  // those of the original. That is why the two are compared by SMILES and InChIKey below.
  EXPECT_NEAR(back.AverageBondLength(), 30.0f, 1e-3f);

  const std::string before = folder + "/before.mol", after = folder + "/after.mol";
  for (const auto& [m, name] : {std::pair{caffeine.get(), before}, std::pair{&back, after}}) {
    AnsiString text;
    StructureToMolfile(m, nullptr, false, text);
    std::ofstream(name, std::ios::binary) << text;
  }
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // With -c, Python puts the option itself in argv[0], so the script's argv[1:] holds just the two
  // molfiles, in this order.
  options.Arguments = {"-c", JudgeScript, before, after};
  options.CaptureOutput = true;
  const TProcessResult judged = RunProcess(options);
  ASSERT_EQ(judged.ExitCode, 0) << judged.Output;
  std::istringstream lines(judged.Output);
  std::string smilesBefore, keyBefore, smilesAfter, keyAfter;
  // Neither identifier contains spaces, so reading by whitespace splits the two lines into four
  // words. Missing output fails here.
  ASSERT_TRUE(lines >> smilesBefore >> keyBefore >> smilesAfter >> keyAfter) << judged.Output;
  // The fixed key pins the original as caffeine. Comparing only the two outputs would also pass if
  // both files held the same wrong structure.
  EXPECT_EQ(keyBefore, "RYYVLZVUVIJVGH-UHFFFAOYSA-N");
  EXPECT_EQ(keyAfter, keyBefore);
  EXPECT_EQ(smilesAfter, smilesBefore);
}

TEST_F(FastTemplatesDialog, AFailedWriteIsReportedAndTheStoreKeepsItsBytes) {
  StoreTwo();
  const std::string before = Bytes(file);
  auto caffeine = Caffeine();
  auto d = Dialog(caffeine.get());
  d->Show();
  ProcessEvents();
  // Alt+K is free in this store, so the add gets past the check for used shortcuts and reaches the
  // write.
  PressKey(d->HotKey1, 'K', {ssAlt});
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  {
    // Files of this process may not grow much: the entry's write fails midway.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default SIGXFSZ ends the process when a write exceeds the limit. Ignored, it lets the
    // write fail with an error that the code can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. The 8 spare bytes let
    // the new entry begin before its write fails.
    small.rlim_cur = before.size() + 8;
    setrlimit(RLIMIT_FSIZE, &small);
    ClickAtom(d->StructureWindow1, 1);
    // The limit covers the whole process, so it is lifted right after the click, before the checks
    // write any output.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(message, "Can not save custom template. Disk full or write-protected");
  // Whatever part of the entry was written must be gone again, and the index must not count it.
  EXPECT_EQ(Bytes(file), before);
  EXPECT_EQ(index->MaxIndex(), 2u);
}

}  // namespace
