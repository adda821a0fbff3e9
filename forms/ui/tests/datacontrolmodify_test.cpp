// The data control between viewing and editing: what switching it changes, copying a value between
// two elements of a field, renumbering its atom assignment, and the change report when the focus
// leaves an edited element.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/tests/probefieldtest.h"
#include "platform/gui/buttons.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "records/singleentry.h"
#include "schema/fieldtypes.h"

using namespace gui_test;

namespace {

// Fixture that gives the single probe field the shape a test needs and puts elements over it on
// the shared form. Build rewrites the same field definition on each call, so with several elements
// in a test the probe describes the latest one built.
class DataControlModifyTest : public TProbeFieldTest<2> {
 protected:
  // FieldID 0 stands for the probe's own ID. Another ID places the element over a different field,
  // though the type and flag are still written to the probe. An element is 60 high, so one at the
  // default Top of 20 ends at 80 and tops of 90 and 160 stay clear of it.
  TDataControl* Build(int32_t Type, uint8_t TypeFlag = 0, int32_t FieldID = 0, int32_t Top = 20) {
    probe->FieldType = Type;
    probe->ArraySize = 0;
    probe->TypeFlag = TypeFlag;
    TSingleForm element;
    element.FFieldID = FieldID ? FieldID : probe->ThisID;
    element.FRealStyle = 2;
    element.X = 10;
    element.Y = Top;
    element.W = 200;
    element.H = 60;
    return new TDataControl(form, db, element);
  }
  // Takes the type from the probe at the moment of the call, so it follows the latest Build and
  // not a particular element.
  std::unique_ptr<TSingleEntry> Entry(bool IsAtomAssigned = false) {
    return std::make_unique<TSingleEntry>(probe, probe->FieldType, 0, false, IsAtomAssigned, nullptr);
  }
  // The element's assignment after showing a value assigned to Atoms.
  void Assign(TDataControl& element, const std::vector<uint16_t>& Atoms) {
    auto value = Entry(true);
    // The list is sized first because its positions run from 1 to the size, while the vector
    // counts from 0: {2, 5} puts 2 at position 1 and 5 at position 2.
    value->FAAss = std::make_unique<TListar>(static_cast<uint32_t>(Atoms.size()));
    for (size_t i = 0; i < Atoms.size(); ++i) value->FAAss->PutData(static_cast<uint32_t>(i + 1), Atoms[i]);
    element.SetData(value.get());
  }
  // A null list gives an empty vector just as an empty list does, so a comparison with {} accepts
  // either.
  static std::vector<uint16_t> Atoms(const TListar* List) {
    std::vector<uint16_t> atoms;
    for (uint32_t i = 1; List && i <= List->MaxIndex(); ++i) atoms.push_back(List->Data(i));
    return atoms;
  }
};

// Whether the value's control lets the user edit, by control.
bool Editable(TControl* control) {
  // Edits and memos are judged by ReadOnly and the structure window by EditEnable; the check box
  // and the date picker fall to the last line. A null control fails every cast and is dereferenced
  // there, so callers must pass a real one.
  if (auto* edit = dynamic_cast<TEdit*>(control)) return !edit->ReadOnly();
  if (auto* memo = dynamic_cast<TMemo*>(control)) return !memo->ReadOnly();
  if (auto* structure = dynamic_cast<TStructureWindow*>(control)) return structure->EditEnable();
  return control->Enabled();
}

struct TSwitchCase {
  const char* Name;
  int32_t Type;
};

class CanModifySwitches : public DataControlModifyTest, public testing::WithParamInterface<TSwitchCase> {};

TEST_P(CanModifySwitches, TheValuesControl) {
  TDataControl* element = Build(GetParam().Type);
  ASSERT_NE(element->MainControl(), nullptr);
  // Off comes first and on second, so whatever state the element starts in, at least one of the
  // two calls has to change it.
  element->SetCanModify(false);
  EXPECT_FALSE(element->CanModify());
  EXPECT_FALSE(Editable(element->MainControl()));
  element->SetCanModify(true);
  EXPECT_TRUE(element->CanModify());
  EXPECT_TRUE(Editable(element->MainControl()));
}

// The Name of a case becomes part of the test's name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(ByControl, CanModifySwitches,
                         testing::Values(TSwitchCase{"RealEdit", ftv::Real},
                                         TSwitchCase{"TextMemo", ftv::Text},
                                         TSwitchCase{"BooleanCheckBox", ftv::Boolean},
                                         TSwitchCase{"DatePicker", ftv::Date},
                                         TSwitchCase{"StructureWindow", ftv::Structure}),
                         [](const testing::TestParamInfo<TSwitchCase>& p) { return p.param.Name; });

