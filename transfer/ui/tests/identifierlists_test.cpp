// The document window's identifier lists: the ID field the export preselects, the InChI and
// InChIKey lists as Open Babel writes them for the same molfiles (with and without fixed-H), a list
// without an ID column, and the titles of an imported SMILES list in the database's ID field.
#include "transfer/ui/identifierlists.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/textutils.h"
#include "engine/enumerator.h"
#include "formats/inchiintf.h"
#include "formats/sdfwrite.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "recordsets/ui/selectstringlist.h"
#include "transfer/ui/openbabel.h"
#include "transfer/ui/tests/fieldspec.h"
#include "transfer/ui/tests/importwindow.h"
#include "transfer/ui/transfercodes.h"

namespace {

using IdentifierListTest = ImportWindowTest;

// Splits at line feeds and drops a carriage return before them, so both line ends give the same
// result. Empty lines inside are kept, but a final line end adds no extra entry, so the count can
// be compared with the number of records.
std::vector<std::string> TextLines(const std::string& Text) {
  std::vector<std::string> lines;
  std::istringstream in(Text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A window over a new database with the three fixed fields and Fields.
TMDIChild* OpenWith(const std::string& Folder, const char* Name,
                    const std::vector<TTransferFieldSpec>& Fields) {
  TList list;
  // kept owns the fields while list holds only plain pointers to them. Both live until the
  // function returns, so the pointers are valid throughout the call that creates the database.
  std::vector<std::unique_ptr<TSingleBase>> kept;
  for (const TTransferFieldSpec& spec : Fields) {
    kept.push_back(FieldOfSpec(spec));
    list.Add(kept.back().get());
  }
  // The caller owns the window and must delete it or hand it to the fixture's child.
  auto* window = new TMDIChild(CreateFixtureDatabase(Folder, Name, list), 700, 500, false);
  gui_test::ProcessEvents();
  return window;
}

TEST_F(IdentifierListTest, TheExportPreselectsAFieldWhoseNameBeginsWithIDBeforeOneThatHoldsIt) {
  struct Case {
    const char* Name;
    std::vector<TTransferFieldSpec> Fields;
    const char* Preselected;
    std::vector<std::string> Offered;
  };
  // Offered starts with the entry for no ID in each case. In the last one, Rows, an integer field
  // with a further 2 in its spec, and Note, a Text field, are left out of the offer, so Name alone
  // follows.
  const std::vector<Case> cases{
      {"only an integer CompoundID", {{"CompoundID", ftv::Integer}}, "CompoundID", {sNoIDAdd, "CompoundID"}},
      {"ID_Number before CompoundID",
       {{"CompoundID", ftv::Integer}, {"ID_Number", ftv::ANSIString}},
       "ID_Number",
       {sNoIDAdd, "CompoundID", "ID_Number"}},
      {"no field names an ID",
       {{"Name", ftv::ANSIString}, {"Rows", ftv::Integer, 2}, {"Note", ftv::Text}},
       sNoIDAdd,
       {sNoIDAdd, "Name"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // All cases share one folder, so the counter gives each its own database name: db1, db2, db3.
    TMDIChild* window = OpenWith(folder.Path(), ("db" + std::to_string(++n)).c_str(), c.Fields);
    TStringList list;
    // One call yields both results: the return value is the preselected name, and list is filled
    // with the names on offer.
    EXPECT_EQ(IdentifierFieldChoice(*window, list), c.Preselected) << c.Name;
    std::vector<std::string> offered;
    for (int32_t i = 0; i < list.Count(); ++i) offered.push_back(list.Strings(i));
    EXPECT_EQ(offered, c.Offered) << c.Name;
    delete window;
  }
}

TEST_F(IdentifierListTest, TitlesOfAnImportedListGoToTheLastIDFieldAndAnIntegerFieldTakesOnlyNumbers) {
  ASSERT_TRUE(OpenBabelAvailable());
  // The titles cover three forms: one word, a number after a tab, and two words that must stay
  // together as one title.
  const AnsiString list = WriteSD("list.smi", "CCO ethanol\nc1ccccc1\t12\nCC(=O)O acetic acid\n");
  child = OpenWith(folder.Path(), "names", {{"Name", ftv::ANSIString}, {"RegID", ftv::ANSIString}});
  ImportSmiles(*child, list, tcSMILES);
  ASSERT_EQ(db()->NTotalPhysical(), 3);
  std::vector<std::string> regIDs, names;
  for (int32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(db()->ReadEntry(r));
    // The three fixed fields take indexes 0 to 2, so the fields given to OpenWith start at 3: Name
    // is 3 and RegID is 4. ReadEntry must come first, as it loads the record into FOneEntry.
    names.push_back(db()->FOneEntry->EntryContent(3)->AsString());
    regIDs.push_back(db()->FOneEntry->EntryContent(4)->AsString());
  }
  EXPECT_EQ(regIDs, (std::vector<std::string>{"ethanol", "12", "acetic acid"}));
  // Name comes first but names no ID, so it must stay empty instead of taking the titles.
  EXPECT_EQ(names, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(child->ENumerator()->Count(), 3);
  // The first window is deleted before child is set to the next one, since the pointer is the only
  // hold on it here.
  delete child;

  child = OpenWith(folder.Path(), "numbers", {{"MolID", ftv::Integer}});
  ImportSmiles(*child, list, tcSMILES);
  ASSERT_EQ(db()->NTotalPhysical(), 3);
  std::vector<std::string> ids;
  for (int32_t r = 1; r <= 3; ++r) {
    ASSERT_TRUE(db()->ReadEntry(r));
    AnsiString id = db()->FOneEntry->EntryContent(3)->AsString();
    // The text of an integer field may be padded, so blanks are removed before the comparison with
    // "12".
    TrimBlanks(id);
    ids.push_back(id);
  }
  EXPECT_EQ(ids[1], "12");
  EXPECT_NE(ids[0], "ethanol");
  // The streamed text is evaluated only when the check fails, that is when there is at least one
  // box, so front() is never called on an empty list.
  EXPECT_TRUE(Boxes().empty()) << Boxes().front();
}

TEST_F(IdentifierListTest, AnImportOutsideUpdateModeSaysSoAndAddsNothing) {
  // Needed so that the message checked below comes from the update mode and not from an absent
  // converter.
  ASSERT_TRUE(OpenBabelAvailable());
  OpenFilled(2);
  SwitchUpdate(*child, false);
  ImportSmiles(*child, WriteSD("list.smi", "CCO ethanol\n"), tcSMILES);
  EXPECT_EQ(db()->NTotalPhysical(), 2);
  // An assertion that ends the test, because back() on an empty list would be undefined.
  ASSERT_FALSE(Boxes().empty());
  EXPECT_EQ(Boxes().back(), "Update is forbidden! Please, turn update mode to ON to save changes.");
}

TEST_F(IdentifierListTest, WithoutAConverterTheSmilesCommandsSayOpenBabelIsNotInstalled) {
  // Copied into a string before PATH is changed, because the pointer from getenv need not stay
  // valid after setenv. An unset PATH gives null, which is taken as empty.
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "", 1);
  // Drops what is remembered about the converter, so that the next command searches with the empty
  // PATH. The same call after PATH is restored keeps this result from reaching later tests.
  ForgetOpenBabel();
  OpenFilled(2);
  // Boxes shown up to here are not part of the check; only those after this count are compared,
  // one for the export and one for the import.
  const size_t before = Boxes().size();
  ExportIdentifiers(*child, folder.Name("out.smi"), tcSMILES);
  ImportSmiles(*child, WriteSD("list.smi", "CCO ethanol\n"), tcSMILES);
  setenv("PATH", path.c_str(), 1);
  ForgetOpenBabel();
  const std::vector<std::string> boxes = Boxes();
  EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(before), boxes.end()),
            (std::vector<std::string>{"OB is not installed", "OB is not installed"}));
  EXPECT_FALSE(FileExists(folder.Name("out.smi")));
  EXPECT_EQ(db()->NTotalPhysical(), 2);
}

// Each record's molfile as the export hands it on, through Open Babel.
std::string OpenBabelIdentifier(const std::string& Molfile, const std::string& File, bool Key, bool FixedH) {
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // obabel opens it.
  std::ofstream(File, std::ios::binary) << Molfile;
  TProcessOptions options;
  options.Program = "obabel";
  options.Arguments = {"-imol", File, Key ? "-oinchikey" : "-oinchi"};
  if (FixedH) options.Arguments.push_back("-xF");
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult run = RunProcess(options);
  // Keeps the first line only. Without a line feed find gives npos, and substr then returns the
  // whole output.
  return run.Output.substr(0, run.Output.find('\n'));
}

TEST_F(IdentifierListTest, InChIAndInChIKeyListsAreOpenBabelsWithAndWithoutFixedHAndWithoutAnIDColumn) {
  ASSERT_TRUE(LoadInChILibrary());
  constexpr int32_t kRecords = 20;
  OpenFilled(kRecords);
  struct Case {
    const char* Name;
    int32_t Code;
    bool FixedH;
  };
  for (const Case& c : std::vector<Case>{{"InChI", tcInChI, false},
                                         {"fixed-H InChI", tcInChI, true},
                                         {"InChIKey", tcInChIKey, false},
                                         {"fixed-H InChIKey", tcInChIKey, true}}) {
    // Declared outside the hook, so that the caption read while the dialog is open can be checked
    // after it has closed.
    AnsiString option;
    // The hook must be set before ExportIdentifiers, which opens the dialog and waits for it. It
    // refers to locals of this pass of the loop, and the export runs it before they go out of
    // scope.
    gui_test::OnNextModal([&](TForm* form) {
      auto* select = dynamic_cast<TFormSelectStringList*>(form);
      ASSERT_NE(select, nullptr);
      // With no ID field chosen, each line of the list is the bare identifier, which is what
      // allows the direct comparison with Open Babel's output below.
      EXPECT_EQ(select->ComboItems->Text(), sNoIDAdd);
      option = select->CheckOption->Caption();
      select->CheckOption->SetChecked(c.FixedH);
      gui_test::ClickModalButton(form, mrOk);
    });
    const AnsiString target = folder.Name("list.txt");
    ExportIdentifiers(*child, target, c.Code);
    EXPECT_EQ(option, c.Code == tcInChI ? "Generate fixed-H InChI" : "Generate fixed-H InChI key") << c.Name;
    const std::vector<std::string> lines = TextLines(ImportFileText(target));
    ASSERT_EQ(lines.size(), static_cast<size_t>(kRecords)) << c.Name;
    for (int32_t r = 1; r <= kRecords; ++r) {
      // Line r of the list belongs to logical record r, while ReadEntry takes a physical number,
      // so the enumerator translates between them.
      ASSERT_TRUE(db()->ReadEntry(child->ENumerator()->LogicalToPhysical(r)));
      AnsiString molfile;
      TextFile f;
      // Ties the text file to the string, so that SDFSave writes the molfile into memory.
      // CloseFile comes before molfile is used.
      AssignText(f, &molfile);
      Rewrite(f);
      ASSERT_TRUE(SDFSave(*db()->FOneEntry->EntryContent(0)->FMolecule, f, "", "", nullptr, 0, true));
      Writeln(f, "M  END");
      CloseFile(f);
      // Records count from 1 and lines from 0, so record 1 is compared with lines[0].
      EXPECT_EQ(lines[static_cast<size_t>(r - 1)],
                OpenBabelIdentifier(molfile, folder.Name("one.mol"), c.Code == tcInChIKey, c.FixedH))
          << c.Name << ", record " << r;
    }
  }
}

}  // namespace
