/*
 * Exercises the link control in its two kinds, chosen by SetData's first argument: 20 holds a web
 * address, 19 the key of a record in a database named by an item of a reference list. Web links
 * end in the desktop opener, which here only records addresses. Defining a database link runs from
 * the list choice through the shared target file and key field to a message posted to the main
 * window, and ends when LinkEnd brings the picked key back. The cases play the user and the main
 * window themselves, and depend on the four list items written in SetUp.
 */
#include "forms/ui/refedit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "core/datafolders.h"
#include "core/lpstring.h"
#include "core/undef.h"
#include "engine/dbmanager.h"
#include "forms/ui/tests/mainwindowdouble.h"
#include "forms/ui/tests/probefieldtest.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/inputquery.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "schema/listmain.h"
#include "schema/listservices.h"

namespace {

using namespace gui_test;

// Screenshots go to ZARN_SCREENSHOT_DIR, else the temporary folder.
std::string ShotPath(const std::string& name) {
  const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
  return IncludeTrailingPathDelimiter(dir ? AnsiString(dir) : TempFolder()) + name;
}

class RefEdit : public TProbeFieldTest<1> {
 protected:
  // The base class goes first, since it opens the database and makes the form that the rest needs.
  // The list file is written anew for each case, so an item added by one case is not there in the
  // next.
  void SetUp() override {
    TProbeFieldTest<1>::SetUp();
    RegisterMainWindowServices(&main);
    SetDesktopOpener([this](const AnsiString& url) {
      opened.push_back(url);
      return true;
    });
    // The reference list beside the database: the own database, one beside it, an entry without
    // a tab and one beside it that does not exist.
    dbFolder = IncludeTrailingPathDelimiter(ExtractFilePath(db->FullName()));
    target = dbFolder + "target.zov";
    // An empty file will do: the link only needs to find it beside the database. Item 3 names a
    // file that is left out on purpose.
    folder->Write("target.zov", "");
    // Each line is an item ID, a space and the item's name; within the name a tab parts the
    // database file from the key field. Item 4 points back to the fixture's own database.
    listFile = folder->Write("REFS.lrf", "1 target.zov\tID\r\n2 NoTab\r\n3 missing.zov\tName\r\n4 " +
                                             ExtractFileName(db->FullName()) + "\tIndex\r\n");
    list = std::make_unique<TListMain>(listFile, ltDBReference);
    ASSERT_EQ(list->NumberItems(), 4);
    link = new TRefEdit(form);
    link->SetBounds(10, 10, 300, 24);
    form->Show();
    ProcessEvents();
  }
  // The registrations are global and outlive the fixture, while the opener captures this and the
  // main window double is a member, so they are all withdrawn before these go.
  void TearDown() override {
    RegisterListDialogServices({});
    SetDesktopOpener({});
    RegisterMainWindowServices(nullptr);
    list.reset();
    TProbeFieldTest<1>::TearDown();
  }
  // The reference list's choice dialog picks the item Chosen (false: the user cancels).
  void PickInList(int32_t Chosen, bool Ok = true) {
    // Starts from the services already registered and replaces just the choice, so the others keep
    // working.
    TListDialogServices services = ListDialogServices();
    // The lambda runs after this function has returned, hence the captures by value. The ID is
    // written even when cancelling, so a caller that ignored the result would be caught.
    services.SelectValue = [Chosen, Ok](TListMain&, TObject*, int32_t& id) {
      id = Chosen;
      return Ok;
    };
    RegisterListDialogServices(std::move(services));
  }

