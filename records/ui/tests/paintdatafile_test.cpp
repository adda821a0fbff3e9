// A file turned into a tool-panel thumbnail: the dialog's entries and what each kind of file gives.
#include "records/ui/paintdatafile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/gui/dialogs.h"
#include "platform/rtl/msgbox.h"
#include "spectra/dataicons.h"
#include "spectra/spectrum.h"
#include "spectra/ui/paintdata.h"

namespace {

namespace fs = std::filesystem;

// Supplies the case's own name as the suffix of the test name.
constexpr auto CaseName = [](const auto& info) { return std::string(info.param.name); };

// A V2000 molfile with three atoms and two bonds; its fields have fixed widths, so the spaces are
// part of the data.
const char* const kEthanol =
    "ethanol\n  test\n\n  3  2  0  0  0  0  0  0  0  0999 V2000\n"
    "    0.0000    0.0000    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    1.2990    0.7500    0.0000 C   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "    2.5981    0.0000    0.0000 O   0  0  0  0  0  0  0  0  0  0  0  0\n"
    "  1  2  1  0\n  2  3  1  0\nM  END\n";

// The descriptions of a "description|masks|..." filter.
std::vector<std::string> Descriptions(const AnsiString& filter) {
  // Splits at each bar, then keeps the even parts: "A|*.a|B|*.b" gives A and B. The last part has
  // no bar after it, so it is stored before the loop ends.
  std::vector<std::string> parts, names;
  size_t start = 0;
  for (size_t bar = filter.find('|');; bar = filter.find('|', start)) {
    parts.push_back(filter.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start));
    if (bar == AnsiString::npos) break;
    start = bar + 1;
  }
  for (size_t i = 0; i < parts.size(); i += 2) names.push_back(parts[i]);
  return names;
}

// Drives LoadPaintDataFromFile through the dialog hook and keeps the descriptions it offered in
// filter.
class PaintDataFile : public testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep the folders of parallel runs apart.
    folder = fs::temp_directory_path() / ("zarn_paintdata_" + std::to_string(getpid()) + "_" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    fs::remove_all(folder);
  }
  // Chooses the file with the filter entry whose description ends with Entry.
  std::unique_ptr<TPaintData> Load(const fs::path& file, const std::string& entry) {
    // The hook runs inside the LoadPaintDataFromFile call below, while the captured references
    // still stand.
    TCommonDialog::SetExecuteHook([&](TCommonDialog* d) {
      auto* dialog = static_cast<TOpenDialog*>(d);
      filter = Descriptions(dialog->Filter());
      // Looks the entry up by its text, so tests need no fixed index. Position k becomes filter
      // index k + 1; without a match the preset index 1 remains.
      for (size_t k = 0; k < filter.size(); ++k)
        if (filter[k].ends_with(entry)) dialog->SetFilterIndex(static_cast<int32_t>(k + 1));
      dialog->SetFileName(file.string());
      return true;
    });
    const TPaintDataLoad result = LoadPaintDataFromFile(nullptr);
    EXPECT_FALSE(result.Cancelled);
    // The thumbnail was made without an owner, so the returned pointer has to delete it.
    return std::unique_ptr<TPaintData>(result.Data);
  }

  fs::path folder;
  std::vector<std::string> filter;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  TScopedMessageBoxPresenter scope{boxes};
};

