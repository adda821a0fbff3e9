// Atom-property prediction in the started program, judged by RDKit: Debian's python3-rdkit computes
// the Gasteiger charges of 3,200 structures of the rdkit-data NCI sample; "Prediction data
// creation", made with the main window as owner as the Tools command makes it, names a new code
// file, which learns the charges of the first 3,000 structures through CreateIndeces. The charges
// predicted for the 200 structures left out must follow RDKit's, and "Results of properties
// prediction" over one of them prints through the preview into a PDF whose pages pdfinfo counts;
// "Spherical enviroment" browses the file and saves a new description. With ZARN_SCREENSHOT_DIR set
// the screen is saved at each window.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/predfiles.h"
#include "analysis/spheres.h"
#include "analysis/spheresio.h"
#include "analysis/ui/definepredict.h"
#include "analysis/ui/predictshow.h"
#include "analysis/ui/spheredemo.h"
#include "app/tests/startedprogram.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/structw.h"
#include "molecule/tests/sdfixture.h"
#include "platform/graphics/printer.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/keys.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/tests/numberedpages.h"
#include "shell/ui/mainform.h"

using namespace gui_test;

namespace {

constexpr size_t Training = 3000, LeftOut = 200;

// The rows of a prediction stream: statistics, spheres and the atom of each.
struct TPredicted {
  TValueRecord Value;
  uint16_t Spheres, Atom;
};
std::vector<TPredicted> Predicted(TSpheresCodes& Codes, const TSimpleMolecule& Structure) {
  TMemoryStream stream;
  TEditedMolecule em;
  const int32_t written = Codes.Predict(&Structure, &em, &stream);
  std::vector<TPredicted> rows;
  if (written < 2) return rows;
  stream.SetPosition(1);
  while (stream.Position() < written) {
    const AnsiString bytes = stream.ReadBytes(ValueRecordSize);
    TPredicted r{LoadValueRecord(reinterpret_cast<const uint8_t*>(bytes.data())), 0, 0};
    r.Spheres = stream.ReadUInt16();
    r.Atom = stream.ReadUInt16();
    rows.push_back(r);
  }
  return rows;
}

double Correlation(const std::vector<std::pair<double, double>>& Pairs) {
  double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  const auto n = static_cast<double>(Pairs.size());
  for (const auto& [x, y] : Pairs) {
    sx += x;
    sy += y;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  return (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
}

class ProgramPredictionTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    RegisterProgramServices();
    StartedProgramTest::SetUp();
    ScanPredictionFiles({folder.Path()});
    const AnsiString sdf = folder.Name("charges.sdf"), txt = folder.Name("charges.txt");
    RunTool("/usr/bin/python3", {std::string(ZARN_SOURCE_DIR) + "/app/tests/data/gasteiger_charges.py",
                                 std::to_string(Training + LeftOut), sdf, txt});
    structures = LoadSdFixture(sdf);
    std::ifstream in(txt);
    for (std::string line; std::getline(in, line);) {
      std::istringstream values(line);
      charges.emplace_back();
      for (double v; values >> v;) charges.back().push_back(v);
    }
  }
  void TearDown() override {
    TCommonDialog::SetExecuteHook(nullptr);
    Printer()->SetFileName("");
    ScanPredictionFiles({});
    StartedProgramTest::TearDown();
  }
  ScratchFolder folder;
  std::vector<std::unique_ptr<TSimpleMolecule>> structures;
  std::vector<std::vector<double>> charges;
};

TEST_F(ProgramPredictionTest, ChargesLearntFromStructuresArePredictedShownPrintedAndBrowsed) {
  ASSERT_EQ(structures.size(), Training + LeftOut);
  ASSERT_EQ(charges.size(), Training + LeftOut);
  MainZarnForm->Show();
  ProcessEvents();

  // "Prediction data creation" names the new file and writes its header.
  const AnsiString file = folder.Name("gasteiger.cdg");
  TStringList fields;
  fields.AddObject("Gasteiger charges", IntToObj(1));
  auto* define = new TFormDefinePredict(MainZarnForm, fields);
  OnNextModal([&](TForm* form) {
    ASSERT_EQ(form, define);
    EXPECT_FALSE(define->CheckExistingFile->Enabled());
    TypeText(define->EditTextDescription, "Gasteiger charges");
    define->rxMaximalSphere->SetValue(5);
    Shot("prediction-define.png");
    TCommonDialog::SetExecuteHook([&](TCommonDialog* dialog) {
      static_cast<TSaveDialog*>(dialog)->SetFileName(file);
      return true;
    });
    Click(define->BitOK);
  });
  ASSERT_EQ(define->ShowModal(), mrOk);
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_EQ(define->FNewFileName, file);
  delete define;
  ASSERT_EQ(ExistingPredData().AddFile(file), 0);
  EXPECT_EQ(ExistingPredData().FDescriptionList[0], "Gasteiger charges");

  // The file learns the charges of the training structures.
  {
    TSpheresCodes codes(file, true);
    EXPECT_EQ(codes.DataDescription(), sdValues | sdStructures | 1);
    TEditedMolecule em;
    size_t next = 0;
    ASSERT_TRUE(codes.CreateIndeces(
        [&](TSimpleMolecule& m, std::vector<TAtomPropertyEntry>& entries, int32_t& nProp, int32_t) {
          m.MoleculeCopy(structures[next].get());
          const std::vector<double>& values = charges[next];
          nProp = 0;
          for (size_t a = 0; a < values.size() && a < m.FAtom->NAtoms(); ++a) {
            entries[static_cast<size_t>(nProp)].Atoms[0] = static_cast<uint16_t>(a + 1);
            entries[static_cast<size_t>(nProp++)].Value = static_cast<float>(values[a]);
          }
          ++next;
          return static_cast<int32_t>(Training - next);
        },
        &em, nullptr));
    EXPECT_EQ(next, Training);
    EXPECT_GT(codes.MaxIndex(), 1000u);
  }

  // The structures left out: RDKit's charges against ours.
  TSpheresCodes codes(file, true);
  std::vector<std::pair<double, double>> deep, all;
  size_t atoms = 0;
  for (size_t s = Training; s < Training + LeftOut; ++s) {
    atoms += charges[s].size();
    for (const TPredicted& p : Predicted(codes, *structures[s])) {
      ASSERT_GE(p.Atom, 1);
      ASSERT_LE(p.Atom, charges[s].size());
      EXPECT_LE(p.Value.MinValue, p.Value.Middle);
      EXPECT_GE(p.Value.MaxValue, p.Value.Middle);
      const double rdkit = charges[s][p.Atom - 1u];
      all.emplace_back(p.Value.Middle, rdkit);
      if (p.Spheres >= 3) deep.emplace_back(p.Value.Middle, rdkit);
    }
  }
  const double fraction = static_cast<double>(all.size()) / static_cast<double>(atoms);
  const double fractionDeep = static_cast<double>(deep.size()) / static_cast<double>(atoms);
  RecordProperty("AtomsPredicted", std::to_string(fraction));
  RecordProperty("AtomsPredictedWithThreeSpheres", std::to_string(fractionDeep));
  RecordProperty("CorrelationAll", std::to_string(Correlation(all)));
  RecordProperty("CorrelationThreeSpheres", std::to_string(Correlation(deep)));
  std::printf("predicted %.4f of %zu atoms (r = %.4f); with 3 or more spheres %.4f (r = %.4f)\n", fraction,
              atoms, Correlation(all), fractionDeep, Correlation(deep));
  EXPECT_GT(fractionDeep, 0.5);
  EXPECT_GE(Correlation(deep), 0.9);

  // "Results of properties prediction" over the first structure left out.
  const TSimpleMolecule& real = *structures[Training];
  bool closed = true;
  auto* results = new TFormPredictShow(MainZarnForm, &real, file, closed);
  ASSERT_FALSE(closed);
  results->Show();
  ProcessEvents();
  const int32_t rows = results->HeaderPredicted->Items().Count();
  EXPECT_EQ(static_cast<size_t>(rows), Predicted(codes, real).size());
  ASSERT_GE(rows, 2);
  results->HeaderPredicted->SetItemIndex(1);
  results->HeaderPredictedClick(results->HeaderPredicted);
  ASSERT_EQ(results->Highlighted()->MaxIndex(), 1u);
  Shot("prediction-results.png");
  // The program asks for the PDF file of each job.
  const AnsiString pdf = folder.Name("results.pdf");
  TCommonDialog::SetExecuteHook([pdf](TCommonDialog* dialog) {
    auto* save = dynamic_cast<TSaveDialog*>(dialog);
    if (save) save->SetFileName(pdf);
    return save != nullptr;
  });
  bool previewed = false;
  OnNextModal([&](TForm* form) {
    auto* preview = dynamic_cast<TFormPrintSet*>(form);
    ASSERT_NE(preview, nullptr);
    previewed = true;
    EXPECT_NE(preview->CurrentMetafile(), nullptr);
    Shot("prediction-preview.png");
    Click(preview->SpeedPrint);
    if (preview->ModalResult() == mrNone) preview->SpeedCloseClick(preview);
  });
  Click(results->BitPrint);
  TCommonDialog::SetExecuteHook(nullptr);
  EXPECT_TRUE(previewed);
  EXPECT_EQ(PdfPageCount(pdf), TFormPredictShow::PageCount(rows));
  // The printed page, for a look.
  if (const char* dir = std::getenv("ZARN_SCREENSHOT_DIR"))
    RunTool("pdftoppm",
            {"-png", "-r", "60", "-f", "1", "-l", "1", pdf, std::string(dir) + "/prediction-page"});
  results->Close();
  ProcessEvents();

  // "Spherical enviroment" over the file: up a few fragments, a new description, OK.
  OnNextModal([&](TForm* form) {
    auto* browser = dynamic_cast<TFormSphereDemo*>(form);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->rxFragmentNo->Value(), 1);
    for (int k = 0; k < 3; ++k) PressKey(browser->EditDescription, VK_UP);
    EXPECT_EQ(browser->rxFragmentNo->Value(), 4);
    EXPECT_EQ(browser->LabelNoObservations->Caption(), IntToStr(codes.GetData(4).Nobs));
    browser->EditDescription->SetText("Gasteiger charges, NCI sample");
    Shot("prediction-browser.png");
    Click(browser->BitOK);
  });
  EXPECT_TRUE(ShowSphereDemo(0, &codes));
  EXPECT_EQ(TSpheresCodes(file, true).textDescription(), "Gasteiger charges, NCI sample");
}

}  // namespace