  TMainWindowDouble main;
  std::vector<AnsiString> opened;
  AnsiString dbFolder, target, listFile;
  std::unique_ptr<TListMain> list;
  TRefEdit* link = nullptr;
};

TEST_F(RefEdit, EditingShowsTheTextAndTheDefineButtonViewingOnlyTheJumpButton) {
  EXPECT_TRUE(link->CanModify());
  EXPECT_TRUE(link->Edit()->Visible());
  // The define button takes the right 20 pixels and the edit the rest: a client width of 300 would
  // give the edit 0 to 280 and the button 280 to 300.
  EXPECT_EQ(link->Edit()->BoundsRect(), Bounds(0, 0, link->ClientWidth() - 20, link->ClientHeight()));
  EXPECT_EQ(link->Edit()->Hint(), "Display text edit");
  EXPECT_EQ(link->ButtonEditLink()->Caption(), "...");
  EXPECT_EQ(link->ButtonEditLink()->BoundsRect(),
            Bounds(link->ClientWidth() - 20, 0, 20, link->ClientHeight()));
  EXPECT_FALSE(link->ButtonJumpToLink()->Visible());
  link->SetData(20, 0, db, "", "Nothing yet", nullptr);
  // Viewing hides both editing parts, and the jump button fills the control with the display text
  // as its caption.
  link->SetCanModify(false);
  EXPECT_FALSE(link->Edit()->Visible());
  EXPECT_FALSE(link->ButtonEditLink()->Visible());
  ASSERT_TRUE(link->ButtonJumpToLink()->Visible());
  EXPECT_EQ(link->ButtonJumpToLink()->Align(), alClient);
  EXPECT_EQ(link->ButtonJumpToLink()->Caption(), "Nothing yet");
  // No link: grey and disabled.
  EXPECT_FALSE(link->ButtonJumpToLink()->Enabled());
  EXPECT_EQ(link->ButtonJumpToLink()->Color(), clBtnFace);
  // A resize keeps the parts laid out.
  link->SetCanModify(true);
  link->SetWidth(200);
  EXPECT_EQ(link->ButtonEditLink()->Left(), link->ClientWidth() - 20);
}

TEST_F(RefEdit, AWebLinkOpensOnlyWebAddressesInTheBrowser) {
  link->SetData(20, 0, db, "https://example.org/a", "Example", nullptr);
  EXPECT_EQ(link->ButtonEditLink()->Hint(), "Edit WWW link");
  EXPECT_EQ(link->ButtonJumpToLink()->Hint(), "Jump to link https://example.org/a");
  EXPECT_TRUE(link->ButtonJumpToLink()->Enabled());
  EXPECT_EQ(link->ButtonJumpToLink()->Color(), clYellow);
  // Loading a value does not count as a change by the user.
  EXPECT_FALSE(link->Modified());
  link->SetCanModify(false);
  ProcessEvents();
  Click(link->ButtonJumpToLink());
  EXPECT_EQ(opened, std::vector<AnsiString>({"https://example.org/a"}));

  // An address of another scheme is refused with one message and nothing opens.
  link->SetData(20, 0, db, "javascript:alert(1)", "Script", nullptr);
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  // The button can still be clicked with such an address; it is the jump that refuses it. The test
  // asks for some message without fixing its wording.
  Click(link->ButtonJumpToLink());
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(opened.size(), 1u);

  link->SetData(20, 0, db, "", "Empty", nullptr);
  AnswerNextMessageBox(mrOk, &text);
  // The handler is called directly because the button is disabled for an empty address, so a click
  // would not reach the check.
  link->JumpToLinkClick(link->ButtonJumpToLink());
  EXPECT_EQ(text, "Link is empty - can not navigate");
  EXPECT_EQ(opened.size(), 1u);
}

TEST_F(RefEdit, DefiningAWebLinkAsksForTheAddress) {
  link->SetData(20, 0, db, "https://old.example.org/", "Old", nullptr);
  int32_t modifications = 0;
  link->OnModify = [&](TObject* sender) {
    EXPECT_EQ(sender, link);
    ++modifications;
  };
  AnsiString caption, prompt, shown;
  // Has to be in place before the click that opens the box. What the box shows is copied out and
  // compared after it has closed.
  OnNextModal([&](TForm* f) {
    caption = f->Caption();
    for (int32_t i = 0; i < f->ComponentCount(); ++i)
      if (auto* label = dynamic_cast<TLabel*>(f->Components(i))) prompt = label->Caption();
    TEdit* edit = InputQueryEdit(f);
    ASSERT_NE(edit, nullptr);
    shown = edit->Text();
    edit->SetText("https://new.example.org/page");
    ClickModalButton(f, mrOk);
  });
  Click(link->ButtonEditLink());
  ProcessEvents();
  EXPECT_EQ(caption, "WWW link definition");
  EXPECT_EQ(prompt, "New link (ex: https://www.example.org/):");
  EXPECT_EQ(shown, "https://old.example.org/");
  AnsiString text, address;
  link->getData(text, address);
  // Defining the link replaces the address alone; the display text stays.
  EXPECT_EQ(text, "Old");
  EXPECT_EQ(address, "https://new.example.org/page");
  EXPECT_TRUE(link->Modified());
  EXPECT_EQ(modifications, 1);
  EXPECT_EQ(link->ButtonJumpToLink()->Color(), clYellow);

  // An emptied address leaves the jump button grey; a cancelled box changes nothing.
  OnNextModal([](TForm* f) {
    InputQueryEdit(f)->SetText("");
    ClickModalButton(f, mrOk);
  });
  Click(link->ButtonEditLink());
  ProcessEvents();
  EXPECT_FALSE(link->ButtonJumpToLink()->Enabled());
  OnNextModal([](TForm* f) { ClickModalButton(f, mrCancel); });
  Click(link->ButtonEditLink());
  ProcessEvents();
  // One for the new address and one for the emptied one; the cancelled box adds none.
  EXPECT_EQ(modifications, 2);
}

TEST_F(RefEdit, GetLinkResolvesTheListItemAgainstTheDatabaseFolder) {
  // Item 1 is "target.zov", a tab and "ID". The file exists in the database's folder, so getLink
  // returns it with its full path, although the hint shows the name as listed.
  link->SetData(19, 1, db, "K-1", "Target", list.get());
  EXPECT_EQ(link->ButtonEditLink()->Hint(), "Edit link to database");
  EXPECT_EQ(link->ButtonJumpToLink()->Hint(), "Jump to link target.zov ID");
  EXPECT_FALSE(link->IsTheSame());
  AnsiString file, id;
  link->getLink(file, id);
  EXPECT_EQ(file, target);
  EXPECT_EQ(id, "ID");
  // A database that is not there stays as written; an item without a tab is the link identifier.
  link->SetData(19, 3, db, "K-1", "Target", list.get());
  link->getLink(file, id);
  EXPECT_EQ(file, "missing.zov");
  EXPECT_EQ(id, "Name");
  link->SetData(19, 2, db, "K-1", "Target", list.get());
  link->getLink(file, id);
  EXPECT_EQ(file, "");
  EXPECT_EQ(id, "NoTab");
  // Without a list nothing is linked and the jump button stays grey.
  link->SetData(19, 1, db, "K-1", "Target", nullptr);
  link->getLink(file, id);
  EXPECT_EQ(id, "");
  EXPECT_FALSE(link->ButtonJumpToLink()->Enabled());
}

TEST_F(RefEdit, TypingIntoALinkOfTheOwnDatabaseChangesTheLink) {
  // Item 4 names the open database itself, which is what IsTheSame reports. In that case the typed
  // text serves as the key as well.
  link->SetData(19, 4, db, "7", "7", list.get());
  ASSERT_TRUE(link->IsTheSame());
  int32_t modifications = 0;
  link->OnModify = [&](TObject*) { ++modifications; };
  link->Edit()->SetFocus();
  // With the old text selected, typing replaces "7" instead of adding to it.
  link->Edit()->SelectAll();
  TypeText(link->Edit(), "12");
  AnsiString text, key;
  link->getData(text, key);
  EXPECT_EQ(text, "12");
  EXPECT_EQ(key, "12");
  EXPECT_TRUE(link->Modified());
  // Each typed character reports a change, so "12" makes two.
  EXPECT_EQ(modifications, 2);
  EXPECT_EQ(link->ButtonJumpToLink()->Caption(), "12");
  // Into another database the text is only the text.
  link->SetData(19, 1, db, "K-1", "Target", list.get());
  EXPECT_FALSE(link->IsTheSame());
  // Nothing is selected this time, so the character is added to the text, and the key keeps its
  // loaded value.
  TypeText(link->Edit(), "x");
  link->getData(text, key);
  EXPECT_EQ(text, "Targetx");
  EXPECT_EQ(key, "K-1");
}

TEST_F(RefEdit, DefiningADatabaseLinkHandsTheTargetToTheMainWindowAndTakesThePickedRecord) {
  // List ID 0 means that no reference has been chosen yet.
  link->SetData(19, 0, db, "", "", list.get());
  PickInList(1);
  Click(link->ButtonEditLink());
  EXPECT_EQ(link->propListID(), 1);
  ASSERT_EQ(main.Posted.size(), 1u);
  EXPECT_EQ(main.Posted[0].Msg, WM_DEFINELINK);
  // The message carries a window handle, from which the receiver looks up the control that asked.
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(main.Posted[0].LParam)), link);
  // The target travels outside the message, in these two shared values, with the file already
  // resolved to its full path.
  EXPECT_EQ(LinkDatabaseFile(), target);
  EXPECT_EQ(LinkKeyFieldName(), "ID");

  // The main window let the user pick a record in a database that the list does not name yet.
  folder->Write("other.zov", "");
  // From here the test acts as the main window: it names the database and key field the user ended
  // up in, then hands the key over in a stream.
  SetLinkDatabaseFile(dbFolder + "other.zov");
  SetLinkKeyFieldName("CAS");
  TMemoryStream key;
  WriteStr8Stream(key, "50-00-0");
  link->LinkEnd(&key);
  AnsiString text, value;
  link->getData(text, value);
  EXPECT_EQ(value, "50-00-0");
  EXPECT_TRUE(link->Modified());
  // The pair is not in the list, so it is added under the next free ID, 5, with the file name
  // relative to the database's folder.
  EXPECT_EQ(link->propListID(), 5);
  EXPECT_EQ(list->GetIDName(5), "other.zov\tCAS");
  EXPECT_TRUE(link->ButtonJumpToLink()->Enabled());
  // Reading the file into a second list shows that the new item was saved and not only kept in
  // memory.
  TListMain saved(listFile, ltDBReference);
  EXPECT_EQ(saved.GetIDName(5), "other.zov\tCAS");

  // A known reference keeps the chosen item; the list is not grown.
  SetLinkDatabaseFile(target);
  SetLinkKeyFieldName("ID");
  link->LinkEnd(&key);
  EXPECT_EQ(link->propListID(), 5);
  EXPECT_EQ(list->NumberItems(), 5);

  // Given up: the link stays; another object empties it.
  link->LinkEnd(nullptr);
  link->getData(text, value);
  EXPECT_EQ(value, "50-00-0");
  // An object that is not a stream carries no key, which the link takes as a wish to be cleared,
  // whereas null above meant no change.
  TObject other;
  link->LinkEnd(&other);
  link->getData(text, value);
  EXPECT_EQ(value, "");
  EXPECT_FALSE(link->ButtonJumpToLink()->Enabled());
}

