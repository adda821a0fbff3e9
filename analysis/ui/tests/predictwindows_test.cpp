// The windows of atom-property prediction, headless: the dialog that makes a code file, the results
// window with its printout through the preview (pages counted by poppler's pdfinfo) and the
// browser of a code file's fragments.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "analysis/predfiles.h"
#include "analysis/spheres.h"
#include "analysis/tests/spheretestsupport.h"
#include "analysis/ui/definepredict.h"
#include "analysis/ui/predictshow.h"
#include "analysis/ui/spheredemo.h"
#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/structw.h"
#include "formats/smiles/smilesparser.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/printpreviewservices.h"
#include "printing/ui/tests/numberedpages.h"
#include "search/ui/tests/querydoubles.h"

namespace {

// A parse failure is recorded against the test, but the molecule is returned all the same, so
// callers need no null check.
std::unique_ptr<TSimpleMolecule> FromSmiles(const char* Smiles) {
  auto m = std::make_unique<TSimpleMolecule>();
  EXPECT_TRUE(SmilesToMolecule(Smiles, *m, true)) << Smiles;
  return m;
}

// A code file learnt from the structures, every heavy atom (or every bonded pair for atom count 2)
// carrying Value(structure, atom) once.
AnsiString LearnFile(const ScratchFolder& folder, const std::string& name, int32_t description, int atomCount,
                     const std::vector<const TSimpleMolecule*>& data) {
  const AnsiString file = folder.Name(name);
  EXPECT_TRUE(
      TSpheresCodes::PrepareFile(file, "learnt " + name, description, 3, static_cast<uint8_t>(atomCount)));
  // PrepareFile has written just the header; the file is opened again here to be filled with
  // records.
  TSpheresCodes codes(file, true);
  size_t next = 0;
  TEditedMolecule em;
  // CreateIndeces asks the callback for one structure at a time together with its property
  // entries. The callback copies the structure, lists the atoms with their values and returns how
  // many structures remain, 0 with the last one. It takes data[0] before any count is checked, so
  // data must not be empty.
  EXPECT_TRUE(codes.CreateIndeces(
      [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp, int32_t) {
        m.MoleculeCopy(data[next++]);
        nProp = 0;
        if (atomCount == 1) {
          for (uint32_t a = 1; a <= m.FAtom->NAtoms(); ++a) {
            // Atoms count from 1 but entries from 0, so nProp is both the next free entry and, at
            // the end, their number. It is advanced only in the second statement, after both have
            // used the same entry. Atom 3 carries the value 0.3.
            entries[static_cast<size_t>(nProp)].Atoms[0] = static_cast<uint16_t>(a);
            entries[static_cast<size_t>(nProp++)].Value = static_cast<float>(a) / 10;
          }
        } else {
          for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
            // For pairs, both ends of the bond go into one entry and the bond's number is the
            // value: the second bond carries 2.
            entries[static_cast<size_t>(nProp)].Atoms[0] = m.FBond->AT(b, 1);
            entries[static_cast<size_t>(nProp)].Atoms[1] = m.FBond->AT(b, 2);
            entries[static_cast<size_t>(nProp++)].Value = static_cast<float>(b);
          }
        }
        return static_cast<int32_t>(data.size() - next);
      },
      &em, nullptr));
  return file;
}

// Ends each text with a line break, so that one string comparison covers the number, order and
// wording of the boxes.
std::string Texts(const TScriptedMessageBoxPresenter& boxes) {
  std::string all;
  for (const TMessageBoxRequest& r : boxes.Requests()) all += r.Text + "\n";
  return all;
}

