/*
 * Shows the result of a diversity sorting as a curve whose X value is a position in the sorted
 * document's record list. That shared position links the parts: a click on the curve moves the
 * document, and the flags are kept by position for the red dots and the arrows. The captions start
 * as templates that SetDBData and SetRemove fill in. The document window can close first, so
 * handlers that use it ask DocumentAlive before they do. Profiles are read and written through
 * plain value vectors, and each loaded curve is laid over those already in the plot.
 */
#include "analysis/ui/divdemo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/diversityprofile.h"
#include "analysis/ui/comparedocument.h"
#include "analysis/ui/dialogparts.h"
#include "core/int32list.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/graphics/graphics.h"
#include "platform/gui/application.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/spectrumwindow.h"

using twobase::Place;

namespace {

constexpr int32_t kButtonWidth = 80, kButtonHeight = 25;
constexpr int32_t kMargin = 4;

// Caption with each placeholder replaced in one pass, so that a name holding "$", "#" or "@" is
// never taken for one.
AnsiString Substituted(const AnsiString& Caption, const AnsiString& Base, const AnsiString& Relative,
                       const AnsiString& Screens) {
  AnsiString text;
  for (const char c : Caption) {
    if (c == '$')
      text += Base;
    else if (c == '#')
      text += Relative;
    else if (c == '@')
      text += Screens;
    else
      text += c;
  }
  return text;
}

// Whole hours, then minutes and seconds of two digits each: "0h:03m:25s".
AnsiString ElapsedText(double Seconds) {
  // Zero, negative and NaN times all give 0, as NaN fails the comparison too. 205.9 seconds
  // becomes 205 and is shown as "0h:03m:25s".
  const int64_t total = Seconds > 0 ? static_cast<int64_t>(std::floor(Seconds)) : 0;
  char text[48];
  std::snprintf(text, sizeof text, "%lldh:%02lldm:%02llds", static_cast<long long>(total / 3600),
                static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
  return text;
}

void ShowFileError(const AnsiString& Text) {
  MessageDlg(Text, mtError, {mbOK}, 0);
}

}  // namespace

// The float lists count from 1 and the vector from 0, so Values[0] becomes the point at X = 1. The
// caller owns the returned curve.
std::unique_ptr<TSplineSpectrum> DiversityCurveSpectrum(const std::vector<float>& Values) {
  auto curve = std::make_unique<TSplineSpectrum>(UndefReal);
  const auto n = static_cast<uint32_t>(Values.size());
  TFloatListar x(n), y(n);
  for (uint32_t i = 1; i <= n; ++i) {
    x.PutData(i, static_cast<float>(i));
    y.PutData(i, Values[i - 1]);
  }
  curve->ChangeGraphics(&x, &y, nullptr, nullptr, nullptr, 0);
  return curve;
}

TFormDiversityDemo::TFormDiversityDemo(TComponent* AOwner, std::shared_ptr<TCompareDocument> ADocument)
    : TForm(AOwner), FDocument(std::move(ADocument)) {
  CreateControls();
  // Closing frees the form, so it has to be created with new, and a pointer to it must not be used
  // after the close.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
  OnResize = [this](TObject* Sender) { FormResize(Sender); };
  FormResize(this);
}

TFormDiversityDemo::~TFormDiversityDemo() = default;

// The captions written here still hold the marks "$", "#", "@" and "%". They are data for
// SetDBData and SetRemove, so a changed wording has to keep them.
void TFormDiversityDemo::CreateControls() {
  SetName("FormDiversityDemo");
  SetCaption("Diversity selection");
  SetPosition(poScreenCenter);
  SetClientWidth(640);
  SetClientHeight(470);
  LabelTwo = Place<TLabel>(this, this, "LabelTwo", kMargin, 8, 300, 13,
                           "Dataset $, sorted relative to dataset  # by diversity");
  LabelInfo =
      Place<TLabel>(this, this, "LabelInfo", kMargin, 26, 600, 13,
                    "The sum of non-diagonal matrix elements is used as diversity measure. The cosine "
                    "coefficient is used as similarity measure.");
  LabelScreens = Place<TLabel>(this, this, "LabelScreens", kMargin, 44, 300, 13,
                               "The number of screens in dataset $: @");
  Label1 = Place<TLabel>(this, this, "Label1", kMargin, 62, 90, 13, "Calculation time:");
  LabelDateTime = Place<TLabel>(this, this, "LabelDateTime", 104, 62, 100, 13, "-");
  // Shares its place with LabelDoubliAbsent; both start hidden and SetRemove shows one of them.
  // The plot also starts at this height, and SetRemove moves it down to free the row.
  LabelRemoved = Place<TLabel>(this, this, "LabelRemoved", kMargin, 80, 400, 13,
                               "It was removed % duplicated structures from database $");
  LabelRemoved->Font()->SetColor(clBlue);
  LabelRemoved->SetVisible(false);
  LabelDoubliAbsent = Place<TLabel>(
      this, this, "LabelDoubliAbsent", kMargin, 80, 500, 13,
      "Dataset $ does not contain duplicated structures (as internal, also compared with Dataset #)");
  LabelDoubliAbsent->SetVisible(false);
  for (TLabel* label :
       {LabelTwo, LabelInfo, LabelScreens, Label1, LabelDateTime, LabelRemoved, LabelDoubliAbsent})
    label->SetAutoSize(true);

  Plot = Place<TGlobalSpectrumWindow>(this, this, "Plot", 8, 80, 624, 340);
  Plot->SetGraphicType(stSpline);
  Plot->SetHint("Drag-scroll, Shift+Drag-Zoom");
  Plot->SetShowHint(true);
  Plot->SetScaleXName("No.Selected");
  // X is a count of compounds, so fractions on the axis would have no meaning.
  Plot->SetIsXScaleInteger(true);
  Plot->SetScaleYName("Diversity");
  Plot->SetMultiDrawType(sdOverlapped);
  Plot->SetCursor(crCross);
  Plot->OnAfterPaint = [this](TCanvas* Canvas) { PlotAfterPaint(Canvas); };
  Plot->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
    PlotMouseUp(Sender, Button, Shift, X, Y);
  };

