// The options dialog's Metafile page: the line parameters of metafile drawings, the interline
// distances in inches or per cents of the bond length, and the preview picture.
#include <algorithm>
#include <cmath>

#include "editor/ui/edoption.h"
#include "platform/graphics/screenres.h"

namespace {

// Inches per per cent of the molecule's drawing: its mean bond length over the larger side of the
// box around its atoms (over 2540 without atoms); 0 when there is no scale to convert with.
double UnitScale(const TEditedMolecule& Mol) {
  // Example: a mean bond length of 1.5 in a drawing 6 wide and 3 high gives 1.5 / 6 = 0.25.
  const double m = Mol.AverageBondLength();
  const uint32_t n = Mol.FAtom->NAtoms();
  if (n == 0) return m / 2540;
  // Atom numbers start at 1. The first atom seeds the box, so the loop can start at 2.
  double minX = Mol.FAtom->RX(1), maxX = minX, minY = Mol.FAtom->RY(1), maxY = minY;
  for (uint32_t a = 2; a <= n; a++) {
    minX = std::min<double>(minX, Mol.FAtom->RX(a));
    maxX = std::max<double>(maxX, Mol.FAtom->RX(a));
    minY = std::min<double>(minY, Mol.FAtom->RY(a));
    maxY = std::max<double>(maxY, Mol.FAtom->RY(a));
  }
  const double e = std::max(maxX - minX, maxY - minY);
  // One atom, or atoms that share one point, give a box of size 0. The result 0 tells
  // ConvertDistance to keep the number as it is.
  return e > 0 ? m / e : 0;
}

int32_t Round(double v) {
  return static_cast<int32_t>(std::lround(v));
}

}  // namespace

void TEOptions::SetDistanceUnit(TDistance& D, int32_t Unit) {
  // The unit is stored before the radio group is set below. Should that fire the group's OnClick,
  // ConvertDistance sees an unchanged unit and returns.
  D.Unit = Unit;
  // The decimals first: they round the range and the value.
  if (Unit == uPercents) {
    D.Spin->SetDecimal(0);
    D.Spin->SetMinValue(1);
    D.Spin->SetMaxValue(50);
    D.Spin->SetIncrement(1);
  } else {
    D.Spin->SetDecimal(3);
    D.Spin->SetMinValue(0.001);
    D.Spin->SetMaxValue(0.1);
    D.Spin->SetIncrement(0.001);
  }
  D.Radio->SetItemIndex(Unit);
}

void TEOptions::LoadDistance(TDistance& D, float Value) {
  SetDistanceUnit(D, Value > 0 ? uPercents : uInches);
  D.Spin->SetValue(std::fabs(Value));
}

// Reads the molecule, not the saved copies, so a restore has to call PutBackMetafile first.
// Callers keep notifications off, or the first SetValue could make TakeMetafile write spins that
// are not loaded yet.
void TEOptions::LoadMetafile() {
  if (FMolecule == nullptr) return;
  SpinAngle->SetValue(FMolecule->FSAngle);
  SpinEither->SetValue(FMolecule->FSor);
  SpinWidth->SetValue(FMolecule->FLineWidth);
  for (TDistance& d : FDistances) LoadDistance(d, FMolecule->*d.Field);
}

void TEOptions::TakeMetafile() {
  FMolecule->FLineWidth = static_cast<float>(SpinWidth->Value());
  FMolecule->FSAngle = static_cast<float>(SpinAngle->Value());
  FMolecule->FSor = static_cast<float>(SpinEither->Value());
  for (const TDistance& d : FDistances) {
    const auto v = static_cast<float>(d.Spin->Value());
    FMolecule->*d.Field = d.Unit == uInches ? -v : v;
  }
}

void TEOptions::PutBackMetafile() {
  if (FMolecule == nullptr) return;
  FMolecule->FLineWidth = FLineWidth;
  FMolecule->FCenterRatio = FCenterRatio;
  FMolecule->FCenterRatio1 = FCenterRatio1;
  FMolecule->FCenterRatio2 = FCenterRatio2;
  FMolecule->FSAngle = FSAngle;
  FMolecule->FSor = FSoR;
}

// One changed spin rewrites all six parameters in the molecule at once, without waiting for OK.
// The preview draws from the molecule, so it is built after that.
void TEOptions::MetafileChange(TObject*) {
  if (!FNotificationEnable || FMolecule == nullptr) return;
  TakeMetafile();
  BuildPreview();
  MarkChanged(LightMetafile);
}

void TEOptions::ConvertDistance(TDistance& D) {
  const int32_t unit = D.Radio->ItemIndex();
  if (unit < 0 || unit == D.Unit || FMolecule == nullptr) return;
  const double c = UnitScale(*FMolecule);
  const double v = D.Spin->Value();
  // With a scale of 0.25, 0.05 inches becomes 0.05 * 100 / 0.25 = 20 per cents, and 20 * 0.25 /
  // 100 gives 0.05 back.
  const double converted = c <= 0 ? v : (unit == uPercents ? v * 100 / c : v * c / 100);
  // Range and value change in several steps. Quiet loading keeps a half-converted spin from
  // reaching the molecule, and the call after it reports the finished change once.
  Quietly([&] {
    SetDistanceUnit(D, unit);
    D.Spin->SetValue(converted);
  });
  MetafileChange(D.Radio);
}

void TEOptions::RadioAcyclicClick(TObject*) {
  ConvertDistance(FDistances[0]);
}

void TEOptions::RadioCyclicClick(TObject*) {
  ConvertDistance(FDistances[1]);
}

void TEOptions::RadioTripleClick(TObject*) {
  ConvertDistance(FDistances[2]);
}

void TEOptions::LightMetafileClick(TObject*) {
  if (!Restore(LightMetafile)) return;
  PutBackMetafile();
  Quietly([&] { LoadMetafile(); });
  BuildPreview();
}

void TEOptions::BuildPreview() {
  if (FMolecule == nullptr || FMolecule->FAtom->NAtoms() == 0) {
    FMetafile.reset();
    PaintBox1->Invalidate();
    return;
  }
  // This changes the molecule itself, not a copy. Cancel undoes it with FTLogFont.
  FMolecule->SetStructureLogFont(NonModalFontDialog1->LogFont());
  const double ppi = ScreenPixelsPerInch;
  auto picture = std::make_unique<TMetafile>();
  // The size is in hundredths of a millimetre, so 5080 is 50.8 mm, or 2 inches.
  picture->SetMMWidth(5080);
  picture->SetMMHeight(5080);
  try {
    // The canvas must be destroyed before the picture is used, since closing it stores the
    // recorded drawing in the metafile. The try block's scope sees to that.
    TMetafileCanvas canvas(picture.get(), nullptr);
    SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Handle(), 5080, 5080);
    // Maps 5080 logical units to 2 inches of pixels: 192 at 96 pixels per inch, with 2540 units to
    // the inch.
    SetViewportExtEx(canvas.Handle(), Round(2 * ppi), Round(2 * ppi));
    // The font height is scaled from pixels to those units: 12 at 96 pixels per inch gives 317.5,
    // rounded to 318.
    FMolecule->MetafileSave(&canvas, 0, 0, 2, 2, nullptr, Round(2540.0 * FMolecule->FontHeight() / ppi),
                            false, 0);
  } catch (const Exception&) {
    // A drawing that fails leaves no preview.
    picture.reset();
  }
  FMetafile = std::move(picture);
  PaintBox1->Invalidate();
}
