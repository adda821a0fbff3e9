/*
 * Builds small molecules that between them fill the different kinds of field a record can carry,
 * and lists their builders by name so that a test can loop over them. A builder first lays down
 * atoms and bonds with Fill, then edits them by their 1-based numbers, so the edits depend on the
 * order in the Fill lists. Identity fields are written directly through a derived class, with
 * nothing computed from the structure. Every call of a builder gives a new molecule owned by the
 * caller.
 */
#pragma once
// Fixture molecules for the record tests, and access to the identity fields that only the record
// readers and writers (and the key computations) set.

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"
#include "molecule/tests/molbuilder.h"

class RecordMolecule : public TSimpleMolecule {
 public:
  // Copies exactly InChIKeyLength bytes and adds no terminator, so the argument must be at least
  // that long; Key() passes the length explicitly for the same reason.
  void SetKey(const char* key) { std::memcpy(fInchiKey, key, InChIKeyLength); }
  AnsiString Key() const { return AnsiString(fInchiKey, InChIKeyLength); }
  // Joins the keys without a separator, so they can be told apart only by a fixed length: three
  // keys of 27 characters give 81 characters and a count of 3. A second call replaces the first
  // set.
  void SetFragmentKeys(const std::vector<std::string>& keys) {
    fnFrag = static_cast<uint16_t>(keys.size());
    fFragments.clear();
    for (const auto& k : keys) fFragments += k;
  }
  TVirtArray& StrCodes() { return *FStrCodes; }
  uint16_t VersionWord() const { return FDataVersionInt; }
  uint8_t BiradNo() const { return FBiradNo; }
};

// Edits a local copy, so the change reaches the molecule only through SetData. The plain function
// pointer accepts only lambdas that capture nothing.
inline void SetAtom(TSimpleMolecule& m, uint32_t i, void (*edit)(TSingleAtom&)) {
  TSingleAtom a = m.FAtom->Data(i);
  edit(a);
  m.FAtom->SetData(i, a);
}

struct RecordFixture {
  const char* Name;
  // A function pointer rather than a built molecule: the fixtures vector copies its entries from
  // an initializer list, which a unique_ptr would not allow.
  std::unique_ptr<RecordMolecule> (*Make)();
};

// Ethanol-like chain with a double bond and a wedge.
inline std::unique_ptr<RecordMolecule> MakePlain() {
  auto m = std::make_unique<RecordMolecule>();
  Fill(*m, {{6, 4, 0, 0}, {6, 4, 1.299f, 0.75f}, {8, 2, 2.598f, 0}, {7, 3, 1.299f, 2.25f}},
       {{1, 2, 1}, {2, 3, 2}, {2, 4, btWedgeUp}});
  m->SetChiral(1);
  m->SetMolWeight(75.07f);
  m->SetUnC1(0x12345678);
  m->SetUnC2(-2);
  return m;
}

// Atom list, negated list, query atom flags, query bond types and flags.
inline std::unique_ptr<RecordMolecule> MakeQuery() {
  auto m = std::make_unique<RecordMolecule>();
  Fill(*m, {{6, 4, 0, 0}, {213, 4, 1, 0}, {7, 3, 2, 0.5f}, {8, 2, 3, 0}, {6, 4, 1, -1}},
       {{1, 2, btAromatic},
        {2, 3, btSingleOrDouble},
        {3, 4, btAny},
        {4, 5, btDoubleOrAromatic},
        {5, 1, btSingleOrAromatic}});
  SetAtom(*m, 2, [](TSingleAtom& a) {
    a.Special = asAtomList;
    a.AList[0] = 7;
    a.AList[1] = 8;
    a.AList[2] = 16;
  });
  SetAtom(*m, 3, [](TSingleAtom& a) { a.Special = asExactSubstitution | asUnsaturated; });
  SetAtom(*m, 4, [](TSingleAtom& a) {
    a.Special = asNegatedList;
    // Writes entries 0 to 29 with the values 1 to 30, a much longer list than the three entries of
    // atom 2.
    for (int k = 0; k < 30; ++k) a.AList[k] = static_cast<uint8_t>(k + 1);
  });
  m->FBond->SetSpecial(3, 4);
  return m;
}

