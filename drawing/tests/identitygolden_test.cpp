// The identity data of real structures (tests/data/identity_molecules.sdf, made by
// make_identity_molecules.py) stays bit-exact: screens, structure codes, fragment codes and the
// 13-byte structure-code records of every data version are compared with
// tests/data/identity_golden.txt (columns: name, data version (-2: version 2 outside query
// mode), screen words, UnC1, UnC2, fragment codes, structure-code records; bytes in hex).
// ZARN_UPDATE_GOLDEN=1 rewrites that file (after a deliberate format change only). The records
// carry the data unchanged through the molecule record.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/editedmolecule.h"
#include "formats/tests/molfiletestutil.h"
#include "platform/rtl/streams.h"

namespace {

std::string DataPath(const std::string& name) {
  return std::string(ZARN_TEST_DATA_DIR) + "/" + name;
}

std::string Hex(const TVirtArray& list, size_t itemSize) {
  std::string out;
  char buf[3];
  for (size_t k = 0; k < list.MaxIndex() * itemSize; ++k) {
    std::snprintf(buf, sizeof buf, "%02X", list.Memory()[k]);
    out += buf;
  }
  return out.empty() ? "-" : out;
}

std::string IdentityLine(const TSimpleMolecule& m, const std::string& name, int dataVersion) {
  std::ostringstream line;
  line << name << '\t' << dataVersion << '\t';
  char buf[16];
  for (int k = 1; k <= 5; ++k) {
    std::snprintf(buf, sizeof buf, "%08X", m.Screens(k));
    line << buf << (k < 5 ? " " : "\t");
  }
  line << m.UnC1() << '\t' << m.UnC2() << '\t' << Hex(*m.FragmentCodeList(), 8) << '\t'
       << Hex(*m.StrCodes(), 13);
  return line.str();
}

std::vector<std::string> ComputeLines() {
  std::vector<bool> ok;
  const auto molecules = ReadSdFile(DataPath("identity_molecules.sdf"), &ok);
  std::vector<std::string> lines;
  for (size_t i = 0; i < molecules.size(); ++i) {
    EXPECT_TRUE(ok[i]) << i;
    // A new edited molecule computes query screens; the stored structures' screens are also
    // computed outside query mode (the last line of each molecule).
    for (int dataVersion : {2, 1, 0, -2}) {
      TSimpleMolecule m;
      m.MoleculeCopy(molecules[i].get());
      TEditedMolecule work;
      work.SetDataVersion(static_cast<uint8_t>(std::abs(dataVersion)));
      work.FIsQuery = dataVersion > 0;
      EXPECT_TRUE(work.CalculateAllIndeces(m));
      lines.push_back(IdentityLine(m, molecules[i]->MoleculeName(), dataVersion));
    }
  }
  return lines;
}

TEST(StructureIdentityGolden, CodesOfRealStructuresStayBitExact) {
  const std::vector<std::string> lines = ComputeLines();
  ASSERT_EQ(lines.size(), 160u);
  const std::string golden = DataPath("identity_golden.txt");
  if (std::getenv("ZARN_UPDATE_GOLDEN")) {
    std::ofstream out(golden, std::ios::binary);
    for (const std::string& l : lines) out << l << '\n';
  }
  std::ifstream in(golden, std::ios::binary);
  std::vector<std::string> expected;
  for (std::string l; std::getline(in, l);) expected.push_back(l);
  ASSERT_EQ(expected.size(), lines.size());
  for (size_t k = 0; k < lines.size(); ++k)
    EXPECT_EQ(lines[k], expected[k]) << "after a deliberate change of the codes or screens, regenerate with "
                                        "ZARN_UPDATE_GOLDEN=1 and review the difference";
}

TEST(StructureIdentityGolden, MoleculeRecordCarriesTheIdentityData) {
  const auto molecules = ReadSdFile(DataPath("identity_molecules.sdf"));
  ASSERT_FALSE(molecules.empty());
  for (const auto& source : molecules) {
    TSimpleMolecule m;
    m.MoleculeCopy(source.get());
    TEditedMolecule work;
    work.CalculateAllIndeces(m);
    // The last layout that stores the structure codes and their records.
    m.SetDataVersion(1032);
    std::vector<uint8_t> bytes;
    ASSERT_GT(m.CreateMolecularRecordEx(bytes), 0);
    TStringStream stream(std::string(bytes.begin(), bytes.end()));
    TSimpleMolecule back;
    back.LoadFromStreamEx(stream, true, false);
    EXPECT_EQ(IdentityLine(back, "", 2), IdentityLine(m, "", 2)) << m.MoleculeName();
  }
}

}  // namespace
