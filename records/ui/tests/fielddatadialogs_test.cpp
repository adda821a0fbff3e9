// A field's value loaded from and saved to files through the file dialogs: the offered formats,
// the names written, the overwrite question and the export right.
#include "records/ui/fielddatadialogs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/gui/dialogs.h"
#include "platform/gui/testing/filedialogs.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/process.h"
#include "platform/rtl/stringlist.h"
#include "records/loadsave.h"
#include "records/singleentry.h"
#include "records/ui/fielddatafilter.h"
#include "schema/fielddef.h"

namespace {

namespace fs = std::filesystem;

// Names each parameterized case after its name member, which must hold just letters and digits to
// be valid in a test name.
constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// Binary mode keeps line ends as they are in the file, so contents can be compared byte for byte.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Gives each test its own folder, a two-column field, a hook that can stand in for the user at the
// dialogs, and a scripted presenter that records message boxes.
class FieldDataDialogs : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. The name of a parameterized test contains
    // a slash, so create_directories has to build nested folders.
    folder = fs::temp_directory_path() / ("zarn_fielddata_" + std::to_string(getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
    field.FieldName = "Spectrum";
    // Descriptions are set from index 1, the way SaveFieldDataSheet reads them.
    field.ColomnDescription[1] = "Wave";
    field.ColomnDescription[2] = "Absorbance";
  }
  void TearDown() override {
    // The hook is static and may hold this, so it has to go before the fixture does.
    TCommonDialog::SetExecuteHook(nullptr);
    fs::remove_all(folder);
  }
  // A two-column real value of the field: (1, 2.5) and (3, undefined).
  std::unique_ptr<TSingleEntry> Value() {
    auto entry = std::make_unique<TSingleEntry>(&field, ftv::Real, 2, false, false, nullptr);
    EXPECT_TRUE(entry->ContentFromText("1 2.5\r\n3 ???"));
    return entry;
  }
  // The dialogs answer as a user choosing FileName with filter FilterIndex; each one shown is kept.
  void Choose(const fs::path& fileName, int32_t filterIndex) {
    // File name and index are captured by value, because the hook runs after Choose has returned.
    TCommonDialog::SetExecuteHook([this, fileName, filterIndex](TCommonDialog* d) {
      auto* dialog = static_cast<TOpenDialog*>(d);
      // Recorded before the answer is filled in, so shown holds what the code under test had set.
      shown.push_back({dialog->Title(), dialog->Filter(), dialog->InitialDir()});
      dialog->SetFileName(fileName.string());
      dialog->SetFilterIndex(filterIndex);
      // True stands for a confirmed dialog, false for a cancelled one.
      return true;
    });
  }
  // ZARN_SCREENSHOT_DIR picks where the pictures go; without it they land in the temporary folder.
  static AnsiString Screenshot(const char* name) {
    const char* dir = std::getenv("ZARN_SCREENSHOT_DIR");
    return (fs::path(dir ? dir : fs::temp_directory_path().string()) / name).string();
  }

  // What one dialog was given before it was answered.
  struct TShown {
    AnsiString title, filter, initialDir;
  };
  fs::path folder;
  TSingleBase field;
  std::vector<TShown> shown;
  // Declared before scope, which is initialized from it.
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

// Takes one direction away from the text-table format, the only one that fits every value.
class TAsciiOnly {
 public:
  // Changes the shared format object itself, so the effect reaches every user of the list until
  // the destructor puts the old value back.
  explicit TAsciiOnly(int32_t formatType) : FOld(FormatListHead()->FFormatType) {
    FormatListHead()->FFormatType = formatType;
  }
  ~TAsciiOnly() { FormatListHead()->FFormatType = FOld; }
  // A copy would restore the value a second time, perhaps after another change.
  TAsciiOnly(const TAsciiOnly&) = delete;
  TAsciiOnly& operator=(const TAsciiOnly&) = delete;

 private:
  int32_t FOld;
};

// A single text value fits the text-table format alone, so taking one direction from that format
// empties the list for that direction.
TEST_F(FieldDataDialogs, NoFittingFormatIsReportedWithoutADialog) {
  bool dialogShown = false;
  // The assignment also yields true, so a dialog shown by mistake would be recorded and confirmed.
  TCommonDialog::SetExecuteHook([&](TCommonDialog*) { return dialogShown = true; });
  TSingleEntry text(&field, ftv::ANSIString, 1, false, false, nullptr);
  {
    // The block ends the change before the next one starts; with both alive the second would save
    // an already altered value.
    TAsciiOnly saveOnly(1);
    EXPECT_FALSE(LoadFieldDataDialog(&text));
  }
  {
    TAsciiOnly loadOnly(0);
    SaveFieldDataDialog(&text, [] { return true; });
  }
  EXPECT_FALSE(dialogShown);
  const auto requests = boxes->Requests();
  // One message for each direction, load first. The calls with nullptr further down return before
  // they look for formats.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Text, "Can not load - formats absent");
  EXPECT_EQ(requests[1].Text, "Can not save - formats absent");
  EXPECT_EQ(requests[0].DlgType, mtError);
  EXPECT_FALSE(LoadFieldDataDialog(nullptr));
  SaveFieldDataDialog(nullptr, [] { return true; });
}

// The first load goes through the real Qt dialog, the later ones through the hook, which shows the
// exact filter text.
TEST_F(FieldDataDialogs, LoadDialogOffersTheFittingFormatsAndLoadsTheChosenFile) {
  std::ofstream(folder / "spectrum.asc", std::ios::binary) << "10 0.5\r\n20 0.75\r\n";
  auto entry = Value();
  const AnsiString png = Screenshot("records_load_field_data.png");
  WhenFileDialogShows([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Load Spectrum");
    // Qt separates patterns with spaces, while the filter text checked further down has
    // semicolons.
    EXPECT_EQ(dialog->selectedNameFilter().toStdString(), "ASCII file (*.asc *.txt)");
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString(png)));
    TypeFileName(dialog, QString::fromStdString((folder / "spectrum.asc").string()));
    EXPECT_TRUE(ConfirmFileDialog(dialog));
  });
  ASSERT_TRUE(LoadFieldDataDialog(entry.get()));
  EXPECT_EQ(entry->NRow(), 2);
  // Value() also has two rows, so the row count alone would not show a load; its first cell was 1
  // and must now be 10.
  EXPECT_FLOAT_EQ(entry->AsSingle(), 10.0f);

