// The progress window of a conversion, as the registered engine windows show it: types 4 and 5
// cannot stop midway and show no Cancel button; the others show it. Grabbed to PNG files.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/enginewindows.h"
#include "engine/tests/convertfixture.h"
#include "engine/ui/enginewindowsui.h"
#include "engine/ui/processform.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"

using namespace gui_test;

namespace {

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

// The progress window while the conversion runs: grabbed once, with the state of its Cancel button.
struct TSeen {
  bool Found = false, CancelVisible = false;
  AnsiString Caption;
};

TEST(ConversionProgress, TypesFourAndFiveShowTheWindowWithoutCancel) {
  struct Case {
    int32_t Version;
    bool Cancel;
    const char* Shot;
  };
  const Case cases[] = {{8, false, "conversion_type4.png"},
                        {9, false, "conversion_type5.png"},
                        {10, true, "conversion_type6.png"}};
  const TEngineWindows saved = EngineWindows();
  RegisterEngineWindows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Version);
    OldDatabase old(c.Version, {30});
    TSeen seen;
    TEngineWindows& w = EngineWindows();
    w.HasMainWindow = [] { return true; };
    w.EnableMainWindow = [](bool) {};
    w.AskOldFormatConversion = [](const AnsiString&, int32_t& Mode) {
      Mode = 0;
      return 6;
    };
    w.ProcessMessages = [&seen, &c] {
      ProcessEvents();
      for (int32_t i = 0; i < Screen->FormCount() && !seen.Found; ++i) {
        auto* form = dynamic_cast<TFormProcess*>(Screen->Forms(i));
        if (form == nullptr || !form->Visible()) continue;
        seen.Found = true;
        seen.CancelVisible = form->BitCancel->Visible();
        seen.Caption = form->Caption();
        EXPECT_TRUE(GrabToPng(form, ScreenshotName(c.Shot)));
      }
    };
    if (c.Version != 10) AnswerNextMessageBox(mrYes);  // the tautomer question of versions 8 and 9
    auto db = std::make_unique<TDBManager>(nullptr, nullptr, old.Base(), nullptr, "", false, false);
    EXPECT_EQ(db->NTotalPhysical(), 30);
    EXPECT_TRUE(seen.Found);
    EXPECT_EQ(seen.Caption, "Format conversion");
    EXPECT_EQ(seen.CancelVisible, c.Cancel);
    EngineWindows() = saved;
    RegisterEngineWindows();
  }
  EngineWindows() = saved;
}

}  // namespace
