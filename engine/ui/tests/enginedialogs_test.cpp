// The engine's dialogs: the percentage progress window, the old-format question and the password
// prompt, driven as a user does and grabbed to PNG files.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <cstdlib>
#include <memory>

#include "engine/enginewindows.h"
#include "engine/formeditors.h"
#include "engine/ui/enginewindowsui.h"
#include "engine/ui/oldformat.h"
#include "engine/ui/passwordinput.h"
#include "engine/ui/processform.h"
#include "platform/gui/application.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "schema/dbcontent.h"
#include "schema/tableview.h"
#include "schema/ui/edittable.h"

using namespace gui_test;

namespace {

AnsiString ScreenshotName(const AnsiString& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

std::unique_ptr<TFormProcess> NewProcessForm(int64_t total) {
  return std::unique_ptr<TFormProcess>(CreateForm<TFormProcess>(Application, total));
}

struct PercentCase {
  const char* name;
  int64_t total, value;
  const char* label;
};

TEST(FormProcess, PercentagesOfTheWholeNumbers) {
  const PercentCase cases[] = {
      {"Half", 200, 100, "50% completed"},
      {"OneOfThree", 3, 1, "33% completed"},
      {"TwoOfThree", 3, 2, "67% completed"},
      {"HalfOfTenGigabytes", 10000000000, 5000000000, "50% completed"},  // beyond 32 bits
      {"FourGigabytesAndOne", 4294967297, 4294967296, "100% completed"},
      {"NoTotal", 0, 5, "0% completed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto form = NewProcessForm(c.total);
    form->NewPrepare("Indexing", c.total);
    EXPECT_EQ(form->Label1->Caption(), "0% completed");
    EXPECT_EQ(form->Caption(), "Indexing");
    form->SetNTotal(c.value);
    EXPECT_EQ(form->Label1->Caption(), c.label);
  }
}

TEST(FormProcess, CancelIsKeptAcrossNewPrepareAndANewWindowStartsClear) {
  auto form = NewProcessForm(10);
  form->NewPrepare("Similarity calculation", 10);
  form->Show();
  form->SetNTotal(5);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form.get(), ScreenshotName("engine_process.png")));
  EXPECT_FALSE(form->IsCancelled());
  PressKey(form->BitCancel, VK_ESCAPE);
  EXPECT_TRUE(form->IsCancelled());
  form->NewPrepare("Second pass", 4);
  EXPECT_TRUE(form->IsCancelled());
  EXPECT_EQ(form->ProgressBar1->Position(), 0);
  EXPECT_FALSE(NewProcessForm(4)->IsCancelled());
}

TEST(FormProcess, OnlyTheFirstShowingResizes) {
  auto form = NewProcessForm(10);
  form->OnShow = [&](TObject*) { form->FitOnFirstShow(120); };
  form->SetClientWidth(600);
  form->Show();
  EXPECT_EQ(form->ClientWidth(), 292 + 4);  // right edge of the text and bar
  EXPECT_EQ(form->ClientHeight(), 93 + 4);  // bottom of the Cancel button
  form->Hide();
  form->SetClientWidth(500);
  form->Show();
  EXPECT_EQ(form->ClientWidth(), 500);
}

struct OldFormatCase {
  const char* name;
  int32_t modeIn;
  std::function<void(TFormOldFormat*)> act;
  int32_t result, modeOut;
  const char* shot;  // the screenshot taken of this case, or nil
};

TEST(OldFormat, AnswersAndTheConversionMode) {
  const OldFormatCase cases[] = {
      {"YesInPlace", -1, [](TFormOldFormat* f) { Click(f->BitYes); }, 6, 0, "engine_oldformat_inplace.png"},
      {"NoInPlace", -1, [](TFormOldFormat* f) { Click(f->BitNo); }, 7, 0, nullptr},
      {"ClosedInPlace", -1, [](TFormOldFormat* f) { f->WindowCloseRequested(); }, 2, 0, nullptr},
      {"YesNewDatabase", 0, [](TFormOldFormat* f) { Click(f->BitYes); }, 6, 1, "engine_oldformat_choice.png"},
      {"YesAfterChoosingOld", 0,
       [](TFormOldFormat* f) {
         Click(f->RadioOld);
         Click(f->BitYes);
       },
       6, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    bool radiosShown = false;
    OnNextModal([&](TForm* form) {
      auto* f = static_cast<TFormOldFormat*>(form);
      EXPECT_EQ(f->LabelMessage->Caption(), "The database was written by an older version. Convert it?");
      radiosShown = f->RadioOld->Visible() || f->RadioNew->Visible();
      if (c.modeIn < 0) {
        EXPECT_TRUE(f->RadioOld->Checked());
      }
      if (c.shot != nullptr) {
        EXPECT_TRUE(GrabToPng(f, ScreenshotName(c.shot)));
      }
      c.act(f);
    });
    int32_t mode = c.modeIn;
    EXPECT_EQ(AskOldFormatConversionWindow("The database was written by an older version. Convert it?", mode),
              c.result);
    EXPECT_EQ(mode, c.modeOut);
    EXPECT_EQ(radiosShown, c.modeIn >= 0);
  }
}

TEST(PasswordInput, TakesTwentyCharactersShownAsStars) {
  AnsiString typed;
  OnNextModal([&](TForm* form) {
    auto* f = static_cast<TFormPasswordInput*>(form);
    EXPECT_EQ(f->Caption(), "Restricted operation");
    EXPECT_EQ(f->LabelOperation->Caption(), "Editing needs the edit password.");
    TypeText(f->EditPassword, "abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(f->EditPassword->Text(), "abcdefghijklmnopqrst");
    EXPECT_EQ(static_cast<QLineEdit*>(f->EditPassword->Widget())->displayText(), QString(20, '*'));
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(f, ScreenshotName("engine_password.png")));
    Click(f->BitOK);
  });
  ASSERT_TRUE(AskPasswordWindow("Editing needs the edit password.", typed));
  EXPECT_EQ(typed, "abcdefghijklmnopqrst");
  OnNextModal([](TForm* form) { Click(static_cast<TFormPasswordInput*>(form)->BitCancel); });
  EXPECT_FALSE(AskPasswordWindow("Again", typed));
}

TEST(PasswordInput, TheEditShowsStars) {
  TFormPasswordInput form(nullptr);
  EXPECT_EQ(form.EditPassword->PasswordChar(), '*');
  EXPECT_EQ(form.EditPassword->MaxLength(), 20);
}

// The registration routes the engine's questions to these windows and closes owners on request.
TEST(EngineWindowsRegistration, QuestionsAndCloseRequestsReachTheWindows) {
  const TEngineWindows saved = EngineWindows();
  RegisterEngineWindows();
  OnNextModal([](TForm* form) { Click(static_cast<TFormOldFormat*>(form)->BitNo); });
  int32_t mode = 0;
  EXPECT_EQ(AskOldFormatConversion("Convert?", mode), 7);
  EXPECT_EQ(mode, 1);

  auto* owner = CreateForm<TForm>(Application);
  owner->Show();
  bool closed = false;
  owner->OnClose = [&](TObject*, TCloseAction& action) {
    closed = true;
    action = caHide;
  };
  PostEngineCloseRequest(owner);
  EXPECT_FALSE(closed);  // after the current event
  ProcessEvents();
  EXPECT_TRUE(closed);
  delete owner;

  auto process = ShowEngineProcess(nullptr, "Copying", 8);
  ASSERT_NE(process, nullptr);
  process->SetNTotal(2);
  EXPECT_FALSE(process->IsCancelled());
  auto count = ShowEngineCount(nullptr, "Counting");
  ASSERT_NE(count, nullptr);
  EXPECT_FALSE(count->Progress(10, 4));
  EngineWindows() = saved;
}

TEST(EngineWindowsRegistration, WithoutWindowsTheQuestionGoesToTheMessageBoxService) {
  const TEngineWindows saved = EngineWindows();
  EngineWindows() = TEngineWindows{};
  AnsiString text;
  AnswerNextMessageBox(mrYes, &text);
  int32_t mode = -1;
  EXPECT_EQ(AskOldFormatConversion("Convert the old data?", mode), 6);
  EXPECT_EQ(text, "Convert the old data?");
  EXPECT_EQ(mode, 0);
  AnsiString password = "unchanged";
  EXPECT_FALSE(AskEnginePassword("Open", password));
  EXPECT_EQ(password, "unchanged");
  EXPECT_EQ(ShowEngineProgress(nullptr, "x"), nullptr);
  EngineWindows() = saved;
}

// The registration makes the schema's table-view editor the one the engine opens on a table view;
// the view takes what the user typed when OK is clicked.
TEST(EngineWindowsRegistration, TheTableViewEditorEditsTheView) {
  RegisterEngineWindows();
  TFullDBContent fields;
  TTableDescription view;
  view.SetTableName("Grid");
  view.AddSingle();
  OnNextModal([](TForm* form) {
    auto* editor = dynamic_cast<TFormEditTable*>(form);
    ASSERT_NE(editor, nullptr);
    editor->EditName->SetText("Columns");
    Click(editor->BitOK);
  });
  EXPECT_TRUE(FormEditors().EditTableView(nullptr, fields, view));
  EXPECT_EQ(view.TableName(), "Columns");
  FormEditors() = {};
}

}  // namespace
