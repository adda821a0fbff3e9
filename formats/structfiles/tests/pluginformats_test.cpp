#include "formats/structfiles/pluginformats.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/tests/scratchfolder.h"
#include "drawing/drawmolecule.h"
#include "formats/structfiles/exchangeformats.h"
#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/pluginblocks.h"
#include "formats/structfiles/tests/testenv.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"

namespace {

// Library() joins the file name straight onto this folder, so the value has to end in a slash.
const std::string PluginDir = ZARN_TEST_PLUGIN_DIR;

// The plug-in host's registry as these tests set it.
std::vector<TChemFormatNode>& RegistryRecords() {
  // The registry lambdas capture nothing and find the records here, so the vector has to live on
  // after UseRegistry returns.
  static std::vector<TChemFormatNode> records;
  return records;
}

// Writes neither a closing NUL nor any check of room: the buffer must be zeroed beforehand and
// long enough for the text.
void CopyText(char* buffer, const AnsiString& text) {
  std::memcpy(buffer, text.data(), text.size());
}

// Replaces the records but leaves loading to the caller: a test that wants them in the format list
// calls LoadFormatList or RegisterExchangeFormats afterwards.
void UseRegistry(std::vector<TChemFormatNode> records) {
  RegistryRecords() = std::move(records);
  TStructurePluginRegistry registry;
  registry.Count = [] { return static_cast<int32_t>(RegistryRecords().size()); };
  registry.Info = [](int32_t index, int32_t, char* path, char* name, char* ext, int32_t& type) {
    // Indexes run from 1 to Count. The test for less than 1 comes first, so a negative index never
    // reaches the cast to size_t.
    if (index < 1 || static_cast<size_t>(index) > RegistryRecords().size()) return false;
    const TChemFormatNode& r = RegistryRecords()[index - 1];
    CopyText(path, r.LibraryPath);
    CopyText(name, r.FormatName);
    CopyText(ext, r.Extensions);
    type = r.FormatType;
    return true;
  };
  RegisterStructurePluginRegistry(registry);
}

// Sets an environment variable for the life of the object and then puts the old state back. The
// name is kept as a bare pointer, so it must outlive the object, as a literal does.
class EnvScope {
 public:
  EnvScope(const char* name, const std::string& value) : FName(name) {
    // The old value is copied before setenv, which may invalidate the pointer that getenv
    // returned.
    if (const char* old = std::getenv(name)) FOld = old, FHad = true;
    setenv(name, value.c_str(), 1);
  }
  ~EnvScope() {
    if (FHad)
      setenv(FName, FOld.c_str(), 1);
    else
      unsetenv(FName);
  }

 private:
  const char* FName;
  std::string FOld;
  // Tells a variable that was set but empty from one that was not set; the second must be removed
  // again, not set to an empty text.
  bool FHad = false;
};

class PluginFormats : public ::testing::Test {
 protected:
  void SetUp() override {
    FreeFormatList();
    UseRegistry({});
  }
  void TearDown() override { FreeFormatList(); }
  static AnsiString Library(const char* name) { return PluginDir + name + ".so"; }
  ScratchFolder Dir;
};

// ---- The list ----

TEST_F(PluginFormats, LibrariesGiveTheirFormatsAndBadOnesNone) {
  const auto read = ReadFormatDll(Library("rp_read"));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->FormatType, 1);
  EXPECT_EQ(read->FormatName, "Request table");
  EXPECT_EQ(read->Extensions, "rqt");
  EXPECT_EQ(ReadFormatDll(Library("rp_write"))->FormatType, 10);
  EXPECT_FALSE(ReadFormatDll(Library("rp_badtype")).has_value());  // type "x1"
  EXPECT_FALSE(ReadFormatDll(Library("missing")).has_value());
  EXPECT_FALSE(ReadFormatDll("rp_read.so").has_value());  // a bare name never reaches the loader
  // Registering: also into an empty list; the same name and type only once.
  EXPECT_TRUE(RegisterFormatDll(Library("rp_read")));
  EXPECT_FALSE(RegisterFormatDll(Library("rp_read")));
  EXPECT_TRUE(RegisterFormatDll(Library("rp_write")));
  EXPECT_FALSE(RegisterFormatDll(Library("rp_badtype")));
  // Two entries after four attempts: neither the repeated registration nor the library with the
  // bad type left anything in the list.
  EXPECT_EQ(ChemFormatList().size(), 2u);
}

