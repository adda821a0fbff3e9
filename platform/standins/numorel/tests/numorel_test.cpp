// The CAS lookup library through its export, as the program binds it.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "molecule/simplemolecule.h"
#include "platform/rtl/streams.h"

namespace {

using CASPresentFn = bool (*)(char*, int32_t);

// One decoded answer. When Found is false the other members keep their defaults, so Atoms 0 then
// says nothing about a molecule.
struct Answer {
  bool Found = false;
  uint8_t Flag = 0;
  std::string Name, CAS;
  uint32_t Atoms = 0;
};

// The library is loaded once for the whole suite. Each test asserts the handle first, because Ask
// uses it unchecked.
class NumorelTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { handle = dlopen(ZARN_NUMOREL_PATH, RTLD_NOW | RTLD_LOCAL); }
  static void TearDownTestSuite() {
    if (handle) dlclose(handle);
  }
  // The zero-filled buffer supplies the byte that ends the query. Query must not be longer than
  // Size, as it is copied whole.
  static Answer Ask(const std::string& Query, int32_t Size = 65500) {
    auto present = reinterpret_cast<CASPresentFn>(dlsym(handle, "CASPresent"));
    std::vector<char> buffer(static_cast<size_t>(Size), 0);
    std::memcpy(buffer.data(), Query.data(), Query.size());
    Answer a;
    a.Found = present(buffer.data(), Size);
    if (!a.Found) return a;
    // Read as unsigned, since a length byte above 127 could turn negative as a char.
    const auto* b = reinterpret_cast<const uint8_t*>(buffer.data());
    size_t pos = 0;
    a.Flag = b[pos++];
    for (std::string* text : {&a.Name, &a.CAS}) {
      // For formaldehyde the bytes 12, 0 give n = 12 and move pos from 1 to 15; the seven
      // characters of the CAS number then move it to 24, where the record starts.
      const size_t n = b[pos] | size_t{b[pos + 1]} << 8;
      text->assign(buffer.data() + pos + 2, n);
      pos += 2 + n;
    }
    TMemoryStream record;
    // The answer does not tell the record's length, so the rest of the buffer goes in, trailing
    // zeros included.
    record.WriteBuffer(buffer.data() + pos, static_cast<int64_t>(buffer.size() - pos));
    record.SetPosition(0);
    TSimpleMolecule m;
    // An EXPECT, because the ASSERT macros cannot be used in a function that returns a value.
    EXPECT_GT(m.LoadFromStreamEx(record, true, true), 0) << Query;
    a.Atoms = m.FAtom->NAtoms();
    return a;
  }
  static inline void* handle = nullptr;
};

TEST_F(NumorelTest, KnowsCommonCompoundsByCASNumberAndInChIKey) {
  ASSERT_NE(handle, nullptr) << dlerror();
  const Answer formaldehyde = Ask("50-00-0");
  ASSERT_TRUE(formaldehyde.Found);
  EXPECT_EQ(formaldehyde.Flag, 1);
  EXPECT_EQ(formaldehyde.Name, "Formaldehyde");
  EXPECT_EQ(formaldehyde.CAS, "50-00-0");
  // Carbon and oxygen; the hydrogens are not atoms of the record.
  EXPECT_EQ(formaldehyde.Atoms, 2u);
  // Benzene's standard InChIKey, as published.
  const Answer benzene = Ask("UHOVQNZJYSORNB-UHFFFAOYSA-N");
  ASSERT_TRUE(benzene.Found);
  EXPECT_EQ(benzene.CAS, "71-43-2");
  EXPECT_EQ(benzene.Atoms, 6u);
  EXPECT_EQ(Ask("58-08-2").Atoms, 14u);  // caffeine
  EXPECT_EQ(Ask("67-66-3").Flag, 0);     // chloroform, not confirmed
}

TEST_F(NumorelTest, AnswersFalseForUnknownQueriesAndSmallBuffers) {
  ASSERT_NE(handle, nullptr) << dlerror();
  EXPECT_FALSE(Ask("100-00-5").Found);
  EXPECT_FALSE(Ask("").Found);
  EXPECT_FALSE(Ask("uhovqnzjysornb-uhfffaoysa-n").Found);
  // The flag, name and CAS number alone take 1 + 14 + 9 = 24 bytes, more than 20.
  EXPECT_FALSE(Ask("50-00-0", 20).Found);   // the answer would not fit
  EXPECT_TRUE(Ask("50-00-0", 1000).Found);  // the switch-on's first call
}

}  // namespace
