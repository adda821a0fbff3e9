// The dispatch of the editor's commands: every button reaches its command's effect, menu items arm
// as their buttons do, the enabling rules, and the help commands. A screenshot of the editor with
// a command armed goes to the temp folder (or ZARN_SCREENSHOT_DIR) to look at.
#include <cstdlib>
#include <functional>
#include <set>

#include "editor/ui/eltable.h"
#include "editor/ui/shortspeedbutton.h"
#include "editor/ui/tests/editorcommandtest.h"
#include "editor/ui/tests/filetest.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/menus.h"
#include "platform/rtl/files.h"
#include "platform/rtl/strtable.h"

using namespace gui_test;

namespace {

// Propane and a lone methane, drawn in the canvas's pixels: every command is enabled over it.
void PropaneAndMethane(TEditedMolecule& m) {
  // Atoms 1 to 3 form a bonded chain and atom 4 has no bond. Deleting the unconnected atoms
  // therefore leaves three.
  Fill(m, {{6, 4, 150, 200}, {6, 4, 180, 220}, {6, 4, 210, 200}, {6, 4, 400, 300}}, {{1, 2}, {2, 3}});
}

// Gives the tests a drawing over which the tool buttons are enabled, and a way to press a button
// by its command number as a user would.
class EditorDispatchTest : public EditorCommandTest {
 public:
  // The base class comes first because it provides the form and canvas used below.
  void SetUp() override {
    EditorCommandTest::SetUp();
    PropaneAndMethane(Mol());
    // The structure is written straight into the molecule and not drawn on the canvas, so the
    // modified flag is set by hand.
    Canvas()->SetIsModified(true);
    // The buttons still show the states of the drawing before. Press insists on an enabled button,
    // so the states must be refreshed first.
    form->UpdateCommandStates();
  }
  // Returns the first tool button with the tag, or null if there is none. Callers must check, as
  // not every command number has a button.
  TShortSpeedButton* Button(int Tag) {
    for (TShortSpeedButton* b : form->ToolButtons)
      if (b->Tag() == Tag) return b;
    return nullptr;
  }
  // A failed assertion here leaves only this method, not the calling test, which goes on to its
  // own checks. The tag in the message tells which press failed.
  void Press(int Tag) {
    TShortSpeedButton* b = Button(Tag);
    ASSERT_NE(b, nullptr) << Tag;
    ASSERT_TRUE(b->Enabled()) << Tag;
    b->Click();
    // Lets events that the click has queued run before the caller looks at the result.
    ProcessEvents();
  }
};

// The commands a button arms for a pick on the canvas.
constexpr int ArmedCommands[] = {608, 609, 610, 611, 613, 614, 615, 616, 617, 618, 619, 620, 621, 622, 623,
                                 624, 627, 628, 629, 630, 631, 632, 633, 634, 635, 636, 637, 638, 639, 640,
                                 641, 642, 643, 644, 645, 646, 647, 648, 649, 650, 651, 652, 654, 655, 656,
                                 657, 658, 660, 661, 662, 663, 664, 665, 666, 667, 668, 669, 670, 671, 672,
                                 673, 674, 675, 676, 677, 678, 680, 681, 682, 683, 684, 687, 688, 690, 691,
                                 692, 693, 694, 695, 767, 769, 770, 771, 773, 774, 775};

// The commands are pressed one after another on the same form, so each must replace the one armed
// before it.
TEST_F(EditorDispatchTest, EveryArmedCommandsButtonArmsItWithItsPageAndCaption) {
  for (int command : ArmedCommands) {
    Press(command);
    EXPECT_EQ(form->Selection().CommandNo, command);
    // The second command line is the hint up to the bar. For a hint without a bar the search finds
    // nothing and the whole text is compared.
    EXPECT_EQ(CommandLines()[1], AnsiString(FindEditorCommand(command)->Hint)
                                     .substr(0, AnsiString(FindEditorCommand(command)->Hint).find('|')))
        << command;
    // This holds for the compass too: it adds a centre only to an empty canvas, and this one has
    // four atoms.
    EXPECT_EQ(Atoms(), 4u) << command << " changed the drawing when armed";
  }
}

// A command that acts at once instead of waiting for a pick. Before prepares the state and may be
// null; Check looks at the effect and must be given.
struct ImmediateCase {
  const char* Name;
  int Command;
  std::function<void(EditorDispatchTest&)> Before;
  std::function<void(EditorDispatchTest&)> Check;
};

// The dialog script is a member, so its hook is in place before SetUp runs and is removed only
// after TearDown. No common dialog can wait for a user in between.
class EditorImmediateTest : public EditorDispatchTest, public testing::WithParamInterface<ImmediateCase> {
 public:
  file_test::TTempDir dir;
  int dialogs = 0;
  // Every common dialog is cancelled and counted.
  file_test::TDialogScript script{[this](TOpenDialog&) {
    // Counts only dialogs derived from the open dialog, since the script calls this function for
    // no others. The script's own Calls counts every common dialog, which is why the PrinterSetup
    // row reads that one.
    dialogs++;
    return false;
  }};
};

TEST_P(EditorImmediateTest, ReachesItsEffect) {
  const ImmediateCase& c = GetParam();
  if (c.Before) c.Before(*this);
  // The preparation may have changed what is possible. RestoreCommand, for example, arms a second
  // command first, and only then is its button enabled.
  form->UpdateCommandStates();
  Press(c.Command);
  c.Check(*this);
}

// A modal form of the class T shows and is answered with Result.
template <class T>
std::function<void(EditorDispatchTest&)> AnswerModal(TModalResult Result, bool* Shown) {
  // Returns a preparation step, so the answer is registered when the case runs and not when the
  // table is built. Result and the pointer are captured by value because this call is over by
  // then.
  return [Result, Shown](EditorDispatchTest&) {
    OnNextModal([Result, Shown](TForm* f) {
      *Shown = dynamic_cast<T*>(f) != nullptr;
      // Setting a result closes the modal form. Without it the press of the button would not
      // return.
      f->SetModalResult(Result);
    });
  };
}

// Lies outside the tests because the table stores its address and uses it long after the table was
// built.
bool shown = false;

INSTANTIATE_TEST_SUITE_P(
    Commands, EditorImmediateTest,
    testing::Values(
        ImmediateCase{"New", 801, nullptr, [](EditorDispatchTest& e) { EXPECT_EQ(e.Atoms(), 0u); }},
        ImmediateCase{
            "Open", 802, nullptr,
            [](EditorDispatchTest& e) { EXPECT_EQ(static_cast<EditorImmediateTest&>(e).dialogs, 1); }},
        ImmediateCase{
            "SaveAsks", 804, nullptr,
            [](EditorDispatchTest& e) { EXPECT_EQ(static_cast<EditorImmediateTest&>(e).dialogs, 1); }},
        ImmediateCase{
            "SaveAs", 805, nullptr,
            [](EditorDispatchTest& e) { EXPECT_EQ(static_cast<EditorImmediateTest&>(e).dialogs, 1); }},
        ImmediateCase{"Undo", 809,
                      [](EditorDispatchTest& e) {
                        // Carbon is armed and the point is empty, so the click draws a fifth atom.
                        // Undo must bring the count back to four.
                        e.Click({450, 100});
                      },
                      [](EditorDispatchTest& e) { EXPECT_EQ(e.Atoms(), 4u); }},
        ImmediateCase{"Redo", 835,
                      [](EditorDispatchTest& e) {
                        e.Click({450, 100});
                        // Redo needs something undone: the click makes five atoms, this undo makes
                        // four, and pressing Redo must give five again.
                        e.form->ExecuteCommand(809, "", nullptr, 0, 0, "");
                      },
                      [](EditorDispatchTest& e) { EXPECT_EQ(e.Atoms(), 5u); }},
        ImmediateCase{
            "RemoveHydrogens", 810,
            [](EditorDispatchTest& e) {
              // One carbon with two hydrogens, so that exactly one atom is left after the command.
              Fill(e.Mol(), {{6, 4, 150, 200}, {1, 1, 180, 200}, {1, 1, 150, 230}}, {{1, 2}, {1, 3}});
            },
            [](EditorDispatchTest& e) { EXPECT_EQ(e.Atoms(), 1u); }},
        ImmediateCase{"RestoreCommand", 811,
                      [](EditorDispatchTest& e) { e.form->ExecuteCommand(632, "", nullptr, 0, 0, ""); },
                      [](EditorDispatchTest& e) { EXPECT_EQ(e.form->Selection().CommandNo, 614); }},
        ImmediateCase{"Cut", 812, nullptr,
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(e.Atoms(), 0u);
                        EXPECT_TRUE(e.form->IsCommandEnabled(815)) << "the clipboard holds the structure";
                      }},
        ImmediateCase{"CopyAndPaste", 814, nullptr,
                      [](EditorDispatchTest& e) {
                        // Empties the drawing first, so the four atoms counted at the end can only
                        // come from the clipboard.
                        e.Press(801);
                        e.form->UpdateCommandStates();
                        e.Press(815);
                        EXPECT_EQ(e.Atoms(), 4u);
                      }},
        ImmediateCase{"CheckSyntax", 816, nullptr,
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(e.Boxes(), (std::vector<AnsiString>{"No error was found"}));
                      }},
        ImmediateCase{"AutoStereo", 653, [](EditorDispatchTest& e) { e.Canvas()->SetIsModified(false); },
                      [](EditorDispatchTest& e) { EXPECT_TRUE(e.Canvas()->IsModified()); }},
        ImmediateCase{"FullScreen", 659, nullptr,
                      [](EditorDispatchTest& e) { EXPECT_NE(e.Mol().FAtom->RX(1), 150); }},
        ImmediateCase{"DeleteUnconnected", 679, nullptr,
                      [](EditorDispatchTest& e) { EXPECT_EQ(e.Atoms(), 3u); }},
        ImmediateCase{"RedrawStructure", 686, [](EditorDispatchTest& e) { e.Canvas()->SetIsModified(false); },
                      [](EditorDispatchTest& e) {
                        EXPECT_TRUE(e.Canvas()->IsModified());
                        EXPECT_EQ(e.Atoms(), 4u);
                      }},
        ImmediateCase{"RedrawBonds", 689, [](EditorDispatchTest& e) { e.Canvas()->SetIsModified(false); },
                      [](EditorDispatchTest& e) { EXPECT_TRUE(e.Canvas()->IsModified()); }},
        ImmediateCase{"Ring", 612, AnswerModal<TForm>(PickedNumberResult + 5, &shown),
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(e.form->Selection().CommandNo, 612);
                        // The form returns the picked number added to a base value, so a result of
                        // PickedNumberResult + 5 must arrive as transfer number 5.
                        EXPECT_EQ(e.form->Selection().TransferNumber, 5);
                      }},
        ImmediateCase{"Valence", 685, AnswerModal<TForm>(PickedNumberResult + 3, &shown),
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(e.form->Selection().CommandNo, 685);
                        EXPECT_EQ(e.form->Selection().TransferNumber, 3);
                      }},
        ImmediateCase{"PeriodicTable", 626, AnswerModal<TForm>(PickedNumberResult + 7, &shown),
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(e.form->Selection().CommandNo, 626);
                        EXPECT_EQ(e.form->Selection().TransferNumber, 7);
                      }},
        ImmediateCase{"ScreenTemplates", 607, AnswerModal<TForm>(mrOk, &shown),
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(e.form->Selection().CommandNo, 607);
                        // The template is made from the drawing on the canvas, so it has all four
                        // atoms, the unconnected one included.
                        EXPECT_EQ(e.form->Selection().TempMol->FAtom->NAtoms(), 4u);
                      }},
        ImmediateCase{"FastTemplates", 798, AnswerModal<TForm>(mrCancel, &shown),
                      [](EditorDispatchTest&) { EXPECT_TRUE(shown); }},
        ImmediateCase{"Options", 817, AnswerModal<TForm>(mrCancel, &shown),
                      [](EditorDispatchTest&) { EXPECT_TRUE(shown); }},
        ImmediateCase{"UserTemplatesCancelled", 606, nullptr,
                      [](EditorDispatchTest& e) {
                        EXPECT_EQ(static_cast<EditorImmediateTest&>(e).dialogs, 1);
                        // Carbon is the command armed when the form is built, so finding 614 shows
                        // that the cancelled dialog left it alone.
                        EXPECT_EQ(e.form->Selection().CommandNo, 614) << "nothing armed";
                      }},
        ImmediateCase{"AminoAcids", 625, AnswerModal<TForm>(mrOk, &shown),
                      [](EditorDispatchTest& e) { EXPECT_EQ(e.form->Selection().CommandNo, 625); }},
        ImmediateCase{
            "PrinterSetup", 807, nullptr,
            [](EditorDispatchTest& e) { EXPECT_EQ(static_cast<EditorImmediateTest&>(e).script.Calls, 1); }},
        ImmediateCase{"About", 826, AnswerModal<TForm>(mrOk, &shown),
                      [](EditorDispatchTest&) { EXPECT_TRUE(shown); }},
        ImmediateCase{
            "FormatRegistration", 819, nullptr,
            [](EditorDispatchTest& e) { EXPECT_EQ(static_cast<EditorImmediateTest&>(e).dialogs, 1); }}),
    [](const testing::TestParamInfo<ImmediateCase>& param) { return std::string(param.param.Name); });

