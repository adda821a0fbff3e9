// The six pages of the options dialog as a user sees them, kept as PNG files (in
// ZARN_SCREENSHOT_DIR when set, else the temp folder), with every option connected as the editor
// connects them and caffeine in the preview.
#include <QAbstractItemView>
#include <QComboBox>
#include <cstdlib>

#include "editor/ui/edoption.h"
#include "editor/ui/tests/uitest.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

TEST_F(StructureWindowTest, ScreenshotsOfTheSixOptionPages) {
  auto* window = MakeWindow(10, 10, 300, 250);
  auto caffeine = Caffeine();
  window->ReadMolecule(caffeine.get());
  form->Show();
  ProcessEvents();
  TEditedMolecule& m = *window->Molecule();
  bool flip = true, syntax = false, table = true;
  TEOptions d(window);
  d.SetReferenceColor(m.FReferenceColor);
  d.SetIOPT1(&m.FIOPT1);
  d.SetIOPT2(&m.FIOPT2);
  d.SetFontCheck(&m.FIsFontScale);
  d.SetIOPT3(&m.FIOPT3);
  d.SetIOPT4(&m.FIOPT4);
  d.SetIOPT5(&m.FIOPT5);
  d.SetIOPT7(&m.FIOPT7);
  d.SetIOPT8(&m.FIOPT8);
  d.SetIOPT9(&flip);
  d.SetSyntax(&syntax);
  d.SetMTable(&table);
  d.SetIOPT10(&m.FIOPT10);
  d.SetIOPT11(&m.FIOPT11);
  d.SetIOPT12(&m.FIOPT12);
  d.SetIOPT13(&m.FIOPT13);
  d.SetIOPT15(&m.FIOPT15);
  d.SetIOPT16(&m.FIOPT16);
  d.SetMolecule(&m);
  d.SetApplyEnable(true);
  d.Show();
  ProcessEvents();
  const std::pair<TTabSheet*, const char*> pages[] = {{d.TabFont, "font"},         {d.TabColors, "colors"},
                                                      {d.TabView, "view"},         {d.TabEdit, "edit"},
                                                      {d.TabMetafile, "metafile"}, {d.TabSearch, "search"}};
  for (const auto& [page, name] : pages) {
    EXPECT_TRUE(page->TabVisible()) << name;
    d.MainPage->SetActivePage(page);
    ProcessEvents();
    if (page == d.TabView) d.HydrogenCombo->SetDroppedDown(true);
    if (page == d.TabColors) {
      // A changed page: its light shows red.
      d.ColorLabel->SetForegroundIndex(10);
    }
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(&d, ShotPath(std::string("options_") + name + ".png"))) << name;
    if (page == d.TabView) {
      // The dropped list shows every item with its picture.
      auto* combo = static_cast<QComboBox*>(d.HydrogenCombo->Widget());
      EXPECT_TRUE(
          combo->view()->window()->grab().save(QString::fromStdString(ShotPath("options_view_list.png"))));
      d.HydrogenCombo->SetDroppedDown(false);
    }
  }
  Click(d.ButtonCancel);
}

}  // namespace
