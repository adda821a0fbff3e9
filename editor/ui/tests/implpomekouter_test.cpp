// The editor as other windows drive it: the molecule and the structure texts, a structure file
// browsed record by record, saving, the clipboard, OK, New and activation with its snapshot.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "editor/ui/tests/editorcommandtest.h"
#include "editor/ui/tests/filetest.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/hinsmd.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

namespace {

using file_test::ReadBytes;
using file_test::TestData;
using file_test::TTempDir;

// Drives the editor form through its properties, events and buttons, and checks the molecule, the
// modified flag, the message boxes and the files that result. The shared fixture draws ethanol and
// cuts SD text into records. One parameterized body covers four text formats, each with its own
// getter, setter and error message, while the record tests first open a private five-record file
// in the form. Tests that change an atom's element set the modified flag by hand afterwards, since
// moving to another record writes back only a modified one.
class EditorOuterTest : public EditorCommandTest {
 public:
  // Atoms 1 and 2 are carbon and atom 3 is oxygen, joined 1-2 and 2-3, so the tests expect three
  // atoms and two bonds. The flag is cleared last, so a later modified state comes from the test's
  // own steps.
  void Ethanol() {
    Fill(Mol(), {{6, 4, 100, 100}, {6, 4, 130, 115}, {8, 2, 160, 100}}, {{1, 2}, {2, 3}});
    Canvas()->SetIsModified(false);
  }
  // Compass points are recognised by element number 0. Atom numbers start at 1, so the loop
  // includes NAtoms itself.
  bool HasCompassAtom(const TSimpleMolecule& m) {
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); i++)
      if (m.FAtom->NA(i) == 0) return true;
    return false;
  }
  // The first Count records of an SD file as their own file.
  static std::string FirstRecords(const std::string& from, int count) {
    // Binary mode keeps carriage returns in the text, so the copy has the same line ends as its
    // source.
    std::ifstream in(from, std::ios::binary);
    std::string line, text;
    int records = 0;
    // The count is tested before the read, so no line of the next record is taken. A source with
    // fewer records gives what it has.
    while (records < count && std::getline(in, line)) {
      text += line + "\n";
      if (line.rfind("$$$$", 0) == 0) records++;
    }
    return text;
  }
  // The lines of an SD record after "M  END", without carriage returns.
  static std::string DataItemsOf(const std::string& record) {
    std::string items;
    const size_t end = record.find("M  END");
    if (end == std::string::npos) return items;
    // Copying starts after the line break that ends the "M  END" line. Dropping carriage returns
    // lets two records compare equal when only their line ends differ.
    for (char c : record.substr(record.find('\n', end) + 1))
      if (c != '\r') items += c;
    return items;
  }
  // The records of an SD text, each with its "$$$$" line.
  static std::vector<std::string> Records(const std::string& text) {
    // One empty record is open from the start and each "$$$$" line opens another. Two complete
    // records therefore give three entries, the last of them empty and removed at the end; text
    // after the last "$$$$" stays as a record of its own.
    std::vector<std::string> records(1);
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      records.back() += line + "\n";
      if (line.rfind("$$$$", 0) == 0) records.emplace_back();
    }
    if (records.back().empty()) records.pop_back();
    return records;
  }
};

TEST_F(EditorOuterTest, MoleculeRoundTripsThroughTheVariantRenumberedAndUnmodified) {
  Ethanol();
  // The atoms get the numbers 9, 8 and 7, so finding 1, 2 and 3 after the round trip proves that
  // they were numbered anew.
  for (uint32_t i = 1; i <= 3; i++) Mol().FAtom->SetAEnumerator(i, static_cast<uint16_t>(10 - i));
  const Variant v = form->Molecule();
  // The canvas is emptied and marked modified, so the three atoms can come only from the variant
  // and the cleared flag only from SetMolecule.
  Canvas()->Clear();
  Canvas()->SetIsModified(true);
  form->SetMolecule(v);
  ASSERT_EQ(Atoms(), 3u);
  EXPECT_EQ(Bonds(), 2u);
  EXPECT_EQ(Mol().FAtom->NA(3), 8);
  for (uint32_t i = 1; i <= 3; i++) EXPECT_EQ(Mol().FAtom->AEnumerator(i), i);
  EXPECT_FALSE(form->Modified());
  EXPECT_EQ(form->LabelModified->Caption(), "");
}

