#pragma once
// A directory over a scratch program folder with the list dialogs registered and a stand-in list
// editor that records which lists it was opened for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/files.h"
#include "schema/listmaintain.h"
#include "schema/listservices.h"
#include "schema/ui/listdialogs.h"

class ListDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterListDialogs();
    TListDialogServices services = ListDialogServices();
    services.SelectValue = [this](TListMain& list, TObject*, int32_t&) {
      edited.push_back(list.ListName());
      return false;
    };
    RegisterListDialogServices(std::move(services));
  }
  void TearDown() override { RegisterListDialogServices({}); }

  AnsiString Program() const { return folder.Name("program"); }
  std::unique_ptr<TListMaintain> MakeDirectory() {
    std::filesystem::create_directories(Program());
    return std::make_unique<TListMaintain>(Program(), folder.Name("user"));
  }
  static AnsiString ScreenshotName(const AnsiString& name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
  }

  ScratchFolder folder;
  std::vector<AnsiString> edited;
};
