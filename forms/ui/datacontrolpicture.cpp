// The picture element's menu ("Single_Image"): a new, loaded, pasted or turned picture, the
// picture saved or copied (record data leaving the window: the database's export right first),
// the picture in a window of its own, and how the element draws it.
#include <QImage>
#include <QTransform>
#include <array>
#include <exception>
#include <memory>

#include "engine/dbmanager.h"
#include "forms/ui/basechild.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/fieldcontrols.h"
#include "forms/ui/gridpictures.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/pictures.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/menus.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"

namespace {

// One menu line. The tag, not the caption or the position, tells PictureMenuClick which command
// was chosen.
struct TPictureItem {
  const char* Caption;
  int32_t Tag;
};

// The piPicture constants index both this table and the finished menu, so a line added or moved
// here means changing them as well. The size must follow too: with too few entries std::array
// fills the rest with null captions.
constexpr std::array<TPictureItem, 14> PictureItems = {{{"&New", 4700},
                                                        {"-", 4701},
                                                        {"&Load...", 4702},
                                                        {"Rotate 90", 1111},
                                                        {"&Save...", 4703},
                                                        {"-", 4704},
                                                        {"&Copy", 4705},
                                                        {"&Paste", 4706},
                                                        {"-", 4707},
                                                        {"&Full screen", 4708},
                                                        {"-", 4709},
                                                        {"-", 4710},
                                                        {"Stretch draw", 4711},
                                                        {"Center of window", 4712}}};

}  // namespace

// The menu's popup event and all its items share one handler, PictureMenuClick, which tells them
// apart by the type of the sender.
void TDataControl::BuildPictureMenu(TNImage* Image) {
  auto* menu = new TPopupMenu(Image);
  menu->SetName(PictureMenuName);
  for (size_t i = 0; i < PictureItems.size(); ++i) {
    auto* item = new TMenuItem(menu);
    item->SetCaption(PictureItems[i].Caption);
    item->SetTag(PictureItems[i].Tag);
    item->SetHelpContext(80);
    // Names are the menu's name plus the position, so Save at position 4 ends in "4". The rotate
    // line has a fixed ending instead.
    item->SetName(PictureMenuName + (i == piPictureRotate ? AnsiString("21111") : std::to_string(i)));
    item->OnClick = [this](TObject* Sender) { PictureMenuClick(Sender); };
    menu->Items()->Add(item);
  }
  // Hidden, not removed: the lines after it keep the positions that the constants rely on.
  menu->Items()->Items(piPictureHiddenLine)->SetVisible(false);
  menu->OnPopup = [this](TObject* Sender) { PictureMenuClick(Sender); };
  Image->SetPopupMenu(menu);
}

