// "Diversity selection" over a stand-alone document window: the labels, the clicks on the curve,
// the flagged records with their dots and the arrows between them, and the profiles saved and
// loaded with their failures (an older profile surviving a failed save).
#include "analysis/ui/divdemo.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/ui/tests/comparedocumentdouble.h"
#include "core/tests/scratchfolder.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/gui/application.h"
#include "platform/gui/testing/harness.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/filefaults.h"
#include "platform/rtl/msgbox.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// The eight values are exact binary fractions, so they survive a save and a load bit for bit and
// can be compared with plain equality. Their number matches the eight records of the document
// double below, so every point of the curve has a record to show.
const std::vector<float> kCurve{1.0f, 0.75f, 0.5f, 0.25f, 0.125f, 0.0625f, 0.03125f, 0.015625f};

// Each test starts with a shown window whose plot holds kCurve as spectrum 0, so profiles loaded
// later start at index 1. The tests act through real clicks and scripted dialogs, then read back
// the moves recorded by the document double, the message boxes, the pixels of the plot or the
// bytes on disk. Make may be called again within a test to start over with a fresh window on the
// same document.
class DiversityWindowTest : public testing::Test {
 protected:
  void SetUp() override { Make(kCurve); }
  void TearDown() override {
    // The execute hook is static and would otherwise answer file dialogs in later tests.
    TCommonDialog::SetExecuteHook(nullptr);
    // The window goes before the fixture's members are destroyed, so the document and the message
    // presenter outlive it. The events are then run to deliver whatever the deletion posted.
    delete window;
    gui_test::ProcessEvents();
  }
  // A new window over the document, with Curve as its first curve.
  void Make(const std::vector<float>& Curve) {
    // On the first call window is still nullptr and the delete does nothing; on later calls it
    // removes the previous window.
    delete window;
    window = new TFormDiversityDemo(Application, document);
    window->Plot->AddSpectrum(DiversityCurveSpectrum(Curve).get());
    window->Show();
    gui_test::ProcessEvents();
    window->Plot->Repaint();
  }
  // The next file dialog is answered with FileName.
  static void Answer(const AnsiString& FileName) {
    // FileName is captured by value because the hook runs after Answer has returned. It stays
    // installed until another Answer replaces it or TearDown clears it, which is how one answer
    // could serve several dialogs.
    TCommonDialog::SetExecuteHook([FileName](TCommonDialog* dialog) {
      // The cast is unchecked, so the hook suits only dialogs derived from TOpenDialog.
      static_cast<TOpenDialog*>(dialog)->SetFileName(FileName);
      return true;
    });
  }
  void Load(const AnsiString& FileName) {
    Answer(FileName);
    gui_test::Click(window->BitLoadProfile);
  }
  void Save(const AnsiString& FileName) {
    Answer(FileName);
    gui_test::Click(window->BitSaveProfile);
  }
  // Reads a curve back through its 1-based arrays and checks on the way that X is simply the point
  // number: 1, 2, 3 and so on. If the spectrum has another type, the expectation fails and an
  // empty vector comes back instead of a null pointer being followed.
  std::vector<float> CurveOf(int32_t Index) const {
    auto* curve = dynamic_cast<TSplineSpectrum*>(window->Plot->Spectrum(Index));
    EXPECT_NE(curve, nullptr);
    std::vector<float> values;
    for (uint32_t i = 1; curve && i <= curve->YData().MaxIndex(); ++i) {
      EXPECT_EQ(curve->XData().Data(i), static_cast<float>(i));
      values.push_back(curve->YData().Data(i));
    }
    return values;
  }
  // The texts pile up over the whole test, so an expectation on them covers every box shown so
  // far, in order.
  std::vector<std::string> Boxes() const {
    std::vector<std::string> texts;
    for (const TMessageBoxRequest& r : boxes->Requests()) texts.push_back(r.Text);
    return texts;
  }
  // A click at the curve's point at data X.
  void ClickAt(float X) {
    // Y is fixed at 0.5 whatever the curve's value is there, so the tests using this depend on X
    // alone to pick the record.
    const TPoint p = window->Plot->PointFromXY(X, 0.5f);
    gui_test::Click(window->Plot, p.X, p.Y);
  }
  // The document window shows Records (physical numbers) in this order.
  void ShowRecords(std::initializer_list<int32_t> Records) {
    TInt32List list;
    for (const int32_t r : Records) list.Add(r);
    document->ReplaceRecordList(list);
  }
  // Flags by physical record (1-based) for the document's records.
  void Flag(const std::vector<int32_t>& Records, int32_t Size = 8) {
    // One byte a record, cleared first so that just the listed records are set. ItemPtr counts
    // from 1, so record 7 sets the byte at offset 6.
    TVirtArray flags(static_cast<uint32_t>(Size), 1);
    std::fill(flags.Memory(), flags.Memory() + Size, uint8_t{0});
    for (const int32_t r : Records) *flags.ItemPtr(static_cast<uint32_t>(r)) = 1;
    // The record list is read at this moment, so a test that wants another order must call
    // ShowRecords before Flag. The array itself dies when this method returns.
    window->SetErrorList(&flags, document->RecordList());
    window->Plot->Repaint();
  }
  // The pure red pixels of the plot near the curve's point k.
  int RedNear(const QImage& Picture, int32_t k) const {
    // Looks at the 7 by 7 pixels around the point and counts exact red only, so blended edge
    // pixels do not count. The valid() check keeps points near the picture's border from reading
    // outside it.
    const TPoint p = window->FlagPoint(k);
    int red = 0;
    for (int dx = -3; dx <= 3; ++dx)
      for (int dy = -3; dy <= 3; ++dy)
        if (Picture.valid(p.X + dx, p.Y + dy) && Picture.pixelColor(p.X + dx, p.Y + dy) == QColor(255, 0, 0))
          ++red;
    return red;
  }

