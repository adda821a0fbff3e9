// The preview beside File > Open: selecting a definition file shows its dates and fields below the
// dialog; other files leave it empty; it goes with the dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QListView>
#include <QThread>
#include <QTimer>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "forms/testing/fixturedatabase.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"
#include "shell/ui/tests/fieldlessdefinition.h"
#include "shell/ui/tests/mainformfixture.h"
#include "platform/gui/testing/filedialogs.h"

using namespace gui_test;

namespace {

// Whether the rows From to To (excluded) of the left half of the image hold any dark pixel.
bool HasInk(const QImage& Image, int From, int To) {
  for (int y = std::max(0, From); y < std::min(To, Image.height()); ++y)
    for (int x = 4; x < Image.width() / 2; ++x)
      if (Image.pixelColor(x, y).lightness() < 128) return true;
  return false;
}

class MainFormPreviewTest : public MainFormTest {
 protected:
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    MainFormTest::TearDown();
  }
  // A database of Count number fields "Field 1" …; its definition file.
  AnsiString Database(const AnsiString& Name, int32_t Count) {
    std::vector<std::unique_ptr<TSingleBase>> fields;
    TList list;
    for (int32_t i = 1; i <= Count; ++i) {
      fields.push_back(std::make_unique<TSingleBase>());
      fields.back()->FieldName = "Field " + std::to_string(i);
      fields.back()->FieldType = i % 2 ? ftv::Integer : ftv::Date;
      fields.back()->ThisID = 3 + i;
      list.Add(fields.back().get());
    }
    CreateFixtureDatabase(folder.Path(), Name, list);
    return folder.Path() + "/" + Name + ".zov";
  }
  // Selects the files in File > Open's dialog one after the other as a user does, handing the
  // preview to Look after each; the dialog is then cancelled.
  void SelectInOpenDialog(TMainZarnForm* Form, const std::vector<AnsiString>& Files,
                          const std::function<void(QFileDialog*, TGraphHintWindow*, const AnsiString&)>& Look) {
    bool shown = false;
    WhenFileDialogShows([&](QFileDialog* dialog) {
      shown = true;
      dialog->setGeometry(20, 20, 640, 300);
      dialog->setDirectory(QString::fromStdString(folder.Path()));
      auto* view = dialog->findChild<QListView*>("listView");
      ASSERT_NE(view, nullptr);
      for (const AnsiString& file : Files) {
        // The dialog lists the folder in the background; the user clicks the file once it shows.
        const QString name = QString::fromStdString(ExtractFileName(file));
        QModelIndex row;
        QElapsedTimer waited;
        waited.start();
        while (!row.isValid() && waited.elapsed() < 5000) {
          ProcessEvents();
          for (int i = 0; i < view->model()->rowCount(view->rootIndex()) && !row.isValid(); ++i)
            if (view->model()->index(i, 0, view->rootIndex()).data().toString() == name)
              row = view->model()->index(i, 0, view->rootIndex());
          if (!row.isValid()) QThread::msleep(5);
        }
        ASSERT_TRUE(row.isValid()) << file;
        view->setCurrentIndex(row);
        ProcessEvents();
        Look(dialog, Form->MenuHint.get(), file);
      }
      dialog->reject();
    });
    PickMenuItem(Form->FileOpenItem);
    ProcessEvents();
    EXPECT_TRUE(shown);
  }
};

TEST_F(MainFormPreviewTest, ADefinitionFileShowsItsDatesAndFieldsBelowTheDialogAndOtherFilesNothing) {
  const AnsiString zov = Database("lab", 3);
  const AnsiString text = folder.Path() + "/notes.zov";
  std::ofstream(text) << "not a database";
  const AnsiString fieldless = folder.Path() + "/fieldless.zov";
  std::ofstream(fieldless, std::ios::binary) << FieldlessDefinition(46000.25, 46001.5);
  TMainZarnForm* form = Open();
  // Rows with ink: anywhere, and below the two date lines.
  std::vector<std::pair<bool, bool>> inked;
  SelectInOpenDialog(form, {zov, text, fieldless}, [&](QFileDialog* dialog, TGraphHintWindow* hint,
                                                      const AnsiString& file) {
    ASSERT_NE(hint, nullptr) << file;
    EXPECT_EQ(hint->Left(), 200);
    EXPECT_EQ(hint->Width(), 350);
    EXPECT_EQ(hint->Top(), dialog->frameGeometry().bottom() + 1);
    EXPECT_EQ(hint->Top() + hint->Height(), Screen->Height());
    const QImage image = Grab(hint);
    if (file == zov) GrabToPng(hint, ScreenshotPath("open_preview.png"));
    if (file == fieldless) GrabToPng(hint, ScreenshotPath("open_preview_nofields.png"));
    const int32_t edge = (image.height() - hint->ClientHeight()) / 2;
    const int32_t twoLines = edge + 2 * hint->Canvas()->TextHeight("Wg");
    inked.emplace_back(HasInk(image, edge, image.height() - edge), HasInk(image, twoLines, image.height() - edge));
  });
  EXPECT_EQ(inked, (std::vector<std::pair<bool, bool>>{{true, true}, {false, false}, {true, false}}));
  // The preview goes with the dialog.
  EXPECT_EQ(form->MenuHint, nullptr);
  Exit(form);
}

TEST_F(MainFormPreviewTest, ALongFieldListShowsAsManyWholeLinesAsFit) {
  const AnsiString zov = Database("long", 80);
  TMainZarnForm* form = Open();
  SelectInOpenDialog(form, {zov}, [&](QFileDialog*, TGraphHintWindow* hint, const AnsiString&) {
    ASSERT_NE(hint, nullptr);
    const QImage image = Grab(hint);
    GrabToPng(hint, ScreenshotPath("open_preview_long.png"));
    const int32_t line = hint->Canvas()->TextHeight("Wg");
    const int32_t whole = hint->ClientHeight() / line;
    ASSERT_LT(whole, 83);  // the list does not fit
    const int32_t edge = (image.height() - hint->ClientHeight()) / 2;
    EXPECT_TRUE(HasInk(image, edge + (whole - 1) * line, edge + whole * line));
    EXPECT_FALSE(HasInk(image, edge + whole * line, edge + hint->ClientHeight()));
  });
  Exit(form);
}

}  // namespace
