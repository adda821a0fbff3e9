// The started program's identifier buttons (hidden on the toolbar, clicked as the user's click
// would reach them): the identifiers of a clipboard text are found in two open catalogue databases
// of real NCI structures, with Open Babel judging which records each InChIKey, InChI and SMILES
// names; what no database holds is reported and offered in a text window. The copy buttons put
// exactly Open Babel's InChI and InChIKey of the current record on the clipboard. With
// ZARN_SCREENSHOT_DIR set, the report's text window is saved as a picture.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/tests/documentmenus.h"
#include "app/tests/mainwindowwalk.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/passwords.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "forms/ui/textedit.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/modal.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/process.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"

using namespace gui_test;

namespace {

const char* const NCISample = "/usr/share/RDKit/Data/NCI/first_200.props.sdf";
constexpr uint32_t CASEntry = 3, CatalogueEntry = 4;

// Open Babel's output lines for records From to To of the NCI sample in Format.
std::vector<std::string> OpenBabelLines(const std::string& Format, int32_t From, int32_t To) {
  TProcessOptions options;
  options.Program = "/usr/bin/obabel";
  options.Arguments = {"-isdf", NCISample,         "-o" + Format, "-f", std::to_string(From),
                       "-l",    std::to_string(To)};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Error;
  std::vector<std::string> lines;
  for (const std::string& line : Lines(result.Output))
    if (!line.empty()) lines.push_back(line.substr(0, line.find_first_of(" \t")));
  return lines;
}
std::string OpenBabelOne(const std::string& Format, int32_t Record) {
  const std::vector<std::string> lines = OpenBabelLines(Format, Record, Record);
  return lines.empty() ? std::string() : lines[0];
}
// Open Babel's InChIKey of an identifier text (an InChI or a SMILES).
std::string OpenBabelKeyOf(const std::string& InputFormat, const std::string& Text) {
  TProcessOptions options;
  options.Program = "/usr/bin/obabel";
  options.Arguments = {"-i" + InputFormat, "-:" + Text, "-oinchikey"};
  options.CaptureOutput = true;
  options.CaptureError = true;
  const TProcessResult result = RunProcess(options);
  EXPECT_EQ(result.ExitCode, 0) << result.Error;
  return result.Output.substr(0, 27);
}

// A made-up CAS number with a correct check digit.
std::string CASNumber(int32_t K) {
  const std::string digits = std::to_string(3100000 + 37 * K);
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i)
    sum += (digits[digits.size() - 1 - i] - '0') * static_cast<int>(i + 1);
  return digits.substr(0, digits.size() - 2) + "-" + digits.substr(digits.size() - 2) + "-" +
         std::to_string(sum % 10);
}
std::string CatalogueNumber(int32_t K) {
  return "STL" + std::to_string(100000 + K);
}

class IdentifierSearchTest : public DocumentMenusTest {
 protected:
  void TearDown() override {
    SetClipboardReadHook(nullptr);
    for (int32_t i = Application->ComponentCount() - 1; i >= 0; --i)
      if (auto* text = dynamic_cast<TFormTextEdit*>(Application->Components(i))) delete text;
    DocumentMenusTest::TearDown();
  }
  // A catalogue database of NCI records From to To: each with its structure, the CAS number and
  // the catalogue number of its sample position, both in indexed text fields.
  TMDIChild* OpenCatalogue(const char* Name, int32_t From, int32_t To) {
    std::filesystem::create_directory(std::string(folder.Name(Name)));
    TSingleBase cas, catalogue;
    cas.FieldName = "CAS";
    cas.FieldType = ftv::ANSIString;
    cas.ThisID = 4;
    cas.TypeFlag |= tfIndex;
    catalogue.FieldName = "CatalogID";
    catalogue.FieldType = ftv::ANSIString;
    catalogue.ThisID = 5;
    catalogue.TypeFlag |= tfIndex;
    TList fields;
    fields.Add(&cas);
    fields.Add(&catalogue);
    {
      std::unique_ptr<TDBManager> db = CreateFixtureDatabase(folder.Name(Name), Name, fields);
      TFullEntryContent& entry = *db->FOneEntry;
      for (int32_t k = From; k <= To; ++k) {
        entry.EntryContent(0)->FMolecule = NCIStructure(NCISampleRecord(k));
        entry.EntryContent(CASEntry)->FS[0] = CASNumber(k);
        entry.EntryContent(CatalogueEntry)->FS[0] = CatalogueNumber(k);
        EXPECT_EQ(db->AppendEntry(true), k - From + 1);
      }
    }
    return OpenThroughFileMenu(folder.Name(std::string(Name) + "/" + Name + ".zov"));
  }
  // The physical records of the window's set.
  static std::set<int32_t> Set(TMDIChild* Child) {
    std::set<int32_t> records;
    for (int32_t i = 0; i < Child->ENumerator()->Count(); ++i)
      records.insert(Child->ENumerator()->getAsLongint(i));
    return records;
  }
  // SpeedIndexSearch over Text put on the clipboard.
  static void SearchClipboard(const std::string& Text) {
    Clipboard()->SetAsText(Text);
    ASSERT_FALSE(MainZarnForm->SpeedIndexSearch->Visible());
    ASSERT_TRUE(MainZarnForm->SpeedIndexSearch->Enabled());
    Click(MainZarnForm->SpeedIndexSearch);
    ProcessEvents();
  }
  static std::vector<TFormTextEdit*> TextWindows() {
    std::vector<TFormTextEdit*> windows;
    for (int32_t i = 0; i < MainZarnForm->ComponentCount(); ++i)
      if (auto* text = dynamic_cast<TFormTextEdit*>(MainZarnForm->Components(i))) windows.push_back(text);
    return windows;
  }
};

