// What the toolbar's buttons and labels do, and the internal clipboard: thumbnails of structures,
// spectra and pictures in a row after SpeedAdd, which the user drags into the fields of records.
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/structw.h"
#include "engine/dbmanager.h"
#include "platform/gui/buttons.h"
#include "platform/gui/desktopopener.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "records/ui/paintdatafile.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"
#include "spectra/dataicons.h"
#include "spectra/spectrum.h"
#include "spectra/ui/paintdata.h"

namespace {

// Carries out the toolbar's clicks, mostly by passing them to the active document or to the form's
// menu commands, and keeps a row of thumbnails at the right of SpeedAdd. The row has no list of
// its own: the thumbnails parented to the panel are the row, and CashItems collects them afresh
// whenever they are needed. Additions come from AddToCash or SpeedAddClick and meet in
// PlaceCashItem, which also ties a thumbnail's delete request to RemoveCashItem. The label
// handlers use the web and mail addresses of the active document's database.
constexpr int32_t CommandLog = 25004;  // "- command executed"
constexpr int32_t CashGap = 4;
constexpr int32_t CashSize = 16;
constexpr int32_t LabelMargin = 4;

// The structure control that a sender stands for: the control itself, or an item of its popup
// menu; nil for any other sender.
const TStructureWindow* StructureControlOf(TObject* Sender) {
  if (auto* control = dynamic_cast<TStructureWindow*>(Sender)) return control;
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  auto* menu = item ? dynamic_cast<TPopupMenu*>(item->GetParentMenu()) : nullptr;
  if (!menu) return nullptr;
  // The control the menu was opened on takes precedence over the menu's owner, as the two can
  // differ when controls share a menu.
  if (auto* control = dynamic_cast<TStructureWindow*>(menu->PopupComponent())) return control;
  return dynamic_cast<TStructureWindow*>(menu->Owner());
}

}  // namespace

// Gives nil when no child window is active or the active one is of another type; the callers here
// then do without the document.
TMDIChild* TMainZarnForm::ActiveDocument() const {
  return dynamic_cast<TMDIChild*>(ActiveMDIChild());
}

void TMainZarnForm::SpeedOpenClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  FileOpenItemClick(Sender);
}

void TMainZarnForm::SpeedEditFieldsClick(TObject* Sender) {
  if (TMDIChild* doc = ActiveDocument()) doc->Records1Click(Sender);
}

void TMainZarnForm::SpeedSearchFindClick(TObject* Sender) {
  if (TMDIChild* doc = ActiveDocument()) doc->Search2Click(Sender);
}

void TMainZarnForm::SpeedEditFormClick(TObject* Sender) {
  if (TMDIChild* doc = ActiveDocument()) doc->Editform1Click(Sender);
}

void TMainZarnForm::SpeedEditTableClick(TObject* Sender) {
  if (TMDIChild* doc = ActiveDocument()) doc->Edittable1Click(Sender);
}

void TMainZarnForm::SpeedTileHClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  WindowTileItemClick(Sender, tbHorizontal);
}

void TMainZarnForm::SpeedTileVClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  WindowTileItemClick(Sender, tbVertical);
}

// The panel also holds buttons, bevels and labels, which the cast filters out. Sorting by Left
// gives the order on screen, which need not be the order of the panel's controls.
std::vector<TPaintData*> TMainZarnForm::CashItems() const {
  std::vector<TPaintData*> items;
  for (int32_t i = 0; i < PanelTool->ControlCount(); ++i)
    if (auto* thumbnail = dynamic_cast<TPaintData*>(PanelTool->Controls(i))) items.push_back(thumbnail);
  std::sort(items.begin(), items.end(), [](TPaintData* a, TPaintData* b) { return a->Left() < b->Left(); });
  return items;
}

void TMainZarnForm::PlaceCashItem(TPaintData* Thumbnail) {
  // The right end is measured before the new thumbnail joins the panel, otherwise its own old
  // position would count. With SpeedAdd at 392 and 23 wide, an empty row puts the first thumbnail
  // at 415 + 4 = 419 and the next at 419 + 16 + 4 = 439.
  int32_t left = SpeedAdd->Left() + SpeedAdd->Width();
  for (TPaintData* item : CashItems()) left = std::max(left, item->Left() + item->Width());
  Thumbnail->SetParent(PanelTool);
  Thumbnail->SetBounds(left + CashGap, (PanelTool->Height() - CashSize) / 2, CashSize, CashSize);
  Thumbnail->SetVisible(true);
  Thumbnail->OnDelete = [this](TObject* Item) { RemoveCashItem(Item); };
}

