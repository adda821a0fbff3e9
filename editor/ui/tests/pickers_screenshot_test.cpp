// The editor's pickers as a user sees them, saved as PNG files to look at. Set ZARN_SCREENSHOT_DIR
// to keep them elsewhere than the temp folder.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <memory>

#include "editor/ui/amindlg.h"
#include "editor/ui/bracketsform.h"
#include "editor/ui/eltable.h"
#include "editor/ui/sbsetup.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

// Shows the form and lets its events run before grabbing, so that the picture holds a laid-out and
// painted form.
void Save(TForm* form, const char* name) {
  form->Show();
  ProcessEvents();
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  const AnsiString file = IncludeTrailingPathDelimiter(folder) + name;
  // A failed ASSERT returns from this helper only, not from the calling test; it skips the load
  // check, which would have no new file to read.
  ASSERT_TRUE(GrabToPng(form, file));
  // Reading the file back shows that it holds a decodable image and not just that something was
  // written.
  EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
}

TEST(PickersScreenshot, PeriodicTable) {
  std::unique_ptr<TMTDialog> dialog(CreateForm<TMTDialog>(Application));
  dialog->CheckChild->SetVisible(false);
  Save(dialog.get(), "periodic_table.png");
}

TEST(PickersScreenshot, SpeedbarSetup) {
  std::unique_ptr<TForm> editor(CreateForm<TForm>(Application));
  const char* hints[] = {"Single bond|Draw single bonds", "Double bond",
                         "Benzene|Add a benzene ring",    "Cyclohexane",
                         "Erase|Erase atoms and bonds",   "Brackets"};
  const TColor colours[] = {clRed, clBlue, clGreen, clNavy, clMaroon, clPurple};
  for (int32_t i = 0; i < 6; ++i) {
    auto* b = new TSpeedButton(editor.get());
    b->SetParent(editor.get());
    // Tags run from 100 to 105 and tie a button to its place in the chosen list: 102 is Benzene
    // and 100 is Single bond, so the dialog opens with those two chosen, in that order.
    b->SetTag(100 + i);
    b->SetHint(hints[i]);
    b->Glyph()->SetSize(18, 18);
    b->Glyph()->Canvas()->Brush()->SetColor(colours[i]);
    b->Glyph()->Canvas()->FillRect(Rect(2, 2, 16, 16));
  }
  // The dialog works on these variables directly, so they are declared before it and outlive it.
  // The editor form, its owner, is also declared earlier and destroyed later.
  int32_t count = 2;
  TSpeedBarArray chosen{};
  chosen[0] = 102;
  chosen[1] = 100;
  auto* d = new TSpeedbarSetup(editor.get(), count, chosen);
  // The dialog is made with plain new because its constructor takes extra arguments, so this step
  // is called by hand.
  d->AfterConstruction();
  std::unique_ptr<TSpeedbarSetup> dialog(d);
  Save(dialog.get(), "speedbar_setup.png");
}

TEST(PickersScreenshot, BracketsSettings) {
  // Declared before the dialog, which is given its address, so that it is destroyed after the
  // dialog. Its entries are numbered from 1.
  TBracketArray brackets(1);
  brackets.SetBT(1, 15);
  brackets.SetUT(1, 1);
  brackets.SetGroupNo(1, 3);
  std::unique_ptr<TFormBracketsSetting> dialog(CreateForm<TFormBracketsSetting>(Application));
  dialog->SetBracketArray(&brackets, nullptr);
  dialog->SetCurrentBracket(1);
  Save(dialog.get(), "brackets_settings.png");
}

TEST(PickersScreenshot, AminoAcids) {
  TAminoAcids dialog(Application, ZARN_POMEK_TPL, true);
  dialog.CheckChild->SetVisible(false);
  dialog.Show();
  ProcessEvents();
  dialog.Buttons[16]->SetFocus();  // tryptophan
  // The focus change must be handled before AminoName is read, since the name follows the focused
  // button.
  ProcessEvents();
  ASSERT_EQ(dialog.AminoName(), "Trp");
  Save(&dialog, "amino_acids.png");
}

}  // namespace
