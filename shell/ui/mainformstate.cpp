// What the main window's commands allow in the situation at hand, the lock a damaged database puts
// on them, and the Window menu's commands.
#include <algorithm>
#include <functional>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"

namespace {

constexpr int32_t CommandLog = 25004;  // "- command executed"
constexpr int32_t TextLineField = 6;
// The field that holds the molecular weight in every sound database (0-based).
constexpr int32_t WeightField = 2;

const char* const DamagedMessage =
    "Database %s has internal error. It has to be exported into SD file and imported in new database again. "
    "The owner of this database should ask distributor for new the Program version";

// A database whose molecular weight field reads as a text line was written damaged.
bool DatabaseValid(const TForm* Active) {
  const auto* child = dynamic_cast<const TMDIChild*>(Active);
  if (!child || !child->Manager() || !child->Manager()->FDBContent) return true;
  const TSingleBase* field = child->Manager()->FDBContent->GetItem(WeightField);
  return !field || field->FieldType != TextLineField;
}

}  // namespace

TMainZarnForm::TMenuSituation TMainZarnForm::MenuSituation() const {
  TMenuSituation s;
  for (int32_t i = 0; i < MDIChildCount(); ++i)
    if (std::find(FClosedChildren.begin(), FClosedChildren.end(), MDIChildren(i)) == FClosedChildren.end())
      ++s.Windows;
  auto* child = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  s.Locked = child && child->Locked();
  return s;
}

void TMainZarnForm::UpdateMenuItems(TObject*) {
  if (FCannotUpdate || FGlobalClose) return;
  LabelContact->SetCaption("");
  LabelServer->SetCaption("");
  LabelDescription->SetCaption("");
  SetDataValidity(DatabaseValid(ActiveMDIChild()));
  if (FIsBadData) return;
  const TMenuSituation s = MenuSituation();
  // Every entry whose command exists, with when it may act; the others stay disabled.
  const std::pair<TMenuItem*, bool> states[] = {
      {FileCloseItem, s.Windows >= 1 && !s.Locked}, {WindowCascadeItem, s.Windows > 0},
      {WindowArrangeItem, s.Windows > 0},           {WindowMinimizeItem, s.Windows > 0},
      {WindowCloseAllItem, s.Windows > 0},          {WindowRestoreAllItem, s.Windows > 0},
      {WindowTileHorizontallyItem, s.Windows > 1},  {WindowTileverticallyItem, s.Windows > 1},
  };
  for (const auto& [item, enabled] : states) item->SetEnabled(enabled);
  SpeedNew->SetEnabled(FileNewItem->Enabled());
  SpeedOpen->SetEnabled(FileOpenItem->Enabled());
  SpeedTileH->SetEnabled(WindowTileHorizontallyItem->Enabled());
  SpeedTileV->SetEnabled(WindowTileverticallyItem->Enabled());
}

void TMainZarnForm::SetDataValidity(bool Valid) {
  auto* child = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  if (!child || Valid != FIsBadData) return;
  std::vector<TMenuItem*> locked;
  for (int32_t i = 0; i < MainMenu1->Items()->Count(); ++i)
    if (MainMenu1->Items()->Items(i) != File1) locked.push_back(MainMenu1->Items()->Items(i));
  for (int32_t i = 0; i < File1->Count(); ++i) locked.push_back(File1->Items(i));
  for (int32_t i = 0; child->MainMenu1 && i < child->MainMenu1->Items()->Count(); ++i) {
    TMenuItem* menu = child->MainMenu1->Items()->Items(i);
    for (int32_t k = 0; k < menu->Count(); ++k) locked.push_back(menu->Items(k));
  }
  if (!Valid) {
    FIsBadData = true;
    // The states are given back as they were once a sound database is active again.
    FLockedStates.clear();
    for (TMenuItem* item : locked) {
      FLockedStates.emplace_back(item, item->Enabled());
      item->SetEnabled(false);
    }
    // Exporting is the way out of a damaged database.
    FileExportItem->SetEnabled(FileExportItem->OnClick != nullptr);
    child->rxSwitchUpdate->SetEnabled(false);
    child->Navigator->SetEnabled(false);
    MessageDlg(Format(DamagedMessage, child->Manager()->DatabaseName()), mtError, {mbOK});
  } else {
    FIsBadData = false;
    for (const auto& [item, enabled] : FLockedStates) item->SetEnabled(enabled);
    FLockedStates.clear();
    for (int32_t i = 0; child->MainMenu1 && i < child->MainMenu1->Items()->Count(); ++i) {
      TMenuItem* menu = child->MainMenu1->Items()->Items(i);
      for (int32_t k = 0; k < menu->Count(); ++k) menu->Items(k)->SetEnabled(true);
    }
    child->rxSwitchUpdate->SetEnabled(true);
    child->Navigator->SetEnabled(true);
  }
}

void TMainZarnForm::WindowCascadeItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  Cascade();
}

void TMainZarnForm::WindowTileItemClick(TObject* Sender, TTileMode Mode) {
  StoryAdd(Sender, GetResString(CommandLog));
  SetTileMode(Mode);
  Tile();
}

void TMainZarnForm::WindowArrangeItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  ArrangeIcons();
}

// The frame's children in their order now: activating one reorders the frame's list.
std::vector<TForm*> TMainZarnForm::ChildWindows() const {
  std::vector<TForm*> children;
  for (int32_t i = 0; i < MDIChildCount(); ++i) children.push_back(MDIChildren(i));
  return children;
}

void TMainZarnForm::WindowMinimizeItemClick(TObject* Sender) {
  const std::vector<TForm*> children = ChildWindows();
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->SetWindowState(wsMinimized);
  StoryAdd(Sender, GetResString(CommandLog));
  UpdateMenuItems(Sender);
}

void TMainZarnForm::WindowRestoreAllItemClick(TObject* Sender) {
  for (TForm* child : ChildWindows()) child->SetWindowState(wsNormal);
  StoryAdd(Sender, GetResString(CommandLog));
  UpdateMenuItems(Sender);
}

void TMainZarnForm::WindowCloseAllItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  // Each window's close protocol runs before the next is asked; the list changes meanwhile.
  const std::vector<TForm*> children = ChildWindows();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    bool present = false;
    for (int32_t i = 0; i < MDIChildCount() && !present; ++i) present = MDIChildren(i) == *it;
    if (present) (*it)->Close();
    Application->ProcessMessages();
  }
}
