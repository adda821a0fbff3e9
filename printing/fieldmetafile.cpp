/*
 * Turns one value of a record into a metafile, choosing the way by the kind of value.
 * FieldToMetafile rejects missing and empty values first, then sends atom-assigned data and
 * structures to StructurePicture, numbers and functions through Curve to the spectrum drawing, and
 * plug-in data to the plug-in itself. The structure and curve paths share Picture, which sets up a
 * canvas in 0.01 mm and runs the drawing code it is given. Pixel sizes become lengths through the
 * screen resolution P, in pixels per inch.
 */
#include "printing/fieldmetafile.h"

#include <vector>

#include "core/undef.h"
#include "drawing/drawmolecule.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "printing/printitem.h"
#include "records/fullentrycontent.h"
#include "records/functionspectrum.h"
#include "records/singleentry.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"
#include "spectra/histogramspectrum.h"
#include "spectra/linespectrum.h"
#include "spectra/lsspectrum.h"
#include "spectra/spectrummetafile.h"
#include "spectra/splinespectrum.h"

namespace {

int32_t Rounded(double v) {
  return static_cast<int32_t>(Round(v));
}

// A metafile of Width x Height pixels drawn in 0.01 mm by Draw.
template <class TDraw>
std::unique_ptr<TMetafile> Picture(int32_t Width, int32_t Height, double P, TDraw&& Draw) {
  auto picture = std::make_unique<TMetafile>();
  picture->SetWidth(Width);
  picture->SetHeight(Height);
  {
    // The inner block matters: a metafile canvas hands its recording to the metafile when it is
    // destroyed, so it has to be gone before the picture is returned.
    TMetafileCanvas canvas(picture.get(), nullptr);
    // The mode comes first because Windows ignores the two extent calls in fixed modes such as
    // MM_TEXT. At P = 96 a width of 192 pixels gives a window of 5080 units over a viewport of 192
    // pixels, so one unit is 0.01 mm.
    SetMapMode(canvas.Handle(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.Handle(), Rounded(Width * 2540.0 / P), Rounded(Height * 2540.0 / P));
    SetViewportExtEx(canvas.Handle(), Width, Height);
    Draw(canvas);
  }
  return picture;
}

// The molecule drawn over the whole picture with its label font in Arial; the molecule's own font
// settings come back afterwards.
std::unique_ptr<TMetafile> StructurePicture(TDrawMolecule& Molecule, const TStrings* Labels, int32_t Width,
                                            int32_t Height, double P, int32_t FontHeight) {
  const LOGFONT kept = Molecule.StructureLogFont();
  const bool keptScaling = Molecule.FontScaling();
  LOGFONT font = kept;
  SetFaceName(font, u"Arial");
  font.lfWeight = 400;
  font.lfHeight = FontHeight;
  font.lfWidth = 0;
  Molecule.SetStructureLogFont(font);
  Molecule.SetFontScaling(true);
  // The destructor puts the font and the scaling back after Picture has returned, and also when
  // drawing throws. Font is a reference to kept, which is declared earlier and so outlives this
  // object.
  struct TRestore {
    TDrawMolecule& M;
    const LOGFONT& Font;
    bool Scaling;
    ~TRestore() {
      M.SetStructureLogFont(Font);
      M.SetFontScaling(Scaling);
    }
  } restore{Molecule, kept, keptScaling};
  return Picture(Width, Height, P, [&](TCanvas& canvas) {
    // The size goes in as inches, the label height in 0.01 mm: -14 pixels at P = 96 become -370.
    Molecule.MetafileSave(&canvas, 0, 0, static_cast<float>(Width / P), static_cast<float>(Height / P),
                          Labels, Rounded(FontHeight * 2540.0 / P), false, 0);
  });
}

// The curve of a number array or function; nil when the value makes none.
std::unique_ptr<TSpectrum> Curve(TSingleEntry& Value, TFullEntryContent& Content, int32_t Columns,
                                 int32_t DiagramKind, int32_t SplineMode) {
  if (Value.FFieldType == ftv::Function) {
    if (Value.FSingleField == nullptr) return nullptr;
    const TSingleBase& field = *Value.FSingleField;
    auto graph = std::make_unique<TFunctionSpectrum>(UndefReal);
    float start = 0, end = 0;
    FunctionRange(field, &Content, start, end);
    graph->ChangeGraphics(field.SimpleEquation, field.ColomnDescription[1], start, end, &Content);
    return graph;
  }
  TFloatListar X(0), Y(0);
  // One column has no second axis, so it becomes a histogram whatever DiagramKind says.
  if (Columns == 1) {
    auto histogram = std::make_unique<THistogramSpectrum>(UndefReal);
    Value.GetXYData({&X});
    histogram->ChangeGraphics(&X);
    return histogram;
  }
  if (Columns != 2) return nullptr;
  Value.GetXYData({&X, &Y});
  // Packed arrays are drawn as splines for any DiagramKind. The clamp keeps SplineMode within one
  // byte before it is cast to the enumeration.
  if (DiagramKind == 3 || Value.FFieldType == ftv::PackedArray) {
    auto spline = std::make_unique<TSplineSpectrum>(UndefReal);
    spline->SetDrawType(static_cast<TXYDrawType>(std::clamp(SplineMode, 0, 255)));
    spline->ChangeGraphics(&X, &Y, nullptr, nullptr, nullptr, 0);
    return spline;
  }
  if (DiagramKind == 2) {
    auto sticks = std::make_unique<TLineSpectrum>(UndefReal);
    sticks->ChangeGraphics(&X, &Y);
    return sticks;
  }
  if (DiagramKind == 4) {
    auto points = std::make_unique<TLSSpectrum>(UndefReal);
    points->ChangeGraphics(&X, &Y);
    return points;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<TMetafile> FieldToMetafile(TFullEntryContent& Content, int32_t FieldIndex, int32_t Width,
                                           int32_t Height, int32_t DiagramKind, int32_t SplineMode,
                                           bool XAscending, bool ShowYScale, bool ShowLabels,
                                           int32_t FontHeight) {
  // The sign is tested before the cast, since -1 would turn into a huge unsigned index.
  TSingleEntry* value =
      FieldIndex >= 0 ? Content.GetEntryContent(static_cast<uint32_t>(FieldIndex)) : nullptr;
  if (value == nullptr || value->IsEmpty()) return nullptr;
  const double P = ScreenPixelsPerInch;
  if (FontHeight == 0) FontHeight = -14;
  const int32_t type = value->FFieldType;
  // A packed array counts as x and y columns, whatever its FArraySize.
  const int32_t columns = type == ftv::PackedArray ? 2 : value->FArraySize;

  // Tested before the type, because such a value of any type is drawn as labels on the molecule of
  // entry 0. Without that molecule there is no picture.
  if (value->FIsAtomAssigned) {
    TSingleEntry* main = Content.GetEntryContent(0);
    if (main == nullptr || !main->FMolecule) return nullptr;
    TStringList labels;
    value->CreatePictureStrings(&labels, -2, true);
    return StructurePicture(*main->FMolecule, &labels, Width, Height, P, FontHeight);
  }
  switch (type) {
    case ftv::Structure:
    case ftv::ChemStructure:
      if (value->FArraySize != 0 || !value->FMolecule || value->FMolecule->FAtom->NAtoms() == 0)
        return nullptr;
      return StructurePicture(*value->FMolecule, nullptr, Width, Height, P, FontHeight);
    case ftv::Real:
    case ftv::RealUnits:
    case ftv::Integer:
      // A single number has no curve; arrays of numbers go on to the code shared with functions.
      if (value->FArraySize == 0) return nullptr;
      [[fallthrough]];
    case ftv::Function:
    case ftv::PackedArray: {
      std::unique_ptr<TSpectrum> curve = Curve(*value, Content, columns, DiagramKind, SplineMode);
      TList spectra;
      // The list holds a bare pointer while curve keeps the ownership, so curve has to live until
      // Picture returns. When Curve gives nil, the drawing still runs, with an empty list.
      if (curve) spectra.Add(curve.get());
      // Sticks use the full label height, splines four thirds of it and the rest two thirds. With
      // FontHeight -14 that is -14, about -18.7 and about -9.3 pixels, converted to 0.01 mm in the
      // call below.
      double label = DiagramKind == 2 ? FontHeight : FontHeight * 2.0 / 3;
      if (DiagramKind == 3) label *= 2;
      const TSingleBase* field = value->FSingleField;
      const AnsiString xName = field ? field->ColomnDescription[1] : "",
                       yName = field ? field->ColomnDescription[2] : "";
      return Picture(Width, Height, P, [&](TCanvas& canvas) {
        DrawSpectraToMetafile(&canvas, &spectra, true, 0, 0, static_cast<float>(Width / P),
                              static_cast<float>(Height / P), UndefReal, UndefReal, UndefReal, UndefReal,
                              ShowYScale, XAscending, true, false, ShowLabels, true, true, true, false, xName,
                              yName, "Arial", sdColumn, Rounded(label * 2540.0 / P), 10, false);
      });
    }
    case ftv::PluginData: {
      if (value->FSingleField == nullptr) return nullptr;
      int32_t width = Rounded(Width * 2540.0 / P), height = Rounded(Height * 2540.0 / P);
      int32_t resolution = static_cast<int32_t>(P);
      // A value without a block is passed on as size 0 with a null pointer, so the plug-in is
      // still asked for a picture.
      const int32_t size = value->FBlock ? static_cast<int32_t>(value->FBlock->size()) : 0;
      return PluginGetMetafile(value->FSingleField->FDLLID, size,
                               value->FBlock ? value->FBlock->data() : nullptr, nullptr, width, height,
                               resolution);
    }
    default:
      // Pictures are pictures already; OLE objects are kept as bytes and never drawn.
      return nullptr;
  }
}
