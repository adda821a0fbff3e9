/*
 * Holds one process-wide pointer, null until registration; a later registration replaces the
 * earlier one, and nothing here deletes either.
 */
#include "docwindow/ui/transferservices.h"

namespace {

TDocumentTransferServices*& Registered() {
  static TDocumentTransferServices* services = nullptr;
  return services;
}

}  // namespace

void RegisterDocumentTransferServices(TDocumentTransferServices* Services) {
  Registered() = Services;
}

TDocumentTransferServices* DocumentTransferServices() {
  return Registered();
}
