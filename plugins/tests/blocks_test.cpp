// Blocks and texts that cross between the program and a plug-in library: made on one side and
// freed on the other, through the program's block functions (AddressSanitizer watches for leaks,
// double frees and reads past a block).

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/rtl/hostabi.h"
#include "plugins/pluginmetafile.h"
#include "plugins/plugintext.h"
#include "plugins/probing.h"
#include "plugins/tests/testlibraries.h"

namespace {

TEST(GlobalBlock, SizeIsExactlyWhatWasAskedFor) {
  // Sizes 1 and 65500 sit far apart so that any rounding up of a block would show: the size must
  // come back unrounded, because readers take a block's length from it. GMEM_ZEROINIT is what lets
  // the bytes be compared with a string of zeros.
  for (size_t size : {size_t{1}, size_t{65500}}) {
    TOwnedGlobalBlock block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size));
    ASSERT_NE(block.Get(), nullptr);
    EXPECT_EQ(GlobalSize(block.Get()), size);
    EXPECT_EQ(block.Bytes(), std::string(size, '\0'));
  }
  EXPECT_EQ(GlobalSize(nullptr), 0u);
  EXPECT_EQ(GlobalLock(nullptr), nullptr);
}

TEST(GlobalBlock, LocksAreCounted) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  void* first = GlobalLock(block);
  EXPECT_EQ(GlobalLock(block), first);
  // Two locks are held, so the first unlock leaves a count of one and returns nonzero. The second
  // brings it to zero.
  EXPECT_NE(GlobalUnlock(block), 0);  // still locked once
  EXPECT_EQ(GlobalUnlock(block), 0);
  EXPECT_EQ(GlobalUnlock(block), 0);  // not locked at all
  EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(PluginBlocks, BlockMadeByThePluginIsFreedByTheProgram) {
  TLoadedTestPlugin plugin("tp_service");
  auto invokeService = plugin.Export<TInvokeServiceProc>("InvokeService");
  TOwnedGlobalBlock data;
  ASSERT_TRUE(invokeService(0, data.Address()));
  // The text has 18 characters, and the length 19 takes in its terminating zero, which is part of
  // the block the plug-in made.
  EXPECT_EQ(data.Bytes(), std::string("Tools|First|Second", 19));
}

TEST(PluginBlocks, BlockMadeByTheProgramIsFreedByThePlugin) {
  TLoadedTestPlugin plugin("tp_service");
  auto invokeService = plugin.Export<TInvokeServiceProc>("InvokeService");
  TOwnedGlobalBlock structure(GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 32));
  ASSERT_TRUE(invokeService(1, structure.Address()));
  EXPECT_EQ(structure.Get(), nullptr);  // the plug-in freed it: nothing left to free here
}

TEST(PluginBlocks, GetTextIsTakenAfterTheLibraryIsFreed) {
  // Loaded by hand and not through TLoadedTestPlugin, because the library has to be gone before
  // its text is taken.
  HMODULE library = LoadLibrary(TestPluginPath("tp_data"));
  ASSERT_NE(library, nullptr);
  auto getText = reinterpret_cast<TGetTextProc>(GetProcAddress(library, "GetText"));
  ASSERT_NE(getText, nullptr);
  // There is no terminating zero here, so the size argument, 5, is all that bounds the data.
  const char data[] = {'v', 'a', 'l', 'u', 'e'};
  char* text = getText(sizeof data, data);
  FreeLibrary(library);
  EXPECT_EQ(TakePluginText(text), "value");
  EXPECT_EQ(TakePluginText(nullptr), "");
}

TEST(PluginBlocks, MetafileBlockBecomesAMetafileAndIsFreed) {
  TLoadedTestPlugin plugin("tp_data");
  auto getMetafile = plugin.Export<TGetMetafileProc>("GetMetafile");
  int32_t width = 1000, height = 500, resolution = 96;
  HENHMETAFILE metafile = TakePluginMetafile(getMetafile(1, "x", nullptr, &width, &height, &resolution));
  ASSERT_NE(metafile, nullptr);
  // A size of 0 with no buffer copies nothing and asks only for the byte count of the picture.
  EXPECT_EQ(GetEnhMetaFileBits(metafile, 0, nullptr), 88u);
  DeleteEnhMetaFile(metafile);
  // A block that does not hold a metafile gives null. The handle is not kept here, so freeing the
  // block is up to TakePluginMetafile.
  EXPECT_EQ(TakePluginMetafile(getMetafile(4, "junk", nullptr, &width, &height, &resolution)), nullptr);
  EXPECT_EQ(TakePluginMetafile(nullptr), nullptr);
}

}  // namespace
