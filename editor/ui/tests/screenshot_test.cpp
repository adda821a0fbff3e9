// A form with a structure window as a user sees it: caffeine with a highlighted atom, coloured
// atom boxes and an open paste window. Set ZARN_SCREENSHOT_DIR to keep the PNG elsewhere than the
// temp folder.
#include <QImage>
#include <cstdlib>

#include "editor/ui/tests/uitest.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

TEST_F(StructureWindowTest, ScreenshotWithHighlightBoxesAndPasteWindow) {
  form->SetBounds(0, 40, 900, 400);
  form->SetCaption("Structure window");
  auto* w = MakeWindow(10, 10, 860, 340);
  w->SetHasBorder(true);
  w->SetHighlightAtom(true);
  w->SetHighlightBond(true);
  w->OnSelection = [](TObject*, uint16_t, TShiftState, int32_t, int32_t, uint16_t, uint16_t) {};
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  form->Show();
  ProcessEvents();
  TLongListar colours(14);
  colours.PutData(2, 0x00FF80);  // a ring nitrogen
  colours.PutData(7, 0xFF8080);  // a carbonyl carbon
  w->SetHiglightColor(&colours);
  auto ethanol = Make({{6, 4, 0, 0}, {6, 4, 0.87f, -0.5f}, {8, 2, 1.73f, 0}}, {{1, 2}, {2, 3}});
  // Beside the caffeine, which the window centres.
  w->OpenPasteWindow(*ethanol)->SetBounds(660, 180, 180, 150);
  ProcessEvents();
  const TPoint a = w->AtomPoint(10);
  MouseMove(w, a.X, a.Y);
  ProcessEvents();
  EXPECT_NE(w->HighlightAtomNo(), 0);

  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  const AnsiString folder = dir ? AnsiString(dir) : TempFolder();
  const AnsiString file = IncludeTrailingPathDelimiter(folder) + "structure_window.png";
  ASSERT_TRUE(GrabToPng(form, file));
  QImage image(QString::fromStdString(file));
  EXPECT_FALSE(image.isNull());
}

}  // namespace
