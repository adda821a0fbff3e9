/*
 * Keeps the one factory in a function-local static that is built on first use, so registering
 * works even during static initialisation.
 */
#include "plugins/zarnobject.h"

#include <utility>

namespace {

TZarnObjectFactoryProc& InstalledFactory() {
  static TZarnObjectFactoryProc factory;
  return factory;
}

}  // namespace

void RegisterZarnObjectFactory(TZarnObjectFactoryProc Factory) {
  InstalledFactory() = std::move(Factory);
}

Variant NewZarnObject() {
  const TZarnObjectFactoryProc& factory = InstalledFactory();
  return factory ? factory() : Variant();
}
