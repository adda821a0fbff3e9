/*
 * Checks that the type name of an embedded object is read from a real compound document, and that
 * foreign, shortened or damaged input gives an empty or bounded result.
 */
#include "forms/compoundfile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(std::string(ZARN_TEST_DATA_DIR) + "/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

const char* const WordType = "Microsoft Word-Dokument";

TEST(CompoundFile, NamesTheTypeOfARealDocument) {
  std::string doc = ReadFixture("oleobject.doc");
  // Makes a missing or changed fixture fail here and not in the comparison below.
  ASSERT_EQ(doc.size(), 9216u);
  EXPECT_EQ(CompoundFileObjectType(doc), WordType);
}

TEST(CompoundFile, NoCompoundFileNamesNothing) {
  EXPECT_EQ(CompoundFileObjectType(""), "");
  EXPECT_EQ(CompoundFileObjectType("plain text, no document"), "");
  std::string doc = ReadFixture("oleobject.doc");
  // One wrong byte in the signature at the start is enough to refuse the file.
  doc[0] = 'X';
  EXPECT_EQ(CompoundFileObjectType(doc), "");
}

TEST(CompoundFile, ATruncatedFileNamesNothingAndReadsNoFurther) {
  std::string doc = ReadFixture("oleobject.doc");
  for (size_t cut = 0; cut < doc.size(); ++cut) {
    // A heap copy of exactly the cut length, so that any read past it is caught.
    std::string part = doc.substr(0, cut);
    AnsiString type = CompoundFileObjectType(part);
    // A cut near the end may leave the name intact, so both results are allowed.
    EXPECT_TRUE(type.empty() || type == WordType) << cut;
  }
  EXPECT_EQ(CompoundFileObjectType(doc.substr(0, doc.size() / 2)), "");
}

TEST(CompoundFile, DamagedNumbersAreCaught) {
  // Every 32-bit word of the file set to values that break sector numbers, chains and lengths.
  std::string doc = ReadFixture("oleobject.doc");
  for (size_t at = 0; at + 4 <= doc.size(); at += 4) {
    for (uint32_t value : {0u, 1u, 0x7FFFFFFFu, 0xFFFFFFF0u}) {
      std::string damaged = doc;
      // The value is written low byte first: 0x7FFFFFFF becomes FF FF FF 7F.
      for (size_t i = 0; i < 4; ++i) damaged[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
      AnsiString type = CompoundFileObjectType(damaged);
      // Many words do not affect the name, so just its length is bounded.
      EXPECT_LE(type.size(), 4096u) << at;
    }
  }
}

}  // namespace
