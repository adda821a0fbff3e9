#pragma once
// Guards reads of stored data: a count or length read from a stream must fit what remains.

#include <cstdint>

#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"

// Raises EReadError when fewer than `bytes` bytes remain after the stream's position.
inline void RequireRemaining(TStream& stream, uint64_t bytes) {
  int64_t remaining = stream.Size() - stream.Position();
  if (remaining < 0 || bytes > static_cast<uint64_t>(remaining)) throw EReadError("Stream read error");
}
