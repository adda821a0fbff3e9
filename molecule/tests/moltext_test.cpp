// Text forms, viewer stream, raw dump and atom deletion.

#include <gtest/gtest.h>

#include "molecule/tests/recordfixtures.h"
#include "platform/rtl/streams.h"

namespace {

TEST(MoleculeText, CoordinateStrings) {
  RecordMolecule empty;
  EXPECT_EQ(empty.GetCoordinatesString(nullptr), "00");
  auto carbon = Make({{6, 4, 5, 5}}, {});
  // Two digits for the atom count, nine characters for the atom (a letter and two four-digit
  // codes), then two digits for the bond count.
  EXPECT_EQ(carbon->GetCoordinatesString(nullptr), "01A0000000000");

  // One vertical line: x codes 0, y codes spread over 0..9999 (halves to even).
  auto line = Make({{6, 4, 2, 0}, {8, 2, 2, 1}, {7, 3, 2, 4}, {6, 4, 2, 0.5f}}, {{1, 2}, {2, 3}, {1, 4}});
  // The y range is 4, so y = 1 gives 0.25 * 9999 = 2499.75, written as 2500, and y = 0.5 gives
  // 1250. All x are equal, and that zero range must yield 0000 and not a division by zero. Without
  // a list carbon is written as A and the other elements as E.
  EXPECT_EQ(line->GetCoordinatesString(nullptr), "04A00000000E00002500E00009999A0000125003010202030104");
  TListar listed(2);
  listed.PutData(1, 4);
  listed.PutData(2, 1);
  // With a list the letters follow the list and not the element: atom 1 is listed and becomes E,
  // the oxygen is not and becomes A. Order and coordinates stay the same.
  EXPECT_EQ(line->GetCoordinatesString(&listed).substr(0, 20), "04E00000000A00002500");

  RecordMolecule t;
  // Reading is not the reverse of writing. Both letters give naAnyAtom, E differs from A only in
  // Special, the bond becomes btAny, and a code is divided by 10000, so 9999 comes back as 0.9999.
  t.setCoordinatesString("02E00009999A99990000010102");
  ASSERT_EQ(t.FAtom->NAtoms(), 2u);
  EXPECT_EQ(t.FAtom->NA(1), naAnyAtom);
  EXPECT_EQ(t.FAtom->Special(1), 1);
  EXPECT_FLOAT_EQ(t.FAtom->RY(1), 0.9999f);
  EXPECT_EQ(t.FAtom->NA(2), naAnyAtom);
  EXPECT_EQ(t.FAtom->Special(2), 0);
  EXPECT_FLOAT_EQ(t.FAtom->RX(2), 0.9999f);
  EXPECT_EQ(t.FAtom->NV(2), 0);
  ASSERT_EQ(t.FBond->NBonds(), 1u);
  EXPECT_EQ(t.FBond->TB(1), btAny);
  EXPECT_EQ(t.FAtom->NB(1), 1);
  t.setCoordinatesString("0110000000000");
  EXPECT_EQ(t.FAtom->NA(1), 101);
  // A character that is no digit inside a coordinate, and text too short for the atom count, both
  // throw; LoadCompactString returns false instead.
  EXPECT_THROW(t.setCoordinatesString("02A0000000xA00000000"), EConvertError);
  EXPECT_THROW(t.setCoordinatesString("0"), EConvertError);
}

TEST(MoleculeText, ExtendedCoordinateString) {
  auto m = Make({{6, 4, 0, 0}, {8, 2, 1, 0}, {7, 3, 0, 2}, {17, 1, 1, 2}},
                {{1, 2, btDouble}, {1, 3, btWedgeEither}, {3, 4}});
  m->FAtom->SetNC(2, -2);
  m->FAtom->SetNC(3, 3);
  m->FAtom->SetRL(4, 1);
  // Counts and atom numbers take three digits here. Both axes share the larger range, the 2 of y,
  // so x = 1 becomes 0.5 * 9999 = 4999.5, written as 5000. The digit after the element number is 0
  // for a plain atom, 6 for NC -2, 3 for NC 3 and 9 for RL 1.
  EXPECT_EQ(m->GetCoordinatesStringEx(nullptr),
            "004"
            "06000000000"
            "08650000000"
            "07300009999"
            "17950009999"
            "003"
            "1001002"
            "7001003"
            "0003004");
}

TEST(MoleculeText, CompactStrings) {
  auto m = Make({{17, 1, 0, 0}, {6, 4, 2, 1}}, {{1, 2}});
  m->FAtom->SetNC(1, -1);
  // Each atom takes seven characters: the symbol padded to two with an underscore, a digit that is
  // 8 for NC 0 and 7 for NC -1, and two hex digits per coordinate. The larger range is 2, so x = 2
  // is FF and y = 1 is 127.5, written as 80 (128).
  EXPECT_EQ(m->getCompactString(), "02Cl70000_C8FF800110102");
  // The full form has four hex digits per coordinate on a scale up to 65500 (FFDC), so half the
  // range is 32750 (7FEE).
  EXPECT_EQ(m->getFullCompactString(), "02Cl71000000000_C840FFDC7FEE01010102");

  RecordMolecule back;
  EXPECT_TRUE(back.LoadCompactString(m->getCompactString()));
  ASSERT_EQ(back.FAtom->NAtoms(), 2u);
  EXPECT_EQ(back.FAtom->NA(1), 17);
  EXPECT_EQ(back.FAtom->NC(1), -1);
  EXPECT_EQ(back.FAtom->NV(2), 4);
  // The compact reader keeps the raw code as the coordinate, so the original 2 comes back as 255;
  // the size of the drawing is lost.
  EXPECT_EQ(back.FAtom->RX(2), 255.0f);
  EXPECT_EQ(back.FAtom->NB(1), 1);
  EXPECT_TRUE(back.LoadFullCompactString(m->getFullCompactString()));
  // The full reader divides by 6550, so the larger range always comes back as 10: 65500 / 6550 =
  // 10 and 32750 / 6550 = 5.
  EXPECT_FLOAT_EQ(back.FAtom->RX(2), 65500.0f / 6550);
  EXPECT_FLOAT_EQ(back.FAtom->RY(2), 32750.0f / 6550);

  EXPECT_FALSE(back.LoadCompactString("01_C8"));
  // After the seven characters of the atom one digit is left, too short for a bond count; the load
  // still succeeds, with no bonds.
  EXPECT_TRUE(back.LoadCompactString("01_C800000"));
  EXPECT_EQ(back.FAtom->NAtoms(), 1u);
  EXPECT_EQ(back.FBond->NBonds(), 0u);
  EXPECT_TRUE(back.LoadFullCompactString("01_C84200000000"));
  EXPECT_EQ(back.FAtom->RL(1), 1);

  const char* bad[] = {"0",
                       "zz_C800000",
                       "01Qq800000",
                       "01_CG00000",
                       "02_C800000_C80000010103",
                       "02_C800000_C8000002011",
                       "02_C800000_C80000011x02"};
  for (const char* text : bad) {
    // The molecule is filled again before each text, so the check below shows that a refused text
    // empties it. A caller cannot count on keeping the old structure after false.
    Fill(back, {{8, 2}}, {});
    EXPECT_FALSE(back.LoadCompactString(text)) << text;
    if (std::string(text).size() >= 2) {
      EXPECT_EQ(back.FAtom->NAtoms(), 0u) << text;
    }
  }
}

TEST(MoleculeText, ResourceString) {
  auto m = Make({{6, 4, 0, 0}, {8, 2, 1, 0}}, {{1, 2, btDouble}});
  m->FAtom->SetNC(2, -1);
  m->FAtom->SetRL(1, 1);
  // NC is written as a hex byte offset by 127: 0 gives 7F and -1 gives 7E. The larger range again
  // maps to FFDC, and the bond part is count, type 2 and the atoms 01 and 02.
  EXPECT_EQ(m->getResourceString(),
            "02067F100000000087E0FFDC0000012"
            "0102");
}

TEST(MoleculeText, ViewerStream) {
  RecordMolecule empty;
  TMemoryStream s;
  empty.SaveJavaStream(s);
  // An empty molecule is written as the four zero bytes of its atom count and nothing more.
  EXPECT_EQ(s.Size(), 4);
  EXPECT_EQ(std::string(static_cast<const char*>(s.Memory()), 4), std::string(4, '\0'));

  auto m = Make({{6, 4, 2, -1}, {8, 2, 0, 0.5f}}, {{1, 2, btDouble}});
  m->SetUnC1(0x01020304);
  m->FAtom->SetIZ(1, -128);
  m->FAtom->SetNC(2, -1);
  TMemoryStream v;
  m->SaveJavaStream(v);
  const auto* b = static_cast<const uint8_t*>(v.Memory());
  const std::vector<uint8_t> bytes(b, b + v.Size());
  // Numbers are stored with the high byte first, as the distinct bytes of 0x01020304 show.
  const std::vector<uint8_t> head = {0, 0, 0, 2, 1, 2, 3, 4, 0, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), head);
  EXPECT_EQ(bytes[16], 0);  // chiral
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 17, bytes.begin() + 21),
            (std::vector<uint8_t>{0x40, 0, 0, 0}));  // M = 2
  const std::vector<uint8_t> atom1 = {6, 4,    0,    0,    0,   0,
                                      0, 0x7D, 0x00, 0xC1, 0x80};  // IZ -128 as 0; 32000, -16000
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 21, bytes.begin() + 32), atom1);
  // Atoms take 11 bytes each, so the second starts at 21 + 11 = 32. Coordinates are scaled by the
  // largest absolute value, 2: y = 0.5 gives 0.5 / 2 * 32000 = 8000, which is 0x1F40.
  const std::vector<uint8_t> atom2 = {8, 2, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x1F, 0x40};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 32, bytes.begin() + 43), atom2);
  const std::vector<uint8_t> bonds = {0, 0, 0, 1, 2, 0, 0, 0, 0, 1, 0, 0, 0, 2};
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 43, bytes.end()), bonds);
}

