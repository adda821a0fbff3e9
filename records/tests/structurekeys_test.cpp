// The keys that writing a structure leaves in it, judged by Open Babel on real samples of Debian's
// rdkit-data (salts included): the molecule's key is Open Babel's InChIKey of the same molfile, and
// the fragment keys are Open Babel's keys of the fragments without their charges.
#include "records/structurekeys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "drawing/normalize.h"
#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/sdfread.h"
#include "formats/sdfwrite.h"
#include "molecule/randomsource.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/pascalfile.h"
#include "records/singleentry.h"
#include "records/tests/entrytest.h"
#include "records/tests/molecules.h"

namespace {

// Tests the keys of structures against two references. The first test writes the samples and their
// fragments without charges to SD files under titles such as m3 and m3f0, lets obabel compute keys
// and matches them by title with the keys that Written leaves in an entry. The later tests compare
// CalculateStructureKeys with KeysCallByCall, which asks the library anew for the molecule and for
// every fragment, and hold the random seed fixed meanwhile. LoadInChILibrary has to succeed before
// a test makes keys, and the sample tests skip themselves when fewer than 300 molecules were read.
const char* const kSamples[] = {"/usr/share/RDKit/Data/NCI/first_200.props.sdf",
                                "/usr/share/RDKit/Projects/DbCLI/testData/pubchem.200.sdf"};

// A template because the paths come as an array of C strings in one test and as a vector of
// strings in another. Files that cannot be opened are passed over, so the caller judges by the
// number of molecules what was found.
template <class TPaths>
std::vector<std::unique_ptr<TDrawMolecule>> ReadSamples(const TPaths& Paths) {
  std::vector<std::unique_ptr<TDrawMolecule>> molecules;
  for (const auto& path : Paths) {
    if (!std::ifstream(path)) continue;
    TextFile in;
    AssignFile(in, AnsiString(path));
    Reset(in);
    while (!Eof(in)) {
      auto mol = std::make_unique<TDrawMolecule>();
      AnsiString name, comment;
      const bool read = SDFLoad(*mol, in, name, comment, nullptr, false, nullptr, false);
      // Records that cannot be read or have no atoms are dropped here, but the loop below still
      // runs to their $$$$ line, so the next read starts at a new record.
      if (read && mol->FAtom->NAtoms() > 0) molecules.push_back(std::move(mol));
      // Pass the record's data items.
      AnsiString line;
      while (!Eof(in) && line.rfind("$$$$", 0) != 0) Readln(in, line);
    }
    CloseFile(in);
  }
  return molecules;
}

// Open Babel's InChIKeys of an SD file by record title.
std::map<std::string, std::string> OpenBabelKeys(const std::string& path) {
  std::map<std::string, std::string> keys;
  FILE* p = popen(("obabel -isdf '" + path + "' -oinchikey -xt 2>/dev/null").c_str(), "r");
  // An empty map also comes back when obabel is not installed, as its error text is discarded; the
  // count check in the test then fails.
  if (p == nullptr) return keys;
  char line[512];
  while (fgets(line, sizeof line, p) != nullptr) {
    std::istringstream in(line);
    std::string key, title;
    if (in >> key >> title) keys[title] = key;
  }
  pclose(p);
  return keys;
}

void AppendRecord(std::ofstream& out, TSimpleMolecule& mol, const std::string& title) {
  TStringList titles;
  titles.Add(title);
  AnsiString molfile;
  StructureToMolfile(&mol, &titles, false, molfile);
  out << molfile << "$$$$\n";
}

TEST(PrepareStructureKeys, KeysEqualOpenBabelsForMoleculesAndTheirFragments) {
  ASSERT_TRUE(LoadInChILibrary());
  auto samples = ReadSamples(kSamples);
  if (samples.size() < 300) GTEST_SKIP() << "rdkit-data is not installed";
  const auto folder = std::filesystem::temp_directory_path() / ("zarn_keys_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream whole(folder / "whole.sdf"), parts(folder / "parts.sdf");

  std::vector<std::vector<std::string>> fragmentTitles(samples.size());
  int salts = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    AppendRecord(whole, *samples[i], "m" + std::to_string(i));
    // The fragments as the molecule makes them, each without its charges.
    TList list;
    samples[i]->DefineConn();
    samples[i]->CreateFragmentList(&list);
    if (list.Count() > 1) ++salts;
    for (int32_t k = 0; k < list.Count(); ++k) {
      // The list holds bare pointers, and the fragments are the caller's to delete, so the
      // unique_ptr takes over each one as it is reached.
      std::unique_ptr<TSimpleMolecule> fragment(static_cast<TSimpleMolecule*>(list[k]));
      NeutralizeCharges(*fragment);
      const std::string title = "m" + std::to_string(i) + "f" + std::to_string(k);
      AppendRecord(parts, *fragment, title);
      fragmentTitles[i].push_back(title);
    }
  }
  // Closing writes out what the streams still buffer; obabel could otherwise read cut-off files.
  whole.close();
  parts.close();
  EXPECT_GT(salts, 5);
  const auto moleculeKeys = OpenBabelKeys((folder / "whole.sdf").string());
  const auto fragmentKeys = OpenBabelKeys((folder / "parts.sdf").string());
  std::filesystem::remove_all(folder);
  // Open Babel may give no key for just under a tenth of the samples; with 400 samples more than
  // 360 keys are needed.
  ASSERT_GT(moleculeKeys.size(), samples.size() * 9 / 10);

  int compared = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    auto entry = MakeEntry(ftv::Structure);
    entry->FMolecule->MoleculeCopy(samples[i].get());
    // Called for what it does to the entry: writing it fills in the keys, and the returned bytes
    // are not needed.
    Written(*entry);
    const TDrawMolecule& mol = *entry->FMolecule;
    const auto theirs = moleculeKeys.find("m" + std::to_string(i));
    if (theirs == moleculeKeys.end()) continue;
    ++compared;
    EXPECT_EQ(mol.inChIKey(), theirs->second) << "molecule " << i;
    // Sets, since the order of the fragments may differ and equal fragments give one key. A set
    // would also hide a repeated key in the molecule, so nFrag is compared with its size below:
    // keys X, X, Y would give 3 against 2.
    std::set<std::string> expected, ours;
    for (const auto& title : fragmentTitles[i])
      if (auto key = fragmentKeys.find(title); key != fragmentKeys.end()) expected.insert(key->second);
    for (int k = 0; k < mol.nFrag(); ++k) ours.insert(mol.getFragCode(k));
    EXPECT_EQ(ours, expected) << "fragments of molecule " << i;
    EXPECT_EQ(static_cast<size_t>(mol.nFrag()), ours.size()) << "each key once";
    // The largest fragment comes first.
    if (mol.nFrag() > 0 && !fragmentTitles[i].empty() && fragmentKeys.count(fragmentTitles[i][0])) {
      EXPECT_EQ(mol.getFragCode(0), fragmentKeys.at(fragmentTitles[i][0])) << "molecule " << i;
    }
  }
  EXPECT_GT(compared, 300);
}

