/*
 * Shows a link as an edit box with a "..." button, or as one jump button, and keeps the display
 * text apart from the link value in FLink. SetData loads the state; later edits arrive through
 * EditTextChange, EditLinkClick and LinkEnd, which report through OnModify. A database link is
 * defined in two steps: EditLinkClick stores the target file and key field and posts
 * WM_DEFINELINK, then LinkEnd receives the answer and reads the two back. Following a database
 * link is also posted to the main window, while a web address is opened directly.
 */
#include "forms/ui/refedit.h"

#include <algorithm>

#include "core/datafolders.h"
#include "core/filehelpers.h"
#include "core/lpstring.h"
#include "core/undef.h"
#include "docwindow/mainservices.h"
#include "engine/dbmanager.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/forms.h"
#include "platform/gui/inputquery.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "schema/listmain.h"

namespace {

constexpr int32_t ftDatabaseLink = 19, ftWWWLink = 20;
constexpr int32_t EditLinkWidth = 20;
constexpr char JumpHint[] = "Jump to link ";

// A reference list item: the database part before the tab and the key field name after it.
bool SplitReference(const AnsiString& name, AnsiString& database, AnsiString& keyField) {
  // The first tab splits, so "a.db", tab, "Code" gives "a.db" and "Code". Without a tab both
  // outputs stay untouched.
  const size_t tab = name.find('\t');
  if (tab == AnsiString::npos) return false;
  database = name.substr(0, tab);
  keyField = name.substr(tab + 1);
  return true;
}

}  // namespace

TRefEdit::TRefEdit(TComponent* AOwner) : TPanel(AOwner) {
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  FButtonEditLink = new TButton(this);
  FButtonEditLink->SetParent(this);
  FButtonEditLink->SetCaption("...");
  FButtonEditLink->SetWidth(EditLinkWidth);
  FButtonEditLink->SetShowHint(true);
  FButtonEditLink->OnClick = [this](TObject* Sender) { EditLinkClick(Sender); };

  FButtonJumpToLink = new TColorButton(this);
  FButtonJumpToLink->SetParent(this);
  // It fills the whole panel, the area the edit box and "..." button also use, so SetCanModify
  // shows either this button or those two.
  FButtonJumpToLink->SetAlign(alClient);
  FButtonJumpToLink->SetVisible(false);
  FButtonJumpToLink->SetHint(JumpHint);
  FButtonJumpToLink->SetShowHint(true);
  FButtonJumpToLink->OnClick = [this](TObject* Sender) { JumpToLinkClick(Sender); };

  FEdit = new TEdit(this);
  FEdit->SetParent(this);
  FEdit->SetBounds(0, 0, 40, ClientHeight());
  FEdit->SetHint("Display text edit");
  FEdit->OnChange = [this](TObject* Sender) { EditTextChange(Sender); };
  // The layout uses both FEdit and FButtonEditLink, so it has to wait until they exist.
  Resize();
}

void TRefEdit::Resize() {
  TPanel::Resize();
  const int32_t width = ClientWidth(), height = ClientHeight();
  // A client width of 100 puts the button at 80 and gives the edit box 80; below 20 the edit box
  // gets width 0 instead of a negative one.
  FButtonEditLink->SetBounds(width - EditLinkWidth, 0, EditLinkWidth, height);
  FEdit->SetBounds(0, 0, std::max(0, width - EditLinkWidth), height);
}

void TRefEdit::SetCanModify(bool Value) {
  FCanModify = Value;
  FEdit->SetVisible(Value);
  FButtonEditLink->SetVisible(Value);
  FButtonJumpToLink->SetVisible(!Value);
  Resize();
}

void TRefEdit::ShowJumpState(bool Enabled) {
  FButtonJumpToLink->SetEnabled(Enabled);
  FButtonJumpToLink->SetColor(Enabled ? clYellow : clBtnFace);
}

void TRefEdit::SetData(int32_t AFieldType, int32_t AListID, TDBManager* AManager, const AnsiString& ALink,
                       const AnsiString& AText, TListMain* AList) {
  fManagerref = AManager;
  if (AFieldType == ftDatabaseLink || AFieldType == ftWWWLink) FFieldType = AFieldType;
  FButtonEditLink->SetHint(FFieldType == ftDatabaseLink ? "Edit link to database" : "Edit WWW link");
  FList = AList;
  FListID = AListID;
  FLink = ALink;
  const bool listItem = FList && FListID > 0 && FListID != UndefInteger;
  AnsiString database, keyField;
  if (FFieldType == ftDatabaseLink && fManagerref && listItem &&
      SplitReference(FList->GetIDName(FListID), database, keyField)) {
    // The stored database part may be relative to the folder of the form's database.
    const AnsiString own = fManagerref->FullName();
    // Both sides are compared as full file names. When they match, EditTextChange treats the
    // display text as the key value too.
    fIsTheSame = SameFileName(ExpandRelativePath(own, database), own);
  }
  // Without the flag, an OnChange fired by SetText would run EditTextChange, which could overwrite
  // the FLink just stored and report a change the user never made.
  FSettingText = true;
  FEdit->SetText(AText);
  FSettingText = false;
  FButtonJumpToLink->SetCaption(AText);
  // This is the state for a usable type; the last branch below disables the button again for a
  // database link without a valid list item or for an unset type.
  ShowJumpState(!FLink.empty());
  if (FFieldType == ftWWWLink) {
    FButtonJumpToLink->SetHint(JumpHint + FLink);
  } else if (FFieldType == ftDatabaseLink && listItem) {
    // The tab is replaced in a copy, for the hint only; the list's own item must keep it, since
    // SplitReference depends on it.
    AnsiString name = FList->GetIDName(FListID);
    for (char& c : name)
      if (c == '\t') c = ' ';
    FButtonJumpToLink->SetHint(JumpHint + name);
  } else {
    ShowJumpState(false);
  }
  FModified = false;
}

