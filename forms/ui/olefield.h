#pragma once
// The control of an OLE object field. Embedded objects cannot be shown or run on this platform:
// the control keeps the field's stored blob (a 12-byte header whose third 32-bit word is the
// length of the object's data, then the data) and gives it back byte for byte until the user
// replaces it. It shows a placeholder with the object's size and, when the object's compound
// file names it, its type. Its menu saves the data to a file, cuts, copies and pastes objects
// inside the program and removes them; the commands that need the object's own application are
// disabled.

#include <string>

#include "platform/gui/menus.h"
#include "platform/gui/olecontainer.h"

class TNOLEContainer : public TOleContainer {
 public:
  explicit TNOLEContainer(TComponent* AOwner);
  ~TNOLEContainer() override;

  bool CanModify() const { return FCanModify; }
  void SetCanModify(bool Value) { FCanModify = Value; }
  // The stored blob; empty when there is no object.
  const std::string& OleBlob() const { return FBlob; }
  // Takes a stored blob as it stands (an empty one: no object). A blob shorter than its header
  // says is refused and leaves the control empty; bytes after the data are not kept. False when
  // refused.
  bool SetOleBlob(const std::string& Blob);
  bool HasObject() const { return !FBlob.empty(); }
  // The object's data (the blob without its header).
  std::string ObjectData() const { return FBlob.size() > 12 ? FBlob.substr(12) : std::string(); }
  // The type named by the object's compound file; empty when unknown.
  const AnsiString& ObjectType() const { return FObjectType; }
  // The file the object was last saved to; emptied when the object is removed.
  const AnsiString& ObjectFileName() const { return FObjectFileName; }
  // What the placeholder says.
  AnsiString PlaceholderText() const;
  TPopupMenu* Popup() const { return FPopup; }
  // The menu items, in the menu's order.
  TMenuItem* MenuItem(int32_t index) const { return FPopup->Items()->Items(index); }

  // The menu's handler: an item chosen, or the menu about to show (Sender is the popup menu).
  void OleCommand(TObject* Sender);
  TNotifyEvent OnChange;

 protected:
  void Paint() override;

 private:
  void Replace(const std::string& blob);
  AnsiString FObjectFileName;
  TPopupMenu* FPopup;
  bool FCanModify = true;
  std::string FBlob;
  AnsiString FObjectType;
};

// What the placeholder of an object's data says: its type, when its compound file names it, and
// its size. Empty for no data.
AnsiString OlePlaceholderText(const std::string& data);
// Draws a placeholder text at the top of a container's client area.
void PaintOlePlaceholder(TCanvas* canvas, const TRect& client, const AnsiString& text);

// The clipboard format of an OLE object field's blob.
uint32_t CF_ZARNOLEOBJECT();
