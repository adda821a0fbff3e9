#include "schema/listservices.h"

#include <utility>

namespace {

TListDialogServices& Services() {
  static TListDialogServices services;
  return services;
}

}  // namespace

void RegisterListDialogServices(TListDialogServices services) {
  Services() = std::move(services);
}

const TListDialogServices& ListDialogServices() {
  return Services();
}