TEST_F(EditorDispatchTest, CisTransMenuItemArmsTheCisTransBondAsItsButtonDoes) {
  auto* item = dynamic_cast<TMenuItem*>(form->FindComponent("CisTrans1"));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->Caption(), "Cis/&Trans");
  // The popup handler runs before the item is picked, as it does when a user opens the menu.
  form->PopupCalled(form->Popups[pgQuery]);
  PickMenuItem(item);
  EXPECT_EQ(form->Selection().CommandNo, 644);
  EXPECT_EQ(form->Selection().TransferNumber, 202);
  EXPECT_EQ(CommandLines(), (std::vector<AnsiString>{"Query: ", "Cis/Trans"}));
  // Arms carbon in between, so that the values checked after the button press cannot be left over
  // from the menu item.
  form->ExecuteCommand(614, "", nullptr, 0, 0, "");
  Press(644);
  EXPECT_EQ(form->Selection().CommandNo, 644);
  EXPECT_EQ(form->Selection().TransferNumber, 202);
}

TEST_F(EditorDispatchTest, WithNineHundredNinetyNineAtomsOnlyTheRingStaysEnabledAmongTheDrawingCommands) {
  std::vector<AtomSpec> atoms;
  // Lays the atoms out in rows of 40, 12 pixels apart. Atom k = 45 falls in column 5 of row 1, at
  // x = 70 and y = 22.
  for (int k = 0; k < 999; k++)
    atoms.push_back({6, 4, static_cast<float>(10 + k % 40 * 12), static_cast<float>(10 + k / 40 * 12)});
  FillFrom(Mol(), atoms, std::vector<BondSpec>{});
  form->UpdateCommandStates();
  for (int command = 601; command <= 613; command++) {
    EXPECT_EQ(form->IsCommandEnabled(command), command == 612) << command;
    // Some numbers in this range have no button. The enabling rule is checked for all of them, the
    // button's state only where there is one.
    if (TShortSpeedButton* b = Button(command)) {
      EXPECT_EQ(b->Enabled(), command == 612) << command;
    }
  }
}

