// Values of protected fields: their stored numbers are scrambled when written and unscrambled when
// read, at the same places; range ends and arrays are stored as they are.
#include <gtest/gtest.h>

#include <cstring>

#include "core/protectedvalue.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"

namespace {

std::string Le32(uint32_t v) {
  return std::string(reinterpret_cast<const char*>(&v), 4);
}

TEST(Protected, AScrambledIntegerReadsBackButNotItsRangeEnd) {
  auto entry = MakeEntry(ftv::Integer, 0, true);
  entry->FIsProtected = true;
  const std::string bytes = Le32(5u ^ ProtectedValueMask()) + Le32(9);
  ASSERT_EQ(ReadFrom(*entry, bytes), 8);
  EXPECT_EQ(entry->FL[0], 5);
  EXPECT_EQ(entry->FL[1], 9);
  EXPECT_EQ(ToHex(Written(*entry)), ToHex(bytes));
}

struct ProtectedCase {
  const char* name;
  int32_t type;
  const char* hex;     // the value as an unprotected field stores it
  size_t scrambledAt;  // where the scrambled 32-bit word lies
};

const ProtectedCase kCases[] = {
    {"Formula", ftv::BruttoFormula, "04 06 01 07 08 02 00 06 00 01 00 01 00", 1},
    {"Real", ftv::Real, "00 00 C0 3F 00 00 20 40", 0},
    {"RealUnits", ftv::RealUnits, "07 00 00 00 00 00 C0 3F 00 00 20 40", 4},
    {"Integer", ftv::Integer, "05 00 00 00 09 00 00 00", 0},
    {"List", ftv::List, "02 00 00 00 03 00 00 00", 0},
    {"Binary", ftv::Binary, "05 00 00 00 01 02 03 04 05", 4},
    {"NMRMultiplets", ftv::NMRMultiplets, "07 00 00 00 01 02 03 04 05 01 00", 4},
    {"PluginData", ftv::PluginData, "06 00 00 00 0A 0B 0C 0D 0E 0F", 4},
};

class ProtectedValues : public ::testing::TestWithParam<ProtectedCase> {};

TEST_P(ProtectedValues, AreScrambledOnDiskAndReadBackUnchanged) {
  const ProtectedCase& c = GetParam();
  const std::string clear = Hex(c.hex);
  auto plain = MakeEntry(c.type, 0, true);
  ASSERT_EQ(ReadFrom(*plain, clear), static_cast<int32_t>(clear.size()));

  plain->FIsProtected = true;
  const std::string stored = Written(*plain);
  std::string expected = clear;
  uint32_t word;
  std::memcpy(&word, expected.data() + c.scrambledAt, 4);
  word ^= ProtectedValueMask();
  std::memcpy(expected.data() + c.scrambledAt, &word, 4);
  EXPECT_EQ(ToHex(stored), ToHex(expected));

  auto back = MakeEntry(c.type, 0, true);
  back->FIsProtected = true;
  ASSERT_EQ(ReadFrom(*back, stored), static_cast<int32_t>(stored.size()));
  EXPECT_EQ(ToHex(Written(*back)), ToHex(stored));
  back->FIsProtected = false;
  EXPECT_EQ(ToHex(Written(*back)), ToHex(clear));
}

INSTANTIATE_TEST_SUITE_P(EveryScrambledType, ProtectedValues, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ProtectedCase>& p) { return p.param.name; });

TEST(Protected, ArraysAndShortBlocksAreStoredAsTheyAre) {
  for (const auto& [type, columns, hex] :
       {std::tuple{ftv::Integer, 1, "01 00 05 00 00 00"}, std::tuple{ftv::Real, 1, "01 00 00 00 C0 3F"},
        std::tuple{ftv::Binary, 0, "04 00 00 00 01 02 03 04"}}) {
    auto entry = MakeEntry(type, columns);
    entry->FIsProtected = true;
    ASSERT_GT(ReadFrom(*entry, Hex(hex)), 0);
    EXPECT_EQ(ToHex(Written(*entry)), ToHex(Hex(hex))) << hex;
  }
}

TEST(Protected, AMoleculesBondWordsDifferOnDiskAndReadBackRight) {
  auto plain = MakeEntry(ftv::Structure);
  plain->FMolecule->MoleculeCopy(Ethanol().get());
  const std::string clear = Written(*plain);

  auto secured = MakeEntry(ftv::Structure);
  secured->FIsProtected = true;
  secured->FMolecule->MoleculeCopy(Ethanol().get());
  const std::string stored = Written(*secured);
  EXPECT_EQ(secured->FMolecule->ProtectCode(), 0);
  ASSERT_EQ(stored.size(), clear.size());
  // The two bond words close the record of a molecule without query data or brackets.
  const size_t bonds = clear.size() - 8;
  EXPECT_EQ(stored.substr(0, bonds), clear.substr(0, bonds));
  EXPECT_NE(stored.substr(bonds), clear.substr(bonds));

  auto back = MakeEntry(ftv::Structure);
  back->FIsProtected = true;
  ASSERT_EQ(ReadFrom(*back, stored), static_cast<int32_t>(stored.size()));
  EXPECT_EQ(back->FMolecule->FBond->NBonds(), 2u);
  EXPECT_EQ(back->FMolecule->FBond->AT(2, 2), 3);
  EXPECT_EQ(back->FMolecule->ProtectCode(), 0);
  back->FIsProtected = false;
  EXPECT_EQ(ToHex(Written(*back)), ToHex(clear));
}

}  // namespace
