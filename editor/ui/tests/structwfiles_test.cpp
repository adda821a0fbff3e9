// Loading and saving through the structure window: dialogs skipped or asked, paste windows over
// shown atoms, every save number, and files that stay intact when a save fails.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>

#include "editor/ui/strnumber.h"
#include "editor/ui/stropendlg.h"
#include "editor/ui/structfilememory.h"
#include "editor/ui/structwformats.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/uitest.h"
#include "formats/sdfwrite.h"
#include "formats/structfiles/pluginformats.h"
#include "formats/structfiles/structfiles.h"
#include "formats/structfiles/structrecords.h"
#include "platform/rtl/exception.h"

using namespace file_test;
using namespace gui_test;

namespace {

// Loads and saves structures through the structure window, using a temporary folder and test data,
// with the dialogs answered by scripts. A script or modal handler is installed before the call
// that may open a dialog, and its call count shows whether the user would have been asked. Format
// numbers choose the reader or writer, and registered plug-ins extend those numbers, so the
// fixture frees the format list after each test. Outcomes are judged by atom counts, file bytes,
// change events and the remembered folder and filter. This helper gives the molfile text by which
// a test shows that a window's molecule is unchanged.
AnsiString MolfileOf(TSimpleMolecule& m) {
  AnsiString text;
  StructureToMolfile(&m, nullptr, false, text);
  return text;
}

class StructureFilesTest : public StructureWindowTest {
 protected:
  // The format list outlives the fixture. A plug-in left in it would change the filter string and
  // the numbers that the next test expects.
  void TearDown() override {
    FreeFormatList();
    StructureWindowTest::TearDown();
  }
  // GoogleTest builds a new fixture for each test, so the folder isn't shared; the failing save
  // relies on that when it counts files.
  TTempDir dir;
};

TEST_F(StructureFilesTest, AnIndexAboveZeroLoadsWithoutTheDialogAndIsRemembered) {
  // The script would cancel if asked, so a successful load with zero calls shows that the dialog
  // was skipped.
  TDialogScript script([](TOpenDialog&) { return false; });
  auto* w = MakeWindow(10, 10, 200, 150);
  int changes = 0;
  w->OnPasteLoadChange = [&](TObject*) { ++changes; };
  ASSERT_TRUE(w->LoadStructure(TestData("caffeine.mol"), 2));
  EXPECT_EQ(script.Calls, 0);
  EXPECT_EQ(w->Mol().FAtom->NAtoms(), 14u);
  // The molecule takes the file's name, extension included and folder left out.
  EXPECT_EQ(w->Mol().MoleculeName(), "caffeine.mol");
  EXPECT_TRUE(w->IsModified());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(StructureFileMemory().LoadFolder, std::string(ZARN_TEST_DATA_DIR) + "/");
  EXPECT_EQ(StructureFileMemory().LoadFilterIndex, 2);
}

TEST_F(StructureFilesTest, IndexZeroAsksTheStructureOpenDialog) {
  TStructureOpenDialog* asked = nullptr;
  TDialogScript script([&](TOpenDialog& d) {
    // The pointer is kept just to compare it with null afterwards; the dialog may be gone once
    // LoadStructure returns.
    asked = dynamic_cast<TStructureOpenDialog*>(&d);
    return Choose(TestData("caffeine.mol"), 2)(d);
  });
  auto* w = MakeWindow(10, 10, 200, 150);
  // A file name is given, yet index 0 still brings up the dialog: the index decides, not the name.
  ASSERT_TRUE(w->LoadStructure(TestData("caffeine.mol"), 0));
  EXPECT_EQ(script.Calls, 1);
  EXPECT_NE(asked, nullptr);
  EXPECT_EQ(w->Mol().FAtom->NAtoms(), 14u);
}

TEST_F(StructureFilesTest, CancellingTheDialogLoadsNothing) {
  TDialogScript script([](TOpenDialog&) { return false; });
  auto* w = MakeWindow(10, 10, 200, 150);
  int changes = 0;
  w->OnPasteLoadChange = [&](TObject*) { ++changes; };
  // There is no name to open and the script cancels, so the load must return false without firing
  // the change event.
  EXPECT_FALSE(w->LoadStructure("", 2));
  EXPECT_EQ(w->Mol().FAtom->NAtoms(), 0u);
  EXPECT_EQ(changes, 0);
}

TEST_F(StructureFilesTest, AMultiStructureFileAsksForTheNumber) {
  TDialogScript script(Choose(TestData("three.sdf"), 2));
  auto* w = MakeWindow(10, 10, 200, 150);
  AnsiString caption;
  // The handler must be in place before the load, because the modal dialog holds LoadStructure
  // until it is closed. The caption is copied out for the check made after that.
  OnNextModal([&](TForm* f) {
    auto* d = dynamic_cast<TFormStructureNumber*>(f);
    ASSERT_NE(d, nullptr);
    caption = d->Caption();
    d->rxStrNum->SetValue(3);
    Click(d->BitOK);
  });
  ASSERT_TRUE(w->LoadStructure("", 0));
  EXPECT_EQ(caption, "Multiply structures-select a structure");
  EXPECT_EQ(w->Mol().FAtom->NAtoms(), 14u);  // caffeine, the third record
  EXPECT_TRUE(w->IsModified());
}

TEST_F(StructureFilesTest, LoadingOverShownAtomsOpensAPasteWindow) {
  auto* w = MakeWindow(10, 10, 300, 200);
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  int changes = 0;
  w->OnPasteLoadChange = [&](TObject*) { ++changes; };
  ASSERT_TRUE(w->LoadStructure(TestData("caffeine.mol"), 2));
  // Ethanol's three atoms stay in the window; the loaded caffeine waits in a child window.
  EXPECT_EQ(w->Mol().FAtom->NAtoms(), 3u);
  ASSERT_TRUE(w->HasPasteWindow());
  TStructureWindow* paste = nullptr;
  // The paste window is reached as a child control of the target, so the search goes through the
  // target's controls by type.
  for (int32_t i = 0; i < w->ControlCount(); ++i)
    if (auto* c = dynamic_cast<TStructureWindow*>(w->Controls(i))) paste = c;
  ASSERT_NE(paste, nullptr);
  EXPECT_EQ(paste->Molecule()->FAtom->NAtoms(), 14u);
  // The event fires once although the window's own molecule hasn't changed: opening the paste
  // window already counts.
  EXPECT_EQ(changes, 1);
}

struct UnreadableCase {
  const char* Name;
  const char* File;
  int32_t Index;
  bool ErrorBox;  // the reader reports the bad file itself
};

class UnreadableFile : public StructureFilesTest, public testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableFile, GivesFalseAndLeavesTheWindowAsItWas) {
  const UnreadableCase& c = GetParam();
  // Registered for all cases, so that number 7 reaches a plug-in while 9 lies beyond the list and
  // has no reader.
  RegisterFormatDll(std::string(ZARN_TEST_PLUGIN_DIR) + "rp_read.so");
  const std::string file = dir / c.File;
  WriteBytes(file, "no structure in here\n");
  auto* w = MakeWindow(10, 10, 300, 200);
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  const AnsiString before = MolfileOf(w->Mol());
  // The answer has to be queued before the load, since the message box would otherwise wait for a
  // user. Cases without a box queue nothing.
  if (c.ErrorBox) AnswerNextMessageBox(mrOk);
  EXPECT_FALSE(w->LoadStructure(file, c.Index));
  EXPECT_EQ(MolfileOf(w->Mol()), before);
  EXPECT_FALSE(w->HasPasteWindow());
  EXPECT_FALSE(w->IsModified());
}