  ScratchFolder folder;
  std::shared_ptr<TScriptedMessageBoxPresenter> boxes = std::make_shared<TScriptedMessageBoxPresenter>();
  // Declared after boxes because it is built from it; being destroyed first, it also ends the
  // redirection while the presenter still exists.
  TScopedMessageBoxPresenter scope{boxes};
  std::shared_ptr<TCompareDocumentDouble> document = std::make_shared<TCompareDocumentDouble>("stock", 8);
  // Owned by the fixture through a raw pointer: Make and TearDown are the places that delete it.
  TFormDiversityDemo* window = nullptr;
};

TEST_F(DiversityWindowTest, TheWindowIsSetUpAsTheSortingLeftIt) {
  EXPECT_EQ(window->Caption(), "Diversity selection");
  EXPECT_EQ(window->Plot->ScaleXName(), "No.Selected");
  EXPECT_EQ(window->Plot->ScaleYName(), "Diversity");
  EXPECT_TRUE(window->Plot->IsXScaleInteger());
  EXPECT_EQ(window->Plot->MultiDrawType(), sdOverlapped);
  EXPECT_EQ(window->Plot->Hint(), "Drag-scroll, Shift+Drag-Zoom");
  EXPECT_EQ(window->UpDownError->Min(), -32000);
  EXPECT_EQ(window->UpDownError->Max(), 32000);
  EXPECT_EQ(window->UpDownError->Position(), 1);
  EXPECT_FALSE(window->UpDownError->Visible());
  EXPECT_EQ(window->LabelDateTime->Caption(), "-");
  // Its layout: the plot to 8 pixels from the right, the buttons 2 above the bottom, the plot 4
  // above them, the arrows 4 from the right and the bottom.
  EXPECT_EQ(window->Plot->Left() + window->Plot->Width(), window->ClientWidth() - 8);
  EXPECT_EQ(window->BitPrint->Top() + window->BitPrint->Height(), window->ClientHeight() - 2);
  EXPECT_EQ(window->Plot->Top() + window->Plot->Height(), window->BitPrint->Top() - 4);
  EXPECT_EQ(window->UpDownError->Left() + window->UpDownError->Width(), window->ClientWidth() - 4);
  EXPECT_GE(window->ClientWidth(), window->LabelInfo->Width() + 4);
  // Asks for a width far below what the info label needs; the window must stay wide enough for the
  // label plus 4 pixels.
  window->SetClientWidth(200);
  EXPECT_GE(window->ClientWidth(), window->LabelInfo->Width() + 4);
  EXPECT_EQ(CurveOf(0), kCurve);
}

