#include "plugins/ui/helpobject.h"

#include <vector>

#include "platform/gui/component.h"
#include "platform/gui/helpservice.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "plugins/custhelp.h"
#include "plugins/probing.h"

namespace {

constexpr int32_t HelpTextSize = 1000;
constexpr intptr_t HasContents = 1, HelpOnly = 2;

}  // namespace

void THelpObject::AddHelpFile(const AnsiString& DLLName, const AnsiString& Title,
                              const AnsiString& FileName) {
  if (Title.empty() || FileName.empty()) return;
  const AnsiString folder = ExtractFilePath(CompletePluginPath(DLLName));
  // Only the base name counts: the file is looked for in the library's folder.
  AnsiString name = FileName;
  const size_t slash = name.find_last_of("\\/");
  if (slash != AnsiString::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != AnsiString::npos) name = name.substr(0, dot);
  const AnsiString base = folder + name;
  intptr_t kind = 0;
  if (FileExists(base + ".cnt"))
    kind = HasContents;
  else if (FileExists(base + ".hlp"))
    kind = HelpOnly;
  else
    return;
  for (int32_t i = 0; i < FHelpFileList.Count(); ++i)
    if (AnsiSameText(FHelpFileList.Strings(i), base)) return;
  FHelpFileList.AddObject(base, TObjSlot::FromInt(kind));
  FTitleList.AddObject(Title, TObjSlot::FromInt(FHelpFileList.Count()));
}

void THelpObject::ReadExternalCustomHelpFromObject() {
  // The query terminates a text of the full size one byte past it.
  std::vector<char> dll(HelpTextSize + 1), title(HelpTextSize + 1), file(HelpTextSize + 1);
  for (int32_t i = 1; i <= CustomHelpCount(); ++i) {
    if (!GetCustomHelpInfo(i, HelpTextSize, dll.data(), title.data(), file.data())) continue;
    AddHelpFile(BufferText(dll.data(), dll.size()), BufferText(title.data(), title.size()),
                BufferText(file.data(), file.size()));
  }
}

bool THelpObject::RegisterCustomHelpDll(HMODULE HLibrary, const AnsiString& DLLName) {
  if (!HLibrary) return false;
  try {
    auto describe = FindPluginExport<TGetHelpDescriptionProc>(HLibrary, "GetHelpDescription");
    if (!describe) return false;
    std::vector<char> title(HelpTextSize + 1, 0), file(HelpTextSize + 1, 0);
    describe(title.data(), file.data());
    const AnsiString t = BufferText(title.data(), HelpTextSize), f = BufferText(file.data(), HelpTextSize);
    const int32_t before = FHelpFileList.Count();
    AddHelpFile(DLLName, t, f);
    if (FHelpFileList.Count() > before) return true;
    // Already listed: true when its help file is there.
    AnsiString base = ExtractFilePath(CompletePluginPath(DLLName)) + ChangeFileExt(ExtractFileName(f), "");
    return !t.empty() && !f.empty() && (FileExists(base + ".cnt") || FileExists(base + ".hlp"));
  } catch (...) {
    return false;
  }
}

TStringList& THelpObject::TitleList() {
  const int32_t n = FTitleList.Count();
  for (int32_t i = 0; i + 1 < n; ++i)
    for (int32_t j = i + 1; j < n; ++j)
      if (AnsiCompareText(FTitleList.Strings(i), FTitleList.Strings(j)) < 0) {
        FTitleList.Exchange(i, j);
        FHelpFileList.Exchange(i, j);
      }
  return FTitleList;
}

void THelpObject::HelpClick(TObject* Sender) {
  auto* component = dynamic_cast<TComponent*>(Sender);
  if (!component) return;
  for (int32_t i = 0; i < FTitleList.Count(); ++i) {
    if (FTitleList.Objects(i).AsInt() != component->Tag()) continue;
    const bool contents = FHelpFileList.Objects(i).AsInt() == HasContents;
    WinHelp(FHelpFileList.Strings(i) + ".hlp", contents ? HELP_FINDER : HELP_CONTENTS);
    return;
  }
}