INSTANTIATE_TEST_SUITE_P(StructureWindow, UnreadableFile,
                         testing::Values(UnreadableCase{"Template", "bad.tpl", 1, true},
                                         UnreadableCase{"Molfile", "bad.mol", 2, true},
                                         UnreadableCase{"Plugin", "bad.rqt", 7, false},
                                         UnreadableCase{"BeyondThePlugins", "bad.xyz", 9, false}),
                         [](const auto& p) { return std::string(p.param.Name); });

// The header of an enhanced metafile: record type 1, the frame in 0.01 mm at bytes 24 to 40 and
// the signature " EMF" at byte 40.
struct EmfFrame {
  // Filled by a raw copy of 16 bytes, so the order and width of the fields must match the file.
  int32_t Left, Top, Right, Bottom;
};
// Reads bytes 24 to 39, so the caller must first make sure that the string is long enough.
EmfFrame FrameOf(const std::string& bytes) {
  EmfFrame f{};
  std::memcpy(&f, bytes.data() + 24, sizeof f);
  return f;
}

TEST_F(StructureFilesTest, MetafileSavesAreThreeInchEmfsNamedWmf) {
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  ASSERT_TRUE(w->SaveStructure(dir / "picture", "Windows metafile"));
  const std::string bytes = ReadBytes(dir / "picture.wmf");
  // Fatal, because the signature check and FrameOf below read fixed places in the header.
  ASSERT_GT(bytes.size(), 88u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes.substr(40, 4), " EMF");
  const EmfFrame f = FrameOf(bytes);
  // Three inches in hundredths of a millimetre: 3 * 2540 = 7620.
  EXPECT_EQ(f.Right - f.Left, 7620);
  EXPECT_EQ(f.Bottom - f.Top, 7620);
  // A name with an extension keeps it; "wmf" names the format too.
  ASSERT_TRUE(w->SaveStructure(dir / "picture.emf", "wmf"));
  // Equal bytes show that the extension has no influence on the content and that saving twice
  // gives the same picture.
  EXPECT_EQ(ReadBytes(dir / "picture.emf"), bytes);
}

