/*
 * Tests the file dialogs, files dropped on a form and owner-drawn list items without a user
 * present. Most of the dialog behaviour is reached by a hook that answers in place of the dialog
 * or by calling the event methods directly. One test shows the real dialog and works on it from a
 * timer while Execute is blocking. The hook is shared by the dialogs, so a test that sets it has
 * to clear it before the next one runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QImage>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

namespace {

TEST(Dialogs, FiltersBecomeNameFiltersAndTheHookAnswers) {
  TOpenDialog dialog(nullptr);
  // Labels and masks alternate, separated by bars. The masks are appended to "MOL (Molfile)",
  // since its parentheses hold no masks, whereas the ASCII label already lists its own and just
  // has the semicolon turned into a blank.
  dialog.SetFilter(
      "Text files|*.txt|Structures|*.mol;*.sdf|All files|*.*|MOL (Molfile)|*.mol; *.sdf|"
      "ASCII file (*.asc;*.txt)|*.asc;*.txt");
  // One blank between masks, as the shown dialog keeps them, so that the filter index is found.
  EXPECT_EQ(dialog.NameFilters(),
            (std::vector<AnsiString>{"Text files (*.txt)", "Structures (*.mol *.sdf)", "All files (*.*)",
                                     "MOL (Molfile) (*.mol *.sdf)", "ASCII file (*.asc *.txt)"}));
  // What the hook returns becomes the result of Execute. The cast holds because the open dialog is
  // the one executed while this hook is set.
  TCommonDialog::SetExecuteHook([](TCommonDialog* d) {
    static_cast<TOpenDialog*>(d)->SetFileName("/tmp/a.sdf");
    return true;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName(), "/tmp/a.sdf");
  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  TColorDialog colors(nullptr);
  EXPECT_FALSE(colors.Execute());
  // Left in place, the hook would also answer for the later test that needs the real dialog on
  // screen.
  TCommonDialog::SetExecuteHook(nullptr);
}

TEST(Dialogs, SelectionTypeAndCloseEventsCarryTheirValues) {
  TOpenDialog dialog(nullptr);
  std::vector<std::string> seen;
  // The handlers read the values back from the dialog, so the Do methods must store the new value
  // before they fire the event.
  dialog.OnSelectionChange = [&](TObject*) { seen.push_back("file " + dialog.FileName()); };
  dialog.OnTypeChange = [&](TObject*) { seen.push_back("filter " + std::to_string(dialog.FilterIndex())); };
  dialog.OnClose = [&](TObject*) { seen.push_back("close"); };
  dialog.DoSelectionChange("/tmp/b.mol");
  dialog.DoTypeChange(3);
  dialog.DoClose();
  EXPECT_EQ(seen, (std::vector<std::string>{"file /tmp/b.mol", "filter 3", "close"}));
}

// The shown dialog: the show event comes once, the room the caller fills stands below the dialog's
// rows while it is visible (the dialog growing and shrinking by it), and it leaves the dialog with
// its controls when the dialog goes.
TEST(Dialogs, ThePanelRoomStandsBelowTheRowsWhileItIsVisible) {
  TOpenDialog dialog(nullptr);
  dialog.SetFilter("Text files|*.txt|All files|*.*");
  TPanel* panel = nullptr;
  int shows = 0;
  dialog.OnShow = [&](TObject*) {
    ++shows;
    TWinControl* room = dialog.PanelRoom();
    room->SetHeight(50);
    // The dialog owns the panel while the room is its parent, so its lifetime does not hang on the
    // dialog's window.
    panel = new TPanel(&dialog);
    panel->SetParent(room);
    panel->SetAlign(alClient);
    room->Show();
  };
  // Filled in by the timer while the dialog is up and checked after Execute has returned.
  struct {
    bool below = false, inside = false;
    int grown = 0, shrunk = 0;
  } seen;
  // Execute does not return until the dialog closes, so the work is scheduled beforehand and runs
  // inside its event loop, 100 ms later.
  QTimer::singleShot(100, [&] {
    auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(shown, nullptr);
    ProcessEvents();
    QWidget* room = dialog.PanelRoom()->Widget();
    auto* types = shown->findChild<QWidget*>("fileTypeCombo");
    ASSERT_NE(types, nullptr);
    // Both positions are mapped to the dialog. The room's top edge must not lie above the bottom
    // edge of the file type box, which is the dialog's last row.
    seen.below = room->isVisible() &&
                 room->mapTo(shown, QPoint(0, 0)).y() >= types->mapTo(shown, QPoint(0, types->height())).y();
    seen.inside = panel->Widget()->isVisible() && panel->Widget()->parentWidget() == room &&
                  panel->Width() == room->width();
    const int height = shown->height();
    dialog.PanelRoom()->Hide();
    ProcessEvents();
    seen.shrunk = height - shown->height();
    dialog.PanelRoom()->Show();
    ProcessEvents();
    // The height before hiding minus the loss is the height while hidden. If 400 drops to 344,
    // shrunk is 56, and returning to 400 gives grown = 400 - 344 = 56.
    seen.grown = shown->height() - (height - seen.shrunk);
    // Rejecting ends the modal loop, and Execute then returns false.
    shown->reject();
  });
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(shows, 1);
  EXPECT_TRUE(seen.below);
  EXPECT_TRUE(seen.inside);
  // Not exactly 50, as the layout may add its spacing to the room's own height.
  EXPECT_GE(seen.shrunk, 50);
  EXPECT_EQ(seen.grown, seen.shrunk);
  // The room outlives the dialog's window, with the caller's controls on it.
  EXPECT_EQ(dialog.PanelRoom()->Widget()->parentWidget(), nullptr);
  EXPECT_EQ(panel->Parent(), dialog.PanelRoom());
}

TEST(DroppedFiles, ArriveAtTheControlThatAcceptsThem) {
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(10, 10, 300, 200);
  std::vector<AnsiString> got;
  TPoint at;
  form->OnDropFiles = [&](TObject*, const std::vector<AnsiString>& files, TPoint pos) {
    got = files;
    at = pos;
  };
  form->Show();
  // The same drop is sent twice, with DragAcceptFiles in between, so that call alone explains the
  // difference.
  DropFiles(form, {"/tmp/one.zov", "/tmp/two.sdf"}, Point(40, 30));
  EXPECT_TRUE(got.empty());  // not accepted yet
  form->DragAcceptFiles(true);
  DropFiles(form, {"/tmp/one.zov", "/tmp/two.sdf"}, Point(40, 30));
  EXPECT_EQ(got, (std::vector<AnsiString>{"/tmp/one.zov", "/tmp/two.sdf"}));
  EXPECT_EQ(at, Point(40, 30));
  delete form;
}

TEST(OwnerDraw, ListBoxItemsAreDrawnByTheirOwner) {
  TForm* form = CreateForm<TForm>(Application);
  form->SetBounds(10, 10, 300, 200);
  auto* list = new TListBox(form);
  list->SetParent(form);
  list->SetBounds(0, 0, 200, 150);
  // In the fixed style the items share the height set on the next line, so item 1 covers rows 20
  // to 39.
  list->SetStyle(lbOwnerDrawFixed);
  list->SetItemHeight(20);
  list->Items().SetText("red\r\ngreen");
  std::vector<std::pair<int32_t, TRect>> drawn;
  list->OnDrawItem = [&](TWinControl* control, int32_t index, const TRect& rect, TOwnerDrawState) {
    EXPECT_EQ(control, list);
    drawn.push_back({index, rect});
    list->Canvas()->Brush()->SetColor(index == 0 ? clRed : clLime);
    list->Canvas()->FillRect(rect);
  };
  form->Show();
  QImage image = Grab(list);
  // One call per item: a third entry would mean that an item was painted twice or that an empty
  // row was passed to the handler.
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].second.Top, 20);
  EXPECT_EQ(drawn[1].second.Height(), 20);
  EXPECT_EQ(list->ItemRect(1), Rect(0, 20, list->ClientWidth(), 40));
  // Point (50, 30) lies in the middle of item 1. It is mapped from the client area to the whole
  // widget because the image includes the list's frame.
  EXPECT_EQ(QColor(image.pixel(list->ClientWidget()->mapTo(list->Widget(), QPoint(50, 30)))),
            QColor(0, 255, 0));
  delete form;
}

}  // namespace
