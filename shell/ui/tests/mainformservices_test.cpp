// The main window's own services: the picture behind the document windows, the size it keeps, the
// mark its close gives the document windows, and the name of the active document's database.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <fstream>
#include <QMdiArea>
#include <QPaintEvent>
#include <QScrollBar>
#include <string>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/textedit.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/sysmetrics.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/mainformfixture.h"

using namespace gui_test;

namespace {

// The areas a widget was told to repaint.
class AreaPaintRecorder : public QObject {
 public:
  std::vector<QRect> Rects;

 protected:
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() == QEvent::Paint) Rects.push_back(static_cast<QPaintEvent*>(Event)->rect());
    return false;
  }
};

class MainFormServicesTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    SetProgramFilesFolder(folder.Path());
  }
  void TearDown() override {
    MainFormTest::TearDown();
    SetProgramFilesFolder("");
  }
  // A picture whose left half is red and right half blue: stretched, the halves cover the halves
  // of the area; tiled, they would alternate every 20 pixels.
  void WriteBackground() const {
    TBitmap picture;
    picture.SetSize(40, 20);
    picture.Canvas()->Brush()->SetColor(clRed);
    picture.Canvas()->FillRect(TRect{0, 0, 20, 20});
    picture.Canvas()->Brush()->SetColor(clBlue);
    picture.Canvas()->FillRect(TRect{20, 0, 40, 20});
    picture.SaveToFile(folder.Path() + "/zarn.bmp");
  }
  static QMdiArea* DocumentArea(TMainZarnForm* form) { return form->Widget()->findChild<QMdiArea*>(); }
  // The document area's visible part as it shows now.
  static QImage AreaImage(TMainZarnForm* form) {
    ProcessEvents();
    return DocumentArea(form)->viewport()->grab().toImage();
  }
};

TEST_F(MainFormServicesTest, ThePictureBesideTheProgramStretchesBehindTheDocumentWindowsAlsoAfterScrolling) {
  WriteBackground();
  MakeFixtureDatabase(folder.Path(), "shown", 3);
  TMainZarnForm* form = Open();
  TMDIChild* child = form->CreateMDIChild(folder.Path() + "/shown.zov");
  ASSERT_NE(child, nullptr);
  child->SetBounds(40, 40, 300, 200);
  const QImage before = AreaImage(form);
  GrabToPng(form, ScreenshotPath("background.png"));
  const int32_t w = before.width(), h = before.height();
  EXPECT_EQ(before.pixelColor(30, h - 10), QColor(Qt::red));
  EXPECT_EQ(before.pixelColor(w / 2 - 10, h - 10), QColor(Qt::red));
  EXPECT_EQ(before.pixelColor(w / 2 + 10, h - 10), QColor(Qt::blue));
  EXPECT_EQ(before.pixelColor(w - 30, h - 10), QColor(Qt::blue));

  // A window past the right edge makes the area scroll.
  child->SetBounds(w + 200, 40, 300, 200);
  ProcessEvents();
  QScrollBar* bar = DocumentArea(form)->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum() / 2);
  ProcessEvents();
  // The scroll repaints the whole area: a copy of the pixels it kept would show streaks.
  AreaPaintRecorder painted;
  QWidget* viewport = DocumentArea(form)->viewport();
  viewport->installEventFilter(&painted);
  bar->setValue(bar->maximum());
  ProcessEvents();
  viewport->removeEventFilter(&painted);
  EXPECT_NE(std::find(painted.Rects.begin(), painted.Rects.end(), viewport->rect()), painted.Rects.end());
  const QImage after = AreaImage(form);
  GrabToPng(form, ScreenshotPath("background_scrolled.png"));
  // The picture stays put over the visible area: every row below the window is as before the scroll.
  const int32_t aw = after.width(), ah = after.height();
  for (int32_t x = 0; x < aw; x += 7) {
    const QColor expected = x < aw / 2 - 1 ? QColor(Qt::red) : x > aw / 2 + 1 ? QColor(Qt::blue) : after.pixelColor(x, ah - 10);
    ASSERT_EQ(after.pixelColor(x, ah - 10), expected) << "x = " << x;
    ASSERT_EQ(after.pixelColor(x, ah / 2 + 50), expected) << "x = " << x;
  }
  Exit(form);
}