TEST_F(DiversityWindowTest, NamesGoIntoTheLabelsUnchanged) {
  // The names hold characters that a text template might use as placeholders. They must come out
  // literally, even where both names stand in one caption.
  window->SetDBData("a$b#c@d%", "r#e$f@", 17, false);
  window->SetRemove(3);
  EXPECT_EQ(window->LabelTwo->Caption(), "Dataset a$b#c@d%, sorted relative to dataset  r#e$f@ by diversity");
  EXPECT_EQ(window->LabelScreens->Caption(), "The number of screens in dataset a$b#c@d%: 17");
  EXPECT_EQ(window->LabelRemoved->Caption(), "It was removed 3 duplicated structures from database a$b#c@d%");
  EXPECT_EQ(
      window->LabelDoubliAbsent->Caption(),
      "Dataset a$b#c@d% does not contain duplicated structures (as internal, also compared with Dataset "
      "r#e$f@)");
  EXPECT_EQ(window->LabelInfo->Caption(),
            "The sum of non-diagonal matrix elements is used as diversity measure. The cosine coefficient is "
            "used as similarity measure.");
  EXPECT_TRUE(window->LabelRemoved->Visible());
  EXPECT_FALSE(window->LabelDoubliAbsent->Visible());
  EXPECT_EQ(window->LabelRemoved->Font()->Color(), clBlue);
  EXPECT_EQ(window->Plot->Top(), window->LabelRemoved->Top() + window->LabelRemoved->Height() + 2);

  // One database against itself: sorted by diversity alone; a name holding "rel" stays whole.
  Make(kCurve);
  // Equal names drop the "relative to dataset" part but leave two blanks before "by", and the
  // caption is compared to the letter.
  window->SetDBData("Relaxants", "Relaxants", 5, true);
  EXPECT_EQ(window->LabelTwo->Caption(), "Dataset Relaxants, sorted  by diversity");
}

TEST_F(DiversityWindowTest, TheTimeAndTheRemovedDuplicatesAreShown) {
  // Times are in days, hence the division by 86400. 205 seconds are 3 minutes and 25 seconds; the
  // extra half second leaves room for the test's own running time before the display would change
  // to 26.
  window->SetTime(Now() - 205.5 / 86400);
  EXPECT_EQ(window->LabelDateTime->Caption(), "0h:03m:25s");
  // Hours do not roll over into days: 26 hours stay "26h".
  window->SetTime(Now() - (26 * 3600 + 7 * 60 + 9.5) / 86400);
  EXPECT_EQ(window->LabelDateTime->Caption(), "26h:07m:09s");

  struct Case {
    int32_t Removed;
    bool RemovedShown, AbsentShown, PlotMoved;
  };
  // A negative count and zero both show the "no duplicates" label, but only zero moves the plot. A
  // positive count shows the "removed" label instead and moves the plot too.
  for (const Case c :
       {Case{-1, false, true, false}, Case{0, false, true, true}, Case{12, true, false, true}}) {
    SCOPED_TRACE(c.Removed);
    Make(kCurve);
    window->SetDBData("stock", "vendor", 1, false);
    // Both edges are taken before SetRemove, because the plot's top may move down while its bottom
    // must stay, so the plot shrinks rather than slides.
    const int32_t top = window->Plot->Top(), bottom = window->Plot->Top() + window->Plot->Height();
    window->SetRemove(c.Removed);
    EXPECT_EQ(window->LabelRemoved->Visible(), c.RemovedShown);
    EXPECT_EQ(window->LabelDoubliAbsent->Visible(), c.AbsentShown);
    EXPECT_EQ(window->Plot->Top() != top, c.PlotMoved);
    EXPECT_EQ(window->Plot->Top() + window->Plot->Height(), bottom);
    if (c.RemovedShown) {
      EXPECT_EQ(window->LabelRemoved->Caption(),
                "It was removed 12 duplicated structures from database stock");
    }
  }
}