  BitPrint = Place<TBitBtn>(this, this, "BitPrint", 8, 440, kButtonWidth, kButtonHeight, "&Print...");
  BitSaveProfile = Place<TBitBtn>(this, this, "BitSaveProfile", 8 + kButtonWidth + kMargin, 440, kButtonWidth,
                                  kButtonHeight, "&Save...");
  BitSaveProfile->SetHint("Save diversity profile");
  BitLoadProfile = Place<TBitBtn>(this, this, "BitLoadProfile", 8 + 2 * (kButtonWidth + kMargin), 440,
                                  kButtonWidth, kButtonHeight, "&Load...");
  BitLoadProfile->SetHint("Load diversity profile from file");
  for (TBitBtn* button : {BitSaveProfile, BitLoadProfile}) button->SetShowHint(true);
  BitPrint->OnClick = [this](TObject* Sender) { BitPrintClick(Sender); };
  BitSaveProfile->OnClick = [this](TObject* Sender) { BitSaveProfileClick(Sender); };
  BitLoadProfile->OnClick = [this](TObject* Sender) { BitLoadProfileClick(Sender); };

  UpDownError = Place<TUpDown>(this, this, "UpDownError", 600, 448, 33, 17);
  UpDownError->SetOrientation(udHorizontal);
  UpDownError->SetHint("Jump to next/previous structure, which might contain error");
  UpDownError->SetShowHint(true);
  // The resting position is 1, so the range must leave room on both sides of it for a click to
  // change the position.
  UpDownError->SetMin(-32000);
  UpDownError->SetMax(32000);
  UpDownError->SetPosition(1);
  UpDownError->SetVisible(false);
  UpDownError->OnClick = [this](TObject* Sender, TUDBtnType Button) { UpDownErrorClick(Sender, Button); };

  OpenProfile = new TOpenDialog(this);
  OpenProfile->SetFilter("Results of diversity calculations (*.dcr)|*.dcr");
  OpenProfile->SetOptions(ofFileMustExist);
  SaveProfile = new TSaveDialog(this);
  SaveProfile->SetDefaultExt("dcr");
  SaveProfile->SetFilter("Results of diversity calculation (*.dcr)|*.dcr");
  SaveProfile->SetOptions(ofOverwritePrompt);
}