// Keeps the process-wide state of these windows under control: the list of known code files, the
// answer to file dialogs, the printer's output file and the message boxes. Each test works in its
// own scratch folder, and TearDown puts the shared parts back.
class PredictWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterQueryDoubles();
    RegisterPrintPreviewServices();
    // The folder is still empty, so each test starts without known code files. A test that
    // prepares a file and wants it listed must scan again.
    ScanPredictionFiles({folder.Path()});
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    // The printer is shared by the whole program, and a file name left in it would redirect later
    // printing.
    Printer()->SetFileName("");
    ScanPredictionFiles({});
    gui_test::ProcessEvents();
  }
  // The next file dialog is answered with FileName (an empty name cancels it).
  static void AnswerFileDialog(const AnsiString& FileName) {
    // The name is captured by value because the hook is called after this method has returned.
    // Returning false stands for a user who cancels.
    TCommonDialog::SetExecuteHook([FileName](TCommonDialog* dialog) {
      if (FileName.empty()) return false;
      static_cast<TOpenDialog*>(dialog)->SetFileName(FileName);
      return true;
    });
  }
  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(PredictWindowsTest, CreationDialogWithoutKnownFilesMakesOnlyNewOnes) {
  TStringList fields;
  // The integer stored with each name travels with the list entry, which is how the dialog's
  // choice is tied back to a field.
  fields.AddObject("Charges", TObjSlot::FromInt(7));
  fields.AddObject("Shifts", TObjSlot::FromInt(9));
  TFormDefinePredict dialog(Application, fields);
  EXPECT_EQ(dialog.Caption(), "Prediction data creation");
  EXPECT_EQ(dialog.ComboAssigned->ItemIndex(), 0);
  EXPECT_EQ(dialog.ComboAssigned->Items().Objects(0).AsInt(), 7);
  EXPECT_FALSE(dialog.CheckExistingFile->Enabled());
  EXPECT_FALSE(dialog.ComboExistingList->Enabled());
  EXPECT_TRUE(dialog.CheckStructures->Enabled());
  EXPECT_TRUE(dialog.CheckStructures->Checked());
  EXPECT_EQ(dialog.rxMaximalSphere->Value(), 3);
  EXPECT_EQ(dialog.rxNAtoms->MaxValue(), 4);
  // Two atoms a property: no structures, whatever the box says.
  dialog.EditTextDescription->SetText("pairs");
  // The box for structures is still checked from before but now disabled, and the disabled state
  // wins: the description read back below has no structure flag.
  dialog.rxNAtoms->SetValue(2);
  EXPECT_FALSE(dialog.CheckStructures->Enabled());
  AnswerFileDialog(folder.Name("pairs.cdg"));
  dialog.BitOKClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  // The number of atoms sits in the low bits beside the flags, hence the 2.
  EXPECT_EQ(TSpheresCodes(folder.Name("pairs.cdg"), true).DataDescription(), sdValues | 2);
  // The result is the file's position in the list of known files, here the first.
  EXPECT_EQ(ExistingPredData().AddFile(folder.Name("pairs.cdg")), 0);
  EXPECT_EQ(boxes->Requests().size(), 0u);
}

