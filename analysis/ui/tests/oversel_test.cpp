// The field copy, merge and compare dialog: connections and OK, the connections each mode allows,
// the result fields, the delimiter, the structure options and the vendor-catalogue mode.
#include "analysis/ui/oversel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <memory>

#include "analysis/ui/tests/fieldlists.h"
#include "core/int32list.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

// The fixture holds two field lists and a dialog that connects them, destination on the left and
// source on the right. Tests may replace the lists, but must do so before Open, which hands plain
// pointers to the dialog. Connections are then made with the mouse, by automatic matching or by
// the vendor-catalogue double click, and are read back as pairs of field indices, destination
// first.
class SelectedOverrideTest : public testing::Test {
 protected:
  void Open(bool IsCompare, bool CanEditSource = true, bool CanEditDestination = true) {
    // Removes the previous dialog before the next is built, so a test may open the dialog several
    // times in different modes.
    dialog.reset();
    dialog = std::make_unique<TFormSelectedOverride>(Application, source.get(), destination.get(), "vendor",
                                                     "stock", IsCompare, CanEditSource, CanEditDestination);
    dialog->Show();
    gui_test::ProcessEvents();
  }
  // The anchor of a list item on the connection control.
  TPoint Anchor(TListBox* List, int32_t Item) const {
    // Takes the middle of the item's row and carries it through screen coordinates into the
    // connection control, which lies between the lists. X is 10 pixels inside the edge that faces
    // the list: left for the destination, right for the source.
    const TRect rect = List->ItemRect(Item);
    TGraphMatch* match = dialog->GraphMatch1;
    const TPoint mid = match->ScreenToClient(List->ClientToScreen(Point(0, (rect.Top + rect.Bottom) / 2)));
    return Point(List == dialog->ListDestination ? 10 : match->ClientWidth() - 10, mid.Y);
  }
  // Drags a line from destination item Left to source item Right, as the user does.
  void Connect(int32_t Left, int32_t Right) {
    TGraphMatch* match = dialog->GraphMatch1;
    const TPoint a = Anchor(dialog->ListDestination, Left), b = Anchor(dialog->ListSource, Right);
    gui_test::MouseMove(match, a.X, a.Y);
    gui_test::MouseDown(match, a.X, a.Y);
    // The moves with the left button held, first to the halfway point and then to the target, make
    // this a drag rather than a press and release at two places.
    gui_test::MouseMove(match, (a.X + b.X) / 2, (a.Y + b.Y) / 2, {ssLeft});
    gui_test::MouseMove(match, b.X, b.Y, {ssLeft});
    gui_test::MouseUp(match, b.X, b.Y);
    gui_test::ProcessEvents();
  }
  // The item of a field name in a list.
  static int32_t Item(TListBox* List, const char* Name) { return List->Items().IndexOf(Name); }
  bool Allowed(const char* Destination, const char* Source) {
    bool can = true;
    // Calls the handler directly with a flag that starts as true, so a connection counts as
    // allowed unless the handler refuses it. No connection is made.
    dialog->GraphMatch1DragNotify(dialog->GraphMatch1, Item(dialog->ListDestination, Destination),
                                  Item(dialog->ListSource, Source), can);
    return can;
  }
  // A double click on the dialog's free area with the keys of Shift held.
  void DoubleClickFreeArea(TShiftState Shift) {
    QWidget* client = dialog->ClientWidget();
    // Six pixels in from the lower right corner, where no control is expected to take the click.
    const QPointF at(dialog->ClientWidth() - 6, dialog->ClientHeight() - 6);
    Qt::KeyboardModifiers keys;
    if (Shift.Contains(ssShift)) keys |= Qt::ShiftModifier;
    if (Shift.Contains(ssCtrl)) keys |= Qt::ControlModifier;
    QMouseEvent press(QEvent::MouseButtonPress, at, client->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      keys);
    QMouseEvent release(QEvent::MouseButtonRelease, at, client->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        keys);
    QMouseEvent twice(QEvent::MouseButtonDblClick, at, client->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, keys);
    // Qt reports a double click as press, release, double click, release; the second release
    // reuses the first event object.
    for (QMouseEvent* event : {&press, &release, &twice, &release}) QApplication::sendEvent(client, event);
    gui_test::ProcessEvents();
  }

