// The identifier scan over texts as a chemist copies them: one table of texts with what each
// gives, InChI keys judged by Open Babel, and hostile texts that must scan without a crash.
#include "recordsets/idscan.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"

namespace {

// One entry of a result list: its text and the number kept in its object slot. The kinds count
// separately in each list: 1 is an InChI key in found, but the A12.345.678 pattern in catalogue.
struct TItem {
  std::string text;
  intptr_t kind;
  bool operator==(const TItem&) const = default;
};

// Found by gtest through the argument type, so a failed comparison prints texts and kinds.
std::ostream& operator<<(std::ostream& os, const TItem& i) {
  return os << "{" << i.text << ", " << i.kind << "}";
}

// Flattens a list so that a single EXPECT_EQ checks count, order, texts and kinds together.
std::vector<TItem> Items(const TStrings& list) {
  std::vector<TItem> items;
  for (int32_t i = 0; i < list.Count(); ++i) items.push_back({list.Strings(i), ObjToInt(list.Objects(i))});
  return items;
}

// Both expected lists are in the order of the scan's output. The name becomes part of the test's
// name, so it must be unique and hold letters and digits only.
struct TScanCase {
  const char* name;
  std::string text;
  std::vector<TItem> found;
  std::vector<TItem> catalogue;
};

class IdentifierScan : public testing::TestWithParam<TScanCase> {};

TEST_P(IdentifierScan, FindsWhatTheTextHolds) {
  const TScanCase& p = GetParam();
  TStringList catalogue, keys, found;
  // The scan has to empty found itself: if this entry survived, the comparison with p.found would
  // fail in each case.
  found.Add("left over");
  ScanTextForIdentifiers(p.text, catalogue, keys, found);
  EXPECT_EQ(Items(found), p.found);
  EXPECT_EQ(Items(catalogue), p.catalogue);
  // Until the CAS numbers without key, key k belongs to found item k.
  int32_t withKey = 0;
  // Kind 6 is a CAS number that has no key. For "71-43-2 64-17-5 " found holds kinds 4 and 6, so
  // one key is expected, and it belongs to 64-17-5.
  for (const TItem& f : p.found) withKey += f.kind != 6;
  EXPECT_EQ(keys.Count(), withKey);
}

// 14 + 10 + 1 letters and two hyphens, 27 characters in all. The scan finds the same key for the
// SMILES CCO, which the repeat cases depend on.
const std::string Ethanol = "LFQSCWFLJHTTHZ-UHFFFAOYSA-N";

// In RepeatIsTheLastKey, CCO comes first and already has the key that follows, so the key adds no
// second item. Catalogue numbers come back in upper case (stl654321 as STL654321), and a letter
// before or a further digit behind rules them out. The last digit of a CAS number is a checksum:
// for 64-17-5, 7*1 + 1*2 + 4*3 + 6*4 = 45 ends in 5, while 50-00 sums to 20, so 50-00-0 passes and
// 50-00-1 does not.
INSTANTIATE_TEST_SUITE_P(
    Texts, IdentifierScan,
    testing::Values(TScanCase{"InChIKey", "see " + Ethanol + ".", {{Ethanol, 1}}, {}},
                    TScanCase{"LowerCaseKeyIsNone", "lfqscwfljhtthz-uhfffaoysa-n", {}, {}},
                    TScanCase{"KeyTwiceGivesOneItem", Ethanol + " CCO " + Ethanol, {{Ethanol, 1}}, {}},
                    TScanCase{"RepeatIsTheLastKey", "CCO " + Ethanol, {{"CCO", 3}}, {}},
                    TScanCase{"SmilesWord", "methanol: CO|", {{"CO", 3}}, {}},
                    TScanCase{"SingleAtomIsNoWord", "C N", {}, {}},
                    TScanCase{"InChIOnlyInExactCase", "inchi=1S/CH4/h1H4 INCHI=1S/CH4/h1H4", {}, {}},
                    TScanCase{"CatalogueBetweenBlanks", "order BBL123456 now", {}, {{"BBL123456", 5}}},
                    TScanCase{"CatalogueGlued", "XBBL123456 BBL1234567", {}, {}},
                    TScanCase{"CataloguePatterns",
                              "a12.345.678 ZERO/123456,A1234/1234567|NMR/12345678 stl654321",
                              {},
                              {{"A12.345.678", 1},
                               {"ZERO/123456", 2},
                               {"A1234/1234567", 3},
                               {"NMR/12345678", 4},
                               {"STL654321", 6}}},
                    TScanCase{"CasFollowedByALetter", "50-00-0x", {{"50-00-0", 4}}, {}},
                    TScanCase{
                        "CasWithoutKeyComesLast", "71-43-2 64-17-5 ", {{"64-17-5", 4}, {"71-43-2", 6}}, {}},
                    TScanCase{"ShortOrWrongCas", "5000-0 50-00-1 1-00-0x", {}, {}}),
    [](const testing::TestParamInfo<TScanCase>& i) { return std::string(i.param.name); });

// Needs obabel on the search path; a run that ends with another exit code than 0 stops the test
// before anything is compared.
TEST(IdentifierScanInChI, EndsAtABreakAndHasOpenBabelsKey) {
  const std::string inchi = "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3";
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"-iinchi", "-:" + inchi, "-oinchikey"};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult r = RunProcess(options);
  ASSERT_EQ(r.ExitCode, 0);
  // The key without the line end that obabel prints after it.
  const std::string theirs = r.Output.substr(0, 27);
  // Blank, tab, line break, bar and the end of the text each have to end the InChI. The x behind
  // the break would show up in the found text if the scan read on.
  for (const char* end : {" x", "\tx", "\r\nx", "|x", ""}) {
    TStringList catalogue, keys, found;
    ScanTextForIdentifiers("is " + inchi + end, catalogue, keys, found);
    // Only the first item is fixed here; it must exist before Strings(0) is read.
    ASSERT_GE(found.Count(), 1) << end;
    EXPECT_EQ(found.Strings(0), inchi);
    EXPECT_EQ(ObjToInt(found.Objects(0)), 2);
    EXPECT_EQ(keys.Strings(0), theirs);
  }
}

