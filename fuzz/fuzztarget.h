#pragma once
// A fuzz target is one function of an input's bytes that feeds them to one reader of outside data.
// Built with -DZARN_FUZZ=ON (clang), every target file becomes a libFuzzer program of its own; in
// the test build all targets register with the seed test, which feeds each its seed files and the
// inputs that once made it fail.

#include <cstddef>
#include <cstdint>
#include <string>

using TFuzzEntry = int (*)(const uint8_t* data, size_t size);

struct TFuzzTargetRegistration {
  TFuzzTargetRegistration(const char* name, TFuzzEntry entry);
};

// What every target needs before its first input: the string table, a headless GUI application
// (fonts, pictures) and the drawing layer's services.
void InitFuzzing();

// A scratch file of this process holding the bytes, for readers that read files.
std::string FuzzScratchFile(const uint8_t* data, size_t size, const char* extension);

#ifdef ZARN_FUZZ_MAIN
#define ZARN_FUZZ_TARGET(name) extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
#else
#define ZARN_FUZZ_TARGET(name)                                                           \
  static int FuzzEntry_##name(const uint8_t* data, size_t size);                         \
  static const TFuzzTargetRegistration fuzzRegistration_##name(#name, FuzzEntry_##name); \
  static int FuzzEntry_##name(const uint8_t* data, size_t size)
#endif
