/*
 * Checks a paste window lying over a structure window: how it opens, which events add its
 * structure to the target, and how it is freed. The fixture shows a target with the 14 atoms of
 * caffeine, and OpenPaste puts the 3 atoms of ethanol over it, so a count of 17 means added, 14
 * means dropped and 3 means replaced. Atom counts are often read before ProcessEvents and the
 * closing after it, because the paste window is freed by a posted message. Where the order of
 * freeing matters, a TFreeWatch component listens for it.
 */
#include "editor/ui/tests/uitest.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"

using namespace gui_test;

namespace {

// A target window showing caffeine with a paste window of ethanol over it, moved away from the
// corner.
class PasteTest : public StructureWindowTest {
 protected:
  void SetUp() override {
    StructureWindowTest::SetUp();
    target = MakeWindow(10, 10, 400, 300);
    caffeine = Caffeine();
    target->ReadMolecule(caffeine.get());
    form->Show();
    ProcessEvents();
    target->OnModify = [this](TObject*) { ++modifies; };
  }
  TStructureWindow* OpenPaste() {
    auto ethanol = Ethanol();
    auto* paste = target->OpenPasteWindow(*ethanol);
    // The bounds are in the target's client area and fit inside its 400 by 300: the right edge is
    // at 330 and the bottom at 240.
    paste->SetBounds(150, 90, 180, 150);
    return paste;
  }
  uint32_t TargetAtoms() { return target->Mol().FAtom->NAtoms(); }

  TProbeStructureWindow* target = nullptr;
  std::unique_ptr<TSimpleMolecule> caffeine;
  int modifies = 0;
};

TEST_F(PasteTest, OpensAsAMovableFocusedWindowOverTheTarget) {
  auto* paste = OpenPaste();
  EXPECT_EQ(paste->Parent(), target);
  EXPECT_EQ(paste->PasteTarget(), target);
  EXPECT_TRUE(target->HasPasteWindow());
  EXPECT_TRUE(paste->Focused());
  EXPECT_TRUE(paste->Size_and_Move());
  EXPECT_FALSE(paste->EditEnable());
  EXPECT_TRUE(paste->AutoFontScale());
  EXPECT_EQ(paste->MinSizeToShowHint(), 20);
  EXPECT_EQ(paste->SizeDataHint(), 0);
  EXPECT_EQ(TProbeStructureWindow::MolOf(*paste).FAtom->NAtoms(), 3u);
}

TEST_F(PasteTest, InsertAddsTheStructureWhereThePasteWindowLies) {
  auto* paste = OpenPaste();
  ProcessEvents();  // the paste window fits its structure
  // Going through screen coordinates gives the paste window's client corner in the target's
  // coordinates. An atom at (20, 30) in the paste window is then expected at that corner plus (20,
  // 30).
  const TPoint origin = target->ScreenToClient(paste->ClientToScreen(Point(0, 0)));
  std::vector<TPoint> expected, added;
  for (uint32_t a = 1; a <= 3; a++)
    expected.push_back({TProbeStructureWindow::AtomPointOf(*paste, a).X + origin.X,
                        TProbeStructureWindow::AtomPointOf(*paste, a).Y + origin.Y});
  // The target is fitted again at its next paint: its atoms are read as the change is reported.
  target->OnModify = [&](TObject*) {
    // Caffeine holds atoms 1 to 14, so the added ones start at 15. This handler replaces the one
    // from SetUp and captures locals by reference, so it must not be called after the test body
    // ends.
    for (uint32_t a = 15; a <= TargetAtoms(); a++) added.push_back(target->AtomPoint(a));
  };
  PressKey(paste, VK_INSERT);
  EXPECT_EQ(TargetAtoms(), 17u);
  EXPECT_EQ(added, expected);
  EXPECT_TRUE(target->IsModified());
  ProcessEvents();
  EXPECT_EQ(target->ControlCount(), 0);
  EXPECT_FALSE(target->HasPasteWindow());
  EXPECT_TRUE(target->Focused());
}

struct KeyCase {
  const char* Name;
  uint16_t Key;
  TShiftState Shift;
  uint32_t Atoms;  // in the target afterwards
  // Closed decides two checks: a closed paste window leaves the target without child controls and
  // its OnKeysDown uncalled, while an open one remains the single child and has passed the key on
  // once.
  bool Modified, Closed;
};

class PasteKeys : public PasteTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(PasteKeys, ActOnlyWithoutModifiers) {
  const KeyCase& c = GetParam();
  auto* paste = OpenPaste();
  int otherKeys = 0;
  paste->OnKeysDown = [&](TObject*, uint16_t&, TShiftState) { ++otherKeys; };
  PressKey(paste, c.Key, c.Shift);
  ProcessEvents();
  EXPECT_EQ(TargetAtoms(), c.Atoms);
  EXPECT_EQ(target->IsModified(), c.Modified);
  EXPECT_EQ(target->ControlCount(), c.Closed ? 0 : 1);
  EXPECT_EQ(otherKeys, c.Closed ? 0 : 1);
}

// Space leaves ethanol's 3 atoms alone in the target, and Delete closes without touching the 14 of
// caffeine. Insert with Shift counts as an ordinary key.
INSTANTIATE_TEST_SUITE_P(StructureWindow, PasteKeys,
                         testing::Values(KeyCase{"Space", VK_SPACE, {}, 3, true, true},
                                         KeyCase{"Delete", VK_DELETE, {}, 14, false, true},
                                         KeyCase{"ShiftInsert", VK_INSERT, {ssShift}, 14, false, false},
                                         KeyCase{"OtherKey", 'A', {}, 14, false, false}),
                         [](const testing::TestParamInfo<KeyCase>& tc) {
                           return std::string(tc.param.Name);
                         });

TEST_F(PasteTest, LosingTheFocusToAThirdWindowAddsTheStructure) {
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 320, 100, 24);
  OpenPaste();
  edit->SetFocus();
  // Checked before any events are processed: the structure is added during the focus change
  // itself, and the closing follows later.
  EXPECT_EQ(TargetAtoms(), 17u);
  EXPECT_TRUE(target->IsModified());
  ProcessEvents();
  EXPECT_EQ(target->ControlCount(), 0);
  EXPECT_TRUE(edit->Focused());
}

