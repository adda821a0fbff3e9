// The print form designer, headless, driven with the mouse and keys as a user does, with a field
// list and the engine's name check as doubles. Screenshots go to $ZARN_SCREENSHOT_DIR (default:
// the temp folder).
#include "printing/ui/printformdesigner.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/story.h"
#include "core/tests/scratchfolder.h"
#include "platform/graphics/printer.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/strtable.h"
#include "printing/ui/printcontrol.h"
#include "printing/ui/tests/designerfields.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"

namespace {

using namespace gui_test;

// Opens the designer on a field list and a form description owned by the fixture, draws boxes with
// simulated mouse events, and checks the boxes, the combo lists and the form. Edits live in the
// designer and its boxes until OK writes them to the form, so many tests check that the form is
// still untouched. Open() must come before Draw() and ChooseField(), and answers to message boxes
// are queued before the action that raises them. The printer is global; its orientation is set to
// portrait before and after each test.
std::string ScreenshotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return (std::filesystem::path(dir && *dir ? dir : ::testing::TempDir()) / name).string();
}

class DesignerTest : public testing::Test {
 protected:
  void SetUp() override {
    FillDesignerFields(fields);
    Printer()->SetOrientation(poPortrait);
  }
  void TearDown() override {
    // The check covers a test that ends before Open() has made a designer.
    if (designer) designer->Hide();
    designer.reset();
    Printer()->SetOrientation(poPortrait);
  }

  // The form members a test needs must be set before this call, as the designer takes them over
  // when it opens. An empty check means that an existing form is edited; passing one makes the
  // designer treat the name as that of a new form.
  TPrintForm* Open(TCheckNameExist check = {}) {
    designer = std::make_unique<TPrintForm>(nullptr, &fields, &form, std::move(check));
    designer->Show();
    ProcessEvents();
    return designer.get();
  }
  // A new box drawn with the mouse from one point of the surface to another.
  TPrintDataGroupBox* Draw(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    MouseDown(designer->PaintBox1, x1, y1);
    // The move carries ssLeft because a drag is a move with the button held. New boxes are added
    // at the end of the list, which is why back() gives the one just drawn.
    MouseMove(designer->PaintBox1, x2, y2, TShiftState{ssLeft});
    MouseUp(designer->PaintBox1, x2, y2);
    ProcessEvents();
    return designer->Boxes().back();
  }
  // Acts on the selected box, which is the last one drawn unless SelectBox() chose another.
  // Change() follows the new index so that the designer reacts as it does to a user's pick.
  void ChooseField(int32_t entry) {
    designer->ComboFields->SetItemIndex(entry);
    designer->ComboFields->Change();
  }

  // The designer holds pointers to the fields and the form, so it is declared after them and
  // destroyed first; TearDown drops it earlier still.
  TFullDBContent fields;
  TPrintFormDescription form;
  std::unique_ptr<TPrintForm> designer;
};

TEST_F(DesignerTest, AClickWithoutMovingMakesA24PixelBoxAtAGridPoint) {
  Open();
  // The grid step is 8 and a half step goes to the even multiple: 4 is 0.5 steps and gives 0, 12
  // is 1.5 steps and gives 16, 100 is 12.5 steps and gives 96. Plain rounding up would give 8, 16
  // and 104. 203 is 25.375 steps and gives 200.
  struct {
    int32_t X, Y;
    TRect Expected;
  } cases[] = {
      {4, 12, Bounds(0, 16, 24, 24)}, {12, 4, Bounds(16, 0, 24, 24)}, {100, 203, Bounds(96, 200, 24, 24)}};
  for (const auto& c : cases) {
    MouseDown(designer->PaintBox1, c.X, c.Y);
    MouseUp(designer->PaintBox1, c.X, c.Y);
    ProcessEvents();
    const TRect r = designer->Boxes().back()->BoundsRect();
    EXPECT_EQ(r, c.Expected) << "press at " << c.X << ", " << c.Y;
  }
  // A drag gives the rubber band's rectangle on the grid.
  TPrintDataGroupBox* box = Draw(30, 30, 150, 90);
  // Each edge is rounded by itself: 30 goes to 32, 150 to 152 and 90 to 88. The size follows from
  // the edges and so may differ from the size dragged.
  EXPECT_EQ(box->BoundsRect(), Rect(32, 32, 152, 88));
  EXPECT_TRUE(designer->IsModified());
}