TEST_F(PluginFormats, NumbersNamesAndExtensions) {
  // The three records spell their extensions differently, as "xyz", "*.abc" and ".gm", and the
  // lookups below must find all of them. Beta has type 10, the type of the writing library.
  UseRegistry({{1, "/p/a.so", "Alpha", "xyz;*.abc"},
               {10, "/p/b.so", "Beta", "*.bt"},
               {2, "/p/c.so", "Gamma", ".gm"}});
  ASSERT_TRUE(LoadFormatList());
  EXPECT_EQ(GetStructureFormatName(1), "Templates");
  EXPECT_EQ(GetStructureFormatName(4), "HIN (HyperCube Inc.)");
  // The built-in formats take numbers 1 to 6, so plug-ins start at 7. Beta, with type 10, gets no
  // number, which makes Gamma 8 and not 9.
  EXPECT_EQ(GetStructureFormatName(7), "Alpha");
  EXPECT_EQ(GetStructureFormatName(8), "Gamma");
  EXPECT_EQ(GetStructureFormatName(9), "");
  EXPECT_EQ(GetStructureFormatName(0), "");
  EXPECT_EQ(GetStructureFormatIndex("Templates"), 1);
  // Case counts for this name, while the lower-case name two lines down is still found as number
  // 5.
  EXPECT_EQ(GetStructureFormatIndex("templates"), 0);
  EXPECT_EQ(GetStructureFormatIndex("smd (standard molecular data)"), 5);
  EXPECT_EQ(GetStructureFormatIndex("Gamma"), 8);
  EXPECT_EQ(GetStructureFormatIndex("Beta"), 0);
  // What follows the last dot decides, in either case: "a.b.cs" gives "cs". A bare extension with
  // blanks around it works too. Beta is found this way although it has no number.
  EXPECT_EQ(FormatNameFromExtension("/x/y.TPL"), "Templates");
  EXPECT_EQ(FormatNameFromExtension("a.b.cs"), "JCAMP-CS");
  EXPECT_EQ(FormatNameFromExtension(" qst "), "Query structure");
  EXPECT_EQ(FormatNameFromExtension("file.xyz"), "Alpha");
  EXPECT_EQ(FormatNameFromExtension("file.ABC"), "Alpha");
  EXPECT_EQ(FormatNameFromExtension("file.bt"), "Beta");
  EXPECT_EQ(FormatNameFromExtension("file.gm"), "Gamma");
  EXPECT_EQ(FormatNameFromExtension("file.none"), "");
  EXPECT_NE(FindFormatNode("beta", 10), nullptr);
  EXPECT_EQ(FindFormatNode("beta", 1), nullptr);
}

// ---- Reading ----

std::string Table(const std::string& extra) {
  // Atom types are given both as symbols and as an atomic number, and bond types in both cases, so
  // one table covers these spellings. Because the first line for a request wins, extra can add
  // requests but cannot override the ones above it.
  return "NATOMS=3\nNBONDS=2\n"
         "ATOM[1]ATYPE=C\nATOM[1]COORX=0\nATOM[1]COORY=0\n"
         "ATOM[2]ATYPE=8\nATOM[2]COORX=1.5\nATOM[2]COORY=0\nATOM[2]CHARGE=-1\n"
         "ATOM[3]ATYPE=N\nATOM[3]COORX=3\nATOM[3]COORY=0.5\nATOM[3]ISOTOP=15\nATOM[3]COMMENT=label-of-atom-"
         "3\n"
         "BOND[1]BTYPE=single\nBOND[1]BATOM1=1\nBOND[1]BATOM2=2\n"
         "BOND[2]BTYPE=DOUBLE\nBOND[2]BATOM1=1\nBOND[2]BATOM2=3\n"
         "TEXT=from plug-in\nCHIRAL=chiral\n" +
         extra;
}

