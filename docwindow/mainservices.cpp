/*
 * Keeps one process-wide pointer, null until registered; registering again replaces it and deletes
 * nothing.
 */
#include "docwindow/mainservices.h"

namespace {

// Returns a reference so that registration can assign through it.
TMainWindowServices*& Registered() {
  static TMainWindowServices* services = nullptr;
  return services;
}

}  // namespace

void RegisterMainWindowServices(TMainWindowServices* Services) {
  Registered() = Services;
}

TMainWindowServices* MainWindowServices() {
  return Registered();
}