void TMainZarnForm::AddCashItem(const TObject* Object) {
  auto* thumbnail = new TPaintData(this);
  PlaceCashItem(thumbnail);
  thumbnail->SetData(Object);
  // The name has to be set before the story line below reads the hint. Without an active document
  // the thumbnail gets no name here.
  if (TMDIChild* doc = ActiveDocument()) thumbnail->SetFileName(doc->TitleCurrentEntry());
  StoryAdd(nullptr, Format("Graphics %s has been added successfully to speedbar", thumbnail->Hint()));
}

void TMainZarnForm::AddToCash(TObject* Sender) {
  if (const TStructureWindow* control = StructureControlOf(Sender)) {
    // An empty structure control adds nothing to the row.
    if (!control->Molecule()) return;
    TStructureIcon icon;
    icon.SetMolecule(control->Molecule());
    AddCashItem(&icon);
  } else if (dynamic_cast<TSpectrum*>(Sender) || dynamic_cast<TStructureIcon*>(Sender) ||
             dynamic_cast<TPictureIcon*>(Sender)) {
    AddCashItem(Sender);
  }
}

void TMainZarnForm::SpeedAddClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  const TPaintDataLoad loaded = LoadPaintDataFromFile(this);
  if (loaded.Cancelled) return;
  // Cancelling ends quietly above; only a load that was not cancelled and still brought no data is
  // reported.
  if (!loaded.Data) {
    MessageDlg("Can not load file", mtError, {mbOK});
    return;
  }
  PlaceCashItem(loaded.Data);
  StoryAdd(nullptr, Format("Graphics %s has been added successfully to speedbar", loaded.Data->Hint()));
}

// A thumbnail as argument removes that one; anything else, nil included, empties the whole row
// from right to left.
void TMainZarnForm::RemoveCashItem(TObject* Thumbnail) {
  std::vector<TPaintData*> gone;
  if (auto* removed = dynamic_cast<TPaintData*>(Thumbnail)) {
    StoryAdd(removed, " is about to be deleted from speedbar");
    // Closes the gap by one thumbnail and its spacing: with 419 removed, the one at 439 moves to
    // 439 - 16 - 4 = 419. This must happen while the removed one still has its old Left.
    for (TPaintData* item : CashItems())
      if (item->Left() > removed->Left()) item->SetLeft(item->Left() - removed->Width() - CashGap);
    gone.push_back(removed);
  } else {
    gone = CashItems();
    std::reverse(gone.begin(), gone.end());
  }
  // The thumbnails leave the row now; they are freed once the menu that asked has finished with
  // its item, which they own.
  for (TPaintData* item : gone) {
    item->SetVisible(false);
    item->SetParent(nullptr);
    item->OnDelete = nullptr;
  }
  // A zero timer fires when control is back in the event loop. The list is captured by value
  // because this method has ended by then, and Qt drops the call if the form's widget is destroyed
  // first.
  QTimer::singleShot(0, Widget(), [gone] {
    for (TPaintData* item : gone) delete item;
  });
}

void TMainZarnForm::PanelLazyResize(TObject*) {
  // The contact label is placed before the server label, which is measured from it. In a panel
  // 1000 wide with a contact label of 80 and a server label of 100, the contact goes to 996 - 80 =
  // 916 and the server to 916 - 4 - 100 = 812.
  const int32_t right = PanelTool->ClientWidth() - LabelMargin;
  LabelDescription->SetLeft(right - LabelDescription->Width());
  LabelContact->SetLeft(right - LabelContact->Width());
  LabelServer->SetLeft(LabelContact->Left() - LabelMargin - LabelServer->Width());
}

void TMainZarnForm::LabelServerClick(TObject*) {
  TMDIChild* doc = ActiveDocument();
  if (!doc) return;
  THourGlass wait;
  const TDBManager& engine = *doc->Manager();
  const AnsiString& address = engine.FDBURLAddress;
  // An empty address must stop here, or the paths tried below would name the database's folder
  // itself. Both spellings are tried so that it works whether or not FDir ends in a separator.
  if (address.empty()) return;
  // A page kept beside the database comes first; the opener keeps it inside the database's folder.
  for (const AnsiString& file : {engine.FDir + address, engine.FDir + "/" + address})
    if (FileExists(file)) {
      OpenLocalFile(file, engine.FDir);
      return;
    }
  OpenURL(address);
}

void TMainZarnForm::LabelContactClick(TObject*) {
  if (TMDIChild* doc = ActiveDocument()) OpenMailAddress(doc->Manager()->FEMail);
}
