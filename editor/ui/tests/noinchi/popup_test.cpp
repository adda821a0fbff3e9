// Without the InChI library the structure window's menu ends with its print item.
#include <gtest/gtest.h>

#include "editor/ui/structw.h"
#include "formats/inchiintf.h"
#include "platform/gui/menus.h"

namespace {

TEST(StructureWindowWithoutInChI, TheMenuHasTwentyItemsEndingWithPrint) {
  TStructureWindow w(nullptr);
  ASSERT_FALSE(InChILibraryLoaded());
  ASSERT_NE(w.PopupMenu(), nullptr);
  const TMenuItem* root = w.PopupMenu()->Items();
  ASSERT_EQ(root->Count(), 20);
  EXPECT_EQ(root->Items(19)->Caption(), "&Print...");
  EXPECT_EQ(root->Items(9)->Caption(), "Parse Smile/InChI...");
}

}  // namespace
