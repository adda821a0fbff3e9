// The started program's windows on a desktop with a window manager, as a user sees them: opened
// databases lie inside the main window, Window > Cascade and Tile arrange them there, the import's
// results, the query form and the copy progress show their whole title bars, and a document window
// shows the record it moved to while the query form is open. ZARN_SCREENSHOT_DIR keeps screenshots.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QMdiArea>
#include <QScreen>
#include <chrono>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/tests/startedprogram.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "forms/ui/textedit.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/process.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/formdatamove.h"
#include "transfer/ui/formsdfexport.h"

namespace {

// Drives the running program through its menus on a real window system and checks where its
// windows end up and what the screen shows. Window managers and repaints answer asynchronously, so
// checks on frames and pixels poll a condition while pumping events, with a time limit. The
// fixture starts the program and creates databases through File > New; one test then arranges
// three of them, and the other takes one database through import, query form and export. Dialog
// answers are registered before the menu pick that brings the dialog up.
template <class F>
bool EventsUntil(F done, std::chrono::milliseconds limit = std::chrono::seconds(3)) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    // The condition is tested before the clock, so it runs at least once even with a zero limit.
    // The limit is only looked at between rounds, so one slow condition or event round can overrun
    // it.
    if (std::chrono::steady_clock::now() > until) return false;
    gui_test::ProcessEvents();
  }
  return true;
}

// The window's frame lies wholly on the screen once the window manager has framed it.
testing::AssertionResult FrameOnScreen(const TForm* form) {
  const QWidget* window = form->Widget();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Frame and client geometry are equal until the window manager adds its decorations, so their
  // difference shows that the title bar exists. Without that test an undecorated window inside the
  // screen would pass at once.
  if (EventsUntil([&] {
        return window->frameGeometry() != window->geometry() && screen.contains(window->frameGeometry());
      }))
    return testing::AssertionSuccess();
  const QRect frame = window->frameGeometry();
  return testing::AssertionFailure() << form->Caption() << ": frame at " << frame.x() << "," << frame.y()
                                     << " " << frame.width() << "x" << frame.height();
}

class DesktopProgramTest : public StartedProgramTransferTest {
 protected:
  void SetUp() override {
    // A fatal failure here leaves SetUp early and the test body does not run, so nothing is
    // checked on a platform without window manager frames.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    RegisterProgramServices();
    StartedProgramTransferTest::SetUp();
    MainZarnForm->Show();
    MainZarnForm->OpenFirstDatabase({}, folder.Path());
  }
  void TearDown() override {
    // Counts down because deleting a component takes it out of the list and shifts the later ones;
    // going up would skip entries. It also catches a results window left behind when an assertion
    // ends the test early.
    for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* results = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete results;
    StartedProgramTransferTest::TearDown();
  }
  // File > New: a database of the proposed fields.
  TMDIChild* NewDatabase(const std::string& name) {
    AnswerFileDialog(folder.Name(name), "Zarn", "");
    gui_test::OnNextModal([](TForm* fields) { gui_test::ClickModalButton(fields, mrOk); });
    gui_test::PickMenuItem(MainZarnForm->FileNewItem);
    gui_test::ProcessEvents();
    return MainZarnForm->FindOpenDatabase(folder.Name(name));
  }
  // The viewport's own rectangle starts at 0,0, the same origin the children's Left and Top are
  // compared against.
  QRect ClientArea() const { return MainZarnForm->Widget()->findChild<QMdiArea*>()->viewport()->rect(); }
  static QRect Place(const TForm* child) {
    return QRect(child->Left(), child->Top(), child->Width(), child->Height());
  }
};

TEST_F(DesktopProgramTest, OpenedDatabasesLieInsideTheFrameAndTheWindowMenuArrangesThem) {
  std::vector<TMDIChild*> children;
  for (const char* name : {"first.zov", "second.zov", "third.zov"}) {
    children.push_back(NewDatabase(name));
    ASSERT_NE(children.back(), nullptr) << name;
  }
  Shot("program-three-databases.png");
  for (TMDIChild* child : children) EXPECT_TRUE(ClientArea().contains(Place(child))) << child->Caption();

  // One child starts maximized so that the wsNormal check below proves Cascade restores it.
  children.back()->SetWindowState(wsMaximized);
  gui_test::ProcessEvents();
  gui_test::PickMenuItem(MainZarnForm->WindowCascadeItem);
  gui_test::ProcessEvents();
  Shot("program-cascade.png");
  for (TMDIChild* child : children) {
    SCOPED_TRACE(child->Caption());
    EXPECT_EQ(child->WindowState(), wsNormal);
    EXPECT_TRUE(ClientArea().contains(Place(child)));
    EXPECT_GE(child->Width(), 300);
    EXPECT_GE(child->Height(), 200);
  }
  for (TMenuItem* item : {MainZarnForm->WindowTileHorizontallyItem, MainZarnForm->WindowTileverticallyItem}) {
    gui_test::PickMenuItem(item);
    gui_test::ProcessEvents();
    Shot(item == MainZarnForm->WindowTileHorizontallyItem ? "program-tile-horizontally.png"
                                                          : "program-tile-vertically.png");
    int64_t covered = 0;
    for (TMDIChild* child : children) {
      EXPECT_TRUE(ClientArea().contains(Place(child)));
      // Widened before multiplying. The areas must add up to the whole client area: three children
      // in 900 by 600 must total 540000, so a gap or an overlap alone changes the sum.
      covered += int64_t{child->Width()} * child->Height();
    }
    EXPECT_EQ(covered, int64_t{ClientArea().width()} * ClientArea().height()) << item->Caption();
  }
}