TEST_F(StructureFilesTest, MetafilesOfAGivenPixelSizeHoldTheDrawing) {
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  // The caller owns the returned metafile, hence the unique_ptr.
  std::unique_ptr<TMetafile> picture(w->PrepareMetafileNew(192, 96, nullptr));
  ASSERT_NE(picture, nullptr);
  // 192 / 96 = 2 inches, and 2 * 2540 = 5080; the height of 96 pixels is one inch, 2540.
  EXPECT_EQ(picture->MMWidth(), 5080);  // 192 pixels at 96 per inch
  EXPECT_EQ(picture->MMHeight(), 2540);
  EXPECT_GT(picture->Data().size(), 1000u);  // the bonds and labels
  std::unique_ptr<TMetafile> inches(w->PrepareMetafile(0.5f, 0.5f, 2, 1, nullptr));
  ASSERT_NE(inches, nullptr);
  EXPECT_EQ(inches->MMWidth(), 5080);
  EXPECT_EQ(inches->MMHeight(), 2540);
}

TEST_F(StructureFilesTest, LibreOfficeDrawsTheSavedMetafile) {
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  ASSERT_TRUE(w->SaveStructure(dir / "caffeine", "Windows metafile"));
  // The converter writes its result to the current folder, so the command changes there first.
  // HOME points to the same place to keep the program's profile out of the user's own.
  const std::string command = "cd '" + dir.Path() + "' && HOME='" + dir.Path() +
                              "' soffice --headless --convert-to png caffeine.wmf >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  QImage png(QString::fromStdString(dir / "caffeine.png"));
  ASSERT_FALSE(png.isNull());
  int dark = 0;
  // Counts pixels darker than mid-grey. An all-white page gives zero, so a converter that succeeds
  // but draws nothing still fails the test.
  for (int y = 0; y < png.height(); ++y)
    for (int x = 0; x < png.width(); ++x)
      if (qGray(png.pixel(x, y)) < 128) ++dark;
  EXPECT_GT(dark, 200);  // the bonds and labels
  // Keeps a copy of the picture for viewing when the variable names a folder; a copy from an
  // earlier run is overwritten.
  if (const char* keep = std::getenv("ZARN_SCREENSHOT_DIR"))
    std::filesystem::copy_file(dir / "caffeine.png", std::string(keep) + "/caffeine_wmf_libreoffice.png",
                               std::filesystem::copy_options::overwrite_existing);
}

TEST_F(StructureFilesTest, ATemplateFileRoundTripsByteForByte) {
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  ASSERT_TRUE(w->SaveStructure(dir / "caffeine", "Templates"));
  const std::string first = ReadBytes(dir / "caffeine.tpl");
  ASSERT_FALSE(first.empty());
  // A second, empty window is needed: loading over shown atoms would open a paste window and leave
  // the old molecule to be saved again.
  auto* back = MakeWindow(10, 10, 300, 200);
  ASSERT_TRUE(back->LoadStructure(dir / "caffeine.tpl", 1));
  ASSERT_TRUE(back->SaveStructure(dir / "again.tpl", "Templates"));
  EXPECT_EQ(ReadBytes(dir / "again.tpl"), first);
}