TEST(MoleculeText, RawDumpRestoresEveryRecord) {
  auto m = MakeQuery();
  m->FAtom->SetANum(2, "label");
  m->FAtom->SetAEnumerator(3, 77);
  m->FBond->SetBColor(2, 0x123456);
  m->SetUnC1(5);
  m->SetMolWeight(12.5f);
  TMemoryStream s;
  const int n = m->SaveAllToStream(s);
  // 6 bytes in front, 120 per atom, 16 per bond and 24 at the end make 710. The records are copied
  // as they lie in memory, so a change to the layout of either type changes this format.
  EXPECT_EQ(n, 6 + 5 * 120 + 5 * 16 + 24);
  EXPECT_EQ(s.Size(), n);
  s.SetPosition(0);
  RecordMolecule back;
  EXPECT_EQ(back.LoadAllFromStream(s), n);
  EXPECT_EQ(0, std::memcmp(back.FAtom->Memory(), m->FAtom->Memory(), 5 * 120));
  EXPECT_EQ(0, std::memcmp(back.FBond->Memory(), m->FBond->Memory(), 5 * 16));
  EXPECT_EQ(back.UnC1(), 5);
  EXPECT_EQ(back.MolWeight(), 12.5f);

  // A shift and scale behind the records move the atoms.
  auto* bytes = static_cast<uint8_t*>(s.Memory());
  const float shift[3] = {1, -2, 3};
  // The last 12 bytes are x shift, y shift and scale. They are patched in the memory of the
  // stream, so the next load sees them: each coordinate is multiplied by 3 first, then shifted.
  std::memcpy(bytes + n - 12, shift, 12);
  s.SetPosition(0);
  back.LoadAllFromStream(s);
  EXPECT_FLOAT_EQ(back.FAtom->RX(3), m->FAtom->RX(3) * 3 + 1);
  EXPECT_FLOAT_EQ(back.FAtom->RY(3), m->FAtom->RY(3) * 3 - 2);

  // Cut dumps and a neighbour count beyond the list read without harm.
  bytes[6 + 17] = 200;
  for (int cut = 0; cut < n; cut += 7) {
    TStringStream part(std::string(reinterpret_cast<const char*>(bytes), static_cast<size_t>(cut)));
    // A short dump is not an error here: the result is the number of bytes that were there.
    EXPECT_EQ(back.LoadAllFromStream(part), cut);
    if (back.FAtom->NAtoms() > 0) {
      EXPECT_LE(back.FAtom->NB(1), 20);
    }
  }
}

