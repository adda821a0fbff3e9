/*
 * Checks the about dialog from its input texts to the captions on the form, and the system facts
 * it can show. The dialog is modal, so its checks run in a handler registered before Execute,
 * which also closes the form. The facts differ from computer to computer, so they are tested for
 * ranges and endings, not for fixed values.
 */
#include "core/ui/aboutdlg.h"

#include <gtest/gtest.h>

#include "core/systemfacts.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"

using namespace gui_test;

TEST(AboutBox, ShowsTheProductAndEveryFactOfTheComputer) {
  TAboutBoxDlg dlg(nullptr);
  dlg.SetProductName(u"Zarn");
  dlg.SetVersion(u"0.1.0");
  dlg.SetCopyright(u"Copyright \u00A9 2026");
  dlg.SetComments(u"Chemical databases");
  // Shows that the handler ran; without it, expectations that were skipped would pass unnoticed.
  bool checked = false;
  OnNextModal([&](TForm* form) {
    ASSERT_EQ(form, AboutBox);
    EXPECT_EQ(AboutBox->Caption(), "About Zarn");
    EXPECT_EQ(AboutBox->ProductName->Caption(), "Zarn");
    EXPECT_EQ(AboutBox->Version->Caption(), "0.1.0");
    EXPECT_EQ(AboutBox->Copyright->Caption(), "Copyright \xA9 2026");
    EXPECT_EQ(AboutBox->Comments->Caption(), "Chemical databases");
    for (TLabel* value : {AboutBox->WinVersion, AboutBox->CPU, AboutBox->FreeMemory, AboutBox->FreeResources,
                          AboutBox->UserName, AboutBox->CompanyName, AboutBox->FreeDisk,
                          AboutBox->WinPlatform, AboutBox->PhysicalTotal})
      EXPECT_FALSE(value->Caption().empty());
    EXPECT_EQ(AboutBox->PhysicalTotal->Caption().substr(AboutBox->PhysicalTotal->Caption().size() - 3),
              " KB");
    EXPECT_EQ(AboutBox->FreeDisk->Caption().back(), 'B');
    EXPECT_EQ(AboutBox->FreeResources->Caption().back(), '%');
    EXPECT_FALSE(AboutBox->FirstRun());
    checked = true;
    Click(AboutBox->OKButton);
  });
  EXPECT_TRUE(dlg.Execute());
  EXPECT_TRUE(checked);
  // The global pointer is valid during Execute and must be null again afterwards.
  EXPECT_EQ(AboutBox, nullptr);

  OnNextModal([](TForm* form) { form->Close(); });  // closed by the window's close box
  EXPECT_FALSE(dlg.Execute());
}

TEST(AboutBox, SystemFactsAreReadFromTheRunningSystem) {
  const TSystemFacts facts = CollectSystemFacts("/tmp/");
  EXPECT_FALSE(facts.OSName.empty());
  EXPECT_FALSE(facts.OSVersion.empty());
  EXPECT_GT(facts.TotalMemoryKB, 0);
  EXPECT_GE(facts.AvailableMemoryKB, 0);
  EXPECT_LE(facts.AvailableMemoryKB, facts.TotalMemoryKB);
  EXPECT_GE(facts.AvailableMemoryPercent, 0);
  EXPECT_LE(facts.AvailableMemoryPercent, 100);
  EXPECT_GE(facts.FreeDiskMB, 0);
  // A folder that does not exist gives -1, which keeps it apart from a full disk with 0.
  EXPECT_EQ(CollectSystemFacts("/no/such/folder").FreeDiskMB, -1);
}