// The cases differ in what is left behind. Bad input keeps the dialog open with mrNone so that the
// user can correct it, while a cancelled or failed save ends it with mrCancel. In no case may a
// file appear.
TEST_F(PredictWindowsTest, CreationDialogChecksWhatItIsGiven) {
  struct TCase {
    const char* Name;
    const char* Description;
    double Sphere;
    AnsiString File;  // empty: the save dialog is cancelled
    const char* Message;
    TModalResult Result;
  } cases[] = {
      {"blank description", "   ", 3, folder.Name("a.cdg"), "Non-empty text description should be defined",
       mrNone},
      {"sphere beyond ten", "ok", 11, folder.Name("b.cdg"), "Illegal maximal sphere value", mrNone},
      {"sphere zero", "ok", 0, folder.Name("c.cdg"), "Illegal maximal sphere value", mrNone},
      {"save cancelled", "ok", 3, "", "", mrCancel},
      {"folder missing", "ok", 3, folder.Name("gone/d.cdg"), "Can not create file: ", mrCancel},
  };
  TStringList fields;
  fields.AddObject("Charges", TObjSlot::FromInt(7));
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // A presenter for each case, so that the text checked below comes from this case alone.
    auto boxesHere = std::make_shared<TScriptedMessageBoxPresenter>();
    TScopedMessageBoxPresenter scoped(boxesHere);
    TFormDefinePredict dialog(Application, fields);
    dialog.Show();
    dialog.EditTextDescription->SetText(c.Description);
    // The range lets the edit hold what a user may type.
    dialog.rxMaximalSphere->SetMinValue(-5);
    dialog.rxMaximalSphere->SetMaxValue(20);
    dialog.rxMaximalSphere->SetValue(c.Sphere);
    AnswerFileDialog(c.File);
    dialog.BitOKClick(nullptr);
    EXPECT_EQ(dialog.ModalResult(), c.Result);
    const std::string shown = Texts(*boxesHere);
    if (c.Message[0]) {
      // Only the beginning is compared, since the message about a file that cannot be created goes
      // on after the colon.
      EXPECT_EQ(shown.rfind(c.Message, 0), 0u) << shown;
    } else {
      EXPECT_EQ(shown, "");
    }
    if (!c.File.empty()) {
      EXPECT_FALSE(FileExists(c.File));
    }
  }
  // None of the refused attempts may enter the list of known files.
  EXPECT_EQ(ExistingPredData().FFileList.Count(), 0);
}

TEST_F(PredictWindowsTest, CreationDialogWritesTheSettingsIntoTheHeader) {
  ASSERT_TRUE(TSpheresCodes::PrepareFile(folder.Name("known.cdg"), "known file", sdValues, 3, 1));
  // The scan in SetUp ran before known.cdg existed, so it has to be repeated for the dialog to
  // offer the file.
  ScanPredictionFiles({folder.Path()});
  TStringList fields;
  TFormDefinePredict dialog(Application, fields);
  ASSERT_TRUE(dialog.CheckExistingFile->Enabled());
  EXPECT_EQ(dialog.ComboExistingList->Items().Strings(0), folder.Name("known.cdg"));
  EXPECT_EQ(dialog.LabelFileDescription->Caption(), "known file");
  // Adding to the existing file.
  dialog.CheckExistingFile->SetChecked(true);
  // The handler is called by hand to apply the choice, which swaps the controls: those for a new
  // file's sphere and structures are disabled and Browse is enabled.
  dialog.CheckExistingFileClick(nullptr);
  EXPECT_TRUE(dialog.BitBrowse->Enabled());
  EXPECT_FALSE(dialog.rxMaximalSphere->Enabled());
  EXPECT_FALSE(dialog.CheckStructures->Enabled());
  EXPECT_TRUE(dialog.EditTextDescription->Enabled());
  // Browse adds another file to the list and shows it.
  folder.Write("sub/placeholder", "");
  ASSERT_TRUE(TSpheresCodes::PrepareFile(folder.Name("sub/other.cdg"), "other file", sdValues, 3, 1));
  AnswerFileDialog(folder.Name("sub/other.cdg"));
  // The other file was made after the scan, so it is unknown until Browse adds it. It must then be
  // listed second and be selected, with its own description shown.
  dialog.BitBrowseClick(nullptr);
  EXPECT_EQ(dialog.ComboExistingList->Items().Count(), 2);
  EXPECT_EQ(dialog.ComboExistingList->ItemIndex(), 1);
  EXPECT_EQ(dialog.LabelFileDescription->Caption(), "other file");
  dialog.BitOKClick(nullptr);
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  // In this mode OK creates nothing; it hands on the name of the chosen file.
  EXPECT_EQ(dialog.FNewFileName, folder.Name("sub/other.cdg"));
  // A new file: sphere 5 with charges, isotopes and structures for one atom; the description keeps
  // its blanks.
  TFormDefinePredict fresh(Application, fields);
  fresh.EditTextDescription->SetText("  spaced  ");
  fresh.rxMaximalSphere->SetValue(5);
  fresh.CheckIncludeCharge->SetChecked(true);
  fresh.Checkisotopes->SetChecked(true);
  AnswerFileDialog(folder.Name("new.cdg"));
  fresh.BitOKClick(nullptr);
  EXPECT_EQ(fresh.ModalResult(), mrOk);
  TSpheresCodes made(folder.Name("new.cdg"), true);
  // The low byte holds the one atom, and the four bits above it stand for values, charges,
  // isotopes and structures, the last being checked by default.
  EXPECT_EQ(made.DataDescription(), 0x1D01);
  EXPECT_EQ(made.MaxSphere(), 5);
  EXPECT_EQ(made.textDescription(), "  spaced  ");
  // Position 2 is the third place, after known.cdg and sub/other.cdg.
  EXPECT_EQ(ExistingPredData().AddFile(folder.Name("new.cdg")), 2);
}

