#include "plugins/tests/testlibraries.h"

#include <stdexcept>

#include "plugins/custdata.h"
#include "plugins/custdialog.h"
#include "plugins/custfind.h"
#include "plugins/custfmt.h"
#include "plugins/custgraf.h"
#include "plugins/custhelp.h"
#include "plugins/custimp.h"
#include "plugins/custserv.h"
#include "plugins/custstr.h"

AnsiString TestPluginPath(const char* name) {
  return AnsiString(ZARN_TEST_PLUGIN_DIR) + name + ".so";
}

TLoadedTestPlugin::TLoadedTestPlugin(const char* name)
    : FPath(TestPluginPath(name)), FHandle(LoadLibrary(FPath)) {
  if (!FHandle) throw std::runtime_error(GetLibraryError());
}

TLoadedTestPlugin::~TLoadedTestPlugin() {
  FreeLibrary(FHandle);
}

bool ProbeAllKinds(HMODULE library, const AnsiString& path, int32_t size, TDateTime date) {
  bool recognised = false;
  for (auto probe : {ProbeDataPlugin, ProbeGraphicPlugin, ProbeServicePlugin, ProbeFormatPlugin,
                     ProbeHelpPlugin, ProbeStructurePlugin, ProbeImportExportPlugin, ProbeWindowPlugin})
    recognised = probe(library, path, size, date) || recognised;
  return recognised;
}

