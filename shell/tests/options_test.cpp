// The options in the settings: the defaults of an empty store, the stored names and a round trip.
#include "shell/options.h"

#include <gtest/gtest.h>

#include "core/datafolders.h"
#include "core/programoptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/guihooks.h"
#include "platform/rtl/settings.h"
#include "shell/tests/optionsfixture.h"

namespace {

using OptionsTest = OptionsFixture;

// The hint pause LoadOptions asks the GUI for.
class HintPauseSpy {
 public:
  // Installs a set of hooks in which only the hint pause is filled, and keeps the set that was
  // active before. The hook holds a pointer to this spy, so the spy must stay alive and in place
  // while it is installed.
  HintPauseSpy() {
    TGuiHooks hooks;
    hooks.SetHintPause = [this](int32_t ms) { Pause = ms; };
    FPrevious = SetGuiHooks(std::move(hooks));
  }
  // Putting the earlier hooks back also removes the one that points to this object, which would
  // otherwise be called after the spy is gone.
  ~HintPauseSpy() { SetGuiHooks(std::move(FPrevious)); }
  // Stays at -1 until the hook is called, so a load that sets no pause can be told from one that
  // does.
  int32_t Pause = -1;

 private:
  TGuiHooks FPrevious;
};

TEST_F(OptionsTest, AnEmptyStoreGivesTheDefaults) {
  HintPauseSpy spy;
  // A value left in memory must be replaced by the empty default, so loading may not simply skip
  // names that are missing in the store.
  ProgramOptions().DatabaseDirectory = "/left/over";
  LoadOptions();
  // Runs after LoadOptions because the working folders are taken from the options just loaded.
  SetWorkingFolders();
  const TProgramOptions& o = ProgramOptions();
  EXPECT_EQ(o.CustomThreadPriority, 2);
  EXPECT_EQ(o.DatabaseDirectory, "");
  EXPECT_EQ(o.DataDirectory, "");
  EXPECT_EQ(o.DBExtension, "zov");
  EXPECT_EQ(o.ListExtension, "lst");
  EXPECT_EQ(o.SDFExtension, "sdf");
  EXPECT_EQ(o.RDFExtension, "rdf");
  EXPECT_EQ(o.JCAMPExtension, "jc");
  EXPECT_EQ(o.PrintFormExtension, "ptp");
  EXPECT_EQ(o.ViewFormExtension, "vfm");
  EXPECT_EQ(o.TableExtension, "vtb");
  EXPECT_EQ(o.ExcelExtension, "xlsx");
  EXPECT_EQ(o.ImportDouplicated, 4);
  EXPECT_FALSE(o.createGroups);
  EXPECT_TRUE(o.ShowHints);
  EXPECT_EQ(FieldDelimiter(), "");
  EXPECT_TRUE(o.ShowGridHint);
  EXPECT_EQ(o.ImportStereo, -1);
  EXPECT_EQ(o.SupplierDirectory, "");
  // An empty supplier folder falls back to a folder below the user's data, while the option itself
  // stays empty.
  EXPECT_EQ(SupplierDataFolder(), UserDataFolder() + "supplier-data/");
  EXPECT_EQ(o.CurrentDatabaseFolder, "");
  EXPECT_EQ(LastDataFolder(), "");
  EXPECT_EQ(o.ImportLogFileName, "DataImport.log");
  EXPECT_EQ(spy.Pause, 500);
}

// Every option under its section and name, read back after the values in memory were reset; the
// working folders start at the stored folders, and hints off give the long pause.
TEST_F(OptionsTest, SavedOptionsLoadBackFromTheirSectionsAndNames) {
  // A reference to the program's one set of options, so the assignments below change what
  // SaveOptions stores.
  TProgramOptions& o = ProgramOptions();
  // Every value set here differs from the default checked in the test above, so an option lost on
  // the way would come back as its default and be noticed.
  o.CustomThreadPriority = 0;
  o.DatabaseDirectory = "/data/bases";
  o.DataDirectory = "/data/files";
  o.DBExtension = "zdb";
  o.ListExtension = "set";
  o.SDFExtension = "sd";
  o.RDFExtension = "rd";
  o.JCAMPExtension = "jdx";
  o.PrintFormExtension = "prt";
  o.ViewFormExtension = "vf";
  o.TableExtension = "tb";
  o.ExcelExtension = "xls";
  o.ImportDouplicated = 2;
  o.createGroups = true;
  o.ShowHints = false;
  o.ShowGridHint = false;
  o.ImportStereo = 6;
  o.SupplierDirectory = "/data/suppliers";
  // The field delimiter is not a member of TProgramOptions but has functions of its own, so it is
  // set here, and reset before loading, separately.
  SetFieldDelimiter(";");
  SaveOptions();
  // This has to be a copy: o still refers to the live options, which are reset before loading.
  const TProgramOptions saved = o;

  {
    TRegIniFile ini("Software\\Norvane\\Vomar", KEY_READ);
    // The fallbacks in this block differ from the expected values, -9 for numbers and the opposite
    // for switches, so a value missing under its name fails the check.
    EXPECT_EQ(ini.ReadInteger("COMMON_OPTIONS", "CustomThreadPriority", -9), 0);
    EXPECT_EQ(ini.ReadString("COMMON_OPTIONS", "DatabaseDirectory", ""), "/data/bases");
    EXPECT_EQ(ini.ReadString("COMMON_OPTIONS", "DataDirectory", ""), "/data/files");
    EXPECT_EQ(ini.ReadString("DEFAULT_EXTENSIONS", "DBExtension", ""), "zdb");
    EXPECT_EQ(ini.ReadString("DEFAULT_EXTENSIONS", "ExcelExtension", ""), "xls");
    EXPECT_EQ(ini.ReadInteger("COMMON_OPTIONS", "ImportDouplicated", -9), 2);
    EXPECT_TRUE(ini.ReadBool("COMMON_OPTIONS", "createGroups", false));
    EXPECT_FALSE(ini.ReadBool("COMMON_OPTIONS", "ShowHints", true));
    EXPECT_EQ(ini.ReadString("COMMON_OPTIONS", "FieldDelimiter", ""), ";");
    EXPECT_FALSE(ini.ReadBool("COMMON_OPTIONS", "ShowGridHint", true));
    EXPECT_EQ(ini.ReadInteger("COMMON_OPTIONS", "ImportStereo", -9), 6);
    EXPECT_EQ(ini.ReadString("COMMON_OPTIONS", "SupplierDirectory", ""), "/data/suppliers");
  }

  o = TProgramOptions{};
  SetFieldDelimiter("");
  // Created before LoadOptions, since that call is the one that sets the pause.
  HintPauseSpy spy;
  LoadOptions();
  SetWorkingFolders();
  EXPECT_EQ(o.CustomThreadPriority, saved.CustomThreadPriority);
  // Walks the twelve text options through member pointers; a new text option has to be added to
  // this list to be covered.
  for (auto member :
       {&TProgramOptions::DatabaseDirectory, &TProgramOptions::DataDirectory, &TProgramOptions::DBExtension,
        &TProgramOptions::ListExtension, &TProgramOptions::SDFExtension, &TProgramOptions::RDFExtension,
        &TProgramOptions::JCAMPExtension, &TProgramOptions::PrintFormExtension,
        &TProgramOptions::ViewFormExtension, &TProgramOptions::TableExtension,
        &TProgramOptions::ExcelExtension, &TProgramOptions::SupplierDirectory})
    EXPECT_EQ(o.*member, saved.*member);
  EXPECT_EQ(o.ImportDouplicated, 2);
  EXPECT_TRUE(o.createGroups);
  EXPECT_FALSE(o.ShowHints);
  EXPECT_FALSE(o.ShowGridHint);
  EXPECT_EQ(o.ImportStereo, 6);
  // The stored folder has no slash at its end; SupplierDataFolder adds it.
  EXPECT_EQ(SupplierDataFolder(), "/data/suppliers/");
  EXPECT_EQ(FieldDelimiter(), ";");
  EXPECT_EQ(o.CurrentDatabaseFolder, "/data/bases");
  EXPECT_EQ(LastDataFolder(), "/data/files");
  // With hints off the pause is 500000, a thousand times the 500 set when they are on.
  EXPECT_EQ(spy.Pause, 500000);
}

}  // namespace