  // The three fixed fields come first, so the user's fields start at index 3: CAS is 3, MP is 4
  // and Notes is 6.
  std::unique_ptr<TFullDBContent> destination = Fields({{"CAS", 6},
                                                        {"MP", 3},
                                                        {"Price", 3},
                                                        {"Notes", 6},
                                                        {"Flag", 9},
                                                        {"Chem", 18},
                                                        {"MOLNAME", 6},
                                                        {"cas_registry", 6}});
  std::unique_ptr<TFullDBContent> source =
      Fields({{"CAS", 6}, {"BP", 3}, {"Price", 6}, {"Notes", 6}, {"Done", 9}, {"Size", 5}});
  // Declared last and therefore destroyed first, while the field lists it points to still exist.
  std::unique_ptr<TFormSelectedOverride> dialog;
};

TEST_F(SelectedOverrideTest, OkIsEnabledExactlyWhileAConnectionExists) {
  Open(false);
  EXPECT_EQ(dialog->Caption(), "Copy content of selected fields");
  EXPECT_TRUE(dialog->GroupMergeOptions->Visible());
  EXPECT_FALSE(dialog->GroupStringOptions->Visible());
  EXPECT_FALSE(dialog->LabelWarning->Visible());
  // Every field but the gross formula and the weight is offered.
  EXPECT_EQ(dialog->ListDestination->Items().Count(), destination->Count() - 2);
  // Of the three fixed fields only one is offered, so CAS, field 3, is list item 1. List items and
  // field indices thus differ by 2 for the user's fields.
  EXPECT_EQ(dialog->ListDestination->Items().Strings(1), "CAS");
  EXPECT_FALSE(dialog->BitOK->Enabled());
  Connect(Item(dialog->ListDestination, "Notes"), Item(dialog->ListSource, "Notes"));
  // The pair holds field indices, not list items: Notes is item 4 in both lists but field 6 in
  // both contents.
  ASSERT_EQ(dialog->ConnectedFields(), (std::vector<std::pair<int32_t, int32_t>>{{6, 6}}));
  EXPECT_TRUE(dialog->BitOK->Enabled());
  // A match of -1 removes the connection, and OK must follow at once.
  dialog->GraphMatch1->SetMatch(static_cast<uint32_t>(Item(dialog->ListDestination, "Notes")), -1);
  EXPECT_FALSE(dialog->BitOK->Enabled());
  gui_test::Click(dialog->BitAutoMatch);
  EXPECT_TRUE(dialog->BitOK->Enabled());
}

TEST_F(SelectedOverrideTest, EachModeAllowsItsConnections) {
  auto withStructure = Fields({{"Chem", 18}, {"Series", 18}});
  // Index 4 is Series, after the three fixed fields and Chem. Having more than one element makes
  // it unfit as a target for a structure in either mode.
  withStructure->GetItem(4)->ArraySize = 2;
  destination = std::move(withStructure);
  source = Fields({{"Name", 6}, {"Weight2", 3}});
  struct Case {
    const char* Destination;
    const char* Source;
    bool Copy, Compare;
  } cases[] = {
      {"Structure", "Structure", true, true},
      {"Chem", "Structure", true, true},
      {"Series", "Structure", false, false},
      {"Chem", "Name", false, false},
  };
  for (bool compare : {false, true}) {
    Open(compare);
    for (const Case& c : cases)
      EXPECT_EQ(Allowed(c.Destination, c.Source), compare ? c.Compare : c.Copy)
          << c.Source << " onto " << c.Destination << (compare ? " comparing" : " copying");
  }
  // A text field onto a real one: lossless, yet not the same type.
  destination = Fields({{"Mass", 3}});
  source = Fields({{"Label", 6}, {"Count", 5}});
  for (bool compare : {false, true}) {
    Open(compare);
    // Copying follows the conversion rule whatever it says for this pair, so the expectation is
    // computed from it. Comparing wants equal types and refuses the pair in any case.
    EXPECT_EQ(Allowed("Mass", "Label"),
              TSingleBase::ConversionWithoutLost(source->GetItem(3), destination->GetItem(3)) && !compare);
    EXPECT_EQ(Allowed("Mass", "Count"), !compare);
  }
}