// A text format's number is one below its save number, since templates and metafiles take the
// first two places: molfile is format 2 and save number 3.
struct SaveNumberCase {
  const char* Name;
  int32_t SaveNumber;
  const char* Extension;
  int Format;  // built-in text format, 0 for the plug-in
};

class SaveNumber : public StructureFilesTest, public testing::WithParamInterface<SaveNumberCase> {};

TEST_P(SaveNumber, ReachesItsFormatThroughTheSaveDialog) {
  const SaveNumberCase& c = GetParam();
  RegisterFormatDll(std::string(ZARN_TEST_PLUGIN_DIR) + "rp_write.so");
  AnsiString filter;
  TDialogScript script([&](TOpenDialog& d) {
    filter = d.Filter();
    // The chosen name has no extension; the save adds the one that belongs to the number, so
    // number 3 writes out.mol.
    return Choose(dir / "out", c.SaveNumber)(d);
  });
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  // A built-in text format's name is no save number: the dialog asks.
  ASSERT_TRUE(w->SaveStructure(dir / "out", c.Format ? BuiltInFormatName(c.Format) : AnsiString()));
  EXPECT_EQ(script.Calls, 1);
  // The position in this filter is the save number: templates 1, metafile 2, molfile 3, and so on
  // to the plug-in at 8.
  EXPECT_EQ(filter,
            "Templates|*.tpl|Windows metafile|*.wmf|MOL (Molfile MDL)|*.mol|JCAMP-CS|*.cs|HIN (HyperCube "
            "Inc.)|*.hin"
            "|SMD (Standard Molecular Data)|*.smd|Query structure|*.qst|Request table|*.rqt");
  const std::string bytes = ReadBytes(dir / ("out." + std::string(c.Extension)));
  ASSERT_FALSE(bytes.empty());
  if (c.Format) {
    // Formats that stamp the time (JCAMP-CS) may cross a second between the two writes.
    auto unstamped = [](std::string text) {
      // Removes each stamp from its key to the end of the line but keeps the line break, so the
      // line count still has to match. A format without these keys passes through unchanged.
      for (const char* key : {"##DATE=", "##TIME="})
        if (size_t at = text.find(key); at != std::string::npos) text.erase(at, text.find('\n', at) - at);
      return text;
    };
    EXPECT_EQ(unstamped(bytes), unstamped(StructureTextOfFormat(c.Format, w->Molecule())));
  }
  EXPECT_EQ(StructureFileMemory().SaveFilterIndex, c.SaveNumber);
  EXPECT_EQ(StructureFileMemory().SaveFolder, dir.Path());
}