TEST_F(PluginFormats, StructureIsReadThroughTheRequests) {
  ASSERT_TRUE(RegisterFormatDll(Library("rp_read")));
  const AnsiString file = Dir.Write("m.rqt", Table(""));
  // The format name is matched without regard to case. The loader returns a bare pointer, which
  // the test takes over and frees.
  std::unique_ptr<TDrawMolecule> m(LoadStructureByFilterDll(file, "request TABLE"));
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->FAtom->NAtoms(), 3u);
  ASSERT_EQ(m->FBond->NBonds(), 2u);
  EXPECT_EQ(m->FAtom->NA(1), 6);
  EXPECT_EQ(m->FAtom->NA(2), 8);
  EXPECT_EQ(m->FAtom->NC(2), -1);
  EXPECT_EQ(m->FAtom->NA(3), 7);
  // The table says ISOTOP=15 for a nitrogen; the value kept is the difference from 14, so 1.
  EXPECT_EQ(m->FAtom->IZ(3), 1);
  // The label "label-of-atom-3" is cut to its first ten characters.
  EXPECT_EQ(m->FAtom->ANum(3), "label-of-a");
  EXPECT_FLOAT_EQ(m->FAtom->RX(2), 1.5f);
  EXPECT_EQ(m->FBond->TB(2), 2);
  EXPECT_EQ(m->MoleculeName(), "from plug-in");
  EXPECT_EQ(m->Chiral(), 1);
}

TEST_F(PluginFormats, StructureWithoutCoordinatesIsLaidOut) {
  ASSERT_TRUE(RegisterFormatDll(Library("rp_read")));
  const AnsiString file = Dir.Write("m.rqt",
                                    "NATOMS=3\nNBONDS=2\nATOM[1]ATYPE=C\nATOM[2]ATYPE=C\nATOM[3]ATYPE=O\n"
                                    "BOND[1]BATOM1=1\nBOND[1]BATOM2=2\nBOND[2]BATOM1=2\nBOND[2]BATOM2=3\n");
  std::unique_ptr<TDrawMolecule> m(LoadStructureByFilterDll(file, "Request table"));
  ASSERT_NE(m, nullptr);
  // The table has no COORX or COORY, so without a layout the atoms would lie on one another and
  // the bonds would have no length.
  EXPECT_GT(m->BondLength(1), 0.1f);
  EXPECT_GT(m->BondLength(2), 0.1f);
}

TEST_F(PluginFormats, BondToAtomZeroIsRemovedAndTheOthersStay) {
  ASSERT_TRUE(RegisterFormatDll(Library("rp_read")));
  // The NBONDS=3 here comes after the table's own NBONDS=2 and has no effect; what counts from
  // this text is the third bond, which names atom 0 as one end.
  const std::string table = Table("NBONDS=3\nBOND[3]BATOM1=0\nBOND[3]BATOM2=2\n");
  // The first NBONDS line wins in the table: write the count of three first.
  const AnsiString file = Dir.Write("m.rqt", "NBONDS=3\n" + table);
  std::unique_ptr<TDrawMolecule> m(LoadStructureByFilterDll(file, "Request table"));
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->FBond->NBonds(), 2u);
  EXPECT_EQ(m->FAtom->NAtoms(), 3u);
}

struct TBadAnswer {
  const char* Name;
  std::string Table;
  bool Molecule;  // a molecule is still read
};

// Adds the parameter to the PluginFormats fixture, so that each case also starts from an empty
// format list and registry.
class PluginBadAnswers : public PluginFormats, public ::testing::WithParamInterface<TBadAnswer> {};

TEST_P(PluginBadAnswers, GiveNoCrash) {
  ASSERT_TRUE(RegisterFormatDll(Library("rp_read")));
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  const AnsiString file = Dir.Write("m.rqt", GetParam().Table);
  std::unique_ptr<TDrawMolecule> m;
  // A refusal may come as a null result or as an Exception with this message, and m stays null
  // either way. An exception of another kind escapes and fails the test.
  try {
    m.reset(LoadStructureByFilterDll(file, "Request table"));
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Bad format of file: " + file);
  }
  EXPECT_EQ(m != nullptr, GetParam().Molecule);
  // Bad answers must not open a message box, whether or not a molecule comes out.
  EXPECT_TRUE(boxes->Requests().empty());
}

