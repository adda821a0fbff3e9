// Search threads look names and IDs up while an import thread appends to the same list.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "schema/listmain.h"

// Position 0 is taken before the two items of the file, so Red and Green are at 1 and 2.
TEST(ListThreads, LookupsDuringAppendsLoseNothing) {
  ScratchFolder folder;
  TListMain list(folder.Write("c.lds", "1 Red\r\n2 Green\r\n"), ltSimple);
  constexpr int Appended = 300;
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int r = 0; r < 4; ++r) {
    readers.emplace_back([&] {
      while (!done) {
        if (list.GetNameID("green") != 2 || list.GetIDName(1) != "Red") ++wrong;
        const int32_t count = list.NumberItems();
        // The count may be out of date by now, but the list only grows, so the position is still
        // valid and holds Green or a later item.
        if (list.GetContentID(count - 1) < 2) ++wrong;
        std::this_thread::yield();
      }
    });
  }
  std::thread writer([&] {
    // Two appenders race for the same names: each name is appended once.
    std::thread twin([&] {
      // The names differ from the other appender's in case alone. Looking up and appending must be
      // one step, or some name would be added twice.
      for (int i = 0; i < Appended; ++i)
        list.SetName("Name " + std::to_string(i), UndefReal, UndefReal, true);
    });
    for (int i = 0; i < Appended; ++i) list.SetName("name " + std::to_string(i), UndefReal, UndefReal, true);
    twin.join();
  });
  writer.join();
  // Set after both appenders have ended, so that the readers run during all the appends.
  done = true;
  for (auto& reader : readers) reader.join();

  EXPECT_EQ(wrong, 0);
  ASSERT_EQ(list.NumberItems(), 3 + Appended);
  for (int i = 0; i < Appended; ++i) {
    const int32_t id = list.GetNameID("NAME " + std::to_string(i));
    ASSERT_NE(id, UndefInteger) << i;
    EXPECT_EQ(list.GetIDPosition(id), id);
  }
}