TEST_F(DiversityWindowTest, AClickOnTheCurveShowsThatRecordAndNothingOutsideTheRecords) {
  // Clicks between two points go to the nearest one: 3.2 gives record 3 and 7.6 gives record 8.
  ClickAt(3.2f);
  ClickAt(7.6f);
  EXPECT_EQ(document->Moves, (std::vector<int32_t>{3, 8}));
  // A shorter record list than the curve: points beyond it show nothing; nor does X = 0.
  ShowRecords({1, 2, 3, 4, 5});
  // Widens the X range to take in 0 and 6 comfortably, so the clicks there land inside the picture
  // and are ignored for their value, not for missing the plot. The assertion after it guards that
  // premise.
  window->Plot->ZoomSpectrum(-2, UndefReal, 9, UndefReal);
  ASSERT_LT(window->Plot->PictureXLeft(), -0.5f);
  document->Moves.clear();
  ClickAt(0);
  ClickAt(6);
  // The valid click comes last: its move shows that clicks still arrive, so the silence of the two
  // before it means something.
  ClickAt(5);
  EXPECT_EQ(document->Moves, (std::vector<int32_t>{5}));
  // After the document window closed a click does nothing.
  document->Close();
  ClickAt(2);
  EXPECT_EQ(document->Moves, (std::vector<int32_t>{5}));
}

TEST_F(DiversityWindowTest, FlaggedRecordsGetRedDotsAndTheArrowsJumpBetweenThem) {
  // The untouched plot must hold no pure red near any point; otherwise the dots looked for later
  // could not be told from the curve.
  const QImage plain = gui_test::Grab(window->Plot);
  for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(RedNear(plain, k), 0) << k;
  // Flags that are all 0 keep the arrows hidden and draw nothing.
  Flag({});
  EXPECT_TRUE(window->ErrorList().empty());
  EXPECT_FALSE(window->UpDownError->Visible());

  // The document shows its records in another order than the physical one: the flags follow it.
  ShowRecords({8, 7, 6, 5, 4, 3, 2, 1});
  Flag({7, 4, 2});  // positions 2, 5 and 7
  EXPECT_EQ(window->ErrorList(), (std::vector<uint8_t>{0, 1, 0, 0, 1, 0, 1, 0}));
  EXPECT_TRUE(window->UpDownError->Visible());
  const QImage flagged = gui_test::Grab(window->Plot);
  for (int32_t k = 1; k <= 8; ++k) EXPECT_EQ(RedNear(flagged, k) > 0, k == 2 || k == 5 || k == 7) << k;

  // The control serves as a pair of buttons, not as a counter: its position must be back at 1
  // after each click, so its range can never run out.
  auto click = [&](TUpDownDirection d) {
    window->UpDownError->ClickButton(d);
    EXPECT_EQ(window->UpDownError->Position(), 1);
  };
  document->Current = 1;
  for (int i = 0; i < 4; ++i) click(updUp);  // the last flag stops the walk
  EXPECT_EQ(document->Moves, (std::vector<int32_t>{2, 5, 7}));
  document->Moves.clear();
  // Starts behind the last flag, so the walk down visits 7, 5 and 2, and the fourth click finds
  // nothing further.
  document->Current = 8;
  for (int i = 0; i < 4; ++i) click(updDown);
  EXPECT_EQ(document->Moves, (std::vector<int32_t>{7, 5, 2}));
  document->Close();
  click(updUp);
  EXPECT_EQ(document->Moves, (std::vector<int32_t>{7, 5, 2}));
}

