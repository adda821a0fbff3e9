// The template dialogs as a user sees them, saved as PNG files to look at. Set ZARN_SCREENSHOT_DIR
// to keep them elsewhere than the temp folder.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "editor/textmolecule.h"
#include "editor/ui/fasttemp.h"
#include "editor/ui/temdlg.h"
#include "editor/ui/tests/uitest.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"

using namespace gui_test;

namespace {

// Builds the two template dialogs with known content, saves each as a PNG and checks a few
// features of the picture, so that an empty or truncated dialog fails. Both tests pass their
// dialog to Save, which shows it, lets it paint, writes the file and returns the image. Template
// files made for a test are removed once the dialog no longer needs them.
QImage Save(TForm* form, const char* name) {
  form->Show();
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  const AnsiString file = IncludeTrailingPathDelimiter(folder) + name;
  EXPECT_TRUE(GrabToPng(form, file));
  // The image is loaded back from the file, so the later checks judge what was really saved.
  QImage image(QString::fromStdString(file));
  EXPECT_FALSE(image.isNull());
  return image;
}

// The mask drops the alpha byte, so only red, green and blue have to match. The match is exact:
// blended pixels at the edges of letters do not count.
int CountPixels(const QImage& image, QRgb colour) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
  return n;
}

TEST_F(StructureWindowTest, TemplateDialogWithATextTemplate) {
  TTextMolecule source;
  Fill(source, {{6, 4, 0, 0}, {6, 4, 26, -15}, {6, 4, 52, 0}, {6, 4, 78, -15}, {8, 2, 104, 0}},
       {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  source.AddText("Butanol: attach at O", 10, 25);
  const std::string file = testing::TempDir() + "zarn-screenshot-butanol.ttp";
  {
    TFileStream out(file, fmCreate);
    source.SaveToStream(out);
  }
  std::unique_ptr<TTemplateDialog> d(CreateForm<TTemplateDialog>(Application));
  d->CheckChild->SetVisible(false);
  d->SetTitle(file);
  d->FillFromTextNameFile(file);
  // The dialog has already read the template, so the file can go before the picture is taken.
  std::filesystem::remove(file);
  const QImage image = Save(d.get(), "template_dialog_text.png");
  EXPECT_GT(CountPixels(image, qRgb(0, 128, 0)), 40);  // the green text line
}

TEST_F(StructureWindowTest, TemplatesDatabaseWithBothSides) {
  // mkdtemp replaces the six X characters in this string itself, so afterwards pattern is the name
  // of the new folder.
  std::string pattern = (std::filesystem::path(testing::TempDir()) / "zarn-shot-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::string store = pattern + "/FTempl.tdb";
  auto index = NewFastTemplates();
  auto ethanol = Ethanol();
  ASSERT_TRUE(AppendFastTemplate(*index, 0x6042, *ethanol, 0, 2, store));
  ASSERT_TRUE(AppendFastTemplate(*index, 0x4045, *ethanol, 3, 0, store));
  auto caffeine = Caffeine();
  std::unique_ptr<TFormFastTemplates> d(
      CreateForm<TFormFastTemplates>(Application, index.get(), caffeine.get(), store));
  const QImage image = Save(d.get(), "templates_database.png");
  // The picture must reach at least 100 pixels past the left edge of Bevel1, so the right-hand
  // side is in it as well.
  EXPECT_GT(image.width(), d->Bevel1->Left() + 100);
  // The dialog works on the store, so it is destroyed before the folder holding that file is
  // deleted.
  d.reset();
  std::filesystem::remove_all(pattern);
}

}  // namespace