INSTANTIATE_TEST_SUITE_P(
    StructureWindow, SaveNumber,
    testing::Values(SaveNumberCase{"Molfile", 3, "mol", 2}, SaveNumberCase{"Jcamp", 4, "cs", 3},
                    SaveNumberCase{"Hin", 5, "hin", 4}, SaveNumberCase{"Smd", 6, "smd", 5},
                    SaveNumberCase{"Query", 7, "qst", 6}, SaveNumberCase{"WritablePlugin", 8, "rqt", 0}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(StructureFilesTest, TheWritablePluginsNameIsItsSaveNumber) {
  // This plug-in takes no save number: the writable one registered after it is still 8, as it is
  // when registered alone.
  RegisterFormatDll(std::string(ZARN_TEST_PLUGIN_DIR) + "rp_read.so");
  RegisterFormatDll(std::string(ZARN_TEST_PLUGIN_DIR) + "rp_write.so");
  EXPECT_EQ(SaveFormatNumber("Templates"), 1);
  EXPECT_EQ(SaveFormatNumber("Windows metafile"), 2);
  EXPECT_EQ(SaveFormatNumber("Request table"), 8);
  // Zero stands for a name that can't be saved directly; such a name leads to the dialog.
  EXPECT_EQ(SaveFormatNumber("MOL (Molfile MDL)"), 0);
  TDialogScript script([](TOpenDialog&) { return false; });
  auto* w = MakeWindow(10, 10, 300, 200);
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  ASSERT_TRUE(w->SaveStructure(dir / "direct", "Request table"));
  EXPECT_EQ(script.Calls, 0);
  // The writer's own text is checked: three atoms, ethanol without its hydrogens.
  EXPECT_NE(ReadBytes(dir / "direct.rqt").find("NATOMS=3"), std::string::npos);
}

TEST_F(StructureFilesTest, AFailingBinarySaveKeepsTheOldFile) {
  const std::string file = dir / "kept.tpl";
  WriteBytes(file, "the old file");
  auto* w = MakeWindow(10, 10, 300, 200);
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  // Files of this process may not grow beyond 64 bytes: the record's write fails midway.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Exceeding the limit raises SIGXFSZ, whose default action ends the process. With the signal
  // ignored, the write fails with an error that the save can report.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  // Only the soft limit is lowered. Lowering the hard limit as well would keep an unprivileged
  // process from raising it again.
  small.rlim_cur = 64;
  setrlimit(RLIMIT_FSIZE, &small);
  AnsiString message;
  try {
    w->SaveStructure(file, "Templates");
  } catch (const Exception& e) {
    message = e.Message();
  }
  // Restored before any check, since the limit covers every file this process writes, including
  // test output sent to a file. The signal's old handler comes back only after the limit is
  // lifted.
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(message, "Can not save to file: " + file);
  // The old content must survive in full, so the failed record can't have been written straight
  // over it.
  EXPECT_EQ(ReadBytes(file), "the old file");
  size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u);  // no scratch file left behind
}

// The bytes of record n (1-based) of an SD file, with its "$$$$" line.
std::string SdRecord(const std::string& content, int n) {
  // Gives the position just after the line break that follows the next "$$$$", which is where the
  // next record starts. The content must hold at least n records closed by such a line.
  auto after = [&](size_t from) { return content.find('\n', content.find("$$$$", from)) + 1; };
  size_t start = 0;
  // For n = 2 this runs once and skips the first record; for n = 1 it doesn't run and the start
  // stays at 0.
  for (int i = 1; i < n; ++i) start = after(start);
  return content.substr(start, after(start) - start);
}

TEST_F(StructureFilesTest, RecordTwoSavedBackChangesOnlyRecordTwo) {
  const std::string file = dir / "three.sdf";
  // Works on a copy, because the save below rewrites the file and the test data must stay as it
  // is.
  WriteBytes(file, ReadBytes(TestData("three.sdf")));
  const std::string before = ReadBytes(file);
  TDialogScript script(Choose(file, 2));
  auto* w = MakeWindow(10, 10, 300, 200);
  OnNextModal([](TForm* f) {
    auto* d = dynamic_cast<TFormStructureNumber*>(f);
    ASSERT_NE(d, nullptr);
    d->rxStrNum->SetValue(2);
    Click(d->BitOK);
  });
  ASSERT_TRUE(w->LoadStructure("", 0));
  ASSERT_EQ(w->Mol().FAtom->NAtoms(), 6u);  // benzene
  // The new name makes sure that record 2 differs from its old bytes, so a save that wrote nothing
  // is noticed.
  w->Mol().SetMoleculeName("benzene");
  ASSERT_TRUE(SaveStructureRecord(w, file, BuiltInFormatName(2), nullptr, 2));
  const std::string after = ReadBytes(file);
  // Records 1 and 3 are compared byte for byte, so rewriting them in another layout would fail
  // even if the molecules were the same.
  EXPECT_EQ(SdRecord(after, 1), SdRecord(before, 1));
  EXPECT_EQ(SdRecord(after, 3), SdRecord(before, 3));
  EXPECT_NE(SdRecord(after, 2), SdRecord(before, 2));
  // Reading record 2 back into an empty window shows that it is still a whole record and still at
  // its place, with benzene's six carbons.
  auto* again = MakeWindow(10, 10, 300, 200);
  ASSERT_TRUE(LoadStructureRecord(file, BuiltInFormatName(2), 2, nullptr, again));
  EXPECT_EQ(again->Molecule()->FAtom->NAtoms(), 6u);
}

}  // namespace