TEST_F(RefEdit, ADatabaseLinkNeedsItsListAndIsFollowedByTheMainWindow) {
  link->SetData(19, 0, db, "", "", nullptr);
  AnsiString text;
  AnswerNextMessageBox(mrOk, &text);
  Click(link->ButtonEditLink());
  EXPECT_EQ(text, "List with databases was not defined. Use Edit/Fields item to assign list");
  EXPECT_TRUE(main.Posted.empty());
  // A choice given up hands nothing over.
  link->SetData(19, 0, db, "", "", list.get());
  // The dialog still reports ID 1 here, so an unchanged list ID of 0 shows that the cancel was
  // respected.
  PickInList(1, false);
  Click(link->ButtonEditLink());
  EXPECT_EQ(link->propListID(), 0);
  EXPECT_TRUE(main.Posted.empty());

  link->SetData(19, 1, db, "K-1", "Target", list.get());
  link->SetCanModify(false);
  ProcessEvents();
  // While viewing, the jump posts a message like the one for defining, but with WM_FOLLOWLINK, and
  // leaves the opening of the database to the main window.
  Click(link->ButtonJumpToLink());
  ASSERT_EQ(main.Posted.size(), 1u);
  EXPECT_EQ(main.Posted[0].Msg, WM_FOLLOWLINK);
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(main.Posted[0].LParam)), link);
  // Viewing, the link is neither defined nor replaced.
  link->EditLinkClick(nullptr);
  TMemoryStream key;
  WriteStr8Stream(key, "other");
  link->LinkEnd(&key);
  AnsiString shown, value;
  link->getData(shown, value);
  EXPECT_EQ(value, "K-1");
  // Still just the message from the jump: the direct call to the define handler posted nothing.
  EXPECT_EQ(main.Posted.size(), 1u);
  // A control that is gone when the main window handles the message is not found.
  delete link;
  // The posted message outlives the control, and since it holds a handle and not a pointer, the
  // lookup can answer null.
  link = nullptr;
  EXPECT_EQ(TWinControl::FindControl(static_cast<HWND>(main.Posted[0].LParam)), nullptr);
}

// Puts an editable web link, a database link in viewing mode and an empty link on one form. Only
// the writing of the picture is checked; how it looks is for a person to judge.
TEST_F(RefEdit, BothKindsOnScreen) {
  link->SetData(20, 0, db, "https://pubchem.ncbi.nlm.nih.gov/compound/702", "PubChem: ethanol", nullptr);
  auto* view = new TRefEdit(form);
  view->SetBounds(10, 50, 300, 24);
  view->SetData(19, 1, db, "K-1", "Target record K-1", list.get());
  view->SetCanModify(false);
  auto* empty = new TRefEdit(form);
  empty->SetBounds(10, 90, 300, 24);
  empty->SetData(19, 0, db, "", "No link", list.get());
  empty->SetCanModify(false);
  ProcessEvents();
  EXPECT_TRUE(GrabToPng(form, ShotPath("forms_link_edit.png")));
}

}  // namespace
