// Closing gaps in the numbering of the data files at open.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/tests/testdatabase.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/msgbox.h"

namespace {

namespace fs = std::filesystem;

// Files 0, 1 and 3 of the main table and of sub-table 1 hold records, file 2 of both is empty,
// and the address caches and index files lie beside them.
class FileGapsTest : public testing::Test {
 protected:
  void SetUp() override {
    for (int32_t t = 0; t < 2; ++t) {
      for (int32_t n : {0, 1, 3}) d.WriteFile(t, n, 10 * n + 1, 2 + n);
      WriteBytes(d.Path(t, 2), "");
      for (const char* ext : {"adb", "idx"}) WriteBytes(TableFileName(d.db.BaseName(), t, ext), "x");
    }
    for (int32_t t = 0; t < 2; ++t) third[t] = ReadBytes(d.Path(t, 3));
  }
  bool Exists(int32_t t, const char* ext) const { return fs::exists(TableFileName(d.db.BaseName(), t, ext)); }

  TTestDatabase d;
  std::string third[2];
};

TEST_F(FileGapsTest, TheLastFilesMoveIntoTheGapAndTheCachesGo) {
  d.db.CloseFileNumberGaps();
  for (int32_t t = 0; t < 2; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(ReadBytes(d.Path(t, 2)), third[t]);
    EXPECT_FALSE(fs::exists(d.Path(t, 3)));
    EXPECT_TRUE(fs::exists(d.Path(t, 1)));
    EXPECT_FALSE(Exists(t, "adb"));
    EXPECT_FALSE(Exists(t, "idx"));
  }
}

TEST_F(FileGapsTest, FilesBeyondAMissingNumberAreFound) {
  // File 2 missing altogether, the last files at 3 and 700: both move down.
  for (int32_t t = 0; t < 2; ++t) fs::remove(d.Path(t, 2));
  const std::string far = ReadBytes(d.Path(0, 1));
  for (int32_t t = 0; t < 2; ++t) fs::copy_file(d.Path(t, 1), d.Path(t, 700));
  d.db.CloseFileNumberGaps();
  EXPECT_EQ(ReadBytes(d.Path(0, 2)), far);
  EXPECT_EQ(ReadBytes(d.Path(0, 3)), third[0]);
  EXPECT_FALSE(fs::exists(d.Path(0, 700)));
  EXPECT_FALSE(fs::exists(d.Path(1, 700)));
}

TEST_F(FileGapsTest, WithoutAGapNothingIsTouched) {
  for (int32_t t = 0; t < 2; ++t) fs::remove(d.Path(t, 3));
  WriteBytes(d.Path(0, 3), "");  // an empty last file is no gap
  d.db.CloseFileNumberGaps();
  EXPECT_TRUE(fs::exists(d.Path(0, 2)));
  EXPECT_TRUE(fs::exists(d.Path(0, 3)));
  for (int32_t t = 0; t < 2; ++t) {
    EXPECT_TRUE(Exists(t, "adb"));
    EXPECT_TRUE(Exists(t, "idx"));
  }
}

// Answers the rename question by running Action first, then giving the answer.
class TActingPresenter : public IMessageBoxPresenter {
 public:
  TActingPresenter(std::function<void()> Action, TModalResult Answer)
      : FAction(std::move(Action)), FAnswer(Answer) {}
  TModalResult Present(const TMessageBoxRequest& request) override {
    Texts.push_back(request.Text);
    Buttons = request.Buttons;
    if (FAction) FAction();
    return FAnswer;
  }
  std::vector<AnsiString> Texts;
  TMsgDlgButtons Buttons;

 private:
  std::function<void()> FAction;
  TModalResult FAnswer;
};

TEST_F(FileGapsTest, ABlockedRenameIsAskedAgainUntilRetrySucceeds) {
  // The empty file 2 of the sub-table is a folder that cannot be deleted: the rename cannot replace it.
  fs::remove(d.Path(1, 2));
  fs::create_directory(d.Path(1, 2));
  auto presenter = std::make_shared<TActingPresenter>([&] { fs::remove(d.Path(1, 2)); }, mrRetry);
  TScopedMessageBoxPresenter scope(presenter);
  d.db.CloseFileNumberGaps();
  ASSERT_EQ(presenter->Texts.size(), 1u);
  EXPECT_EQ(presenter->Texts[0],
            "Database is about to be corrupted! Cannot rename file " + d.Path(1, 3) + " to " + d.Path(1, 2) +
                "! Please check these files, remove Read-Only attributes and click Retry button");
  EXPECT_TRUE(presenter->Buttons == (TMsgDlgButtons{mbRetry, mbCancel}));
  EXPECT_EQ(ReadBytes(d.Path(1, 2)), third[1]);
}

TEST_F(FileGapsTest, CancelStopsTheOpen) {
  fs::remove(d.Path(1, 2));
  fs::create_directory(d.Path(1, 2));
  auto presenter = std::make_shared<TActingPresenter>(nullptr, mrCancel);
  TScopedMessageBoxPresenter scope(presenter);
  try {
    d.db.CloseFileNumberGaps();
    ADD_FAILURE() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(),
              "Cannot rename file " + d.Path(1, 3) + " to " + d.Path(1, 2) + "! Database currepted");
  }
  EXPECT_TRUE(fs::exists(d.Path(1, 3)));  // nothing was renamed over the folder
}

}  // namespace
