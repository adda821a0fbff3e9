#pragma once
// The atom and bond records of a molecule. Their layout is fixed (120 and 16 bytes): whole records
// are exchanged with the abbreviation-group library and copied by value between tables.

#include <cstddef>
#include <cstdint>

#include "molecule/shortstring.h"

// Query flags of an atom (TSingleAtom::Special).
constexpr uint8_t asExactSubstitution = 1;
constexpr uint8_t asAtomList = 8;
constexpr uint8_t asNegatedList = 16;
constexpr uint8_t asUnsaturated = 32;
constexpr uint8_t asSaturated = 64;

// Element codes with a fixed meaning.
constexpr int naDeuterium = 135;
constexpr int naTritium = 136;
constexpr int naGroup = 139;    // abbreviation group; GroupID names it in the group library
constexpr int naSkipped = 255;  // an atom the gross formula leaves out
constexpr int naMetal = 211;    // query "M"
constexpr int naHalogen = 212;  // query "X"
constexpr int naAnyAtom = 213;  // query "A"
constexpr int naHetero = 214;   // query "Q"

constexpr uint32_t clDefaultColor = 0xFFFFFFFFu;

struct TSingleAtom {
  uint8_t NA;           // element code
  uint8_t NV;           // valence, 0..8
  int8_t NC;            // formal charge, -7..+8
  int8_t IZ;            // isotope: mass number minus average mass; -128 = mass set to 0
  float RX, RY, RZ;     // coordinates, RY growing downwards as on the screen
  uint8_t RL;           // bits 0-1 radical, bit 2 attachment point (RC)
  uint8_t NB;           // neighbours listed in AC, at most 20
  uint8_t CurrValence;  // sum of bond orders (+ polymer-bracket crossings)
  uint8_t Special;      // query flags (as...)
  uint16_t AC[20];      // neighbour atom numbers; AC[k-1] is the k-th neighbour
  uint8_t AStereo;      // 1 R, 2 S, 0 none
  uint16_t AEnumerator;
  uint16_t FragIndex;
  TShortString<10> ANum;
  uint32_t AFColor;   // clDefaultColor: default colour
  uint32_t ABColor;   // clDefaultColor: none
  uint8_t AList[30];  // element codes of an atom list, ended by the first 0
  uint16_t GroupID;   // for code 139: the group's index in the group library
};

static_assert(sizeof(TSingleAtom) == 120);
static_assert(offsetof(TSingleAtom, RX) == 4);
static_assert(offsetof(TSingleAtom, RL) == 16);
static_assert(offsetof(TSingleAtom, AC) == 20);
static_assert(offsetof(TSingleAtom, AStereo) == 60);
static_assert(offsetof(TSingleAtom, AEnumerator) == 62);
static_assert(offsetof(TSingleAtom, FragIndex) == 64);
static_assert(offsetof(TSingleAtom, ANum) == 66);
static_assert(offsetof(TSingleAtom, AFColor) == 80);
static_assert(offsetof(TSingleAtom, ABColor) == 84);
static_assert(offsetof(TSingleAtom, AList) == 88);
static_assert(offsetof(TSingleAtom, GroupID) == 118);

struct TSingleBond {
  uint8_t TB;            // bond type 1..11
  uint16_t AT[2];        // first and second atom; a wedge starts at the first
  uint8_t DB;            // ring code: 0 chain, 2/3 aromatic 5/6 ring, else smallest ring size + 1
  uint8_t BStereo;       // 1 E, 2 Z, 3 open, 0 none
  uint8_t Special;       // query code 0..6
  uint16_t BEnumerator;  // 0xFFFF on a query bond: matched as aromatic
  uint32_t BColor;
};

static_assert(sizeof(TSingleBond) == 16);
static_assert(offsetof(TSingleBond, AT) == 2);
static_assert(offsetof(TSingleBond, DB) == 6);
static_assert(offsetof(TSingleBond, BStereo) == 7);
static_assert(offsetof(TSingleBond, Special) == 8);
static_assert(offsetof(TSingleBond, BEnumerator) == 10);
static_assert(offsetof(TSingleBond, BColor) == 12);
