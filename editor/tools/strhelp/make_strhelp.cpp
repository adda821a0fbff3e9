// Writes the structure editor's help page "str.html": the commands with their numbers, pages,
// shortcuts and descriptions (anchor 30, the help context of the command list) and the keyboard
// table (anchor 34, the help context of the keyboard).
#include <fstream>
#include <iostream>
#include <string>

#include "editor/keyboardtable.h"
#include "editor/ui/editorcommands.h"
#include "platform/rtl/programstrings.h"
#include "platform/rtl/strtable.h"

namespace {

// Works one character at a time, so the ampersand of an entity it has just added is not escaped
// again. Quotes pass through unchanged, so the result fits element text but not attribute values.
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

// Digits and capital letters have virtual-key codes equal to their character codes, and F1 to F12
// are consecutive, so both groups are computed instead of listed. VK_F1 + 4, for example, gives
// "F5".
std::string KeyName(uint16_t key) {
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  switch (key) {
    case VK_BACK:
      return "Backspace";
    case VK_SPACE:
      return "Space";
    case VK_PRIOR:
      return "Page Up";
    case VK_NEXT:
      return "Page Down";
    case VK_END:
      return "End";
    case VK_HOME:
      return "Home";
    case VK_UP:
      return "Up";
    case VK_DOWN:
      return "Down";
    case VK_DELETE:
      return "Del";
    case VK_ADD:
      return "Numeric pad +";
    case VK_SUBTRACT:
      return "Numeric pad -";
    case VK_OEM_PLUS:
      return "=";
    case VK_OEM_MINUS:
      return "-";
    default:
      // A key without a name here still gets a row entry, with its code in decimal.
      return "Key " + std::to_string(key);
  }
}

// The modifiers are flag bits above the key code; the mask 0x1FFF removes them before KeyName sees
// the key. scShift with VK_DELETE becomes "Shift+Del", and a command without a shortcut gets an
// empty cell.
std::string ShortCutName(TShortCut key) {
  if (key == scNone) return "";
  std::string name;
  if (key & scShift) name += "Shift+";
  if (key & scCtrl) name += "Ctrl+";
  if (key & scAlt) name += "Alt+";
  return name + KeyName(static_cast<uint16_t>(key & 0x1FFF));
}

// The words after the row's numbers.
std::string Comment(const std::string& text) {
  // Takes what follows the first blank after "M=": a row ending in "M=5 Undo" gives "Undo". A row
  // without "M=", or with nothing behind that field, gives an empty text.
  const size_t m = text.find("M=");
  if (m == std::string::npos) return "";
  const size_t end = text.find(' ', m);
  return end == std::string::npos ? "" : text.substr(end + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_strhelp <str.html>\n";
    return 2;
  }
  // Must come before the keyboard loop, whose rows are read by GetResString.
  RegisterModuleStringTable(&ProgramStringTable());
  std::ofstream out(argv[1], std::ios::binary);
  out << "<!DOCTYPE html>\n<html><head><meta charset=\"windows-1252\"><title>Structure editor</title></head>"
         "<body>\n<h1>Structure editor</h1>\n";
  out << "<h2 id=\"30\">Commands</h2>\n<table border=\"1\">\n"
         "<tr><th>No.</th><th>Page</th><th>Command</th><th>Key</th><th>Description</th></tr>\n";
  for (const TEditorCommand& c : EditorCommands()) {
    // A hint holds the command name and the description, separated by '|'. Without a bar, the
    // whole hint is the name and the description stays empty.
    const std::string hint = c.Hint;
    const size_t bar = hint.find('|');
    // The page's enum value is used as an index, so EditorPages must keep the order of that enum.
    out << "<tr><td>" << c.Tag << "</td><td>" << Escaped(EditorPages[static_cast<size_t>(c.Page)].Caption)
        << "</td><td>" << Escaped(hint.substr(0, bar)) << "</td><td>" << Escaped(ShortCutName(c.Key))
        << "</td><td>" << Escaped(bar == std::string::npos ? "" : hint.substr(bar + 1)) << "</td></tr>\n";
  }
  out << "</table>\n<h2 id=\"34\">Keyboard</h2>\n<table border=\"1\">\n"
         "<tr><th>Key</th><th>Command</th><th>Number</th><th>Meaning</th></tr>\n";
  // The rows have consecutive string numbers starting just after the header's. The first empty
  // string ends the table, whereas a row that cannot be parsed is only skipped.
  for (int32_t id = AccelTableHeaderId + 1; id <= AccelTableHeaderId + static_cast<int32_t>(MaxAccelRows);
       id++) {
    const AnsiString text = GetResString(id);
    if (text.empty()) break;
    const std::optional<TAccelRow> row = ParseAccelRow(text);
    if (!row) continue;
    std::string key = (row->S ? "Shift+" : "") + std::string(row->C ? "Ctrl+" : "") + KeyName(row->V);
    out << "<tr><td>" << Escaped(key) << "</td><td>" << row->M << "</td><td>" << row->A << "</td><td>"
        << Escaped(Comment(text)) << "</td></tr>\n";
  }
  out << "</table>\n</body></html>\n";
  // A failed open leaves the stream in its error state through all the writes above, so this one
  // test reports it.
  return out ? 0 : 1;
}
