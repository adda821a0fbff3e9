#pragma once
// The CAS lookup library's answer as both of its readers take it: a flag byte (non-zero: the CAS
// number is confirmed), the compound name and the CAS number each after a 16-bit length
// (little-endian), then one molecule record.

#include <cstddef>
#include <cstdint>

#include "platform/rtl/types.h"

class TSimpleMolecule;

// The size of the buffer every lookup hands the library.
constexpr int32_t CASAnswerBufferSize = 65500;

struct TCASAnswer {
  bool Confirmed = false;
  AnsiString Name;
  AnsiString CAS;
};

// Reads the answer in the Size bytes at Buffer into Answer and Molecule (a fresh one). False when a
// length or the record runs past the buffer or the record does not read; nothing outside the
// buffer is read, and Answer may then be half filled.
bool ReadCASAnswer(const uint8_t* Buffer, size_t Size, TCASAnswer& Answer, TSimpleMolecule& Molecule);
