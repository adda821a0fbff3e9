/*
 * Computes a field's value by calling a function in a shared library, passing it the whole record
 * as text. CalculateLibraryValue splits the equation into library and function, gets the handle
 * from a process-wide cache, and only then builds the record text and makes the call. The cache
 * resolves names through ProgramFolderLibrary on a miss. A name, library or function that cannot
 * be resolved ends in the undefined real.
 */
#include "records/calclibrary.h"

#include <mutex>
#include <vector>

#include "core/undef.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/sysutils.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

namespace {

constexpr std::string_view kLibraryPrefix = "DLL:";

struct TLoadedLibrary {
  AnsiString Name;  // as the equation names it
  HMODULE Handle;
};

// The libraries of library equations, shared by every thread; never unloaded.
class TLibraryCache {
 public:
  // The loaded library of that name (compared without regard to case), loading it when needed;
  // nullptr when it cannot be found or loaded.
  HMODULE Find(const AnsiString& Name) {
    // Held through the load as well, so two threads asking for the same new library cannot both
    // load it and add it twice.
    const std::lock_guard lock(FLock);
    for (const TLoadedLibrary& library : FLibraries)
      if (SameText(library.Name, Name)) return library.Handle;
    const AnsiString path = ProgramFolderLibrary(Name);
    if (path.empty()) return nullptr;
    const HMODULE handle = LoadLibrary(path);
    // The key is the name as written, so "calc" and "calc.dll" get separate entries although both
    // stand for calc.so.
    if (handle) FLibraries.push_back({Name, handle});
    return handle;
  }

 private:
  std::mutex FLock;
  std::vector<TLoadedLibrary> FLibraries;
};

TLibraryCache& LibraryCache() {
  static TLibraryCache* cache = new TLibraryCache;  // lives until the program ends, with its libraries
  return *cache;
}

// "@@@<field name>=<value text>" CR LF for every value in field order, then a NUL.
AnsiString RecordText(TFullEntryContent& Content) {
  AnsiString text;
  for (int32_t i = 0; i < Content.Count(); ++i) {
    TSingleEntry* value = Content.GetEntryContent(i);
    text += "@@@";
    if (value->FSingleField) text += value->FSingleField->FieldName;
    text += '=';
    text += value->AsStringText();
    text += "\r\n";
  }
  // Appended as a character, so text.size() counts it and the length passed to the library
  // includes it.
  text += '\0';
  return text;
}

}  // namespace

bool IsLibraryEquation(std::string_view Equation) {
  // Lets the loop below index the equation without a bounds check.
  if (Equation.size() < kLibraryPrefix.size()) return false;
  for (size_t i = 0; i < kLibraryPrefix.size(); ++i) {
    const char c =
        Equation[i] >= 'a' && Equation[i] <= 'z' ? static_cast<char>(Equation[i] - 'a' + 'A') : Equation[i];
    if (c != kLibraryPrefix[i]) return false;
  }
  return true;
}

AnsiString ProgramFolderLibrary(const AnsiString& Name) {
  if (Name.empty() || Name.find_first_of("/\\") != AnsiString::npos || Name.find("..") != AnsiString::npos)
    return AnsiString();
  const AnsiString extension = ExtractFileExt(Name);
  // "Calc" and "Calc.DLL" both become "Calc.so"; a name with another extension is kept whole.
  const AnsiString file = extension.empty()             ? Name + ".so"
                          : SameText(extension, ".dll") ? ChangeFileExt(Name, ".so")
                                                        : Name;
  const AnsiString folder = ProgramFolder();
  // An exact match wins over files differing only in case, and spares the folder scan.
  if (FileExists(folder + file)) return folder + file;
  TSearchRec entry;
  AnsiString found;
  for (int r = FindFirst(folder + "*", 0, entry); r == 0 && found.empty(); r = FindNext(entry))
    if (SameText(entry.Name, file)) found = folder + entry.Name;
  FindClose(entry);
  return found;
}

float CalculateLibraryValue(std::string_view Equation, TFullEntryContent& Content, int32_t Param) {
  if (!IsLibraryEquation(Equation)) return UndefReal;
  const std::string_view spec = Equation.substr(kLibraryPrefix.size());
  // "DLL:calc:Run" leaves "calc:Run", so colon is 4, the library "calc" and the function "Run".
  // With no colon, substr(0, npos) takes the whole rest as the library.
  const size_t colon = spec.find(':');
  const AnsiString library = Trim(spec.substr(0, colon));
  const AnsiString function =
      colon == std::string_view::npos ? AnsiString(DefaultCalculateFunction) : Trim(spec.substr(colon + 1));
  const HMODULE handle = LibraryCache().Find(library);
  if (!handle || function.empty()) return UndefReal;
  const auto calculate = reinterpret_cast<TCalculateDataFunction>(GetProcAddress(handle, function));
  if (!calculate) return UndefReal;
  // The named local keeps the buffer alive until the library function returns.
  const AnsiString text = RecordText(Content);
  return calculate(text.data(), static_cast<int32_t>(text.size()), Param);
}
