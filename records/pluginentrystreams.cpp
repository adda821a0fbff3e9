/*
 * Gives the plug-in host two functions that turn a field value into bytes, one through the entry's
 * own SaveToStream and one for its molecule alone. Both write to a memory stream and hand the
 * result over as a byte string, leaving Bytes untouched when they return false.
 */
#include "records/pluginentrystreams.h"

#include "platform/rtl/streams.h"
#include "plugins/entrystreams.h"
#include "records/singleentry.h"

namespace {

// Built with an explicit length, so zero bytes inside the stream are kept.
AnsiString StreamBytes(TMemoryStream& Stream) {
  return AnsiString(static_cast<const char*>(Stream.Memory()), static_cast<size_t>(Stream.Size()));
}

}  // namespace

void RegisterEntryStreamsForPlugins() {
  RegisterPluginEntryStreams(TPluginEntryStreams{[](TSingleEntry& Entry, AnsiString& Bytes) {
                                                   TMemoryStream stream;
                                                   if (Entry.SaveToStream(stream) < 0) return false;
                                                   Bytes = StreamBytes(stream);
                                                   return true;
                                                 },
                                                 [](TSingleEntry& Entry, AnsiString& Bytes) {
                                                   // Only a single value has one FMolecule to write;
                                                   // arrays are refused.
                                                   if (Entry.IsArrayValue() || !Entry.FMolecule) return false;
                                                   TMemoryStream stream;
                                                   Entry.FMolecule->SaveToStreamEx(stream);
                                                   Bytes = StreamBytes(stream);
                                                   return true;
                                                 }});
}