TEST_F(DataControlModifyTest, TheCustomDialogButtonIsUsableExactlyWhileTheElementIsReadOnly) {
  // The buttons are looked up straight after construction, so the field must carry the dialog's
  // name before Build, which leaves that name alone.
  probe->FDialogDLLName = "dialogs.so";
  TDataControl* element = Build(ftv::Real, tfAtomAssigned);
  TSpeedButton *atom = nullptr, *custom = nullptr;
  // The buttons are told apart by Tag alone: zero is the atom button, any other value the custom
  // one. If several matched, the last would be kept.
  for (int32_t i = 0; i < element->ComponentCount(); ++i)
    if (auto* button = dynamic_cast<TSpeedButton*>(element->Components(i)))
      (button->Tag() != 0 ? custom : atom) = button;
  ASSERT_NE(atom, nullptr);
  ASSERT_NE(custom, nullptr);
  // The two buttons move in opposite directions: with false the atom button is disabled and the
  // custom one enabled, with true the reverse.
  for (bool value : {false, true}) {
    element->SetCanModify(value);
    EXPECT_EQ(atom->Enabled(), value);
    EXPECT_EQ(custom->Enabled(), !value);
  }
}

TEST_F(DataControlModifyTest, ReadOnlyElementsStayReadOnly) {
  // The molecular weight is computed, never typed.
  TDataControl* weight = Build(ftv::Real, 0, 3);
  // The element accepts the switch, yet its control stays read-only, so CanModify alone does not
  // tell whether the user can type.
  weight->SetCanModify(true);
  EXPECT_TRUE(weight->CanModify());
  EXPECT_FALSE(Editable(weight->MainControl()));
  // A record's sub-field shown alone.
  probe->ParentID = 99;
  // Here the element itself refuses the switch, and CanModify stays false. ParentID remains set on
  // the probe, so this part has to follow the one above.
  TDataControl* sub = Build(ftv::Real);
  sub->SetCanModify(true);
  EXPECT_FALSE(sub->CanModify());
  EXPECT_FALSE(Editable(sub->MainControl()));
}

TEST_F(DataControlModifyTest, CopyDataShowsTheOtherElementsValue) {
  TDataControl* first = Build(ftv::ANSIString);
  TDataControl* second = Build(ftv::ANSIString, 0, 0, 90);
  // The text goes straight into the control and no SetData is called, so CopyData has to pick up
  // what the first element shows at that moment.
  first->MainControl()->SetText("c1ccccc1");
  second->CopyData(first);
  EXPECT_EQ(second->MainControl()->Text(), "c1ccccc1");
  // An element of another field cannot take it.
  TDataControl* other = Build(ftv::ANSIString, 0, 1, 160);
  AnsiString message;
  // The answer is arranged before the call because the message box opens inside CopyData and would
  // otherwise wait for a user.
  AnswerNextMessageBox(mrOk, &message);
  other->CopyData(first);
  EXPECT_EQ(message, "Can not copy - different controls. Please contact with supplier.");
}

struct TRenumberCase {
  const char* Name;
  std::vector<uint16_t> Assigned;
  std::vector<uint16_t> NewNumbers;  // old atom k becomes NewNumbers[k - 1]; 0 deleted
  std::vector<uint16_t> Expected;
  // The expected return value: whether an atom was lost from the assignment, not whether it
  // changed.
  bool Dropped;
};

class RenumbersTheAssignment : public DataControlModifyTest,
                               public testing::WithParamInterface<TRenumberCase> {};

TEST_P(RenumbersTheAssignment, AfterAStructureEdit) {
  const TRenumberCase& c = GetParam();
  TDataControl* element = Build(ftv::Real, tfAtomAssigned);
  Assign(*element, c.Assigned);
  TListar enumerator(static_cast<uint32_t>(c.NewNumbers.size()));
  for (size_t i = 0; i < c.NewNumbers.size(); ++i)
    enumerator.PutData(static_cast<uint32_t>(i + 1), c.NewNumbers[i]);
  // The return value and the remaining atoms are checked separately, because an assignment can be
  // renumbered or even emptied while the call returns false.
  EXPECT_EQ(element->CorrectAtomAssignment(&enumerator), c.Dropped);
  EXPECT_EQ(Atoms(element->AtomData()), c.Expected);
}

