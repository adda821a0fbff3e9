/*
 * Loads plug-ins at start-up and sorts menu items by caption. LoadPlugins scans the folder first,
 * and the registrations after it build on what the scan found. SortMenuItems orders the last group
 * of a menu with CompareMenuCaptions, whose sign is reversed, and SwapMenuItems.
 */
#include "shell/ui/pluginmenus.h"

#include <utility>

#include "platform/gui/menus.h"
#include "plugins/customgraphics.h"
#include "plugins/pluginscan.h"
#include "plugins/searchcontrol.h"
#include "plugins/servicecontrol.h"
#include "plugins/ui/helpobject.h"
#include "records/loadsave.h"
#include "schema/plugintypes.h"
#include "transfer/formatplugins.h"

namespace {

// Only a to z are folded, so accented letters sort by their byte values.
AnsiString SortKey(const AnsiString& Caption) {
  AnsiString key;
  key.reserve(Caption.size());
  for (char c : Caption) {
    if (c == '&') continue;
    key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

}  // namespace

void LoadPlugins(THelpObject& HelpObject, const std::vector<AnsiString>& Arguments, const AnsiString& Folder) {
  if (SkipsPluginScan(Arguments)) return;
  ScanPluginDlls(Folder);
  RegisterPluginFieldTypes();
  RegisterServicePlugins();
  HelpObject.ReadExternalCustomHelpFromObject();
  RegisterGraphicPlugins();
  RegisterSearchPlugins();
  RegisterCustomFormats();
  LoadFormatPlugins();
}

int32_t CompareMenuCaptions(const AnsiString& First, const AnsiString& Second) {
  // std::string compares as unsigned bytes.
  const int order = SortKey(First).compare(SortKey(Second));
  return order > 0 ? -1 : order < 0 ? 1 : 0;
}

void SwapMenuItems(TMenuItem* Menu, int32_t I, int32_t J) {
  if (I == J) return;
  if (I > J) std::swap(I, J);
  TMenuItem* second = Menu->Items(J);
  TMenuItem* first = Menu->Items(I);
  Menu->Remove(second);
  Menu->Remove(first);
  Menu->Insert(I, second);
  Menu->Insert(J, first);
}

void SortMenuItems(TMenuItem* Menu) {
  const int32_t count = Menu->Count();
  int32_t start = 0;
  for (int32_t i = count - 1; i >= 0; --i)
    if (Menu->Items(i)->IsLine()) {
      // Without a separator start stays 0 and the whole menu is sorted.
      start = i + 1;
      break;
    }
  if (count - start < 2) return;
  for (int32_t p = start; p < count - 1; ++p)
    for (int32_t q = p + 1; q < count; ++q)
      if (CompareMenuCaptions(Menu->Items(p)->Caption(), Menu->Items(q)->Caption()) < 0) SwapMenuItems(Menu, p, q);
}
