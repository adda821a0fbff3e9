/*
 * Checks the structure control in two settings: as a view that lights atoms, tested by comparing
 * pixels of painted images, and as the way into the shared structure editor. For the second, a
 * script is queued and runs inside the modal dialog, and the control takes the result over when
 * the dialog closes or moves to another record. Callbacks count and record what the control
 * reports to its host. A small host class answers the editor's requests to query, move and append,
 * so the whole exchange can be compared at the end.
 */
#include "forms/ui/highlightstructure.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "editor/ui/implpomekinternal.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structed.h"
#include "formats/molfiletext.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "molecule/atomarray.h"
#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

using namespace gui_test;

// Screenshots go to ZARN_SCREENSHOT_DIR, else the temporary folder.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

std::vector<uint16_t> Values(const TListar& list) {
  std::vector<uint16_t> out;
  // The list is numbered from 1 and MaxIndex() is its last entry, so an empty list gives an empty
  // vector.
  for (uint32_t i = 1; i <= list.MaxIndex(); ++i) out.push_back(list.GetData(i));
  return out;
}

std::unique_ptr<TListar> MakeList(const std::vector<uint16_t>& values) {
  auto list = std::make_unique<TListar>(static_cast<uint32_t>(values.size()));
  for (size_t i = 0; i < values.size(); ++i) list->PutData(static_cast<uint32_t>(i + 1), values[i]);
  return list;
}

class HighlightStructure : public testing::Test {
 protected:
  void SetUp() override {
    form = CreateForm<TForm>(Application);
    form->SetBounds(20, 20, 420, 340);
    window = new THighlightStructure(form);
    window->SetParent(form);
    window->SetBounds(10, 10, 400, 320);
    std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/../../../../editor/ui/tests/data/caffeine.mol");
    std::stringstream text;
    text << in.rdbuf();
    TSimpleMolecule caffeine;
    ASSERT_TRUE(MolfileToStructure(&caffeine, text.str(), nullptr));
    window->ReadMolecule(&caffeine);
    form->Show();
    ProcessEvents();
    Grab(window);  // the first paint fits the structure
  }
  // The control was created with the form as its owner, so deleting the form deletes it too.
  void TearDown() override { delete form; }

  TPoint AtomAt(uint32_t n) const {
    const TEditedMolecule& m = *window->Molecule();
    // The coordinates fit the window after the first paint has scaled the structure, which is why
    // SetUp paints once before a test asks for a position.
    return {TSimpleMolecule::XRoundForDC(m.FAtom->RX(n)), TSimpleMolecule::YRoundForDC(m.FAtom->RY(n))};
  }
  // A pixel inside atom n's box, off its label.
  QRgb BoxPixel(const QImage& image, uint32_t n) const {
    const TPoint p = AtomAt(n);
    const int s = window->Molecule()->FontBoxSize();
    // Takes the pixel one step inside the upper left corner of the box. With an atom at 100, 80
    // and a box size of 6 this is 95, 75.
    return image.pixel(p.X - s + 1, p.Y - s + 1);
  }

  TForm* form = nullptr;
  THighlightStructure* window = nullptr;
};

TEST_F(HighlightStructure, ClickingAnAtomTogglesItAndReportsTheList) {
  std::vector<std::vector<uint16_t>> reported;
  window->NewSelection = [&](TObject*, const TListar* list) { reported.push_back(Values(*list)); };
  const TPoint at = AtomAt(5);
  // The first click adds atom 5 and the second removes it, so the callback gets a list with 5 and
  // then an empty one.
  for (int i = 0; i < 2; ++i) {
    MouseMove(window, at.X, at.Y);
    MouseDown(window, at.X, at.Y);
    MouseUp(window, at.X, at.Y);
    ProcessEvents();
  }
  EXPECT_EQ(reported, (std::vector<std::vector<uint16_t>>{{5}, {}}));
  EXPECT_EQ(window->Highlight().MaxIndex(), 0u);
}

