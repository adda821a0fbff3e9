/*
 * One holder, built at first use, keeps the registered stream forms; each registration replaces
 * both together.
 */
#include "plugins/entrystreams.h"

#include <utility>

namespace {

TPluginEntryStreams& Registered() {
  static TPluginEntryStreams streams;
  return streams;
}

}  // namespace

void RegisterPluginEntryStreams(TPluginEntryStreams Streams) {
  Registered() = std::move(Streams);
}

const TPluginEntryStreams& PluginEntryStreams() {
  return Registered();
}
