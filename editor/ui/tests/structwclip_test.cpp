// The structure window and the clipboard: the blocks a copy puts there, pastes of every kind of
// content, and the connection-table codec of the outside drawing program.
#include <cstdio>
#include <memory>
#include <sstream>

#include "editor/ui/mdlct.h"
#include "editor/ui/tests/filetest.h"
#include "editor/ui/tests/uitest.h"
#include "formats/inchiintf.h"
#include "formats/sdfwrite.h"
#include "platform/gui/clipbrd.h"
#include "platform/rtl/streams.h"

using namespace file_test;
using namespace gui_test;

namespace {

// Runs a structure window's copy and paste against the application clipboard, and checks the codec
// that turns molfile lines into length-prefixed blocks. The fixture empties the clipboard and
// builds windows on the shared form; a test then puts blocks or text there, pastes, and compares
// molecules as molfile text. Open Babel serves as an outside judge for InChI input. The codec is
// checked with tables of byte strings and by sending caffeine through both directions. The probe
// class makes ReadClipboardStructure public, so a test can see its result without going through a
// paste.
class TClipProbe : public TProbeStructureWindow {
 public:
  using TProbeStructureWindow::ReadClipboardStructure;
  using TProbeStructureWindow::TProbeStructureWindow;
};

const char* const CaffeineInChI = "InChI=1S/C8H10N4O2/c1-10-4-9-6-5(10)7(13)12(3)8(14)11(6)2/h4H,1-3H3";

AnsiString MolfileOf(TSimpleMolecule& m);

// The same molfile text, coordinates allowed to differ in their last decimal.
void ExpectSameMolecule(TSimpleMolecule& a, TSimpleMolecule& b) {
  // Reading word by word makes line breaks and column spacing irrelevant. Coordinates such as
  // 1.2345 and 1.2346 differ by 0.0001 and pass the 2e-4 limit, while counts and element symbols
  // must match exactly.
  std::istringstream ta(MolfileOf(a)), tb(MolfileOf(b));
  std::string wa, wb;
  int words = 0;
  while (ta >> wa) {
    // A fatal failure leaves this helper but not the test that called it, so the caller's later
    // checks still run.
    ASSERT_TRUE(static_cast<bool>(tb >> wb)) << "the second molfile ends early";
    ++words;
    // std::stod throws on a word that doesn't start with a number, so free text in the compared
    // molfiles, such as a name, must not contain a dot.
    if (wa.find('.') != std::string::npos && wb.find('.') != std::string::npos)
      EXPECT_NEAR(std::stod(wa), std::stod(wb), 2e-4) << "word " << words;
    else
      EXPECT_EQ(wa, wb) << "word " << words;
  }
  EXPECT_FALSE(static_cast<bool>(tb >> wb)) << "the second molfile goes on";
}

AnsiString MolfileOf(TSimpleMolecule& m) {
  AnsiString text;
  StructureToMolfile(&m, nullptr, false, text);
  return text;
}

// Open Babel's InChIKey of a file (Debian's RDKit is built without InChI).
std::string OpenBabelKey(const std::string& format, const std::string& file) {
  const std::string command = "obabel -i" + format + " '" + file + "' -oinchikey 2>/dev/null";
  // If popen fails the pointer is null: the loop reads nothing, unique_ptr skips pclose, and the
  // result is an empty string.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  char buffer[256];
  while (pipe && fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

class StructureClipboardTest : public StructureWindowTest {
 protected:
  // Blocks left by an earlier test could satisfy a HasFormat check or be pasted in place of the
  // test's own content, so each test starts from an empty clipboard.
  void SetUp() override {
    StructureWindowTest::SetUp();
    Clipboard()->Clear();
  }
  // The form is passed both as the constructor's argument and as the parent; tests use the
  // returned pointer without deleting it.
  TClipProbe* MakeClipWindow() {
    auto* c = new TClipProbe(form);
    c->SetParent(form);
    c->SetBounds(10, 10, 300, 200);
    return c;
  }
  static uint32_t Format(const char* name) { return RegisterClipboardFormat(name); }
};

TEST_F(StructureClipboardTest, CopyPutsThePictureTheMatrixAndTheMolfileInOneGo) {
  auto* w = MakeClipWindow();
  auto caffeine = Caffeine();
  w->ReadMolecule(caffeine.get());
  // This text is here to be displaced: the CF_TEXT check after the copy shows that the copy
  // replaces the old content instead of adding to it.
  Clipboard()->SetAsText("old text");
  w->CopyClipboard();
  EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
  EXPECT_TRUE(Clipboard()->HasFormat(CF_ENHMETAFILE));
  TMemoryStream matrix;
  w->Mol().SaveToStreamSpecialEx(matrix, 0, 0);
  const std::string expected(static_cast<const char*>(matrix.Memory()), static_cast<size_t>(matrix.Size()));
  EXPECT_EQ(Clipboard()->GetAsBytes(Format("CONNECTION_MATRIX")), expected);
  const std::string molfile = Clipboard()->GetAsBytes(Format("MDL_MOL"));
  // The block is the molfile text plus one terminating zero. The check on the last byte but one
  // makes sure that the text doesn't already end in a zero of its own.
  EXPECT_EQ(molfile, MolfileOf(w->Mol()) + '\0');
  ASSERT_GE(molfile.size(), 2u);
  EXPECT_NE(molfile[molfile.size() - 2], '\0');
  TMetafile picture;
  ASSERT_TRUE(Clipboard()->AssignTo(&picture));
  // The size is in hundredths of a millimetre: 3 inches * 2540 = 7620.
  EXPECT_EQ(picture.MMWidth(), 7620);
  EXPECT_EQ(picture.MMHeight(), 7620);
}

TEST_F(StructureClipboardTest, CopyThenPasteIntoAnotherWindowGivesTheSameMolecule) {
  auto* from = MakeClipWindow();
  auto caffeine = Caffeine();
  from->ReadMolecule(caffeine.get());
  from->CopyClipboard();
  auto* to = MakeClipWindow();
  int changes = 0;
  to->OnPasteLoadChange = [&](TObject*) { ++changes; };
  to->PasteClipboard();
  ExpectSameMolecule(to->Mol(), from->Mol());
  EXPECT_TRUE(to->IsModified());
  // One paste into an empty window fires the event twice, so a handler must cope with being called
  // more than once.
  EXPECT_EQ(changes, 2);
  // Without the molfile block the connection matrix carries the same molecule.
  const std::string matrix = Clipboard()->GetAsBytes(Format("CONNECTION_MATRIX"));
  // The matrix bytes had to be fetched before this call, because clearing drops all blocks
  // together. With only the matrix put back, the third window can't fall back on the molfile.
  Clipboard()->Clear();
  Clipboard()->SetAsBytes(Format("CONNECTION_MATRIX"), matrix);
  auto* third = MakeClipWindow();
  third->PasteClipboard();
  ExpectSameMolecule(third->Mol(), from->Mol());
}

TEST_F(StructureClipboardTest, SmilesTextPastesWithCoordinates) {
  Clipboard()->SetAsText("CCO");
  auto* w = MakeClipWindow();
  w->PasteClipboard();
  TEditedMolecule& m = w->Mol();
  // Fatal, because the checks below read atoms 1 to 3; atom numbers start at 1. Hydrogens are not
  // counted as atoms here.
  ASSERT_EQ(m.FAtom->NAtoms(), 3u);
  EXPECT_EQ(m.FBond->NBonds(), 2u);
  // The sum of the atomic numbers, 20, holds in whatever order the paste numbers the two carbons
  // and the oxygen.
  EXPECT_EQ(m.FAtom->NA(1) + m.FAtom->NA(2) + m.FAtom->NA(3), 6 + 6 + 8);
  // Laid out: no two atoms share a place.
  for (uint32_t a = 1; a <= 3; ++a)
    for (uint32_t b = a + 1; b <= 3; ++b)
      EXPECT_GT(std::abs(m.FAtom->RX(a) - m.FAtom->RX(b)) + std::abs(m.FAtom->RY(a) - m.FAtom->RY(b)), 0.1f);
}

TEST_F(StructureClipboardTest, InChITextPastesTheMoleculeOpenBabelGivesTheSameKey) {
  ASSERT_TRUE(LoadInChILibrary());
  Clipboard()->SetAsText(CaffeineInChI);
  auto* w = MakeClipWindow();
  w->PasteClipboard();
  // Caffeine's heavy atoms: 8 carbons + 4 nitrogens + 2 oxygens = 14.
  ASSERT_EQ(w->Mol().FAtom->NAtoms(), 14u);
  TTempDir dir;
  WriteBytes(dir / "pasted.mol", MolfileOf(w->Mol()));
  WriteBytes(dir / "caffeine.inchi", std::string(CaffeineInChI) + "\n");
  const std::string fromMolfile = OpenBabelKey("mol", dir / "pasted.mol");
  const std::string fromInChI = OpenBabelKey("inchi", dir / "caffeine.inchi");
  // Comparing with a literal key first matters: if Open Babel can't be run, both keys are empty
  // and would equal each other.
  EXPECT_EQ(fromInChI, "RYYVLZVUVIJVGH-UHFFFAOYSA-N");
  EXPECT_EQ(fromMolfile, fromInChI);
}

TEST_F(StructureClipboardTest, ACorruptMatrixLeavesTheWindowUnchanged) {
  auto* w = MakeClipWindow();
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  const AnsiString before = MolfileOf(w->Mol());
  // The matrix of a copy cut short, and bytes that are no record at all.
  auto caffeine = Caffeine();
  TMemoryStream whole;
  caffeine->SaveToStreamSpecialEx(whole, 0, 0);
  const std::string cut(static_cast<const char*>(whole.Memory()), static_cast<size_t>(whole.Size() / 2));
  // The direct reads fill this spare molecule, so the window's ethanol stays untouched until the
  // real paste below.
  TSimpleMolecule scratch;
  Clipboard()->SetAsBytes(Format("CONNECTION_MATRIX"), std::string("\xff\xff\x7f\x01\x02", 5));
  EXPECT_FALSE(w->ReadClipboardStructure(scratch));
  // The half record stays on the clipboard for both pastes below, which must refuse it as the
  // direct read does.
  Clipboard()->SetAsBytes(Format("CONNECTION_MATRIX"), cut);
  EXPECT_FALSE(w->ReadClipboardStructure(scratch));
  int changes = 0;
  w->OnPasteLoadChange = [&](TObject*) { ++changes; };
  w->PasteClipboard();
  EXPECT_EQ(MolfileOf(w->Mol()), before);
  EXPECT_FALSE(w->IsModified());
  EXPECT_EQ(changes, 0);
  // The other way of pasting has to refuse as well, before it opens a window for the user to
  // place.
  w->PasteClipboardWindow();
  EXPECT_FALSE(w->HasPasteWindow());
}

TEST_F(StructureClipboardTest, PasteWindowOpensOverTheTarget) {
  Clipboard()->SetAsText("c1ccccc1");
  auto* w = MakeClipWindow();
  auto ethanol = Ethanol();
  w->ReadMolecule(ethanol.get());
  w->PasteClipboardWindow();
  ASSERT_TRUE(w->HasPasteWindow());
  // Still ethanol's three heavy atoms; benzene's six would mean that the paste had gone straight
  // into the target.
  EXPECT_EQ(w->Mol().FAtom->NAtoms(), 3u);
}

// A null Text puts no text on the clipboard, while "" puts an empty one; both are tested. Name
// becomes part of the test's name, so it must be unique and made of letters and digits.
struct ValidCase {
  const char* Name;
  const char* Text;         // nullptr: no text
  const char* BlockFormat;  // a structure block put beside it, or nullptr
  bool Valid;
};

class ValidClipboardData : public StructureClipboardTest, public testing::WithParamInterface<ValidCase> {};

TEST_P(ValidClipboardData, FollowsTheBlocksThenInChIThenSmiles) {
  const ValidCase& c = GetParam();
  ASSERT_TRUE(LoadInChILibrary());
  // Open and Close bracket the two puts, so that text and block stand side by side as one content.
  Clipboard()->Open();
  if (c.Text) Clipboard()->SetAsText(c.Text);
  // A block's content is not looked at: its presence is enough.
  if (c.BlockFormat) Clipboard()->SetAsBytes(Format(c.BlockFormat), "x");
  Clipboard()->Close();
  auto* w = MakeClipWindow();
  uint32_t format = 0;
  EXPECT_EQ(w->HasValidClipboardData(format, nullptr), c.Valid);
  // Asked again with the same content: the same answer.
  EXPECT_EQ(w->HasValidClipboardData(format, nullptr), c.Valid);
}

// The same words are invalid alone and valid beside an MDL_MOL block, which shows that the block
// decides. The last case shows that a registered format of another name doesn't count as a
// structure.
INSTANTIATE_TEST_SUITE_P(
    StructureWindow, ValidClipboardData,
    testing::Values(ValidCase{"Empty", nullptr, nullptr, false}, ValidCase{"Smiles", "CCO", nullptr, true},
                    ValidCase{"InChI", CaffeineInChI, nullptr, true},
                    ValidCase{"PlainWords", "a shopping list", nullptr, false},
                    ValidCase{"EmptyText", "", nullptr, false},
                    ValidCase{"MatrixBlock", nullptr, "CONNECTION_MATRIX", true},
                    ValidCase{"MolfileBlockBesideWords", "a shopping list", "MDL_MOL", true},
                    ValidCase{"OnlyTheDescriptor", nullptr, "Object Descriptor", false}),
    [](const auto& p) { return std::string(p.param.Name); });

// The strings are std::string because a block may hold zero bytes, at which a C string would end.
struct EncodeCase {
  const char* Name;
  std::string Molfile;
  std::string Block;
};

class MDLCTEncoding : public testing::TestWithParam<EncodeCase> {};

TEST_P(MDLCTEncoding, PrefixesEachLineWithItsLength) {
  EXPECT_EQ(EncodeMDLCT(GetParam().Molfile), GetParam().Block);
}

// The literals are split because a hex escape takes in all hex digits after it: "\x02ab" would be
// one escape, not three bytes. Blocks with a zero byte carry an explicit length. A closing line
// break adds no extra line, but a last line without one still counts. A length must fit in one
// byte, so 300 characters are cut to 255.
INSTANTIATE_TEST_SUITE_P(Clipboard, MDLCTEncoding,
                         testing::Values(EncodeCase{"CrLf", "ab\r\nc\r\n",
                                                    std::string("\x02"
                                                                "ab\x01"
                                                                "c")},
                                         EncodeCase{"Lf", "ab\nc\n",
                                                    std::string("\x02"
                                                                "ab\x01"
                                                                "c")},
                                         EncodeCase{"EmptyLine", "a\n\nb",
                                                    std::string("\x01"
                                                                "a\x00\x01"
                                                                "b",
                                                                5)},
                                         EncodeCase{"OnlyAnEmptyLine", "\n", std::string("\x00", 1)},
                                         EncodeCase{"LongLineCut", std::string(300, 'x') + "\n",
                                                    "\xff" + std::string(255, 'x')}),
                         [](const auto& p) { return std::string(p.param.Name); });

TEST_F(StructureClipboardTest, MDLCTBlockIsTheLineLengthsPlusOneBytePerLine) {
  auto m = Caffeine();
  AnsiString molfile;
  StructureToMolfile(m.get(), nullptr, false, molfile);
  size_t lines = 0, characters = 0;
  // Counts lines independently of the encoder. A closing line break leaves start at the text's
  // size and ends the loop, so it adds no empty line.
  for (size_t start = 0; start < molfile.size();) {
    size_t end = molfile.find('\n', start);
    if (end == std::string::npos) end = molfile.size();
    size_t length = end - start;
    // The length test comes first, since for an empty line the byte before end belongs to the
    // previous line or doesn't exist.
    if (length > 0 && molfile[end - 1] == '\r') --length;
    ++lines;
    characters += length;
    start = end + 1;
  }
  const std::string block = EncodeMDLCT(molfile);
  // For "ab\r\nc\r\n" this would be 3 characters + 2 lines = 5 bytes. The sum holds as long as no
  // line exceeds 255 characters, because longer ones are cut.
  EXPECT_EQ(block.size(), characters + lines);
  TSimpleMolecule back;
  ASSERT_TRUE(MolfileToStructure(&back, DecodeMDLCT(block), nullptr));
  EXPECT_EQ(MolfileOf(back), molfile);
}

struct DecodeCase {
  const char* Name;
  std::string Block;
  std::string Text;
};

class MDLCTDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(MDLCTDecoding, NeverReadsPastTheBlock) {
  EXPECT_EQ(DecodeMDLCT(GetParam().Block), GetParam().Text);
}

// A length larger than the rest is clipped: 0xfe asks for 254 bytes, gets the two left and yields
// "cd". A length byte with nothing after it yields no line, except when it is the whole block,
// which gives one empty line whatever its value.
INSTANTIATE_TEST_SUITE_P(Clipboard, MDLCTDecoding,
                         testing::Values(DecodeCase{"SizeOneIsOneLine", std::string("\x00", 1), "\r\n"},
                                         DecodeCase{"SizeOneWithALengthIsOneEmptyLine", "\x07", "\r\n"},
                                         DecodeCase{"TwoLines",
                                                    std::string("\x02"
                                                                "ab\x01"
                                                                "c"),
                                                    "ab\r\nc\r\n"},
                                         DecodeCase{"LengthBeyondTheEnd",
                                                    std::string("\x02"
                                                                "ab\xfe"
                                                                "cd"),
                                                    "ab\r\ncd\r\n"},
                                         DecodeCase{"EndsWithALengthByte",
                                                    std::string("\x01"
                                                                "a\x05"),
                                                    "a\r\n"},
                                         DecodeCase{"Empty", "", ""}),
                         [](const auto& p) { return std::string(p.param.Name); });

// Uses no fixture, so the clipboard isn't cleared first; all three calls must answer false
// whatever it holds.
TEST(MDLCTFormat, IsNeverRegisteredWithoutTheDrawingProgram) {
  EXPECT_FALSE(RegisterMDLCTFormat());
  EXPECT_FALSE(HasMDLCTClipboardData());
  TSimpleMolecule m;
  EXPECT_FALSE(ReadMDLCTClipboard(&m));
}

}  // namespace
