#include "core/story.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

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

  // The log's lines without their times; every line must be "<time>  <text>" CR LF.
  std::vector<std::string> LinesWithoutTime() const {
    std::vector<std::string> lines;
    const std::string log = Log();
    for (size_t start = 0; start < log.size();) {
      const size_t end = log.find("\r\n", start);
      EXPECT_NE(end, std::string::npos);
      if (end == std::string::npos) break;
      const std::string line = log.substr(start, end - start);
      const size_t gap = line.find("  ");
      EXPECT_NE(gap, std::string::npos) << line;
      const std::string time = line.substr(0, gap);
      EXPECT_EQ(time.find_first_not_of("0123456789: APM"), std::string::npos) << line;
      EXPECT_EQ(std::count(time.begin(), time.end(), ':'), 2) << line;
      lines.push_back(line.substr(gap + 2));
      start = end + 2;
    }
    return lines;
  }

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
  EXPECT_EQ(LinesWithoutTime(), (std::vector<std::string>{"Open: database x", "database x",
                                                          "Search: by structure", "Open", "plain"}));
}

TEST_F(StoryTest, ClosedLogDropsLinesAndReopeningAppends) {
  StoryInitialize(folder.Name("PSTORY.TXT"));
  StoryAdd(nullptr, "first");
  StoryClose();
  StoryAdd(nullptr, "while shown");
  EXPECT_EQ(LinesWithoutTime(), std::vector<std::string>{"first"});
  const std::string shown = Log();
  StoryOpen();
  StoryAdd(nullptr, "second");
  StoryClose();
  EXPECT_EQ(Log().substr(0, shown.size()), shown);
  EXPECT_EQ(LinesWithoutTime(), (std::vector<std::string>{"first", "second"}));
}

TEST_F(StoryTest, UnwritablePlaceLeavesTheLogClosed) {
  StoryInitialize(folder.Name("missing/folder/PSTORY.TXT"));
  EXPECT_FALSE(StoryIsOpen());
  StoryAdd(nullptr, "dropped");
  // Even when the place becomes writable later, the log stays closed until the program ends.
  std::filesystem::create_directories(folder.Name("missing/folder"));
  folder.Write("missing/folder/PSTORY.TXT", "");
  StoryOpen();
  EXPECT_FALSE(StoryIsOpen());
  StoryAdd(nullptr, "dropped too");
  StoryClose();
  EXPECT_EQ(ScratchFolder::Read(folder.Name("missing/folder/PSTORY.TXT")), "");
}

}  // namespace
