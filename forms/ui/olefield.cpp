/*
 * Keeps an OLE object as a blob, a 12-byte header followed by the object's data, and shows a text
 * in its place instead of running the object's application. SetOleBlob checks and stores the blob
 * and reads the object type from its data, from which Paint builds the text. The popup menu and
 * its items all end in OleCommand, which tells them apart by the sender. Edits from the menu go
 * through Replace, so OnChange fires for them but not for a direct SetOleBlob.
 */
#include "forms/ui/olefield.h"

#include <QDir>

#include "forms/compoundfile.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/qtconv.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"

namespace {

// Serves both as string number and as tag, so the enum must keep the order of the captions in the
// string table. Paste is item 7 and has caption and tag 4767.
constexpr int32_t FirstTag = 4760;
enum TOleItem : int32_t {
  oiNew,
  oiOpen,
  oiSaveAs,
  oiLink,
  oiLine1,
  oiCut,
  oiCopy,
  oiPaste,
  oiPasteSpecial,
  oiLine2,
  oiInsertObject,
  oiEdit,
  oiLine3,
  oiProperties,
  oiCount
};
constexpr size_t HeaderSize = 12;

// Reads bytes 8 to 11 of the header, lowest byte first: 2C 01 00 00 gives 300. The blob must hold
// at least 12 bytes. The inner cast keeps bytes from 80 up from being sign-extended.
size_t DataLength(const std::string& blob) {
  uint32_t n = 0;
  for (size_t i = 0; i < 4; ++i) n |= static_cast<uint32_t>(static_cast<uint8_t>(blob[8 + i])) << (8 * i);
  return n;
}

bool Confirm(const AnsiString& text) {
  return MessageDlg(text, mtConfirmation, {mbOK, mbCancel}) == mrOk;
}

}  // namespace

uint32_t CF_ZARNOLEOBJECT() {
  // Registered once, at the first call, and kept for later ones.
  static const uint32_t format = RegisterClipboardFormat("Zarn OLE object");
  return format;
}

TNOLEContainer::TNOLEContainer(TComponent* AOwner) : TOleContainer(AOwner) {
  FPopup = new TPopupMenu(this);
  FPopup->SetName("OLE_Container");
  for (int32_t i = 0; i < oiCount; ++i) {
    auto* item = new TMenuItem(FPopup);
    item->SetCaption(GetResString(FirstTag + i));
    item->SetTag(FirstTag + i);
    item->SetName("OLE_Container" + std::to_string(i));
    item->OnClick = [this](TObject* sender) { OleCommand(sender); };
    FPopup->Items()->Add(item);
  }
  FPopup->OnPopup = [this](TObject* sender) { OleCommand(sender); };
  SetPopupMenu(FPopup);
}

TNOLEContainer::~TNOLEContainer() {
  // The menu is detached before it is deleted, so the container does not keep a pointer to it.
  SetPopupMenu(nullptr);
  delete FPopup;
}

bool TNOLEContainer::SetOleBlob(const std::string& Blob) {
  // The size test comes first, so DataLength reads only a complete header and the subtraction
  // cannot wrap.
  bool sound = Blob.empty() || (Blob.size() >= HeaderSize && DataLength(Blob) <= Blob.size() - HeaderSize);
  // Bytes behind the stated length are cut off: a length of 300 in a 320-byte blob keeps 312. A
  // 200-byte blob stating 300 leaves the container empty and returns false.
  FBlob = sound && !Blob.empty() ? Blob.substr(0, HeaderSize + DataLength(Blob)) : std::string();
  FObjectType = CompoundFileObjectType(ObjectData());
  Invalidate();
  return sound;
}

void TNOLEContainer::Replace(const std::string& blob) {
  SetOleBlob(blob);
  if (OnChange) OnChange(this);
}

AnsiString OlePlaceholderText(const std::string& data) {
  if (data.empty()) return "";
  AnsiString type = CompoundFileObjectType(data);
  AnsiString size = "OLE object, " + std::to_string(data.size()) + " bytes";
  return type.empty() ? size : type + "\r\n" + size;
}