TEST_F(DesignerTest, ANewBoxTakesTheFirstUnusedFieldThenNumerationThenNone) {
  Open();
  std::vector<std::string> captions;
  for (int k = 0; k < 4; ++k) captions.push_back(Draw(8, 8 + 40 * k, 120, 32 + 40 * k)->Caption());
  EXPECT_EQ(captions, (std::vector<std::string>{"Name", "Structure", "Melting point", "Numeration"}));
  // "Numeration" is stored as field 0, which is a real choice; a box without a field holds
  // UndefInteger instead. Code that tests for a field must not confuse the two.
  EXPECT_EQ(designer->Boxes()[3]->FormRec.FFieldID, 0);
  EXPECT_FALSE(designer->ComboFields->DroppedDown());
  TPrintDataGroupBox* none = Draw(8, 200, 120, 232);
  EXPECT_EQ(none->Caption(), "???");
  EXPECT_TRUE((none->FormRec.FFieldID == UndefInteger));
  // With no entry left to assign, the list drops open to ask for a choice. The test closes it
  // again before going on.
  EXPECT_TRUE(designer->ComboFields->DroppedDown());
  EXPECT_EQ(designer->ComboControls->Items().Strings(4), "Control5-???");
  designer->ComboFields->SetDroppedDown(false);
  // Every entry is in use.
  EXPECT_EQ(designer->ComboFields->Items().Strings(0), "*Name");
  EXPECT_EQ(designer->ComboFields->Items().Strings(3), "*Numeration");
}

TEST_F(DesignerTest, AFieldOnTwoBoxesKeepsOneStarUntilBothLetItGo) {
  Open();
  TPrintDataGroupBox* first = Draw(8, 8, 120, 32);
  TPrintDataGroupBox* second = Draw(8, 48, 120, 72);
  EXPECT_EQ(second->Caption(), "Structure");
  ChooseField(0);  // the second box shows "Name" too
  EXPECT_EQ(second->Caption(), "Name");
  EXPECT_EQ(designer->UseCount(0), 2);
  EXPECT_EQ(designer->ComboFields->Items().Strings(0), "*Name");
  EXPECT_EQ(designer->ComboFields->Items().Strings(1), "Structure");
  EXPECT_EQ(designer->ComboControls->Items().Strings(1), "Control2-Name");
  // The second box moves on, so the count for "Name" falls from 2 to 1 and the star stays. It goes
  // only when the first box gives the field up too.
  ChooseField(2);
  EXPECT_EQ(designer->ComboFields->Items().Strings(0), "*Name");
  designer->SelectBox(first);
  EXPECT_EQ(designer->ComboFields->ItemIndex(), 0);
  ChooseField(3);
  EXPECT_EQ(first->Caption(), "Numeration");
  EXPECT_EQ(designer->ComboFields->Items().Strings(0), "Name");
  EXPECT_EQ(designer->UseCount(0), 0);
}

TEST_F(DesignerTest, DeleteAsksFirstAndSelectsTheLastOtherBox) {
  Open();
  TPrintDataGroupBox* first = Draw(8, 8, 120, 32);
  Draw(8, 48, 120, 72);
  TPrintDataGroupBox* third = Draw(8, 88, 120, 112);
  AnsiString question;
  AnswerNextMessageBox(mrNo, &question);
  // The Delete key goes to a stretch handle of the selected box. Answering No must leave all three
  // boxes in place.
  PressKey(designer->StretchHandle1, VK_DELETE);
  ProcessEvents();
  EXPECT_EQ(question, GetResString(4351));
  EXPECT_EQ(designer->Boxes().size(), 3u);
  designer->SelectBox(first);
  AnswerNextMessageBox(mrYes);
  PressKey(designer->StretchHandle1, VK_DELETE);
  ProcessEvents();
  ASSERT_EQ(designer->Boxes().size(), 2u);
  // The last box is selected and not the neighbour of the deleted one. It keeps its number: the
  // list now has two entries, but this one is still "Control3".
  EXPECT_EQ(designer->SelectedBox(), third);
  EXPECT_EQ(designer->UseCount(0), 0);
  EXPECT_EQ(designer->ComboControls->Items().Count(), 2);
  EXPECT_EQ(designer->ComboControls->Items().Strings(designer->ComboControls->ItemIndex()),
            "Control3-Melting point");
}

