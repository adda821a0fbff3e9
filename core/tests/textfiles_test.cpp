#include "core/textfiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/tests/scratchfolder.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"

namespace {

class TextFilesTest : public ::testing::Test {
 protected:
  ScratchFolder folder;
};

TEST_F(TextFilesTest, IsUnixTextFileLooksAtTheInnerBytes) {
  struct Case {
    std::string bytes;
    bool unix;
  };
  const Case cases[] = {
      {"A\r\nB\r\nC\r\n", false},
      {"A\nB", true},
      {"A\rB", true},
      {"ABC\n", false},  // the last byte is not examined
      {"\nABC", false},  // nor the first
      {"", false},
      {"A\r\r\nB", true},
      {"AB\r\n\nC", true},
      {"AB\r\n\n", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsUnixTextFile(folder.Write("t.txt", c.bytes), false), c.unix) << c.bytes;
  EXPECT_FALSE(IsUnixTextFile(folder.Name("missing.txt"), true));
  // Only the first 65,500 bytes count.
  EXPECT_FALSE(IsUnixTextFile(folder.Write("late.txt", std::string(65500, 'x') + "\nB"), false));

  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(presenter);
  const AnsiString name = folder.Write("u.txt", "A\nB");
  EXPECT_TRUE(IsUnixTextFile(name, true));
  ASSERT_EQ(presenter->Requests().size(), 1u);
  EXPECT_EQ(presenter->Requests()[0].Text,
            name + " has UNIX line delimiters. Use Tools/File processing command to convert it to DOS");
  EXPECT_EQ(presenter->Requests()[0].DlgType, mtError);
}

TEST_F(TextFilesTest, ConvertUnixLineEndsWritesEveryBareLineEndAsCrLf) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"A\nB\rC\r\n", "A\r\nB\r\nC\r\n"}, {"\n\r", "\r\n\r\n"}, {"\r\r\n\n", "\r\n\r\n\r\n"}, {"", ""},
      {"no line end", "no line end"},
  };
  for (const Case& c : cases) {
    const AnsiString out = folder.Name("out.txt");
    EXPECT_EQ(ConvertUnixLineEnds(folder.Write("in.txt", c.in), out, nullptr), 0);
    EXPECT_EQ(ScratchFolder::Read(out), c.out);
  }
}

TEST_F(TextFilesTest, ConvertUnixLineEndsKeepsPairsAcrossChunksAndReportsProgress) {
  // CR LF pairs and bare ends on both sides of the 1,200,000-byte chunk boundary.
  std::string in(1199998, 'x'), expected(1199998, 'x');
  in += "\r\n\nabc\r";
  expected += "\r\n\r\nabc\r\n";
  const AnsiString source = folder.Write("big.txt", in), destination = folder.Name("big.out");
  std::vector<std::pair<int32_t, int32_t>> calls;
  TDisplayRecCancelEvent progress = [&](TObject* sender, int32_t total, int32_t current, bool& cancelled) {
    EXPECT_EQ(sender, nullptr);
    calls.emplace_back(total, current);
    cancelled = false;
  };
  EXPECT_EQ(ConvertUnixLineEnds(source, destination, progress), 0);
  EXPECT_TRUE(ScratchFolder::Read(destination) == expected);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(1200, 1200));
  EXPECT_EQ(calls[1], std::make_pair(1200, 2400));

  TDisplayRecCancelEvent cancel = [](TObject*, int32_t, int32_t, bool& cancelled) { cancelled = true; };
  EXPECT_EQ(ConvertUnixLineEnds(source, destination, cancel), 1);
  EXPECT_EQ(ConvertUnixLineEnds(folder.Name("missing.txt"), destination, nullptr), 3);
  EXPECT_EQ(ConvertUnixLineEnds(source, folder.Name("no/such/folder/out.txt"), nullptr), 3);
}

TEST_F(TextFilesTest, ShowFileMessageTexts) {
  auto presenter = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(presenter);
  for (int32_t kind : {0, 1, 2, 3, 4}) ShowFileMessage(kind, "a.sdf");
  const auto requests = presenter->Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].Text, "Cancelled by user");
  EXPECT_EQ(requests[0].DlgType, mtInformation);
  EXPECT_EQ(
      requests[1].Text,
      "File a.sdf has UNIX text format. It can not be converted to DOS automaticaly - too low disk space");
  EXPECT_EQ(requests[1].DlgType, mtError);
  EXPECT_EQ(requests[2].Text, "Can not create temporary file. Read-only device?");
}