TEST_F(IdentifierSearchTest, TheClipboardsIdentifiersAreFoundInEveryOpenDatabase) {
  // "first" holds sample records 1 to 6, "second" 5 to 10.
  TMDIChild* first = OpenCatalogue("first", 1, 6);
  TMDIChild* second = OpenCatalogue("second", 5, 10);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  const std::vector<std::string> keys = OpenBabelLines("inchikey", 1, 10);
  ASSERT_EQ(keys.size(), 10u);
  const std::string key2 = keys[1], inchi8 = OpenBabelOne("inchi", 8), smiles5 = OpenBabelOne("smi", 5),
                    key150 = OpenBabelOne("inchikey", 150), smiles151 = OpenBabelOne("smi", 151);
  ASSERT_EQ(inchi8.rfind("InChI=1S/", 0), 0u);
  const std::string missingCAS = CASNumber(190);
  const std::string text = "BBL123456\n" + key2 + "\n" + inchi8 + "\n" + smiles5 + "\n" + key150 + "\n" +
                           smiles151 + "\n" + CASNumber(3) + "\n" + missingCAS + "\n" + CatalogueNumber(9) +
                           "\n";

  // Open Babel's keys of the identifiers decide which records hold them; the CAS and catalogue
  // numbers are found in the records' fields.
  const std::set<std::string> named = {key2, OpenBabelKeyOf("inchi", inchi8), OpenBabelKeyOf("smi", smiles5),
                                       key150, OpenBabelKeyOf("smi", smiles151)};
  const auto expected = [&](int32_t From, int32_t To) {
    std::set<int32_t> records;
    for (int32_t k = From; k <= To; ++k)
      if (named.count(keys[static_cast<size_t>(k - 1)]) || k == 3 || k == 9) records.insert(k - From + 1);
    return records;
  };
  EXPECT_EQ(expected(1, 6), (std::set<int32_t>{2, 3, 5}));
  EXPECT_EQ(expected(5, 10), (std::set<int32_t>{1, 4, 5}));

  boxes->Answer(mrYes);
  SearchClipboard(text);
  EXPECT_EQ(Set(first), expected(1, 6));
  EXPECT_EQ(Set(second), expected(5, 10));
  // The missing ones: the catalogue number first, then the paired identifiers in the text's order,
  // then the CAS number searched as text.
  const std::vector<std::string> report = {"Vitas BB ID: BBL123456", "InChIkey: " + key150,
                                           "SMILES: " + smiles151, "CAS search: " + missingCAS};
  std::string listed;
  for (const std::string& line : report) listed += line + "\r\n";
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(
      Boxes()[0],
      "Listed below identifiers were not found in opened databases. Would you like to process them?\r\n" +
          listed);
  // Yes: the list in a text window of its own, which frees itself when closed.
  ASSERT_EQ(TextWindows().size(), 1u);
  TFormTextEdit* window = TextWindows()[0];
  EXPECT_EQ(window->Caption(), "Text edit");
  EXPECT_TRUE(window->Visible());
  EXPECT_TRUE(window->AutoFree());
  EXPECT_FALSE(window->UpdateAndReturn1->Visible());
  EXPECT_EQ(window->MemoText->Lines().Text(), listed);
  Shot("identifiersearch-report.png");
  window->Close();
  ProcessEvents();
  EXPECT_TRUE(TextWindows().empty());

  // No: nothing more, the sets stay.
  boxes->Answer(mrNo);
  SearchClipboard(text);
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_TRUE(TextWindows().empty());
  EXPECT_EQ(Set(second), expected(5, 10));

  // Text without identifiers: every record again, nothing reported.
  SearchClipboard("Thanks for the list, see you tomorrow.");
  EXPECT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Set(first).size(), 6u);
  EXPECT_EQ(Set(second).size(), 6u);

  // With no document window open, every identifier is reported.
  first->Close();
  second->Close();
  ProcessEvents();
  ASSERT_EQ(MainZarnForm->MDIChildCount(), 0);
  boxes->Answer(mrNo);
  Clipboard()->SetAsText(CatalogueNumber(9));
  MainZarnForm->SpeedIndexSearchClick(MainZarnForm->SpeedIndexSearch);
  ASSERT_EQ(Boxes().size(), 3u);
  EXPECT_NE(Boxes()[2].find("\r\nVitas stock ID: " + CatalogueNumber(9) + "\r\n"), std::string::npos);
}