TEST_F(DiversityWindowTest, AProfileRoundTripsAndCountZeroIsFourBytes) {
  const AnsiString file = folder.Name("run1.dcr");
  Save(file);
  EXPECT_TRUE(Boxes().empty());
  // The layout is a 4-byte little-endian count and then one 4-byte float a point: 4 + 8 * 4 = 36
  // bytes. The explicit length is needed because the text holds zero bytes, at the first of which
  // a plain literal would end.
  const std::string golden{
      "\x08\x00\x00\x00"
      "\x00\x00\x80\x3f"
      "\x00\x00\x40\x3f"
      "\x00\x00\x00\x3f"
      "\x00\x00\x80\x3e"
      "\x00\x00\x00\x3e"
      "\x00\x00\x80\x3d"
      "\x00\x00\x00\x3d"
      "\x00\x00\x80\x3c",
      36};
  EXPECT_EQ(ScratchFolder::Read(file), golden);
  Load(file);
  // The loaded profile is added beside the window's own curve, not in its place.
  ASSERT_EQ(window->Plot->Count(), 2);
  EXPECT_EQ(CurveOf(1), kCurve);
  EXPECT_EQ(window->Plot->Spectrum(1)->Color(), clBlue);
  TLabel* label = window->ProfileLabel(1);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->Caption(), "run1.dcr");
  EXPECT_EQ(label->Font()->Color(), clBlue);
  EXPECT_EQ(label->Left(), window->BitLoadProfile->Left() + window->BitLoadProfile->Width() + 4);
  EXPECT_EQ(label->Top(), window->BitLoadProfile->Top());
  // All curves are in view.
  EXPECT_LE(window->Plot->PictureXLeft(), 1.0f);
  EXPECT_GE(window->Plot->PictureXRight(), 8.0f);

  // A curve without points saves as the count alone, and loading that file is no error: it still
  // adds a spectrum, with no points.
  Make({});
  const AnsiString empty = folder.Name("empty.dcr");
  Save(empty);
  EXPECT_EQ(ScratchFolder::Read(empty), std::string(4, '\0'));
  Load(empty);
  ASSERT_EQ(window->Plot->Count(), 2);
  EXPECT_TRUE(CurveOf(1).empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(DiversityWindowTest, SixProfilesGetLabelsInTheirColoursAndTheSeventhNone) {
  const AnsiString file = folder.Name("run.dcr");
  Save(file);
  // The same file may be loaded repeatedly; each load adds a curve, so seven loads and the first
  // curve make 8.
  for (int i = 0; i < 7; ++i) Load(file);
  ASSERT_EQ(window->Plot->Count(), 8);
  for (int32_t slot = 1; slot <= TFormDiversityDemo::ProfileSlots; ++slot) {
    SCOPED_TRACE(slot);
    TLabel* label = window->ProfileLabel(slot);
    ASSERT_NE(label, nullptr);
    // Slots count from 1 and match the spectrum index, while the colour table counts from 0.
    const TColor colour = TFormDiversityDemo::ProfileColors[static_cast<size_t>(slot - 1)];
    EXPECT_EQ(label->Font()->Color(), colour);
    EXPECT_EQ(window->Plot->Spectrum(slot)->Color(), colour);
    if (slot > 1) {
      TLabel* before = window->ProfileLabel(slot - 1);
      EXPECT_EQ(label->Left(), before->Left() + before->Width() + 4);
    }
  }
  // These colours keep red in the lowest byte, so 0xFF0000 is blue, the colour of the first slot.
  EXPECT_EQ((TFormDiversityDemo::ProfileColors),
            (std::array<TColor, 6>{0xFF0000, 0x008000, 0x0000FF, 0x00FFFF, 0xFFFF00, 0x000080}));
  // The seventh curve is drawn in the plain colour, without a label.
  EXPECT_EQ(window->Plot->Spectrum(7)->Color(), clBlack);
  int labels = 0;
  // All the labels carry the same file name, so counting captions among the window's components
  // finds a seventh one if it was made.
  for (int32_t i = 0; i < window->ComponentCount(); ++i)
    if (auto* l = dynamic_cast<TLabel*>(window->Components(i)); l && l->Caption() == "run.dcr") ++labels;
  EXPECT_EQ(labels, 6);
}

// Bytes is a std::string built with a length, since the contents include zero bytes.
struct BadProfile {
  const char* Name;
  std::string Bytes;
};

class DiversityBadProfileTest : public DiversityWindowTest, public testing::WithParamInterface<BadProfile> {};

// A refused file must leave no trace: neither a curve nor a label in the first slot, only the
// message.
TEST_P(DiversityBadProfileTest, IsRefusedAndAddsNothing) {
  const AnsiString file = folder.Write("bad.dcr", GetParam().Bytes);
  Load(file);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Can not read file " + file});
  EXPECT_EQ(window->Plot->Count(), 1);
  EXPECT_EQ(window->ProfileLabel(1), nullptr);
}

// Each case breaks the agreement between the count and the bytes behind it. In
// "MoreThanTheFileHolds" a count of 3 needs 12 bytes and only 6 follow; in "ShortCount" the count
// itself is cut to 2 of its 4 bytes.
INSTANTIATE_TEST_SUITE_P(
    DiversityWindow, DiversityBadProfileTest,
    testing::Values(BadProfile{"Negative", std::string("\xff\xff\xff\xff\x00\x00\x80\x3f", 8)},
                    BadProfile{"Oversized", std::string("\xff\xff\xff\x7f\x00\x00\x80\x3f", 8)},
                    BadProfile{"MoreThanTheFileHolds",
                               std::string("\x03\x00\x00\x00\x00\x00\x80\x3f\x00\x00", 10)},
                    BadProfile{"ShortCount", std::string("\x01\x00", 2)}),
    [](const auto& p) { return std::string(p.param.Name); });

TEST_F(DiversityWindowTest, AFileThatCannotBeOpenedIsNamed) {
  const AnsiString missing = folder.Name("missing.dcr");
  Load(missing);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Can not open file " + missing});
  EXPECT_EQ(window->Plot->Count(), 1);
}

TEST_F(DiversityWindowTest, AFailedSaveKeepsTheOlderProfile) {
  // A valid profile with one point, whose bytes are kept for comparison after every failed save.
  const AnsiString file = folder.Write("kept.dcr", std::string("\x01\x00\x00\x00\x00\x00\x80\x3f", 8));
  const std::string older = ScratchFolder::Read(file);
  {
    // A full disk after 6 bytes.
    TScopedFileFaults faults;
    // The fault lasts as long as the enclosing block, so the next save meets only its own fault.
    // Running out of space is the one failure whose message asks "Disk full?".
    AddFileFault({TFileOperation::Write, "kept.dcr", ENOSPC, 0, 1, 6});
    Save(file);
  }
  {
    // The new file cannot take the old one's place.
    TScopedFileFaults faults;
    AddFileFault({TFileOperation::Rename, "kept.dcr", EACCES, 0, 1, 0});
    Save(file);
  }
  // The folder "gone" does not exist, so the file cannot even be begun.
  const AnsiString gone = folder.Name("gone/new.dcr");
  Save(gone);
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"Can not create file " + file + ". Disk full?",
                                      "Can not create file " + file, "Can not create file " + gone}));
  EXPECT_EQ(ScratchFolder::Read(file), older);
  // No half-written file is left beside it.
  int entries = 0;
  // Only kept.dcr may be in the folder, which shows that both interrupted saves removed their
  // temporary files.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) ++entries;
  EXPECT_EQ(entries, 1);
  if (::geteuid() != 0) {  // permissions do not bind the superuser
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    Save(file);
    // The rights are restored before the checks, so that the scratch folder can be used and
    // removed again even if one of them fails.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(Boxes().back(), "Can not create file " + file);
    EXPECT_EQ(ScratchFolder::Read(file), older);
  }
}

}  // namespace
