// Double bonds whose configuration a molfile leaves open (bond stereo 3). Where a neighbouring
// single bond can take the "either" mark it does; where none can (here every neighbour lies in a
// ring's double bond), the double bond keeps its own open mark: the drawn geometry must not turn
// into a configuration the file denies, so the InChI has no double-bond stereo layer and the
// writers write the bond open again.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/tests/molfiletestutil.h"
#include "formats/tests/testservices.h"
#include "molecule/simplemolecule.h"

namespace {

// Stilbene with its C=C open, as RDKit writes it (MolFromSmiles("c1ccc(cc1)C=Cc1ccccc1"),
// Compute2DCoords, stereo "any" on the chain's double bond, MolToMolBlock; RDKit 2022.09), and
// Open Babel's InChI of the same file (obabel -imol -oinchi, Open Babel 3.1.1).
const char* const kOpenStilbene =
    "\n     RDKit          2D\n\n"
    " 14 15  0  0  0  0  0  0  0  0999 V2000\n"
    "   -4.9087   -0.3028    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -4.4233    1.1165    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -2.9515    1.4058    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -1.9651    0.2757    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -2.4505   -1.1435    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -3.9223   -1.4328    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "   -0.4932    0.5650    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    0.4932   -0.5650    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.9651   -0.2757    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.9515   -1.4058    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    4.4233   -1.1165    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    4.9087    0.3028    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    3.9223    1.4328    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.4505    1.1435    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  2  0\n  2  3  1  0\n  3  4  2  0\n  4  5  1  0\n  5  6  2  0\n  4  7  1  0\n"
    "  7  8  2  3\n  8  9  1  0\n  9 10  2  0\n 10 11  1  0\n 11 12  2  0\n 12 13  1  0\n"
    " 13 14  2  0\n  6  1  1  0\n 14  9  1  0\n"
    "M  END\n$$$$\n";
const char* const kOpenBabelInChI = "InChI=1S/C14H12/c1-3-7-13(8-4-1)11-12-14-9-5-2-6-10-14/h1-12H";

// The bond lines of a saved record whose atoms are a1 and a2 (either order).
std::string BondLine(const std::string& record, int a1, int a2) {
  std::istringstream lines(record);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.size() < 12 || line.find('.') != std::string::npos) continue;
    const int x = std::atoi(line.substr(0, 3).c_str()), y = std::atoi(line.substr(3, 3).c_str());
    if ((x == a1 && y == a2) || (x == a2 && y == a1)) return line;
  }
  return {};
}

TEST(OpenDoubleBonds, StayOpenWhereNoNeighbourCanTakeTheEitherMark) {
  ASSERT_TRUE(LoadInChILibrary());
  testservices::Register();
  MolfileScratch scratch;
  for (auto& m : ReadWithBothReaders(scratch, kOpenStilbene)) {
    EXPECT_EQ(TryGetInChIString(*m, false), kOpenBabelInChI);
    for (uint32_t b = 1; b <= m->FBond->NBonds(); ++b) EXPECT_NE(m->FBond->TB(b), btWedgeEither) << b;
    const std::string saved = SaveSdRecord(scratch, *m);
    const std::string line = BondLine(saved, 7, 8);
    ASSERT_GE(line.size(), 12u) << saved;
    EXPECT_EQ(line.substr(6, 6), "  2  3") << saved;
    for (auto& back : ReadWithBothReaders(scratch, saved))
      EXPECT_EQ(TryGetInChIString(*back, false), kOpenBabelInChI) << saved;
  }
}

}  // namespace