TEST_F(DesktopProgramTest, TheImportsWindowsShowTheirTitleBarsAndTheRecordRepaintsUnderTheQueryForm) {
  const AnsiString source = folder.Name("nci.sdf");
  TProcessOptions generator;
  generator.Program = "/usr/bin/python3";
  generator.Arguments = {ZARN_SDF_GENERATOR, source, "300"};
  ASSERT_EQ(RunProcess(generator).ExitCode, 0);
  TMDIChild* child = NewDatabase("compounds.zov");
  ASSERT_NE(child, nullptr);

  // File > Import, every structure appended: the results window shows at the end.
  AnswerFileDialog(source, "SD file", "",
                   [] { MainZarnForm->FImportListRadio->RadioSelect->SetItemIndex(0); });
  gui_test::PickMenuItem(MainZarnForm->FileImportItem);
  gui_test::ProcessEvents();
  ASSERT_EQ(child->Manager()->NTotalPhysical(), 300);
  TFormTextEdit* results = nullptr;
  for (int32_t i = 0; i < Application->ComponentCount() && !results; ++i)
    results = dynamic_cast<TFormTextEdit*>(Application->Components(i));
  ASSERT_NE(results, nullptr);
  EXPECT_TRUE(FrameOnScreen(results));
  Shot("program-import-results.png");
  // Gone before the pixel comparison below, where it could otherwise cover the document window.
  delete results;

  // Search > Find, with editing switched off, shows the query form over the document window,
  // which keeps painting under it.
  gui_test::Click(child->rxSwitchUpdate);
  ASSERT_FALSE(child->UpdateEnable());
  gui_test::PickMenuItem(child->Search1->Items(0));
  ASSERT_TRUE(FormSearch->Visible());
  EXPECT_TRUE(FrameOnScreen(FormSearch));
  child->DBNavigator()->Clickulator(149);
  ASSERT_EQ(child->DBNavigator()->CurrentRecord(), 149);
  QWidget* view = child->Widget();
  const QRect covered = FormSearch->Widget()->frameGeometry();
  bool same = false;
  // The return value is not needed, as same keeps the verdict of the last round. Polling gives the
  // repaint time to reach the screen.
  EventsUntil([&] {
    const QImage drawn = view->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    const QImage shown = QGuiApplication::primaryScreen()
                             ->grabWindow(0, origin.x(), origin.y(), view->width(), view->height())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // The loops index both images with the same x and y, so unequal sizes count as not matching
    // yet.
    if (shown.size() != drawn.size()) return false;
    int64_t differing = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x)
        if (!covered.contains(origin + QPoint(x, y)) && shown.pixel(x, y) != drawn.pixel(x, y)) ++differing;
    // Less than one percent may differ: at 800 by 600 the bound is 4800, so 4799 differing pixels
    // pass and 4800 fail. Pixels under the query form's frame are never counted as differing,
    // though they are part of the total.
    same = differing < int64_t{shown.width()} * shown.height() / 100;
    return same;
  });
  Shot("program-record-under-query-form.png");
  EXPECT_TRUE(same) << "the screen does not show the record the window moved to";
  FormSearch->Hide();

  // File > Export writes in the background behind the copy progress window.
  AnswerFileDialog(folder.Name("exported.sdf"), "SD file", "");
  gui_test::OnNextModal([](TForm* form) { gui_test::ClickModalButton(form, mrOk); });
  gui_test::PickMenuItem(MainZarnForm->FileExportItem);
  TFormDataMove* progress = Progress(*child);
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(FrameOnScreen(progress));
  Shot("program-copy-progress.png");
  // Waits up to 120 seconds for the background export, so the database and folder are not torn
  // down while it still writes.
  WaitForSDExport(*child, std::chrono::seconds(120));
}

}  // namespace
