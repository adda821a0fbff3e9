/*
 * Loads shared libraries and looks up their exports through two interfaces: a class that throws
 * ELibraryError, and Windows-style functions that return null or false and leave the text for
 * GetLibraryError.
 */
#include "platform/rtl/dynlib.h"

#include <gtest/gtest.h>

namespace {

// FindProc answers a missing export with null, whereas GetProc throws for it.
TEST(DynLibrary, LoadsBySonameAndCallsAnExport) {
  TDynLibrary library("libm.so.6");
  auto* cosine = library.GetFunction<double(double)>("cos");
  EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
  EXPECT_EQ(library.FindProc("zarn_no_such_export"), nullptr);
}

TEST(DynLibrary, MissingLibrariesAndExportsAreClearErrors) {
  struct Case {
    const char* Name;
    const char* Message;
  };
  const Case cases[] = {
      {"libzarn-missing.so.1", "Cannot load the library \"libzarn-missing.so.1\": "},
      {"/nonexistent/libx.so", "Cannot load the library \"/nonexistent/libx.so\": "},
      {"plugins/libx.so",
       "Cannot load the library \"plugins/libx.so\": a library is loaded by absolute path"},
      {"/etc/hostname", "Cannot load the library \"/etc/hostname\": "},
      {"", "Cannot load a library without a name"},
  };
  // Each name goes through both interfaces, which must report the same beginning of the message.
  for (const Case& c : cases) {
    try {
      TDynLibrary library(c.Name);
      ADD_FAILURE() << c.Name;
    } catch (const ELibraryError& e) {
      // Searching backwards from position 0 is a prefix test; where the expected text ends in a
      // colon, the detail after it is left open.
      EXPECT_EQ(e.Message().rfind(c.Message, 0), 0u) << e.Message();
    }
    EXPECT_EQ(LoadLibrary(c.Name), nullptr);
    EXPECT_EQ(GetLibraryError().rfind(c.Message, 0), 0u) << GetLibraryError();
  }
  TDynLibrary library("libm.so.6");
  try {
    library.GetProc("zarn_no_such_export");
    ADD_FAILURE();
  } catch (const ELibraryError& e) {
    EXPECT_EQ(e.Message(), "The library \"libm.so.6\" has no export \"zarn_no_such_export\"");
  }
}

TEST(DynLibrary, WindowsStyleCallsReportThroughResults) {
  HMODULE module = LoadLibrary("libm.so.6");
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "sqrt"), nullptr);
  EXPECT_EQ(GetProcAddress(module, "zarn_none"), nullptr);
  // A bare module handle yields a message without the library name, unlike the class.
  EXPECT_EQ(GetLibraryError(), "The library has no export \"zarn_none\"");
  EXPECT_EQ(GetProcAddress(nullptr, "sqrt"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_FALSE(FreeLibrary(nullptr));
}

}  // namespace