class PredictShowTest : public PredictWindowsTest {
 protected:
  // The window over a structure; nullptr when it closed itself.
  TFormPredictShow* Open(const TSimpleMolecule& Structure, const AnsiString& File) {
    // The flag is passed to the constructor by reference and starts as true, so a constructor that
    // did not set it would show up as a missing window.
    bool closed = true;
    auto* window = new TFormPredictShow(Application, &Structure, File, closed);
    if (closed) {
      // A window that gave up in its constructor goes away through the event queue; running the
      // events here completes that before the test continues.
      gui_test::ProcessEvents();
      return nullptr;
    }
    window->Show();
    gui_test::ProcessEvents();
    return window;
  }
  // The highlighted atoms are kept in an array counted from 1; the copy makes them comparable with
  // a plain vector.
  std::vector<uint16_t> Highlighted(const TFormPredictShow& w) {
    std::vector<uint16_t> atoms;
    for (uint32_t i = 1; i <= w.Highlighted()->MaxIndex(); ++i) atoms.push_back(w.Highlighted()->GetData(i));
    return atoms;
  }
};

TEST_F(PredictShowTest, RowsHighlightTheirAtomsAndAtomsSelectTheirRow) {
  auto propanol = FromSmiles("CCCO");
  // Propanol has the bonds 1-2, 2-3 and 3-4, learnt with the values 1, 2 and 3, so each pair has
  // been observed once.
  const AnsiString file = LearnFile(folder, "pairs.cdg", sdValues, 2, {propanol.get()});
  TFormPredictShow* w = Open(*propanol, file);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->Caption(), "Results of properties prediction - learnt pairs.cdg");
  EXPECT_EQ(w->NumberOfPredictedAtoms(), 2);
  const TListItems& rows = w->HeaderPredicted->Items();
  ASSERT_GE(rows.Count(), 3);
  // One observation each: no dispersion.
  EXPECT_EQ(rows.Strings(0), "1|2|1|-|1|1|1");
  EXPECT_EQ(w->HeaderPredicted->ItemIndex(), 0);
  // The first row is selected on opening, and its atoms must be highlighted without a click.
  EXPECT_EQ(Highlighted(*w), (std::vector<uint16_t>{1, 2}));
  w->HeaderPredicted->SetItemIndex(2);
  w->HeaderPredictedClick(nullptr);
  const std::vector<uint16_t> third = Highlighted(*w);
  ASSERT_EQ(third.size(), 2u);
  // Atom 2 lies in the first row and in later ones: the first is selected.
  w->Structure()->OnSelection(w->Structure(), 0, {}, 0, 0, 2, 0);
  EXPECT_EQ(w->HeaderPredicted->ItemIndex(), 0);
  w->Structure()->OnSelection(w->Structure(), 0, {}, 0, 0, third[1], 0);
  EXPECT_LE(w->HeaderPredicted->ItemIndex(), 2);
  // An atom in no row changes nothing.
  w->HeaderPredicted->SetItemIndex(1);
  // The molecule has no atom 99, so the row chosen just before must stay selected.
  w->StructureAtomSelected(99);
  EXPECT_EQ(w->HeaderPredicted->ItemIndex(), 1);
  w->Close();
  gui_test::ProcessEvents();
}

