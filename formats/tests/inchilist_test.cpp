// InChI list files: names and InChIs in either order, name-only and empty lines, distinct errors,
// cancelling, and the export's titles, keys and result codes.

#include "formats/inchilist.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/inchiintf.h"
#include "formats/inchikey.h"
#include "formats/inchistructure.h"
#include "formats/tests/molfixture.h"
#include "formats/tests/testservices.h"
#include "platform/rtl/stringlist.h"

namespace {

// Runs the list import and export against real files in a temporary folder. Import tests write a
// small text file and turn each molecule handed to the callback into a record, while export tests
// pull molecules from a scripted source and read back the written file. Both directions go through
// the InChI library, so the fixture loads it and registers the test services before each test
// body.
const char* Aspirin = "InChI=1S/C9H8O4/c1-6(10)13-8-5-3-2-4-7(8)9(11)12/h2-5H,1H3,(H,11,12)";
const char* Ethanol = "InChI=1S/C2H6O/c1-2-3/h3H,2H2,1H3";

class InChIListTest : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without the
    // library.
    ASSERT_TRUE(LoadInChILibrary());
    testservices::Register();
    char pattern[] = "/tmp/zarn_inchilist_XXXXXX";
    // mkdtemp replaces the X's in place, which is why the pattern is a writable local array; the
    // result is copied into FFolder before that array goes away.
    FFolder = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(FFolder); }
  std::string Path(const char* name) const { return FFolder + "/" + name; }
  std::string Write(const char* name, const std::string& text) const {
    // Binary mode keeps the mixed \n and \r\n endings exactly as given. The temporary stream
    // closes at the end of this statement, so the text is on disk before the path is returned.
    std::ofstream(Path(name), std::ios::binary) << text;
    return Path(name);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  struct TRecord {
    AnsiString Name, InChI;
    uint32_t Atoms;
  };
  // Collects what the import delivers. The progress callback sets cancel when current equals
  // cancelAt; the default 0 lets the other imports here run to the end.
  std::vector<TRecord> Import(const std::string& path, AnsiString& messages, int cancelAt = 0) {
    std::vector<TRecord> records;
    ImportInChIList(
        nullptr, path, messages,
        [&](TObject*, int32_t, int32_t current, bool& cancel) { cancel = current == cancelAt; },
        [&](TSimpleMolecule* mol) {
          AnsiString inchi;
          // A molecule without atoms keeps an empty InChI, so Atoms and InChI together show a
          // name-only or failed line.
          if (mol->FAtom->NAtoms() > 0) GetInChIString(*mol, inchi, false);
          records.push_back({mol->JCAMPTitle(), inchi, mol->FAtom->NAtoms()});
        });
    return records;
  }

 private:
  std::string FFolder;
};

TEST_F(InChIListTest, ImportTakesInChIAndNameInEitherOrder) {
  AnsiString messages;
  const auto records = Import(
      Write("a.inc", std::string(Aspirin) + "\tAspirin\r\nAspirin\t" + Aspirin + "\nAspirin\n"), messages);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].Name, "Aspirin");
  EXPECT_EQ(records[0].InChI, Aspirin);
  EXPECT_EQ(records[1].Name, "Aspirin");
  EXPECT_EQ(records[1].InChI, Aspirin);
  EXPECT_EQ(records[2].Name, "Aspirin");  // a name alone: a record without a structure
  EXPECT_EQ(records[2].Atoms, 0u);
  EXPECT_EQ(messages, "");
}

TEST_F(InChIListTest, ImportReportsEmptyLinesAndEachDistinctErrorOnce) {
  AnsiString messages;
  // The hydrogen layer names atom 9, but C2H6O has only three non-hydrogen atoms, so the library
  // refuses it.
  const std::string bad = "InChI=1S/C2H6O/c1-2-3/h9H";
  const auto records = Import(Write("b.inc", std::string(Ethanol) + "\n\n" + bad + "\n" + bad +
                                                 "\ninchi=nonsense\n" + bad + "\tNamed\n"),
                              messages);
  // Of six lines, the empty one and the three unnamed failures give no record; a failed line
  // survives only through its name.
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].InChI, Ethanol);
  EXPECT_EQ(records[1].Name, "Named");  // kept, and its failure is reported
  EXPECT_EQ(records[1].Atoms, 0u);
  TStringList lines;
  lines.SetText(messages);
  // The library gives the same answer for every bad line here: one message for all of them.
  ASSERT_EQ(lines.Count(), 2) << messages;
  EXPECT_EQ(lines[0], "Line 2: String is not InChI string!");
  EXPECT_EQ(lines[1], "The InChI library could not read the InChI (result -1)");
}

