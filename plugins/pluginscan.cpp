/*
 * Finds plug-in libraries in a folder, sorts out those the registries already know, and loads the
 * rest just long enough to probe them. ListLibraries collects path, size and date,
 * MarkKnownLibraries compares these with a registry and sets the status, and ScanPluginDlls probes
 * each library that is not lsKnown. The registries must hold their cached records before the scan,
 * otherwise every library counts as new.
 */
#include "plugins/pluginscan.h"

#include <sys/stat.h>

#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/messages.h"
#include "platform/rtl/msgbox.h"
#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfind.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"

namespace {

enum TLibraryStatus : uint8_t { lsNew, lsKnown, lsChanged };

struct TListedLibrary {
  AnsiString Path;
  int32_t Size = 0;
  TDateTime Date = 0;
  // Stays lsNew while no registry has a record of the library, so one that no probe recognises is
  // loaded again at each scan.
  TLibraryStatus Status = lsNew;
};

// A changed library is changed for every registry; a known one stays known unless some registry
// saw it changed (that registry has then dropped its record).
template <class TRegistry>
void MarkKnownLibraries(TRegistry& Registry, std::vector<TListedLibrary>& Libraries) {
  for (TListedLibrary& library : Libraries) {
    // This call also deletes an outdated record, which makes room for the one that the later probe
    // appends.
    const int32_t found = Registry.DLLExists(library.Path, library.Date, library.Size);
    if (found > 0)
      library.Status = lsChanged;
    else if (found < 0 && library.Status == lsNew)
      library.Status = lsKnown;
  }
}

bool IsRegularFile(const AnsiString& path) {
  struct stat st {};
  // lstat does not follow links, so a symbolic link to a library is left out too.
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::vector<TListedLibrary> ListLibraries(const AnsiString& Folder, AnsiString& LastName) {
  std::vector<TListedLibrary> libraries;
  TSearchRec rec;
  for (int found = FindFirst(Folder + "*", 0, rec); found == 0; found = FindNext(rec)) {
    // Noted before the filters, so that an error while listing can name the entry being looked at.
    LastName = rec.Name;
    const AnsiString path = Folder + rec.Name;
    if (rec.Name.empty() || rec.Name[0] == '.' || !SameText(ExtractFileExt(rec.Name), ".so")) continue;
    if (!IsRegularFile(path) || SameFileName(path, ProgramFileName())) continue;
    TListedLibrary library;
    library.Path = path;
    library.Size = static_cast<int32_t>(rec.Size);
    FileAge(path, library.Date);
    libraries.push_back(library);
  }
  FindClose(rec);
  return libraries;
}

bool ScanDone = false;

}  // namespace

bool ProbePluginDll(HMODULE HLibrary, const AnsiString& DLLName, int32_t DLLSize, TDateTime DLLDate) {
  bool any = ProbeDataPlugin(HLibrary, DLLName, DLLSize, DLLDate);
  ProcessMessages();
  // The probe stands left of the "or" so that it runs even when an earlier one recognised the
  // library; one library may offer several kinds.
  any = ProbeGraphicPlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  any = ProbeServicePlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  any = ProbeFormatPlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  any = ProbeHelpPlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  any = ProbeStructurePlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  any = ProbeImportExportPlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  any = ProbeWindowPlugin(HLibrary, DLLName, DLLSize, DLLDate) || any;
  ProcessMessages();
  return any;
}

void ScanPlugins() {
  if (ScanDone) return;
  // Set before the scan starts: probing handles pending messages, and a call arriving through one
  // of them must not begin a second scan.
  ScanDone = true;
  ScanPluginDlls();
}

void ScanPluginDlls(const AnsiString& Folder) {
  AnsiString lastName;
  try {
    std::vector<TListedLibrary> libraries = ListLibraries(IncludeTrailingPathDelimiter(Folder), lastName);
    if (!libraries.empty()) {
      MarkKnownLibraries(*CustomDataRegistry, libraries);
      MarkKnownLibraries(*CustomGraphicRegistry, libraries);
      MarkKnownLibraries(*CustomServiceRegistry, libraries);
      MarkKnownLibraries(*CustomFormatRegistry, libraries);
      MarkKnownLibraries(*CustomHelpRegistry, libraries);
      MarkKnownLibraries(*CustomSearchRegistry, libraries);
      MarkKnownLibraries(*CustomStructureRegistry, libraries);
      MarkKnownLibraries(*CustomImportExportRegistry, libraries);
      MarkKnownLibraries(*CustomWindowRegistry, libraries);
    }
    for (const TListedLibrary& library : libraries) {
      if (library.Status == lsKnown) continue;
      HMODULE handle = LoadLibrary(library.Path);
      // A library that does not load is passed over without a message.
      if (!handle) continue;
      try {
        // An exception from one library is swallowed here, so its handle is still freed and the
        // remaining libraries get their turn.
        ProbePluginDll(handle, library.Path, library.Size, library.Date);
      } catch (...) {
      }
      FreeLibrary(handle);
    }
  } catch (const std::exception& e) {
    MessageDlg("Error while loading " + lastName + ": " + e.what(), mtError, {mbOK});
  }
}

bool SkipsPluginScan(const std::vector<AnsiString>& Arguments) {
  // The word must be the only argument: "/regserver" alone skips the scan, but together with a
  // file name it does not.
  if (Arguments.size() != 1) return false;
  for (const char* word : {"/REGSERVER", "/UNREGSERVER", "\\REGSERVER", "\\UNREGSERVER"})
    if (SameText(Arguments[0], word)) return true;
  return false;
}
