// The plug-ins' menus: captions ordered as the menus order them, and the entries that service and
// help plug-ins found beside the program give the main window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "forms/testing/fixturedatabase.h"
#include "platform/gui/menus.h"
#include "platform/rtl/dynlib.h"
#include "plugins/plugincache.h"
#include "plugins/servicecontrol.h"
#include "plugins/ui/helpobject.h"
#include "shell/ui/mainform.h"
#include "shell/ui/pluginmenus.h"
#include "shell/ui/tests/mainformfixture.h"

namespace {

namespace fs = std::filesystem;
using gui_test::ProcessEvents;

struct CaptionOrder {
  const char* Name;
  const char* First;
  const char* Second;
  int32_t Expected;
};

void PrintTo(const CaptionOrder& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class CompareMenuCaptionsTest : public testing::TestWithParam<CaptionOrder> {};

TEST_P(CompareMenuCaptionsTest, GivesTheReversedSignOfTheFoldedCaptions) {
  EXPECT_EQ(CompareMenuCaptions(GetParam().First, GetParam().Second), GetParam().Expected)
      << '"' << GetParam().First << "\" against \"" << GetParam().Second << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Captions, CompareMenuCaptionsTest,
    testing::Values(CaptionOrder{"AmpersandAndCaseIgnored", "&File", "FILE", 0},
                    CaptionOrder{"AmpersandAnywhere", "Lab &work", "&LAB WORK", 0},
                    CaptionOrder{"SmallerGivesOne", "Abc", "abd", 1}, CaptionOrder{"GreaterGivesMinusOne", "b", "A", -1},
                    CaptionOrder{"APrefixIsSmaller", "A", "AB", 1}, CaptionOrder{"ALongerIsGreater", "AB", "a", -1},
                    CaptionOrder{"EmptyCaptions", "", "", 0}, CaptionOrder{"OnlyAmpersands", "&&", "", 0},
                    // Only a to z are folded: "_" and "[" stand after the capitals, as bytes do.
                    CaptionOrder{"UnderscoreAfterLetters", "_tool", "Atool", -1},
                    CaptionOrder{"BracketAfterLetters", "[x]", "zz", -1},
                    // 8-bit letters keep their case and compare as unsigned bytes.
                    CaptionOrder{"EightBitCaseKept", "\xe9t\xe9", "\xc9T\xc9", -1},
                    CaptionOrder{"EightBitAfterAscii", "\xc9", "z", -1}),
    [](const testing::TestParamInfo<CaptionOrder>& Info) { return std::string(Info.param.Name); });

struct SortCase {
  const char* Name;
  std::vector<AnsiString> Captions;
  std::vector<AnsiString> Sorted;
};

void PrintTo(const SortCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}

class SortMenuItemsTest : public testing::TestWithParam<SortCase> {};

TEST_P(SortMenuItemsTest, SortsOnlyWhatFollowsTheLastSeparator) {
  TMenuItem menu(nullptr);
  for (const AnsiString& caption : GetParam().Captions)
    menu.Add(caption == "-" ? NewLine() : NewItem(caption, scNone, false, true, nullptr, ""));
  SortMenuItems(&menu);
  std::vector<AnsiString> captions;
  for (int32_t i = 0; i < menu.Count(); ++i) captions.push_back(menu.Items(i)->Caption());
  EXPECT_EQ(captions, GetParam().Sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Menus, SortMenuItemsTest,
    testing::Values(SortCase{"AfterTheLastSeparator", {"b", "-", "z", "-", "d", "&c", "A"}, {"b", "-", "z", "-", "A", "&c", "d"}},
                    SortCase{"WithoutSeparatorTheWholeMenu", {"zeta", "&Beta", "alpha"}, {"alpha", "&Beta", "zeta"}},
                    SortCase{"ALeadingSeparatorStaysFirst", {"-", "z", "a"}, {"-", "a", "z"}},
                    SortCase{"OneItemAfterTheSeparator", {"z", "a", "-", "q"}, {"z", "a", "-", "q"}},
                    SortCase{"NothingAfterTheSeparator", {"c", "b", "-"}, {"c", "b", "-"}},
                    SortCase{"EqualCaptionsKeepTheirOrder", {"_x", "Ax", "ax", "A&X"}, {"Ax", "ax", "A&X", "_x"}}),
    [](const testing::TestParamInfo<SortCase>& Info) { return std::string(Info.param.Name); });

TEST(SwapMenuItemsTest, ExchangesTwoItemsInEitherOrderAndLeavesOneAlone) {
  TMenuItem menu(nullptr);
  for (const char* caption : {"a", "b", "c", "d"}) menu.Add(NewItem(caption, scNone, false, true, nullptr, ""));
  SwapMenuItems(&menu, 3, 1);
  SwapMenuItems(&menu, 2, 2);
  std::vector<AnsiString> captions;
  for (int32_t i = 0; i < menu.Count(); ++i) captions.push_back(menu.Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<AnsiString>{"a", "d", "c", "b"}));
}

// The plug-ins a test puts beside the program: copies of the built ones under names of its choice.
class PluginMenuTest : public MainFormTest {
 protected:
  void SetUp() override {
    MainFormTest::SetUp();
    fs::create_directories(PluginFolder());
    SetProgramFilesFolder(PluginFolder());
  }
  void TearDown() override {
    for (HMODULE library : FHeld) FreeLibrary(library);
    MainFormTest::TearDown();
    SetProgramFilesFolder("");
    FreeServiceControls();
    ClearPluginRegistries();
  }
  std::string PluginFolder() const { return folder.Path() + "/plugins/"; }
  // Copies the built plug-in Plugin as Name; a help plug-in gets its help file beside it.
  void Install(const std::string& Plugin, const std::string& Name) {
    fs::copy_file(std::string(ZARN_MENU_PLUGIN_DIR) + "mp_" + Plugin + ".so", PluginFolder() + Name);
    if (Plugin.rfind("help", 0) == 0) std::ofstream(PluginFolder() + Plugin.substr(4) + ".hlp") << "help";
  }
  // The commands the installed plug-in Name ran so far; the test keeps it loaded to read them.
  std::string Calls(const std::string& Name) {
    HMODULE library = LoadLibrary(PluginFolder() + Name);
    EXPECT_NE(library, nullptr);
    if (!library) return "";
    FHeld.push_back(library);
    auto calls = reinterpret_cast<const char* (*)()>(GetProcAddress(library, "MenuPluginCalls"));
    return calls ? calls() : "";
  }
  static std::vector<AnsiString> Captions(const TMenuItem* Menu, int32_t From = 0) {
    std::vector<AnsiString> captions;
    for (int32_t i = From; i < Menu->Count(); ++i) captions.push_back(Menu->Items(i)->Caption());
    return captions;
  }

 private:
  std::vector<HMODULE> FHeld;
};

TEST_F(PluginMenuTest, ServiceEntriesStandSortedInToolsAndTheirCommandsRunTheirServices) {
  Install("three", "three.so");
  Install("single", "single.so");
  Install("toolsmenu", "toolsmenu.so");
  TMainZarnForm* form = Open();
  // The loaded libraries stay loaded: a service's commands are kept across its calls.
  const std::string threeCalls = Calls("three.so"), singleCalls = Calls("single.so");
  EXPECT_EQ(threeCalls + singleCalls, "");

  TMenuItem* tools = form->Tools1;
  int32_t last = tools->Count() - 1;
  while (last >= 0 && !tools->Items(last)->IsLine()) --last;
  ASSERT_GE(last, 0);
  // A plug-in asking for the Tools menu by its caption without "&" lands there too.
  EXPECT_EQ(Captions(tools, last + 1), (std::vector<AnsiString>{"Aardvark tool", "Single tool", "Three tools"}));
  TMenuItem* three = tools->Items(last + 3);
  EXPECT_EQ(Captions(three), (std::vector<AnsiString>{"Run first", "Run second"}));
  EXPECT_EQ(tools->Items(last + 2)->Count(), 0);

  three->Items(1)->Click();
  three->Items(0)->Click();
  tools->Items(last + 2)->Click();
  // No document window is open: the commands get no structure.
  EXPECT_EQ(Calls("three.so"), "2 none;1 none;");
  EXPECT_EQ(Calls("single.so"), "1 none;");
  // With a document window on a record with a structure, the command gets the structure.
  MakeFixtureDatabase(folder.Path(), "with", 2);
  ASSERT_NE(form->CreateMDIChild(folder.Path() + "/with.zov"), nullptr);
  ProcessEvents();
  tools->Items(last + 2)->Click();
  EXPECT_EQ(Calls("single.so"), "1 none;1 structure;");
  Exit(form);
}

TEST_F(PluginMenuTest, PluginMenusShareByCaptionAndStandInCaptionOrderUpToTheWindowMenu) {
  Install("labupper", "labupper.so");
  Install("lablower", "lablower.so");
  Install("zeta", "zeta.so");
  TMainZarnForm* form = Open();
  const TMenuItem* bar = form->MainMenu1->Items();
  std::vector<AnsiString> tail;
  for (int32_t i = form->Tools1->MenuIndex(); i < bar->Count(); ++i)
    tail.push_back(AnsiString(CompareMenuCaptions(bar->Items(i)->Caption(), "lab work") == 0 ? "Lab work"
                                                                                                : bar->Items(i)->Caption()));
  // The two menu names that differ in case and "&" make one menu; "ZETA" sorts after "WINDOW".
  EXPECT_EQ(tail, (std::vector<AnsiString>{"&Tools", "&Diversity", "Lab work", "&Window", "Zeta", "&Help"}));
  const TMenuItem* lab = bar->Items(form->Tools1->MenuIndex() + 2);
  EXPECT_EQ(Captions(lab), (std::vector<AnsiString>{"Balance", "Titrate"}));
  EXPECT_EQ(Captions(lab->Items(1)), (std::vector<AnsiString>{"Start"}));
  EXPECT_EQ(Captions(bar->Items(form->Window1->MenuIndex() + 1)), (std::vector<AnsiString>{"Zeta tool"}));
  // Services exist, so Tools gets its separator, with nothing after it.
  EXPECT_TRUE(form->Tools1->Items(form->Tools1->Count() - 1)->IsLine());
  Exit(form);
}

// The library names order the plug-ins found differently from their titles.
class HelpMenuTest : public PluginMenuTest, public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(HelpMenuTest, HelpTitlesStandInAscendingOrderBetweenTheFirstSeparatorAndANewOne) {
  const std::vector<std::string> names = GetParam();
  Install("helpalpha", names[0]);
  Install("helpbeta", names[1]);
  Install("helpgamma", names[2]);
  TMainZarnForm* form = Open();
  EXPECT_EQ(Captions(form->Help1),
            (std::vector<AnsiString>{"&Content", "-", "alpha help", "Beta help", "gamma help", "-", "WWW: Zarn news",
                                     "WWW: Exposure Zarn data", "-", "&About"}));
  Exit(form);
}

INSTANTIATE_TEST_SUITE_P(FoundInAnyOrder, HelpMenuTest,
                         testing::Values(std::vector<std::string>{"a.so", "b.so", "c.so"},
                                         std::vector<std::string>{"c.so", "b.so", "a.so"},
                                         std::vector<std::string>{"b.so", "c.so", "a.so"}));

TEST_F(PluginMenuTest, TheSingleArgumentToRegisterTheProgramLoadsNoPlugin) {
  Install("single", "single.so");
  Install("helpalpha", "help.so");
  THelpObject help;
  for (const char* argument : {"\\REGSERVER", "/regserver", "\\UnRegServer"}) {
    LoadPlugins(help, {argument}, PluginFolder());
    EXPECT_EQ(ServiceControls, nullptr) << argument;
    EXPECT_EQ(help.TitleList().Count(), 0) << argument;
  }
  LoadPlugins(help, {"\\REGSERVER", "more"}, PluginFolder());
  ASSERT_NE(ServiceControls, nullptr);
  EXPECT_EQ(ServiceControls->Items().Strings(0), "Single tool");
  EXPECT_EQ(help.TitleList().Count(), 1);
}

}  // namespace
