/*
 * Turns each file kind's name into one id and builds from it a MIME package in XML and a desktop
 * entry, then writes both under the user's data folder. Each text is built whole in memory and
 * compared with the file on the disk, so a second run with the same associations writes nothing.
 * Changes are remembered per folder, and only a changed folder has its update tool run. The tools'
 * failures are swallowed, while a failed file write ends the work with false.
 */
#include "platform/rtl/desktopfiles.h"

#include <cstdlib>

#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/process.h"
#include "platform/rtl/streams.h"

namespace {

const char* const Prefix = "zarn-";

// The MIME type without its leading "application/x-zarn-", which is 19 characters: "Foo Bar" gives
// "foo-bar". The 19 must follow any change of that text in DesktopMimeType.
AnsiString FileId(const AnsiString& TypeName) {
  return DesktopMimeType(TypeName).substr(19);
}

// Each break leaves the switch, not the loop. Double quotes are escaped too, because the result
// also goes into attribute values.
std::string Xml(const AnsiString& text) {
  std::string out;
  for (char c : AnsiToUtf8(text)) switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  return out;
}

// A desktop entry's value: no line breaks.
std::string EntryValue(const AnsiString& text) {
  std::string out;
  for (char c : AnsiToUtf8(text)) out += c == '\n' || c == '\r' ? ' ' : c;
  return out;
}

// The program as the first word of an Exec key, quoted with the characters the format reserves
// escaped.
std::string ExecProgram(const AnsiString& program) {
  std::string out = "\"";
  for (char c : EntryValue(program)) {
    // Two backslashes go before the character since the value is unescaped twice: \\$ becomes \$
    // as a string value, then $ as a quoted argument.
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += "\\\\";
    // A lone % would start a field code such as %f.
    if (c == '%') out += '%';
    out += c;
  }
  return out + "\"";
}

std::string MimeXml(const TDesktopAssociation& a) {
  std::string xml =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
      "  <mime-type type=\"" +
      Xml(DesktopMimeType(a.TypeName)) +
      "\">\n"
      "    <comment>" +
      Xml(a.Comment) + "</comment>\n";
  for (const AnsiString& ext : a.Extensions) xml += "    <glob pattern=\"*." + Xml(ext) + "\"/>\n";
  return xml + "  </mime-type>\n</mime-info>\n";
}

std::string DesktopEntry(const TDesktopAssociation& a) {
  std::string entry = "[Desktop Entry]\nType=Application\nName=Zarn\nComment=" + EntryValue(a.Comment) +
                      "\nExec=" + ExecProgram(a.Program) + " %f\nMimeType=" + DesktopMimeType(a.TypeName) +
                      ";\nNoDisplay=true\nTerminal=false\n";
  if (!a.Icon.empty()) entry += "Icon=" + EntryValue(a.Icon) + "\n";
  return entry;
}

// Writes the file when it is missing or different; true when written. EWriteError and the like
// pass up when it cannot be written.
bool WriteIfChanged(const AnsiString& fileName, const std::string& content) {
  try {
    TMemoryStream old;
    old.LoadFromFile(fileName);
    // Sizes are compared first, so the view over the old bytes never reaches past them.
    if (old.Size() == static_cast<int64_t>(content.size()) &&
        std::string_view(static_cast<const char*>(old.Memory()), content.size()) == content)
      return false;
  } catch (const EStreamError&) {
    // Missing or unreadable: written anew.
  }
  ForceDirectories(ExtractFilePath(fileName));
  AtomicReplace(fileName,
                [&](TStream& s) { s.WriteBuffer(content.data(), static_cast<int64_t>(content.size())); });
  return true;
}

void RunQuietly(const AnsiString& program, const AnsiString& folder) {
  TProcessOptions options;
  options.Program = program;
  options.Arguments = {folder};
  options.CaptureOutput = options.CaptureError = true;
  options.TimeoutMs = 60000;
  try {
    RunProcess(options);
  } catch (const Exception&) {
    // A missing update tool only delays the desktop's notice of the change.
  }
}

}  // namespace

AnsiString DesktopMimeType(const AnsiString& TypeName) {
  AnsiString type = "application/x-zarn-";
  for (char c : TypeName) {
    // Plain ASCII ranges keep the result independent of the locale. Each other byte becomes one
    // "-", so "A B" and "a-b" share a type and its files.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    type += keep ? c : '-';
  }
  return type;
}

AnsiString DesktopDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask.
  if (xdg != nullptr && xdg[0] == '/') return IncludeTrailingPathDelimiter(xdg);
  const char* home = std::getenv("HOME");
  return IncludeTrailingPathDelimiter(AnsiString(home ? home : "") + "/.local/share");
}

bool WriteDesktopAssociations(const std::vector<TDesktopAssociation>& Associations) {
  const AnsiString data = DesktopDataFolder();
  bool mimeChanged = false, entryChanged = false;
  try {
    for (const TDesktopAssociation& a : Associations) {
      const AnsiString id = Prefix + FileId(a.TypeName);
      // |= makes the call even when the flag is already true; || would skip the later files.
      mimeChanged |= WriteIfChanged(data + "mime/packages/" + id + ".xml", MimeXml(a));
      entryChanged |= WriteIfChanged(data + "applications/" + id + ".desktop", DesktopEntry(a));
    }
  } catch (const Exception&) {
    return false;
  }
  if (mimeChanged) RunQuietly("update-mime-database", data + "mime");
  if (entryChanged) RunQuietly("update-desktop-database", data + "applications");
  return mimeChanged || entryChanged;
}
