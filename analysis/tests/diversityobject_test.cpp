// The diversity object: adding molecules, screens shared, similarity, pools and the stream form.
#include "analysis/diversityobject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "analysis/commoncodes.h"
#include "analysis/tests/diversitytestsupport.h"
#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "platform/rtl/streams.h"

namespace {

// Takes the object's whole stream form as a string, so that tests can compare state byte for byte,
// for instance before and after a failed load.
std::string Bytes(const TDiversityObject& Object) {
  TStringStream s;
  Object.SavetoStream(s);
  return s.DataString();
}

// SecondScreens is the screen count expected when the same key is added again: 0 means the
// molecule was refused, 4 that it was added in full. It also serves as the condition for the
// expected molecule count.
struct TKeyCase {
  const char* Name;
  bool KeyStore;
  int32_t SecondScreens;
};

class DiversityKeyCase : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(DiversityKeyCase, RefusesARepeatedKeyOnlyWithTheKeyStore) {
  const TKeyCase& c = GetParam();
  TDiversityObject d(nullptr, c.KeyStore, 10);
  const TCodes codes{{1, 5}, {2, 7}};
  // Two codes give four screens, because a code counts once in full and once by its first part
  // alone: (1,5), (1,*), (2,7) and (2,*).
  EXPECT_EQ(AddCodes(d, codes, 1, false, {3, 4, 5}), 4);
  EXPECT_EQ(AddCodes(d, codes, 2, false, {3, 4, 5}), c.SecondScreens);
  EXPECT_EQ(d.NMolecules(), c.SecondScreens ? 2 : 1);
  EXPECT_EQ(d.SortData().Count(), d.NMolecules());
  // A molecule without codes is never added.
  int32_t screens = -1;
  // Both outputs start at values the refusal must overwrite, so the checks show that the call sets
  // them even when it adds nothing.
  bool isNew = true;
  // This key has not been used before, so with the key store on, the refusal can only come from
  // the zero code count and not from a repeated key.
  const int32_t key[3] = {9, 9, 9};
  EXPECT_FALSE(d.AddMolecularScreens(3, key, 2, 0, codes.data(), false, screens, isNew));
  EXPECT_EQ(screens, 0);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(d.NMolecules(), c.SecondScreens ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Keys, DiversityKeyCase,
                         ::testing::Values(TKeyCase{"WithKeyStore", true, 0},
                                           TKeyCase{"WithoutKeyStore", false, 4}),
                         [](const auto& p) { return std::string(p.param.Name); });

// The flag concerns first parts only. Code (1,6) adds a screen of its own, but (1,*) is already
// known from (1,5), so the flag is false and the total is 3. Code (2,6) brings the unknown (2,*)
// and turns the flag true again.
TEST(DiversityObject, NewScreenFlagTellsANewFirstPart) {
  TDiversityObject d(nullptr, false, 10);
  int32_t screens;
  bool isNew;
  const TCodes a{{1, 5}}, b{{1, 6}}, c{{2, 6}};
  d.AddMolecularScreens(1, nullptr, 2, 1, a.data(), false, screens, isNew);
  EXPECT_TRUE(isNew);
  d.AddMolecularScreens(2, nullptr, 2, 1, b.data(), false, screens, isNew);
  EXPECT_FALSE(isNew);
  EXPECT_EQ(d.NScreens(), 3);
  d.AddMolecularScreens(3, nullptr, 2, 1, c.data(), false, screens, isNew);
  EXPECT_TRUE(isNew);
}

TEST(DiversityObject, AMoleculeMayBringMoreThan999Codes) {
  TDiversityObject d(nullptr, false, 10);
  TCodes codes;
  // The first parts are all different, so no (k,*) screen is shared between codes and 1500 codes
  // give 3000 screens. The second molecule repeats them, which makes the index 3000 / (3000 + 3000
  // - 3000) = 1.
  for (int32_t k = 1; k <= 1500; ++k) codes.push_back({k, 0});
  EXPECT_EQ(AddCodes(d, codes, 1), 3000);
  EXPECT_EQ(AddCodes(d, codes, 2), 3000);
  EXPECT_FLOAT_EQ(d.CalculateSimilarityIndex(1, 2, 0), 1.0f);
}

// NA, NB and Common count screens, not codes. In the case with codes (1,5), (2,3) and (2,4) the
// first part 2 is counted once, giving 5 screens. For (1,5) against (1,6) only (1,*) is common, so
// Tanimoto is 1 / (2 + 2 - 1) and cosine is 1 / sqrt(2 * 2).
struct TSimilarityCase {
  const char* Name;
  TCodes A, B;
  int32_t NA, NB, Common;
  float Tanimoto, Cosine;
};

class DiversitySimilarityCase : public ::testing::TestWithParam<TSimilarityCase> {};

TEST_P(DiversitySimilarityCase, GivesTheIndices) {
  const TSimilarityCase& c = GetParam();
  TDiversityObject d(nullptr, false, 10);
  AddCodes(d, c.A, 1);
  AddCodes(d, c.B, 2);
  int32_t na, nb, common;
  d.GetNumberOfCommonBits(1, 2, na, nb, common);
  EXPECT_EQ(na, c.NA);
  EXPECT_EQ(nb, c.NB);
  EXPECT_EQ(common, c.Common);
  EXPECT_FLOAT_EQ(d.CalculateSimilarityIndex(1, 2, 0), c.Tanimoto);
  EXPECT_FLOAT_EQ(d.CalculateSimilarityIndex(1, 2, 2), c.Cosine);
  // Type 0 is Tanimoto and type 2 cosine. Type 3 quietly yields 0, whereas type 1 raises an
  // exception.
  EXPECT_EQ(d.CalculateSimilarityIndex(1, 2, 3), 0.0f);
  // Written out by hand instead of with EXPECT_THROW because the message text is checked too.
  // ADD_FAILURE is reached only if the call returns normally.
  try {
    d.CalculateSimilarityIndex(1, 2, 1);
    ADD_FAILURE() << "type 1 accepted";
  } catch (const ENonSortError& e) {
    EXPECT_EQ(e.Message(), "Cannot use Euclidean norm for this calculation");
  }
  // Numbers outside the molecules share nothing.
  d.GetNumberOfCommonBits(1, 3, na, nb, common);
  EXPECT_EQ(na + nb + common, 0);
  // Number 101 lies beyond the 101 address entries, counted from 0, that an object created with 10
  // holds, while 3 above is merely past the two molecules added. Both must give zeros.
  d.GetNumberOfCommonBits(1, 101, na, nb, common);
  EXPECT_EQ(na + nb + common, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, DiversitySimilarityCase,
    ::testing::Values(
        TSimilarityCase{"Identical", {{1, 5}, {2, 3}, {2, 4}}, {{1, 5}, {2, 3}, {2, 4}}, 5, 5, 5, 1, 1},
        TSimilarityCase{"SharedFirstPart", {{1, 5}}, {{1, 6}}, 2, 2, 1, 1.0f / 3, 0.5f},
        TSimilarityCase{"NothingShared", {{1, 5}}, {{2, 5}}, 2, 2, 0, 0, 0}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST(DiversityObject, RealMoleculesShareTheWeightsOfTheCommonCodes) {
  const auto structures = NciStructures(200);
  TDiversityObject d(nullptr, false, 200);
  for (size_t k = 0; k < structures.size(); ++k)
    AddCodes(d, structures[k].Codes, static_cast<int32_t>(k + 1));
  // The loop below indexes the structures up to 199, so the test has to stop here if the sample
  // gave fewer.
  ASSERT_EQ(d.NMolecules(), 200);
  // Copies a code list into the array form that CountCommonCodes takes. The item size of 8 bytes
  // matches a TCode of two 32-bit integers, which is what lets the block be copied in one go.
  const auto list = [](const TCodes& c) {
    auto l = std::make_unique<TVirtArray>(static_cast<uint32_t>(c.size()), 8);
    std::memcpy(l->Memory(), c.data(), c.size() * sizeof(TCode));
    return l;
  };
  for (int32_t i = 1; i <= 200; ++i) {
    // Pairs each molecule with its successor and wraps at the end: 1 with 2, 199 with 200, and 200
    // with 1.
    const int32_t j = i % 200 + 1;
    const auto a = list(structures[static_cast<size_t>(i - 1)].Codes),
               b = list(structures[static_cast<size_t>(j - 1)].Codes);
    int32_t na, nb, common, ra, rb, rc;
    d.GetNumberOfCommonBits(i, j, na, nb, common);
    // An independent count taken straight from the code lists. It must agree with the count made
    // from the stored screens, although the two work on different representations.
    CountCommonCodes(*a, *b, ra, rb, rc, 1, static_cast<int32_t>(a->MaxIndex()));
    EXPECT_EQ(na, ra) << i;
    EXPECT_EQ(nb, rb) << i;
    EXPECT_EQ(common, rc) << i;
  }
}

// InitiallySelected is the number of references once a candidate has followed them, 0 with
// candidates alone, and -1 while no candidate has been added.
struct TReferenceCase {
  const char* Name;
  int32_t References, Candidates, InitiallySelected;
};

class DiversityReferenceCase : public ::testing::TestWithParam<TReferenceCase> {};

TEST_P(DiversityReferenceCase, InitiallySelectedCountsTheReferences) {
  const TReferenceCase& c = GetParam();
  TDiversityObject d(nullptr, false, 10);
  for (int32_t k = 1; k <= c.References; ++k) AddCodes(d, {{k, 1}}, k, true);
  // Candidates get record numbers from 101 so that they cannot be confused with the references,
  // which start at 1. SortData must hold the candidates only, in the order added.
  for (int32_t k = 1; k <= c.Candidates; ++k) AddCodes(d, {{k, 2}}, 100 + k, false);
  EXPECT_EQ(d.NInitiallySelected(), c.InitiallySelected);
  ASSERT_EQ(d.SortData().Count(), c.Candidates);
  for (int32_t k = 0; k < c.Candidates; ++k) EXPECT_EQ(d.SortData().getAsLongint(k), 101 + k);
}

INSTANTIATE_TEST_SUITE_P(Sets, DiversityReferenceCase,
                         ::testing::Values(TReferenceCase{"FortyReferencesThenCandidates", 40, 3, 40},
                                           TReferenceCase{"CandidatesOnly", 0, 3, 0},
                                           TReferenceCase{"ReferencesOnly", 5, 0, -1}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST(DiversityObject, MaxSimilarityFindsTheBestOfTheFirstMolecules) {
  TDiversityObject d(nullptr, false, 10);
  AddCodes(d, {{1, 1}, {2, 2}}, 1);
  AddCodes(d, {{3, 3}, {4, 4}}, 2);
  AddCodes(d, {{1, 1}, {2, 3}}, 3);
  const TCodes query{{1, 1}, {2, 3}};
  // The value -5 is no molecule number, so the test can tell whether the call wrote a best match
  // or left the variable alone.
  int32_t en = -5;
  // The query equals molecule 3, sharing 4 of 4 screens, so the best index is 1 and the molecule
  // number returned is 3.
  EXPECT_FLOAT_EQ(d.CalculateMaxSimilarity(3, 2, 0, query.data(), en), 1.0f);
  EXPECT_EQ(en, 3);
  EXPECT_EQ(d.NMolecules(), 4);  // the query stays
  en = -5;
  // Against molecule 1 only: 3 shared of 4 + 4 - 3 screens.
  EXPECT_FLOAT_EQ(d.CalculateMaxSimilarity(1, 2, 0, query.data(), en), 3.0f / 5);
  EXPECT_EQ(en, 1);
  en = -5;
  // No stored molecule has this code or its first part, so the best similarity is 0 and the match
  // number stays untouched. The same holds below for zero molecules and for zero codes.
  const TCodes other{{9, 9}};
  EXPECT_EQ(d.CalculateMaxSimilarity(3, 1, 2, other.data(), en), 0.0f);
  EXPECT_EQ(en, -5);
  EXPECT_EQ(d.CalculateMaxSimilarity(0, 2, 0, query.data(), en), 0.0f);
  EXPECT_EQ(d.CalculateMaxSimilarity(3, 0, 0, query.data(), en), 0.0f);
  EXPECT_EQ(en, -5);
}

TEST(DiversityObject, ExistsScreensCountTheScreensCovered) {
  TDiversityObject d(nullptr, false, 10);
  AddCodes(d, {{1, 1}}, 1, true);
  AddCodes(d, {{1, 2}}, 2);
  AddCodes(d, {{1, 1}, {1, 2}}, 3);
  d.InitializeExistsScreens();
  // The reference covers (1,1) and (1,*), hence 2. The calls that follow accumulate: molecule 2
  // adds (1,2) for 3, molecule 3 adds nothing new, and molecule 4 later adds (5,5) and (5,*) for
  // 5. Changing their order would change the intermediate counts.
  EXPECT_EQ(d.NScreensSelected(), 2);
  EXPECT_EQ(d.ScreenCountForStructureAdded(2), 3);
  EXPECT_EQ(d.ScreenCountForStructureAdded(3), 3);
  AddCodes(d, {{5, 5}}, 4);  // screens beyond the flags' size
  EXPECT_EQ(d.ScreenCountForStructureAdded(4), 5);
}

// A private temp folder for the scratch file, restored afterwards.
class DiversityPools : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TMPDIR");
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid after the environment changes.
    FOld = old ? old : "";
    setenv("TMPDIR", FFolder.Path().c_str(), 1);
  }
  void TearDown() override {
    // An empty FOld means there is no value to put back, so the variable is removed.
    if (FOld.empty())
      unsetenv("TMPDIR");
    else
      setenv("TMPDIR", FOld.c_str(), 1);
  }
  bool ScratchLeft() const { return !std::filesystem::is_empty(FFolder.Path()); }
  ScratchFolder FFolder;
  std::string FOld;
};

// Builds the plate list for CombineMolecules: the entry at index k is the plate number of molecule
// k + 1.
std::unique_ptr<TInt32List> Plates(std::initializer_list<int32_t> Numbers) {
  auto l = std::make_unique<TInt32List>();
  for (int32_t n : Numbers) l->Add(n);
  return l;
}

TEST_F(DiversityPools, EmptyPlatesAreSkippedAndLaterPlatesKept) {
  TDiversityObject d(nullptr, false, 10);
  AddCodes(d, {{1, 1}}, 1);
  AddCodes(d, {{1, 2}}, 2);
  AddCodes(d, {{2, 1}}, 3);
  AddCodes(d, {{4, 1}, {4, 2}}, 4);
  // Molecules 1 and 2 go to plate 1, molecule 3 to plate 2 and molecule 4 to plate 4. Plate 3 has
  // no molecules, so three pools remain and plate 4 becomes molecule 3.
  ASSERT_TRUE(d.CombineMolecules(*Plates({1, 1, 2, 4})));
  EXPECT_FALSE(ScratchLeft());
  ASSERT_EQ(d.NMolecules(), 3);
  // The screens come back as a pointer and a count; copying them into a vector lets them be
  // compared as a whole.
  const auto screens = [&](int32_t m) {
    const int32_t* p;
    const int32_t n = d.GetNumberOfScreens(m, p);
    return std::vector<int32_t>(p, p + n);
  };
  // Screens are numbered as the codes arrived: (1,1) 1, (1,*) 2, (1,2) 3, (2,1) 4, (2,*) 5, ...
  EXPECT_EQ(screens(1), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(screens(2), (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(screens(3), (std::vector<int32_t>{6, 7, 8}));
}

TEST_F(DiversityPools, RefusalsGiveTheirMessages) {
  TDiversityObject withReference(nullptr, false, 10);
  AddCodes(withReference, {{1, 1}}, 1, true);
  AddCodes(withReference, {{1, 2}}, 2);
  TDiversityObject two(nullptr, false, 10);
  AddCodes(two, {{1, 1}}, 1);
  AddCodes(two, {{1, 2}}, 2);
  // Turns the outcome of a call into text. A call that does not throw yields "no exception", so
  // the comparison fails with a readable difference.
  const auto message = [](auto&& f) {
    try {
      f();
    } catch (const Exception& e) {
      return e.Message();
    }
    return AnsiString("no exception");
  };
  EXPECT_EQ(message([&] {
              withReference.CombineMolecules(*Plates({1, 1}));
            }),
            "Number of initially selected molecules must be zero");
  EXPECT_EQ(message([&] { two.CombineMolecules(*Plates({1})); }),
            "Plate count and number of molecules are disagree");
  // The temp folder now names a directory that does not exist, so creating the scratch file must
  // fail. It stays that way to the end of the test, so the empty object below has to succeed
  // without such a file.
  setenv("TMPDIR", FFolder.Name("missing").c_str(), 1);
  EXPECT_EQ(message([&] {
              two.CombineMolecules(*Plates({1, 1}));
            }),
            "Can not create file " + FFolder.Name("missing/DaradEdu.bin"));
  // Neither the wrong plate count nor the failed file creation may have altered the molecules.
  EXPECT_EQ(two.NMolecules(), 2);
  TDiversityObject empty(nullptr, false, 10);
  EXPECT_TRUE(empty.CombineMolecules(*Plates({})));
}

TEST_F(DiversityPools, NoScratchFileRemainsAfterCancelOrFailure) {
  for (const bool fail : {false, true}) {
    TDiversityObject d(nullptr, false, 10);
    auto plates = std::make_unique<TInt32List>();
    // Each molecule gets its own plate. With 250 of them progress is reported at 100 and at 200,
    // which leaves one call that continues and one that cancels.
    for (int32_t k = 1; k <= 250; ++k) {
      AddCodes(d, {{k, 1}}, k);
      plates->Add(k);
    }
    int32_t calls = 0;
    d.SetOnProgress([&](TObject*, int32_t total, int32_t current, bool& cancel) {
      EXPECT_EQ(total, 250);
      // The counter is raised inside the check, before the throw, so it also counts the call that
      // fails.
      EXPECT_EQ(current, 100 * ++calls);
      if (fail) throw EAbort("forced");
      cancel = calls == 2;
    });
    if (fail)
      EXPECT_THROW(d.CombineMolecules(*plates), EAbort);
    else
      EXPECT_FALSE(d.CombineMolecules(*plates));
    EXPECT_EQ(calls, fail ? 1 : 2);
    // Checked while the object is still alive, so the file must be gone when CombineMolecules ends
    // and not merely when the object is destroyed.
    EXPECT_FALSE(ScratchLeft()) << fail;
  }
}

// An object with two candidates and one reference, and optionally a key store.
std::unique_ptr<TDiversityObject> Small(bool KeyStore) {
  auto d = std::make_unique<TDiversityObject>(nullptr, KeyStore, 10);
  // The reference takes screens 1 and 2 for (1,5) and (1,*). The candidate then reuses 2 and adds
  // 3, 4 and 5, so the stream tests see screens 1, 2 and then 2, 3, 4, 5.
  AddCodes(*d, {{1, 5}}, 7, true, {1, 2, 3});
  AddCodes(*d, {{1, 6}, {2, 1}}, 8, false, {4, 5, 6});
  return d;
}

// Copies the integer's four bytes in the machine's own byte order.
std::string Int32(int32_t v) {
  std::string s(4, '\0');
  std::memcpy(s.data(), &v, 4);
  return s;
}

TEST(DiversityStream, HasTheFieldsInOrder) {
  auto d = Small(false);
  // Fills the screen flags, so that the stream contains five of them instead of an empty block.
  d->InitializeExistsScreens();
  const std::string bytes = Bytes(*d);
  TStringStream codes;
  // The dictionary's part is taken from its own save method, so this test fixes where that part
  // stands in the stream, not how it is laid out inside.
  d->ScreenCodesList()->SaveToStream(codes);
  std::string expected = std::string("\x6C\x7B\xAE\x04", 4) + Int32(1) + Int32(2) + Int32(1) + Int32(2) +
                         Int32(0) + Int32(1) + codes.DataString() + Int32(101) + Int32(1) + Int32(3) +
                         Int32(7);
  // Three of the 101 addresses are used. They are start positions counted from 1: molecule 1
  // begins at 1, molecule 2 at 3, and 7 is the first free place. The 1000 screen places likewise
  // hold 6 screens and 994 zeros.
  expected += std::string(98 * 4, '\0');  // the unused addresses
  expected += Int32(1000) + Int32(1) + Int32(2) + Int32(2) + Int32(3) + Int32(4) + Int32(5);
  expected += std::string(994 * 4, '\0');
  expected += Int32(5) + std::string("\1\0\1\0\0\0\0\0\0\0", 10);  // the flags of the reference's screens
  expected += Int32(-1) + Int32(1) + Int32(8);
  EXPECT_EQ(bytes, expected);
}

class DiversityStreamKeys : public ::testing::TestWithParam<bool> {};

TEST_P(DiversityStreamKeys, RoundTrips) {
  const auto d = Small(GetParam());
  const std::string bytes = Bytes(*d);
  EXPECT_EQ(bytes.substr(20, 4), Int32(GetParam() ? 1 : 0));
  // Created without a key store in both runs, so the later check on StructureList shows that the
  // stream decides whether there is one.
  TDiversityObject loaded(nullptr, false, 10);
  TStringStream in(bytes);
  loaded.LoadFromStream(in);
  EXPECT_EQ(in.Position(), in.Size());
  EXPECT_EQ(loaded.StructureList() != nullptr, GetParam());
  EXPECT_EQ(Bytes(loaded), bytes);
  EXPECT_EQ(loaded.NInitiallySelected(), 1);
  // The molecules have 2 and 4 screens with one in common, so the cosine is 1 / sqrt(8), the same
  // as 0.5 / sqrt(2).
  EXPECT_FLOAT_EQ(loaded.CalculateSimilarityIndex(1, 2, 2), 0.5f / std::sqrt(2.0f));
  // The loaded dictionary goes on numbering the codes.
  EXPECT_EQ(AddCodes(loaded, {{1, 5}, {3, 3}}, 9, false, {7, 7, 7}), 4);
  EXPECT_EQ(loaded.NScreens(), 7);
}

INSTANTIATE_TEST_SUITE_P(KeyStore, DiversityStreamKeys, ::testing::Bool(), [](const auto& p) {
  return std::string(p.param ? "WithKeyStore" : "WithoutKeyStore");
});

TEST(DiversityStream, AnExternalDictionaryIsLoadedInPlace) {
  const auto d = Small(false);
  // Declared outside the inner block so that it outlives the object using it. The count of 5 read
  // afterwards shows that the loaded codes went into this dictionary and that the object did not
  // take it away when destroyed.
  TNonreallocateSelect external(8, CompareScreenCodes);
  {
    TDiversityObject loaded(&external, false, 10);
    TStringStream in(Bytes(*d));
    loaded.LoadFromStream(in);
    EXPECT_EQ(loaded.ScreenCodesList(), &external);
  }
  EXPECT_EQ(external.NTotalScreens(), 5);
}

// Offsets of the counts in the stream of Small(false).
constexpr size_t MoleculesAt = 8, InitiallyAt = 12, KeyStoreAt = 20;

TEST(DiversityStream, BadStreamsRaiseAndChangeNothing) {
  const std::string good = Bytes(*Small(false));
  TStringStream codes;
  Small(false)->ScreenCodesList()->SaveToStream(codes);
  // The offsets follow the stream order. The dictionary starts 8 bytes after the key store flag,
  // followed by 101 addresses and 1000 screens, each block led by its count. The flag block is
  // only its count here, since InitializeExistsScreens was not called.
  const size_t addressesAt = KeyStoreAt + 8 + codes.DataString().size();
  const size_t screensAt = addressesAt + 4 + 101 * 4;
  const size_t flagsAt = screensAt + 4 + 1000 * 4;
  const size_t uniqueAt = flagsAt + 4 + 4;
  // Guards the offsets above: if the layout changes, the test stops here instead of patching the
  // wrong fields.
  ASSERT_EQ(good.size(), uniqueAt + 8);
  // Replaces four bytes at the offset and keeps the length, so a case differs from the good stream
  // in a single field.
  const auto patched = [&](size_t at, int32_t v) {
    return good.substr(0, at) + Int32(v) + good.substr(at + 4);
  };
  struct TBad {
    std::string Name, Bytes;
  };
  // Each patch breaks one rule of the format. The first address must be 1 and addresses may not go
  // back; screens run from 1 to the 5 in the dictionary and ascend within a molecule. For example,
  // screensAt + 16 is the fourth screen, where 1 would follow 2 in molecule 2.
  std::vector<TBad> cases{
      {"WrongMagic", patched(0, 0x04AE7B6D)},
      {"NegativeMolecules", patched(MoleculesAt, -1)},
      {"MoreMoleculesThanAddresses", patched(MoleculesAt, 200)},
      {"HugeMolecules", patched(MoleculesAt, 0x7FFFFFFF)},
      {"InitiallySelectedBeyondMolecules", patched(InitiallyAt, 3)},
      {"KeyStoreFlagTwo", patched(KeyStoreAt, 2)},
      {"NegativeAddressCount", patched(addressesAt, -2)},
      {"HugeAddressCount", patched(addressesAt, 0x7FFFFFFF)},
      {"AddressesNotFromOne", patched(addressesAt + 4, 2)},
      {"AddressPastTheScreens", patched(addressesAt + 12, 5000)},
      {"AddressesBackwards", patched(addressesAt + 8, 0)},
      {"HugeScreenCount", patched(screensAt, 0x40000000)},
      {"ScreenBeyondTheDictionary", patched(screensAt + 4, 6)},
      {"ScreenZero", patched(screensAt + 8, 0)},
      {"ScreensNotAscending", patched(screensAt + 16, 1)},
      {"HugeFlagCount", patched(flagsAt, 0x7FFFFFFF)},
      {"HugeUniqueCount", patched(uniqueAt, 0x7FFFFFF0)},
      {"NegativeUniqueCount", patched(uniqueAt, -7)},
  };
  // Cuts the stream at each length below 64, starting with an empty one, and then every 97 bytes,
  // which keeps the number of cases small over the long runs of zeros.
  for (size_t n = 0; n < good.size(); n += n < 64 ? 1 : 97)
    cases.push_back({"Truncated" + std::to_string(n), good.substr(0, n)});
  cases.push_back({"TruncatedLastByte", good.substr(0, good.size() - 1)});
  for (const TBad& c : cases) {
    // The target has a key store while the bad streams come from an object without one, so a load
    // that replaced only part of the state would show up in the byte comparison.
    auto d = Small(true);
    const std::string before = Bytes(*d);
    TStringStream in(c.Bytes);
    EXPECT_THROW(d->LoadFromStream(in), Exception) << c.Name;
    EXPECT_EQ(Bytes(*d), before) << c.Name;
  }
}

}  // namespace