  // The next dialog opens in the folder chosen last; the filter lists each fitting format.
  Choose(folder / "spectrum.asc", 1);
  // No definition is given, so the title is the bare verb.
  TSingleEntry bare(nullptr, ftv::Real, 2, false, false, nullptr);
  ASSERT_TRUE(LoadFieldDataDialog(&bare));
  // The first dialog ran before Choose set the hook, so just the second one is recorded.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Load ");
  // ExtractFilePath keeps the closing slash, and fs::path counts "dir" and "dir/" as different.
  EXPECT_EQ(fs::path(shown[0].initialDir), fs::path(folder.string() + "/"));
  EXPECT_EQ(shown[0].filter,
            "ASCII file (*.asc;*.txt)|*.asc;*.txt|"
            "JCAMP-DX, IR spectrum (*.sp;*.dx;*.jdx;*.jc;*.jsp)|*.sp;*.dx;*.jdx;*.jc;*.jsp");
  EXPECT_EQ(bare.NRow(), 2);

  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  EXPECT_FALSE(LoadFieldDataDialog(entry.get())) << "Cancel loads nothing";
}

// A name chosen in a folder and the name that has to be on disk afterwards.
struct TNameCase {
  const char* name;
  const char* folder;
  const char* chosen;
  const char* written;
};

class SavedNames : public FieldDataDialogs, public testing::WithParamInterface<TNameCase> {};