TEST_F(MainFormServicesTest, WithoutAReadablePictureTheAreaKeepsItsPlainColour) {
  TMainZarnForm* form = Open();
  const QImage plain = AreaImage(form);
  form->Close();
  ProcessEvents();
  // A file that is no picture counts as none.
  std::ofstream(folder.Path() + "/zarn.bmp") << "BM not really";
  for (const QImage& image : {plain, AreaImage(Open())}) {
    const QColor colour = image.pixelColor(5, 5);
    EXPECT_NE(colour, QColor(Qt::red));
    EXPECT_NE(colour, QColor(Qt::blue));
    for (const QPoint corner : {QPoint(image.width() - 5, 5), QPoint(5, image.height() - 5),
                                QPoint(image.width() / 2, image.height() / 2)})
      EXPECT_EQ(image.pixelColor(corner), colour);
  }
  EXPECT_EQ(plain.pixelColor(5, 5), AreaImage(MainZarnForm).pixelColor(5, 5));
  Exit(MainZarnForm);
}

TEST_F(MainFormServicesTest, TheWindowKeepsRoomForTheToolbarUpToAddAndAMinimumHeight) {
  TMainZarnForm* form = Open();
  // Where the Add button ends, taken on the screen.
  const int32_t addEnd = form->SpeedAdd->ClientToScreen(Point(form->SpeedAdd->Width(), 0)).X - form->ClientOrigin().X;
  const int32_t narrowest = addEnd + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 120;
  form->SetBounds(10, 10, 50, 50);
  ProcessEvents();
  EXPECT_EQ(form->Width(), narrowest);
  EXPECT_EQ(form->Height(), 350);
  form->SetBounds(10, 10, narrowest + 1, 351);
  ProcessEvents();
  EXPECT_EQ(form->Width(), narrowest + 1);
  EXPECT_EQ(form->Height(), 351);
  Exit(form);
}

TEST_F(MainFormServicesTest, ClosingTheProgramMarksEveryDocumentWindowBeforeItsCloseQuery) {
  MakeFixtureDatabase(folder.Path(), "first", 2);
  MakeFixtureDatabase(folder.Path(), "second", 2);
  TMainZarnForm* form = Open();
  std::vector<int32_t> marks;
  for (const char* name : {"first", "second"}) {
    TMDIChild* child = form->CreateMDIChild(folder.Path() + "/" + name + ".zov");
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GlobalClose(), 0);
    child->OnCloseQuery = [child, query = child->OnCloseQuery, &marks](TObject* Sender, bool& CanClose) {
      marks.push_back(child->GlobalClose());
      query(Sender, CanClose);
    };
  }
  ProcessEvents();
  Exit(form);
  EXPECT_EQ(marks, (std::vector<int32_t>{1, 1}));
}

TEST_F(MainFormTest, TheActiveDocumentNameIsItsDefinitionFileAndEmptyForAnyOtherWindow) {
  const AnsiString base = MakeFixtureDatabase(folder.Path(), "catalogue", 2);
  TMainZarnForm* form = Open();
  EXPECT_EQ(form->ActiveDocumentName(), "");
  TMDIChild* doc = form->CreateMDIChild(base + ".zov");
  ASSERT_NE(doc, nullptr);
  ProcessEvents();
  EXPECT_EQ(form->ActiveDocumentName(), base + ".zov");

  // A report in a text window among the document windows.
  auto* text = CreateForm<TFormTextEdit>(form);
  text->SetFormStyle(fsMDIChild);
  text->Show();
  ProcessEvents();
  ASSERT_EQ(form->ActiveMDIChild(), text);
  EXPECT_EQ(form->ActiveDocumentName(), "");
  EXPECT_TRUE(form->BringDatabaseToTop(base + ".zov"));
  ProcessEvents();
  EXPECT_EQ(form->ActiveDocumentName(), base + ".zov");
}

}  // namespace