void PaintOlePlaceholder(TCanvas* canvas, const TRect& client, const AnsiString& text) {
  if (text.empty()) return;
  TRect r{client.Left + 4, client.Top + 4, client.Right - 4, client.Bottom - 4};
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(clWindowText);
  DrawText(canvas->Handle(), text, r, DT_CENTER | DT_WORDBREAK);
  canvas->Brush()->SetStyle(bsSolid);
}

AnsiString TNOLEContainer::PlaceholderText() const {
  if (!HasObject()) return "";
  AnsiString size = "OLE object, " + std::to_string(FBlob.size() - HeaderSize) + " bytes";
  return FObjectType.empty() ? size : FObjectType + "\r\n" + size;
}

void TNOLEContainer::Paint() {
  TOleContainer::Paint();
  PaintOlePlaceholder(Canvas(), ClientRect(), PlaceholderText());
}

void TNOLEContainer::OleCommand(TObject* Sender) {
  bool object = HasObject();
  if (Sender == FPopup) {
    bool paste = Clipboard()->HasFormat(CF_ZARNOLEOBJECT()) && FCanModify;
    // Items not named below stay disabled, apart from the separator lines.
    bool enabled[oiCount] = {};
    enabled[oiNew] = object && FCanModify;
    enabled[oiSaveAs] = object;
    enabled[oiCut] = object && FCanModify;
    enabled[oiCopy] = object;
    enabled[oiPaste] = paste;
    // Opening, linking, inserting, activating and the object's own properties need the object's
    // application, which does not run here.
    for (int32_t i = 0; i < oiCount; ++i) MenuItem(i)->SetEnabled(enabled[i] || MenuItem(i)->IsLine());
    return;
  }
  if (auto* menu = dynamic_cast<TPopupMenu*>(Sender); menu && menu != FPopup) {
    MessageDlg("Unknown popup menu. Please, contact with supplier.", mtError, {mbOK});
    return;
  }
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  // A file dialog can change the working folder and take the focus, so both are noted here and put
  // back after the switch. The cases therefore leave by break and not by return.
  QString folder = QDir::currentPath();
  TForm* focused = Screen ? Screen->ActiveForm() : nullptr;
  switch (static_cast<int32_t>(item->Tag()) - FirstTag) {
    case oiNew:
      if (object && Confirm("Delete existing object?")) {
        FObjectFileName.clear();
        Replace("");
      }
      break;
    case oiSaveAs: {
      if (!object) break;
      TSaveDialog dialog(nullptr);
      dialog.SetOptions(dialog.Options() | ofOverwritePrompt | ofPathMustExist);
      if (!dialog.Execute()) break;
      std::string data = ObjectData();
      TMemoryStream stream;
      // The file receives the object's data without the header of the blob.
      stream.Write(data.data(), static_cast<int64_t>(data.size()));
      stream.SaveToFile(dialog.FileName());
      FObjectFileName = dialog.FileName();
      break;
    }
    case oiCut:
    case oiCopy:
      if (!object) break;
      // The clipboard gets the blob with its header, the form that SetOleBlob expects on pasting.
      // For a cut this must come before Replace, which empties FBlob.
      Clipboard()->SetAsBytes(CF_ZARNOLEOBJECT(), FBlob);
      if (item->Tag() - FirstTag == oiCut) {
        FObjectFileName.clear();
        Replace("");
      }
      break;
    case oiPaste: {
      std::string blob = Clipboard()->GetAsBytes(CF_ZARNOLEOBJECT());
      // The user is asked only when there is an object to lose; an empty clipboard ends the
      // command without a question.
      if (blob.empty() || (object && !Confirm("Replace existing object?"))) break;
      Replace(blob);
      break;
    }
    default:
      break;
  }
  QDir::setCurrent(folder);
  if (focused && Screen && Screen->ActiveForm() != focused) focused->SetFocus();
}
