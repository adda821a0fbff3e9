/*
 * Guards one process-wide text with a mutex; the getter copies it under the lock, so readers never
 * see a half-written value.
 */
#include "core/fielddelimiter.h"

#include <mutex>

namespace {

std::mutex& DelimiterLock() {
  static std::mutex lock;
  return lock;
}

AnsiString& Delimiter() {
  static AnsiString value;
  return value;
}

}  // namespace

AnsiString FieldDelimiter() {
  std::lock_guard guard(DelimiterLock());
  return Delimiter();
}

void SetFieldDelimiter(const AnsiString& Value) {
  std::lock_guard guard(DelimiterLock());
  Delimiter() = Value;
}
