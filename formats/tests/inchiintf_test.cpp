// Loading and binding the InChI library: the search order, files that are not the library, and
// calls through the bound entry points.

#include "formats/inchiintf.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

const AnsiString SystemLibrary = "libinchi.so.1";

class TempFolder {
 public:
  TempFolder() {
    char pattern[] = "/tmp/zarn_inchi_XXXXXX";
    FPath = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(FPath); }
  AnsiString File(const char* name) const { return FPath + "/" + name; }

 private:
  std::string FPath;
};

TEST(InChILibrary, ProcessLibraryLoadsOnceAndAnswers) {
  ASSERT_TRUE(LoadInChILibrary());
  EXPECT_TRUE(InChILibraryLoaded());
  EXPECT_TRUE(LoadInChILibrary());
  const TInChIEntries& e = InChILibrary().Entries();
  EXPECT_NE(e.GetStringLength, nullptr);
  EXPECT_NE(e.FreeStructFromStdINCHI, nullptr);
  EXPECT_EQ(InChI_CheckINCHI("InChI=1S/CH4/h1H4", 0), 0);
  EXPECT_NE(InChI_CheckINCHI("not an InChI", 0), 0);
  char key[256] = {};
  ASSERT_EQ(InChI_GetStdINCHIKeyFromStdINCHI("InChI=1S/CH4/h1H4", key), 0);
  EXPECT_STREQ(key, "VNWKTOKETHGBQD-UHFFFAOYSA-N");
}

TEST(InChILibrary, CandidatesAreTriedInOrderAndMissingFilesAreSkipped) {
  TempFolder folder;
  { std::ofstream(folder.File("libinchi.so.1")) << "not a library"; }
  TInChILibrary library;
  std::vector<AnsiString> absent = {folder.File("nothing.so"), folder.File("other.so")};
  EXPECT_FALSE(library.LoadFirst(absent));
  EXPECT_FALSE(library.LoadFirst(absent));  // looks again, still nothing
  EXPECT_FALSE(library.Loaded());
  // A file that is not loadable gives way to the next candidate, here the system's library.
  EXPECT_TRUE(library.LoadFirst({folder.File("libinchi.so.1"), SystemLibrary}));
  EXPECT_NE(library.Entries().GetStdINCHI, nullptr);
  // Once bound, nothing is looked up again.
  EXPECT_TRUE(library.LoadFirst({folder.File("nothing.so")}));
}

TEST(InChILibrary, LibraryWithoutTheEntryPointsCountsAsNotLoaded) {
  TInChILibrary library;
  library.Bind("libm.so.6");
  EXPECT_FALSE(library.Loaded());
  EXPECT_EQ(library.Entries().GetINCHI, nullptr);
}

TEST(InChILibrary, NotLoadedTextComesFromTheStringTable) {
  EXPECT_EQ(InChINotLoadedText(), "InChI library was not loaded");
}

}  // namespace
