#pragma once
// The screen dictionary: small query structures, each deciding one screen key (the key holds for a
// molecule in which its structure occurs). The program carries it built in, as one stream:
//   magic 0x95005D65 (32-bit), version (32-bit, not compared), then entries to the end: one
//   molecule in the model's raw form and, when it has atoms, the key (32-bit signed) and a
//   structure-only flag (1 byte; such entries are not tried for queries).

#include <cstdint>
#include <memory>
#include <vector>

class TSimpleMolecule;
class TStream;

constexpr uint32_t ScreenDictionaryMagic = 0x95005D65u;

struct TScreenDictionaryRecord {
  std::unique_ptr<TSimpleMolecule> Structure;
  int32_t Key = 0;
  bool StructureOnly = false;
};

// The built-in stream, decoded from its hexadecimal texts.
std::vector<uint8_t> DecodeBuiltinScreenStream();

// Reads the entries of a dictionary stream from its position to its end. A wrong magic, or an
// entry that does not fit in what remains, raises EInOutError "Bad stream format".
std::vector<TScreenDictionaryRecord> ReadScreenDictionary(TStream& Stream);
