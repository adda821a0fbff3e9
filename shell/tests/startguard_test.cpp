// The start guard and the start modes of the command line.
#include "shell/startguard.h"

#include <gtest/gtest.h>

namespace {

// Name labels the test, and Path is the full program path handed to RunPermitted.
struct GuardCase {
  const char* Name;
  const char* Path;
  bool Permitted;
};

class StartGuardTest : public testing::TestWithParam<GuardCase> {};

// The path is compared component by component, whole and without regard to case. Any component may
// match, so a renamed program still runs inside a folder called Zarn.
TEST_P(StartGuardTest, OnlyAPathWithTheComponentZarnRuns) {
  EXPECT_EQ(RunPermitted(GetParam().Path), GetParam().Permitted) << GetParam().Path;
}

// Part of a component does not count: zarn2, zarnish and zarn.exe are refused because the
// comparison covers the whole component, ending included. An empty path has no component that
// could match and is refused too.
INSTANTIATE_TEST_SUITE_P(
    Paths, StartGuardTest,
    testing::Values(GuardCase{"Installed", "/usr/lib/zarn/zarn", true},
                    GuardCase{"Capitals", "/opt/app/ZARN", true},
                    GuardCase{"MixedCase", "/opt/app/ZaRn", true},
                    GuardCase{"RenamedInsideAFolderZarn", "/home/chemist/Zarn/chemdb", true},
                    GuardCase{"Renamed", "/opt/app/chemdb", false},
                    GuardCase{"NameOnlyAPart", "/opt/app/zarn2", false},
                    GuardCase{"FolderOnlyAPart", "/opt/zarnish/chemdb", false},
                    GuardCase{"WindowsName", "/opt/app/zarn.exe", false}, GuardCase{"Empty", "", false}),
    [](const testing::TestParamInfo<GuardCase>& param) { return std::string(param.param.Name); });

// Arguments may be empty, which stands for a start without any command line.
struct ModeCase {
  const char* Name;
  std::vector<AnsiString> Arguments;
  TStartMode Mode;
};

class StartModeTest : public testing::TestWithParam<ModeCase> {};

// A switch begins with a slash or a dash and is read without regard to case; anything else is
// passed over as an ordinary argument, and with no switch at all the mode is Standalone.
TEST_P(StartModeTest, TheFirstSwitchDecides) {
  EXPECT_EQ(StartModeOf(GetParam().Arguments), GetParam().Mode);
}

// Embedding leads to the same mode as automation, and the per-user forms to the same modes as the
// plain ones. In FirstWins, x.zov is passed over, /embedding decides, and /regserver after it
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Switches, StartModeTest,
    testing::Values(ModeCase{"None", {}, TStartMode::Standalone},
                    ModeCase{"ADatabase", {"/data/cat.zov"}, TStartMode::Standalone},
                    ModeCase{"Automation", {"/AUTOMATION"}, TStartMode::Automation},
                    ModeCase{"AutomationDashLower", {"-automation"}, TStartMode::Automation},
                    ModeCase{"Embedding", {"-Embedding"}, TStartMode::Automation},
                    ModeCase{"Register", {"/REGSERVER"}, TStartMode::Register},
                    ModeCase{"RegisterPerUser", {"-regserverperuser"}, TStartMode::Register},
                    ModeCase{"Unregister", {"/UnRegServer"}, TStartMode::Unregister},
                    ModeCase{"UnregisterPerUser", {"/UNREGSERVERPERUSER"}, TStartMode::Unregister},
                    ModeCase{"NoPrefix", {"AUTOMATION"}, TStartMode::Standalone},
                    ModeCase{"FirstWins", {"x.zov", "/embedding", "/regserver"}, TStartMode::Automation}),
    [](const testing::TestParamInfo<ModeCase>& param) { return std::string(param.param.Name); });

}  // namespace