// The shared pointer keeps the document object in memory but not its window; Alive tells whether
// that is still there.
bool TFormDiversityDemo::DocumentAlive() const {
  return FDocument && FDocument->Alive();
}

// Positions count from 1. Any position outside the list, 0 and negative ones included, is simply
// not flagged, so callers may step past either end.
bool TFormDiversityDemo::Flagged(int32_t Position) const {
  return Position >= 1 && Position <= static_cast<int32_t>(FErrorList.size()) &&
         FErrorList[static_cast<size_t>(Position - 1)] != 0;
}

// The lowest slot without a label, or 0 when all are taken.
int32_t TFormDiversityDemo::FreeSlot() const {
  for (int32_t slot = 1; slot <= ProfileSlots; ++slot)
    if (!ProfileLabel(slot)) return slot;
  return 0;
}

// Works once: the marks are replaced in the captions themselves, so a second call with other names
// finds nothing to replace.
void TFormDiversityDemo::SetDBData(const AnsiString& BaseName, const AnsiString& RelativeBaseName,
                                   int32_t ANScreens, bool IsIdentical) {
  const AnsiString screens = IntToStr(ANScreens);
  // LabelTwo is cut in its own text, before the names go in, so that a name holding "rel" stays whole.
  AnsiString two = LabelTwo->Caption();
  if (IsIdentical) {
    const size_t rel = AnsiUpperCase(two).find("REL");
    // Cuts "relative to dataset  #" out of the caption, leaving "Dataset $, sorted" and "by
    // diversity". The search runs on an upper-case copy, but the cut is made in the original text
    // at the same position.
    if (rel != AnsiString::npos) two = two.substr(0, rel) + " by diversity";
  }
  LabelTwo->SetCaption(two);
  for (TLabel* label :
       {LabelTwo, LabelInfo, LabelScreens, Label1, LabelDateTime, LabelRemoved, LabelDoubliAbsent})
    label->SetCaption(Substituted(label->Caption(), BaseName, RelativeBaseName, screens));
  FormResize(this);
}

void TFormDiversityDemo::SetTime(TDateTime DT) {
  // The difference of two TDateTime values is in days, hence the 86400 seconds a day.
  LabelDateTime->SetCaption(ElapsedText((Now() - DT) * 86400.0));
}

void TFormDiversityDemo::SetRemove(int32_t NRemoved) {
  if (NRemoved >= 0) {
    const int32_t top = LabelRemoved->Top() + LabelRemoved->Height() + 2;
    // Moves the top edge below the label and keeps the bottom edge. A plot from 80 to 439 with a
    // label 13 high gets top 95 and height 344, which again ends at 439.
    Plot->SetBounds(Plot->Left(), top, Plot->Width(), Plot->Height() + Plot->Top() - top);
  }
  if (NRemoved <= 0) {
    LabelDoubliAbsent->SetVisible(true);
    return;
  }
  AnsiString text = LabelRemoved->Caption();
  // The first "%" is the count's place even when SetDBData has already put in a database name with
  // a "%", because the name stands later in the text.
  const size_t percent = text.find('%');
  if (percent != AnsiString::npos) text.replace(percent, 1, IntToStr(NRemoved));
  LabelRemoved->SetCaption(text);
  LabelRemoved->SetVisible(true);
}

// Turns flags by record number into flags by list position. With entries 7 and 3 and only record 3
// flagged, the result is 0, 1, so position 2 is flagged. A nil flag array or an empty entry list
// changes nothing.
void TFormDiversityDemo::SetErrorList(const TVirtArray* AErrorList, const TInt32List& AEntryList) {
  if (!AErrorList || AEntryList.Count() == 0) return;
  std::vector<uint8_t> flags(static_cast<size_t>(AEntryList.Count()), 0);
  bool any = false;
  for (int32_t k = 0; k < AEntryList.Count(); ++k) {
    const int32_t record = AEntryList.AsLongint(k);
    // A record beyond the flags has none.
    if (record < 1 || !AErrorList->ValidIndex(static_cast<uint32_t>(record))) continue;
    flags[static_cast<size_t>(k)] = *AErrorList->ItemPtr(static_cast<uint32_t>(record));
    any = any || flags[static_cast<size_t>(k)] != 0;
  }
  if (!any) {
    FErrorList.clear();
    return;
  }
  FErrorList = std::move(flags);
  UpDownError->SetVisible(true);
  Plot->Invalidate();
}