TEST(MoleculeText, DeleteAtomRenumbersBondsAndBrackets) {
  // Atom 2 has three bonds; atoms 3..5 move down by one.
  auto m = Make({{6, 4}, {6, 4}, {8, 2}, {7, 3}, {9, 1}}, {{1, 2}, {2, 3}, {4, 2}, {4, 5}, {3, 5, btDouble}});
  m->FBrackets->ReDim(1);
  TSingleBracket br{};
  TBracketArray::BracketZero(br);
  br.BOND1[0] = 4;
  br.BOND2[0] = 5;
  m->FBrackets->SetData(1, br);
  m->deleteAtom(2, true);
  ASSERT_EQ(m->FAtom->NAtoms(), 4u);
  EXPECT_EQ(m->FAtom->NA(2), 8);
  ASSERT_EQ(m->FBond->NBonds(), 2u);
  // The three bonds of atom 2 are gone. Bond 4-5 becomes 3-4 and bond 3-5 becomes 2-4, and they
  // move up to places 1 and 2.
  EXPECT_EQ(m->FBond->AT(1, 1), 3);
  EXPECT_EQ(m->FBond->AT(1, 2), 4);
  EXPECT_EQ(m->FBond->AT(2, 1), 2);
  EXPECT_EQ(m->FBond->AT(2, 2), 4);
  EXPECT_EQ(m->FBond->TB(2), btDouble);
  EXPECT_EQ(m->FAtom->NB(4), 2);
  // Despite the field names these entries follow the atom numbering: 4 and 5 become 3 and 4, while
  // the remaining bonds now have the numbers 1 and 2.
  EXPECT_EQ(m->FBrackets->BOND1(1, 1), 3);
  EXPECT_EQ(m->FBrackets->BOND2(1, 1), 4);
  // Numbers outside the table change nothing.
  m->deleteAtom(0, true);
  m->deleteAtom(9, true);
  EXPECT_EQ(m->FAtom->NAtoms(), 4u);
  EXPECT_EQ(m->FBond->AT(1, 1), 3);
}

