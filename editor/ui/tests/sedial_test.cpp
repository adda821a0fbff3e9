// The host panel and the structure editor dialog: the panel passes the editor through, the dialog
// relays OK, Cancel, record navigation and New to its caller and is cleared for the next one.
#include "editor/ui/sedial.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "editor/ui/pomekinternal.h"
#include "editor/ui/runlabel.h"
#include "editor/ui/structed.h"
#include "editor/ui/tests/uitest.h"
#include "formats/molfiletext.h"
#include "molecule/tests/molbuilder.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/invalidcast.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/variant.h"

using namespace gui_test;

namespace {

// Three atoms, two carbons and an oxygen, so a count of 3 tells a loaded structure from a cleared
// one.
Variant EthanolVariant() {
  TSimpleMolecule m;
  Fill(m, {{6, 4, 0, 0}, {6, 4, 26, 15}, {8, 2, 52, 0}}, {{1, 2}, {2, 3}});
  return m.MoleculeToVariant();
}

uint32_t AtomsOf(const Variant& v) {
  // Reads the variant into a scratch molecule, so the check goes through the same conversion a
  // caller would use.
  TSimpleMolecule m;
  m.VariantToMolecule(v);
  return m.FAtom->NAtoms();
}

TEST(HostPanel, AnOwnerThatIsNoWindowedControlIsRefusedAndNothingIsMade) {
  TComponent owner(nullptr);
  EXPECT_THROW(new TSEClassInternal(&owner), EInvalidCast);
  // The cast has to fail before anything is attached to the owner; otherwise a half-made panel
  // would stay among its components.
  EXPECT_EQ(owner.ComponentCount(), 0);
}

TEST(HostPanel, HoldsTheEditorBorderlessFillingThePanel) {
  std::unique_ptr<TForm> form(CreateForm<TForm>(Application));
  form->SetClientWidth(640);
  form->SetClientHeight(480);
  auto* panel = new TSEClassInternal(form.get());
  EXPECT_EQ(panel->Parent(), form.get());
  panel->SetBounds(10, 10, 600, 450);
  form->Show();
  ProcessEvents();
  EXPECT_EQ(panel->SE->Owner(), panel);
  EXPECT_EQ(panel->SE->Parent(), panel);
  EXPECT_EQ(panel->SE->BorderStyle(), bsNone);
  // The editor is a form of its own, but here it must be an embedded child widget and not a
  // separate window on the screen.
  EXPECT_FALSE(panel->SE->Widget()->isWindow());
  EXPECT_TRUE(panel->SE->Widget()->isVisible());
  // Inside the panel's raised bevel.
  EXPECT_EQ(panel->SE->Left(), panel->BevelWidth());
  EXPECT_EQ(panel->SE->Top(), panel->BevelWidth());
  // The bevel is taken off on both sides: a client width of 600 with a bevel of 1 leaves 598.
  EXPECT_EQ(panel->SE->Width(), panel->ClientWidth() - 2 * panel->BevelWidth());
  EXPECT_EQ(panel->SE->Height(), panel->ClientHeight() - 2 * panel->BevelWidth());
  // Although the editor is a form too, the form around the panel stays the active one.
  EXPECT_EQ(Screen->ActiveForm(), form.get());
}

// One property as three functions, so a single test body can run for each: reading it, writing it,
// and finding the control it shows or hides.
struct WordBoolCase {
  const char* Name;
  std::function<int16_t(TSEClassInternal&)> Get;
  std::function<void(TSEClassInternal&, int16_t)> Set;
  std::function<TControl*(TSEClassInternal&)> Control;
};

class HostPanelWordBool : public testing::TestWithParam<WordBoolCase> {};

TEST_P(HostPanelWordBool, ReadsMinusOneForVisibleAndAnyNonZeroWriteShows) {
  const WordBoolCase& c = GetParam();
  std::unique_ptr<TForm> form(CreateForm<TForm>(Application));
  auto* panel = new TSEClassInternal(form.get());
  // The 16-bit boolean has all its bits set for true, which reads as -1 and not as 1. The control
  // is visible from the start.
  EXPECT_EQ(c.Get(*panel), -1);
  c.Set(*panel, 0);
  EXPECT_EQ(c.Get(*panel), 0);
  EXPECT_FALSE(c.Control(*panel)->Visible());
  c.Set(*panel, 5);
  // The 5 written above is not kept: the value is derived from the control's visibility, so any
  // non-zero write reads back as -1.
  EXPECT_EQ(c.Get(*panel), -1);
  EXPECT_TRUE(c.Control(*panel)->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Properties, HostPanelWordBool,
    testing::Values(WordBoolCase{"VisibleRunLabel", [](TSEClassInternal& p) { return p.VisibleRunLabel(); },
                                 [](TSEClassInternal& p, int16_t v) { p.SetVisibleRunLabel(v); },
                                 [](TSEClassInternal& p) -> TControl* { return p.SE->RLInfo; }},
                    WordBoolCase{"VisibleChiral", [](TSEClassInternal& p) { return p.VisibleChiral(); },
                                 [](TSEClassInternal& p, int16_t v) { p.SetVisibleChiral(v); },
                                 [](TSEClassInternal& p) -> TControl* { return p.SE->CheckBoxChiral; }}),
    [](const testing::TestParamInfo<WordBoolCase>& i) { return std::string(i.param.Name); });

TEST(HostPanel, EventsAreTheEditorsOwnSlotsCalledWithTheEditorAsSender) {
  std::unique_ptr<TForm> form(CreateForm<TForm>(Application));
  auto* panel = new TSEClassInternal(form.get());
  std::vector<TObject*> senders;
  panel->SetOnOKClick([&](TObject* Sender) { senders.push_back(Sender); });
  // The handler set on the panel is stored in the editor, and the panel's getter reads that same
  // slot, so there are no two copies to keep in step.
  EXPECT_TRUE(static_cast<bool>(panel->SE->OnOKClick));
  EXPECT_TRUE(static_cast<bool>(panel->OnOKClick()));
  form->Show();
  Click(panel->SE->BitOK);
  // The panel does not put itself in as sender. The dialog tests below expect the opposite of the
  // dialog, which passes itself.
  EXPECT_EQ(senders, (std::vector<TObject*>{panel->SE}));
}

// Makes a new dialog for each test and replaces the message box presenter with a scripted one for
// the fixture's lifetime. TearDown deletes the dialog before the members go, so the presenter is
// still in place while the dialog is destroyed.
class EditorDialogTest : public testing::Test {
 protected:
  void SetUp() override { dialog = CreateForm<TFormSEDialog>(Application); }
  void TearDown() override { delete dialog; }

  // The editor form inside the dialog's panel, for tests that click its buttons or read its state
  // directly.
  TStructureEditorForm* SE() { return dialog->SEActive->SE; }
  // Shows the dialog modally; Script runs once it shows.
  TModalResult Show(const std::function<void()>& Script) {
    // Queued before ShowModal, which blocks until the dialog ends. Script must therefore close the
    // dialog itself, by a button for example, or the test would hang.
    OnNextModal([Script](TForm*) {
      // Lets the layout and focus settle before the script looks at the dialog.
      ProcessEvents();
      Script();
    });
    return dialog->ShowModal();
  }

  TFormSEDialog* dialog = nullptr;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after boxes because it is built from it; members are destroyed in reverse order, so
  // the scope ends while the presenter still exists.
  TScopedMessageBoxPresenter boxScope{boxes};
};

TEST_F(EditorDialogTest, IsMadeActiveForStructuresWithTheLargeFontAndWithoutNew) {
  EXPECT_EQ(dialog->Name(), "FormSEDialog");
  EXPECT_EQ(dialog->Caption(), "Structure Editor");
  EXPECT_EQ(dialog->ClientWidth(), 705);
  EXPECT_EQ(dialog->ClientHeight(), 468);
  EXPECT_TRUE(dialog->KeyPreview());
  EXPECT_EQ(dialog->SEActive->Owner(), dialog);
  EXPECT_EQ(dialog->SEActive->Align(), alClient);
  EXPECT_EQ(dialog->SEActive->EditType(), etInplaceStructure);
  EXPECT_EQ(dialog->SEActive->ActivateType(), atxNone);
  EXPECT_TRUE(dialog->SEActive->ActiveState());
  EXPECT_FALSE(dialog->SEActive->CanDeactivate());
  EXPECT_FALSE(dialog->SEActive->ShowNew());
  EXPECT_FALSE(SE()->BitNew->Visible());
  EXPECT_EQ(SE()->StructureWindow1->Font()->Height(), -14);
  EXPECT_EQ(SE()->StructureWindow1->LineSpacing(), ls_Large);
  // Size and focus are checked from inside the showing, after the events of the first display have
  // run; the settings above hold before the dialog is ever shown.
  EXPECT_EQ(Show([this] {
              EXPECT_EQ(dialog->SEActive->Width(), dialog->ClientWidth());
              EXPECT_EQ(dialog->SEActive->Height(), dialog->ClientHeight());
              EXPECT_TRUE(SE()->RadioFragment->Checked());
              EXPECT_EQ(dialog->ActiveControl(), dialog->SEActive);
              Click(SE()->BitCancel);
            }),
            mrCancel);
}

TEST_F(EditorDialogTest, ANewHandlerShowsNewAndNoneHidesIt) {
  // The first argument names the component that owns the handler; with nullptr the handler is tied
  // to no lifetime. New is shown just because a handler exists, with no separate switch.
  dialog->SetOnNewClick(nullptr, [](TObject*, bool&) {});
  EXPECT_TRUE(dialog->SEActive->ShowNew());
  EXPECT_TRUE(SE()->BitNew->Visible());
  dialog->SetOnNewClick(nullptr, nullptr);
  EXPECT_FALSE(dialog->SEActive->ShowNew());
  EXPECT_FALSE(SE()->BitNew->Visible());
}

TEST_F(EditorDialogTest, NavigationWithoutAHandlerIsOffWhateverTheCounts) {
  // Without a handler nobody could load another record, so the 5 and 2 are discarded and
  // navigation stays at 0 of 0. The same numbers are kept once a handler comes with them.
  dialog->SetDBCommunication(nullptr, nullptr, 5, 2);
  EXPECT_EQ(dialog->SEActive->DataCount(), 0);
  EXPECT_EQ(dialog->SEActive->CurrentRecord(), 0);
  dialog->SetDBCommunication(
      nullptr, [](TObject*, int32_t, bool&) {}, 5, 2);
  EXPECT_EQ(dialog->SEActive->DataCount(), 5);
  EXPECT_EQ(dialog->SEActive->CurrentRecord(), 2);
}

TEST_F(EditorDialogTest, IsQueryFollowsTheEditType) {
  dialog->SetIsQuery(true);
  EXPECT_TRUE(dialog->IsQuery());
  EXPECT_EQ(dialog->SEActive->EditType(), etInplaceQuery);
  EXPECT_TRUE(dialog->InfoVisible());
  // The type is changed directly on the panel, past the dialog. IsQuery must follow, which it
  // could not do if the dialog kept a flag of its own.
  dialog->SEActive->SetEditType(etNone);
  EXPECT_FALSE(dialog->IsQuery());
  EXPECT_TRUE(dialog->InfoVisible());
  // IsQuery is already false here, yet the call must still turn etNone into etInplaceStructure, so
  // the setter may not return early on an equal value.
  dialog->SetIsQuery(false);
  EXPECT_EQ(dialog->SEActive->EditType(), etInplaceStructure);
}

TEST_F(EditorDialogTest, ClearNotificationsResetsTheCallersSettingsButKeepsOKAndCancel) {
  std::vector<TObject*> oks;
  int others = 0;
  // This handler is meant to survive the clearing; the others set below count into one shared
  // counter and must fall silent.
  dialog->SetOnOKClick(nullptr, [&](TObject* Sender) { oks.push_back(Sender); });
  dialog->SetOnModify(nullptr, [&](TObject*) { others++; });
  dialog->SetOnNewClick(nullptr, [&](TObject*, bool&) { others++; });
  dialog->SetDBCommunication(
      nullptr, [&](TObject*, int32_t, bool&) { others++; }, 3, 1);
  dialog->SetCaption("Structure of record 1");
  dialog->SetMolecule(EthanolVariant());
  dialog->SetModified(true);
  dialog->ClearNotifications();
  // The calls so far may have raised the counter rightly. From here on any increase means that a
  // handler was not dropped.
  others = 0;
  // Changing the flag both ways would call OnModify if it were still set, and it leaves the dialog
  // unmodified as checked below.
  dialog->SetModified(true);
  dialog->SetModified(false);
  EXPECT_EQ(AtomsOf(dialog->Molecule()), 0u);
  EXPECT_FALSE(dialog->Modified());
  EXPECT_EQ(dialog->Caption(), "Structure Editor");
  EXPECT_FALSE(SE()->BitNew->Visible());
  EXPECT_FALSE(static_cast<bool>(dialog->OnRecordChange()));
  EXPECT_FALSE(static_cast<bool>(dialog->OnModify()));
  EXPECT_EQ(dialog->SEActive->DataCount(), 0);
  EXPECT_FALSE(SE()->PanelMultidata->Visible());
  EXPECT_TRUE(dialog->InfoVisible());
  // OK still ends the dialog with mrOk and calls the handler set before the clearing, with the
  // dialog as sender.
  EXPECT_EQ(Show([this] { Click(SE()->BitOK); }), mrOk);
  EXPECT_EQ(oks, (std::vector<TObject*>{dialog}));
  EXPECT_EQ(others, 0);
}

// A caller window whose handlers stay set in the dialog after it is gone.
TEST_F(EditorDialogTest, AHandlerWhoseOwnerWasDestroyedIsNeverCalled) {
  int okCalls = 0, cancelCalls = 0;
  auto* caller = CreateForm<TForm>(Application);
  dialog->SetOnOKClick(caller, [&](TObject*) { okCalls++; });
  dialog->SetOnCancelClick(caller, [&](TObject*) { cancelCalls++; });
  // A second owner allows one handler to be dropped while the handlers of the first stay in use.
  auto* other = CreateForm<TForm>(Application);
  dialog->SetOnNewClick(other, [](TObject*, bool&) {});
  // Destroying the owner empties the slot at once, and New disappears without another call to the
  // dialog.
  delete other;
  EXPECT_FALSE(static_cast<bool>(dialog->OnNewClick()));
  EXPECT_FALSE(SE()->BitNew->Visible()) << "a dropped New handler hides New";
  EXPECT_EQ(Show([this] { Click(SE()->BitOK); }), mrOk);
  EXPECT_EQ(okCalls, 1) << "the owner still lives";
  delete caller;
  // Clearing keeps the OK and Cancel handlers, as the test above shows, so it is the death of
  // their owner that must have removed them. A handler still called would use captures of a
  // destroyed window.
  dialog->ClearNotifications();
  // OK and Cancel must still end the dialog with their own results although their handlers are
  // gone.
  EXPECT_EQ(Show([this] { Click(SE()->BitOK); }), mrOk);
  EXPECT_EQ(Show([this] { Click(SE()->BitCancel); }), mrCancel);
  EXPECT_EQ(okCalls, 1);
  EXPECT_EQ(cancelCalls, 0);
}

// One way of ending the dialog and the result it must give. Act has to close the dialog, because
// the test waits in ShowModal until it does.
struct ResultCase {
  const char* Name;
  std::function<void(TFormSEDialog&)> Act;
  TModalResult Result;
};

class EditorDialogResult : public EditorDialogTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(EditorDialogResult, EndsTheModalShowing) {
  EXPECT_EQ(Show([this] { GetParam().Act(*dialog); }), GetParam().Result);
  // The dialog is hidden and not destroyed on closing, so it can be shown again and the fixture
  // can still delete it.
  EXPECT_FALSE(dialog->Visible());
}

// Closing the window through its widget, as the title bar's close box does, must count as Cancel
// and not leave a result of its own.
INSTANTIATE_TEST_SUITE_P(
    Buttons, EditorDialogResult,
    testing::Values(
        ResultCase{"OKWithoutHandler", [](TFormSEDialog& d) { Click(d.SEActive->SE->BitOK); }, mrOk},
        ResultCase{"Cancel", [](TFormSEDialog& d) { Click(d.SEActive->SE->BitCancel); }, mrCancel},
        ResultCase{"CloseBox", [](TFormSEDialog& d) { d.Widget()->close(); }, mrCancel}),
    [](const testing::TestParamInfo<ResultCase>& i) { return std::string(i.param.Name); });

// Set ZARN_SCREENSHOT_DIR to keep the picture elsewhere than the temp folder.
TEST_F(EditorDialogTest, ScreenshotOfTheDialogWithCaffeine) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/caffeine.mol");
  std::stringstream text;
  text << in.rdbuf();
  TSimpleMolecule caffeine;
  // If the file is missing the text is empty; the check stops the test here instead of saving a
  // picture without the structure.
  ASSERT_TRUE(MolfileToStructure(&caffeine, text.str(), nullptr));
  // The clearing comes first because it resets the caption and empties the molecule; after the
  // settings below it would wipe them.
  dialog->ClearNotifications();
  dialog->SetCaption("Structure");
  dialog->SetIsQuery(false);
  dialog->SetMolecule(caffeine.MoleculeToVariant());
  dialog->SEActive->ActivateTemplate();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const std::string shot =
      (dir ? std::string(dir) : testing::TempDir()) + "/zarn_structure_editor_dialog.png";
  Show([&] {
    EXPECT_TRUE(GrabToPng(dialog, shot));
    // Needed even if the grab failed, since nothing else ends the modal showing.
    Click(SE()->BitCancel);
  });
}

TEST_F(EditorDialogTest, WritingJmeOnAModifiedEditorKeepsItModified) {
  dialog->SetMolecule(EthanolVariant());
  // Taken before the flag is set, so the text written back below describes the same ethanol.
  const AnsiString jme = dialog->SEActive->Structure_JME();
  dialog->SetModified(true);
  dialog->SEActive->SetStructure_JME(jme);
  EXPECT_EQ(AtomsOf(dialog->Molecule()), 3u);
  // The write replaces the structure, but the flag set before it stays; clearing it would hide the
  // user's earlier change from the caller.
  EXPECT_TRUE(dialog->Modified());
}

TEST_F(EditorDialogTest, CtrlSixPressedInTheDialogArmsASixRing) {
  Show([this] {
    // The key goes to the panel, which is the dialog's active control, and not to the drawing
    // window, so the dialog has to pass it on to the editor.
    PressKey(dialog->SEActive, '6', {ssCtrl});
    Click(SE()->BitCancel);
  });
  // Read after the dialog has closed: Cancel ends the showing but leaves the armed command in the
  // editor.
  EXPECT_EQ(SE()->Selection().CommandNo, 612);
  EXPECT_EQ(SE()->Selection().TransferNumber, 6);
}

// Three records held by the caller in memory, as a data form holds its database's.
TEST_F(EditorDialogTest, RecordFieldAndNewCallTheCallerWithTheDialogAndKeepItsAnswer) {
  // One call to a handler. New has no record number, so its calls are noted with 0.
  struct Call {
    TObject* Sender;
    int32_t Record;
  };
  std::vector<Call> moves, news;
  // Both handlers read this by reference, so the script below can switch the caller from refusing
  // to accepting while the dialog is open.
  bool answer = false;
  dialog->ClearNotifications();
  dialog->SetDBCommunication(
      nullptr,
      [&](TObject* Sender, int32_t NewRecord, bool& CanChange) {
        moves.push_back({Sender, NewRecord});
        CanChange = answer;
        // The caller loads the new record's structure inside the handler, before the editor has
        // taken over the new number.
        if (answer) dialog->SetMolecule(EthanolVariant());
      },
      3, 1);
  dialog->SetOnNewClick(nullptr, [&](TObject* Sender, bool& CanAdd) {
    news.push_back({Sender, 0});
    CanAdd = answer;
  });
  Show([&] {
    // The spin box asks for record 2 but the caller refuses, so the current record must stay 1.
    SE()->rxSpinRecord->SetValue(2);
    ProcessEvents();
    EXPECT_EQ(dialog->SEActive->CurrentRecord(), 1) << "the caller refused";
    Click(SE()->BitNew);
    // A refused New leaves the count of 3 unchanged.
    EXPECT_EQ(dialog->SEActive->DataCount(), 3);
    answer = true;
    SE()->rxSpinRecord->SetValue(3);
    ProcessEvents();
    EXPECT_EQ(dialog->SEActive->CurrentRecord(), 3);
    EXPECT_EQ(AtomsOf(dialog->Molecule()), 3u);
    // The structure came from the caller and not from the user, so a record change must leave the
    // dialog unmodified.
    EXPECT_FALSE(dialog->Modified());
    Click(SE()->BitNew);
    // An accepted New adds one record at the end and moves to it: 3 becomes 4, for the count and
    // the current record alike.
    EXPECT_EQ(dialog->SEActive->DataCount(), 4);
    EXPECT_EQ(dialog->SEActive->CurrentRecord(), 4);
    Click(SE()->BitOK);
  });
  // Just the two requests of the script, for records 2 and 3. Neither the return to record 1 after
  // the refusal nor the jump to record 4 by New may ask the caller again.
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].Sender, dialog);
  EXPECT_EQ(moves[0].Record, 2);
  EXPECT_EQ(moves[1].Record, 3);
  // The caller is asked on both clicks, the refused one and the accepted one.
  ASSERT_EQ(news.size(), 2u);
  EXPECT_EQ(news[0].Sender, dialog);
  EXPECT_EQ(news[1].Sender, dialog);
}

}  // namespace