TEST_F(EditorDispatchTest, NoCommandIsEnabledWhileTheEditorIsNotInteractive) {
  form->SetIsInteractive(false);
  for (TShortSpeedButton* b : form->ToolButtons) EXPECT_FALSE(b->Enabled()) << b->Name();
  form->SetIsInteractive(true);
  // The drawing has not changed, so turning interaction on again must bring the button back
  // without any other call.
  EXPECT_TRUE(Button(614)->Enabled());
}

TEST_F(EditorDispatchTest, HelpCommandsAskTheHelpServiceOnlyWithAHelpFile) {
  std::vector<THelpRequest> requests;
  SetHelpRequestObserver([&](const THelpRequest& r) { requests.push_back(r); });
  form->SetHelpFileName("");
  // The buttons stay enabled without a help file, as Press demands; the commands simply send no
  // request.
  for (int command : {821, 822, 824, 825}) Press(command);
  EXPECT_TRUE(requests.empty());
  form->SetHelpFileName(ProgramFolder() + "str.hlp");
  // The requests arrive in this order, not in that of the numbers: entry 0 belongs to 822, 1 to
  // 824, 2 to 821 and 3 to 825.
  for (int command : {822, 824, 821, 825}) Press(command);
  // The observer writes into a local vector. It is removed before the next assertion, which could
  // leave the test early and keep a reference to a vector that is gone.
  SetHelpRequestObserver(nullptr);
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].HelpFile, ProgramFolder() + "str.hlp");
  EXPECT_EQ(requests[0].Command, HELP_CONTEXT);
  // Topics 34 and 30 are the anchors of the keyboard and command sections that the help page test
  // looks for.
  EXPECT_EQ(requests[0].Data, 34u);
  EXPECT_EQ(requests[1].Command, HELP_CONTEXT);
  EXPECT_EQ(requests[1].Data, 30u);
  EXPECT_EQ(requests[2].Command, HELP_FINDER);
  EXPECT_EQ(requests[3].Command, HELP_HELPONHELP);
}