TEST_F(PaintDataFile, TwoRealColumnsThroughTheTextTableGiveASplineGraph) {
  std::ofstream(folder / "ir.asc", std::ios::binary) << "400 0.1\r\n500 0.7\r\n600 0.3\r\n";
  // The index found here falls in the field-data group, so the type name checked below is the
  // format's name without its patterns.
  auto thumbnail = Load(folder / "ir.asc", "ASCII file (*.asc;*.txt)");
  ASSERT_TRUE(thumbnail);
  auto* spectrum = dynamic_cast<TSpectrum*>(thumbnail->Data());
  ASSERT_TRUE(spectrum);
  EXPECT_EQ(spectrum->GraphicType(), stSpline);
  EXPECT_EQ(thumbnail->DataType(), "ASCII file");
  EXPECT_EQ(thumbnail->FileName(), (folder / "ir.asc").string());
  // The field-data formats, the structure formats and the picture kinds, in this order.
  ASSERT_EQ(filter.size(), 12u);
  EXPECT_EQ(filter[0], "ASCII file (*.asc;*.txt)");
  // Three field formats come first, so part 3 is the program's own structure format and part 4 the
  // first text format.
  EXPECT_TRUE(filter[3].ends_with(", Chemical structure (tpl)")) << filter[3];
  EXPECT_TRUE(filter[4].ends_with(", Chemical structure (mol)")) << filter[4];
  // Six structure entries fill parts 3 to 8, which puts the pictures at 9 to 11.
  EXPECT_EQ(filter[9], "Bitmap (bmp)");
  EXPECT_EQ(filter[10], "Metafile (wmf)");
  EXPECT_EQ(filter[11], "Icon (ico)");
}

// Covers the two groups behind the field formats, each of which has to produce its own icon class.
TEST_F(PaintDataFile, AMolfileGivesAStructureIconAndABitmapAPictureIcon) {
  std::ofstream(folder / "ethanol.mol", std::ios::binary) << kEthanol;
  auto structure = Load(folder / "ethanol.mol", "Chemical structure (mol)");
  ASSERT_TRUE(structure);
  auto* icon = dynamic_cast<TStructureIcon*>(structure->Data());
  ASSERT_TRUE(icon && icon->Molecule());
  // Three atoms, as in the molfile's count line: two carbons and the oxygen.
  EXPECT_EQ(icon->Molecule()->FAtom->NAtoms(), 3u);

  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Written by Qt, so the test needs no picture file of its own.
  ASSERT_TRUE(image.save(QString::fromStdString((folder / "red.bmp").string()), "BMP"));
  auto picture = Load(folder / "red.bmp", "Bitmap (bmp)");
  ASSERT_TRUE(picture);
  auto* pictureIcon = dynamic_cast<TPictureIcon*>(picture->Data());
  ASSERT_TRUE(pictureIcon && pictureIcon->Picture());
  EXPECT_EQ(pictureIcon->Picture()->Width(), 8);
  EXPECT_TRUE(boxes->Requests().empty());
}

// File content that the reader behind the named filter entry has to reject.
struct TUnreadableCase {
  const char* name;
  const char* file;
  const char* content;
  const char* entry;
};

class UnreadableFiles : public PaintDataFile, public testing::WithParamInterface<TUnreadableCase> {};

TEST_P(UnreadableFiles, GiveNoThumbnail) {
  const TUnreadableCase& c = GetParam();
  std::ofstream(folder / c.file, std::ios::binary) << c.content;
  // Load also expects Cancelled to be false, so each case proves a failed read and not a closed
  // dialog.
  EXPECT_FALSE(Load(folder / c.file, c.entry));
}

// One case for each group of entries, so each of the three index ranges is tested with a failing
// reader. "BM" is just the start of a bitmap header, with nothing behind it.
INSTANTIATE_TEST_SUITE_P(PaintDataFile, UnreadableFiles,
                         testing::Values(TUnreadableCase{"TextTableOfWords", "words.asc", "a b\r\nc d\r\n",
                                                         "ASCII file (*.asc;*.txt)"},
                                         TUnreadableCase{"BrokenMolfile", "broken.mol", "not a molfile",
                                                         "Chemical structure (mol)"},
                                         TUnreadableCase{"BrokenBitmap", "broken.bmp", "BM", "Bitmap (bmp)"}),
                         CaseName);

// Both outcomes carry no data, so Cancelled is what lets a caller stay quiet after a cancel.
TEST_F(PaintDataFile, CancelIsToldApartFromAFailedRead) {
  TCommonDialog::SetExecuteHook([](TCommonDialog*) { return false; });
  const TPaintDataLoad result = LoadPaintDataFromFile(nullptr);
  EXPECT_TRUE(result.Cancelled);
  EXPECT_EQ(result.Data, nullptr);
}

}  // namespace
