#pragma once
// The head of a structure stored in the current record form, read from its bytes without
// decoding the molecule: the readers that take keys, codes or numbers straight from stored
// records share it.

#include <cstdint>

#include "molecule/molrecord.h"
#include "molecule/simplemolecule.h"

struct TStoredStructureHead {
  uint16_t Word = 0;             // the version word, the query mark in its top bit
  const uint8_t* Key = nullptr;  // the InChIKey, then the weight and five screen words
  uint16_t Codes = 0;            // the fragment codes' count
  const uint8_t* CodeBytes = nullptr;
  const uint8_t* After = nullptr;  // the first byte after the fragment codes
  int Version() const { return Word & ~QueryMark; }
};

// Reads the head from At (not beyond End): false when the bytes end inside it or the form is one
// before InChIKeys. An empty structure (version 0) ends after its version word.
inline bool ReadStoredStructureHead(const uint8_t* At, const uint8_t* End, TStoredStructureHead& Head) {
  const auto word = [](const uint8_t* P) { return static_cast<uint16_t>(P[0] | P[1] << 8); };
  Head = {};
  if (End - At < 2) return false;
  Head.Word = word(At);
  At += 2;
  if (Head.Version() == 0) {
    Head.After = At;
    return true;
  }
  if (Head.Version() < dvInChIKey) return false;
  // The InChIKey, the weight and five screen words, the fragment keys, then the fragment codes.
  Head.Key = At;
  if (End - At < InChIKeyLength + 4 + 5 * 4 + 2) return false;
  At += InChIKeyLength + 4 + 5 * 4;
  const uint16_t keys = word(At);
  At += 2;
  if (End - At < int64_t{keys} * InChIKeyLength + 2) return false;
  At += size_t{keys} * InChIKeyLength;
  Head.Codes = word(At);
  At += 2;
  if (End - At < int64_t{Head.Codes} * FragmentCodeSize) return false;
  Head.CodeBytes = At;
  Head.After = At + size_t{Head.Codes} * FragmentCodeSize;
  return true;
}