TEST_F(SelectedOverrideTest, AResultFieldMustBeABooleanFieldOrNothing) {
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  // Only the destination may be edited, so only its result field can be chosen. Its list offers
  // one entry because Flag is the only field of type 9 there.
  Open(true, false, true);
  EXPECT_EQ(dialog->Caption(), "Compare content of selected fields");
  EXPECT_TRUE(dialog->GroupStringOptions->Visible());
  EXPECT_TRUE(dialog->ComboResultDestination->Visible());
  EXPECT_TRUE(dialog->ComboResultDestination->Enabled());
  EXPECT_FALSE(dialog->ComboResultSource->Enabled());
  EXPECT_EQ(dialog->ComboResultDestination->Items().Count(), 1);
  EXPECT_LE(dialog->ListDestination->Top() + dialog->ListDestination->Height(),
            dialog->LabelResultDestination->Top() - 4);
  // OK needs a connection first; without it the clicks below would never reach the check of the
  // result field.
  Connect(Item(dialog->ListDestination, "Notes"), Item(dialog->ListSource, "Notes"));
  ASSERT_TRUE(dialog->BitOK->Enabled());
  struct Case {
    const char* Text;
    bool Accepted;
  } cases[] = {{"Nope", false}, {"Notes", false}, {"  Flag ", true}, {"", true}};
  // Unknown names and fields of another type are refused and keep the dialog open. Blanks around a
  // name are ignored, and an empty text means that no result is stored.
  for (const Case& c : cases) {
    // An accepted case leaves mrOk behind, which must be cleared before the next one is judged.
    dialog->SetModalResult(mrNone);
    dialog->ComboResultDestination->SetText(c.Text);
    const size_t shown = boxes->Requests().size();
    gui_test::Click(dialog->BitOK);
    EXPECT_EQ(dialog->ModalResult(), c.Accepted ? mrOk : mrNone) << c.Text;
    ASSERT_EQ(boxes->Requests().size(), shown + (c.Accepted ? 0 : 1)) << c.Text;
    if (!c.Accepted) {
      EXPECT_EQ(boxes->Requests().back().Text, "Illegal field name: " + Trim(c.Text));
    }
  }
}

TEST_F(SelectedOverrideTest, TheDelimiterDecodesCharacterCodes) {
  Open(false);
  struct Case {
    const char* Text;
    const char* Decoded;
  } cases[] = {{"#9", "\t"},       {"#", "#"}, {"#300", ","},    {"a#65b", "aAb"},
               {"#13#10", "\r\n"}, {";", ";"}, {"x#y#", "x#y#"}, {"#0044", ","}};
  // A # followed by digits becomes the character with that code, and a # without digits stays as
  // it is. Codes beyond a byte wrap: 300 - 256 = 44, a comma, which is also what "#0044" gives
  // despite its leading zeros.
  for (const Case& c : cases) {
    dialog->EditDelimiterCharacter->SetText(c.Text);
    EXPECT_EQ(dialog->MergeDelimiter(), c.Decoded) << c.Text;
  }
  EXPECT_EQ(DecodeDelimiter("#13#10"), "\r\n");
  // The delimiter and the case options follow the merge type.
  EXPECT_EQ(dialog->MergeType(), 0);
  EXPECT_FALSE(dialog->EditDelimiterCharacter->Enabled());
  EXPECT_FALSE(dialog->CheckMergeCase->Enabled());
  // Merging unique values compares them, so the case and alphanumerical options come alive here;
  // merging all values needs the delimiter only.
  gui_test::Click(dialog->RadioUniqueMerge);
  EXPECT_EQ(dialog->MergeType(), 2);
  EXPECT_TRUE(dialog->EditDelimiterCharacter->Enabled());
  EXPECT_TRUE(dialog->CheckMergeCase->Enabled());
  EXPECT_TRUE(dialog->CheckMergeAlfanumerical->Enabled());
  gui_test::Click(dialog->RadioAllMerge);
  EXPECT_EQ(dialog->MergeType(), 1);
  EXPECT_TRUE(dialog->EditDelimiterCharacter->Enabled());
  EXPECT_FALSE(dialog->CheckMergeCase->Enabled());
}

