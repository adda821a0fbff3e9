// Help entries of help plug-ins: which files they name, their order in the menu and what a click
// opens.

#include "plugins/ui/helpobject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/gui/component.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "plugins/custhelp.h"
#include "plugins/plugincache.h"

namespace {

class HelpObject : public testing::Test {
 protected:
  // The temp file only supplies a unique name: it is deleted and a folder is made under that name
  // with ".d/" added. The registries are cleared here and in TearDown because they outlive a test.
  void SetUp() override {
    ClearPluginRegistries();
    const AnsiString unique = CreateTempFile("", "zarn-help", "");
    DeleteFile(unique);
    folder = unique + ".d/";
    ForceDirectories(folder);
    SetHelpRequestObserver([this](const THelpRequest& r) { requests.push_back(r); });
    SetDesktopOpener([this](const AnsiString& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    ClearPluginRegistries();
    // Both callbacks hold a pointer to this fixture, so they must be removed before it goes.
    SetHelpRequestObserver(nullptr);
    SetDesktopOpener(nullptr);
    std::filesystem::remove_all(folder.c_str());
  }
  void Touch(const AnsiString& name) { std::ofstream(folder + name) << "x"; }
  // The library file need not exist; its path only says in which folder the help file is looked
  // for.
  void Add(const AnsiString& title, const AnsiString& file, const AnsiString& dll = "p.so") {
    CustomHelpRegistry->Append({folder + dll, file, title, 1, 1.0});
  }

  AnsiString folder;
  std::vector<THelpRequest> requests;
  std::vector<AnsiString> opened;
};

TEST_F(HelpObject, TitlesAreHeldDescendingSoTheMenuShowsThemAscending) {
  for (const char* n : {"b.hlp", "a.hlp", "c.hlp"}) Touch(n);
  Add("b", "b.hlp");
  Add("A", "a.hlp");
  Add("c", "c.hlp");
  THelpObject help;
  help.ReadExternalCustomHelpFromObject();
  TStringList& titles = help.TitleList();
  ASSERT_EQ(titles.Count(), 3);
  EXPECT_EQ(titles.Strings(0), "c");
  EXPECT_EQ(titles.Strings(1), "b");
  EXPECT_EQ(titles.Strings(2), "A");
  // Each title keeps the tag that leads to its own file.
  TComponent entry(nullptr);
  // The tag is taken from the title's object and not from its position: "A" was added second but
  // now stands at index 2.
  entry.SetTag(titles.Objects(2).AsInt());
  // The answer is set up before the click, since the box opens inside HelpClick and would
  // otherwise wait for a user.
  gui_test::AnswerNextMessageBox(mrOk);  // no page is installed for it
  help.HelpClick(&entry);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(ExtractFileName(requests[0].HelpFile), "a.hlp");
}

// Four records leave one entry. The second names the same file with another folder and in
// capitals, the third names a file that does not exist, and the last has no title and a file
// already listed.
TEST_F(HelpObject, OneEntryPerFileWithTheFirstTitleAndOnlyForFilesThatExist) {
  Touch("manual.hlp");
  Add("First", "manual.hlp");
  Add("Second", "sub\\MANUAL.HLP");
  Add("Gone", "nothing.hlp");
  Add("", "manual.hlp");
  THelpObject help;
  help.ReadExternalCustomHelpFromObject();
  ASSERT_EQ(help.TitleList().Count(), 1);
  EXPECT_EQ(help.TitleList().Strings(0), "First");
}

TEST_F(HelpObject, ContentsFileOpensTheFinderElseTheContents) {
  Touch("with.hlp");
  Touch("with.cnt");
  Touch("with.html");
  Touch("plain.hlp");
  // The folder in the record is ignored: only the base name counts, looked up beside the library,
  // as the request's HelpFile shows below.
  Add("With", "/some/where/with.hlp");
  Add("Plain", "plain.hlp");
  THelpObject help;
  help.ReadExternalCustomHelpFromObject();
  TStringList& titles = help.TitleList();
  for (int32_t i = 0; i < titles.Count(); ++i) {
    TComponent entry(nullptr);
    entry.SetTag(titles.Objects(i).AsInt());
    // Only "Plain" brings up a box, so an answer is prepared for that click alone.
    if (titles.Strings(i) == "Plain") gui_test::AnswerNextMessageBox(mrOk);
    help.HelpClick(&entry);
  }
  ASSERT_EQ(requests.size(), 2u);
  // Titles are held descending: With, then Plain.
  EXPECT_EQ(requests[0].Command, HELP_FINDER);
  EXPECT_EQ(requests[0].HelpFile, folder + "with.hlp");
  EXPECT_EQ(requests[1].Command, HELP_CONTENTS);
  ASSERT_EQ(opened.size(), 1u);  // plain.html is missing: an information box, nothing opened
  EXPECT_NE(opened[0].find("with.html"), AnsiString::npos);
}

}  // namespace
