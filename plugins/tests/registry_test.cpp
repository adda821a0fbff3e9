// Records of a registry: copied in and out whole, and dropped when their library changed.

#include <gtest/gtest.h>

#include "platform/rtl/files.h"
#include "plugins/custgraf.h"
#include "plugins/custserv.h"

namespace {

TCustomServiceRecord Service(const AnsiString& dll, int32_t size, TDateTime date) {
  return {.FDLLName = dll,
          .FMenuItemName = "Run",
          .FServiceData = "Tools|Run",
          .FDLLSize = size,
          .FDLLDate = date};
}

TEST(PluginRegistry, DLLExistsKnowsUnchangedAndDropsChangedLibraries) {
  TCustomService registry;
  registry.Append(Service("/opt/zarn/a.so", 100, 46000.25));
  registry.Append(Service("/opt/zarn/b.so", 200, 46000.5));
  registry.Append(Service("/opt/zarn/c.so", 300, 46000.75));

  EXPECT_EQ(registry.DLLExists("/opt/zarn/b.so", 46000.5, 200), -1);
  EXPECT_EQ(registry.DLLExists("/opt/zarn/./b.so", 46000.5, 200), -1);  // the same file
  EXPECT_EQ(registry.DLLExists("/opt/zarn/B.so", 46000.5, 200), 0);     // another file
  EXPECT_EQ(registry.DLLExists("/opt/zarn/b.so", 46000.5 + 1e-9, 200), 2);
  EXPECT_EQ(registry.MaxIndex(), 2u);
  EXPECT_EQ(registry.DLLExists("/opt/zarn/b.so", 46000.5, 200), 0);
  EXPECT_EQ(registry.DLLExists("/opt/zarn/c.so", 46000.75, 301), 2);
  EXPECT_EQ(registry.GetRecord(1), Service("/opt/zarn/a.so", 100, 46000.25));
}

TEST(PluginRegistry, RecordsAreCopiedWhole) {
  TCustomGraphic registry;
  TCustomGraphicRecord record{.FDLLName = "/opt/zarn/g.so", .FFieldName = "Picture", .FBitmapStream = "BM12"};
  registry.Append(record);
  TCustomGraphicRecord copy = registry.GetRecord(1);
  copy.FBitmapStream[2] = '9';
  EXPECT_EQ(registry.GetRecord(1), record);
  registry.SetRecord(1, copy);
  EXPECT_EQ(registry.GetRecord(1).FBitmapStream, "BM92");
  EXPECT_THROW(registry.GetRecord(2), EListError);
  EXPECT_THROW(registry.SetRecord(0, copy), EListError);
}

}  // namespace
