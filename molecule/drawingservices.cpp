/*
 * Holds one program-wide set of services that each registration replaces; reading it throws until
 * the first registration, which must therefore come before any use.
 */
#include "molecule/drawingservices.h"

#include <utility>

#include "platform/rtl/exception.h"

namespace {
TDrawingServices& Slot() {
  static TDrawingServices services;
  return services;
}
bool registered = false;
}  // namespace

void RegisterDrawingServices(TDrawingServices services) {
  Slot() = std::move(services);
  registered = true;
}

const TDrawingServices& DrawingServices() {
  if (!registered) throw Exception("Drawing services are not registered");
  return Slot();
}