// The first record up to and including its "M  END", which is 6 characters long. The data fields
// behind it are left out, as they could give items of their own. Binary mode keeps the line ends
// as stored.
std::string Molfile() {
  std::ifstream in("/usr/share/RDKit/Data/NCI/first_200.props.sdf", std::ios::binary);
  std::string sd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return sd.substr(0, sd.find("M  END") + 6);
}

// Beside a molfile, Cl and N are still too short to be SMILES, so CO is the one word of kind 3.
TEST(IdentifierScanMolfile, IsOneItemAndSingleSymbolsAreNoSmilesBesideIt) {
  TStringList catalogue, keys, found;
  ScanTextForIdentifiers(Molfile() + "\nCl N CO", catalogue, keys, found);
  ASSERT_GE(found.Count(), 2);
  EXPECT_EQ(ObjToInt(found.Objects(0)), 5);
  EXPECT_EQ(found.Strings(0).find('\n'), std::string::npos);
  EXPECT_EQ(keys.Strings(0).size(), 27u);
  std::vector<std::string> smiles;
  // Starts behind the molfile at index 0 and looks at kind 3 only, so items of other kinds do not
  // disturb the check.
  for (int32_t i = 1; i < found.Count(); ++i)
    if (ObjToInt(found.Objects(i)) == 3) smiles.push_back(found.Strings(i));
  EXPECT_EQ(smiles, std::vector<std::string>{"CO"});
}

TEST(IdentifierScanHostile, RandomTextsAndAMegabyteOfSDRecordsScan) {
  // A fixed seed gives the same 200 texts in each run, so a crash can be repeated.
  std::mt19937 random(58);
  // SMILES symbols, digits, line breaks and the letters of "M  END", "$" and "InChI=1S", so that
  // the random texts often start something the scan looks for and then break it off.
  const std::string alphabet =
      "CNOSPFIBrcl()[]=#@+-123456789%/\\.:|, \t\r\n$MEND-HInChI=1SABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int t = 0; t < 200; ++t) {
    std::string text(random() % 300, ' ');
    for (char& c : text) c = alphabet[random() % alphabet.size()];
    TStringList catalogue, keys, found;
    ScanTextForIdentifiers(text, catalogue, keys, found);
  }
  std::ifstream in("/usr/share/RDKit/Data/NCI/first_200.props.sdf", std::ios::binary);
  const std::string sd((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string big;
  while (big.size() < 1000000) big += sd;
  TStringList catalogue, keys, found;
  ScanTextForIdentifiers(big, catalogue, keys, found);
  // A loose lower bound: the point is that the scan gets through the whole text and still finds
  // items.
  EXPECT_GT(found.Count(), 100);
}

}  // namespace