void TFormDiversityDemo::FormResize(TObject*) {
  // Setting the client width below can raise OnResize again; the flag makes that nested call
  // return at once. TDone clears it on every way out, exceptions included.
  if (FResizing) return;
  FResizing = true;
  struct TDone {
    bool& Flag;
    ~TDone() { Flag = false; }
  } done{FResizing};
  // The form may not become narrower than the long LabelInfo text.
  const int32_t least = LabelInfo->Left() + LabelInfo->Width() + kMargin;
  if (ClientWidth() < least) SetClientWidth(least);
  const int32_t buttonsTop = ClientHeight() - kButtonHeight - 2;
  for (TBitBtn* button : {BitPrint, BitSaveProfile, BitLoadProfile}) button->SetTop(buttonsTop);
  // Left and Top are taken from the plot itself, because SetRemove may have moved it down; only
  // the right and bottom edges follow the form.
  Plot->SetBounds(Plot->Left(), Plot->Top(), ClientWidth() - 8 - Plot->Left(),
                  buttonsTop - kMargin - Plot->Top());
  UpDownError->SetLeft(ClientWidth() - UpDownError->Width() - kMargin);
  UpDownError->SetTop(ClientHeight() - UpDownError->Height() - kMargin);
  // Labels of loaded profiles stand in the button row and have to move with it; free slots are
  // nil.
  for (TLabel* label : FLabelArray)
    if (label) label->SetTop(buttonsTop);
}

// Both coordinates are UndefInteger when the plot has no main curve or the curve has no value at
// k. PlotAfterPaint tests X for this before it draws.
TPoint TFormDiversityDemo::FlagPoint(int32_t k) const {
  const int32_t main = Plot->MainSpectrumIndex();
  if (main < 0) return TPoint{UndefInteger, UndefInteger};
  const auto x = static_cast<float>(k);
  const float y = Plot->Spectrum(main)->GetYValue(x);
  if (IsUndefReal(y)) return TPoint{UndefInteger, UndefInteger};
  return Plot->PointFromXY(x, y);
}

void TFormDiversityDemo::PlotMouseUp(TObject*, TMouseButton, TShiftState, int32_t X, int32_t Y) {
  float x = UndefReal, y = UndefReal;
  Plot->XYFromPoint(TPoint{X, Y}, x, y);
  if (IsUndefReal(x) || !DocumentAlive()) return;
  // A click at 12.4 means compound 12. The range is checked while the value is still a double, so
  // a far-off point cannot overflow the conversion to an integer.
  const double k = std::nearbyint(static_cast<double>(x));
  if (k >= 1 && k <= FDocument->RecordList().Count()) FDocument->MoveTo(static_cast<int32_t>(k));
}

void TFormDiversityDemo::PlotAfterPaint(TCanvas* MyCanvas) {
  if (FErrorList.empty() || Plot->MainSpectrumIndex() < 0) return;
  // The plot's own canvas is used, so its brush and pen are remembered here and put back after the
  // last dot.
  const TColor brush = MyCanvas->Brush()->Color(), pen = MyCanvas->Pen()->Color();
  const TBrushStyle style = MyCanvas->Brush()->Style();
  MyCanvas->Brush()->SetColor(clRed);
  MyCanvas->Brush()->SetStyle(bsSolid);
  MyCanvas->Pen()->SetColor(clBlack);
  // Only the points of the visible range: the others would land on the axes.
  const TRect& area = Plot->SpectrumRect();
  for (int32_t k = 1; k <= static_cast<int32_t>(FErrorList.size()); ++k) {
    if (!Flagged(k)) continue;
    const TPoint p = FlagPoint(k);
    if (p.X == UndefInteger || p.X < area.Left || p.X > area.Right || p.Y < area.Top || p.Y > area.Bottom)
      continue;
    MyCanvas->Ellipse(p.X - 2, p.Y - 2, p.X + 2, p.Y + 2);
  }
  MyCanvas->Brush()->SetColor(brush);
  MyCanvas->Brush()->SetStyle(style);
  MyCanvas->Pen()->SetColor(pen);
}

