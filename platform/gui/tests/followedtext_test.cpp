// A memo filled from a file followed while it is written holds what loading the finished file
// gives another memo: the same text, document, undo and caret, and the same answers to editing.
// The writer adds the file in pieces (each left for the worker to read before the next) and at the
// end rewrites bytes at its start, as the import log's summaries are stamped over its head.
#include "platform/gui/followedtext.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QPlainTextEdit>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/testing/harness.h"

namespace {

struct TFollowCase {
  const char* Name;
  std::vector<std::string> Pieces;  // written one after the other
  std::string Stamp;                // written over the file's start once all pieces are in
  int64_t HeadBytes;
};

void PrintTo(const TFollowCase& c, std::ostream* os) {
  *os << c.Name;
}

std::string LogLines(int32_t From, int32_t To) {
  std::string text;
  for (int32_t i = From; i <= To; ++i) text += "Record number=" + std::to_string(i) + " was appended\r\n";
  return text;
}

std::vector<TFollowCase> Cases() {
  const std::string dashes(154, '-');
  std::vector<std::string> log = {dashes + "\r\nLog file opened\r\n\r\n"};
  for (int32_t k = 0; k < 8; ++k) log.push_back(LogLines(k * 500 + 1, k * 500 + 500));
  log.push_back("\r\nLog file closed\r\n");
  std::vector<std::string> big = {dashes + "\r\n"};
  // Past the worker's read buffer within one piece.
  for (int32_t k = 0; k < 3; ++k) big.push_back(LogLines(k * 30000 + 1, k * 30000 + 30000));
  return {
      {"AllOfItHead", {"one\r\n", "two\r\n"}, "ONE", 64},
      {"LogWithStampedSummary", log, "Statistics: \r\nappended: 4000\r\nskipped: 0", 1000},
      {"StampWithinTheFirstLine", log, "Statistics:", 0},
      {"LastLineWithoutLineEnd", {"head line\r\n", "a\r\nb\r\n", "c"}, "", 4},
      {"TwoLineEndsAtTheEnd", {"head line\r\n", "a\r\nb\r\n\r\n"}, "", 4},
      {"OnlyLineFeeds", {"head\n", "a\nb\n", "\n"}, "", 2},
      // Pieces that split a CR LF, lone CRs, tabs, empty lines and Windows-1252 letters.
      {"LineEndsSplitAndLoneCR", {"head\r\nx\r", "\ny\rz\r\n\t\xE9t\xE9\r\n\r", "\n\x80\r\n"}, "HEAD", 3},
      {"HeadEndsAtACR", {"0123\r\n", "abc\r\n", "def"}, "", 4},
      {"LargerThanTheReadBuffer", big, "Statistics: \r\n", 100},
  };
}

class FollowedTextFile : public testing::TestWithParam<TFollowCase> {
 protected:
  void SetUp() override {
    path = (std::filesystem::temp_directory_path() /
            ("zarn_followed_" + std::to_string(getpid()) + "_" + GetParam().Name + ".txt"))
               .string();
    form = CreateForm<TForm>(Application);
    form->SetBounds(100, 100, 400, 300);
  }
  void TearDown() override {
    delete form;
    std::filesystem::remove(path);
  }
  TMemo* MakeMemo() {
    auto* memo = new TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(0, 0, 380, 280);
    memo->SetWordWrap(false);
    memo->SetScrollBars(ssBoth);
    memo->SetTabStopWidth(24);
    return memo;
  }
  static QTextDocument* Document(TMemo* Memo) {
    return qobject_cast<QPlainTextEdit*>(Memo->Widget())->document();
  }

  std::string path;
  TForm* form = nullptr;
};

TEST_P(FollowedTextFile, GivesTheMemoWhatLoadingTheFinishedFileGives) {
  const TFollowCase& c = GetParam();
  std::ofstream(path, std::ios::binary).flush();
  TFollowedTextFile followed(path, c.HeadBytes);
  {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& piece : c.Pieces) {
      out << piece << std::flush;
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
  }
  if (!c.Stamp.empty()) {
    std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
    out << c.Stamp;
  }

  TMemo* loaded = MakeMemo();
  TMemo* taken = MakeMemo();
  int32_t loadedChanges = 0, takenChanges = 0;
  loaded->OnChange = [&](TObject*) { ++loadedChanges; };
  taken->OnChange = [&](TObject*) { ++takenChanges; };
  loaded->Lines().LoadFromFile(path);
  followed.LoadInto(*taken);
  form->Show();
  gui_test::ProcessEvents();

  EXPECT_EQ(taken->Text(), loaded->Text());
  EXPECT_EQ(Document(taken)->toHtml(), Document(loaded)->toHtml());
  EXPECT_EQ(Document(taken)->blockCount(), Document(loaded)->blockCount());
  EXPECT_EQ(Document(taken)->defaultTextOption().tabStopDistance(), 24);
  EXPECT_EQ(takenChanges, loadedChanges);
  EXPECT_FALSE(taken->CanUndo());
  EXPECT_FALSE(taken->Modified());
  EXPECT_EQ(taken->SelStart(), loaded->SelStart());
  EXPECT_EQ(taken->CaretPos(), loaded->CaretPos());
  EXPECT_EQ(taken->FirstVisibleLine(), loaded->FirstVisibleLine());

  // Editing, undoing and selecting answer alike.
  for (TMemo* memo : {loaded, taken}) {
    memo->SetSelStart(3);
    memo->SetSelLength(4);
    memo->SetSelText("new\r\nline");
  }
  EXPECT_EQ(taken->Text(), loaded->Text());
  EXPECT_TRUE(taken->Modified());
  taken->Undo();
  loaded->Undo();
  EXPECT_EQ(taken->Text(), loaded->Text());
  for (TMemo* memo : {loaded, taken}) {
    memo->SelectAll();
    memo->SetFirstVisibleLine(2);
  }
  EXPECT_EQ(taken->SelText(), loaded->SelText());
  EXPECT_EQ(taken->FirstVisibleLine(), loaded->FirstVisibleLine());
}

INSTANTIATE_TEST_SUITE_P(Files, FollowedTextFile, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<TFollowCase>& i) {
                           return std::string(i.param.Name);
                         });

// A file that cannot be read when it is loaded is reported as loading it reports it; a memo that
// already shows text loads the file itself; a file followed but never loaded leaves nothing.
TEST(FollowedTextFileEnds, AsLoadingTheFileDoes) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zarn_followed_gone_" + std::to_string(getpid()))).string();
  TForm* form = CreateForm<TForm>(Application);
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  {
    std::ofstream(path, std::ios::binary) << "a\r\nb\r\n";
    TFollowedTextFile followed(path, 0);
    std::filesystem::remove(path);
    EXPECT_ANY_THROW(followed.LoadInto(*memo));
  }
  {
    std::ofstream(path, std::ios::binary) << "a\r\nb\r\n";
    TFollowedTextFile followed(path, 0);
    memo->SetText("shown");
    followed.LoadInto(*memo);
    EXPECT_EQ(memo->Text(), "a\r\nb");
  }
  { TFollowedTextFile unused(path, 0); }
  std::filesystem::remove(path);
  delete form;
}

}  // namespace
