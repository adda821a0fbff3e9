// The scan at start-up over a folder of test plug-ins: which libraries are loaded at a first start
// and at a restart after shut-down, counted through the platform loader.

#include "plugins/pluginscan.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <filesystem>
#include <map>

#include "platform/rtl/filehandles.h"
#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custhelp.h"
#include "plugins/custserv.h"
#include "plugins/plugincache.h"
#include "plugins/tests/testlibraries.h"

namespace {

// Adding a library here shifts the totals in the tests below: six files yield one data type, two
// services, one window and one help, because tp_service_only_dialog counts as both a service and a
// window.
const char* const kLibraries[] = {"tp_data", "tp_service_only", "tp_service_only_dialog",
                                  "tp_help", "tp_structure",    "tp_noplugin"};

class PluginScan : public testing::Test {
 protected:
  void SetUp() override {
    ClearPluginRegistries();
    // The temporary file serves just to obtain an unused name; it is deleted and the folder takes
    // that name with ".d/" added.
    const AnsiString unique = CreateTempFile("", "zarn-pluginscan", "");
    DeleteFile(unique);
    folder = unique + ".d/";
    ForceDirectories(folder);
    for (const char* name : kLibraries)
      std::filesystem::copy_file(TestPluginPath(name).c_str(), (folder + name + ".so").c_str());
    // Neither a hidden library nor a file of another extension is ever loaded.
    std::filesystem::copy_file(TestPluginPath("tp_data").c_str(), (folder + ".hidden.so").c_str());
    std::filesystem::copy_file(TestPluginPath("tp_help").c_str(), (folder + "tp_help.so.bak").c_str());
    // Counting starts after the copies and is keyed by bare file name, such as "tp_data.so". The
    // lambda holds this fixture's address, so TearDown has to remove it before the fixture goes
    // away.
    SetLibraryLoadObserver([this](const AnsiString& name) { ++loads[ExtractFileName(name)]; });
  }
  void TearDown() override {
    SetLibraryLoadObserver(nullptr);
    ClearPluginRegistries();
    std::filesystem::remove_all(folder.c_str());
  }

  // Shut-down and a new start: the cache written and read back, then the scan.
  void Restart() {
    // The registries are not cleared in between, so totals that stay the same after a restart also
    // show that no record is added twice.
    SavePluginCache(folder + "DLLDat1.dat");
    loads.clear();
    LoadPluginCache(folder + "DLLDat1.dat", folder);
    ScanPluginDlls(folder);
  }

  AnsiString folder;
  std::map<AnsiString, int> loads;
};

TEST_F(PluginScan, FirstStartProbesEveryLibraryOnce) {
  ScanPluginDlls(folder);
  // Indexing the map adds a missing name with count 0, so the size check that follows catches
  // extra names, such as the hidden library.
  for (const char* name : kLibraries) EXPECT_EQ(loads[AnsiString(name) + ".so"], 1) << name;
  EXPECT_EQ(loads.size(), std::size(kLibraries));
  EXPECT_EQ(CustomDataCount(), 1);
  EXPECT_EQ(CustomServiceRegistry->MaxIndex(), 2u);
  EXPECT_EQ(CustomWindowRegistry->MaxIndex(), 1u);
  EXPECT_EQ(CustomHelpCount(), 1);
}

TEST_F(PluginScan, RestartLoadsOnlyWhatIsNoPlugin) {
  ScanPluginDlls(folder);
  Restart();
  // The size is checked before the map is indexed, since indexing could add an entry.
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads["tp_noplugin.so"], 1);
  EXPECT_EQ(CustomServiceRegistry->MaxIndex(), 2u);
  EXPECT_EQ(CustomWindowRegistry->MaxIndex(), 1u);
}

TEST_F(PluginScan, TouchedLibraryIsProbedAgainAndOthersKeepTheirRecords) {
  ScanPluginDlls(folder);
  const AnsiString touched = folder + "tp_service_only_dialog.so";
  struct utimbuf times {};
  // The time is set back to 2001 while the size stays the same, so the changed time alone has to
  // cause the new probe.
  times.actime = times.modtime = 1000000000;
  ASSERT_EQ(::utime(touched.c_str(), &times), 0);
  Restart();
  EXPECT_EQ(loads["tp_service_only_dialog.so"], 1);
  EXPECT_EQ(loads.count("tp_service_only.so"), 0u);
  EXPECT_EQ(CustomServiceRegistry->MaxIndex(), 2u);
  EXPECT_EQ(CustomWindowRegistry->MaxIndex(), 1u);
  EXPECT_EQ(CustomDataCount(), 1);
}

TEST_F(PluginScan, AMenuItemNameTooLongForTheCacheMakesEveryStartProbeAgain) {
  std::filesystem::copy_file(TestPluginPath("tp_service").c_str(), (folder + "tp_service.so").c_str());
  ScanPluginDlls(folder);
  Restart();
  // One long name costs every library its record: all 6 + 1 = 7 are loaded again.
  EXPECT_EQ(loads.size(), std::size(kLibraries) + 1);
  EXPECT_EQ(CustomServiceRegistry->MaxIndex(), 3u);
}

TEST_F(PluginScan, RegisteringArgumentsSkipTheScan) {
  // The switch counts in either letter case and after a slash or a backslash, but just as the sole
  // argument.
  EXPECT_TRUE(SkipsPluginScan({"/regserver"}));
  EXPECT_TRUE(SkipsPluginScan({"\\UNREGSERVER"}));
  EXPECT_FALSE(SkipsPluginScan({"/REGSERVER", "x"}));
  EXPECT_FALSE(SkipsPluginScan({"data.zdb"}));
  EXPECT_FALSE(SkipsPluginScan({}));
}

}  // namespace