TEST(PrepareStructureKeys, AMoleculeWithoutInChIKeyGetsTheKeyOfItsStructureCodes) {
  ASSERT_TRUE(LoadInChILibrary());
  // An "A" query atom: the InChI library makes nothing of it.
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(
      FromMolfile("\n  test\n\n  2  1  0  0  0  0  0  0  0  0999 V2000\n"
                  "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "    1.2990    0.7500    0.0000 A   0  0  0  0  0  0  0  0  0  0  0  0\n"
                  "  1  2  1  0\nM  END\n")
          .get());
  ASSERT_EQ(entry->FMolecule->FAtom->NAtoms(), 2u);
  Written(*entry);
  const std::string key = entry->FMolecule->inChIKey();
  ASSERT_EQ(key.size(), 27u);
  // The key has the length of an InChIKey but its own layout: 16 hexadecimal digits, a dash, 8
  // more digits and 00, together 16 + 1 + 8 + 2 = 27. The first character that is no digit is thus
  // the dash at index 16.
  EXPECT_EQ(key.find_first_not_of("0123456789ABCDEF"), 16u) << key;
  EXPECT_EQ(key.substr(16, 1), "-");
  EXPECT_EQ(key.substr(17, 8).find_first_not_of("0123456789ABCDEF"), std::string::npos) << key;
  EXPECT_EQ(key.substr(25), "00");
  // Two codes of eight digits and the closing zero byte make 17. The casts print a negative code
  // as its 32-bit pattern, -1 as FFFFFFFF.
  char codes[17];
  std::snprintf(codes, sizeof codes, "%08X%08X", static_cast<uint32_t>(entry->FMolecule->UnC1()),
                static_cast<uint32_t>(entry->FMolecule->UnC2()));
  EXPECT_EQ(key.substr(0, 16), codes);
  // If both codes were left at zero, the comparison above would still pass.
  EXPECT_NE(key.substr(0, 16), "0000000000000000");
}

