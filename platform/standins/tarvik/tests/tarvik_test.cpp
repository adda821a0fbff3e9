// The group library through its exports, as the program binds them.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using MWFormulaFn = void (*)(int32_t, uint8_t*, double*);
using MoleculeFn = void (*)(int32_t, int32_t*, int32_t*, void*, void*);
using NamesFn = int32_t (*)(char*);
using SingleNameFn = int32_t (*)(int32_t, int32_t, int32_t, char*);
using IndexFn = int32_t (*)(const char*);

class TarvikTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { handle = dlopen(ZARN_TARVIK_PATH, RTLD_NOW | RTLD_LOCAL); }
  static void TearDownTestSuite() {
    if (handle) dlclose(handle);
  }
  template <class F>
  F Fn(const char* name) {
    return reinterpret_cast<F>(dlsym(handle, name));
  }
  int32_t Index(const char* name) { return Fn<IndexFn>("GetGroupIndex")(name); }
  // Element code -> count, hydrogens included.
  std::map<int, int> Composition(const char* name) {
    uint8_t buffer[255];
    double weight = -1;
    Fn<MWFormulaFn>("GetGroupMWFormula")(Index(name), buffer, &weight);
    std::map<int, int> result;
    for (int k = 0; k < 255; ++k)
      if (buffer[k]) result[k + 1] = buffer[k];
    return result;
  }
  static void* handle;
};

void* TarvikTest::handle = nullptr;

TEST_F(TarvikTest, ExportsAllFiveFunctions) {
  ASSERT_NE(handle, nullptr) << dlerror();
  for (const char* name :
       {"GetGroupMWFormula", "GetGroupMolecule", "GetGroupNames", "GetSingleGroupName", "GetGroupIndex"})
    EXPECT_NE(dlsym(handle, name), nullptr) << name;
}

TEST_F(TarvikTest, CompositionsCountHydrogens) {
  ASSERT_NE(handle, nullptr);
  using C = std::map<int, int>;
  EXPECT_EQ(Composition("Me"), (C{{1, 3}, {6, 1}}));
  EXPECT_EQ(Composition("Ph"), (C{{1, 5}, {6, 6}}));
  EXPECT_EQ(Composition("tBu"), (C{{1, 9}, {6, 4}}));
  EXPECT_EQ(Composition("COOH"), (C{{1, 1}, {6, 1}, {8, 2}}));
  EXPECT_EQ(Composition("NO2"), (C{{7, 1}, {8, 2}}));
  EXPECT_EQ(Composition("Ts"), (C{{1, 7}, {6, 7}, {8, 2}, {16, 1}}));
  EXPECT_EQ(Composition("Boc"), (C{{1, 9}, {6, 5}, {8, 2}}));
  EXPECT_EQ(Composition("Cbz"), (C{{1, 7}, {6, 8}, {8, 2}}));
  EXPECT_EQ(Composition("SO3H"), (C{{1, 1}, {8, 3}, {16, 1}}));
  EXPECT_EQ(Composition("CCl3"), (C{{6, 1}, {17, 3}}));
  EXPECT_EQ(Composition("NoSuchGroup"), C{});
}

TEST_F(TarvikTest, NamesAndIndexesAgree) {
  ASSERT_NE(handle, nullptr);
  std::vector<char> buffer(1000000);
  int32_t n = Fn<NamesFn>("GetGroupNames")(buffer.data());
  std::string names(buffer.data(), n);
  EXPECT_NE(names.find("Ph\r\n"), std::string::npos);
  EXPECT_NE(names.find("HOOC\r\n"), std::string::npos);

  EXPECT_GT(Index("COOH"), 0);
  EXPECT_EQ(Index("HOOC"), Index("COOH"));
  EXPECT_EQ(Index("cooh"), 0);
  EXPECT_EQ(Index(""), 0);
  EXPECT_EQ(Index(nullptr), 0);

  char name[255];
  auto single = Fn<SingleNameFn>("GetSingleGroupName");
  EXPECT_EQ(std::string(name, single(Index("COOH"), 0, 255, name)), "COOH");
  EXPECT_EQ(std::string(name, single(Index("COOH"), 1, 255, name)), "HOOC");
  EXPECT_EQ(std::string(name, single(Index("Ph"), 1, 255, name)), "Ph");
  EXPECT_EQ(single(Index("COOH"), 0, 2, name), 2);
  EXPECT_EQ(single(0, 0, 255, name), 0);
}

// Every group fits the caller's buffers, names its atoms from 1 and ends with its attachment atom.
TEST_F(TarvikTest, StructuresFitTheBuffers) {
  ASSERT_NE(handle, nullptr);
  auto molecule = Fn<MoleculeFn>("GetGroupMolecule");
  for (int32_t index = 1;; ++index) {
    int32_t atoms = -1, bonds = -1;
    alignas(8) uint8_t atomBuffer[6000];
    alignas(8) uint8_t bondBuffer[1280];
    molecule(index, &atoms, &bonds, atomBuffer, bondBuffer);
    if (atoms == 0) {
      EXPECT_EQ(bonds, 0);
      EXPECT_GT(index, 20);
      break;
    }
    ASSERT_LE(atoms, 50);
    ASSERT_LE(bonds, 80);
    for (int32_t b = 0; b < bonds; ++b) {
      uint16_t a1, a2;
      std::memcpy(&a1, bondBuffer + 16 * b + 2, 2);
      std::memcpy(&a2, bondBuffer + 16 * b + 4, 2);
      EXPECT_TRUE(a1 >= 1 && a1 <= atoms && a2 >= 1 && a2 <= atoms && a1 != a2) << index;
    }
    float x, y;  // the attachment atom sits at the origin
    std::memcpy(&x, atomBuffer + 120 * (atoms - 1) + 4, 4);
    std::memcpy(&y, atomBuffer + 120 * (atoms - 1) + 8, 4);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
  }
}

}  // namespace