TEST_F(PredictShowTest, AStructureWithoutAKnownPathGivesOnlyTheMessage) {
  auto propanol = FromSmiles("CCCO");
  auto xenon = FromSmiles("[Xe]");
  const AnsiString file = LearnFile(folder, "single.cdg", sdValues, 1, {propanol.get()});
  // Xenon shares no surroundings with the learnt alcohol, and the second call names a file that
  // does not exist. Both end in the same message and without a window.
  EXPECT_EQ(Open(*xenon, file), nullptr);
  EXPECT_EQ(Open(*propanol, folder.Name("missing.cdg")), nullptr);
  EXPECT_EQ(Texts(*boxes),
            "Can not predict properties for given structure\n"
            "Can not predict properties for given structure\n");
}

// The cases sit on both sides of each page break: 18 rows fill the first page and the 19th opens
// the second, which lasts to 18 + 40 = 58, so 59 rows need three pages.
TEST_F(PredictShowTest, ThePrintoutTakesOnePageForEighteenRowsAndFortyOnEachLaterOne) {
  const std::string chain(59, 'C');
  // One file learnt from the longest chain serves all the shorter ones, and every atom gets a row,
  // so the length of the chain sets the number of rows exactly.
  auto longest = FromSmiles(chain.c_str());
  const AnsiString file = LearnFile(folder, "chain.cdg", sdValues, 1, {longest.get()});
  const std::pair<int, int32_t> cases[] = {{18, 1}, {19, 2}, {58, 2}, {59, 3}};
  for (const auto& [atoms, pages] : cases) {
    SCOPED_TRACE(atoms);
    auto structure = FromSmiles(std::string(static_cast<size_t>(atoms), 'C').c_str());
    TFormPredictShow* w = Open(*structure, file);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->HeaderPredicted->Items().Count(), atoms);
    EXPECT_EQ(TFormPredictShow::PageCount(atoms), pages);
    const AnsiString pdf = folder.Name("rows" + std::to_string(atoms) + ".pdf");
    Printer()->SetFileName(pdf);
    // Set to landscape on purpose, so that portrait afterwards shows that printing chose the
    // orientation itself.
    Printer()->SetOrientation(poLandscape);
    bool previewed = false;
    // Has to be installed before the click on Print, because the preview is modal and the click
    // does not return until it is closed.
    gui_test::OnNextModal([&](TForm* form) {
      auto* preview = dynamic_cast<TFormPrintSet*>(form);
      ASSERT_NE(preview, nullptr);
      previewed = true;
      EXPECT_NE(preview->CurrentMetafile(), nullptr);
      gui_test::Click(preview->SpeedPrint);
      // If printing leaves the preview open, it is closed here; otherwise its modal loop would
      // never end.
      if (preview->ModalResult() == mrNone) preview->SpeedCloseClick(preview);
    });
    gui_test::Click(w->BitPrint);
    // Shows that the preview really appeared; without this check the expectations inside the
    // callback could be skipped unnoticed.
    EXPECT_TRUE(previewed);
    EXPECT_EQ(Printer()->Orientation(), poPortrait);
    EXPECT_EQ(PdfPageCount(pdf), pages);
    w->Close();
    gui_test::ProcessEvents();
  }
}

class SphereDemoTest : public PredictWindowsTest {};