TEST_F(InChIListTest, ImportCanBeCancelled) {
  AnsiString messages;
  const auto records =
      Import(Write("c.inc", std::string(Ethanol) + "\n" + Aspirin + "\n" + Ethanol + "\n"), messages, 2);
  // Cancelling at count 2 still delivers the second molecule; the third line is never turned into
  // one.
  EXPECT_EQ(records.size(), 2u);
  EXPECT_EQ(messages, "Cancelled by user\r\n");
}

// A source of molecules made from InChIs, with titles.
class TSource {
 public:
  using TItems = std::vector<std::pair<AnsiString, AnsiString>>;
  explicit TSource(TItems items) : FItems(std::move(items)) {}
  // Each call hands out the next item, so an export may ask for no more molecules than the list
  // holds. The molecule is cleared first, which leaves an item with an empty InChI without a
  // structure, and the title is set last so that no earlier step can overwrite it.
  void operator()(TSimpleMolecule* mol) {
    const auto& [title, inchi] = FItems[FNext++];
    AnsiString error;
    mol->MoleculeZero();
    if (!inchi.empty()) StructureFromInChI(inchi, *mol, error);
    mol->SetJCAMPTitle(title);
  }

 private:
  std::vector<std::pair<AnsiString, AnsiString>> FItems;
  size_t FNext = 0;
};

TEST_F(InChIListTest, ExportWritesTitlesOnlyWhenTheFirstStructureHasOne) {
  const std::string path = Path("out.inc");
  EXPECT_EQ(ExportInChIList(nullptr, path, 2, false, nullptr, TSource({{"", Ethanol}, {"Aspirin", Aspirin}}),
                            false),
            ilDone);
  // The first title is empty, so the second structure's title "Aspirin" is dropped too.
  EXPECT_EQ(Read(path), std::string(Ethanol) + "\r\n" + Aspirin + "\r\n");
  EXPECT_EQ(ExportInChIList(nullptr, path, 3, false, nullptr,
                            TSource({{"Ethanol", Ethanol}, {"Nothing", ""}, {"", Aspirin}}), true),
            ilDone);
  AnsiString aspirinKey = InChIKeyFromInChI(Aspirin), ethanolKey = InChIKeyFromInChI(Ethanol);
  // With titles on, "Nothing" is skipped for lack of an InChI, and the untitled last structure
  // keeps its leading tab so the columns still line up.
  EXPECT_EQ(Read(path), "Ethanol\t" + ethanolKey + "\r\n\t" + aspirinKey + "\r\n");
}

TEST_F(InChIListTest, ExportWithoutTitlesStopsAtAStructureWithoutInChIAndSaysSo) {
  const std::string path = Path("stop.inc");
  // Ten good structures, an empty eleventh that ends the export, and a twelfth that must not be
  // written.
  std::vector<std::pair<AnsiString, AnsiString>> items(10, {"", Ethanol});
  items.push_back({"", ""});
  items.push_back({"", Aspirin});
  EXPECT_EQ(ExportInChIList(nullptr, path, 12, false, nullptr, TSource(items), false), ilNoInChI);
  TStringList lines;
  lines.LoadFromFile(path);
  EXPECT_EQ(lines.Count(), 10);
}

TEST_F(InChIListTest, ExportResultCodes) {
  const std::string path = Path("codes.inc");
  EXPECT_EQ(ExportInChIList(nullptr, path, 1, false, nullptr, nullptr, false), ilNoSource);
  EXPECT_EQ(ExportInChIList(nullptr, Path("no/such/folder/x.inc"), 1, false, nullptr,
                            TSource(TSource::TItems{{"", Ethanol}}), false),
            ilCannotCreate);
  int calls = 0;
  EXPECT_EQ(ExportInChIList(
                nullptr, path, 3, true,
                [&](TObject*, int32_t total, int32_t current, bool& cancel) {
                  ++calls;
                  EXPECT_EQ(total, 3);
                  // Cancelling on the second of three calls still leaves two lines in the file,
                  // and no third call follows.
                  cancel = current == 2;
                },
                TSource({{"", Ethanol}, {"", Aspirin}, {"", Ethanol}}), false),
            ilCancelled);
  EXPECT_EQ(calls, 2);
  TStringList lines;
  lines.LoadFromFile(path);
  ASSERT_EQ(lines.Count(), 2);                               // what was written before the cancel stays
  EXPECT_EQ(lines[0].rfind("InChI=1/", 0), 0u) << lines[0];  // fixed-H InChIs
}

}  // namespace