// One row per text format: how to read it from the form, how to write it back, and the
// string-table number of the message expected for unreadable text. The four numbers differ, so a
// setter that reports another format's error fails.
struct TextCase {
  const char* Name;
  std::function<AnsiString(TStructureEditorForm&)> Get;
  std::function<void(TStructureEditorForm&, const AnsiString&)> Set;
  int32_t Error;
};

class EditorTextTest : public EditorOuterTest, public testing::WithParamInterface<TextCase> {};

TEST_P(EditorTextTest, TextReadsBackTheStructureAndABadTextShowsItsErrorBox) {
  const TextCase& c = GetParam();
  Ethanol();
  const AnsiString text = c.Get(*form);
  ASSERT_FALSE(text.empty());
  Canvas()->Clear();
  // Set on purpose: the check below then shows that the setter clears the flag, not that it was
  // never set.
  Canvas()->SetIsModified(true);
  c.Set(*form, text);
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(Atoms(), 3u);
  EXPECT_EQ(Bonds(), 2u);
  EXPECT_FALSE(form->Modified());
  for (uint32_t i = 1; i <= 3; i++) EXPECT_EQ(Mol().FAtom->AEnumerator(i), i);
  // No box had appeared up to here, so the single one expected below belongs to this text.
  c.Set(*form, "no structure here");
  EXPECT_EQ(Boxes(), (std::vector<AnsiString>{GetResString(c.Error)}));
}

// The last argument turns Name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, EditorTextTest,
    testing::Values(
        TextCase{"Molfile", [](TStructureEditorForm& F) { return F.Structure_MOL(); },
                 [](TStructureEditorForm& F, const AnsiString& T) { F.SetStructure_MOL(T); }, 2560},
        TextCase{"Jcamp", [](TStructureEditorForm& F) { return F.Structure_JCAMP(); },
                 [](TStructureEditorForm& F, const AnsiString& T) { F.SetStructure_JCAMP(T); }, 2561},
        TextCase{"Smd", [](TStructureEditorForm& F) { return F.Structure_SMD(); },
                 [](TStructureEditorForm& F, const AnsiString& T) { F.SetStructure_SMD(T); }, 2562},
        TextCase{"Hin", [](TStructureEditorForm& F) { return F.Structure_HIN(); },
                 [](TStructureEditorForm& F, const AnsiString& T) { F.SetStructure_HIN(T); }, 2563}),
    [](const testing::TestParamInfo<TextCase>& param) { return std::string(param.param.Name); });

TEST_F(EditorOuterTest, ChiralBoxFollowsTheMoleculeAndItsTickReachesTheNextMolfile) {
  Ethanol();
  Mol().SetChiral(1);
  AnsiString chiral;
  // The molfile is written straight from the molecule, past the form, so the form's check box has
  // no part in the chiral flag it carries.
  StructureToMolfile(&Mol(), nullptr, false, chiral);
  form->SetStructure_MOL(chiral);
  EXPECT_TRUE(form->CheckBoxChiral->Checked());
  // The second text has the flag off, so the box must also lose a tick that an earlier structure
  // gave it.
  Mol().SetChiral(0);
  AnsiString plain;
  StructureToMolfile(&Mol(), nullptr, false, plain);
  form->SetStructure_MOL(plain);
  EXPECT_FALSE(form->CheckBoxChiral->Checked());
  // Loading changed the box twice, yet neither change may count as an edit; only the click that
  // follows does.
  EXPECT_FALSE(form->Modified());
  gui_test::Click(form->CheckBoxChiral);
  EXPECT_TRUE(form->Modified());
  TSimpleMolecule back;
  ASSERT_TRUE(MolfileToStructure(&back, form->Structure_MOL(), nullptr));
  EXPECT_EQ(back.Chiral(), 1);
  EXPECT_EQ(form->Structure_WMF(), 0);
}

TEST_F(EditorOuterTest, WritingJmeKeepsTheModifiedState) {
  Ethanol();
  const AnsiString jme = form->Structure_JME();
  // The setters in EditorTextTest clear this flag; the JME setter must leave it set.
  Canvas()->SetIsModified(true);
  form->SetStructure_JME(jme);
  EXPECT_EQ(Atoms(), 3u);
  EXPECT_TRUE(form->Modified());
}