// The dividing line is the atom count: if it is missing, zero, negative, too large or no number,
// there is no molecule. Bad bonds and bad atom fields are survived, so even a bond count of 1e12
// still gives the one-atom molecule.
INSTANTIATE_TEST_SUITE_P(
    Cases, PluginBadAnswers,
    ::testing::Values(TBadAnswer{"NoAtoms", "NATOMS=0\n", false}, TBadAnswer{"NoCount", "NBONDS=1\n", false},
                      TBadAnswer{"CountNoNumber", "NATOMS=many\n", false},
                      TBadAnswer{"NegativeCount", "NATOMS=-3\n", false},
                      TBadAnswer{"HugeCount", "NATOMS=1e300\n", false},
                      TBadAnswer{"HugeBondCount", "NATOMS=1\nNBONDS=1e12\nATOM[1]ATYPE=C\n", true},
                      TBadAnswer{"BondAtomsBeyond", "NATOMS=1\nNBONDS=1\nBOND[1]BATOM1=5\nBOND[1]BATOM2=1\n",
                                 true},
                      TBadAnswer{"JunkNumbers",
                                 "NATOMS=1\nATOM[1]ATYPE=999\nATOM[1]ISOTOP=x1e99\nATOM[1]CHARGE=nan\n"
                                 "ATOM[1]VALENCY=1e40\nATOM[1]COORX=inf\nATOM[1]COORY=1\nATOM[1]NHYDR=-4\n",
                                 true},
                      TBadAnswer{"UnknownSymbol", "NATOMS=1\nATOM[1]ATYPE=Qq\n", true}),
    [](const auto& p) { return std::string(p.param.Name); });

// ---- Writing ----

std::string Line(const std::string& text, const std::string& request) {
  const size_t at = text.find("\n" + request + "=");
  if (at == std::string::npos) return "<none>";
  const size_t start = at + request.size() + 2;
  return text.substr(start, text.find('\n', start) - start);
}

TEST_F(PluginFormats, WritingAnswersThePluginsRequests) {
  ASSERT_TRUE(RegisterFormatDll(Library("rp_write")));
  // Twelve atoms: a chain of carbons, atom 12 charged.
  std::string molfile = "chain\n  test\n\n 12 11  0  0  0  0  0  0  0  0999 V2000\n";
  // Twelve atoms make the indexes reach two digits, as in ATOM[12]. Atom i + 1 lies at x = i, so
  // ATOM[2]COORX must come out as 1. A line has 70 characters and fits the buffer.
  for (int i = 0; i < 12; ++i) {
    char atom[80];
    std::snprintf(atom, sizeof atom, "%10.4f%10.4f%10.4f %s  0  0  0  0  0  0  0  0  0  0  0  0\n", i * 1.0,
                  0.0, 0.0, i == 11 ? "N " : "C ");
    molfile += atom;
  }
  for (int i = 1; i < 12; ++i) {
    char bond[32];
    std::snprintf(bond, sizeof bond, "%3d%3d  1  0\n", i, i + 1);
    molfile += bond;
  }
  molfile += "M  CHG  1  12   1\nM  END\n";
  auto m = structtest::FromMolfile(molfile);
  m->SetMoleculeName("a name longer than eight bytes");
  const AnsiString file = Dir.Name("out.rqt");
  ASSERT_TRUE(SaveStructureByFilterDll(file, "Request Table", m.get()));
  // Line() looks for a line break before the request, so one is put in front to make the first
  // line findable.
  const std::string out = "\n" + structtest::ReadFile(file);
  EXPECT_EQ(Line(out, "NATOMS"), std::to_string(m->FAtom->NAtoms()));
  EXPECT_EQ(Line(out, "ATOM[12]CHARGE"), "1");
  EXPECT_EQ(Line(out, "ATOM[12]ATYPE"), "N|7");
  EXPECT_EQ(Line(out, "ATOM[1]ISOTOP"), "0|12");
  EXPECT_EQ(Line(out, "ATOM[2]COORX"), "1.00000000");
  EXPECT_EQ(Line(out, "BOND[11]BTYPE"), "SINGLE");
  EXPECT_EQ(Line(out, "BOND[11]BATOM2"), "12");
  EXPECT_EQ(Line(out, "ATOM[]CHARGE"), "");
  EXPECT_EQ(Line(out, "ATOM[x]CHARGE"), "");
  EXPECT_EQ(Line(out, "ATOM[999]CHARGE"), "");
  EXPECT_EQ(Line(out, "BOND[1]"), "");
  EXPECT_EQ(Line(out, "UNKNOWN"), "");
  EXPECT_EQ(Line(out, "TEXT"), "a name longer than eight bytes");
  EXPECT_EQ(Line(out, "TEXT8"), "a name ");  // cut to the 8-byte block with its NUL
  // The dot stands third from the end, which means two decimals: in "170.33" it is at position 3
  // of 6 characters.
  EXPECT_EQ(Line(out, "MOLWEIGHT").find('.'), Line(out, "MOLWEIGHT").size() - 3);
}

