#pragma once
// The stream forms of field values that plug-in pictures are drawn from. Field values belong to a
// higher subsystem, which registers these at start-up (the program's and each test's main).

#include <functional>

#include "platform/rtl/types.h"

class TSingleEntry;

struct TPluginEntryStreams {
  // The value in its stored stream form; false when it cannot be written.
  std::function<bool(TSingleEntry& Entry, AnsiString& Bytes)> ValueStream;
  // The molecule of a structure value in its stream form; false when the value holds none (array
  // fields, no molecule) or it cannot be written.
  std::function<bool(TSingleEntry& Entry, AnsiString& Bytes)> StructureStream;
};

// Installs the forms (empty ones: none).
void RegisterPluginEntryStreams(TPluginEntryStreams Streams);
const TPluginEntryStreams& PluginEntryStreams();