class EditorRecordTest : public EditorOuterTest {
 public:
  void SetUp() override {
    EditorOuterTest::SetUp();
    file = dir / "five.sdf";
    // The form writes records back into its file, so the tests work on a copy. The text is also
    // kept in memory as the reference for byte comparisons. Should the source be missing, the text
    // is empty and the five-record assertion in the first record test fails.
    original = FirstRecords("/usr/share/RDKit/Data/NCI/first_200.props.sdf", 5);
    file_test::WriteBytes(file, original);
    form->SetFileName(file);
  }
  // Changes the record field as a user would, then runs the pending events so that the move is
  // complete before the caller checks it.
  void MoveTo(int32_t n) {
    form->rxSpinRecord->SetValue(n);
    gui_test::ProcessEvents();
  }
  // The atom count of record n as text, read from the untouched reference and not from the file on
  // disk. Records count from 1 and the vector from 0, so RecordOf(3) reads entry 2.
  std::vector<std::string> RecordOf(int n) {
    TSimpleMolecule m;
    EXPECT_TRUE(MolfileToStructure(&m, Records(original)[n - 1], nullptr));
    return {std::to_string(m.FAtom->NAtoms())};
  }
  TTempDir dir;
  std::string file, original;
};

TEST_F(EditorRecordTest, FileShowsRecordOneOfFive) {
  ASSERT_EQ(Records(original).size(), 5u);
  EXPECT_EQ(form->DataCount(), 5);
  EXPECT_EQ(form->CurrentRecord(), 1);
  EXPECT_TRUE(form->rxSpinRecord->Visible());
  EXPECT_EQ(form->rxSpinRecord->Value(), 1);
  EXPECT_EQ(std::to_string(Atoms()), RecordOf(1)[0]);
  EXPECT_FALSE(form->Modified());
}

