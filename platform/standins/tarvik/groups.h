#pragma once
// The abbreviation groups of the library and their structures.

#include <cstdint>
#include <string>
#include <vector>

namespace tarvik {

// Atom and bond records as the program exchanges them (120 and 16 bytes, fixed layout).
struct AtomRecord {
  uint8_t NA, NV;
  int8_t NC, IZ;
  float RX, RY, RZ;
  uint8_t RL, NB, CurrValence, Special;
  uint16_t AC[20];
  uint8_t AStereo;
  uint16_t AEnumerator, FragIndex;
  uint8_t ANum[11];
  uint32_t AFColor, ABColor;
  uint8_t AList[30];
  uint16_t GroupID;
};
static_assert(sizeof(AtomRecord) == 120);

struct BondRecord {
  uint8_t TB;
  uint16_t AT[2];
  uint8_t DB, BStereo, Special;
  uint16_t BEnumerator;
  uint32_t BColor;
};
static_assert(sizeof(BondRecord) == 16);

constexpr int MaxGroupAtoms = 50;
constexpr int MaxGroupBonds = 80;

struct Group {
  std::string Name;               // form 0: reads from the attachment atom outwards ("COOH")
  std::string Reversed;           // form 1: reads towards the attachment atom ("HOOC"); may equal Name
  std::vector<AtomRecord> Atoms;  // the last atom is the attachment atom
  std::vector<BondRecord> Bonds;  // atom numbers from 1 within the group
  uint8_t Composition[255];       // byte k: atoms of element code k + 1, hydrogens included
  double Weight;
};

// The groups, index 1 .. size() (entry 0 unused).
const std::vector<Group>& Groups();

}  // namespace tarvik