TEST_F(HighlightStructure, SelectedRowLightsItsAtomsYellow) {
  const QImage plain = Grab(window);
  // The list is destroyed at the end of this statement, so the painting below must not depend on
  // the pointer that was passed.
  window->ReadAssignment(nullptr, MakeList({2, 7}).get());
  const QImage lit = Grab(window);
  // The mask removes the alpha byte, so that just red, green and blue are compared.
  for (uint32_t n : {2u, 7u}) EXPECT_EQ(BoxPixel(lit, n) & 0xFFFFFF, 0xFFFF00u) << "atom " << n;
  EXPECT_EQ(BoxPixel(lit, 3), BoxPixel(plain, 3)) << "atom 3 is not lit";
  EXPECT_TRUE(GrabToPng(window, ShotPath("highlightstructure.png")));

  window->SetAtomShowNumber(7);
  EXPECT_EQ(BoxPixel(Grab(window), 7) & 0xFFFFFF, 0xFF0000u) << "the shown atom is red";

  window->ReadAssignment(nullptr, MakeList({0, 99}).get());
  // The whole image is compared, so the red of atom 7 has to be gone as well, not just the yellow.
  EXPECT_EQ(Grab(window), plain) << "entries 0 and beyond the atoms draw nothing";
  window->ReadAssignment(nullptr, nullptr);
  EXPECT_EQ(window->Highlight().MaxIndex(), 0u);
}

TEST_F(HighlightStructure, DoubleClickOnAReadOnlyStructureAsksForASearch) {
  TMainWindowDouble main;
  RegisterMainWindowServices(&main);
  window->SetEditEnable(false);
  DblClick(window, 5, 5);
  // Done before the ASSERT, which may leave the test at once, so that the services do not keep a
  // pointer to the local object.
  RegisterMainWindowServices(nullptr);
  ASSERT_EQ(main.Posted.size(), 1u);
  EXPECT_EQ(main.Posted[0].Msg, WM_SEARCHSTRUCTURE);
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(main.Posted[0].WParam)), window);
}