// Charges, isotopes, radicals, a biradical, an attachment point and stereo descriptors.
inline std::unique_ptr<RecordMolecule> MakeCharged() {
  auto m = std::make_unique<RecordMolecule>();
  Fill(*m, {{7, 4, -1, 0}, {8, 2, 0, 0.5f}, {6, 4, 1, 0}, {6, 4, 2, 1}, {17, 1, 3, 1}, {135, 1, 4, 0}},
       {{1, 2}, {1, 3}, {3, 4}, {4, 5}, {5, 6}});
  m->FAtom->SetNC(1, 1);
  m->FAtom->SetNC(2, -1);
  m->FAtom->SetIZ(3, 1);
  m->FAtom->SetRL(3, 2);
  m->FAtom->SetRL(4, 1);
  m->FAtom->SetRC(4, true);
  m->FAtom->SetAStereo(4, 2);
  // -128 is the lowest value of a signed byte; with 1 and -1 on other atoms, both signs occur.
  m->FAtom->SetIZ(5, -128);
  m->FAtom->SetIZ(6, -1);
  m->FBond->SetBStereo(3, 1);
  m->FBond->SetDB(3, 6);
  return m;
}

// Two abbreviation-group atoms on a ring fragment.
inline std::unique_ptr<RecordMolecule> MakeGroups() {
  auto m = std::make_unique<RecordMolecule>();
  Fill(*m, {{6, 4, 0, 0}, {naGroup, 1, 1, 0}, {6, 4, 0, 1}, {naGroup, 1, -1, 1}}, {{1, 2}, {1, 3}, {3, 4}});
  SetAtom(*m, 2, [](TSingleAtom& a) { a.GroupID = 17; });
  SetAtom(*m, 4, [](TSingleAtom& a) {
    // Has the top bit of 16 set: 33059 unsigned, but -32477 if read as a signed 16-bit number.
    a.GroupID = 0x8123;
    a.NC = 1;
  });
  return m;
}

// A polymer bracket and a second bracket.
inline std::unique_ptr<RecordMolecule> MakeBrackets() {
  auto m = std::make_unique<RecordMolecule>();
  Fill(*m, {{6, 4, 0, 0}, {6, 4, 1, 0}, {6, 4, 2, 0}, {8, 2, 3, 0}}, {{1, 2}, {2, 3}, {3, 4}});
  m->FBrackets->ReDim(2);
  for (uint32_t k = 1; k <= 2; ++k) {
    TSingleBracket br{};
    TBracketArray::BracketZero(br);
    br.BTYPE = static_cast<uint8_t>(k == 1 ? 1 : 5);
    br.UTYPE = static_cast<uint8_t>(k);
    // 301 and 302 do not fit in one byte, so both bytes of the number matter.
    br.GroupNo = static_cast<uint16_t>(300 + k);
    br.BOND1[0] = 1;
    br.BOND1[1] = 2;
    br.BOND2[0] = 3;
    br.BOND2[1] = static_cast<uint16_t>(3 + k - 1);
    m->FBrackets->SetData(k, br);
  }
  return m;
}

// Every identity field: codes, key, weight, screens, structure codes, fragment keys and codes.
inline std::unique_ptr<RecordMolecule> MakeKeys() {
  auto m = std::make_unique<RecordMolecule>();
  Fill(*m, {{6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2}});
  m->SetUnC1(-123456789);
  m->SetUnC2(987654321);
  m->SetMolWeight(30.026f);
  // Gives each word its own value with the top bit set, from 0x81010101 for k = 1 to 0x85050505
  // for k = 5.
  for (int k = 1; k <= 5; ++k) m->SetScreens(k, 0x01010101u * static_cast<uint32_t>(k) + 0x80000000u);
  m->SetKey("WSFSSNUMVMOOMR-UHFFFAOYSA-N");
  m->SetFragmentKeys(
      {"AAAAAAAAAAAAAA-BBBBBBBBBB-C", "DDDDDDDDDDDDDD-EEEEEEEEEE-F", "GGGGGGGGGGGGGG-HHHHHHHHHH-I"});
  m->StrCodes().ReDim(2);
  // Fills the two entries as raw bytes, 0xA0 to 0xB9. The bound of 26 goes with ReDim(2), so
  // change them together; the same holds for 24 and ReDim(3) below.
  for (uint32_t i = 0; i < 26; ++i) m->StrCodes().Memory()[i] = static_cast<uint8_t>(0xA0 + i);
  m->FragmentCodeList()->ReDim(3);
  for (uint32_t i = 0; i < 24; ++i) m->FragmentCodeList()->Memory()[i] = static_cast<uint8_t>(i * 7);
  return m;
}

inline const std::vector<RecordFixture>& RecordFixtures() {
  // Built once, on the first call, so the returned reference stays valid between tests. It holds
  // only names and functions, so tests share no molecule.
  static const std::vector<RecordFixture> fixtures = {
      {"plain", MakePlain},   {"query", MakeQuery},       {"charged", MakeCharged},
      {"groups", MakeGroups}, {"brackets", MakeBrackets}, {"keys", MakeKeys},
  };
  return fixtures;
}
