// "Diversity selection" in the started program. Two document windows of NCI structures of Debian's
// rdkit-data sample: 2,000 structures to sort and a reference set of 20, 10 of which are among the
// 2,000. As the drop of the reference window on the other one does, the shared structures are
// dropped from the sorted window, the records of both are collected into the diversity object (the
// flags marking the records it added), the 2,000 less the 10 are ordered by matrix maximization and
// the window opens owned by the sorted window with the curve, the names, the screen count, the time
// and the number removed. A click on the curve moves the sorted window; the arrows step between
// flagged records; the curve is saved and loaded back beside the stepwise-elimination profile of the
// same records, and printed into a one-page PDF (pdfinfo). With ZARN_SCREENSHOT_DIR set, the window
// and the print preview are saved as pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "analysis/diversitycalc.h"
#include "analysis/diversityprofile.h"
#include "analysis/ui/divdemo.h"
#include "app/tests/documentmenus.h"
#include "app/tests/smilesdatabase.h"
#include "core/virtarray.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "formats/smiles/smilesparser.h"
#include "forms/testing/fixturedatabase.h"
#include "forms/ui/navigator.h"
#include "molecule/drawingservices.h"
#include "platform/graphics/printer.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filehandles.h"
#include "printing/ui/printpreview.h"
#include "printing/ui/tests/numberedpages.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"
#include "transfer/ui/comparedocuments.h"

using namespace gui_test;

namespace {

constexpr int32_t kRecords = 2000, kReference = 20, kShared = 10;

// Record R's structure key (12 bytes) and SMILES, read through the window's engine.
std::string SmilesOf(TMDIChild& Child, int32_t R) {
  EXPECT_TRUE(Child.Manager()->ReadEntry(R));
  return Child.Manager()->FOneEntry->EntryContent(kSmilesField)->AsString();
}

// Adds the listed records of the window to the diversity object as the collection does: each
// record's fragment codes and structure key, read through the engine; Flags (sized to the
// database) marks each record the object added.
void Collect(TMDIChild& Child, const TInt32List& List, TDiversityCalculations& D, bool IsReference,
             TVirtArray* Flags) {
  TDBManager* db = Child.Manager();
  std::vector<int32_t> records(List.List(), List.List() + List.Count());
  std::sort(records.begin(), records.end());
  for (const int32_t r : records) {
    ASSERT_TRUE(db->ReadEntry(r));
    TSimpleMolecule* m = db->FOneEntry->EntryContent(0)->FMolecule.get();
    ASSERT_NE(m, nullptr);
    if (!m->FragmentCodeList()) DrawingServices().CalculateAllIndeces(*m);
    const TVirtArray* codes = m->FragmentCodeList();
    ASSERT_NE(codes, nullptr);
    const std::string smiles = db->FOneEntry->EntryContent(kSmilesField)->AsString();
    std::array<uint32_t, 3> key{static_cast<uint32_t>(std::hash<std::string>{}(smiles)),
                                static_cast<uint32_t>(std::hash<std::string>{}(smiles + "#")),
                                static_cast<uint32_t>(smiles.size())};
    int32_t screens = 0;
    bool newScreen = false;
    const bool added = D.AddMolecularScreens(r, key.data(), 2, static_cast<int32_t>(codes->MaxIndex()),
                                             codes->Memory(), IsReference, screens, newScreen);
    if (Flags && added) *Flags->ItemPtr(static_cast<uint32_t>(r)) = 1;
  }
}

class DiversityWindowProgramTest : public DocumentMenusTest {
 protected:
  void SetUp() override {
    DocumentMenusTest::SetUp();
    const std::vector<std::string> smiles = NciSmiles(kRecords + kReference - kShared, true);
    const std::vector<std::string> compounds(smiles.begin(), smiles.begin() + kRecords);
    const std::vector<std::string> reference(smiles.end() - kReference, smiles.end());
    for (const auto& [name, set] : {std::pair{"compounds", &compounds}, std::pair{"reference", &reference}}) {
      std::filesystem::create_directory(std::string(folder.Name(name)));
      windows[name] = OpenThroughFileMenu(MakeSmilesBase(folder.Name(name), name, *set) + ".zov");
      ASSERT_NE(windows[name], nullptr) << name;
    }
    target = windows["compounds"];
    source = windows["reference"];
    ASSERT_EQ(target->ENumerator()->Count(), kRecords);
    MainZarnForm->Tile();
    ProcessEvents();
  }
  void TearDown() override {
    Printer()->SetFileName("");
    DocumentMenusTest::TearDown();
  }
  // The diversity curve of the sorted window's records with the reference set already selected; the
  // sorted list in List, the flags by physical record in Flags when given.
  std::vector<float> Sort(bool Stepwise, TInt32List& List, TVirtArray* Flags, int32_t* Screens) {
    TDiversityCalculations d(nullptr, true, List.Count() + source->ENumerator()->Count());
    Collect(*source, *source->ENumerator(), d, true, nullptr);
    Collect(*target, List, d, false, Flags);
    if (Screens) *Screens = d.UsedScreens();
    d.SetInitiallySelected(source->ENumerator()->Count());
    d.PrepareInitialSelection(Stepwise);
    TFloatListar curve(0);
    EXPECT_TRUE(Stepwise ? d.StepwiseElimination(&List, &curve) : d.MatrixMaximization(&List, &curve));
    std::vector<float> values;
    for (uint32_t i = 1; i <= curve.MaxIndex(); ++i) values.push_back(curve.Data(i));
    return values;
  }