TEST(MoleculeText, DeleteUnconnectedAtoms) {
  // Atoms 1, 3 and 5 have no bond. Deleting changes the molecule, so each part of the test makes
  // its own.
  auto fresh = [] { return Make({{8, 2}, {6, 4}, {17, 1}, {6, 4}, {8, 2}, {7, 3}}, {{2, 4}, {4, 6}}); };
  auto m = fresh();
  m->deleteUnconnected(0);
  ASSERT_EQ(m->FAtom->NAtoms(), 3u);
  EXPECT_EQ(m->FAtom->NA(1), 6);
  // Atoms 2, 4 and 6 remain and become 1, 2 and 3, so the chain 2-4-6 must read 1-2-3.
  EXPECT_EQ(m->FBond->AT(1, 1), 1);
  EXPECT_EQ(m->FBond->AT(1, 2), 2);
  EXPECT_EQ(m->FBond->AT(2, 2), 3);
  EXPECT_EQ(m->FAtom->NA(3), 7);

  m = fresh();
  // The argument limits the deletion to one element: both lone oxygens go and the lone chlorine
  // stays as atom 2. The chain 2-4-6 therefore becomes 1-3-4.
  m->deleteUnconnected(8);
  ASSERT_EQ(m->FAtom->NAtoms(), 4u);
  EXPECT_EQ(m->FAtom->NA(2), 17);
  EXPECT_EQ(m->FBond->AT(1, 1), 1);
  EXPECT_EQ(m->FBond->AT(1, 2), 3);
  EXPECT_EQ(m->FBond->AT(2, 2), 4);
  EXPECT_EQ(m->FAtom->NA(m->FBond->AT(2, 2)), 7);
}

}  // namespace
