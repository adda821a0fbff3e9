/*
 * Drives the list tools dialog through simulated clicks and typing, and checks both what it shows
 * and what becomes of the files. Each test starts with four small list files in a test folder and
 * a directory object over them. Run shows the dialog modally through that directory, while the
 * last two tests create the form themselves and call FirstShow without a modal loop.
 */
#include "schema/ui/alllisttools.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/strtable.h"
#include "schema/ui/listeditor.h"
#include "schema/ui/newlist.h"
#include "schema/ui/tests/listuitest.h"

using namespace gui_test;

namespace {

class ListToolsTest : public ListUiTest {
 protected:
  void SetUp() override {
    ListUiTest::SetUp();
    // One file for each kind of list, and the extension goes with the kind: lds simple, ldp
    // hierarchy, lde measure units, lrf reference.
    folder.Write("program/COLORS.lds", "1 Red\r\n2 Green\r\n");
    folder.Write("program/SHAPES.ldp", "1 0 Round\r\n2 1 Ball\r\n");
    folder.Write("program/LENGTH.lde", "1 1 0 m\r\n2 1000 0 km\r\n");
    folder.Write("program/LINKS.lrf", "1 main.zov\tName\r\n");
    directory = std::make_unique<TListMaintain>(folder.Name("program"), folder.Name("user"));
  }
  // Runs "Tools for lists"; the handler drives it while it shows.
  void Run(const std::function<void(TAllListTools*)>& drive) {
    // The handler must be set before EditAllLists, which does not return until the modal dialog
    // has closed.
    OnNextModal([&](TForm* form) {
      drive(static_cast<TAllListTools*>(form));
      // A drive that leaves the dialog open gets it closed here, so that the modal showing can
      // end.
      if (form->ModalResult() == mrNone) Click(static_cast<TAllListTools*>(form)->BitClose);
    });
    directory->EditAllLists(nullptr);
  }
  static std::vector<AnsiString> Lines(TListBox* box) {
    std::vector<AnsiString> lines;
    for (int32_t i = 0; i < box->Items().Count(); ++i) lines.push_back(box->Items().Strings(i));
    return lines;
  }
  // Clicks the entry of the list as a user does.
  static void Choose(TAllListTools* d, const AnsiString& name) {
    for (int32_t i = 0; i < d->ListLists->Items().Count(); ++i) {
      // The tab belongs to the prefix, so COLORS cannot match an entry whose name merely starts
      // with COLORS.
      if (d->ListLists->Items().Strings(i).rfind(name + "\t", 0) == 0) {
        const TRect r = d->ListLists->ItemRect(i);
        Click(d->ListLists, r.Left + 5, (r.Top + r.Bottom) / 2);
        return;
      }
    }
    ADD_FAILURE() << "no list " << name;
  }