TEST_F(EditorRecordTest, MovingUnmodifiedLoadsTheRecordWithoutWriting) {
  MoveTo(3);
  EXPECT_EQ(form->CurrentRecord(), 3);
  EXPECT_EQ(std::to_string(Atoms()), RecordOf(3)[0]);
  // The comparison covers the whole file, so even rewriting a record with an equal structure in
  // another layout would fail.
  EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(EditorRecordTest, MovingModifiedWritesTheRecordBackFirst) {
  const uint32_t before = Atoms();
  // Only the element of atom 1 changes, to nitrogen. The written record must therefore keep its
  // atom count and differ in the first atom.
  Mol().FAtom->SetNA(1, 7);
  Canvas()->SetIsModified(true);
  MoveTo(3);
  EXPECT_EQ(form->CurrentRecord(), 3);
  const std::vector<std::string> now = Records(ReadBytes(file)), was = Records(original);
  // Must stop the test on failure, because the loop below indexes five entries.
  ASSERT_EQ(now.size(), 5u);
  EXPECT_NE(now[0], was[0]);
  for (size_t k = 1; k < 5; k++) EXPECT_EQ(now[k], was[k]) << "record " << k + 1;
  TSimpleMolecule first;
  ASSERT_TRUE(MolfileToStructure(&first, now[0], nullptr));
  EXPECT_EQ(first.FAtom->NAtoms(), before);
  EXPECT_EQ(first.FAtom->NA(1), 7);
  // The record keeps its data items behind the new connection table.
  ASSERT_NE(DataItemsOf(was[0]), "");
  EXPECT_EQ(DataItemsOf(now[0]), DataItemsOf(was[0]));
}

TEST_F(EditorRecordTest, AFailedWriteBackShowsTheErrorAndKeepsTheEdits) {
  Mol().FAtom->SetNA(1, 7);
  Canvas()->SetIsModified(true);
  // A file that cannot be written even by root: a folder stands in its place.
  std::filesystem::rename(file, file + ".kept");
  std::filesystem::create_directory(file);
  // Leaving the modified record 1 needs a write, and the folder under the file's name makes that
  // write fail.
  MoveTo(3);
  // remove deletes a folder only when it is empty, so the test also fails if anything was put
  // inside. The real file must be back in place before its bytes are compared below.
  std::filesystem::remove(file);
  std::filesystem::rename(file + ".kept", file);
  EXPECT_EQ(Boxes(), (std::vector<AnsiString>{Format(GetResString(2565), AnsiString(file))}));
  EXPECT_EQ(form->CurrentRecord(), 1);
  // The field was set to 3 by MoveTo, so it has to be put back to the record that is still shown.
  EXPECT_EQ(form->rxSpinRecord->Value(), 1);
  EXPECT_EQ(Mol().FAtom->NA(1), 7);
  EXPECT_TRUE(form->Modified());
  EXPECT_EQ(ReadBytes(file), original);
}

TEST_F(EditorRecordTest, ABadFileShowsItsBoxAndEmptiesTheName) {
  const std::string bad = dir / "bad.xyz";
  file_test::WriteBytes(bad, "nothing\n");
  form->SetFileName(bad);
  EXPECT_EQ(Boxes(), (std::vector<AnsiString>{Format(GetResString(2564), AnsiString(bad))}));
  EXPECT_EQ(form->FileName(), "");
  // The name is gone, but the record count of the file opened before stays.
  EXPECT_EQ(form->DataCount(), 5);
}

TEST_F(EditorOuterTest, NewCountsARecordOnlyWhenAHandlerAgrees) {
  form->SetDatabaseCommunication(3, 2);
  // With no handler assigned, the click must leave the count at 3.
  gui_test::Click(form->BitNew);
  EXPECT_EQ(form->DataCount(), 3);
  TObject* sender = nullptr;
  form->OnNewClick = [&](TObject* s, bool& CanAdd) {
    sender = s;
    EXPECT_TRUE(CanAdd);
  };
  form->SetShowNew(true);
  Ethanol();
  // A modified drawing is on the canvas, so the later check shows that adding a record clears the
  // flag.
  Canvas()->SetIsModified(true);
  gui_test::Click(form->BitNew);
  EXPECT_EQ(sender, form);
  EXPECT_EQ(form->DataCount(), 4);
  // The new record goes to the end and becomes the current one: from record 2 of 3 to record 4 of
  // 4.
  EXPECT_EQ(form->CurrentRecord(), 4);
  EXPECT_FALSE(form->Modified());
  form->OnNewClick = [](TObject*, bool& CanAdd) { CanAdd = false; };
  gui_test::Click(form->BitNew);
  EXPECT_EQ(form->DataCount(), 4);
}

TEST_F(EditorOuterTest, RecordFieldWithoutAFileAsksTheCaller) {
  form->SetDatabaseCommunication(3, 1);
  std::vector<int32_t> asked;
  // The handler holds this by reference, so changing it later changes the reply without a new
  // handler.
  bool answer = false;
  form->OnRecordChange = [&](TObject* s, int32_t n, bool& CanChange) {
    EXPECT_EQ(s, form);
    asked.push_back(n);
    CanChange = answer;
  };
  form->rxSpinRecord->SetValue(2);
  EXPECT_EQ(form->CurrentRecord(), 1);
  answer = true;
  form->rxSpinRecord->SetValue(3);
  EXPECT_EQ(form->CurrentRecord(), 3);
  // One question per change. Another call, for instance while a refused value is put back, would
  // add an entry and fail here.
  EXPECT_EQ(asked, (std::vector<int32_t>{2, 3}));
}

TEST_F(EditorOuterTest, DeactivationRestoresTheSnapshotOnlyWhenAllowed) {
  Ethanol();
  form->MakeActive(false, false);
  form->SetCanDeactivate(true);
  // Activation takes the snapshot, so it has to come before the edit; atom 1 is still carbon in
  // it.
  form->MakeActive(true, false);
  Mol().FAtom->SetNA(1, 7);
  Canvas()->SetIsModified(true);
  form->MakeActive(false, true);
  EXPECT_FALSE(form->ActiveState());
  EXPECT_EQ(Mol().FAtom->NA(1), 6);
  EXPECT_FALSE(form->Modified());

  form->MakeActive(true, false);
  // The second round repeats the first with this one setting changed. The form still becomes
  // inactive, but the nitrogen and the modified flag stay.
  form->SetCanDeactivate(false);
  Mol().FAtom->SetNA(1, 7);
  Canvas()->SetIsModified(true);
  form->MakeActive(false, true);
  EXPECT_FALSE(form->ActiveState());
  EXPECT_EQ(Mol().FAtom->NA(1), 7);
  EXPECT_TRUE(form->Modified());
}

TEST_F(EditorOuterTest, CopyToClipboardLeavesTheTextOrTheWindowsFormats) {
  Ethanol();
  form->CopyToClipboard(tfMolfile);
  EXPECT_EQ(Clipboard()->FormatCount(), 1);
  EXPECT_EQ(Clipboard()->AsText(), form->Structure_MOL());
  form->CopyToClipboard(tfNone);
  EXPECT_GT(Clipboard()->FormatCount(), 1);
}

// Ethanol's molfile followed by a HIN molecule of one nitrogen: each reader finds its own.
TEST_F(EditorOuterTest, TextThatIsBothHinAndAMolfilePastesAsHin) {
  Ethanol();
  const AnsiString text = form->Structure_MOL() + "mol 1\natom 1 - N ** - 0 0 0 0 0\nendmol 1\n";
  TSimpleMolecule asMolfile, asHin;
  // These four assertions set up the conflict: the same text gives three atoms as a molfile and
  // one as HIN. The atom count after the paste then tells which reader was used.
  ASSERT_TRUE(MolfileToStructure(&asMolfile, text, nullptr));
  ASSERT_EQ(asMolfile.FAtom->NAtoms(), 3u);
  ASSERT_TRUE(HinToStructure(&asHin, text));
  ASSERT_EQ(asHin.FAtom->NAtoms(), 1u);
  Clipboard()->SetAsText(text);
  form->PasteFromClipboard();
  EXPECT_TRUE(Boxes().empty());
  ASSERT_EQ(Atoms(), 1u);
  EXPECT_EQ(Mol().FAtom->NA(1), 7);
  EXPECT_FALSE(form->Modified());
}

TEST_F(EditorOuterTest, SaveFileOnAnEmptyCanvasWritesNothing) {
  TTempDir dir;
  EXPECT_FALSE(form->SaveFile());
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(EditorOuterTest, OkWritesTheAutosaveThatF4LoadsBack) {
  Ethanol();
  bool ok = false;
  form->OnOKClick = [&](TObject* s) { ok = s == form; };
  gui_test::Click(form->BitOK);
  EXPECT_TRUE(ok);
  ASSERT_TRUE(FileExists(WritableProgramFileName("autosave.tpl")));
  // Empties the canvas so that the three atoms can come only from the autosave file.
  Canvas()->Clear();
  Key(VK_F4);
  EXPECT_EQ(Atoms(), 3u);
}

TEST_F(EditorOuterTest, OutsideReadsNeverCarryTheCompassAndLeaveIt) {
  form->ExecuteCommand(611, "Draw: ", nullptr, 0, 0, "Compass");
  ASSERT_TRUE(HasCompassAtom(Mol()));
  // Taken with the compass in place. Each way out below must give one atom, without the compass
  // points, and this count must be unchanged after all of them.
  const uint32_t onCanvas = Atoms();
  TSimpleMolecule read;
  read.VariantToMolecule(form->Molecule());
  EXPECT_EQ(read.FAtom->NAtoms(), 1u);
  EXPECT_FALSE(HasCompassAtom(read));
  TSimpleMolecule text;
  ASSERT_TRUE(MolfileToStructure(&text, form->Structure_MOL(), nullptr));
  EXPECT_EQ(text.FAtom->NAtoms(), 1u);
  form->CopyToClipboard(tfMolfile);
  TSimpleMolecule copied;
  ASSERT_TRUE(MolfileToStructure(&copied, Clipboard()->AsText(), nullptr));
  EXPECT_EQ(copied.FAtom->NAtoms(), 1u);
  TTempDir dir;
  ASSERT_TRUE(form->SaveAsFile(dir / "saved.tpl", BuiltInFormatName(bfTemplates)));
  auto* saved = new TStructureWindow(form);
  ASSERT_TRUE(saved->LoadStructure(dir / "saved.tpl", 1));
  EXPECT_EQ(saved->Molecule()->FAtom->NAtoms(), 1u);
  EXPECT_EQ(Atoms(), onCanvas);
  EXPECT_TRUE(form->CompassInstalled());
}

TEST_F(EditorOuterTest, GlossaryChoiceArmsItsTemplateScaledWithItsAnchor) {
  auto chosen = std::make_unique<TSimpleMolecule>();
  // Both bonds are 10 long, and the armed template must average 30, so the scale is three. The 2
  // and 1 passed below must arrive as CHA2 and CHB2.
  Fill(*chosen, {{6, 4, 0, 0}, {6, 4, 10, 0}, {8, 2, 20, 0}}, {{1, 2}, {2, 3}});
  form->GlossarySelection(nullptr, 2, 1, chosen->MoleculeToVariant());
  EXPECT_EQ(form->Selection().CommandNo, 799);
  EXPECT_EQ(form->Selection().CHA2, 2);
  EXPECT_EQ(form->Selection().CHB2, 1);
  EXPECT_NEAR(form->Selection().TempMol->AverageBondLength(), 30, 0.01);
  // No glossary library beside the test program: the command is off and calls nothing.
  EXPECT_FALSE(form->IsCommandEnabled(799));
  form->ShowGlossary();
  EXPECT_EQ(form->Selection().CommandNo, 799);
}

}  // namespace