TEST_F(PluginFormats, WritingFailsWithoutLibraryExportOrNames) {
  auto boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope(boxes);
  auto m = structtest::FromMolfile(structtest::EthanolMolfile);
  ASSERT_TRUE(RegisterFormatDll(Library("rp_nowriter")));
  EXPECT_FALSE(SaveStructureByFilterDll(Dir.Name("a.nw"), "No writer", m.get()));
  // The registry lists this library but no such file exists, so the format is found by name and
  // the failure comes from the library.
  UseRegistry({{10, Library("gone"), "Gone", "gn"}});
  ASSERT_TRUE(LoadFormatList());
  EXPECT_FALSE(SaveStructureByFilterDll(Dir.Name("a.gn"), "Gone", m.get()));
  EXPECT_FALSE(SaveStructureByFilterDll(Dir.Name("a.gn"), "Nothing", m.get()));
  ASSERT_TRUE(RegisterFormatDll(Library("rp_write")));
  EXPECT_FALSE(SaveStructureByFilterDll("", "Request table", m.get()));
  EXPECT_FALSE(SaveStructureByFilterDll(Dir.Name("a.rqt"), "", m.get()));
  // All the failures so far are silent; a box appears only when the plug-in itself refuses, as
  // below.
  EXPECT_TRUE(boxes->Requests().empty());
  // The plug-in reports failure: the error box, and false.
  EXPECT_FALSE(SaveStructureByFilterDll(Dir.Name("refuse.rqt"), "Request table", m.get()));
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "Can not save to file: " + Dir.Name("refuse.rqt"));
  EXPECT_FALSE(std::filesystem::exists(Dir.Name("a.nw")));
}

TEST(PluginRequests, AnswerIsCutToTheBlockAndNothingOverruns) {
  auto m = structtest::FromMolfile(structtest::EthanolMolfile);
  // One byte holds just the closing NUL, 2 and 5 are too short for "NATOMS", and 300 is beyond the
  // 255 characters a request may have.
  for (size_t size : {1u, 2u, 5u, 300u}) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    // A request that fills the block without a NUL.
    std::memset(GlobalLock(block), 'A', size);
    // With no NUL inside, the end of the request can be told only from the block's size, so
    // reading up to a NUL would run past the block.
    GlobalUnlock(block);
    AnswerStructureRequest(block);
    EXPECT_EQ(BlockText(block), "") << size;
    SetBlockText(block, "NATOMS");
    AnswerStructureRequest(block);
    EXPECT_EQ(BlockText(block), "") << size;  // no molecule is being written
    GlobalFree(block);
  }
  EXPECT_EQ(StructureRequestAnswer("NATOMS", *m), "3");
  EXPECT_EQ(StructureRequestAnswer(std::string(300, ' ') + "NATOMS", *m), "");  // beyond 255 characters
  EXPECT_EQ(ParseStructureRequest("ATOM[12]CHARGE").Index, 12);
  // The item keeps the closing bracket, so code that compares items has to include it.
  EXPECT_EQ(ParseStructureRequest("ATOM[12]CHARGE").Item, "]CHARGE");
  // A missing index becomes 0, which no atom has, as atoms count from 1.
  EXPECT_EQ(ParseStructureRequest("ATOM[]CHARGE").Index, 0);
}

// ---- Settings and associations ----

