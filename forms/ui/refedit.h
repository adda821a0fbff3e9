#pragma once
// The control of a link field: a database link points from a record to a record of another (or
// the same) database through the field's reference list, a web link holds a web address. While
// editing it shows an edit box for the link's display text and a "..." button that defines the
// link; while viewing, one button with the display text that follows the link: a web address
// opens in the desktop's browser, a database link is followed by the main window.

#include <cstdint>

#include "core/ui/colb.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

class TDBManager;
class TListMain;

class TRefEdit : public TPanel {
 public:
  // AOwner, a windowed control, becomes the parent too.
  explicit TRefEdit(TComponent* AOwner);

  bool CanModify() const { return FCanModify; }
  // Editing shows the edit box and the "..." button, viewing only the jump button.
  void SetCanModify(bool Value);
  int32_t FieldType() const { return FFieldType; }
  void SetFieldType(int32_t Value) { FFieldType = Value; }
  // For a database link: the identifier of the chosen item of the reference list.
  int32_t propListID() const { return FListID; }
  // The field's reference list (items: a database file, a tab and a key field name); not owned.
  TListMain* List() const { return FList; }
  void SetList(TListMain* Value) { FList = Value; }
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }
  TNotifyEvent OnModify;

  // Shows a value: AFieldType (19 or 20; another keeps the type), the list item AListID, the form's
  // database AManager, the link ALink (a web address, or the key value of the target record), the
  // display text AText and the field's list AList. Afterwards not modified.
  void SetData(int32_t AFieldType, int32_t AListID, TDBManager* AManager, const AnsiString& ALink,
               const AnsiString& AText, TListMain* AList);
  void getData(AnsiString& AText, AnsiString& ALink) const;
  const AnsiString& getLinkValue() const { return FLink; }
  void setLink(const AnsiString& ALink) { FLink = ALink; }
  // The target of a database link: the database file (made absolute against the folder of the
  // form's database when the file is there) and the key field name; an item without a tab gives
  // no file and its whole name as linkID.
  void getLink(AnsiString& linkFile, AnsiString& linkID) const;

  // The display text changed.
  void EditTextChange(TObject* Sender);
  // "...": asks for a web address, or lets the user pick a reference of the list and hands its
  // database and key field to the main window, which lets the user pick the target record. The
  // main window is told the control's window handle, not its address: a control gone by the time
  // the message arrives is then simply not found.
  void EditLinkClick(TObject* Sender);
  // The main window's answer to a database-link definition: a memory stream holding the picked
  // record's key value (a length-prefixed string), another object to empty the link, or nil when
  // the picking was given up.
  void LinkEnd(TObject* Stream);
  // Follows the link.
  void JumpToLinkClick(TObject* Sender);

  TEdit* Edit() const { return FEdit; }
  TButton* ButtonEditLink() const { return FButtonEditLink; }
  TColorButton* ButtonJumpToLink() const { return FButtonJumpToLink; }
  bool IsTheSame() const { return fIsTheSame; }

 protected:
  // The "..." button at the right edge, the edit box filling the rest.
  void Resize() override;

 private:
  void ShowJumpState(bool Enabled);

  bool FCanModify = true;
  TButton* FButtonEditLink;
  TColorButton* FButtonJumpToLink;
  TEdit* FEdit;
  int32_t FFieldType = 0;
  int32_t FListID = 0;
  TListMain* FList = nullptr;
  AnsiString FLink;
  bool FModified = false;
  bool fIsTheSame = false;
  TDBManager* fManagerref = nullptr;
  bool FSettingText = false;
};

// The address the web link's input box shows as an example.
inline constexpr const char* WebLinkExample = "https://www.example.org/";