TEST_P(SavedNames, TheFormatExtensionIsAddedToANameWithoutADot) {
  const TNameCase& c = GetParam();
  // The save dialog is set to demand an existing path, so the case's folder is made first.
  fs::create_directories(folder / c.folder);
  auto entry = Value();
  Choose(folder / c.folder / c.chosen, 1);
  SaveFieldDataDialog(entry.get(), [] { return true; });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Save Spectrum");
  EXPECT_TRUE(fs::exists(folder / c.folder / c.written));
  // Finding 2.5 shows that the value was written and not merely an empty file created.
  EXPECT_NE(ReadAll(folder / c.folder / c.written).find("2.5"), std::string::npos);
  // Nothing existed under the written name, so no overwrite question may appear.
  EXPECT_TRUE(boxes->Requests().empty());
}

// The two dotted folders show that only the file's own name is searched for a dot:
// "my.folder/data" still gets ".asc". "data.txt" keeps its ending although the format's first
// extension is asc.
INSTANTIATE_TEST_SUITE_P(FieldDataDialogs, SavedNames,
                         testing::Values(TNameCase{"PlainFolder", "plain", "data", "data.asc"},
                                         TNameCase{"FolderWithADot", "my.folder", "data", "data.asc"},
                                         TNameCase{"HiddenFolder", ".config", "data", "data.asc"},
                                         TNameCase{"NameWithAnExtension", "plain", "data.txt", "data.txt"}),
                         CaseName);