class ExchangeFormats : public PluginFormats {
 protected:
  // Points the settings and data folders into the scratch folder, so the user's own associations
  // stay untouched. Dir belongs to the base class and therefore exists before these two members
  // are initialised and until after they are destroyed.
  ExchangeFormats()
      : FConfig("XDG_CONFIG_HOME", Dir.Path() + "/config"), FData("XDG_DATA_HOME", Dir.Path() + "/data") {}
  std::string Data(const std::string& name) { return Dir.Path() + "/data/" + name; }

 private:
  EnvScope FConfig, FData;
};

TEST_F(ExchangeFormats, EveryExtensionIsAssociatedAndOtherProgramsFilesStay) {
  // Stands for another program's file in the same folder; it is compared at the end to show that
  // registering leaves it alone.
  const std::string others = Data("mime/packages/other-xyz.xml");
  std::filesystem::create_directories(Data("mime/packages"));
  std::ofstream(others) << "<mime-info/>\n";
  UseRegistry(
      {{1, Library("rp_read"), "XYZ coordinates", "xyz;*.abc"}, {10, Library("rp_write"), "Out", "out"}});
  RegisterExchangeFormats();
  // The file name comes from the format name, in lower case and without the blank: "XYZ
  // coordinates" gives zarn-xyzcoordinates.
  const std::string mime = structtest::ReadFile(Data("mime/packages/zarn-xyzcoordinates.xml"));
  EXPECT_NE(mime.find("<glob pattern=\"*.xyz\"/>"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.abc\"/>"), std::string::npos);
  EXPECT_NE(mime.find("<comment>XYZ coordinates chemical structure</comment>"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(Data("applications/zarn-out.desktop")));  // not readable
  EXPECT_TRUE(std::filesystem::exists(Data("mime/packages/zarn-templates.xml")));
  EXPECT_EQ(structtest::ReadFile(others), "<mime-info/>\n");
  // The entries pass the desktop's own check.
  for (const char* entry :
       {"applications/zarn-xyzcoordinates.desktop", "applications/zarn-templates.desktop"}) {
    ASSERT_TRUE(std::filesystem::exists(Data(entry))) << entry;
    TProcessOptions options;
    options.Program = "desktop-file-validate";
    options.Arguments = {Data(entry)};
    options.CaptureOutput = options.CaptureError = true;
    TProcessResult result;
    try {
      result = RunProcess(options);
    } catch (const Exception&) {
      GTEST_SKIP() << "desktop-file-utils is not installed";
    }
    EXPECT_EQ(result.ExitCode, 0) << result.Output << result.Error;
    // The validator can print remarks and still exit with 0, so its output has to be empty as
    // well.
    EXPECT_EQ(result.Output, "") << entry;
  }
  // Unchanged associations are not written again.
  const auto stamp = std::filesystem::last_write_time(Data("mime/packages/zarn-xyzcoordinates.xml"));
  // Moves the file's time an hour back, so that a rewrite would show clearly even where two writes
  // in quick succession get the same time.
  std::filesystem::last_write_time(Data("mime/packages/zarn-xyzcoordinates.xml"),
                                   stamp - std::chrono::hours(1));
  RegisterExchangeFormats();
  EXPECT_EQ(std::filesystem::last_write_time(Data("mime/packages/zarn-xyzcoordinates.xml")),
            stamp - std::chrono::hours(1));
}

TEST_F(ExchangeFormats, FormatRegisteredIntoAnEmptyListIsKeptAfterTheNextStart) {
  ASSERT_TRUE(RegisterFormatDll(Library("rp_read")));
  RegisterExchangeFormats();
  // Empties the list in memory. The registry has no records here, so the entry found after the
  // next call can come only from what the first call saved.
  FreeFormatList();  // the next start
  RegisterExchangeFormats();
  ASSERT_EQ(ChemFormatList().size(), 1u);
  EXPECT_EQ(ChemFormatList()[0].FormatName, "Request table");
  // With plug-ins found by the scan it stays behind them.
  UseRegistry({{1, "/p/a.so", "Alpha", "a"}});
  RegisterExchangeFormats();
  ASSERT_EQ(ChemFormatList().size(), 2u);
  EXPECT_EQ(ChemFormatList()[1].FormatName, "Request table");
}

}  // namespace