  std::unique_ptr<TListMaintain> directory;
};

TEST_F(ListToolsTest, ListsShowWithTheirTypesAndContent) {
  Run([](TAllListTools* d) {
    EXPECT_EQ(d->Caption(), "Tools for lists");
    EXPECT_EQ(Lines(d->ListLists), (std::vector<AnsiString>{"SHAPES\tHierarchy", "LENGTH\tMeasure Units",
                                                            "COLORS\tSimple", "LINKS\tReference"}));
    EXPECT_EQ(d->ListLists->ItemIndex(), 0);
    EXPECT_EQ(Lines(d->ListContent), (std::vector<AnsiString>{"Round", "Ball"}));
    Choose(d, "COLORS");
    // A simple list shows an Undefined entry before its own items, so two lines in the file give
    // three here; the hierarchy above shows none.
    EXPECT_EQ(Lines(d->ListContent), (std::vector<AnsiString>{"Undefined", "Red", "Green"}));
    EXPECT_TRUE(d->ButtonConvert->Enabled());
    Choose(d, "LINKS");
    // A reference list cannot be converted, but it can be deleted.
    EXPECT_FALSE(d->ButtonConvert->Enabled());
    EXPECT_FALSE(d->RadioConvert->Enabled());
    EXPECT_TRUE(d->ButtonDelete->Enabled());
    Choose(d, "LENGTH");
    ProcessEvents();
    EXPECT_TRUE(GrabToPng(d, ScreenshotName("schema_list_tools.png")));
  });
}

// Appending, editing, converting and deleting change the lists' files.
TEST_F(ListToolsTest, ToolsChangeTheListFiles) {
  Run([this](TAllListTools* d) {
    // A new list, opened in its editor at once.
    OnNextModal([](TForm* form) {
      auto* create = static_cast<TNewList*>(form);
      TypeText(create->EditName, "Solvents");
      Click(create->BitOK);
    });
    // This second handler serves the editor, which opens after the name dialog; both must be set
    // before the click on Append, which runs through both dialogs.
    OnNextModal([](TForm* form) {
      auto* editor = static_cast<TFormList*>(form);
      Click(editor->ButtonAppend);
      editor->StringGridList->SetCells(2, 2, "Water");
      Click(editor->BitOK);
    });
    Click(d->ButtonAppend);
    // The new list goes to the end, index 4 after the four files, and its name shows in capitals
    // while the file keeps the typed case.
    EXPECT_EQ(d->ListLists->Items().Strings(4), "SOLVENTS\tSimple");
    EXPECT_EQ(d->ListLists->ItemIndex(), 4);
    EXPECT_EQ(Lines(d->ListContent), (std::vector<AnsiString>{"Undefined", "Water"}));
    EXPECT_TRUE(FileExists(folder.Name("program/Solvents.lds")));

    // Editing the selected list.
    Choose(d, "COLORS");
    OnNextModal([](TForm* form) {
      auto* editor = static_cast<TFormList*>(form);
      // Row 3 is Green: Undefined and Red, which stand before it, are what remains.
      editor->StringGridList->SetRowSelection(3);
      // Set before the click, because the question appears while the click is still being handled.
      AnswerNextMessageBox(mrYes);
      Click(editor->ButtonDelete);
      Click(editor->BitOK);
    });
    Click(d->ButtonEdit);
    EXPECT_EQ(Lines(d->ListContent), (std::vector<AnsiString>{"Undefined", "Red"}));
    EXPECT_EQ(directory->GetListFromName("COLORS")->NumberItems(), 2);

    // Converting to a hierarchy: the file takes the new extension.
    d->RadioConvert->SetItemIndex(0);
    Click(d->ButtonConvert);
    EXPECT_EQ(d->ListLists->Items().Strings(d->ListLists->ItemIndex()), "COLORS\tHierarchy");
    EXPECT_TRUE(FileExists(folder.Name("program/COLORS.ldp")));
    // The Undefined entry of the simple list does not show in the hierarchy.
    EXPECT_EQ(Lines(d->ListContent), (std::vector<AnsiString>{"Red"}));

    // Deleting, after the question with the full file name.
    Choose(d, "LENGTH");
    AnsiString question;
    AnswerNextMessageBox(mrYes, &question);
    Click(d->ButtonDelete);
    EXPECT_EQ(question,
              "List " + folder.Name("program/LENGTH.lde") + " will be deleted irrecoverably! Really delete?");
    EXPECT_FALSE(FileExists(folder.Name("program/LENGTH.lde")));
    EXPECT_EQ(directory->GetListFromName("LENGTH"), nullptr);
    // Four lists plus SOLVENTS less LENGTH make four; the selection passes to COLORS, now at index
    // 1.
    EXPECT_EQ(d->ListLists->Items().Count(), 4);
    EXPECT_EQ(d->ListLists->ItemIndex(), 1);
    EXPECT_EQ(d->ListLists->Items().Strings(1), "COLORS\tHierarchy");
    // No does nothing.
    AnswerNextMessageBox(mrNo);
    Click(d->ButtonDelete);
    EXPECT_EQ(d->ListLists->Items().Count(), 4);
  });
}

TEST_F(ListToolsTest, WithoutADirectoryTheDialogClosesAtOnce) {
  std::unique_ptr<TAllListTools> d(CreateForm<TAllListTools>(Application, nullptr));
  d->FirstShow(96);
  EXPECT_EQ(d->ModalResult(), mrCancel);
  EXPECT_EQ(d->ListLists->Items().Count(), 0);
  EXPECT_FALSE(d->ButtonDelete->Enabled());
}

// At another resolution the dialog sizes itself to its controls.
TEST_F(ListToolsTest, AtAnotherResolutionTheDialogEnclosesItsControls) {
  std::unique_ptr<TAllListTools> d(CreateForm<TAllListTools>(Application, directory.get()));
  // Starts from a narrow width, so the checks show that FirstShow sized the dialog from its
  // controls; 144 is one and a half times 96 pixels per inch.
  d->SetClientWidth(100);
  d->FirstShow(144);
  EXPECT_EQ(d->ClientWidth(), d->BitHelp->Left() + d->BitHelp->Width() + 4);
  EXPECT_EQ(d->ClientHeight(), d->ListLists->Top() + d->ListLists->Height() + 4);
}

}  // namespace
