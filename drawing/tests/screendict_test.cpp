/*
 * Checks the built-in screen dictionary at two levels: the raw bytes from
 * DecodeBuiltinScreenStream and the entries that ReadScreenDictionary parses from them. ReadBytes
 * joins the two through a memory stream, which also lets a test feed in damaged bytes. The
 * expected sizes, counts and hash are tied to the present dictionary, so a change to its content
 * has to be matched in several tests.
 */
#include "drawing/screendict.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "molecule/simplemolecule.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/streams.h"

namespace {

std::vector<TScreenDictionaryRecord> ReadBytes(const std::vector<uint8_t>& bytes) {
  TMemoryStream s;
  s.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
  // Writing leaves the position at the end, so reading must start again from 0.
  s.SetPosition(0);
  return ReadScreenDictionary(s);
}

}  // namespace

TEST(ScreenDictionary, BuiltinStreamHasItsSizeMagicAndRawVersion) {
  const std::vector<uint8_t> bytes = DecodeBuiltinScreenStream();
  // Asserted, not just expected, because the lines below index into the bytes.
  ASSERT_EQ(bytes.size(), 67452u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 8),
            (std::vector<uint8_t>{0x65, 0x5D, 0x00, 0x95, 1, 0, 0, 0}));
  // Low byte first: 1032 is 8 | 4 << 8.
  EXPECT_EQ(bytes[12] | bytes[13] << 8, 1032);  // data version of the first molecule
}

TEST(ScreenDictionary, BuiltinEntriesKeepToTheirLimits) {
  const auto entries = ReadBytes(DecodeBuiltinScreenStream());
  ASSERT_EQ(entries.size(), 116u);
  std::set<int> keys;
  int structureOnly = 0;
  for (const auto& e : entries) {
    SCOPED_TRACE(e.Key);
    // insert reports false for a key already present, so this proves that no two entries share a
    // key.
    EXPECT_TRUE(keys.insert(e.Key).second);
    structureOnly += e.StructureOnly;
    const TSimpleMolecule& m = *e.Structure;
    EXPECT_LE(m.FAtom->NAtoms(), 11u);
    EXPECT_LE(m.FBond->NBonds(), 10u);
    for (uint32_t i = 1; i <= m.FAtom->NAtoms(); ++i) {
      const int na = m.FAtom->NA(i);
      EXPECT_TRUE(na == 1 || na == 6 || na == 7 || na == 8 || na == 16 || na == 212 || na == 213 || na == 214)
          << na;
    }
    for (uint32_t b = 1; b <= m.FBond->NBonds(); ++b) {
      const TSingleBond bond = m.FBond->Data(b);
      EXPECT_TRUE(bond.TB <= 5 || bond.TB == 8) << int(bond.TB);
      EXPECT_LE(bond.Special, 2);
      EXPECT_GE(bond.AT[0], 1);
      EXPECT_LE(bond.AT[1], m.FAtom->NAtoms());
    }
  }
  EXPECT_EQ(structureOnly, 34);
  const std::set<int> missing = {12,  16,  18,  20,  27,  29,  34,  35,  36,  42,  44,  46,  49,  57,  83,
                                 84,  88,  98,  103, 118, 120, 121, 125, 127, 130, 131, 134, 136, 137, 138,
                                 139, 140, 141, 142, 145, 146, 149, 151, 159, 160, 161, 162, 164, 165, 166};
  // Of the 161 keys from 11 to 171, 45 have no entry, which leaves the 116 counted above; as keys
  // are unique, none lies outside this range. Some of the absent ones, such as 162 and 165, are
  // keys that screenkeys_test.cpp expects from CalculateCountedScreenKeys.
  for (int k = 11; k <= 171; ++k) EXPECT_EQ(keys.count(k), missing.count(k) ? 0u : 1u) << k;
}

TEST(ScreenDictionary, BadStreamsRaise) {
  std::vector<uint8_t> bytes = DecodeBuiltinScreenStream();
  std::vector<uint8_t> wrongMagic = bytes;
  // Changing one byte of the four is enough for the stream to be refused.
  wrongMagic[3] = 0x96;
  try {
    ReadBytes(wrongMagic);
    FAIL() << "no exception";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Message(), "Bad stream format");
  }
  // An entry cut short must not be read past the end of the stream.
  bytes.resize(8 + 6 + 120);
  // The 134 bytes left are the 8 at the head, 6 up to the end of the first molecule's version, and
  // 120 more.
  EXPECT_THROW(ReadBytes(bytes), EInOutError);
  // Shorter than the magic itself.
  EXPECT_THROW(ReadBytes({0x65, 0x5D}), EInOutError);
}

TEST(ScreenDictionary, BuiltinStreamIsFixed) {
  // Screens stored with records depend on these bytes: any edit to the dictionary shows here.
  uint32_t h = 2166136261u;  // FNV-1a
  // The hash relies on 32-bit unsigned wrap-around, and on the order: first the xor, then the
  // multiplication.
  for (uint8_t b : DecodeBuiltinScreenStream()) h = (h ^ b) * 16777619u;
  EXPECT_EQ(h, 0x7535F68Au);
}