// Hears which paste windows are freed, in order.
class TFreeWatch : public TComponent {
 public:
  TFreeWatch() : TComponent(nullptr) {}
  void Watch(TComponent* c) { c->FreeNotification(this); }
  std::vector<TComponent*> Freed;

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    // Notification also reports insertions, so other operations must be filtered out or they would
    // count as freed windows.
    if (operation == opRemove) Freed.push_back(component);
    TComponent::Notification(component, operation);
  }
};

TEST_F(PasteTest, CloseFreesEveryPasteWindowOnceLastFirst) {
  TFreeWatch watch;
  int changes = 0;
  // Set before the first window opens, so the single change expected below covers both openings
  // and the close.
  target->OnPasteLoadChange = [&](TObject*) { ++changes; };
  auto* first = OpenPaste();
  watch.Watch(first);
  // Opening the second moves the focus: the first adds its structure and asks to be freed.
  auto* second = OpenPaste();
  watch.Watch(second);
  EXPECT_EQ(TargetAtoms(), 17u);
  target->ClosePasteWindow();
  // Comparing the whole list checks the order and also that neither window is reported twice.
  EXPECT_EQ(watch.Freed, (std::vector<TComponent*>{second, first}));
  // 14 atoms plus 3 from the first window, added on losing the focus, plus 3 from the second,
  // added by the close.
  EXPECT_EQ(TargetAtoms(), 20u);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(target->ControlCount(), 0);
  EXPECT_FALSE(target->HasPasteWindow());
  // The free messages posted for both are still queued: they find nothing to free.
  ProcessEvents();
  EXPECT_EQ(watch.Freed.size(), 2u);
}

TEST_F(PasteTest, CloseOnAHiddenTargetFreesLastToFirst) {
  // With the form hidden, opening another paste window does not make the previous one add its
  // structure, so three pile up and the target stays at 14 atoms.
  form->Hide();
  TFreeWatch watch;
  std::vector<TComponent*> opened;
  for (int i = 0; i < 3; i++) {
    // Inserting at the front keeps the list last to first, the order expected of the freeing, and
    // makes front() the window just opened.
    opened.insert(opened.begin(), OpenPaste());
    watch.Watch(opened.front());
  }
  target->ClosePasteWindow();
  EXPECT_EQ(watch.Freed, opened);
  EXPECT_EQ(TargetAtoms(), 14u);
}

}  // namespace