TEST_F(DesignerTest, OKRefusesAnEmptyName) {
  Open();
  Draw(8, 8, 120, 32);
  AnsiString message;
  AnswerNextMessageBox(mrOk, &message);
  Click(designer->BitOK);
  ProcessEvents();
  EXPECT_EQ(message, GetResString(4380));
  EXPECT_EQ(designer->ModalResult(), mrNone);
  // A refused OK must write nothing, not even the box already drawn.
  EXPECT_EQ(form.DataCount(), 0u);
}

// NewForm decides whether the designer gets a name check, and Accepted whether OK should go
// through with the name in Typed.
struct NameCase {
  const char* Name;
  bool NewForm;
  const char* Typed;
  bool Accepted;
};

class DesignerNameTest : public DesignerTest, public testing::WithParamInterface<NameCase> {};

TEST_P(DesignerNameTest, ANewFormMayNotTakeANameInUse) {
  const NameCase& c = GetParam();
  TFullPrintFormContent forms;
  TPrintFormDescription existing;
  existing.FormName = "Report";
  forms.Add(&existing);
  form.FormName = "Report";
  TCheckNameExist check;
  // The check asks the list of stored forms, where "Report" is already taken. An edited form gets
  // no check, since it would otherwise collide with its own stored name.
  if (c.NewForm) check = [&forms](const AnsiString& name) { return forms.FindForm(name) != nullptr; };
  Open(check);
  Draw(8, 8, 120, 32);
  designer->EditFormName->SetText(c.Typed);
  AnsiString message;
  // An answer is queued only where a message is expected, so none is left over when the name is
  // accepted.
  if (!c.Accepted) AnswerNextMessageBox(mrOk, &message);
  Click(designer->BitOK);
  ProcessEvents();
  if (c.Accepted) {
    EXPECT_EQ(designer->ModalResult(), mrOk);
    EXPECT_EQ(form.FormName, c.Typed);
  } else {
    // The comparison ignores case and outer blanks, while the message quotes the name as typed: "
    // rEPORT " is refused as "Report" but shown with its blanks.
    EXPECT_EQ(message, "Form with name " + std::string(c.Typed) + " already exists!");
    EXPECT_EQ(designer->ModalResult(), mrNone);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, DesignerNameTest,
                         testing::Values(NameCase{"NewSameName", true, "Report", false},
                                         NameCase{"NewOtherCaseAndBlanks", true, "  rEPORT ", false},
                                         NameCase{"NewFreeName", true, "Summary", true},
                                         NameCase{"EditedKeepsItsName", false, "Report", true}),
                         [](const testing::TestParamInfo<NameCase>& p) { return std::string(p.param.Name); });

TEST_F(DesignerTest, OKDropsBoxesWithoutFieldAndWritesPlacesAndSizes) {
  TSinglePrintForm old;
  old.FFieldID = kName;
  old.X = 40;
  old.Y = 24;
  old.W = 80;
  old.H = 32;
  // Items of a form are numbered from 1, here and in the GetData() loop below.
  form.SetData(1, old);
  Open();
  // The stored item comes at the origin.
  ASSERT_EQ(designer->Boxes().size(), 1u);
  EXPECT_EQ(designer->Boxes()[0]->BoundsRect(), Bounds(0, 0, 80, 32));
  Draw(0, 48, 96, 96);    // Structure
  Draw(0, 112, 96, 136);  // Melting point
  Draw(0, 152, 96, 176);  // Numeration
  Draw(0, 192, 96, 216);  // ???
  designer->ComboFields->SetDroppedDown(false);
  // The numbering box is moved by typing a new left edge.
  designer->SelectBox(designer->Boxes()[3]);
  designer->EditLeft->SetText("120");
  // A typed position takes effect when the edit loses the focus, so the exit handler is called by
  // hand after the text is set.
  designer->EditLeft->OnExit(designer->EditLeft);
  designer->EditFormName->SetText("Report");
  Click(designer->BitOK);
  ProcessEvents();
  EXPECT_EQ(designer->ModalResult(), mrOk);
  ASSERT_EQ(form.DataCount(), 4u);
  std::vector<std::pair<int32_t, TRect>> items;
  for (uint32_t i = 1; i <= form.DataCount(); ++i) {
    const TSinglePrintForm item = form.GetData(i);
    items.push_back({item.FFieldID, Bounds(item.X, item.Y, item.W, item.H)});
  }
  // OK writes the items in the reverse order of the boxes: "Name" was the first box and comes
  // last. The box without a field is gone from the form and from the designer, and the stored item
  // is at 0, 0 and no longer at 40, 24.
  const std::vector<std::pair<int32_t, TRect>> expected = {{0, Bounds(120, 152, 96, 24)},
                                                           {kMeltingPoint, Bounds(0, 112, 96, 24)},
                                                           {kStructure, Bounds(0, 48, 96, 48)},
                                                           {kName, Bounds(0, 0, 80, 32)}};
  EXPECT_EQ(items, expected);
  EXPECT_EQ(designer->Boxes().size(), 4u);
}

TEST_F(DesignerTest, CancelAndCloseAskOnlyAfterChanges) {
  Open();
  // Open() shows the window without a modal loop, so it is hidden before ShowModal() shows it
  // again with one.
  designer->Hide();
  // Unchanged: no question.
  OnNextModal([](TForm* f) { Click(static_cast<TPrintForm*>(f)->BitCancel); });
  EXPECT_EQ(designer->ShowModal(), mrCancel);
  OnNextModal([](TForm* f) { f->WindowCloseRequested(); });
  EXPECT_EQ(designer->ShowModal(), mrCancel);
  // Changed: Cancel asks its question, the close command string 4389.
  AnsiString cancelQuestion, closeQuestion;
  OnNextModal([&](TForm* f) {
    auto* d = static_cast<TPrintForm*>(f);
    d->SpinNRows->SetValue(3);
    AnswerNextMessageBox(mrNo, &cancelQuestion);
    Click(d->BitCancel);
    ProcessEvents();
    // The close command is answered once the window's loop has asked: No keeps it open, and a
    // second close answered Yes ends it.
    AnswerNextMessageBox(mrNo, &closeQuestion);
    AnswerNextMessageBox(mrYes);
    d->WindowCloseRequested();
    // The second close is sent by a timer, so that it arrives after this callback has returned and
    // the first question has been answered No. The widget is the timer's context, which cancels
    // the call if the window is destroyed first.
    QTimer::singleShot(50, d->Widget(), [d] { d->WindowCloseRequested(); });
  });
  EXPECT_EQ(designer->ShowModal(), mrCancel);
  EXPECT_EQ(cancelQuestion, "Data has been modified. Really cancel changes?");
  EXPECT_EQ(closeQuestion, GetResString(4389));
  // The row count typed before cancelling must not reach the form.
  EXPECT_EQ(form.NumberRows, 1);
}

TEST_F(DesignerTest, StyleLeavesEveryOtherBoxWhereItWas) {
  Open();
  Draw(0, 0, 96, 48);
  TPrintDataGroupBox* second = Draw(0, 64, 96, 88);
  Draw(0, 104, 96, 128);
  Draw(0, 144, 96, 168);
  TPrintDataGroupBox* unassigned = Draw(120, 0, 200, 40);
  designer->ComboFields->SetDroppedDown(false);
  // The places are copied as values, since the boxes themselves are what the style dialog might
  // move.
  std::vector<TRect> before;
  for (const TPrintDataGroupBox* b : designer->Boxes()) before.push_back(b->BoundsRect());
  designer->SelectBox(second);
  bool boxPlaced = false;
  OnNextModal([&](TForm* f) {
    auto* d = static_cast<TFormPrintControl*>(f);
    EXPECT_EQ(d->Caption(), "Structure");
    boxPlaced = d->TabStructure->TabVisible();
    Click(d->CheckBorder);
    Click(d->BitOK);
  });
  Click(designer->BitOptions);
  ProcessEvents();
  EXPECT_TRUE(boxPlaced);
  ASSERT_EQ(designer->Boxes().size(), 5u);
  EXPECT_EQ(designer->Boxes()[4], unassigned);
  // Applying a style must not rebuild or reorder the boxes. The new style stays in the record of
  // the one box, and the form is still empty until the designer's own OK.
  for (size_t k = 0; k < before.size(); ++k) EXPECT_EQ(designer->Boxes()[k]->BoundsRect(), before[k]) << k;
  EXPECT_FALSE(second->FormRec.FHasBorder);
  EXPECT_EQ(form.DataCount(), 0u);
  // A box without a field has no style.
  designer->SelectBox(unassigned);
  AnsiString message;
  EXPECT_FALSE(designer->BitOptions->Enabled());
  AnswerNextMessageBox(mrOk, &message);
  // The button is disabled for such a box, but a double click also leads to the style dialog, so
  // that way has to refuse with a message.
  DblClick(unassigned);
  ProcessEvents();
  EXPECT_EQ(message, GetResString(4390));
}

TEST_F(DesignerTest, OrientationChangesThePreviewAndThePrinterButNotTheForm) {
  form.FIsPortrait = true;
  Open();
  const float w = designer->PaperSizeX(), h = designer->PaperSizeY();
  ASSERT_LT(w, h);
  Click(designer->RadioLandscape);
  ProcessEvents();
  EXPECT_EQ(Printer()->Orientation(), poLandscape);
  EXPECT_FLOAT_EQ(designer->PaperSizeX(), h);
  EXPECT_FLOAT_EQ(designer->PaperSizeY(), w);
  // The preview's page is now wider than high: its bottom right is at the paper's shape.
  const QImage page = Grab(designer->PaintExample);
  // Finds the furthest white pixel to the right and to the bottom, which marks the corner of the
  // drawn page, and so needs no knowledge of the scale.
  int right = 0, bottom = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      if (page.pixel(x, y) == 0xFFFFFFFFu) {
        right = std::max(right, x);
        bottom = std::max(bottom, y);
      }
  EXPECT_GT(right, bottom);
  designer->EditFormName->SetText("Landscape report");
  Draw(0, 0, 96, 48);
  Click(designer->BitOK);
  // The orientation chosen here goes to the printer alone; even OK leaves the flag in the form as
  // it was.
  EXPECT_TRUE(form.FIsPortrait);
}

TEST_F(DesignerTest, ThePreviewShowsWhereTheBoxesPrint) {
  form.NumberColumns = 2;
  form.NumberRows = 3;
  Open();
  Draw(0, 0, 200, 120);
  Draw(0, 128, 200, 160);
  Draw(0, 168, 96, 192);
  designer->EditFormName->SetText("Three boxes");
  ProcessEvents();
  const QImage preview = Grab(designer->PaintExample);
  // Silver fills the cells' printed areas.
  for (int32_t col = 1; col <= 2; ++col)
    for (int32_t row = 1; row <= 3; ++row) {
      const TRect area = designer->PreviewPrintArea(col, row);
      // An area only a few pixels wide would put the middle pixel on an outline and not on the
      // silver fill.
      ASSERT_GT(area.Width(), 4);
      const QRgb middle = preview.pixel((area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2);
      EXPECT_EQ(middle & 0xFFFFFF, 0xC0C0C0u) << col << ", " << row;
    }
  // The form written on OK places its boxes in the same area of every cell.
  Click(designer->BitOK);
  ASSERT_EQ(form.DataCount(), 3u);
  // Pixels per unit of paper, the smaller of the two fits so that the whole page shows. With a
  // client area of 203 by 303 and paper of 8 by 10, the fits are 25 and 30, and 25 is used.
  const double q = std::min((designer->PaintExample->ClientWidth() - 3) / double{designer->PaperSizeX()},
                            (designer->PaintExample->ClientHeight() - 3) / double{designer->PaperSizeY()});
  for (int32_t col = 1; col <= 2; ++col)
    for (int32_t row = 1; row <= 3; ++row) {
      const TRect area = designer->PreviewPrintArea(col, row);
      for (uint32_t i = 1; i <= 3; ++i) {
        float L, T, R, B;
        // This call takes the row before the column, the reverse of PreviewPrintArea(). Mixing
        // them up would go unnoticed in cells such as 1, 1. The one pixel allowed below covers the
        // rounding of the preview's area.
        form.CalculatePictureRect(L, T, R, B, 0, row, col, static_cast<int32_t>(i));
        EXPECT_GE(L * q, area.Left - 1);
        EXPECT_LE(R * q, area.Right + 1);
        EXPECT_GE(T * q, area.Top - 1);
        EXPECT_LE(B * q, area.Bottom + 1);
      }
    }
}

TEST_F(DesignerTest, APageSettingRepaintsTheSurfaceOnTheSecondTick) {
  Open();
  EXPECT_FALSE(designer->Timer1->Enabled());
  designer->SpinNColumns->SetValue(3);
  EXPECT_TRUE(designer->Timer1->Enabled());
  EXPECT_TRUE(designer->IsModified());
  // One tick alone must leave the timer running; the repaint is put off to the next one.
  TickTimer(designer->Timer1);
  ProcessEvents();
  EXPECT_TRUE(designer->Timer1->Enabled());
  // The second tick repaints the surface, whose painting stops the timer.
  TickTimer(designer->Timer1);
  ProcessEvents();
  EXPECT_FALSE(designer->Timer1->Enabled());
}

TEST_F(DesignerTest, TheHistoryLogFollowsTheDialog) {
  ScratchFolder logFolder;
  StoryInitialize(logFolder.Name("PSTORY.TXT"));
  Open();
  designer->EditFormName->SetText("Sheet");
  TPrintDataGroupBox* box = Draw(8, 8, 120, 32);
  designer->SelectBox(box);
  designer->Hide();
  OnNextModal([](TForm* f) { f->WindowCloseRequested(); });
  // The name and the box drawn count as changes, so closing asks first, and the queued Yes lets
  // the dialog end.
  AnswerNextMessageBox(mrYes);
  designer->ShowModal();
  // The log is closed before it is read, so that its last lines are in the file too. The check
  // below looks for each line anywhere in the text and does not test their order.
  StoryClose();
  const std::string log = ScratchFolder::Read(logFolder.Name("PSTORY.TXT"));
  StoryFinalize();
  for (const char* line : {"Start of execution of the dialog Print form editing.",
                           "form Sheet - new data control Name has been created",
                           "control Name has been selected", "Dialog has been terminated by command Close."})
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

TEST_F(DesignerTest, Screenshot) {
  form.NumberColumns = 2;
  form.NumberRows = 2;
  form.HasHeader = true;
  form.HasBorder = true;
  Open();
  designer->SetClientWidth(900);
  designer->SetClientHeight(460);
  // Three boxes of different sizes in a form of 2 by 2 cells, with header and border, give the
  // picture something of each to show.
  Draw(8, 8, 240, 160);
  Draw(8, 176, 240, 200);
  Draw(8, 216, 120, 240);
  designer->EditFormName->SetText("Compound sheet");
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(designer.get(), ScreenshotPath("print_form_designer.png")));
}

}  // namespace
