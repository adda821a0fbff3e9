#include "formats/jme.h"

#include <gtest/gtest.h>

#include "formats/tests/molfixture.h"
#include "molecule/simplemolecule.h"

namespace {

using molfixture::AddAtom;
using molfixture::AddBond;

TEST(JMEString, WritesChargeSignsCoordinatesAndBondTypes) {
  TSimpleMolecule mol;
  const uint16_t n = AddAtom(mol, 7, 0, 0);
  AddAtom(mol, 6, 1.4, 0);
  mol.FAtom->SetNC(n, 1);
  AddBond(mol, 1, 2, btSingle);
  EXPECT_EQ(GetJMEString(mol), "2 1 N+ 0.00 0.00 C 1.40 0.00 1 2 1");

  // The magnitude is not written; negative charges and wedges as their codes.
  mol.FAtom->SetNC(n, 2);
  mol.FAtom->SetNC(2, -1);
  mol.FAtom->SetRY(2, -0.7f);
  mol.FBond->SetTB(1, btWedgeDown);
  EXPECT_EQ(GetJMEString(mol), "2 1 N+ 0.00 0.00 C- 1.40 -0.70 1 2 10");

  TSimpleMolecule empty;
  EXPECT_EQ(GetJMEString(empty), "");
}

TEST(JMEString, ReadsBackWhatItWrote) {
  TSimpleMolecule mol;
  AddAtom(mol, 7, 0, 0);
  AddAtom(mol, 6, 1.4, 0.5);
  AddAtom(mol, 17, -1.25, 2);
  AddAtom(mol, 8, 3, -1);
  mol.FAtom->SetNC(1, 1);
  mol.FAtom->SetNC(4, -1);
  AddBond(mol, 1, 2, btSingle);
  AddBond(mol, 2, 3, btWedgeUp);
  AddBond(mol, 2, 4, btDouble);
  const AnsiString text = GetJMEString(mol);

  TSimpleMolecule back;
  SetJMEString(back, text);
  ASSERT_EQ(back.FAtom->NAtoms(), 4u);
  ASSERT_EQ(back.FBond->NBonds(), 3u);
  for (uint32_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(back.FAtom->NA(i), mol.FAtom->NA(i)) << i;
    EXPECT_EQ(back.FAtom->NC(i), mol.FAtom->NC(i)) << i;
    EXPECT_EQ(back.FAtom->NV(i), TAtomArray::ValencyOfAtom(mol.FAtom->NA(i))) << i;
    EXPECT_FLOAT_EQ(back.FAtom->RX(i), mol.FAtom->RX(i)) << i;
    EXPECT_FLOAT_EQ(back.FAtom->RY(i), mol.FAtom->RY(i)) << i;
  }
  for (uint32_t b = 1; b <= 3; ++b) {
    EXPECT_EQ(back.FBond->TB(b), mol.FBond->TB(b)) << b;
    EXPECT_EQ(back.FBond->AT(b, 1), mol.FBond->AT(b, 1)) << b;
    EXPECT_EQ(back.FBond->AT(b, 2), mol.FBond->AT(b, 2)) << b;
  }
  EXPECT_EQ(GetJMEString(back), text);
}

TEST(JMEString, ReadsBondTypeCodes) {
  const struct {
    const char* token;
    uint8_t type;
  } cases[] = {{"-1", btWedgeUp},     {"-2", btWedgeDown}, {"0", btSingle},  {"2", btDouble},
               {"11", btWedgeEither}, {"-3", btSingle},    {"40", btSingle}, {"x", btSingle}};
  for (const auto& c : cases) {
    TSimpleMolecule mol;
    SetJMEString(mol, AnsiString("2 1 C 0 0 O 1 0 1 2 ") + c.token);
    ASSERT_EQ(mol.FBond->NBonds(), 1u) << c.token;
    EXPECT_EQ(mol.FBond->TB(1), c.type) << c.token;
  }
}

TEST(JMEString, ReadingEdges) {
  TSimpleMolecule mol;
  // The last token of the text is the y coordinate; blanks around the text do not count.
  SetJMEString(mol, "  1 0 Cl 0.50 -2.25  ");
  ASSERT_EQ(mol.FAtom->NAtoms(), 1u);
  EXPECT_EQ(mol.FAtom->NA(1), 17);
  EXPECT_FLOAT_EQ(mol.FAtom->RY(1), -2.25f);

  // A charge of +2 was written as "+" and reads back as +1; symbols are found in any case.
  SetJMEString(mol, "1 0 cA+ 0 0");
  EXPECT_EQ(mol.FAtom->NA(1), 20);
  EXPECT_EQ(mol.FAtom->NC(1), 1);

  SetJMEString(mol, "");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);

  // A bad atom count leaves the molecule empty; a bad bond count keeps empty atom records.
  SetJMEString(mol, "x 1 C 0 0");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  SetJMEString(mol, "2 y C 0 0 C 1 0");
  EXPECT_EQ(mol.FAtom->NAtoms(), 2u);
  EXPECT_EQ(mol.FAtom->NA(1), 0);
  EXPECT_EQ(mol.FBond->NBonds(), 0u);

  // Counts beyond the model's atom numbers, or negative ones, are refused; missing tokens read as 0.
  SetJMEString(mol, "99999999 0");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  SetJMEString(mol, "-2 0");
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  SetJMEString(mol, "3 2 C 0 0");
  EXPECT_EQ(mol.FAtom->NAtoms(), 3u);
  EXPECT_EQ(mol.FBond->NBonds(), 2u);
  EXPECT_EQ(mol.FBond->AT(2, 1), 0);
  mol.DefineConn();  // a bond naming atom 0 empties the molecule rather than breaking it
}

}  // namespace