TEST_F(SphereDemoTest, ArrowKeysStepThroughTheFragmentsWithinTheFile) {
  auto propanol = FromSmiles("CCCO");
  const AnsiString file =
      LearnFile(folder, "browse.cdg", sdValues | sdStructures | sdIsotopes, 1, {propanol.get()});
  TSpheresCodes codes(file, true);
  const auto n = static_cast<int32_t>(codes.MaxIndex());
  // The steps below start from 1, 2 and n, and need more than three fragments to be distinct
  // cases.
  ASSERT_GT(n, 3);
  TFormSphereDemo dialog(Application, &codes);
  dialog.Show();
  gui_test::ProcessEvents();
  EXPECT_EQ(dialog.Caption(), "Spherical enviroment");
  EXPECT_EQ(dialog.rxFragmentNo->Value(), 1);
  EXPECT_EQ(dialog.LabelSphereSize->Caption(), "3");
  EXPECT_EQ(dialog.StaticFlags->Caption(), "Isotope-sensitive\r\nNo. of centers: 1");
  EXPECT_EQ(dialog.EditDescription->Text(), "learnt browse.cdg");
  // OK stays disabled as long as the description has not been edited.
  EXPECT_FALSE(dialog.BitOK->Enabled());
  EXPECT_TRUE(dialog.Structure->Visible());
  EXPECT_GT(dialog.Structure->Molecule()->FAtom->NAtoms(), 0u);
  TRect mark;
  EXPECT_TRUE(dialog.CentreMark(mark));
  EXPECT_EQ(dialog.LabelNoObservations->Caption(), IntToStr(codes.GetData(1).Nobs));
  struct TStep {
    uint16_t Key;
    // Up raises the number and Down lowers it, and both stop at the ends: Down at 1 stays at 1 and
    // Up at n stays at n.
    int32_t From, To;
  } steps[] = {{VK_DOWN, 1, 1}, {VK_UP, 1, 2}, {VK_DOWN, 2, 1}, {VK_UP, n, n}, {VK_DOWN, n, n - 1}};
  for (const TStep& s : steps) {
    dialog.rxFragmentNo->SetValue(s.From);
    // The key goes to the description field, so stepping must work while the focus is in an edit
    // and not in the number itself.
    gui_test::PressKey(dialog.EditDescription, s.Key);
    EXPECT_EQ(dialog.rxFragmentNo->Value(), s.To) << s.From;
  }
  // The last step ended at fragment n - 1, so the statistics must be those of that record and not
  // of the last one.
  EXPECT_EQ(dialog.LabelAverageValue->Caption(),
            RealToText(codes.GetData(static_cast<uint32_t>(n - 1)).Middle));
}

TEST_F(SphereDemoTest, AFileWithoutValuesOrCentresShowsEmptyStatisticsAndNoMark) {
  auto propanol = FromSmiles("CCCO");
  const AnsiString file = LearnFile(folder, "plain.cdg", sdStructures | sdTotalCharge, 1, {propanol.get()});
  TSpheresCodes codes(file, false);
  ASSERT_GT(codes.MaxIndex(), 0u);
  TFormSphereDemo dialog(Application, &codes);
  EXPECT_EQ(dialog.LabelAverageValue->Caption(), "");
  EXPECT_EQ(dialog.LabelMinimalValue->Caption(), "");
  EXPECT_EQ(dialog.LabelMaximalValue->Caption(), "");
  EXPECT_EQ(dialog.LabelDispersion->Caption(), "-");
  EXPECT_EQ(dialog.LabelNoObservations->Caption(), "-2147483647");
  EXPECT_EQ(dialog.StaticFlags->Caption(), "Charge-sensitive\r\nNo. of centers: 1");
  EXPECT_EQ(dialog.StrLabel(), 0);
  TRect mark;
  // There is no centre label here, so no mark can be placed, although the fragment's structure is
  // stored.
  EXPECT_FALSE(dialog.CentreMark(mark));
  // Without structures the picture gives way to the note.
  auto values = NewCodeFile(folder, "nostruct", sdValues, 3, 1);
  int next = 0;
  TEditedMolecule em;
  // A single structure with one value on atom 1 is enough; returning 0 ends the learning after it.
  ASSERT_TRUE(values->CreateIndeces(
      [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& e, int32_t& nProp, int32_t) {
        m.MoleculeCopy(propanol.get());
        e[0].Atoms[0] = 1;
        e[0].Value = 1;
        nProp = 1;
        return ++next, 0;
      },
      &em, nullptr));
  TFormSphereDemo other(Application, values.get());
  EXPECT_FALSE(other.Structure->Visible());
  EXPECT_TRUE(other.LabelCanNotShow->Visible());
}