TEST_F(FieldDataDialogs, SaveDialogIsTheRealDialogWithTheFormats) {
  auto entry = Value();
  const AnsiString png = Screenshot("records_save_field_data.png");
  WhenFileDialogShows([&](QFileDialog* dialog) {
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Save Spectrum");
    EXPECT_EQ(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The workbook entry comes last, behind the formats; the mapping from index to format relies
    // on that.
    EXPECT_EQ(
        dialog->nameFilters().join("|").toStdString(),
        "ASCII file (*.asc *.txt)|JCAMP-DX, IR spectrum (*.sp *.dx *.jdx *.jc *.jsp)|Excel file (*.xlsx)");
    EXPECT_TRUE(dialog->grab().save(QString::fromStdString(png)));
    // The second entry makes FilterIndex 2, so item 2 of the list is the JCAMP format and
    // "spectrum" is completed with its first extension, sp.
    dialog->selectNameFilter(dialog->nameFilters().at(1));
    TypeFileName(dialog, QString::fromStdString((folder / "spectrum").string()));
    EXPECT_TRUE(ConfirmFileDialog(dialog));
  });
  SaveFieldDataDialog(entry.get(), [] { return true; });
  // The JCAMP header proves that the chosen format wrote the file, not just that the extension
  // came from it.
  EXPECT_NE(ReadAll(folder / "spectrum.sp").find("##JCAMP-DX="), std::string::npos);
}

TEST_F(FieldDataDialogs, SavingOverAFileAsksOnceAndNoKeepsIt) {
  // The user picks "data", but the file at stake is data.asc; the question has to name the
  // completed path.
  const fs::path target = folder / "data.asc";
  std::ofstream(target, std::ios::binary) << "old\r\ncontent";
  const std::string before = ReadAll(target);
  auto entry = Value();
  Choose(folder / "data", 1);
  // Answers are queued before the call, because the message box opens inside it.
  boxes->Answer(mrNo);
  SaveFieldDataDialog(entry.get(), [] { return true; });
  ASSERT_EQ(boxes->Requests().size(), 1u);
  EXPECT_EQ(boxes->Requests()[0].Text, "File " + target.string() + " already exists. Overwrite?");
  EXPECT_EQ(boxes->Requests()[0].DlgType, mtWarning);
  EXPECT_EQ(boxes->Requests()[0].Buttons, (TMsgDlgButtons{mbYes, mbNo}));
  EXPECT_EQ(ReadAll(target), before);

  boxes->Answer(mrYes);
  SaveFieldDataDialog(entry.get(), [] { return true; });
  // The presenter keeps earlier requests, so the second save raises the count from 1 to 2.
  EXPECT_EQ(boxes->Requests().size(), 2u);
  EXPECT_NE(ReadAll(target).find("2.5"), std::string::npos);
}

// A refusal is silent: no file, no message. The single call counted in asked shows that the right
// is checked once for each save.
TEST_F(FieldDataDialogs, RefusedExportRightWritesNothing) {
  auto entry = Value();
  Choose(folder / "data", 1);
  int asked = 0;
  SaveFieldDataDialog(entry.get(), [&] {
    ++asked;
    return false;
  });
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(fs::is_empty(folder));
  // An empty std::function has to behave like a refusal, not throw std::bad_function_call when
  // called.
  SaveFieldDataDialog(entry.get(), nullptr);
  EXPECT_TRUE(fs::is_empty(folder)) << "no right check given: nothing is written";
  EXPECT_TRUE(boxes->Requests().empty());
}

// The workbook's cells as an independent reader (openpyxl) sees them: rows of ";"-joined cells.
std::string SheetAsText(const fs::path& file) {
  // Needs python3 with openpyxl on the test machine. After "-c" and its script, the file path
  // arrives as sys.argv[1].
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {
      "-c",
      "import sys, openpyxl\n"
      "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
      "for row in ws.iter_rows(values_only=True):\n"
      "  print(';'.join('' if v is None else v if isinstance(v, str) else '%g' % v for v in row))\n",
      file.string()};
  options.CaptureOutput = true;
  options.TimeoutMs = 60000;
  const TProcessResult result = RunProcess(options);
  // A failed script fails the test here, yet its output is still returned for the caller's
  // comparison.
  EXPECT_EQ(result.ExitCode, 0);
  return result.Output;
}

TEST_F(FieldDataDialogs, NumberTableGoesToASpreadsheetWithItsColumnNames) {
  auto entry = Value();
  // Two formats fit this value, so entry 3 is the workbook: item 4 is past the four strings of the
  // list.
  Choose(folder / "table", 3);
  SaveFieldDataDialog(entry.get(), [] { return true; });
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_TRUE(shown[0].filter.ends_with("|Excel file (*.xlsx)|*.xlsx"));
  ASSERT_TRUE(fs::exists(folder / "table.xlsx"));
  // The header takes the column descriptions; the closing ";" of the last row is the undefined
  // second cell.
  EXPECT_EQ(SheetAsText(folder / "table.xlsx"), "Wave;Absorbance\n1;2.5\n3;\n");

  // Without a definition there is no header row; integers are written as integers.
  TSingleEntry counts(nullptr, ftv::Integer, 1, false, false, nullptr);
  ASSERT_TRUE(counts.ContentFromText("7\r\n???\r\n-2"));
  Choose(folder / "counts", 3);
  SaveFieldDataDialog(&counts, [] { return true; });
  // The empty middle line is the undefined row: it keeps its place, so -2 stays in row 3.
  EXPECT_EQ(SheetAsText(folder / "counts.xlsx"), "7\n\n-2\n");
}

// Both values have two columns and still get the text table alone, one because of its range flag,
// the other because of its type.
TEST_F(FieldDataDialogs, RangesAndTextsAreNotOfferedTheSpreadsheet) {
  TSingleEntry ranges(&field, ftv::Real, 2, true, false, nullptr);
  TSingleEntry texts(&field, ftv::ANSIString, 2, false, false, nullptr);
  TCommonDialog::SetExecuteHook([this](TCommonDialog* d) {
    shown.push_back({{}, static_cast<TOpenDialog*>(d)->Filter(), {}});
    // Cancelling is enough, as the filter is complete before the dialog runs.
    return false;
  });
  SaveFieldDataDialog(&ranges, [] { return true; });
  SaveFieldDataDialog(&texts, [] { return true; });
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].filter, "ASCII file (*.asc;*.txt)|*.asc;*.txt");
  EXPECT_EQ(shown[1].filter, "ASCII file (*.asc;*.txt)|*.asc;*.txt");
}

}  // namespace