TEST_F(SelectedOverrideTest, TheStereoOptionAndTheSaltPartOption) {
  Open(true);
  EXPECT_TRUE(dialog->Label6->Visible());
  EXPECT_EQ(dialog->ClientWidth(), dialog->GroupStereo->Left() + dialog->GroupStereo->Width() + 4);
  EXPECT_EQ(dialog->StereoSearchType(), -1);
  gui_test::Click(dialog->RadioStereoHard);
  EXPECT_EQ(dialog->StereoSearchType(), 8);
  gui_test::Click(dialog->RadioStereoCompare);
  EXPECT_TRUE(dialog->CheckAtomUnspecified->Enabled());
  struct Case {
    bool Unknown, Relative, DoubleBonds;
    int32_t Value;
  } cases[] = {
      {false, false, true, 4}, {true, true, true, 7}, {true, false, false, 2}, {false, true, false, 1}};
  // With the comparing mode chosen, the value is a sum: 4 for double bonds, 2 for unspecified
  // atoms and 1 for relative stereo. All three together give 7.
  for (const Case& c : cases) {
    dialog->CheckAtomUnspecified->SetChecked(c.Unknown);
    dialog->CheckStereorelative->SetChecked(c.Relative);
    dialog->CheckDoubleBonds->SetChecked(c.DoubleBonds);
    EXPECT_EQ(dialog->StereoSearchType(), c.Value);
  }
  EXPECT_EQ(dialog->saltPartSearch(), 0);
  gui_test::Click(dialog->CheckSaltPart);
  EXPECT_EQ(dialog->saltPartSearch(), 1);
  // The salt part search switches off the options listed here, while the comparing radio button
  // stays available. Clicking the box again must bring them back.
  for (TControl* control :
       {static_cast<TControl*>(dialog->RadioStereoHard), static_cast<TControl*>(dialog->RadioTautomers),
        static_cast<TControl*>(dialog->CheckAtomUnspecified), static_cast<TControl*>(dialog->Label5),
        static_cast<TControl*>(dialog->CheckDoubleBonds),
        static_cast<TControl*>(dialog->CheckStereorelative)})
    EXPECT_FALSE(control->Enabled()) << control->Name();
  EXPECT_TRUE(dialog->RadioStereoCompare->Enabled());
  gui_test::Click(dialog->CheckSaltPart);
  EXPECT_TRUE(dialog->RadioStereoHard->Enabled());
  EXPECT_TRUE(dialog->CheckAtomUnspecified->Enabled());
  EXPECT_EQ(dialog->TautomerSearchType(), 0);
  // A disabled box reports -1, which keeps "not applicable" apart from the 0 of an enabled,
  // unchecked one.
  dialog->CheckSaltPart->SetEnabled(false);
  EXPECT_EQ(dialog->saltPartSearch(), -1);
}

TEST_F(SelectedOverrideTest, TheVendorCatalogueModeConnectsOnlyTheSameFieldAtTheSamePlace) {
  Open(false);
  EXPECT_TRUE(dialog->CheckStructureQuality->Visible());
  EXPECT_EQ(dialog->getTypes(), nullptr);
  // Shift alone must not switch the mode; it takes Shift and Ctrl together.
  DoubleClickFreeArea({ssShift});
  EXPECT_FALSE(dialog->VendorCatalogueMode());
  DoubleClickFreeArea({ssShift, ssCtrl});
  ASSERT_TRUE(dialog->VendorCatalogueMode());
  EXPECT_EQ(dialog->MergeType(), 1);
  EXPECT_EQ(dialog->MergeDelimiter(), " ");
  EXPECT_FALSE(dialog->CheckQuality());
  // CAS meets CAS; MP meets BP and the real Price the text Price, which are left alone; Notes is no
  // catalogue field.
  EXPECT_EQ(dialog->ConnectedFields(), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}}));
  const std::unique_ptr<TInt32List> types = dialog->getTypes();
  ASSERT_NE(types, nullptr);
  std::vector<int32_t> classes(types->List(), types->List() + types->Count());
  // One entry for each of the 11 destination fields, the three fixed ones first. The entries with
  // 3 are CAS, MP, MOLNAME and cas_registry, so a field is classed by itself and not by whether it
  // got connected: MP has no connection.
  EXPECT_EQ(classes, (std::vector<int32_t>{1, 1, 1, 3, 3, 1, 1, 1, 1, 3, 3}));
}

TEST_F(SelectedOverrideTest, SameLayoutCataloguesConnectAsBefore) {
  source = Fields({{"CAS", 6}, {"MP", 3}, {"Price", 3}, {"SupplierName", 6}});
  // The first name differs from the source's only in case, which must not prevent its connection.
  destination = Fields({{"cas", 6}, {"MP", 3}, {"Price", 3}, {"SupplierName", 6}});
  Open(false);
  DoubleClickFreeArea({ssShift, ssCtrl});
  EXPECT_EQ(dialog->ConnectedFields(),
            (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {4, 4}, {5, 5}, {6, 6}}));
  // The connections came from the mode switch alone, without any drag, and still enable OK.
  EXPECT_TRUE(dialog->BitOK->Enabled());
}

}  // namespace