TEST_F(SphereDemoTest, OkSavesTheDescriptionAndSaysWhenItCannot) {
  auto propanol = FromSmiles("CCCO");
  const AnsiString file = LearnFile(folder, "saved.cdg", sdValues, 1, {propanol.get()});
  // The empty text matters as well: clearing the description is a change to be saved, not a
  // missing input.
  for (const char* text : {"new description", ""}) {
    SCOPED_TRACE(text);
    TSpheresCodes codes(file, true);
    // The modal answer is set up before ShowSphereDemo, which blocks until the dialog ends. It is
    // used up by one dialog, so every later call below installs its own.
    gui_test::OnNextModal([&](TForm* form) {
      auto* dialog = dynamic_cast<TFormSphereDemo*>(form);
      ASSERT_NE(dialog, nullptr);
      dialog->EditDescription->SetText(text);
      EXPECT_TRUE(dialog->BitOK->Enabled());
      gui_test::Click(dialog->BitOK);
    });
    EXPECT_TRUE(ShowSphereDemo(0, &codes));
    // A second object reads the file anew, so the description is known to be on disk and not just
    // in memory. The equal record count shows that rewriting it left the fragments in place.
    TSpheresCodes reread(file, true);
    EXPECT_EQ(reread.textDescription(), text);
    EXPECT_EQ(reread.MaxIndex(), codes.MaxIndex());
  }
  // A read-only file is left as it is, and the user is told.
  const std::string saved = ScratchFolder::Read(file);
  ASSERT_EQ(chmod(file.c_str(), 0444), 0);
  // A file that may only be read still opens and can be browsed; only saving fails.
  TSpheresCodes codes(file, true);
  gui_test::OnNextModal([&](TForm* form) {
    auto* dialog = dynamic_cast<TFormSphereDemo*>(form);
    ASSERT_NE(dialog, nullptr);
    dialog->EditDescription->SetText("refused");
    gui_test::Click(dialog->BitOK);
  });
  EXPECT_FALSE(ShowSphereDemo(0, &codes));
  EXPECT_EQ(Texts(*boxes), "Can not create file: " + file + "\n");
  // The bytes are compared with those taken before the attempt, so a partly rewritten file would
  // be noticed.
  EXPECT_EQ(ScratchFolder::Read(file), saved);
  // Cancel saves nothing.
  gui_test::OnNextModal(
      [&](TForm* form) { gui_test::Click(dynamic_cast<TFormSphereDemo*>(form)->BitCancel); });
  EXPECT_FALSE(ShowSphereDemo(0, &codes));
}

TEST_F(SphereDemoTest, AFileWithoutRecordsClosesAtOnce) {
  auto empty = NewCodeFile(folder, "empty", sdValues, 3, 1);
  // A file with no records and no file at all are treated alike: the dialog ends by itself and the
  // call returns false.
  for (TSpheresCodes* codes : {empty.get(), static_cast<TSpheresCodes*>(nullptr)}) {
    bool closed = false;
    gui_test::OnNextModal([&](TForm* form) {
      // The dialog has closed itself once its posted close arrives.
      gui_test::ProcessEvents();
      // A modal result other than mrNone means that the dialog asked to be closed. If it did not,
      // the next line cancels it, so the test fails on the flag instead of hanging in the modal
      // loop.
      closed = form->ModalResult() != mrNone;
      if (!closed) form->SetModalResult(mrCancel);
    });
    EXPECT_FALSE(ShowSphereDemo(0, codes));
    EXPECT_TRUE(closed);
  }
}

}  // namespace