TEST(PrepareStructureKeys, AKeptKeyStaysAndAnOlderGenerationGetsOnlyCodes) {
  ASSERT_TRUE(LoadInChILibrary());
  auto entry = MakeEntry(ftv::Structure);
  entry->FMolecule->MoleculeCopy(SodiumAcetate().get());
  entry->FMolecule->SetinChIKey("AAAAAAAAAAAAAA-BBBBBBBBBB-N");
  // Writing leaves a key that is already set, even this invented one; inchiKeyCalculate below
  // replaces it regardless.
  Written(*entry);
  EXPECT_EQ(entry->FMolecule->inChIKey(), "AAAAAAAAAAAAAA-BBBBBBBBBB-N");
  entry->inchiKeyCalculate();
  EXPECT_EQ(entry->FMolecule->inChIKey(), "VMHLLURERBWHNL-UHFFFAOYSA-M");
  ASSERT_EQ(entry->FMolecule->nFrag(), 2);
  EXPECT_EQ(entry->FMolecule->getFragCode(0), "QTBSBXVTEAMEQO-UHFFFAOYSA-N");  // acetic acid

  auto old = MakeEntry(ftv::Structure);
  old->FOldVersionWrite = 3;
  old->FMolecule->MoleculeCopy(Ethanol().get());
  Written(*old);
  // Writing for the older generation leaves the InChIKey empty but computes the two codes. One of
  // them may be zero, so the test asks that they are not both.
  EXPECT_EQ(old->FMolecule->inChIKey(), "");
  EXPECT_TRUE(old->FMolecule->UnC1() != 0 || old->FMolecule->UnC2() != 0);
}

// The hydrogens' jitter drawn the same for every library call.
struct TFixedKeySeed {
  TFixedKeySeed() { SetMoleculeRandomSeed(5); }
  // Clears the fixed seed so that the tests that follow do not run with it.
  ~TFixedKeySeed() { SetMoleculeRandomSeed(std::nullopt); }
};

struct TCallByCallKeys {
  std::string Key;
  std::vector<std::string> Fragments;
};

// The keys made with one library call for the molecule and one for every fragment copy, each
// fragment without its charges, repeated keys once.
TCallByCallKeys KeysCallByCall(const TSimpleMolecule& Source) {
  auto mol = Source.NewMolecule();
  mol->MoleculeCopy(&Source);
  TCallByCallKeys keys;
  AnsiString key;
  GetInChIKey(*mol, key, false);
  // A result of another length than an InChIKey's counts as no key, and the key made of the
  // structure codes stands in, as for a query atom.
  keys.Key = key.size() == InChIKeyLength ? key : StructureCodeKey(*mol);
  mol->DefineConn();
  TList list;
  mol->CreateFragmentList(&list);
  for (int32_t k = 0; k < list.Count(); ++k) {
    std::unique_ptr<TSimpleMolecule> fragment(static_cast<TSimpleMolecule*>(list[k]));
    fragment->DefineConn();
    NeutralizeCharges(*fragment);
    GetInChIKey(*fragment, key, false);
    // A fragment without a full key is left out, and one whose key is already there is not added
    // again, so two equal ions count once and the order of first meeting stays.
    if (key.size() == InChIKeyLength &&
        std::find(keys.Fragments.begin(), keys.Fragments.end(), key) == keys.Fragments.end())
      keys.Fragments.push_back(key);
  }
  return keys;
}

// CalculateStructureKeys gives Source the keys of KeysCallByCall; the fragment keys in their
// order when there is one fragment (several are ordered by size, ties as the split meets them).
void ExpectKeysCallByCall(const TSimpleMolecule& Source, const std::string& Name) {
  const TCallByCallKeys expected = KeysCallByCall(Source);
  auto mol = Source.NewMolecule();
  mol->MoleculeCopy(&Source);
  CalculateStructureKeys(*mol);
  EXPECT_EQ(mol->inChIKey(), expected.Key) << Name;
  std::vector<std::string> ours, theirs = expected.Fragments;
  for (int k = 0; k < mol->nFrag(); ++k) ours.push_back(mol->getFragCode(k));
  if (theirs.size() > 1) {
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
  }
  EXPECT_EQ(ours, theirs) << Name;
}