// Serves two events. When the menu opens, it sets which lines can be used and returns; when a line
// is clicked, it carries out the command.
void TDataControl::PictureMenuClick(TObject* Sender) {
  auto* image = dynamic_cast<TNImage*>(ValueControl());
  if (auto* menu = dynamic_cast<TPopupMenu*>(Sender)) {
    if (menu->Name() != PictureMenuName || !image) return;
    const TGraphic* graphic = image->Picture()->Graphic();
    const bool picture = graphic && !graphic->Empty();
    // Turning works on pixels, so a picture of another kind leaves that line disabled.
    const bool bitmap = dynamic_cast<const TBitmap*>(graphic) != nullptr;
    const bool paste = Clipboard()->HasFormat(CF_BITMAP) || Clipboard()->HasFormat(CF_ENHMETAFILE);
    TMenuItem* items = menu->Items();
    items->Items(piPictureNew)->SetEnabled(picture && FCanModify);
    items->Items(piPictureLoad)->SetEnabled(FCanModify);
    items->Items(piPictureRotate)->SetEnabled(FCanModify && bitmap);
    // Saving, copying and the full screen only need a picture; they stay available while the
    // element is just being viewed.
    items->Items(piPictureSave)->SetEnabled(picture);
    items->Items(piPictureCopy)->SetEnabled(picture);
    items->Items(piPictureFullScreen)->SetEnabled(picture);
    items->Items(piPicturePaste)->SetEnabled(FCanModify && paste);
    return;
  }
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item || !image) return;
  TPicture* picture = image->Picture();
  // Shared by the commands that alter the picture. The element is marked before OnChange runs, so
  // a handler that asks already finds it modified.
  const auto changed = [this, image] {
    MarkModified();
    if (OnChange) OnChange(this);
    image->Invalidate();
  };
  const intptr_t tag = item->Tag();
  if (tag == PictureItems[piPictureNew].Tag) {
    picture->SetGraphic(nullptr);
    changed();
  } else if (tag == PictureItems[piPictureLoad].Tag) {
    TCommandRestore restore(this);
    AnsiString file;
    if (!OpenPictureDialog(file)) return;
    // A file that does not load leaves the picture as it was.
    TPicture loaded;
    // The file is read into a separate picture, and the element's own is replaced only once that
    // has worked.
    try {
      loaded.LoadFromFile(file);
    } catch (const std::exception&) {
      MessageDlg("Can not load a picture from file " + file + ".", mtError, {mbOK});
      return;
    }
    picture->Assign(&loaded);
    changed();
  } else if (tag == PictureItems[piPictureRotate].Tag) {
    auto* bitmap = dynamic_cast<TBitmap*>(picture->Graphic());
    if (!bitmap) return;
    // In a picture 3 wide and 2 high, the pixel (2, 1) goes to (0, 2), and the result is 2 wide
    // and 3 high. The turned bitmap is a local, so SetGraphic has to copy it and not keep the
    // pointer.
    TBitmap turned;
    // A quarter turn clockwise: pixel (x, y) goes to (height - 1 - y, x).
    turned.SetImage(bitmap->Image().transformed(QTransform().rotate(90)));
    picture->SetGraphic(&turned);
    changed();
  } else if (tag == PictureItems[piPictureSave].Tag) {
    // The right is asked for at the click, not when the menu opens, so the line can be enabled and
    // still do nothing. Without a manager there is no database to ask.
    if (!picture->Graphic() || (FManager && !FManager->ExportAccess())) return;
    TCommandRestore restore(this);
    SavePictureDialog(*picture);
  } else if (tag == PictureItems[piPictureCopy].Tag) {
    if (!picture->Graphic() || (FManager && !FManager->ExportAccess())) return;
    CopyPictureToClipboard(picture->Graphic());
  } else if (tag == PictureItems[piPicturePaste].Tag) {
    std::unique_ptr<TGraphic> pasted = ClipboardPicture();
    if (!pasted) return;
    // Ownership passes to the picture here, unlike the rotate branch, which hands over a local.
    picture->TakeGraphic(std::move(pasted));
    changed();
  } else if (tag == PictureItems[piPictureFullScreen].Tag) {
    if (!picture->Graphic()) return;
    TBaseChild* window = NewChildWindow(false);
    // The window isn't shown until the picture is in it; if copying fails, it is released without
    // having appeared.
    try {
      auto* copy = new TNImage(window);
      copy->SetParent(window);
      copy->SetAutoSize(true);
      copy->Picture()->Assign(picture);
    } catch (const std::exception&) {
      window->Release();
      return;
    }
    window->Show();
  } else if (tag == PictureItems[piPictureStretch].Tag) {
    // Stretching and centring change only how the picture is drawn, so neither marks the element
    // modified nor calls OnChange.
    item->SetChecked(!item->Checked());
    image->SetStretch(item->Checked());
    image->Invalidate();
  } else if (tag == PictureItems[piPictureCenter].Tag) {
    item->SetChecked(!item->Checked());
    // Centring is also kept in a field of the element, whereas stretching is handed to the image
    // alone.
    FIsCenteredImage = item->Checked();
    image->SetCenter(FIsCenteredImage);
    image->Invalidate();
  }
}
