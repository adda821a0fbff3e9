// The amino-acid dialog over the template file the build writes: the 20 fragments of record 6
// judged by RDKit and Open Babel, the attach atom marked as the user tabs and clicks, and a
// missing or short file leaving nothing to pick.
#include "editor/ui/amindlg.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "formats/sdfwrite.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"

using namespace gui_test;

namespace {

// Created at the first call and shared by the tests, so file names in it must not collide between
// tests that need them at the same time.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

// Tags count from 1, while Buttons and Table count from 0, hence the index SerTag - 1 throughout.
constexpr int SerTag = 6;

// The flag chooses the atom marked at the start: true for the nitrogen, false for the oxygen,
// which is index 1 of the radio group.
std::unique_ptr<TAminoAcids> Dialog(const AnsiString& file, bool isNitrogen) {
  return std::make_unique<TAminoAcids>(Application, file, isNitrogen);
}

// This is the single fragment on display, whereas d.Molecule() is the whole record from which the
// fragments are cut.
TEditedMolecule& Shown(TAminoAcids& d) {
  return *d.StructureWindow1->Molecule();
}

// A user's click on an amino-acid button: the press focuses the button (which enters it), the
// release clicks it. The harness's synthetic press does not move the focus, so the test does.
void ClickAcid(TAminoAcids& d, int tag) {
  TButton* button = d.Buttons[static_cast<size_t>(tag - 1)];
  button->SetFocus();
  // Lets the focus change reach the dialog before the click arrives, in the order a real press
  // would give.
  ProcessEvents();
  Click(button);
}

// The number that atom Atom of the template record has in the fragment of the tag's nitrogen.
uint16_t FragmentNumber(const TAminoAcids& d, int tag, uint16_t Atom) {
  // Extraction renumbers atoms, and the list maps each number in the record to its number in the
  // fragment, with 0 for atoms outside it. The dialog reports fragment numbers, so the tests
  // translate record numbers through here before comparing.
  const TSimpleMolecule& m = d.Molecule();
  TListar numbers(m.ListarSize());
  auto f = m.ExtractFragment(TAminoAcids::Table[static_cast<size_t>(tag - 1)].Nitrogen, &numbers);
  return f ? static_cast<uint16_t>(numbers.GetData(Atom)) : 0;
}

// The ends may be stored in either order, but the bond type must match exactly.
bool IsBonded(const TSimpleMolecule& m, uint32_t a1, uint32_t a2, uint8_t type) {
  for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b)
    if (((m.FBond->AT(b, 1) == a1 && m.FBond->AT(b, 2) == a2) ||
         (m.FBond->AT(b, 1) == a2 && m.FBond->AT(b, 2) == a1)) &&
        m.FBond->TB(b) == type)
      return true;
  return false;
}

// The neighbour slots of an atom count from 1, like the atoms themselves.
std::vector<uint32_t> Neighbours(const TSimpleMolecule& m, uint32_t a) {
  std::vector<uint32_t> list;
  for (int k = 1; k <= m.FAtom->NB(a); ++k) list.push_back(m.FAtom->AC(a, k));
  return list;
}

// The carboxyl carbon of a hydroxyl oxygen: its only neighbour, a carbon double-bonded to another
// oxygen.
uint32_t CarboxylCarbon(const TSimpleMolecule& m, uint32_t o) {
  // The neighbour count is checked before the first neighbour is read. Returning 0 for "not a
  // carboxyl" is unambiguous, as atom numbers start at 1.
  if (m.FAtom->NA(o) != 8 || m.FAtom->NB(o) != 1) return 0;
  const uint32_t c = m.FAtom->AC(o, 1);
  if (m.FAtom->NA(c) != 6 || !IsBonded(m, o, c, btSingle)) return 0;
  // The oxygen we came from is excluded, so a second, double-bonded oxygen is required; an alcohol
  // such as serine's side chain therefore gives 0.
  for (uint32_t n : Neighbours(m, c))
    if (n != o && m.FAtom->NA(n) == 8 && IsBonded(m, c, n, btDouble)) return c;
  return 0;
}