void TFormDiversityDemo::UpDownErrorClick(TObject*, TUDBtnType) {
  // Read before the reset below: a position above 1 means the forward arrow, anything else the
  // backward one.
  const bool forward = UpDownError->Position() > 1;
  // The arrows always stand at 1 between clicks, so that each click tells its direction.
  UpDownError->SetPosition(1);
  if (!DocumentAlive()) return;
  // Flags and records can differ in number; only positions present in both are visited.
  const int32_t last = std::min(static_cast<int32_t>(FErrorList.size()), FDocument->RecordList().Count());
  int32_t c = FDocument->CurrentRecord();
  if (forward) {
    // The step comes before the test, so a flagged current record is left behind. With flags at 3
    // and 8, forward from 3 stops at 8, while backward from 3 runs down to 1, which is not
    // flagged.
    do ++c;
    while (c < last && !Flagged(c));
  } else {
    do --c;
    while (c > 1 && !Flagged(c));
  }
  // The loops also stop at the ends of the list, so the position is tested again and the document
  // stays where it is when no flagged record lies that way.
  if (c >= 1 && c <= last && Flagged(c)) FDocument->MoveTo(c);
}

void TFormDiversityDemo::BitSaveProfileClick(TObject*) {
  if (!SaveProfile->Execute()) return;
  const AnsiString name = SaveProfile->FileName();
  std::vector<float> values;
  const int32_t main = Plot->MainSpectrumIndex();
  // Only the main curve is saved. Without one, or when it is not a spline curve, the vector passed
  // on is empty.
  if (auto* curve = main >= 0 ? dynamic_cast<TSplineSpectrum*>(Plot->Spectrum(main)) : nullptr) {
    TFloatListar& y = curve->YData();
    // The curve's data count from 1 up to and including MaxIndex.
    for (uint32_t i = 1; i <= y.MaxIndex(); ++i) values.push_back(y.Data(i));
  }
  switch (WriteDiversityProfile(name, values)) {
    case TProfileResult::Ok:
      break;
    case TProfileResult::DiskFull:
      ShowFileError("Can not create file " + name + ". Disk full?");
      break;
    default:
      ShowFileError("Can not create file " + name);
      break;
  }
}

void TFormDiversityDemo::BitLoadProfileClick(TObject*) {
  if (!OpenProfile->Execute()) return;
  const AnsiString name = OpenProfile->FileName();
  std::vector<float> values;
  // The file is read before the window is touched, so a failed load leaves the curves and labels
  // as they were.
  switch (ReadDiversityProfile(name, values)) {
    case TProfileResult::Ok:
      break;
    case TProfileResult::CannotOpen:
      ShowFileError("Can not open file " + name);
      return;
    default:
      ShowFileError("Can not read file " + name);
      return;
  }
  std::unique_ptr<TSplineSpectrum> curve = DiversityCurveSpectrum(values);
  // With all six slots taken the curve is still added to the plot, but gets neither a label nor a
  // slot colour.
  if (const int32_t slot = FreeSlot(); slot > 0) {
    curve->SetColor(ProfileColors[static_cast<size_t>(slot - 1)]);
    auto* label = new TLabel(this);
    label->SetParent(this);
    label->SetAutoSize(true);
    label->SetCaption(ExtractFileName(name));
    label->Font()->SetColor(curve->Color());
    // Each label stands to the right of the one before, the first beside the Load button. FreeSlot
    // returns the lowest free slot, so the label of the previous slot exists.
    const TControl* before = slot == 1 ? static_cast<TControl*>(BitLoadProfile) : ProfileLabel(slot - 1);
    label->SetLeft(before->Left() + before->Width() + kMargin);
    label->SetTop(BitLoadProfile->Top());
    FLabelArray[static_cast<size_t>(slot - 1)] = label;
  }
  // The curve stays owned by the local pointer and is freed when this handler returns.
  Plot->AddSpectrum(curve.get());
  Plot->Perform(WM_SPECTRUMFULLVIEW);
}

void TFormDiversityDemo::BitPrintClick(TObject*) {
  Plot->PrintSpectrum(LabelTwo->Caption(), Application ? Application->HelpFile() : AnsiString(), true, 0);
}
