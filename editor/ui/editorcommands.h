#pragma once
// The structure editor's commands as its pages, menu buttons and popup menus show them: one row per
// command with the page that holds its tool button, the button's and the menu item's names, the
// command number (the controls' Tag), the shortcut, the hint ("short|long") and the menu caption.

#include <array>
#include <cstdint>
#include <span>

#include "platform/gui/keys.h"

// The pages of the editor's page control, in their order.
enum TEditorPage : int8_t {
  pgFile,
  pgEdit,
  pgTemplates,
  pgDraw,
  pgAtoms,
  pgBonds,
  pgSpecial,
  pgQuery,
  pgStereo,
  pgSize,
  pgMove,
  pgRotate,
  pgDelete,
  pgAttributes,
  pgRedraw,
  pgOptions,
  pgHelp
};
constexpr int EditorPageCount = 17;

struct TEditorPageInfo {
  const char* Name;     // the page's component name
  const char* Caption;  // its tab caption
  const char* Popup;    // its popup menu ("PopupFile", ...)
};
extern const std::array<TEditorPageInfo, EditorPageCount> EditorPages;

struct TEditorCommand {
  TEditorPage Page;
  const char* Button;  // the tool button's name; empty for a menu item alone
  int16_t Tag;         // the command number
  TShortCut Key;
  const char* Item;     // the menu item's name; empty for a tool button alone
  const char* Hint;     // "short|long"
  const char* Caption;  // the menu item's caption with its "&" key
};

// Every command of the pages and popup menus, in each page's order.
std::span<const TEditorCommand> EditorCommands();
// The command's row; null for a number no page or menu carries.
const TEditorCommand* FindEditorCommand(int Tag);
