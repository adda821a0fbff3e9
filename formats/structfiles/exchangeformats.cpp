/*
 * Brings the plug-in format list, the user's settings and the desktop's file associations into
 * step. The libraries kept in the settings are registered first, then the list is reloaded, and
 * only a difference causes the settings to be rewritten. The associations gathered on the way are
 * written in one call after the try block, so template files are associated even when the settings
 * fail.
 */
#include "formats/structfiles/exchangeformats.h"

#include <string>

#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/pluginformats.h"
#include "platform/rtl/desktopfiles.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/settings.h"

namespace {

const char* const SettingsKey = "Software\\Norvane\\Pomek";
const char* const Section = "EXCHANGEFORMATS";

AnsiString WithoutBlanks(AnsiString text) {
  std::erase(text, ' ');
  return text;
}

TDesktopAssociation Association(const AnsiString& name, std::vector<AnsiString> extensions) {
  TDesktopAssociation a;
  a.TypeName = WithoutBlanks(name);
  a.Comment = name + " chemical structure";
  a.Extensions = std::move(extensions);
  a.Program = ProgramFileName();
  return a;
}

}  // namespace

void RegisterExchangeFormats() {
  std::vector<TDesktopAssociation> associations;
  try {
    TRegIniFile settings(SettingsKey);
    bool changed = false;
    const int32_t number = settings.ReadInteger(Section, "Number", 0);
    for (int32_t i = 1; i <= number; ++i)
      if (!RegisterFormatDll(settings.ReadString(Section, "ChemFormat" + std::to_string(i), "")))
        changed = true;
    if (LoadFormatList()) changed = true;
    // A library registered by the user during the run is not in the settings yet.
    if (ChemFormatList().size() != static_cast<size_t>(number < 0 ? 0 : number)) changed = true;
    if (changed) {
      const std::vector<TChemFormatNode>& list = ChemFormatList();
      for (size_t k = 0; k < list.size(); ++k) {
        const std::string i = std::to_string(k + 1);
        settings.WriteString(Section, "Extension" + i, list[k].Extensions);
        settings.WriteString(Section, "ChemFormat" + i, list[k].LibraryPath);
        // Formats of the other types are kept in the settings too, but opening a file needs a
        // format that can read it.
        if (IsReadableFormat(list[k].FormatType))
          associations.push_back(Association(list[k].FormatName, SplitExtensions(list[k].Extensions)));
      }
      // This count limits the reading loop of the next run. If the list shrinks from three to two,
      // the third entry stays in the settings but is not read again.
      settings.WriteInteger(Section, "Number", static_cast<int32_t>(list.size()));
    }
  } catch (const Exception&) {
    // The settings are a convenience: the formats stay usable for this run.
  }
  associations.push_back(Association(BuiltInFormatName(bfTemplates), {BuiltInFormatExtension(bfTemplates)}));
  WriteDesktopAssociations(associations);
}