TEST(AtomsRenumbered, ComparesTheAtomsKeptWithTheirFormerNumbers) {
  struct Case {
    const char* name;
    uint32_t oldCount;
    // Each entry is the number the atom had before the edit, with 0 for a new atom. With the last
    // of ten deleted, the nine left keep their places, yet the result is true because fewer atoms
    // remain than before.
    std::vector<uint16_t> enumerators;  // the atoms after the edit
    bool renumbered;
  } cases[] = {{"unchanged", 3, {1, 2, 3}, false},
               {"atom added at the end", 3, {1, 2, 3, 0}, false},
               {"last of ten deleted", 10, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
               {"swapped", 3, {2, 1, 3}, true},
               {"no atoms before", 0, {0, 0}, false}};
  for (const Case& c : cases) {
    TSimpleMolecule m;
    for (uint16_t e : c.enumerators) {
      const uint32_t n = m.FAtom->NAtoms() + 1;
      m.FAtom->ReDim(n);
      m.FAtom->SetAEnumerator(n, e);
    }
    EXPECT_EQ(AtomsRenumbered(c.oldCount, *m.FAtom), c.renumbered) << c.name;
  }
}

// A carbon chain of n atoms.
std::unique_ptr<TSimpleMolecule> Chain(int n) {
  std::vector<AtomSpec> atoms;
  std::vector<BondSpec> bonds;
  for (int i = 1; i <= n; ++i) {
    // The height alternates, so the chain zigzags through 1,1 then 2,0 then 3,1. A count of 0
    // gives a molecule without atoms, which the edit test uses.
    atoms.push_back({6, 4, static_cast<float>(i), static_cast<float>(i % 2)});
    if (i > 1) bonds.push_back({i - 1, i});
  }
  auto m = std::make_unique<TSimpleMolecule>();
  FillFrom(*m, atoms, bonds);
  return m;
}

// A document window's part as host of the structure control: a few records, the current one
// shown in the control, moved through and appended to on the editor's requests.
class TRecordHost {
 public:
  explicit TRecordHost(THighlightStructure& Window) : FWindow(Window) {
    // The callbacks hold a pointer to this host, so the editor must not be opened from the control
    // once the host is gone.
    Window.SpecialCommand = [this](TObject*, int32_t& WParam, int32_t& LParam) {
      return Answer(WParam, LParam);
    };
    Window.GetTitle = [this] { return "Record " + IntToStr(Current); };
  }
  void Add(std::unique_ptr<TSimpleMolecule> Molecule) { Records.push_back(std::move(Molecule)); }
  void Show(int32_t Record) {
    Current = Record;
    // Records are numbered from 1 and stored from 0.
    FWindow.ReadMolecule(Records[static_cast<size_t>(Record - 1)].get());
  }

  std::vector<std::unique_ptr<TSimpleMolecule>> Records;
  int32_t Current = 0;
  bool CanNavigate = true;
  std::vector<std::pair<int32_t, int32_t>> Requests;

 private:
  int32_t Answer(int32_t& WParam, int32_t& LParam) {
    // Logged before the switch, because the query overwrites both parameters with its answer. The
    // log therefore shows what was asked, such as the query with 0.
    Requests.emplace_back(WParam, LParam);
    const auto count = static_cast<int32_t>(Records.size());
    switch (WParam) {
      case scNavigationQuery:
        if (!CanNavigate) return 0;
        // The answer goes back through the two references: the number of records, which becomes
        // the maximum of the spin box, and the current record.
        WParam = count;
        LParam = Current;
        return 1;
      case scMoveRecord:
        if (LParam < 1 || LParam > count) return 0;
        Show(LParam);
        return 1;
      case scAppendRecord: {
        auto added = std::make_unique<TSimpleMolecule>();
        added->MoleculeCopy(FWindow.Molecule());
        Records.push_back(std::move(added));
        // The count was read before the record was added, so with three records the new one is
        // number 4. The control is not loaded again, since the record is a copy of the molecule it
        // already holds.
        Current = count + 1;
        return 1;
      }
      default:
        return 0;
    }
  }
  THighlightStructure& FWindow;
};

// The control with the shared editor dialog; scripts run while the dialog is shown.
class StructureEditing : public testing::Test {
 protected:
  void SetUp() override {
    CreateFormSEDialog();
    ASSERT_NE(FormSEDialog, nullptr);
    form = CreateForm<TForm>(Application);
    window = new THighlightStructure(form);
    window->SetParent(form);
    window->SetBounds(0, 0, 300, 200);
    window->OnModify = [this](TObject*) { modifies++; };
  }
  void TearDown() override {
    delete form;
    delete FormSEDialog;
  }
  TStructureEditorForm* SE() const { return FormSEDialog->SEActive->SE; }
  TEditedMolecule& EditorMolecule() const { return *SE()->StructureWindow1->Molecule(); }
  void EditWith(const std::function<void()>& Script) {
    // The script has to be queued first, because EditStructure returns when the dialog is closed.
    // A script must therefore end by closing it, with OK or Cancel.
    OnNextModal([Script](TForm*) {
      ProcessEvents();
      Script();
    });
    window->EditStructure(window);
  }

  TForm* form = nullptr;
  THighlightStructure* window = nullptr;
  int modifies = 0;
  // Declared before the scope object, which is initialised from it; members are set up in the
  // order of declaration.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter boxScope{boxes};
};

TEST_F(StructureEditing, AnEditTakenOverTellsWhetherTheAtomsWereRenumbered) {
  struct Case {
    const char* name;
    int atomsBefore;
    std::function<void(TEditedMolecule&)> edit;
    bool renumbered;
  } cases[] = {
      {"last of ten deleted", 10, [](TEditedMolecule& m) { m.DeleteAtom(10); }, true},
      {"a middle atom deleted", 10, [](TEditedMolecule& m) { m.DeleteAtom(4); }, true},
      {"an atom added", 10, [](TEditedMolecule& m) { m.AddAtom(7, 0, 20, 20); }, false},
      {"nothing before", 0, [](TEditedMolecule& m) { m.AddAtom(6, 0, 1, 1); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window->ReadMolecule(Chain(c.atomsBefore).get());
    window->SetIsModified(false);
    modifies = 0;
    int asked = 0;
    window->EnumeratorChanged = [&](TObject* Sender) {
      EXPECT_EQ(Sender, window);
      asked++;
      return true;  // assigned atoms were lost
    };
    uint32_t edited = 0;
    EditWith([&] {
      c.edit(EditorMolecule());
      edited = EditorMolecule().FAtom->NAtoms();
      // The edit goes straight to the molecule, past the editor's own commands, so the dialog has
      // to be told. Without the flag, OK would leave the control as it was.
      FormSEDialog->SetModified(true);
      Click(SE()->BitOK);
    });
    EXPECT_EQ(window->Molecule()->FAtom->NAtoms(), edited);
    EXPECT_TRUE(window->inChIRequired());
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(modifies, 1);
    // The host is asked about lost assignments just when former atoms were renumbered. An atom
    // added at the end, or a structure that was empty before, raises no question.
    EXPECT_EQ(asked, c.renumbered ? 1 : 0);
  }
  const std::vector<TMessageBoxRequest> shown = boxes->Requests();
  // The requests add up over the four cases. Two of them renumber atoms, and the callback returns
  // true, so there are two messages.
  ASSERT_EQ(shown.size(), 2u);
  for (const TMessageBoxRequest& box : shown) EXPECT_EQ(box.Text, StrAssignmentTruncated);
}

TEST_F(StructureEditing, NoMessageWhenTheHostKeptEveryAssignedAtom) {
  window->ReadMolecule(Chain(10).get());
  window->EnumeratorChanged = [](TObject*) { return false; };
  EditWith([&] {
    EditorMolecule().DeleteAtom(10);
    FormSEDialog->SetModified(true);
    Click(SE()->BitOK);
  });
  EXPECT_EQ(window->Molecule()->FAtom->NAtoms(), 9u);
  EXPECT_TRUE(boxes->Requests().empty());
}

TEST_F(StructureEditing, CancelOrAnUnmodifiedEditorLeavesTheMolecule) {
  window->ReadMolecule(Chain(5).get());
  for (bool ok : {false, true}) {
    EditWith([&] {
      EditorMolecule().DeleteAtom(5);
      // The first round cancels a modified editor and the second confirms one that is not flagged
      // as modified. Both must leave the five atoms.
      if (!ok) FormSEDialog->SetModified(true);
      Click(ok ? SE()->BitOK : SE()->BitCancel);
    });
    EXPECT_EQ(window->Molecule()->FAtom->NAtoms(), 5u) << (ok ? "OK unmodified" : "Cancel");
  }
  EXPECT_FALSE(window->inChIRequired());
  EXPECT_EQ(modifies, 0);
}

TEST_F(StructureEditing, TheEditorMovesThroughTheHostsRecordsAndAppends) {
  TRecordHost host(*window);
  host.Add(Chain(3));
  host.Add(Chain(4));
  host.Add(Chain(5));
  host.Show(1);
  EditWith([&] {
    EXPECT_EQ(FormSEDialog->Caption(), "Record 1");
    EXPECT_TRUE(FormSEDialog->IsQuery());
    EXPECT_TRUE(SE()->rxSpinRecord->Enabled());
    EXPECT_EQ(SE()->rxSpinRecord->MaxValue(), 3);
    EXPECT_TRUE(SE()->BitNew->Visible());
    // An edit made before moving is taken over into the record it was made on.
    EditorMolecule().DeleteAtom(3);
    FormSEDialog->SetModified(true);
    // Moving first hands the pending edit to the control, which reports it, and then asks the host
    // for record 3. Its answer reloads the control, and the dialog shows the new record without
    // the modified flag.
    SE()->rxSpinRecord->SetValue(3);
    EXPECT_EQ(FormSEDialog->Caption(), "Record 3");
    EXPECT_EQ(EditorMolecule().FAtom->NAtoms(), 5u) << "the dialog shows the record moved to";
    EXPECT_FALSE(FormSEDialog->Modified());
    // New appends a record holding the edit, without reporting it as an edit of the shown one.
    EditorMolecule().AddAtom(8, 0, 10, 10);
    FormSEDialog->SetModified(true);
    Click(SE()->BitNew);
    EXPECT_EQ(FormSEDialog->Caption(), "Record 4");
    Click(SE()->BitCancel);
  });
  EXPECT_EQ(host.Requests, (std::vector<std::pair<int32_t, int32_t>>{
                               {scNavigationQuery, 0}, {scMoveRecord, 3}, {scAppendRecord, 0}}));
  ASSERT_EQ(host.Records.size(), 4u);
  // The five atoms of record 3 plus the one added in the editor make six, and the last is the
  // oxygen, atomic number 8.
  EXPECT_EQ(host.Records[3]->FAtom->NAtoms(), 6u);
  EXPECT_EQ(host.Records[3]->FAtom->NA(6), 8);
  EXPECT_EQ(modifies, 1) << "only the edit taken over before moving is reported";
}

TEST_F(StructureEditing, AHostThatCannotNavigateGetsNoRecordButtons) {
  TRecordHost host(*window);
  host.Add(Chain(3));
  host.Add(Chain(4));
  host.Show(2);
  host.CanNavigate = false;
  EditWith([&] {
    EXPECT_EQ(FormSEDialog->Caption(), "Record 2");
    EXPECT_FALSE(SE()->rxSpinRecord->Enabled());
    EXPECT_FALSE(SE()->BitNew->Visible());
    Click(SE()->BitCancel);
  });
  // The refused query is the one request made. The title comes through a separate callback, so the
  // caption still names the record.
  EXPECT_EQ(host.Requests, (std::vector<std::pair<int32_t, int32_t>>{{scNavigationQuery, 0}}));
}

TEST_F(StructureEditing, TheEditorOpensOnADoubleClickOnlyWhenEditingIsEnabled) {
  TMainWindowDouble main;
  RegisterMainWindowServices(&main);
  window->ReadMolecule(Chain(2).get());
  form->Show();
  ProcessEvents();
  TForm* opened = nullptr;
  OnNextModal([&](TForm* modal) {
    opened = modal;
    Click(SE()->BitCancel);
  });
  DblClick(window, 5, 5);
  EXPECT_EQ(opened, FormSEDialog);
  // With editing enabled the double click opens the dialog and posts no search request, unlike the
  // read-only case above.
  EXPECT_TRUE(main.Posted.empty());

  window->SetEditEnable(false);
  window->EditStructure(window);  // nothing opens: a modal would wait for a script
  RegisterMainWindowServices(nullptr);
}

TEST_F(StructureEditing, TheSyncMessageShowsTheControlsRecordInTheDialog) {
  TRecordHost host(*window);
  host.Add(Chain(7));
  host.Show(1);
  // The message fills the shared dialog without running it as a modal, so no script is queued
  // here.
  EXPECT_EQ(window->Perform(WM_SYNCSTRUCTUREEDITOR), 0);
  EXPECT_EQ(FormSEDialog->Caption(), "Record 1");
  EXPECT_EQ(EditorMolecule().FAtom->NAtoms(), 7u);
}

}  // namespace
