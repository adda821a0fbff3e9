#include "forms/proplist.h"

#include "platform/rtl/ansi.h"
#include "platform/rtl/stringlist.h"

const std::array<const char*, 18> LayoutPropertyNames = {
    "LEFT",       "TOP",        "WIDTH",          "HEIGHT",   "ALIGN",       "NAME",
    "PARENTFONT", "POPUPMENU",  "PARENTSHOWHINT", "READONLY", "TABORDER",    "TABSTOP",
    "TAG",        "DRAGCURSOR", "DRAGMODE",       "ENABLED",  "HELPCONTEXT", "VISIBLE"};

const std::array<const char*, 48> HiddenInspectorPropertyNames = {"LEFT",
                                                                  "TOP",
                                                                  "WIDTH",
                                                                  "HEIGHT",
                                                                  "NAME",
                                                                  "PARENTFONT",
                                                                  "POPUPMENU",
                                                                  "PARENTSHOWHINT",
                                                                  "READONLY",
                                                                  "TABORDER",
                                                                  "TABSTOP",
                                                                  "TAG",
                                                                  "DRAGCURSOR",
                                                                  "DRAGMODE",
                                                                  "ENABLED",
                                                                  "HELPCONTEXT",
                                                                  "VISIBLE",
                                                                  "PARENTCOLOR",
                                                                  "PARENTCTL3D",
                                                                  "EDITENABLE",
                                                                  "EMPTYNOTIFY",
                                                                  "HIGHLIGHTATOM",
                                                                  "HIGHLIGHTBOND",
                                                                  "HIGHLIGHTBRACKET",
                                                                  "SHOWPOPUPMENU",
                                                                  "SIZEDATAHINT",
                                                                  "IMEMODE",
                                                                  "IMENAME",
                                                                  "BOUNDARYBOTTOM",
                                                                  "BOUNDARYTOP",
                                                                  "BOUNDARYLEFT",
                                                                  "BOUNDARYRIGHT",
                                                                  "CANMODIFY",
                                                                  "SIZE_AND_MOVE",
                                                                  "COLCOUNT",
                                                                  "ROWCOUNT",
                                                                  "DEFAULTDRAWING",
                                                                  "OPTIONS",
                                                                  "INCREMENTALDISPLAY",
                                                                  "TRANSPARENT",
                                                                  "ALLOWGRAYED",
                                                                  "STATE",
                                                                  "CHECKED",
                                                                  "COPYONSAVE",
                                                                  "OLDSTREAMFORMAT",
                                                                  "MINSIZETOSHOWHINT",
                                                                  "FIXEDCOLS",
                                                                  "FIXEDROWS"};

void RemoveLayoutProperties(AnsiString& Text) {
  TStringList lines;
  lines.SetText(Text);
  for (int32_t i = lines.Count() - 1; i >= 0; --i) {
    AnsiString line = AnsiUpperCase(lines.Strings(i));
    for (const char* name : LayoutPropertyNames) {
      size_t at = line.find(AnsiString(name) + " =");
      if (at != AnsiString::npos && at <= 2) {
        lines.Delete(i);
        break;
      }
    }
  }
  AnsiString result;
  for (int32_t i = 0; i < lines.Count(); ++i) result += lines.Strings(i) + "\r\n";
  Text = result;
}
