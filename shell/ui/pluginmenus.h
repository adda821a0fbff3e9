#pragma once
// The plug-ins' place in the main window's menus: loading them at the window's creation, and the
// ordering of menus by caption that keeps plug-in entries in a stable, sorted place.

#include <cstdint>
#include <vector>

#include "platform/rtl/types.h"

class THelpObject;
class TMenuItem;

// Loads the plug-ins of Folder into the host's registries and builds what the program takes from
// them: field types, service controls, help entries, graphics, searches and field-data formats.
// Nothing is loaded when the only argument asks to register or unregister the program.
void LoadPlugins(THelpObject& HelpObject, const std::vector<AnsiString>& Arguments, const AnsiString& Folder);

// Compares two captions with "&" removed and the letters a to z upper-cased, byte by byte: -1 when
// First sorts after Second, 1 when before, 0 when equal (the reverse of the usual sign).
int32_t CompareMenuCaptions(const AnsiString& First, const AnsiString& Second);
// Exchanges the items at I and J of Menu.
void SwapMenuItems(TMenuItem* Menu, int32_t I, int32_t J);
// Puts the items after the menu's last separator in ascending caption order.
void SortMenuItems(TMenuItem* Menu);