TEST(CalculateStructureKeys, RealSamplesGetTheKeysOfOneCallAFragment) {
  ASSERT_TRUE(LoadInChILibrary());
  // A named object, so that the seed holds until the end of the test, for both ways of making the
  // keys.
  TFixedKeySeed seed;
  std::vector<std::string> paths(std::begin(kSamples), std::end(kSamples));
  for (const char* path :
       {"/usr/share/RDKit/Projects/DbCLI/testData/bzr.sdf", "/usr/share/RDKit/Contrib/PBF/testData/egfr.sdf",
        "/usr/share/RDKit/Contrib/Fastcluster/testdata/cdk2.sdf"})
    paths.emplace_back(path);
  // A larger corpus for a run by hand (bench/make_molfile_sdf.py writes one).
  if (const char* extra = std::getenv("ZARN_KEYS_SDF"); extra && *extra) paths.emplace_back(extra);
  const auto samples = ReadSamples(paths);
  if (samples.size() < 300) GTEST_SKIP() << "rdkit-data is not installed";
  for (size_t i = 0; i < samples.size(); ++i)
    ExpectKeysCallByCall(*samples[i], "sample " + std::to_string(i));
}

// In the molfile's charge code 3 stands for +1 and 5 for -1, the two that the cases use besides 0.
struct TKeyAtom {
  const char* Symbol;
  double X, Y;
  int Charge = 0;  // the molfile's charge code
};
// Atoms count from 1. Type 4 is aromatic and 6 single or aromatic; Stereo on a single bond is 1
// for a wedge, 6 for a hash and 4 for either, and 3 on a double bond marks it as crossed.
struct TKeyBond {
  int A1, A2, Type, Stereo = 0;
};

std::unique_ptr<TDrawMolecule> KeyMolecule(const std::vector<TKeyAtom>& Atoms,
                                           const std::vector<TKeyBond>& Bonds, const char* Properties = "") {
  char line[128];
  std::snprintf(line, sizeof line, "%3zu%3zu  0  0  0  0  0  0  0  0999 V2000\n", Atoms.size(), Bonds.size());
  std::string molfile = std::string("\n  test\n\n") + line;
  for (const TKeyAtom& a : Atoms) {
    std::snprintf(line, sizeof line, "%10.4f%10.4f%10.4f %-3s 0%3d  0  0  0  0  0  0  0  0  0  0\n", a.X, a.Y,
                  0.0, a.Symbol, a.Charge);
    molfile += line;
  }
  for (const TKeyBond& b : Bonds) {
    std::snprintf(line, sizeof line, "%3d%3d%3d%3d\n", b.A1, b.A2, b.Type, b.Stereo);
    molfile += line;
  }
  molfile += std::string(Properties) + "M  END\n";
  return FromMolfile(molfile.c_str());
}

// Atom 1 is the stereocentre, and the bond from it to the methyl carbon, atom 3, carries the mark.
std::unique_ptr<TDrawMolecule> Alanine(int WedgeStereo) {
  return KeyMolecule(
      {{"C", 0, 0}, {"N", -1.3, 0.75}, {"C", 0, -1.5}, {"C", 1.3, 0.75}, {"O", 2.6, 0}, {"O", 1.3, 2.25}},
      {{1, 2, 1}, {1, 3, 1, WedgeStereo}, {1, 4, 1}, {4, 5, 2}, {4, 6, 1}});
}

// The outer carbons lie on opposite sides of the double bond, so with stereo 0 the drawing alone
// makes it E; 3 leaves the geometry open.
std::unique_ptr<TDrawMolecule> Butene(int DoubleStereo) {
  return KeyMolecule({{"C", 0, 0}, {"C", 1.3, 0.75}, {"C", 2.6, 0}, {"C", 3.9, 0.75}},
                     {{1, 2, 1}, {2, 3, 2, DoubleStereo}, {3, 4, 1}});
}