TEST(FindMEndTest, DecidesFromTheLastMLineBeforeTheDataItems) {
  struct Case {
    const char* text;
    bool complete;
    int32_t stateBefore;
    bool found;
    int32_t stateAfter;
  };
  const Case cases[] = {
      {"  1.0 C\nM  CHG  1   1   1\nM  END\n> <ID>\n1\n\n$$$$\n", false, 0, true, 2},
      {"M  CHG  1   1   1\nm  end\n>  <ID>\n", false, 0, true, 2},
      {"M  CHG  1   1   1\n> <ID>\nM  END\n", false, 0, false, 1},  // M END after the data items
      {"  1  2  1  0\n$$$$\nM  END\n", false, 2, false, 2},         // the next record's
      {"  1  2  1  0\n> <ID>\n", false, 2, false, 2},               // no M line at all
      {"  1  2  1  0\n", true, 2, false, 2},                        // the file ends without one
      {"  1  2  1  0\nM  E", false, 0, true, 2},                    // cut off: counts as found
      {"  1  2  1  0\nM  E", true, 0, false, 1},
  };
  for (const Case& c : cases) {
    int32_t state = c.stateBefore;
    EXPECT_EQ(FindMEndInText(c.text, c.complete, state), c.found) << c.text;
    EXPECT_EQ(state, c.stateAfter) << c.text;
  }
  // Many property lines before "M  END" do not hide it.
  std::string many;
  for (int i = 0; i < 80; ++i) many += "M  CHG  1   1   1\n";
  int32_t state = 0;
  EXPECT_TRUE(FindMEndInText(many + "M  END\n$$$$\n", false, state));
}

TEST_F(TextFilesTest, FindMEndAheadConsumesNothingAndSurvivesTheBufferEnd) {
  // Records of growing size: some straddle the end of the 4,096-byte text buffer.
  std::string sd;
  for (int r = 0; r < 40; ++r) {
    sd += "name\r\n  prog\r\n\r\n  2  1  0  0  0  0            999 V2000\r\n";
    for (int k = 0; k < 2 + r * 3; ++k) sd += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\r\n";
    sd +=
        "  1  2  1  0\r\nM  CHG  1   1   1\r\nM  END\r\n> <ID>\r\n" + std::to_string(r) + "\r\n\r\n$$$$\r\n";
  }
  TextFile f;
  AssignFile(f, folder.Write("r.sdf", sd));
  Reset(f);
  int32_t state = 0, records = 0, straddling = 0;
  AnsiString line;
  while (!Eof(f)) {
    Readln(f, line);
    if (line.size() > 30 && line.substr(line.size() - 5) == "V2000") {
      const std::string before(f.Ahead());
      if (before.find("M  END") == std::string::npos) ++straddling;
      EXPECT_TRUE(FindMEndAhead(f, state)) << records;
      EXPECT_EQ(f.Ahead().substr(0, before.size()), before);  // nothing consumed
      ++records;
    }
  }
  CloseFile(f);
  EXPECT_EQ(records, 40);
  EXPECT_GT(straddling, 0);  // the buffer grows at the first one
  EXPECT_EQ(state, 2);
}

TEST_F(TextFilesTest, FindMEndAheadLooksBeyondTheBufferForLongRecords) {
  // Long records: whether "M  END" closes the atom block lies far beyond the 4,096-byte buffer.
  auto record = [](bool withEnd) {
    std::string r = "name\r\n  prog\r\n\r\n300  0  0  0  0  0            999 V2000\r\n";
    for (int k = 0; k < 300; ++k) r += "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0\r\n";
    r += withEnd ? "M  CHG  1   1   1\r\nM  END\r\n" : "";
    return r + "> <ID>\r\n1\r\n\r\n$$$$\r\n";
  };
  struct Case {
    bool first, second;
  };
  for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    TextFile f;
    AssignFile(f, folder.Write("long.sdf", record(c.first) + record(c.second)));
    Reset(f);
    int32_t state = 0;
    std::vector<bool> found;
    AnsiString line;
    while (!Eof(f)) {
      Readln(f, line);
      if (line.size() > 30 && line.substr(line.size() - 5) == "V2000") {
        const std::string before(f.Ahead().substr(0, 20));
        found.push_back(FindMEndAhead(f, state));
        EXPECT_EQ(f.Ahead().substr(0, 20), before);  // nothing consumed
      }
    }
    CloseFile(f);
    EXPECT_EQ(found, (std::vector<bool>{c.first, c.second}));
    EXPECT_EQ(state, c.first ? 2 : 1);
  }
}

}  // namespace
