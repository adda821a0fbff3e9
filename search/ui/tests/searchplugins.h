#pragma once
// Search plug-ins for a test's scope, registered as the plug-in scan registers them: each serves
// text fields, ranges or not, atom-assigned or not. The registry and its controls are emptied again
// when the scope ends.

#include <initializer_list>
#include <utility>

#include "plugins/custfind.h"
#include "plugins/searchcontrol.h"

class TRegisteredSearchPlugins {
 public:
  // Each pair: the plug-in's library and the name its search shows.
  explicit TRegisteredSearchPlugins(std::initializer_list<std::pair<const char*, const char*>> Plugins) {
    for (const auto& [library, name] : Plugins) {
      TCustomSearchRecord record;
      record.FDLLName = library;
      record.FFieldName = name;
      record.FRangeFlag = -1;
      record.FAtomAssigned = -1;
      record.FFieldType = 6;
      CustomSearchRegistry->Append(record);
    }
    RegisterSearchPlugins();
  }
  ~TRegisteredSearchPlugins() {
    FreeSearchControls();
    CustomSearchRegistry->Clear();
  }
  TRegisteredSearchPlugins(const TRegisteredSearchPlugins&) = delete;
  TRegisteredSearchPlugins& operator=(const TRegisteredSearchPlugins&) = delete;
};
