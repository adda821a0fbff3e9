// Molfile input that once made the readers read freed memory or overflow a number: the readers
// must come through with the failure they report for such input.

#include <gtest/gtest.h>

#include <string>

#include "formats/molfiletext.h"
#include "formats/sdfread.h"
#include "formats/tests/molfiletestutil.h"
#include "molecule/simplemolecule.h"
#include "platform/rtl/pascalfile.h"

namespace {

struct TSdfFault {
  const char* Name;
  std::string Text;
  const char* Error;
};

void PrintTo(const TSdfFault& c, std::ostream* os) {
  *os << c.Name;
}

class SdfReaderFaults : public testing::TestWithParam<TSdfFault> {};

// The end of the file met in the bond block names the last field read, which belongs to a line
// that reading the next one has replaced.
TEST_P(SdfReaderFaults, EndOfFileAfterABadBondFieldNamesTheField) {
  const TSdfFault& c = GetParam();
  MolfileScratch scratch;
  TextFile f;
  AssignFile(f, scratch.Write("fault.sdf", c.Text));
  Reset(f);
  TSimpleMolecule mol;
  AnsiString name, comment;
  EXPECT_FALSE(SDFLoad(mol, f, name, comment, nullptr, false, nullptr, false));
  EXPECT_EQ(mol.GetLastError(), c.Error);
  EXPECT_EQ(mol.FAtom->NAtoms(), 0u);
  CloseFile(f);
}

const std::string kCarbon = "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, SdfReaderFaults,
    testing::Values(TSdfFault{"long_bond_line_after_bad_field",
                              "uaf\n  test\n\n  2  3  0  0  0  0  0  0  0  0999 V2000\n" + kCarbon + kCarbon +
                                  "xx1  2  1  0  0  0  0\n" + std::string("  1  2  1  0  0  0  0") +
                                  std::string(290, ' ') + "\n",
                              "Unexpected end of file- xx1"},
                    TSdfFault{"file_of_56_bytes",
                              std::string("\n\n\n  09\nM0000 0.000000 0\n  V30 1 Fe 0.     0 1.250000 0."),
                              "Unexpected end of file- M00"}),
    [](const auto& p) { return std::string(p.param.Name); });

// A charge code far outside the table: the charge stays within the model's range.
TEST(MolfileTextFaults, ChargeCodeOfTheSmallestInteger) {
  for (const AnsiString& text : {AnsiString("0.6 0 C 0 -2147483648"), AnsiString("0.6 0 C 0 2147483647")}) {
    TSimpleMolecule mol;
    AnsiString rest = text;
    setMolfile(mol, rest);
    for (uint32_t i = 1; i <= mol.FAtom->NAtoms(); ++i) {
      EXPECT_GE(mol.FAtom->NC(i), -7);
      EXPECT_LE(mol.FAtom->NC(i), 8);
    }
  }
}

}  // namespace