// The L-amino acids as PubChem writes them, by tag.
const char* const ReferenceSmiles[20] = {"C(C(=O)O)N",
                                         "C[C@@H](C(=O)O)N",
                                         "CC(C)[C@@H](C(=O)O)N",
                                         "CC(C)C[C@@H](C(=O)O)N",
                                         "CC[C@H](C)[C@@H](C(=O)O)N",
                                         "C([C@@H](C(=O)O)N)O",
                                         "C[C@H]([C@@H](C(=O)O)N)O",
                                         "C([C@@H](C(=O)O)N)C(=O)N",
                                         "C([C@@H](C(=O)O)N)C(=O)O",
                                         "C(CC(=O)O)[C@@H](C(=O)O)N",
                                         "C(CC(=O)N)[C@@H](C(=O)O)N",
                                         "C(CCN)C[C@@H](C(=O)O)N",
                                         "C1=C(NC=N1)C[C@@H](C(=O)O)N",
                                         "C(C[C@@H](C(=O)O)N)CN=C(N)N",
                                         "C1=CC=C(C=C1)C[C@@H](C(=O)O)N",
                                         "C1=CC(=CC=C1C[C@@H](C(=O)O)N)O",
                                         "C1=CC=C2C(=C1)C(=CN2)C[C@@H](C(=O)O)N",
                                         "C([C@@H](C(=O)O)N)S",
                                         "CSCC[C@@H](C(=O)O)N",
                                         "C1C[C@H](NC1)C(=O)O"};

// For each record of the SD file and each reference SMILES: RDKit's canonical SMILES (hydrogens
// removed) of both, then Open Babel's InChIKeys of both, on one line.
constexpr const char* JudgeScript = R"(import subprocess, sys
from rdkit import Chem
sdf, smi = sys.argv[1], sys.argv[2]
refs = [l.split()[0] for l in open(smi)]
def keys(*args):
    out = subprocess.run(['obabel', *args, '-oinchikey'], capture_output=True, text=True, check=True).stdout
    return out.split()
ours_keys = keys('-isdf', sdf)
ref_keys = keys('-ismi', smi)
for m, ref, ok, rk in zip(Chem.SDMolSupplier(sdf, removeHs=False), refs, ours_keys, ref_keys):
    ours = Chem.MolToSmiles(Chem.RemoveHs(m)) if m is not None else 'error'
    print(ours, Chem.MolToSmiles(Chem.MolFromSmiles(ref)), ok, rk)
)";

