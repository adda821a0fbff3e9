#pragma once
// The list dialogs registered as the program registers them, a scratch folder for list files,
// and names for screenshots.

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <utility>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"
#include "schema/listservices.h"
#include "schema/ui/listdialogs.h"

class ListUiTest : public testing::Test {
 protected:
  void SetUp() override { RegisterListDialogs(); }
  void TearDown() override { RegisterListDialogServices({}); }

  // Names with their IDs as objects.
  static void Fill(TStringList& names, std::initializer_list<std::pair<int32_t, const char*>> items) {
    names.Clear();
    for (const auto& [id, name] : items) names.AddObject(name, IntToObj(id));
  }
  static int32_t IDAt(const TStrings& names, int32_t index) {
    return static_cast<int32_t>(ObjToInt(names.Objects(index)));
  }
  static AnsiString ScreenshotName(const AnsiString& name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
  }

  ScratchFolder folder;
};
