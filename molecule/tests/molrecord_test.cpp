// The molecule record: byte layout, packing and clamps, versions, limits, golden files of every
// data version in both directions, and damaged input.

#include "molecule/molrecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "molecule/tests/recordfixtures.h"
#include "platform/rtl/streams.h"

namespace {

// The version is set on the molecule itself and stays there after the call, so later calls on the
// same molecule see it. The returned length must agree with the size of the block.
std::vector<uint8_t> RecordEx(TSimpleMolecule& m, int version) {
  m.SetDataVersion(static_cast<uint16_t>(version));
  std::vector<uint8_t> block;
  const int length = m.CreateMolecularRecordEx(block);
  EXPECT_EQ(length, static_cast<int>(block.size()));
  return block;
}

// Takes no version argument, but the molecule's current version still matters: it decides whether
// group atoms can be written.
std::vector<uint8_t> RecordOld(TSimpleMolecule& m) {
  std::vector<uint8_t> block;
  const int length = m.CreateMolecularRecord(block);
  EXPECT_EQ(length, static_cast<int>(block.size()));
  return block;
}

// Copies by range and not as a C string, because records are full of zero bytes that would
// otherwise end the text early.
AnsiString Str(const std::vector<uint8_t>& bytes) {
  return AnsiString(bytes.begin(), bytes.end());
}

// Returns what the reader reports as the length read. With connect off, neither the connections
// nor the formula are worked out, so the stored weight stays and bonds to missing atoms do not
// empty the molecule. Errors from the reader pass through to the test.
int ReadEx(TSimpleMolecule& m, const std::vector<uint8_t>& bytes, bool open = true, bool connect = true) {
  TStringStream s(Str(bytes));
  return m.LoadFromStreamEx(s, open, connect);
}

// Reads a low byte followed by a high byte: 0x09, 0x04 gives 0x0409, or 1033. The caller must make
// sure that at + 1 lies inside the record.
uint16_t Word(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
}

TEST(MoleculeRecord, EmptyMoleculeIsTwoZeroBytesInBothForms) {
  RecordMolecule m;
  EXPECT_EQ(RecordEx(m, 1033), (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(RecordOld(m), (std::vector<uint8_t>{0, 0}));
  auto full = MakePlain();
  // The target already holds atoms, so this also shows that a zero word empties it and does not
  // leave the old structure in place.
  EXPECT_EQ(ReadEx(*full, {0, 0}), 2);
  EXPECT_EQ(full->FAtom->NAtoms(), 0u);
  full = MakePlain();
  TStringStream s(Str(std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(full->LoadFromStream(s, true, true), 2);
  EXPECT_EQ(full->FAtom->NAtoms(), 0u);
}

// The whole layout of a small record of the current version, byte by byte.
TEST(MoleculeRecord, LayoutOfVersion1033) {
  RecordMolecule m;
  Fill(m, {{6, 4, 3, -6}, {8, 2, 1, 2}}, {{1, 2, btDouble}});
  m.SetMolWeight(1.0f);
  m.SetKey("ABCDEFGHIJKLMN-OPQRSTUVWX-Y");
  m.SetScreens(1, 0x11223344u);
  m.SetChiral(1);
  const std::vector<uint8_t> r = RecordEx(m, 1033);
  std::vector<uint8_t> expected = {0x09, 0x04};
  for (char c : std::string("ABCDEFGHIJKLMN-OPQRSTUVWX-Y")) expected.push_back(static_cast<uint8_t>(c));
  // The weight 1.0f is 0x3F800000 and the first screen 0x11223344, both stored low byte first.
  for (uint8_t b : {0x00, 0x00, 0x80, 0x3F, 0x44, 0x33, 0x22, 0x11}) expected.push_back(b);
  expected.insert(expected.end(), 16, 0);  // screens 2..5
  for (uint8_t b : {0, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0})
    expected.push_back(b);  // keys, codes, counts, chiral, header
  // Atom word: charge 0 -> 7 << 1, valence 4 << 5, isotope 0 -> 15 << 10.
  const uint16_t c = 7 << 1 | 4 << 5 | 15 << 10;
  const uint16_t o = 7 << 1 | 2 << 5 | 15 << 10;
  // The largest coordinate, 6 in absolute value, is stretched to 32000. So 3 becomes 16000
  // (0x3E80) and -6 becomes -32000 (0x8300); for the second atom 1 becomes 5333 and 2 becomes
  // 10667. The element code closes the seven bytes of an atom.
  for (int v : {c & 0xFF, c >> 8, 0x80, 0x3E, 0x00, 0x83, 6})
    expected.push_back(static_cast<uint8_t>(v));  // 16000, -32000
  for (int v : {o & 0xFF, o >> 8, 0xD5, 0x14, 0xAB, 0x29, 8})
    expected.push_back(static_cast<uint8_t>(v));  // 5333, 10667
  // Ten bits hold each atom number, and the type code, here 2 for a double bond, starts at bit 20.
  const uint32_t bond = 1 | 2 << 10 | 2 << 20;
  for (int k = 0; k < 4; ++k) expected.push_back(static_cast<uint8_t>(bond >> (8 * k)));
  ASSERT_EQ(r.size(), expected.size());
  for (size_t k = 0; k < r.size(); ++k) EXPECT_EQ(r[k], expected[k]) << "byte " << k;

  RecordMolecule back;
  EXPECT_EQ(ReadEx(back, r), static_cast<int>(r.size()));
  // The reader divides the stored numbers by 2000, so the original scale is lost: 16000 gives 8
  // and -32000 gives -16. The largest coordinate comes back as 16 whatever it was before.
  EXPECT_FLOAT_EQ(back.FAtom->RX(1), 8.0f);
  EXPECT_FLOAT_EQ(back.FAtom->RY(1), -16.0f);
  EXPECT_FLOAT_EQ(back.FAtom->RX(2), 2.6665f);
  EXPECT_FLOAT_EQ(back.FAtom->RY(2), 5.3335f);
  EXPECT_EQ(back.FAtom->RZ(1), 0.0f);
  EXPECT_EQ(back.Key(), "ABCDEFGHIJKLMN-OPQRSTUVWX-Y");
  EXPECT_EQ(back.FAtom->NB(1), 1);  // connections rebuilt
}

TEST(MoleculeRecord, AllCoordinatesZeroStoreZero) {
  auto m = Make({{6, 4}, {6, 4}}, {{1, 2}});
  const auto r = RecordEx(*m, 1033);
  // Counted back from the end: one bond of 4 bytes and two atoms of 7. The coordinate words follow
  // the 2-byte atom word. With a largest value of 0 there is nothing to scale by, so the stored
  // words must be plain zeros.
  const size_t atoms = r.size() - 4 - 14;
  EXPECT_EQ(Word(r, atoms + 2), 0);
  EXPECT_EQ(Word(r, atoms + 4), 0);
}

TEST(MoleculeRecord, QueryMarkAndBlocksFromVersion1028) {
  auto m = MakeQuery();
  EXPECT_TRUE(m->IsQuery());
  const auto r1027 = RecordEx(*m, 1027);
  EXPECT_EQ(Word(r1027, 0), 1027);
  const auto r1028 = RecordEx(*m, 1028);
  // 0x8404 is version 1028 with the query mark 0x8000. The 1027 word above carries no mark,
  // although the molecule is the same query.
  EXPECT_EQ(Word(r1028, 0), 0x8404);
  // The growth is 8 bytes for two screens, 2 for each of the five atoms (flags and list length), 3
  // and 30 list entries, and 2 for each of the five bonds.
  EXPECT_EQ(r1028.size(), r1027.size() + 8 + 5 * 2 + 3 + 30 + 5 * 2);

  RecordMolecule back;
  ReadEx(back, r1027);
  // A 1027 record has only the type code, so the first four bonds, whatever query type they had,
  // come back aromatic, and the atom flags are lost.
  for (uint32_t b = 1; b <= 4; ++b) EXPECT_EQ(back.FBond->TB(b), btAromatic) << b;
  EXPECT_EQ(back.FBond->TB(5), btSingleOrAromatic);
  EXPECT_EQ(back.FAtom->Special(2), 0);
  ReadEx(back, r1028);
  const uint8_t types[] = {btAromatic, btSingleOrDouble, btAny, btDoubleOrAromatic, btSingleOrAromatic};
  for (uint32_t b = 1; b <= 5; ++b) EXPECT_EQ(back.FBond->TB(b), types[b - 1]) << b;
  EXPECT_EQ(back.FBond->Special(3), 4);
  EXPECT_EQ(back.FAtom->Special(2), asAtomList);
  EXPECT_EQ(back.FAtom->Data(2).AList[2], 16);
  // The list of atom 2 has three entries; the places behind them are filled with zeros.
  EXPECT_EQ(back.FAtom->Data(2).AList[3], 0);
  EXPECT_EQ(back.FAtom->Data(4).AList[29], 30);
  EXPECT_EQ(back.FAtom->Special(3), asExactSubstitution | asUnsaturated);
}

// Without query flags a double-or-aromatic bond would come back aromatic; the writer keeps its
// type in the query blocks.
TEST(MoleculeRecord, BondTypesTheTypeCodeCannotKeepTravelInTheQueryBlocks) {
  auto m = Make({{6, 4}, {6, 4}, {6, 4}}, {{1, 2, btDoubleOrAromatic}, {2, 3, btWedgeEither}});
  // The molecule has no query flags, yet the word below carries the mark, because the writer sets
  // it for a bond type that the code would lose.
  EXPECT_FALSE(m->IsQuery());
  const auto r = RecordEx(*m, 1033);
  EXPECT_EQ(Word(r, 0), 0x8409);
  RecordMolecule back;
  ReadEx(back, r);
  EXPECT_EQ(back.FBond->TB(1), btDoubleOrAromatic);
  EXPECT_EQ(back.FBond->TB(2), btWedgeEither);
  // Without the blocks (1027) the type code decides.
  ReadEx(back, RecordEx(*m, 1027));
  EXPECT_EQ(back.FBond->TB(1), btAromatic);
  EXPECT_EQ(back.FBond->TB(2), btWedgeEither);
  // A plain wedge survives in the type code alone, so no blocks are written and the word stays
  // unmarked.
  auto plain = Make({{6, 4}, {6, 4}}, {{1, 2, btWedgeDown}});
  EXPECT_EQ(Word(RecordEx(*plain, 1033), 0), 1033);
}

// One change to a plain carbon, the version to write it in, and the values expected after reading
// it back. The edit is a plain function pointer, so its lambdas cannot capture anything.
struct AtomCase {
  const char* what;
  int version;
  void (*edit)(TSingleAtom&);
  int NC, NV, IZ, radical, AStereo;
};

TEST(MoleculeRecord, AtomFieldsAreClampedAsTheirBitFields) {
  // Charge 0 is stored as 7 in four bits, so -7 to 8 fits and 9 is held at 8; three bits of
  // valence stop at 7. From 1032 a mass shift of -20 is held at -15, while +20 comes back as -128,
  // the value used for mass 0; older versions keep both. Each row also checks the untouched
  // fields, so a value that spilled into its neighbour's bits would show.
  const AtomCase cases[] = {
      {"charge -7", 1033, [](TSingleAtom& a) { a.NC = -7; }, -7, 4, 0, 0, 0},
      {"charge +9", 1033, [](TSingleAtom& a) { a.NC = 9; }, 8, 4, 0, 0, 0},
      {"valence 8", 1033, [](TSingleAtom& a) { a.NV = 8; }, 0, 7, 0, 0, 0},
      {"stereo 3", 1033, [](TSingleAtom& a) { a.AStereo = 3; }, 0, 4, 0, 0, 3},
      {"mass 0, new", 1033, [](TSingleAtom& a) { a.IZ = -128; }, 0, 4, -128, 0, 0},
      {"mass 0, old", 1031, [](TSingleAtom& a) { a.IZ = -128; }, 0, 4, -128, 0, 0},
      {"+20, new", 1032, [](TSingleAtom& a) { a.IZ = 20; }, 0, 4, -128, 0, 0},
      {"+20, old", 1031, [](TSingleAtom& a) { a.IZ = 20; }, 0, 4, 20, 0, 0},
      {"-20, new", 1033, [](TSingleAtom& a) { a.IZ = -20; }, 0, 4, -15, 0, 0},
      {"-20, old", 1030, [](TSingleAtom& a) { a.IZ = -20; }, 0, 4, -20, 0, 0},
      {"monoradical", 1033, [](TSingleAtom& a) { a.RL = 1; }, 0, 4, 0, 1, 0},
      {"biradical, old", 1031, [](TSingleAtom& a) { a.RL = 2; }, 0, 4, 0, 1, 0},
      {"biradical, new", 1032, [](TSingleAtom& a) { a.RL = 2; }, 0, 4, 0, 2, 0},
  };
  for (const AtomCase& c : cases) {
    // Both molecules are new for each case, so no radical or isotope from the case before can make
    // a check pass.
    RecordMolecule m;
    Fill(m, {{6, 4}, {6, 4}}, {{1, 2}});
    SetAtom(m, 1, c.edit);
    RecordMolecule back;
    ReadEx(back, RecordEx(m, c.version));
    EXPECT_EQ(back.FAtom->NC(1), c.NC) << c.what;
    EXPECT_EQ(back.FAtom->NV(1), c.NV) << c.what;
    EXPECT_EQ(back.FAtom->IZ(1), c.IZ) << c.what;
    EXPECT_EQ(back.FAtom->RL(1), c.radical) << c.what;
    EXPECT_EQ(back.FAtom->AStereo(1), c.AStereo) << c.what;
  }
}

TEST(MoleculeRecord, OnlyTheFirstBiradicalBelow256Survives) {
  RecordMolecule m;
  std::vector<TSingleAtom> atoms(300);
  m.FAtom->ReDim(300);
  for (uint32_t i = 1; i <= 300; ++i) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    m.FAtom->SetData(i, a);
  }
  // Three biradicals are set, but the record has room for one. The writer picks the first, atom 5,
  // and remembers its number in BiradNo; atoms 7 and 300 are weakened to monoradicals.
  m.FAtom->SetRL(5, 2);
  m.FAtom->SetRL(7, 2);
  m.FAtom->SetRL(300, 2);
  RecordMolecule back;
  ReadEx(back, RecordEx(m, 1033), true, false);
  EXPECT_EQ(m.BiradNo(), 5);
  EXPECT_EQ(back.FAtom->RL(5), 2);
  EXPECT_EQ(back.FAtom->RL(7), 1);
  EXPECT_EQ(back.FAtom->RL(300), 1);
  // An older record has no biradical, whatever the reading molecule held before.
  ReadEx(back, RecordEx(m, 1031), true, false);
  EXPECT_EQ(back.FAtom->RL(5), 1);
}

TEST(MoleculeRecord, GroupAtomsKeepTheirGroupNumber) {
  auto m = MakeGroups();
  RecordMolecule back;
  ReadEx(back, RecordEx(*m, 1033));
  EXPECT_EQ(back.FAtom->NA(2), naGroup);
  EXPECT_EQ(back.FAtom->Data(2).GroupID, 17);
  // This number has the top bit of 16 set, so a shortened or signed group number would show here.
  // Charge, valence and isotope of a group atom read as 0.
  EXPECT_EQ(back.FAtom->Data(4).GroupID, 0x8123);
  EXPECT_EQ(back.FAtom->NC(4), 0);
  EXPECT_EQ(back.FAtom->NV(4), 0);
  EXPECT_EQ(back.FAtom->IZ(4), 0);
  // The old compact record keeps them too while the molecule's version has group numbers.
  back.MoleculeZero();
  TStringStream s(Str(RecordOld(*m)));
  back.LoadFromStream(s, true, false);
  EXPECT_EQ(back.FAtom->Data(4).GroupID, 0x8123);
}

TEST(MoleculeRecord, BondWordClampsAtomNumbersAndCodes) {
  RecordMolecule m;
  Fill(m, {{6, 4}, {6, 4}}, {});
  TSingleBond b{};
  TBondArray::BondZero(b);
  b.AT[0] = 1;
  // 1500 does not fit the ten bits of an atom number and is held at 1023, not wrapped round to
  // another atom. The bond is added after Fill, so no connection pass sees it before it is
  // written.
  b.AT[1] = 1500;
  b.DB = 200;
  b.BStereo = 2;
  m.FBond->Append(&b, 1);
  RecordMolecule back;
  // Read without connecting: atom 1023 does not exist here, and DefineConn would empty the
  // molecule before the bond could be checked.
  ReadEx(back, RecordEx(m, 1033), true, false);
  EXPECT_EQ(back.FBond->AT(1, 2), 1023);
  EXPECT_EQ(back.FBond->DB(1), 127);
  EXPECT_EQ(back.FBond->BStereo(1), 2);
}

TEST(MoleculeRecord, ProtectCodeMasksOnlyTheBondWords) {
  auto m = MakePlain();
  const auto clear = RecordEx(*m, 1033);
  m->SetProtectCode(0x0F0F0F0F);
  const auto masked = RecordEx(*m, 1033);
  ASSERT_EQ(clear.size(), masked.size());
  // The three bonds take the last 12 bytes. The bytes before them must be equal in both records,
  // so the mask leaves the header and the atoms alone.
  const size_t bonds = clear.size() - 12;
  EXPECT_TRUE(std::equal(clear.begin(), clear.begin() + static_cast<long>(bonds), masked.begin()));
  EXPECT_NE(clear, masked);

  RecordMolecule back;
  // The reader must be given the same code beforehand; with 0 it takes the masked words as they
  // are and gets other atom numbers. Connecting is off because such numbers may name atoms that do
  // not exist.
  back.SetProtectCode(0x0F0F0F0F);
  ReadEx(back, masked, true, false);
  EXPECT_EQ(back.FBond->TB(2), btDouble);
  EXPECT_EQ(back.FBond->AT(3, 2), 4);
  back.SetProtectCode(0);
  ReadEx(back, masked, true, false);
  EXPECT_NE(back.FBond->AT(1, 2), 2);
  // The old compact record is never masked.
  EXPECT_EQ(RecordOld(*m), ([&] {
              m->SetProtectCode(0);
              return RecordOld(*m);
            }()));
}

TEST(MoleculeRecord, KeyOrStructureCodesByVersion) {
  auto m = MakeKeys();
  RecordMolecule back;
  // Set before reading so that the test can tell a field the record lacks from one it clears. A
  // 1032 record carries UnC1, UnC2 and the structure codes but no key, so this key must outlive
  // the read.
  back.SetKey("PREVIOUSKEYPREVIOUSKEY-XX-Z");
  ReadEx(back, RecordEx(*m, 1032));
  EXPECT_EQ(back.Key(), "PREVIOUSKEYPREVIOUSKEY-XX-Z");
  EXPECT_EQ(back.UnC1(), -123456789);
  EXPECT_EQ(back.UnC2(), 987654321);
  EXPECT_EQ(back.StrCodes().MaxIndex(), 2u);
  EXPECT_EQ(back.StrCodes().Memory()[25], 0xA0 + 25);
  EXPECT_EQ(back.nFrag(), 0);

  ReadEx(back, RecordEx(*m, 1033));
  EXPECT_EQ(back.Key(), "WSFSSNUMVMOOMR-UHFFFAOYSA-N");
  EXPECT_EQ(back.UnC1(), -123456789);  // not in a 1033 record: kept
  ASSERT_EQ(back.nFrag(), 3);
  EXPECT_EQ(back.getFragCode(1), "DDDDDDDDDDDDDD-EEEEEEEEEE-F");
  // Fragment numbers start at 0, so with three keys 2 is the last; 3 and -1 give an empty string.
  EXPECT_EQ(back.getFragCode(3), "");
  EXPECT_EQ(back.getFragCode(-1), "");
  EXPECT_EQ(back.FragmentCodeList()->MaxIndex(), 3u);
  // Three codes of 8 bytes make 24, so this is the last byte of the list; checking it shows that
  // the whole list was read.
  EXPECT_EQ(back.FragmentCodeList()->Memory()[23], 23 * 7);
  EXPECT_EQ(back.Screens(5), m->Screens(5));
}

TEST(MoleculeRecord, ScreensByVersion) {
  auto m = MakeKeys();
  RecordMolecule back;
  // The sevens mark screens that a record does not reach. Version 1027 stores none, 1028 the first
  // two, and 1029 all five, each read into the same molecule.
  for (int k = 1; k <= 5; ++k) back.SetScreens(k, 7);
  ReadEx(back, RecordEx(*m, 1027));
  EXPECT_EQ(back.Screens(1), 7u);
  ReadEx(back, RecordEx(*m, 1028));
  EXPECT_EQ(back.Screens(2), m->Screens(2));
  EXPECT_EQ(back.Screens(3), 7u);
  ReadEx(back, RecordEx(*m, 1029));
  EXPECT_EQ(back.Screens(5), m->Screens(5));
}

TEST(MoleculeRecord, OldVersionWordsAreRefused) {
  RecordMolecule m;
  // The word is 5, neither the 0 of an empty molecule nor a version the reader knows.
  TStringStream s(Str(std::vector<uint8_t>{0x05, 0x00, 1, 2, 3}));
  try {
    m.LoadFromStreamEx(s, true, true);
    FAIL();
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Old structure format");
  }
  // The word is taken over before it is refused, so the molecule keeps 5 after the error. A caller
  // that catches the error must not count on the earlier version.
  EXPECT_EQ(m.VersionWord(), 5);
}

TEST(MoleculeRecord, VersionsAbove1033ReadAs1033) {
  auto m = MakeKeys();
  auto r = RecordEx(*m, 1033);
  // Only the low byte changes: 0x040B is 1035. The layout is still read as 1033, but the molecule
  // keeps the number it found.
  r[0] = 0x0B;  // 1035
  RecordMolecule back;
  EXPECT_EQ(ReadEx(back, r), static_cast<int>(r.size()));
  EXPECT_EQ(back.DataVersion(), 1035);
  EXPECT_EQ(back.getFragCode(2), "GGGGGGGGGGGGGG-HHHHHHHHHH-I");
}

// A molecule the record cannot hold is refused instead of being stored as another one.
TEST(MoleculeRecord, WriterRefusesWhatTheRecordCannotHold) {
  RecordMolecule big;
  big.FAtom->ReDim(MaxRecordAtoms + 1);
  std::vector<uint8_t> block;
  EXPECT_THROW(big.CreateMolecularRecordEx(block), EMoleculeRecordError);
  EXPECT_THROW(big.CreateMolecularRecord(block), EMoleculeRecordError);

  auto brackets = MakeBrackets();
  // One record version refuses 256 brackets. At 1031 the same molecule is written, without its
  // brackets, because the limit is checked only where they are stored.
  brackets->FBrackets->ReDim(256);
  EXPECT_THROW(brackets->CreateMolecularRecordEx(block), EMoleculeRecordError);
  brackets->SetDataVersion(1031);  // older records hold no brackets at all
  EXPECT_GT(brackets->CreateMolecularRecordEx(block), 0);

  auto groups = MakeGroups();
  // Versions before 1032 have no place for group numbers. The old form has no version of its own
  // and goes by the molecule's, so it refuses too.
  groups->SetDataVersion(1031);
  EXPECT_THROW(groups->CreateMolecularRecordEx(block), EMoleculeRecordError);
  EXPECT_THROW(groups->CreateMolecularRecord(block), EMoleculeRecordError);

  // Before 1032 the code 104 stands for deuterium, so a real element 104 would come back as
  // another atom.
  auto heavy = Make({{104, 4}}, {});
  heavy->SetDataVersion(1027);
  EXPECT_THROW(heavy->CreateMolecularRecordEx(block), EMoleculeRecordError);
  // A version the reader would refuse is not written either.
  heavy->SetDataVersion(5);
  EXPECT_THROW(heavy->CreateMolecularRecordEx(block), EMoleculeRecordError);

  auto codes = MakePlain();
  codes->FragmentCodeList()->ReDim(MaxRecordFragmentCodes + 1);
  EXPECT_THROW(codes->CreateMolecularRecordEx(block), EMoleculeRecordError);

  auto keys = MakePlain();
  // 2500 keys of 27 characters come to 67,500 bytes. The writer throws and does not cut the list.
  keys->SetFragmentKeys(std::vector<std::string>(2500, std::string(27, 'K')));
  EXPECT_THROW(keys->CreateMolecularRecordEx(block), EMoleculeRecordError);
}

// The largest molecule the writer takes passes every reader, the header reader too.
TEST(MoleculeRecord, RecordsAtTheLimitsReadEverywhere) {
  RecordMolecule m;
  m.FAtom->ReDim(MaxRecordAtoms);
  for (uint32_t i = 1; i <= MaxRecordAtoms; ++i) {
    TSingleAtom a{};
    TAtomArray::AtomZero(a);
    // Places the atoms on a grid 40 wide, so the coordinates differ and there is a largest value
    // to scale by.
    a.RX = static_cast<float>(i % 40);
    a.RY = static_cast<float>(i / 40);
    m.FAtom->SetData(i, a);
  }
  for (int k = 0; k < MaxRecordBonds; ++k) {
    TSingleBond b{};
    TBondArray::BondZero(b);
    // Joins each atom to the next and wraps from the last back to atom 1. However many bonds are
    // asked for, both numbers stay between 1 and MaxRecordAtoms and are never equal.
    b.AT[0] = static_cast<uint16_t>(k % MaxRecordAtoms + 1);
    b.AT[1] = static_cast<uint16_t>((k + 1) % MaxRecordAtoms + 1);
    m.FBond->Append(&b, 1);
  }
  m.FragmentCodeList()->ReDim(MaxRecordFragmentCodes);
  const auto r = RecordEx(m, 1033);
  RecordMolecule back;
  EXPECT_EQ(ReadEx(back, r, true, false), static_cast<int>(r.size()));
  EXPECT_EQ(back.FBond->AT(MaxRecordBonds, 2), m.FBond->AT(MaxRecordBonds, 2));
  TStringStream s(Str(r));
  AnsiString key;
  float weight;
  uint32_t screens[5];
  uint16_t nFrag, nCodes;
  // The key and code lists are passed as null, which means they are not wanted. The reader still
  // steps over them and reports the full length.
  EXPECT_EQ(TSimpleMolecule::LoadFastFromStreamEx(s, key, weight, screens, nFrag, nullptr, nCodes, nullptr),
            static_cast<int>(r.size()));
}

// Before 1032 records keep the older element coding; the writer converts so that the reader's
// conversion gives the element back.
TEST(MoleculeRecord, OlderVersionsKeepTheOlderElementCoding) {
  auto m = Make({{naDeuterium, 1}, {naHetero, 4}, {143, 1}, {137, 1}, {53, 1}}, {});
  const auto r = RecordEx(*m, 1027);
  // There are no bonds and 1027 has no query blocks, so the five atoms of 7 bytes end the record.
  // The element is the last byte of each, at 6 and 13 for the first two: deuterium is stored as
  // 104 and naHetero as 114.
  const size_t atoms = r.size() - 5 * 7;
  EXPECT_EQ(r[atoms + 6], 104);
  EXPECT_EQ(r[atoms + 13], 114);
  RecordMolecule back;
  ReadEx(back, r);
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(back.FAtom->NA(i), m->FAtom->NA(i)) << i;
}

// ---- golden files of every version, both directions ----

std::string GoldenPath(const std::string& name) {
  return std::string(ZARN_TEST_DATA_DIR) + "/records/" + name + ".bin";
}

std::vector<uint8_t> ReadGolden(const std::string& name) {
  std::ifstream f(GoldenPath(name), std::ios::binary);
  // A file that cannot be opened gives an empty vector and no error, so a missing golden file
  // shows up as a mismatch in CheckGolden.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// ZARN_UPDATE_GOLDEN=1 rewrites the files (after a deliberate format change only).
void CheckGolden(const std::string& name, const std::vector<uint8_t>& bytes) {
  // The variable only has to be set; its value is not looked at. The comparison below still runs
  // against the file just written, so a write that failed is noticed.
  if (std::getenv("ZARN_UPDATE_GOLDEN")) {
    std::ofstream(GoldenPath(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  EXPECT_EQ(bytes, ReadGolden(name)) << name;
}

// The molecule as the record gives it back: coordinates rescaled to a largest value of 16.
void ExpectSameMolecule(const TSimpleMolecule& a, const TSimpleMolecule& b, int version,
                        const std::string& what) {
  // A failed ASSERT leaves only this helper; the calling test goes on. The counts are compared
  // first because the loops below read both molecules by the numbers of the first.
  ASSERT_EQ(a.FAtom->NAtoms(), b.FAtom->NAtoms()) << what;
  ASSERT_EQ(a.FBond->NBonds(), b.FBond->NBonds()) << what;
  // The largest coordinate of the original, which the record turns into 16. The molecule needs at
  // least one coordinate other than 0, or the division below has no result to compare.
  float scale = 0;
  for (uint32_t i = 1; i <= a.FAtom->NAtoms(); ++i)
    scale = std::max({scale, std::fabs(a.FAtom->RX(i)), std::fabs(a.FAtom->RY(i))});
  const bool query = version >= 1028;
  for (uint32_t i = 1; i <= a.FAtom->NAtoms(); ++i) {
    const TSingleAtom x = a.FAtom->Data(i), y = b.FAtom->Data(i);
    EXPECT_EQ(x.NA, y.NA) << what << " atom " << i;
    // One stored step is 1/2000, or 0.0005, and rounding moves a value by at most half of it, so
    // 0.0006 leaves a little room for float error.
    EXPECT_NEAR(x.RX * 16 / scale, y.RX, 0.0006) << what << " atom " << i;
    EXPECT_NEAR(x.RY * 16 / scale, y.RY, 0.0006) << what << " atom " << i;
    // For a group atom the record keeps the group number and not the charge, valence or isotope,
    // so the checks below do not apply.
    if (x.NA == naGroup) {
      EXPECT_EQ(x.GroupID, y.GroupID) << what << " atom " << i;
      continue;
    }
    EXPECT_EQ(x.NC, y.NC) << what << " atom " << i;
    EXPECT_EQ(x.NV, y.NV) << what << " atom " << i;
    EXPECT_EQ(x.IZ, y.IZ) << what << " atom " << i;
    EXPECT_EQ(x.AStereo, y.AStereo) << what << " atom " << i;
    // The low two bits hold the radical. Before 1032 a biradical is read back as 1, so 1 is added
    // to compare it with the original 2. The bit of value 4 is stored from 1032 on and must be 0
    // in older records.
    EXPECT_EQ(x.RL & 3, (y.RL & 3) + (version < 1032 && (x.RL & 3) == 2 ? 1 : 0)) << what << " atom " << i;
    EXPECT_EQ(y.RL & 4, version >= 1032 ? x.RL & 4 : 0) << what << " atom " << i;
    if (query) {
      EXPECT_EQ(x.Special, y.Special) << what << " atom " << i;
      EXPECT_EQ(0, std::memcmp(x.AList, y.AList, 30)) << what << " atom " << i;
    }
  }
  for (uint32_t i = 1; i <= a.FBond->NBonds(); ++i) {
    const TSingleBond x = a.FBond->Data(i), y = b.FBond->Data(i);
    EXPECT_EQ(x.AT[0], y.AT[0]) << what << " bond " << i;
    EXPECT_EQ(x.AT[1], y.AT[1]) << what << " bond " << i;
    // In 1027 the type code may turn a query type into another one, so the types are compared only
    // where the query blocks can carry them.
    if (query) {
      EXPECT_EQ(x.TB, y.TB) << what << " bond " << i;
    }
    EXPECT_EQ(x.BStereo, y.BStereo) << what << " bond " << i;
    EXPECT_EQ(x.DB, y.DB) << what << " bond " << i;
  }
  // Older records hold no brackets, so the molecule read back must have none, even where the
  // original does.
  const uint32_t brackets = version >= 1032 ? a.FBrackets->MaxIndex() : 0;
  ASSERT_EQ(b.FBrackets->MaxIndex(), brackets) << what;
  for (uint32_t k = 1; k <= brackets; ++k)
    EXPECT_EQ(0, std::memcmp(a.FBrackets->ItemPtr(k), b.FBrackets->ItemPtr(k), 12)) << what;
}

TEST(MoleculeRecordGolden, EveryVersionMatchesAndReadsBack) {
  for (const RecordFixture& fixture : RecordFixtures()) {
    for (int version : {1027, 1028, 1030, 1031, 1032, 1033}) {
      const std::string name = std::string(fixture.Name) + "_" + std::to_string(version);
      // Made anew for each version, since writing changes the molecule's version and may set its
      // biradical number.
      auto m = fixture.Make();
      m->SetDataVersion(static_cast<uint16_t>(version));
      std::vector<uint8_t> bytes;
      if (version < 1032 && std::string(fixture.Name) == "groups") {
        EXPECT_THROW(m->CreateMolecularRecordEx(bytes), EMoleculeRecordError);
        continue;
      }
      bytes = RecordEx(*m, version);
      CheckGolden(name, bytes);
      // Without the formula pass, which would put its own weight in place of the stored one.
      RecordMolecule back;
      // Reads the stored file, not the bytes just written, so that records already on disk are
      // shown to be readable.
      EXPECT_EQ(ReadEx(back, ReadGolden(name), true, false), static_cast<int>(bytes.size())) << name;
      ExpectSameMolecule(*m, back, version, name);
      // Reading and writing again gives the same bytes.
      EXPECT_EQ(RecordEx(back, version), bytes) << name;
    }
    auto m = fixture.Make();
    const std::string name = std::string(fixture.Name) + "_old";
    const auto bytes = RecordOld(*m);
    CheckGolden(name, bytes);
    RecordMolecule back;
    TStringStream s(Str(ReadGolden(name)));
    EXPECT_EQ(back.LoadFromStream(s, true, false), static_cast<int>(bytes.size())) << name;
    // The old form has no query blocks, brackets or biradical, so it is compared by the rules for
    // version 1027.
    ExpectSameMolecule(*m, back, 1027, name);
    EXPECT_EQ(RecordOld(back), bytes) << name;
  }
}

// ---- header reading ----

TEST(MoleculeRecordHeader, FastStreamReaderHandsOutTheIdentityFields) {
  auto m = MakeQuery();
  auto keys = MakeKeys();
  for (auto* mol : {static_cast<RecordMolecule*>(m.get()), keys.get()}) {
    const auto r = RecordEx(*mol, 1033);
    // The returned length must not include the two extra characters: the reader works out the end
    // from the record, not from the end of the stream.
    TStringStream s(Str(r) + "xx");  // something behind the record
    AnsiString key, fragKeys, fragCodes;
    float weight = 0;
    // Starts with nines so that a screen the reader left alone would not pass for a stored one.
    uint32_t screens[5] = {9, 9, 9, 9, 9};
    uint16_t nFrag = 0, nCodes = 0;
    EXPECT_EQ(
        TSimpleMolecule::LoadFastFromStreamEx(s, key, weight, screens, nFrag, &fragKeys, nCodes, &fragCodes),
        static_cast<int>(r.size()));
    EXPECT_EQ(key, mol->Key());
    EXPECT_EQ(weight, mol->MolWeight());
    EXPECT_EQ(screens[4], mol->Screens(5));
    EXPECT_EQ(nFrag, mol->nFrag());
    EXPECT_EQ(nCodes, mol->FragmentCodeList()->MaxIndex());
    if (nFrag > 0) {
      // The keys come joined in one string, 27 characters each, so the second starts at 27 and has
      // number 1 in the molecule.
      EXPECT_EQ(fragKeys.substr(27, 27), mol->getFragCode(1));
    }
  }
  AnsiString key;
  float weight;
  uint32_t screens[5];
  uint16_t nFrag, nCodes;
  // These two versions begin with other fields than a key, and the header reader refuses them
  // instead of handing out wrong values.
  for (int version : {1031, 1032}) {
    TStringStream s(Str(RecordEx(*keys, version)));
    EXPECT_THROW(
        TSimpleMolecule::LoadFastFromStreamEx(s, key, weight, screens, nFrag, nullptr, nCodes, nullptr),
        EInOutError);
  }
  // Older versions have their own leading fields.
  const auto r1028 = RecordEx(*keys, 1028);
  TStringStream s(Str(r1028));
  EXPECT_EQ(TSimpleMolecule::LoadFastFromStreamEx(s, key, weight, screens, nFrag, nullptr, nCodes, nullptr),
            static_cast<int>(r1028.size()));
  EXPECT_EQ(screens[1], keys->Screens(2));
  // A 1028 record has two screens and no key. The remaining screens are set to 0 and the key is
  // emptied, so nothing is left over from an earlier call.
  EXPECT_EQ(screens[2], 0u);
  EXPECT_EQ(key, "");
}

TEST(MoleculeRecordHeader, FastStreamReaderRefusesImplausibleCounts) {
  std::vector<uint8_t> r = RecordEx(*MakePlain(), 1033);
  // The offset of the atom count, 57. The count of fragment codes stands two bytes before it and
  // the bond count two bytes after. Each is raised on its own, so each limit is tested without
  // help from the others.
  const size_t counts = 2 + 27 + 4 + 20 + 2 + 2;
  for (auto [at, value] : {std::pair<size_t, int>{counts - 2, 1000}, {counts, 1000}, {counts + 2, 2001}}) {
    auto bad = r;
    bad[at] = static_cast<uint8_t>(value);
    bad[at + 1] = static_cast<uint8_t>(value >> 8);
    TStringStream s(Str(bad));
    AnsiString key;
    float weight;
    uint32_t screens[5];
    uint16_t nFrag, nCodes;
    try {
      TSimpleMolecule::LoadFastFromStreamEx(s, key, weight, screens, nFrag, nullptr, nCodes, nullptr);
      // Reached only when the reader took the count; the offset tells which of them it was.
      ADD_FAILURE() << at;
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Message(), "Stream error");
    }
  }
}

// ---- damaged input ----

// Every cut of every golden record, and seeded random damage, through every reader.
TEST(MoleculeRecordDamage, TruncatedAndDamagedRecordsNeverCrash) {
  // A fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(20261217);
  for (const RecordFixture& fixture : RecordFixtures()) {
    auto m = fixture.Make();
    std::vector<std::vector<uint8_t>> records = {RecordEx(*m, 1033), RecordEx(*m, 1032), RecordOld(*m)};
    for (const auto& record : records) {
      std::vector<std::vector<uint8_t>> inputs;
      // Takes each shorter beginning of the record, the empty one included; the whole record is
      // left out.
      for (size_t cut = 0; cut < record.size(); ++cut)
        inputs.emplace_back(record.begin(), record.begin() + static_cast<long>(cut));
      for (int k = 0; k < 100; ++k) {
        auto bad = record;
        // Changes up to three bytes, as the same place may be drawn twice. Counts, lengths and the
        // version word can be hit as well as plain data.
        for (int n = 0; n < 3; ++n) bad[random() % bad.size()] = static_cast<uint8_t>(random());
        inputs.push_back(bad);
      }
      for (const auto& input : inputs) {
        RecordMolecule x;
        // EInOutError is an accepted answer to a bad record. Another exception would leave the
        // loop and fail the test; otherwise there is nothing to check but that the readers come
        // back.
        try {
          ReadEx(x, input);
        } catch (const EInOutError&) {
        }
        TStringStream s(Str(input));
        // Stands outside the try because the old reader may not throw on damaged input. It reads
        // into the molecule the first reader left behind, perhaps half filled.
        x.LoadFromStream(s, true, true);
        TStringStream f(Str(input));
        AnsiString key, keys, codes;
        float weight;
        uint32_t screens[5];
        uint16_t nFrag, nCodes;
        try {
          TSimpleMolecule::LoadFastFromStreamEx(f, key, weight, screens, nFrag, &keys, nCodes, &codes);
        } catch (const EInOutError&) {
        }
      }
    }
  }
}

// The fields of the atom and bond blocks, leaving out those that the query blocks and the biradical
// after them set (a record cut there holds its atoms and bonds without them).
bool SameAtom(const TSingleAtom& a, const TSingleAtom& b) {
  // The coordinates are compared exactly: both sides come from the same stored numbers by the same
  // division, so no tolerance is needed.
  return a.NA == b.NA && a.NV == b.NV && a.NC == b.NC && a.IZ == b.IZ && a.RX == b.RX && a.RY == b.RY &&
         a.GroupID == b.GroupID;
}

bool SameBond(const TSingleBond& a, const TSingleBond& b) {
  // The bond type is left out because the query block may replace what the type code gave, and a
  // cut record may end between the two.
  return a.AT[0] == b.AT[0] && a.AT[1] == b.AT[1] && a.BStereo == b.BStereo && a.BEnumerator == b.BEnumerator;
}

// A record cut short, read into a molecule that held none or another one: every entry of the counts
// it read is the whole record's, the one the molecule held at that place, or, past what it held,
// a default entry; none is left unset.
TEST(MoleculeRecordDamage, CutRecordsLeaveEveryEntrySet) {
  TSingleAtom zeroAtom{};
  TAtomArray::AtomZero(zeroAtom);
  TSingleBond zeroBond{};
  TBondArray::BondZero(zeroBond);
  const std::vector<uint8_t> held = RecordEx(*MakePlain(), 1033);
  for (const RecordFixture& fixture : RecordFixtures()) {
    const std::vector<uint8_t> record = RecordEx(*fixture.Make(), 1033);
    // Both are read without connecting, like the cut records below, so that no later pass changes
    // an entry on one side only.
    RecordMolecule whole, before;
    ReadEx(whole, record, true, false);
    ReadEx(before, held, true, false);
    for (const bool holding : {false, true})
      for (size_t cut = 0; cut < record.size(); ++cut) {
        SCOPED_TRACE(std::string(fixture.Name) + (holding ? " into a held molecule" : " into a new one") +
                     ", cut at " + std::to_string(cut));
        RecordMolecule x;
        if (holding) ReadEx(x, held, true, false);
        // Taken before the cut record is read, since reading it changes the counts. They mark
        // where held entries end and default ones must begin.
        const uint32_t oldAtoms = x.FAtom->NAtoms(), oldBonds = x.FBond->NBonds();
        // No try here: a record that merely ends too early must be read as far as it goes, without
        // an error.
        ReadEx(x, std::vector<uint8_t>(record.begin(), record.begin() + static_cast<long>(cut)), true, false);
        for (uint32_t i = 1; i <= x.FAtom->NAtoms(); ++i) {
          const TSingleAtom a = x.FAtom->Data(i);
          // The counts come before the entries, so a cut between them gives a molecule with the
          // new size and few or no entries read. Into a held molecule of 4 atoms, an unread atom 3
          // must still be the held one, while an unread atom 6 must be a default one.
          EXPECT_TRUE((i <= whole.FAtom->NAtoms() && SameAtom(a, whole.FAtom->Data(i))) ||
                      (i <= oldAtoms ? SameAtom(a, before.FAtom->Data(i)) : SameAtom(a, zeroAtom)))
              << "atom " << i;
        }
        for (uint32_t i = 1; i <= x.FBond->NBonds(); ++i) {
          const TSingleBond b = x.FBond->Data(i);
          EXPECT_TRUE((i <= whole.FBond->NBonds() && SameBond(b, whole.FBond->Data(i))) ||
                      (i <= oldBonds ? SameBond(b, before.FBond->Data(i)) : SameBond(b, zeroBond)))
              << "bond " << i;
        }
      }
  }
}

TEST(MoleculeRecordDamage, LongAtomListsAreCutToThirty) {
  auto m = MakeQuery();
  auto r = RecordEx(*m, 1033);
  // The query block of atom 2 starts after the 5 atoms; give its list 40 entries.
  size_t at = 2 + 27 + 4 + 20 + 2 + 2 + 5 + 3 + 5 * 7;
  // Atom 1 has no flags and no list, so its block is just two zero bytes, and atom 2 begins right
  // behind it.
  at += 2;  // atom 1: Special 0, length 0
  ASSERT_EQ(r[at], asAtomList);
  ASSERT_EQ(r[at + 1], 3);
  r[at + 1] = 40;
  // The list starts at at + 2 and has three entries, so at + 5 is just behind it; 37 more make the
  // 40 that the length now claims.
  r.insert(r.begin() + static_cast<long>(at + 5), 37, 9);
  RecordMolecule back;
  EXPECT_EQ(ReadEx(back, r), static_cast<int>(r.size()));
  EXPECT_EQ(back.FAtom->Data(2).AList[29], 9);
  // Shows that the reader stepped over the ten entries it did not keep. Had it stopped after
  // thirty, the flags of atom 3 would have been read from the middle of the list.
  EXPECT_EQ(back.FAtom->Special(3), asExactSubstitution | asUnsaturated);
}

}  // namespace
