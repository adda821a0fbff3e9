// The plug-ins' entries of the main window: help files in the Help menu and the commands of
// service plug-ins in the Tools menu or in top-level menus of their own.
#include <algorithm>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "plugins/servicecontrol.h"
#include "plugins/ui/helpobject.h"
#include "shell/ui/mainform.h"
#include "shell/ui/pluginmenus.h"

namespace {

// A command's tag is its number under the plug-in's entry; an entry's tag is the plug-in's ID.
constexpr int32_t LastCommandTag = 99;

// The structure of the current record in the molecule stream format, in a block of exactly the
// stream's size; 0 when the active window has none.
HGLOBAL CurrentStructureBlock(TForm* Active) {
  auto* doc = dynamic_cast<TMDIChild*>(Active);
  if (!doc || !doc->CurrentStructure() || !doc->DBNavigator()) return nullptr;
  const int32_t record = doc->DBNavigator()->CurrentRecord();
  if (record < 1 || record > doc->DBNavigator()->RecordCount()) return nullptr;
  TMemoryStream stream;
  doc->CurrentStructure()->SaveToStream(stream);
  const auto size = static_cast<size_t>(stream.Size());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
  if (!block) return nullptr;
  std::copy_n(static_cast<const char*>(stream.Memory()), size, static_cast<char*>(GlobalLock(block)));
  GlobalUnlock(block);
  return block;
}

}  // namespace

void TMainZarnForm::AddPluginMenuItems() {
  TStringList& titles = FHelpObject->TitleList();
  if (titles.Count() > 0) {
    Help1->Insert(2, NewLine());
    // Each goes in at the same place: the descending list shows ascending.
    for (int32_t i = 0; i < titles.Count(); ++i) {
      TMenuItem* item = NewItem(titles.Strings(i), scNone, false, true,
                                [this](TObject* Sender) { FHelpObject->HelpClick(Sender); }, "");
      item->SetTag(static_cast<int32_t>(titles.Objects(i).AsInt()));
      Help1->Insert(2, item);
    }
  }
  if (!ServiceControls) return;
  Tools1->Add(NewLine());
  TMenuItem* bar = MainMenu1->Items();
  std::vector<TMenuItem*> parents;
  const TNotifyEvent click = [this](TObject* Sender) { ServiceItemClick(Sender); };
  for (TServiceControl* control = ServiceControls; control && control->Items().Count() > 0;
       control = control->NextMethod()) {
    TMenuItem* parent = Tools1;
    const AnsiString menuName = Trim(control->MenuItemName());
    if (!menuName.empty()) {
      parent = nullptr;
      for (int32_t i = 0; i < bar->Count() && !parent; ++i)
        if (CompareMenuCaptions(bar->Items(i)->Caption(), menuName) == 0) parent = bar->Items(i);
      if (!parent) {
        parent = NewItem(menuName, scNone, false, true, nullptr, "");
        parent->SetGroupIndex(Tools1->GroupIndex());
        bar->Insert(bar->Count() - 2, parent);
      }
    }
    if (std::find(parents.begin(), parents.end(), parent) == parents.end()) parents.push_back(parent);
    const TStringList& names = control->Items();
    TMenuItem* entry = NewItem(names.Strings(0), scNone, false, true, names.Count() == 1 ? click : nullptr, "");
    entry->SetTag(control->ID());
    parent->Add(entry);
    for (int32_t i = 1; i < names.Count(); ++i) {
      TMenuItem* command = NewItem(names.Strings(i), scNone, false, true, click, "");
      command->SetTag(i);
      entry->Add(command);
    }
  }
  for (TMenuItem* parent : parents) SortMenuItems(parent);
  // The menus from the one after Tools up to Window stand in caption order.
  const int32_t first = Tools1->MenuIndex() + 1, window = Window1->MenuIndex();
  if (window - first < 2) return;
  for (int32_t p = first; p < window; ++p)
    for (int32_t q = p + 1; q <= window; ++q)
      if (CompareMenuCaptions(bar->Items(p)->Caption(), bar->Items(q)->Caption()) < 0) SwapMenuItems(bar, p, q);
}

void TMainZarnForm::ServiceItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const int32_t tag = item->Tag();
  const bool command = tag >= 1 && tag <= LastCommandTag && item->Parent();
  TServiceControl* control = FindServiceControl(command ? item->Parent()->Tag() : tag);
  if (!control) return;
  const TCursor cursor = Screen->Cursor();
  Screen->SetCursor(crHourGlass);
  HGLOBAL block = CurrentStructureBlock(ActiveMDIChild());
  // A failing plug-in has nothing to tell the user.
  control->DisplayService(command ? tag : 1, block);
  if (block) GlobalFree(block);
  Screen->SetCursor(cursor);
}
