/*
 * Drives the common-fragment search through its real forms, with the harness supplying clicks and
 * message-box answers, and reads the outcome from controls, ModalResult and written files. The
 * options form is shown without a modal loop, so BitStart runs the search inside the click and its
 * result can be read right after. ShowCommonFragments opens its dialogs modally instead, so the
 * tests of the command queue their handlers before calling it. The display form gets three known
 * molecules, and a hook stands in for its save dialog, sending exports to a scratch folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "analysis/model/tests/recordset.h"
#include "analysis/ui/commonfragcommand.h"
#include "analysis/ui/commonfragopt.h"
#include "analysis/ui/displaylistfragments.h"
#include "core/tests/scratchfolder.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"

namespace {

using TFragments = std::vector<std::unique_ptr<TSimpleMolecule>>;

std::string Screenshot(const char* name) {
  return (std::filesystem::path(::testing::TempDir()) / name).string();
}

class OptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form = new TFormCommonFragment(Application);
    form->Show();
    gui_test::ProcessEvents();
  }
  // Application owns the form too, but deleting it here gives each test a fresh one; a deleted
  // component leaves its owner's list.
  void TearDown() override { delete form; }
  TFormCommonFragment* form = nullptr;
};

TEST_F(OptionsDialogTest, EquivalenceOptionsDisableTheirDependentsAndExplainThemselves) {
  // Pointers to members name the controls, so one loop body checks both option and dependent
  // pairs.
  struct Case {
    const char* Name;
    TCheckBox* TFormCommonFragment::*Option;
    TCheckBox* TFormCommonFragment::*Dependent;
    const char* ExplanationStart;
  } cases[] = {
      {"bonds", &TFormCommonFragment::CheckBoxBondEqual, &TFormCommonFragment::CheckBoxAromatic,
       "Put check mark if all bonds have to be equivalent."},
      {"atoms", &TFormCommonFragment::CheckBoxAtomEqual, &TFormCommonFragment::CheckHetero,
       "Put check mark if all atoms have to be equivalent"},
  };
  for (const Case& c : cases) {
    TCheckBox* option = form->*c.Option;
    TCheckBox* dependent = form->*c.Dependent;
    // The user enters the option (Tab or a click) and checks it.
    option->SetFocus();
    gui_test::Click(option);
    EXPECT_TRUE(option->Checked()) << c.Name;
    EXPECT_FALSE(dependent->Enabled()) << c.Name;
    // rfind with position 0 looks only at the start, so 0 means the caption begins with this text;
    // the rest of the caption is not compared.
    EXPECT_EQ(form->LabelExplanation->Caption().rfind(c.ExplanationStart, 0), 0u)
        << c.Name << ": " << form->LabelExplanation->Caption();
    // The second click clears the option again: the dependent must come back, and the next case
    // starts with nothing checked.
    gui_test::Click(option);
    EXPECT_TRUE(dependent->Enabled()) << c.Name;
  }
  form->CheckBoxAromatic->SetFocus();
  gui_test::ProcessEvents();
  EXPECT_EQ(form->LabelExplanation->Caption().rfind("Put the checkmark if aromatic conditions", 0), 0u);
}

TEST_F(OptionsDialogTest, StartRunsTheSearchShowingProgress) {
  TSmilesRecordSet set({"OC(=O)Cc1ccccc1", "OC(=O)Cc1ccncc1", "OC(=O)Cc1ccccc1Cl"});
  bool grabbed = false;
  const TGetStructureProc source = set.Source();
  form->SetData(
      [&](TSimpleMolecule* m, int32_t rec) {
        // Looks at the dialog in the record pass, when the progress shows.
        if (rec == 2 && !grabbed) {
          grabbed = gui_test::GrabToPng(form, Screenshot("commonfragments_options.png"));
          EXPECT_FALSE(form->BitStart->Visible());
          EXPECT_TRUE(form->BitCancel->Visible());
          EXPECT_TRUE(form->Progress->Visible());
          EXPECT_FALSE(form->GroupExpalnation->Visible());
        }
        return source(m, rec);
      },
      set.Count());
  gui_test::Click(form->CheckBoxAromatic);
  gui_test::Click(form->BitStart);
  // The expectations on the running dialog sit in the source callback, so this also shows that
  // they were reached.
  EXPECT_TRUE(grabbed);
  EXPECT_EQ(form->ModalResult(), mrOk);
  ASSERT_EQ(form->StructureList().size(), 1u);
  EXPECT_EQ(form->StructureList()[0]->FAtom->NAtoms(), 5u);
}

TEST_F(OptionsDialogTest, CancelShowsCancelledByUserAndKeepsNothing) {
  TSmilesRecordSet set({"OC(=O)CCc1ccccc1C", "OC(=O)CCc1ccccc1"});
  const TGetStructureProc source = set.Source();
  // The user presses Cancel while the records are collected.
  form->SetData(
      [&](TSimpleMolecule* m, int32_t rec) {
        // The click happens inside the source callback, while the click on BitStart is still
        // running the search, so the cancel reaches a search in progress.
        if (m != nullptr && rec == -1) gui_test::Click(form->BitCancel);
        return source(m, rec);
      },
      set.Count());
  AnsiString text;
  // The answer has to be queued before BitStart is clicked, because the message box opens within
  // that click; text is filled when the click returns.
  gui_test::AnswerNextMessageBox(mrOk, &text);
  gui_test::Click(form->BitStart);
  EXPECT_EQ(text, "Cancelled by user");
  EXPECT_EQ(form->ModalResult(), mrCancel);
  EXPECT_TRUE(form->StructureList().empty());
}

TEST_F(OptionsDialogTest, ScratchFileThatCannotBeCreatedIsReportedNotAbsent) {
  // While scope lives, the temporary folder is one that does not exist, so the search cannot
  // create its scratch file.
  TTempFolderScope scope("/nonexistent/zarn-no-folder");
  TSmilesRecordSet set({"CCO"});
  form->SetData(set.Source(), set.Count());
  AnsiString text;
  gui_test::AnswerNextMessageBox(mrOk, &text);
  gui_test::Click(form->BitStart);
  // These words tell the failure apart from the message that common fragments are absent, which
  // would pass an I/O error off as an empty result.
  EXPECT_NE(text.find("scratch file"), AnsiString::npos) << text;
  EXPECT_EQ(form->ModalResult(), mrCancel);
}

TEST(CommonFragmentsCommand, NothingCommonShowsTheMessage) {
  TSmilesRecordSet set({"CCC", "NN"});
  // ASSERT_NE leaves only the lambda, not the test, and needs a function that returns void.
  gui_test::OnNextModal([](TForm* f) {
    auto* options = dynamic_cast<TFormCommonFragment*>(f);
    ASSERT_NE(options, nullptr);
    gui_test::Click(options->BitStart);
  });
  AnsiString text;
  gui_test::AnswerNextMessageBox(mrOk, &text);
  ShowCommonFragments(Application, set.Count(), set.Source(), nullptr);
  EXPECT_EQ(
      text,
      "Common fragments are absent for the dataset. You might try to find common topological fragment (all "
      "atoms and bonds are equal)");
}

TEST(CommonFragmentsCommand, FragmentsFoundShowTheDisplay) {
  TSmilesRecordSet set({"OCCc1ccccc1"});
  // Queued handlers are used in the order they were added: this one takes the options form, the
  // next one the display that follows the search.
  gui_test::OnNextModal([](TForm* f) { gui_test::Click(static_cast<TFormCommonFragment*>(f)->BitStart); });
  // Stays 0 if the display never opens, so the check at the end covers that as well.
  size_t listed = 0;
  gui_test::OnNextModal([&](TForm* f) {
    auto* display = dynamic_cast<TFormDisplayListStructures*>(f);
    ASSERT_NE(display, nullptr);
    listed = static_cast<size_t>(display->HeaderListbox->Items().Count());
    // Ends the display's modal loop; without it ShowCommonFragments would not return.
    f->SetModalResult(mrOk);
  });
  ShowCommonFragments(Application, set.Count(), set.Source(), nullptr);
  EXPECT_EQ(listed, 1u);
}

// Display form over three fragments of 10, 7 and 6 atoms. The counts differ, so the atom count
// alone tells which fragment is shown or exported. The fixture owns the molecules, and TearDown
// deletes the form before they go.
class DisplayDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> smiles = {"OC(=O)Cc1ccccc1", "CC(C)CC(=O)N", "c1ccncc1"};
    for (const std::string& s : smiles) {
      auto m = std::make_unique<TSimpleMolecule>();
      ASSERT_TRUE(SmilesToMolecule(s, *m, true));
      fragments.push_back(std::move(m));
    }
    form = new TFormDisplayListStructures(Application);
    form->SetData(fragments);
    form->Show();
    gui_test::ProcessEvents();
  }
  void TearDown() override {
    // The hook is static and would otherwise still answer save dialogs in later tests.
    TCommonDialog::SetExecuteHook(nullptr);
    delete form;
  }
  // The next save dialog answers with this file and filter.
  static void ChooseFile(const AnsiString& name, int32_t filter) {
    // The hook runs after this function has returned, so it holds copies of name and filter.
    // Returning true stands for the user confirming the dialog.
    TCommonDialog::SetExecuteHook([name, filter](TCommonDialog* d) {
      auto* save = static_cast<TSaveDialog*>(d);
      save->SetFileName(name);
      save->SetFilterIndex(filter);
      return true;
    });
  }
  // Clicks the middle of a row: with rows 16 high, index 2 gives 2 * 16 + 8 = 40. This holds while
  // the list is not scrolled.
  void SelectLine(int32_t index) {
    TListBox* list = form->HeaderListbox->ListBox();
    const int32_t h = list->ItemHeight();
    gui_test::Click(list, 10, index * h + h / 2);
  }
  TFragments fragments;
  TFormDisplayListStructures* form = nullptr;
  ScratchFolder folder;
};

TEST_F(DisplayDialogTest, ListsCountsAndDrawsTheSelectedFragment) {
  ASSERT_EQ(form->HeaderListbox->Items().Count(), 3);
  // A line is the number from 1, the atoms and the bonds: phenylacetic acid has 10 heavy atoms
  // and, with the ring closure, 10 bonds.
  EXPECT_EQ(form->HeaderListbox->Items().Strings(0), "1;10;10");
  EXPECT_EQ(form->HeaderListbox->Items().Strings(1), "2;7;6");
  EXPECT_EQ(form->HeaderListbox->Items().Strings(2), "3;6;6");
  // The first fragment is selected and drawn without a click.
  EXPECT_EQ(form->HeaderListbox->ItemIndex(), 0);
  EXPECT_EQ(form->StructureWindow->Molecule()->FAtom->NAtoms(), 10u);
  SelectLine(1);
  EXPECT_EQ(form->HeaderListbox->ItemIndex(), 1);
  EXPECT_EQ(form->StructureWindow->Molecule()->FAtom->NAtoms(), 7u);
  EXPECT_TRUE(gui_test::GrabToPng(form, Screenshot("commonfragments_display.png")));
}

TEST_F(DisplayDialogTest, MolExportWritesOnlyTheShownFragment) {
  SelectLine(2);
  const AnsiString file = folder.Name("shown.mol");
  ChooseFile(file, 1);
  gui_test::Click(form->BitExport);
  std::istringstream lines(ScratchFolder::Read(file));
  std::string line;
  // Three header lines come first in a molfile; the fourth is the counts line, with atoms and
  // bonds in three columns each.
  for (int k = 0; k < 4; ++k) std::getline(lines, line);
  EXPECT_EQ(line.substr(0, 6), "  6  6");
  // "$$$$" ends a record of an SD file, so a plain molfile must not hold it.
  EXPECT_EQ(ScratchFolder::Read(file).find("$$$$"), std::string::npos);
}

TEST_F(DisplayDialogTest, SdExportWritesEveryFragmentWithItsCountsAsOthersReadThem) {
  const AnsiString file = folder.Name("all.sdf");
  ChooseFile(file, 2);
  gui_test::Click(form->BitExport);
  // Each line has the atoms and bonds the reader counted itself, then the NATOMS and NBONDS
  // fields, so the two pairs must agree.
  const std::string expected = "10 10 10 10\n7 6 7 6\n6 6 6 6\n";
  TProcessOptions rdkit;
  rdkit.Program = "/usr/bin/python3";
  // With "-c" the first argument after the script is sys.argv[1], here the exported file.
  rdkit.Arguments = {
      "-c",
      "import sys\n"
      "from rdkit import Chem\n"
      "for m in Chem.SDMolSupplier(sys.argv[1]):\n"
      "    print(m.GetNumAtoms(), m.GetNumBonds(), m.GetProp('NATOMS'), m.GetProp('NBONDS'))\n",
      file};
  rdkit.CaptureOutput = true;
  const TProcessResult r = RunProcess(rdkit);
  EXPECT_EQ(r.ExitCode, 0);
  EXPECT_EQ(r.Output, expected);
  TProcessOptions babel;
  babel.Program = "obabel";
  babel.Arguments = {file, "-otxt", "--append", "atoms bonds NATOMS NBONDS"};
  babel.CaptureOutput = true;
  const TProcessResult b = RunProcess(babel);
  EXPECT_EQ(b.ExitCode, 0);
  EXPECT_EQ(b.Output, expected);
}

TEST_F(DisplayDialogTest, RefusedExportRightWritesNothing) {
  const AnsiString file = folder.Write("kept.sdf", "old content");
  int asked = 0;
  // The file and filter are valid, so the refusal is what keeps the old content; the right is
  // asked for once per click.
  form->ExportAccess = [&] {
    ++asked;
    return false;
  };
  ChooseFile(file, 2);
  gui_test::Click(form->BitExport);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(ScratchFolder::Read(file), "old content");
}

TEST_F(DisplayDialogTest, FailedWriteShowsTheMessageAndKeepsTheOldFile) {
  // A structure the molfile cannot hold stops the SD file half way.
  auto big = std::make_unique<TSimpleMolecule>();
  // The counts line has three digits for the atoms, so 1000 do not fit. The chain goes last, after
  // three fragments that can be written.
  ASSERT_TRUE(SmilesToMolecule(std::string(1000, 'C'), *big, false));
  fragments.push_back(std::move(big));
  form->SetData(fragments);
  const AnsiString file = folder.Write("kept.sdf", "old content");
  ChooseFile(file, 2);
  AnsiString text;
  gui_test::AnswerNextMessageBox(mrOk, &text);
  gui_test::Click(form->BitExport);
  EXPECT_EQ(text, "Can not save to file " + file);
  EXPECT_EQ(ScratchFolder::Read(file), "old content");
  EXPECT_EQ(Screen->Cursor(), crDefault);
  // Only kept.sdf is left: the failed export leaves no partial file beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

}  // namespace
