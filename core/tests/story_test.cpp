#include "core/story.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>

#include "core/tests/scratchfolder.h"

namespace {

// A control with published string properties, as the GUI's reader would find them.
struct FakeControl : TObject {
  std::map<std::string, AnsiString> props;
};

class StoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStoryPropertyReader([](const TObject& sender, const char* name) {
      const auto* control = dynamic_cast<const FakeControl*>(&sender);
      if (control == nullptr) return AnsiString();
      const auto it = control->props.find(name);
      return it == control->props.end() ? AnsiString() : it->second;
    });
  }
  void TearDown() override {
    StoryFinalize();
    SetStoryPropertyReader(nullptr);
  }
  std::string Log() const { return ScratchFolder::Read(folder.Name("PSTORY.TXT")); }

  ScratchFolder folder;
};

TEST_F(StoryTest, LinesCarryTimeAndLabelOfTheActingControl) {
  folder.Write("PSTORY.TXT", "old lines from the last run\r\n");
  StoryInitialize(folder.Name("PSTORY.TXT"));
  ASSERT_TRUE(StoryIsOpen());
  FakeControl menuItem, hinted, bare;
  menuItem.props = {{"Caption", "Open"}, {"Hint", "Opens a database"}};
  hinted.props = {{"Caption", ""}, {"Hint", "Search"}};
  StoryAdd(&menuItem, "database x");
  StoryAdd(nullptr, "database x");
  StoryAdd(&hinted, "by structure");
  StoryAdd(&menuItem, "");
  StoryAdd(&bare, "plain");
  StoryClose();
  const std::string time = R"(\d{1,2}:\d\d:\d\d( [AP]M)?)";
  const std::regex expected("^" + time + "  Open: database x\r\n" + time + "  database x\r\n" + time +
                            "  Search: by structure\r\n" + time + "  Open\r\n" + time + "  plain\r\n$");
  EXPECT_TRUE(std::regex_match(Log(), expected)) << Log();
}

TEST_F(StoryTest, ClosedLogDropsLinesAndReopeningAppends) {
  StoryInitialize(folder.Name("PSTORY.TXT"));
  StoryAdd(nullptr, "first");
  StoryClose();
  StoryAdd(nullptr, "while shown");
  const std::string shown = Log();
  EXPECT_NE(shown.find("  first\r\n"), std::string::npos);
  StoryOpen();
  StoryAdd(nullptr, "second");
  StoryClose();
  const std::string after = Log();
  EXPECT_EQ(after.substr(0, shown.size()), shown);
  EXPECT_NE(after.find("  second\r\n", shown.size()), std::string::npos);
  EXPECT_EQ(after.find("while shown"), std::string::npos);
}

TEST_F(StoryTest, UnwritablePlaceLeavesTheLogClosed) {
  StoryInitialize(folder.Name("missing/folder/PSTORY.TXT"));
  EXPECT_FALSE(StoryIsOpen());
  StoryAdd(nullptr, "dropped");
  StoryOpen();
  EXPECT_FALSE(StoryIsOpen());
  StoryClose();
  EXPECT_FALSE(std::filesystem::exists(folder.Name("missing")));
}


}  // namespace