// Charged atoms and polymer brackets are where a fragment's key can differ from the molecule's;
// a structure without an InChIKey has no fragment keys.
TEST(CalculateStructureKeys, DrawnSpecialCasesGetTheKeysOfOneCallAFragment) {
  ASSERT_TRUE(LoadInChILibrary());
  TFixedKeySeed seed;
  struct TCase {
    const char* Name;
    std::unique_ptr<TDrawMolecule> Mol;
    bool FragmentKeyDiffers;
  };
  // Filled by push_back, since TCase owns its molecule through a unique_ptr and cannot be copied
  // out of an initializer list.
  std::vector<TCase> cases;
  cases.push_back({"ethanol", Ethanol(), false});
  cases.push_back({"benzene", Benzene(), false});
  cases.push_back({"aromatic pyridine",
                   KeyMolecule({{"N", 0, 1.4},
                                {"C", 1.2124, 0.7},
                                {"C", 1.2124, -0.7},
                                {"C", 0, -1.4},
                                {"C", -1.2124, -0.7},
                                {"C", -1.2124, 0.7}},
                               {{1, 2, 4}, {2, 3, 4}, {3, 4, 4}, {4, 5, 4}, {5, 6, 4}, {6, 1, 4}}),
                   false});
  // Without its charge the fragment is methylamine, another compound than the ion, so its key
  // differs.
  cases.push_back({"methylammonium", KeyMolecule({{"C", 0, 0}, {"N", 1.3, 0.75, 3}}, {{1, 2, 1}}), true});
  // The two charges cancel, and the neutral form has the same InChIKey as the zwitterion.
  cases.push_back(
      {"glycine zwitterion",
       KeyMolecule({{"N", 0, 0, 3}, {"C", 1.3, 0.75}, {"C", 2.6, 0}, {"O", 3.9, 0.75}, {"O", 2.6, -1.5, 5}},
                   {{1, 2, 1}, {2, 3, 1}, {3, 4, 2}, {3, 5, 1}}),
       false});
  cases.push_back({"charge-separated nitromethane",
                   KeyMolecule({{"C", 0, 0}, {"N", 1.3, 0.75, 3}, {"O", 2.6, 0}, {"O", 1.3, 2.25, 5}},
                               {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}),
                   true});
  cases.push_back({"tetramethylammonium",
                   KeyMolecule({{"N", 0, 0, 3}, {"C", 1.3, 0}, {"C", -1.3, 0}, {"C", 0, 1.3}, {"C", 0, -1.3}},
                               {{1, 2, 1}, {1, 3, 1}, {1, 4, 1}, {1, 5, 1}}),
                   false});
  cases.push_back({"13C methanol",
                   KeyMolecule({{"C", 0, 0}, {"O", 1.3, 0.75}}, {{1, 2, 1}}, "M  ISO  1   1  13\n"), false});
  cases.push_back({"deuterated methanol",
                   KeyMolecule({{"C", 0, 0}, {"O", 1.3, 0.75}, {"D", 2.6, 0}}, {{1, 2, 1}, {2, 3, 1}}),
                   false});
  cases.push_back({"methyl radical",
                   KeyMolecule({{"C", 0, 0}, {"C", 1.3, 0.75}}, {{1, 2, 1}}, "M  RAD  1   2   2\n"), false});
  cases.push_back({"wedged alanine", Alanine(1), false});
  cases.push_back({"hashed alanine", Alanine(6), false});
  cases.push_back({"either-wedge alanine", Alanine(4), false});
  cases.push_back({"drawn E-butene", Butene(0), false});
  cases.push_back({"crossed butene", Butene(3), false});
  cases.push_back({"imine with an added hydrogen",
                   KeyMolecule({{"C", 0, 0}, {"C", 1.3, 0.75}, {"N", 2.6, 0}}, {{1, 2, 1}, {2, 3, 2}}),
                   false});
  cases.push_back({"single-or-aromatic link",
                   KeyMolecule({{"C", 0, 0}, {"C", 1.3, 0.75}, {"O", 2.6, 0}}, {{1, 2, 1}, {2, 3, 6}}),
                   false});
  cases.push_back({"sodium acetate", SodiumAcetate(), true});
  // There is no InChIKey here, so the key comes from the codes and the fragment list is empty,
  // which counts as a difference.
  cases.push_back({"query atom", KeyMolecule({{"C", 0, 0}, {"A", 1.3, 0.75}}, {{1, 2, 1}}), true});
  auto polymer = KeyMolecule({{"C", 0, 0}, {"C", 1.3, 0.75}}, {{1, 2, 1}});
  TSingleBracket bracket{};
  bracket.BTYPE = 16;  // a structural repeat unit
  bracket.BOND1[0] = 1;
  bracket.BOND2[0] = 2;
  polymer->FBrackets->ReDim(1);
  polymer->FBrackets->SetData(1, bracket);
  cases.push_back({"polymer repeat unit", std::move(polymer), true});

  for (const TCase& c : cases) {
    ASSERT_GT(c.Mol->FAtom->NAtoms(), 0u) << c.Name;
    ExpectKeysCallByCall(*c.Mol, c.Name);
    const TCallByCallKeys keys = KeysCallByCall(*c.Mol);
    // One fragment with the molecule's own key is the sole case that counts as equal; the size
    // test comes first, so front is not called on an empty list.
    const bool differs = keys.Fragments.size() != 1 || keys.Fragments.front() != keys.Key;
    EXPECT_EQ(differs, c.FragmentKeyDiffers) << c.Name << ": " << keys.Key;
  }
}

}  // namespace