void TRefEdit::getData(AnsiString& AText, AnsiString& ALink) const {
  AText = FEdit->Text();
  ALink = FLink;
}

void TRefEdit::getLink(AnsiString& linkFile, AnsiString& linkID) const {
  linkFile.clear();
  linkID.clear();
  // Without a list both results stay empty, as cleared above.
  if (!FList) return;
  const AnsiString name = FList->GetIDName(FListID);
  AnsiString database;
  if (!SplitReference(name, database, linkID)) {
    linkID = name;
    return;
  }
  linkFile = fManagerref ? ExpandRelativePath(fManagerref->FullName(), database) : database;
}

void TRefEdit::EditTextChange(TObject* /*Sender*/) {
  if (FSettingText) return;
  // The hidden jump button follows every keystroke, so it shows the current text when the control
  // switches to viewing.
  FButtonJumpToLink->SetCaption(FEdit->Text());
  if (!FCanModify) return;
  // A link into the own database is the key value the display text shows.
  if (fIsTheSame) FLink = FEdit->Text();
  FModified = true;
  if (OnModify) OnModify(this);
}

void TRefEdit::EditLinkClick(TObject* /*Sender*/) {
  if (!FCanModify) return;
  if (FFieldType == ftWWWLink) {
    // The user edits a copy, so cancelling leaves FLink, the flag and the hint as they were.
    AnsiString address = FLink;
    if (!InputQuery("WWW link definition", AnsiString("New link (ex: ") + WebLinkExample + "):", address))
      return;
    FLink = address;
    FModified = true;
    ShowJumpState(!FLink.empty());
    FButtonJumpToLink->SetHint(JumpHint + FLink);
    if (OnModify) OnModify(this);
    return;
  }
  if (!FList) {
    MessageDlg("List with databases was not defined. Use Edit/Fields item to assign list", mtError, {mbOK});
    return;
  }
  // A copy again: FListID changes only once a choice is confirmed.
  int32_t id = FListID;
  if (!FList->SelectValue(GetParentForm(this), id)) return;
  FListID = id;
  AnsiString database, keyField;
  if (!SplitReference(FList->GetIDName(FListID), database, keyField)) return;
  // The main window gets the expanded path; LinkEnd makes it relative again before it looks in the
  // list.
  if (fManagerref) database = ExpandRelativePath(fManagerref->FullName(), database);
  SetLinkDatabaseFile(database);
  SetLinkKeyFieldName(keyField);
  if (TMainWindowServices* main = MainWindowServices())
    main->PostMessage(WM_DEFINELINK, 0, static_cast<intptr_t>(Handle()));
}

void TRefEdit::LinkEnd(TObject* Stream) {
  if (!FCanModify) return;
  if (auto* memory = dynamic_cast<TMemoryStream*>(Stream)) {
    // Reading must start at the beginning, wherever the writer left the position.
    memory->SetPosition(0);
    AnsiString key;
    // A negative result means no key could be read; the old link then stays.
    if (ReadStr8Stream(*memory, key) >= 0) {
      FLink = key;
      FModified = true;
      const AnsiString database = LinkDatabaseFile();
      // The name is rebuilt in the form of the list's items, file, tab and key field, so that the
      // lookup can find an existing one.
      const AnsiString name = (fManagerref ? MakeRelativePath(fManagerref->FullName(), database) : database) +
                              "\t" + LinkKeyFieldName();
      // UndefInteger means the list has no such item yet. It is added, and only when that yields
      // an identifier is it made current and the list written to its file.
      if (FList && FList->GetNameID(name) == UndefInteger) {
        const int32_t id = FList->SetName(name, UndefReal, UndefReal, true);
        if (id != UndefInteger) {
          FListID = id;
          FList->SaveToFile();
        }
      }
    }
  } else if (Stream) {
    FLink.clear();
  }
  // Unlike a web link, a database link also needs its list before it can be followed.
  ShowJumpState(!FLink.empty() && FList);
  if (OnModify) OnModify(this);
}

void TRefEdit::JumpToLinkClick(TObject* /*Sender*/) {
  if (FFieldType == ftDatabaseLink) {
    if (TMainWindowServices* main = MainWindowServices())
      main->PostMessage(WM_FOLLOWLINK, 0, static_cast<intptr_t>(Handle()));
    return;
  }
  if (FFieldType != ftWWWLink) return;
  if (FLink.empty()) {
    MessageDlg("Link is empty - can not navigate", mtError, {mbOK});
    return;
  }
  // The desktop's browser shows it; an address of another scheme is refused with one message.
  OpenURL(FLink);
}