// A clipboard that another program holds is asked 6 times, 100 ms apart; then the command gives up
// without a word.
TEST_F(IdentifierSearchTest, AHeldClipboardIsTriedSixTimesAndGivenUpSilently) {
  TMDIChild* first = OpenCatalogue("held", 1, 4);
  ASSERT_NE(first, nullptr);
  first->SetRecordBookmark(2, true);
  first->SpeedMakeSetClick(first->SpeedMakeSet);
  ASSERT_EQ(Set(first), std::set<int32_t>{2});
  std::vector<std::chrono::steady_clock::time_point> tries;
  SetClipboardReadHook([&tries] {
    tries.push_back(std::chrono::steady_clock::now());
    return false;
  });
  SearchClipboard(CatalogueNumber(3) + " BBL123456");
  ASSERT_EQ(tries.size(), 6u);
  for (size_t i = 1; i < tries.size(); ++i)
    EXPECT_GE(tries[i] - tries[i - 1], std::chrono::milliseconds(100));
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(Set(first), std::set<int32_t>{2});
  // Free again at the sixth try: the search runs.
  tries.clear();
  SetClipboardReadHook([&tries] {
    tries.push_back(std::chrono::steady_clock::now());
    return tries.size() == 6;
  });
  boxes->Answer(mrNo);
  SearchClipboard(CatalogueNumber(3) + " BBL123456");
  EXPECT_EQ(tries.size(), 6u);
  EXPECT_EQ(Set(first), std::set<int32_t>{3});
  EXPECT_EQ(Boxes().size(), 1u);
}

// The copy buttons give what Open Babel gives for each record's structure; without the export
// password nothing is copied.
TEST_F(IdentifierSearchTest, TheCopyButtonsGiveOpenBabelsInChIAndInChIKey) {
  constexpr int32_t Records = 30;
  TMDIChild* child = OpenCatalogue("copy", 1, Records);
  ASSERT_NE(child, nullptr);
  const std::vector<std::string> inchis = OpenBabelLines("inchi", 1, Records),
                                 keys = OpenBabelLines("inchikey", 1, Records);
  ASSERT_EQ(inchis.size(), static_cast<size_t>(Records));
  ASSERT_EQ(keys.size(), static_cast<size_t>(Records));
  for (int32_t r = 1; r <= Records; ++r) {
    child->DBNavigator()->Clickulator(r);
    ProcessEvents();
    ASSERT_EQ(child->DBNavigator()->CurrentRecord(), r);
    ASSERT_FALSE(MainZarnForm->SpeedCopyInChI->Visible());
    Click(MainZarnForm->SpeedCopyInChI);
    EXPECT_EQ(Clipboard()->AsText(), inchis[static_cast<size_t>(r - 1)]) << r;
    Click(MainZarnForm->SpeedCopyInChIKey);
    EXPECT_EQ(Clipboard()->AsText(), keys[static_cast<size_t>(r - 1)]) << r;
  }
  child->Manager()->SetPassword(TPasswordKind::Export, "secret");
  child->Manager()->FExportAccess = false;
  Clipboard()->SetAsText("as it was");
  for (TSpeedButton* button : {MainZarnForm->SpeedCopyInChI, MainZarnForm->SpeedCopyInChIKey}) {
    bool asked = false;
    OnNextModal([&asked](TForm* Form) {
      asked = true;
      Form->SetModalResult(mrCancel);
    });
    Click(button);
    EXPECT_TRUE(asked) << button->Name();
    EXPECT_EQ(Clipboard()->AsText(), "as it was") << button->Name();
  }
  EXPECT_EQ(PendingModalHooks(), 0);
}

}  // namespace