TEST(EditorHelpPage, ListsEveryCommandAndEveryKeyboardRow) {
  const std::string page = file_test::ReadBytes(ZARN_STR_HTML);
  ASSERT_FALSE(page.empty());
  const size_t commands = page.find("id=\"30\""), keyboard = page.find("id=\"34\"");
  ASSERT_NE(commands, std::string::npos);
  ASSERT_NE(keyboard, std::string::npos);
  for (const TEditorCommand& c : EditorCommands()) {
    const size_t at = page.find("<tr><td>" + std::to_string(c.Tag) + "</td>", commands);
    // The row must lie between the two headings. A row that is not found gives npos, the largest
    // value, and so fails the same comparison.
    EXPECT_LT(at, keyboard) << c.Tag;
  }
  // The keyboard rows are read from the string table, so a shortcut changed there but not on the
  // page makes this test fail.
  for (int32_t id = 2601; id <= 2629; id++) {
    const std::optional<TAccelRow> row = ParseAccelRow(GetResString(id));
    ASSERT_TRUE(row.has_value()) << id;
    const std::string cells =
        "</td><td>" + std::to_string(row->M) + "</td><td>" + std::to_string(row->A) + "</td>";
    EXPECT_NE(page.find(cells, keyboard), std::string::npos) << id;
  }
}

TEST_F(EditorDispatchTest, ScreenshotOfAnArmedCommandWithItsPrompt) {
  Press(662);
  // Command 662 takes two picks. The click on the middle of bond 1 is the first, so the picture
  // and the message line show the prompt for the second.
  Click(Middle(1));
  const char* folder = std::getenv("ZARN_SCREENSHOT_DIR");
  const std::string path = (folder ? std::string(folder) : TempFolder()) + "/editor_armed_command.png";
  // Lets the canvas and the message line repaint before the picture is taken.
  ProcessEvents();
  ASSERT_TRUE(GrabToPng(form, path));
  EXPECT_EQ(MessageLine(), GetResString(2529));
}

}  // namespace
