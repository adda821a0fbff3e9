// Database files are associated with the program through a desktop entry that the desktop's own
// check accepts, and nothing is written without a database extension.
#include "shell/fileassociation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/process.h"

namespace {

// Points XDG_DATA_HOME at a folder inside the scratch folder while a test runs, so that what
// AssociateDatabaseFiles writes lands where Data() looks and not among the user's own desktop
// entries.
class FileAssociationTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("XDG_DATA_HOME");
    // The value is copied before setenv, which may invalidate the pointer getenv returned.
    // FHadData keeps a variable that was unset apart from one that was set but empty.
    FOldData = old ? old : "";
    FHadData = old != nullptr;
    setenv("XDG_DATA_HOME", (folder.Path() + "/data").c_str(), 1);
  }
  void TearDown() override {
    if (FHadData)
      setenv("XDG_DATA_HOME", FOldData.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
  }
  std::string Data(const std::string& name) const { return folder.Path() + "/data/" + name; }
  ScratchFolder folder;

 private:
  std::string FOldData;
  bool FHadData = false;
};

// A file that cannot be opened gives an empty string, so a missing file shows up as text that was
// not found.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST_F(FileAssociationTest, TheDesktopEntryOpensDatabaseFilesWithTheProgramAndPassesTheDesktopsCheck) {
  AssociateDatabaseFiles("zov", "/opt/zarn/zarn");
  const std::string entry = Data("applications/zarn-zarndata.desktop");
  ASSERT_TRUE(std::filesystem::exists(entry));
  const std::string text = ReadFile(entry);
  // The pattern includes the line end, so anything after %f would fail the test.
  EXPECT_NE(text.find("Exec=\"/opt/zarn/zarn\" %f\n"), std::string::npos) << text;
  EXPECT_NE(text.find("MimeType=application/x-zarn-zarndata;"), std::string::npos) << text;
  EXPECT_NE(ReadFile(Data("mime/packages/zarn-zarndata.xml")).find("<glob pattern=\"*.zov\"/>"),
            std::string::npos);

  TProcessOptions options;
  options.Program = "desktop-file-validate";
  options.Arguments = {entry};
  options.CaptureOutput = options.CaptureError = true;
  TProcessResult result;
  try {
    result = RunProcess(options);
  } catch (const Exception&) {
    // The text checks above have already run, so a machine without the validator skips only its
    // verdict.
    GTEST_SKIP() << "desktop-file-utils is not installed";
  }
  EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Error;
  // The validator can print warnings and still exit with 0, so its output has to be empty as well.
  EXPECT_EQ(result.Output, "");
}

TEST_F(FileAssociationTest, AnEmptyExtensionWritesNothing) {
  AssociateDatabaseFiles("", "/opt/zarn/zarn");
  EXPECT_FALSE(std::filesystem::exists(Data("applications")));
  EXPECT_FALSE(std::filesystem::exists(Data("mime")));
}

}  // namespace