// The order of the assignment is kept, not sorted. In the first case atom 1 becomes 2 and atom 3
// becomes 1, giving {2, 1}. In the second, atom 2 maps to 0 and is dropped. In the third, atom 4
// lies past a table of two entries and is dropped, while atom 1 becomes 3. An empty table clears
// the list but does not count as dropping.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenumbersTheAssignment,
    testing::Values(TRenumberCase{"Renumbered", {1, 3}, {2, 5, 1}, {2, 1}, false},
                    TRenumberCase{"DeletedAtomDropped", {1, 2, 3}, {2, 0, 1}, {2, 1}, true},
                    TRenumberCase{"AtomBeyondTheTableDropped", {4, 1}, {3, 2}, {3}, true},
                    TRenumberCase{"EmptyTableEmptiesTheAssignment", {1, 2}, {}, {}, false}),
    [](const testing::TestParamInfo<TRenumberCase>& p) { return p.param.Name; });

TEST_F(DataControlModifyTest, NoTableOrNoAssignmentChangesNothing) {
  TDataControl* assigned = Build(ftv::Real, tfAtomAssigned);
  Assign(*assigned, {1, 2});
  EXPECT_FALSE(assigned->CorrectAtomAssignment(nullptr));
  EXPECT_EQ(Atoms(assigned->AtomData()), (std::vector<uint16_t>{1, 2}));
  // Built without the atom flag and never given a value, so there is a table but no assignment to
  // apply it to.
  TDataControl* plain = Build(ftv::Real);
  TListar enumerator(1);
  EXPECT_FALSE(plain->CorrectAtomAssignment(&enumerator));
}

// Leaving an edited element reports it once; leaving it unedited, or moving inside it, does not.
TEST_F(DataControlModifyTest, LeavingAnEditedElementReportsTheChange) {
  // The form has to be visible before its controls can take the focus.
  form->Show();
  TDataControl* element = Build(ftv::Real);
  TDataControl* next = Build(ftv::Integer, 0, 0, 90);
  std::vector<TObject*> reports;
  element->OnChange = [&](TObject* Sender) { reports.push_back(Sender); };
  ProcessEvents();
  auto* edit = dynamic_cast<TEdit*>(element->MainControl());
  auto* other = dynamic_cast<TEdit*>(next->MainControl());
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(other, nullptr);
  edit->SetFocus();
  ProcessEvents();
  // The first round enters and leaves without typing, which must report nothing; the same moves
  // after typing must report once. Events are processed after each move so that the focus handling
  // has run before the check.
  other->SetFocus();
  ProcessEvents();
  EXPECT_TRUE(reports.empty());
  edit->SetFocus();
  ProcessEvents();
  TypeText(edit, "12.5");
  other->SetFocus();
  ProcessEvents();
  ASSERT_EQ(reports.size(), 1u);
  // The sender is the data control, not the edit inside it.
  EXPECT_EQ(reports[0], element);
}

// The form's structure control lights the atoms of the element the focus is in, and only then.
TEST_F(DataControlModifyTest, TheFocusedElementsAtomsLightOnTheStructure) {
  form->Show();
  TDataControl* holder = Build(ftv::Structure, 0, 0, 160);
  auto* structure = dynamic_cast<THighlightStructure*>(holder->MainControl());
  ASSERT_NE(structure, nullptr);
  TDataControl* element = Build(ftv::Real, tfAtomAssigned);
  TDataControl* next = Build(ftv::Integer, 0, 0, 90);
  Assign(*element, {2, 5});
  // Connecting comes before the focus enters the edit, since entering is what sends atoms 2 and 5
  // to the structure.
  element->SetStructureConnected(structure);
  ProcessEvents();
  dynamic_cast<TEdit*>(element->MainControl())->SetFocus();
  ProcessEvents();
  EXPECT_EQ(Atoms(&structure->Highlight()), (std::vector<uint16_t>{2, 5}));
  dynamic_cast<TEdit*>(next->MainControl())->SetFocus();
  ProcessEvents();
  // The next element has no atoms of its own, so moving there must clear the highlight, not leave
  // the old atoms lit.
  EXPECT_EQ(structure->Highlight().MaxIndex(), 0u);
}

TEST_F(DataControlModifyTest, TheStructureControlTakesTheTitleAndTellsOfAnEditedMolecule) {
  TDataControl* holder = Build(ftv::Structure);
  auto* structure = dynamic_cast<THighlightStructure*>(holder->MainControl());
  ASSERT_NE(structure, nullptr);
  holder->SetGetTitle([] { return AnsiString("Aspirin"); });
  // The callback is tested before it is called, so an unset one fails the test here instead of
  // breaking the call below.
  ASSERT_TRUE(static_cast<bool>(structure->GetTitle));
  EXPECT_EQ(structure->GetTitle(), "Aspirin");
  // No molecule has been edited here, so the structure element answers false, as does an element
  // that holds no structure at all.
  EXPECT_FALSE(holder->InChIrequired());
  EXPECT_FALSE(Build(ftv::Real)->InChIrequired());
}

}  // namespace
