// The file dialogs as a user sees them, kept as PNG files (in ZARN_SCREENSHOT_DIR when set, else
// the temp folder): the structure open dialog with its hint over a real SD file, the
// structure-number dialog, and the record picker on 20 records of a real SD sample.
#include <QAbstractItemView>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "editor/ui/sdselect.h"
#include "editor/ui/strnumber.h"
#include "editor/ui/stropendlg.h"
#include "editor/ui/structfilememory.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/uitest.h"
#include "formats/structfiles/formatnames.h"
#include "platform/rtl/files.h"

using namespace file_test;
using namespace gui_test;

namespace {

// Debian's rdkit-data: benzodiazepines with their names on the molfile's first line.
const char* const RealSample = "/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf";

std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// The first n records of an SD file.
std::string FirstRecords(const std::string& content, int n) {
  size_t end = 0;
  for (int i = 0; i < n && end != std::string::npos; ++i) {
    end = content.find("$$$$", end);
    if (end != std::string::npos) end = content.find('\n', end) + 1;
  }
  return content.substr(0, end);
}

void WaitEvents(int milliseconds) {
  for (int i = 0; i < milliseconds / 20; ++i) {
    ProcessEvents();
    QTimer t;
    t.setSingleShot(true);
    QEventLoop loop;
    QObject::connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
    t.start(20);
    loop.exec();
  }
}

TEST(FileDialogsScreenshot, OpenDialogWithItsHintOverARealSdFile) {
  if (!std::filesystem::exists(RealSample)) GTEST_SKIP() << "rdkit-data is not installed";
  TTempDir dir;
  const std::string file = dir / "bzr.sdf";
  // The first 20 records: the preview reads the first one.
  WriteBytes(file, FirstRecords(ReadBytes(RealSample), 20));
  StructureFileMemory().LoadFolder = dir.Path();
  StructureFileMemory().LoadFilterIndex = 2;
  TStructureOpenDialog d(nullptr);
  d.SetHintSize(180);
  QImage shot;
  bool hinted = false;
  QTimer::singleShot(100, [&] {
    auto* fd = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(fd, nullptr);
    fd->resize(640, 420);
    WaitEvents(400);
    const QRect g = fd->geometry();
    SetCursorPos(g.x() + 220, g.y() + 120);
    // The user clicks the file in the list.
    if (auto* view = fd->findChild<QAbstractItemView*>("treeView")) {
      const QModelIndex first = view->model()->index(0, 0, view->rootIndex());
      QApplication::setActiveWindow(fd);
      view->setCurrentIndex(first);
      view->selectionModel()->select(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    WaitEvents(400);
    TGraphHintWindow* hint = d.GraphicHint();
    hinted = hint != nullptr;
    shot = fd->grab().toImage();
    if (hint) {
      QPainter p(&shot);
      const QRect h = hint->Widget()->geometry();
      p.drawImage(h.topLeft() - g.topLeft(), hint->Widget()->grab().toImage());
    }
    fd->reject();
  });
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(hinted);
  EXPECT_EQ(d.SelectedFileName(), file);
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(shot.save(QString::fromStdString(ShotPath("structure_open_dialog.png")), "PNG"));
}

TEST(FileDialogsScreenshot, StructureNumberDialog) {
  TFormStructureNumber d(Application, BuiltInFormatName(bfMol), TestData("three.sdf"), 3);
  OnNextModal([&](TForm*) {
    d.rxStrNum->SetValue(3);
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(&d, ShotPath("structure_number_dialog.png")));
    Click(d.BitCancel);
  });
  d.ShowModal();
}

TEST(FileDialogsScreenshot, RecordPickerOnTwentyRealRecords) {
  if (!std::filesystem::exists(RealSample)) GTEST_SKIP() << "rdkit-data is not installed";
  TTempDir dir;
  WriteBytes(dir / "bzr20.sdf", FirstRecords(ReadBytes(RealSample), 20));
  TFormSelectRecords d(Application);
  d.setSDFile(dir / "bzr20.sdf");
  ASSERT_EQ(d.RecordCount(), 20);
  EXPECT_EQ(d.RecordName(0), "Adinazolam");
  d.CheckListSelected->SetChecked(2, false);
  d.CheckListSelected->SetItemIndex(3);
  d.CheckListSelectedClick();
  d.Show();
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(&d, ShotPath("sd_record_picker.png")));
  EXPECT_GT(d.StructureWindow->Molecule()->FAtom->NAtoms(), 10u);
}

}  // namespace