  std::map<std::string, TMDIChild*> windows;
  TMDIChild* target = nullptr;
  TMDIChild* source = nullptr;
};

TEST_F(DiversityWindowProgramTest, TheSortingsCurveShowsItsRecordsFlagsAndProfiles) {
  const TDateTime start = Now();
  // The structures the reference holds are dropped from the sorted window.
  std::set<std::string> referenced;
  for (int32_t r = 1; r <= source->Manager()->NTotalPhysical(); ++r) referenced.insert(SmilesOf(*source, r));
  TInt32List kept;
  for (int32_t k = 0; k < target->ENumerator()->Count(); ++k)
    if (const int32_t r = target->ENumerator()->AsLongint(k); referenced.count(SmilesOf(*target, r)) == 0)
      kept.Add(r);
  const int32_t removed = kRecords - kept.Count();
  ASSERT_EQ(removed, kShared);
  std::shared_ptr<TCompareDocument> document = CompareDocumentOf(target);
  document->ReplaceRecordList(kept);

  TVirtArray flags(static_cast<uint32_t>(target->Manager()->NTotalPhysical()), 1);
  std::memset(flags.Memory(), 0, flags.MaxIndex());
  TInt32List sorted;
  sorted.Assign(kept);
  int32_t screens = 0;
  const std::vector<float> curve = Sort(false, sorted, &flags, &screens);
  // The sample repeats some structures: the object keeps each once, and the sorted list holds the
  // records it kept.
  ASSERT_EQ(static_cast<int32_t>(curve.size()), sorted.Count());
  ASSERT_GT(sorted.Count(), kRecords - kShared - 50);
  document->ReplaceRecordList(sorted);

  // As the drop handler makes it: owned by the sorted window.
  auto* window = new TFormDiversityDemo(target, document);
  window->SetCaption(window->Caption() + " - matrix maximization algorithm");
  window->Plot->AddSpectrum(DiversityCurveSpectrum(curve).get());
  window->SetDBData(document->DatabaseName(), CompareDocumentOf(source)->DatabaseName(), screens, false);
  window->SetTime(start);
  window->SetRemove(removed);
  window->SetErrorList(&flags, *target->ENumerator());
  window->Show();
  ProcessEvents();
  EXPECT_EQ(window->Caption(), "Diversity selection - matrix maximization algorithm");
  EXPECT_EQ(window->LabelTwo->Caption(),
            "Dataset compounds, sorted relative to dataset  reference by diversity");
  EXPECT_EQ(window->LabelScreens->Caption(),
            "The number of screens in dataset compounds: " + std::to_string(screens));
  EXPECT_GT(screens, 0);
  EXPECT_EQ(window->LabelRemoved->Caption(),
            "It was removed 10 duplicated structures from database compounds");
  EXPECT_TRUE(window->LabelRemoved->Visible());
  EXPECT_EQ(window->LabelDateTime->Caption().substr(0, 4), "0h:0");
  EXPECT_TRUE(window->UpDownError->Visible());

  // With the curve's first 150 points zoomed in by a Shift+drag, as a user picks out a point among
  // 2,000, a click on the curve at X = 100 shows the window's record 100.
  window->Plot->Repaint();
  ProcessEvents();
  const TRect area = window->Plot->SpectrumRect();
  const int32_t from = window->Plot->PointFromXY(1, 0).X, to = window->Plot->PointFromXY(150, 0).X;
  MouseDown(window->Plot, from, area.Top + 2, mbLeft, {ssShift});
  MouseMove(window->Plot, to, area.Bottom - 2, {ssShift, ssLeft});
  MouseUp(window->Plot, to, area.Bottom - 2, mbLeft, {ssShift});
  window->Plot->Repaint();
  ProcessEvents();
  ASSERT_LT(window->Plot->PictureXRight() - window->Plot->PictureXLeft(), 200);
  const TPoint at100 = window->Plot->PointFromXY(100, curve[99]);
  Click(window->Plot, at100.X, at100.Y);
  EXPECT_EQ(target->DBNavigator()->CurrentRecord(), 100);
  window->BringToFront();
  Shot("diversity_window_zoomed.png");
  // The arrows step to the next flagged record.
  int32_t next = 101;
  while (next <= sorted.Count() && window->ErrorList()[static_cast<size_t>(next - 1)] == 0) ++next;
  window->UpDownError->ClickButton(updUp);
  EXPECT_EQ(target->DBNavigator()->CurrentRecord(), next);

  // Save and load the curve back, beside the stepwise-elimination profile of the same records.
  const AnsiString saved = folder.Name("matrix.dcr");
  AnswerFileDialog(saved, "Results of diversity calculation", "");
  Click(window->BitSaveProfile);
  ASSERT_TRUE(FileExists(saved));
  EXPECT_EQ(std::filesystem::file_size(std::string(saved)), 4 + 4 * curve.size());
  TInt32List again;
  again.Assign(kept);
  const AnsiString stepwise = folder.Name("stepwise.dcr");
  ASSERT_EQ(WriteDiversityProfile(stepwise, Sort(true, again, nullptr, nullptr)), TProfileResult::Ok);
  for (const AnsiString& file : {saved, stepwise}) {
    AnswerFileDialog(file, "Results of diversity calculations", "");
    Click(window->BitLoadProfile);
  }
  ASSERT_EQ(window->Plot->Count(), 3);
  ASSERT_NE(window->ProfileLabel(2), nullptr);
  EXPECT_EQ(window->ProfileLabel(1)->Caption(), "matrix.dcr");
  EXPECT_EQ(window->ProfileLabel(2)->Caption(), "stepwise.dcr");
  EXPECT_EQ(window->ProfileLabel(2)->Font()->Color(), clGreen);
  auto* loaded = dynamic_cast<TSplineSpectrum*>(window->Plot->Spectrum(1));
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->YData().MaxIndex(), curve.size());
  for (uint32_t i = 1; i <= loaded->YData().MaxIndex(); ++i) ASSERT_EQ(loaded->YData().Data(i), curve[i - 1]);
  window->BringToFront();
  Shot("diversity_window.png");
  EXPECT_TRUE(boxes->Requests().empty());

  // "&Print..." through the preview into a PDF of one page.
  const AnsiString pdf = folder.Name("diversity.pdf");
  AnswerFileDialog(pdf, "PDF", "");
  bool previewed = false;
  OnNextModal([&](TForm* form) {
    auto* preview = dynamic_cast<TFormPrintSet*>(form);
    ASSERT_NE(preview, nullptr);
    previewed = true;
    Shot("diversity_print_preview.png");
    Click(preview->SpeedPrint);
    if (preview->ModalResult() == mrNone) preview->SpeedCloseClick(preview);
  });
  Click(window->BitPrint);
  EXPECT_TRUE(previewed);
  EXPECT_EQ(PdfPageCount(pdf), 1);

  // The window goes with the sorted window that owns it.
  auto shown = [window] {
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (Screen->Forms(i) == window) return true;
    return false;
  };
  ASSERT_TRUE(shown());
  target->Close();
  ProcessEvents();
  EXPECT_FALSE(document->Alive());
  EXPECT_FALSE(shown());
}

}  // namespace