// Works in two stages. Each acid is first checked within the record and written as one SD record
// and one reference line; then outside programs compare the two files. Both files are written in
// tag order, which is the only thing that pairs a structure with its reference.
TEST(AminoAcidRecord, EveryAcidIsItsLFormWithTheTablesNitrogenAndOxygen) {
  auto d = Dialog(ZARN_POMEK_TPL, true);
  const TSimpleMolecule& m = d->Molecule();
  // The table's numbers index atoms of this record, serine's nitrogen being atom 196, so a shorter
  // record must stop the test before the accesses below.
  ASSERT_GE(m.FAtom->NAtoms(), 196u);
  const AnsiString sdf = Scratch().Name("aminoacids.sdf"), smi = Scratch().Name("aminoacids.smi");
  TextFile out;
  AssignFile(out, sdf);
  Rewrite(out);
  std::ofstream refs(smi);
  for (int tag = 1; tag <= 20; ++tag) {
    const TAminoAcids::TAminoAcid& acid = TAminoAcids::Table[static_cast<size_t>(tag - 1)];
    SCOPED_TRACE(acid.Caption);
    // The nitrogen is bonded to the carbon next to the carboxyl carbon of the table's oxygen.
    const uint32_t c = CarboxylCarbon(m, acid.Oxygen);
    // Fatal, because the search for the alpha carbon below compares against c and would mean
    // nothing with 0.
    ASSERT_NE(c, 0u);
    EXPECT_EQ(m.FAtom->NA(acid.Nitrogen), 7);
    bool alpha = false;
    // One fitting path is enough: nitrogen, a carbon, then the carboxyl carbon. In proline the
    // nitrogen has two carbon neighbours and only one of them leads there.
    for (uint32_t n : Neighbours(m, acid.Nitrogen))
      for (uint32_t k : Neighbours(m, n)) alpha = alpha || (m.FAtom->NA(n) == 6 && k == c);
    EXPECT_TRUE(alpha);
    TListar numbers(m.ListarSize());
    auto f = m.ExtractFragment(acid.Nitrogen, &numbers);
    ASSERT_TRUE(f);
    // The oxygen must come along when the fragment is cut out at the nitrogen, which shows that
    // the two table entries belong to the same molecule.
    EXPECT_NE(numbers.GetData(acid.Oxygen), 0);
    ASSERT_TRUE(SDFSave(*f, out, acid.Caption, "", nullptr, 0, true));
    // The end of the connection table and the record separator are written here; without the
    // separator, readers would run the acids together.
    Writeln(out, "M  END");
    Writeln(out, "$$$$");
    refs << ReferenceSmiles[tag - 1] << " " << acid.Caption << "\n";
  }
  // Both files are closed before the script starts, since text still in a buffer would be missing
  // from what it reads.
  CloseFile(out);
  refs.close();

  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  // With -c, the arguments after the script become sys.argv[1] and sys.argv[2], so the SD file
  // must come before the references.
  options.Arguments = {"-c", JudgeScript, sdf, smi};
  options.CaptureOutput = true;
  const TProcessResult judged = RunProcess(options);
  // The files are deleted before the exit code is asserted, so a failing script leaves nothing
  // behind.
  DeleteFile(sdf);
  DeleteFile(smi);
  ASSERT_EQ(judged.ExitCode, 0);
  std::istringstream lines(judged.Output);
  for (int tag = 1; tag <= 20; ++tag) {
    std::string ours, theirs, ourKey, theirKey;
    // Each acid takes four tokens without blanks. The script prints 'error' for an unreadable
    // structure, which keeps the columns aligned, and its zip stops at the shortest list, so a
    // lost record shows up here as missing input.
    ASSERT_TRUE(lines >> ours >> theirs >> ourKey >> theirKey);
    const char* name = TAminoAcids::Table[static_cast<size_t>(tag - 1)].Caption;
    EXPECT_EQ(ours, theirs) << name << ": RDKit's canonical SMILES of ours, then of the reference";
    EXPECT_EQ(ourKey, theirKey) << name << ": Open Babel's InChIKey of ours, then of the reference";
    // An InChIKey has 14, 10 and 1 letters with two hyphens, 27 characters in all. This catches
    // output that is equal on both sides without being a key.
    EXPECT_EQ(ourKey.size(), 27u) << name;
  }
}

TEST(AminoAcidsDialog, TabbingOntoSerWithOxygenMarksItsHydroxylOxygenAndCancelReturnsCancel) {
  auto d = Dialog(ZARN_POMEK_TPL, false);
  EXPECT_EQ(d->RadioAtom->ItemIndex(), 1);
  TModalResult result = mrNone;
  // Registered before ShowModal, which doesn't return until the dialog closes; the steps therefore
  // run inside the modal loop.
  OnNextModal([&](TForm*) {
    // Index SerTag - 2 is the button of tag 5, the one before Ser, so a single Tab must arrive at
    // Ser. Nothing is clicked: gaining the focus alone has to show and mark the acid.
    d->Buttons[SerTag - 2]->SetFocus();
    ProcessEvents();
    PressKey(d->Buttons[SerTag - 2], VK_TAB);
    ProcessEvents();
    EXPECT_TRUE(d->Buttons[SerTag - 1]->Focused());
    EXPECT_EQ(d->AminoName(), "Ser");
    // Atom 113 of the record is the oxygen and atom 196 the nitrogen of serine. Both are
    // translated, because the dialog gives numbers within the fragment shown.
    const uint16_t o = FragmentNumber(*d, SerTag, 113);
    ASSERT_NE(o, 0);
    EXPECT_EQ(d->SelectedAtom(), o);
    EXPECT_EQ(d->OxygenEnumerator(), o);
    EXPECT_EQ(d->NitrogenEnumerator(), FragmentNumber(*d, SerTag, 196));
    TEditedMolecule& shown = Shown(*d);
    EXPECT_EQ(shown.FAtom->NAtoms(), 8u);  // serine with the hydrogen at its stereocentre
    EXPECT_EQ(shown.FAtom->NA(o), 8);
    // The mark is the auxiliary colour on the atom, compared with the window's own colour table
    // and not with a fixed value.
    EXPECT_EQ(shown.FAtom->ABColor(o), static_cast<uint32_t>(shown.FReferenceColor[rcAuxiliary]));
    Click(d->BitCancel);
  });
  result = d->ShowModal();
  EXPECT_EQ(result, mrCancel);
  // Pins the numeric value as well as the name, so a changed constant is noticed.
  EXPECT_EQ(result, 2);
}

