// A CAS lookup library that damages its answers for some numbers and hands the others to the real
// library: a name longer than the buffer (caffeine), a CAS text longer than the buffer (aspirin),
// a record cut by the buffer's end (acetone), a record with a corrupted count (benzene), and an
// unconfirmed answer of garbage (toluene).

#include <dlfcn.h>

#include <cstdint>
#include <cstring>
#include <string>

#define NUMOREL_EXPORT extern "C" __attribute__((visibility("default")))

// Built with ZARN_WITHOUT_EXPORT it is a library without the export.
#ifndef ZARN_WITHOUT_EXPORT
namespace {

using CASPresentFn = bool (*)(char*, int32_t);

CASPresentFn Real() {
  static void* handle = dlopen(ZARN_REAL_NUMOREL, RTLD_NOW | RTLD_LOCAL);
  return handle ? reinterpret_cast<CASPresentFn>(dlsym(handle, "CASPresent")) : nullptr;
}

void PutLength(char* At, size_t Length) {
  At[0] = static_cast<char>(Length & 0xFF);
  At[1] = static_cast<char>(Length >> 8);
}

}  // namespace

NUMOREL_EXPORT bool CASPresent(char* Buffer, int32_t Size) {
  const std::string query(Buffer);
  if (query == "58-08-2") {
    PutLength(Buffer + 1, 0xFFFF);
    return true;
  }
  if (query == "50-78-2") {
    std::memset(Buffer, 0, static_cast<size_t>(Size));
    PutLength(Buffer + 1, 4);
    std::memcpy(Buffer + 3, "Name", 4);
    PutLength(Buffer + 7, 0xFFFF);
    return true;
  }
  if (query == "67-64-1" || query == "71-43-2") {
    if (!Real()(Buffer, Size)) return false;
    const auto* b = reinterpret_cast<const uint8_t*>(Buffer);
    const size_t nameLength = b[1] | size_t{b[2]} << 8;
    const size_t casLength = b[3 + nameLength] | size_t{b[4 + nameLength]} << 8;
    const size_t record = 5 + nameLength + casLength;
    if (query == "71-43-2") {
      // Every byte of the record after its version word becomes 0xFF: counts far past the buffer.
      std::memset(Buffer + record + 2, 0xFF, static_cast<size_t>(Size) - record - 2);
      return true;
    }
    // The record moves to the buffer's end with only its first 12 bytes left inside.
    const size_t longName = static_cast<size_t>(Size) - 12 - 5 - casLength;
    std::string cas(Buffer + 5 + nameLength, casLength), head(Buffer + record, 12);
    std::memset(Buffer + 3, 'x', longName);
    PutLength(Buffer + 1, longName);
    PutLength(Buffer + 3 + longName, casLength);
    std::memcpy(Buffer + 5 + longName, cas.data(), casLength);
    std::memcpy(Buffer + Size - 12, head.data(), 12);
    return true;
  }
  if (query == "108-88-3") {
    for (int32_t i = 0; i < Size; ++i) Buffer[i] = static_cast<char>((i * 7 + 3) & 0xFF);
    Buffer[0] = 0;
    return true;
  }
  return Real() && Real()(Buffer, Size);
}
#endif