TEST(AminoAcidsDialog, SwitchingToNitrogenMovesTheMarkAndAClickTakesTheAcid) {
  auto d = Dialog(ZARN_POMEK_TPL, false);
  OnNextModal([&](TForm*) {
    ClickAcid(*d, SerTag);
    // If the click did not take the acid, cancelling closes the dialog, and the test fails on the
    // result below instead of waiting forever.
    if (d->ModalResult() == mrNone) Click(d->BitCancel);
  });
  // Taken at once: an atom is selected.
  EXPECT_EQ(d->ShowModal(), mrOk);
  // The dialog object outlives its modal run, so the marks can still be examined and the radio
  // buttons switched after it has closed.
  const uint16_t o = d->OxygenEnumerator(), n = d->NitrogenEnumerator();
  TEditedMolecule& shown = Shown(*d);
  d->RadioAtom->Buttons(0)->SetChecked(true);
  EXPECT_EQ(d->SelectedAtom(), n);
  EXPECT_EQ(shown.FAtom->NA(n), 7);
  // The earlier mark has to be removed, not just a second one added: the oxygen is back to the
  // default colour.
  EXPECT_EQ(shown.FAtom->ABColor(o), clDefaultColor);
  EXPECT_EQ(shown.FAtom->ABColor(n), static_cast<uint32_t>(shown.FReferenceColor[rcAuxiliary]));
}

// The name becomes the suffix of the test's name, so it may hold only letters, digits and
// underscores.
struct TBadFile {
  const char* name;
  int64_t keep;  // bytes of the real file kept; -1: no file at all, -2: all but the last byte
};

class AminoAcidsWithoutRecord : public testing::TestWithParam<TBadFile> {};

TEST_P(AminoAcidsWithoutRecord, ShowsEmptyWindowsAndReturnsNothing) {
  const TBadFile& p = GetParam();
  const AnsiString file = Scratch().Name("short.tpl");
  if (p.keep != -1) {
    std::ifstream in(ZARN_POMEK_TPL, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // For -2 the length is taken from the real file, so the case still cuts exactly one byte when
    // the template file grows.
    const int64_t keep = p.keep == -2 ? static_cast<int64_t>(bytes.size()) - 1 : p.keep;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the dialog opens it.
    std::ofstream(file, std::ios::binary).write(bytes.data(), keep);
  }
  // The missing case uses a different name that is never written, so a leftover short.tpl can't
  // satisfy it.
  auto d = Dialog(p.keep != -1 ? file : Scratch().Name("missing.tpl"), true);
  EXPECT_EQ(d->Molecule().FAtom->NAtoms(), 0u);
  OnNextModal([&](TForm*) {
    // An acid near the start, one in the middle and the last one are tried. The button still gives
    // its name, but with no atom to select the click must not close the dialog, unlike in the test
    // with the complete file.
    for (int tag : {2, SerTag, 20}) {
      ClickAcid(*d, tag);
      EXPECT_EQ(d->AminoName(), TAminoAcids::Table[static_cast<size_t>(tag - 1)].Caption);
      EXPECT_EQ(d->SelectedAtom(), 0);
      EXPECT_EQ(Shown(*d).FAtom->NAtoms(), 0u);
      EXPECT_EQ(d->ModalResult(), mrNone);
    }
    // Switching from nitrogen to oxygen must also cope with the empty molecule and select nothing.
    d->RadioAtom->Buttons(1)->SetChecked(true);
    EXPECT_EQ(d->SelectedAtom(), 0);
    Click(d->BitCancel);
  });
  EXPECT_EQ(d->ShowModal(), mrCancel);
  DeleteFile(file);
}

// The cases fail at different points: opening the file, reading the first record, reaching the
// needed record, and finishing the last one. The generator at the end names them by TBadFile's
// name instead of a number.
INSTANTIATE_TEST_SUITE_P(TemplateFile, AminoAcidsWithoutRecord,
                         testing::Values(TBadFile{"Missing", -1}, TBadFile{"Empty", 0},
                                         TBadFile{"FirstRecordsOnly", 2000}, TBadFile{"LastRecordCut", -2}),
                         [](const testing::TestParamInfo<TBadFile>& i) { return std::string(i.param.name); });

}  // namespace
