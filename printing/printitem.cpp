#include "printing/printitem.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/metatext.h"
#include "core/undef.h"
#include "drawing/formuladraw.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/fonts.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/pictures.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/classes.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "printing/printdocument.h"
#include "records/calcdata.h"
#include "records/fullentrycontent.h"
#include "records/functionspectrum.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/plugintypes.h"
#include "spectra/spectrum.h"
#include "spectra/spectrummetafile.h"

namespace {

constexpr int32_t AtomsCaptionString = 4300;

int32_t Units(double inches) {
  return static_cast<int32_t>(Round(inches * MetricUnitsPerInch));
}

// The single number of a field value that bounds a function's range.
bool BoundValue(TSingleEntry* Value, bool IsStart, float& Bound) {
  if (Value == nullptr || Value->FArraySize != 0) return false;
  const int32_t t = Value->FFieldType;
  if (t != ftv::Real && t != ftv::RealUnits && t != ftv::Integer) return false;
  if (Value->FIsRange) {
    const int k = IsStart ? 0 : 1;
    Bound = t == ftv::Integer ? IntToRealUndef(Value->FL[k]) : Value->FR[k];
  } else {
    Bound = Value->AsSingle();
  }
  return true;
}

float ReadBound(const AnsiString& Text, const TFullEntryContent* Record, bool IsStart) {
  double number = 0;
  if (TryStrToFloat(Trim(Text), number)) return static_cast<float>(number);
  float bound = UndefReal;
  if (Record == nullptr || !BoundValue(Record->ContentFromName(Text), IsStart, bound)) return UndefReal;
  return bound;
}

class TItemDrawer {
 public:
  TItemDrawer(const TPrintItemPage& Page, const TSinglePrintForm& Item, float Left, float Top, float Right,
              float Bottom, const TSingleBase& Field, TSingleEntry& Value, bool IsSubField)
      : P(Page),
        I(Item),
        L(Left),
        T(Top),
        R(Right),
        B(Bottom),
        F(Field),
        V(Value),
        FSub(IsSubField),
        FH(static_cast<int32_t>(Round(Item.FFontHeight * 2540.0 / ScreenPixelsPerInch))),
        FCaption(Item.FIncludeFieldName ? Field.FieldName : AnsiString()) {}

  void Draw();

 private:
  void CaptionOnTop() {
    if (I.FIncludeFieldName)
      DrawFittedCaption(L, T, R, B, F.FieldName, I.FFieldAlignment, P.Canvas, I.FIsTransparent, P.IsTable);
  }
  void DrawStructure(TDrawMolecule& Molecule, float X1, float Y1, float X2, float Y2, const TStrings* Labels);
  void DrawStructures();
  void DrawPictures();
  void DrawPicture(const TPicture* Picture, float X1, float Y1, float X2, float Y2);
  void DrawAtomNumbers(const TListar* Atoms, float X1, float Y1, float X2, float Y2);
  void DrawRecordTable();
  void DrawFunction();
  void DrawPluginValue();
  void DrawDiagram();
  void DrawCustomGraphic();
  void DrawTexts(TStringList& Texts, int32_t Columns, const AnsiString& Caption, bool Spread);
  void DrawSpectra(const TList& Spectra, bool ScaleX, bool ScaleY, bool XAscending, bool ClipY,
                   TMultiDraw Multi);
  void FitMetafile(TMetafile& Picture, int32_t Width, int32_t Height);

  const TPrintItemPage& P;
  const TSinglePrintForm& I;
  float L, T, R, B;
  const TSingleBase& F;
  TSingleEntry& V;
  bool FSub;
  int32_t FH;
  AnsiString FCaption;
};

void TItemDrawer::DrawStructure(TDrawMolecule& Molecule, float X1, float Y1, float X2, float Y2,
                                const TStrings* Labels) {
  LOGFONT font{};
  font.lfHeight = I.FFontHeight;
  font.lfWeight = I.FFontStyle.Contains(fsBold) ? 700 : 400;
  font.lfItalic = I.FFontStyle.Contains(fsItalic) ? 1 : 0;
  font.lfUnderline = I.FFontStyle.Contains(fsUnderline) ? 1 : 0;
  font.lfStrikeOut = I.FFontStyle.Contains(fsStrikeOut) ? 1 : 0;
  SetFaceName(font, AnsiToWide(I.FFontName));
  Molecule.SetStructureLogFont(font);
  Molecule.SetFontScaling(I.FIsFontScale);
  Molecule.FLineWidth = I.FLineWidth;
  Molecule.SetWMFCyclicDistance(I.FRatio);
  Molecule.SetWMFAcyclicDistance(I.FRatio1);
  Molecule.SetWMFTripleDistance(I.FRatio2);
  Molecule.FSAngle = I.FAngle;
  Molecule.FSor = I.FSOR;
  Molecule.MetafileSave(P.Canvas, X1, Y1, X2, Y2, Labels, FH, I.FIsTransparent, 0);
}

void TItemDrawer::DrawStructures() {
  CaptionOnTop();
  if (V.FArraySize == 0) {
    if (!V.FMolecule) return;
    TStringList labels;
    if (P.AtomNumbers)
      for (uint32_t a = 1; a <= V.FMolecule->FAtom->NAtoms(); ++a) labels.Add("<" + IntToStr(a) + ">");
    DrawStructure(*V.FMolecule, L, T, R, B, P.AtomNumbers ? &labels : nullptr);
    return;
  }
  const int32_t n = V.NRow();
  for (int32_t k = 1; k <= n && static_cast<size_t>(k) <= V.FRowMolecules.size(); ++k) {
    TDrawMolecule* molecule = V.FRowMolecules[static_cast<size_t>(k - 1)].get();
    if (molecule != nullptr)
      DrawStructure(*molecule, L, T + (B - T) * static_cast<float>(k - 1) / static_cast<float>(n), R,
                    T + (B - T) * static_cast<float>(k) / static_cast<float>(n), nullptr);
  }
}

void TItemDrawer::DrawPicture(const TPicture* Picture, float X1, float Y1, float X2, float Y2) {
  const TGraphic* graphic = Picture != nullptr ? Picture->Graphic() : nullptr;
  TRect box;
  if (graphic == nullptr || !FitPictureRect(X1, Y1, X2, Y2, graphic->Width(), graphic->Height(), box)) return;
  if (dynamic_cast<const TIcon*>(graphic) != nullptr) {
    TBitmap bitmap;
    bitmap.SetSize(graphic->Width(), graphic->Height());
    bitmap.Canvas()->Draw(0, 0, graphic);
    P.Canvas->StretchDraw(box, &bitmap);
    return;
  }
  P.Canvas->StretchDraw(box, graphic);
}

void TItemDrawer::DrawAtomNumbers(const TListar* Atoms, float X1, float Y1, float X2, float Y2) {
  if (Atoms == nullptr || Atoms->MaxIndex() == 0) return;
  TStringList numbers;
  for (uint32_t k = 1; k <= Atoms->MaxIndex(); ++k) numbers.Add(IntToStr(Atoms->GetData(k)));
  DrawTextTableInRect(P.Canvas, GetResString(AtomsCaptionString), I.FFontName, X1, Y1, X2, Y2, palLeft,
                      palCenter, &numbers, 1, FH, I.FIsTransparent, FSub, P.IsTable);
}

void TItemDrawer::DrawPictures() {
  const bool assigned = V.FIsAtomAssigned;
  if (V.FArraySize == 0) {
    if (!V.FPicture || V.FPicture->Graphic() == nullptr) return;
    CaptionOnTop();
    const float right = assigned ? R - 0.2f * (R - L) : R;
    DrawPicture(V.FPicture.get(), L, T, right, B);
    if (assigned) DrawAtomNumbers(V.FAAss.get(), right, T, R, B);
    return;
  }
  const int32_t n = V.NRow(), c = V.FArraySize;
  if (n == 0) return;
  CaptionOnTop();
  const float right = assigned ? R - 0.2f * (R - L) : R;
  DrawArrayColumnCaptions(F, L, T, R, B, FH, P.Canvas);
  for (int32_t r = 1; r <= n; ++r) {
    const float top = T + (B - T) * static_cast<float>(r - 1) / static_cast<float>(n);
    const float bottom = T + (B - T) * static_cast<float>(r) / static_cast<float>(n);
    for (int32_t j = 1; j <= c; ++j) {
      const size_t at = static_cast<size_t>((r - 1) * c + (j - 1));
      if (at < V.FRowPictures.size())
        DrawPicture(V.FRowPictures[at].get(),
                    L + (right - L) * static_cast<float>(j - 1) / static_cast<float>(c), top,
                    L + (right - L) * static_cast<float>(j) / static_cast<float>(c), bottom);
    }
    if (assigned) {
      const TRowAssignment atoms = V.ReturnAssignment(r);
      DrawAtomNumbers(atoms.get(), right, top, R, bottom);
    }
  }
}

void TItemDrawer::DrawTexts(TStringList& Texts, int32_t Columns, const AnsiString& Caption, bool Spread) {
  DrawTextTableInRect(P.Canvas, Caption, I.FFontName, L, T, R, B, I.FFieldAlignment, I.FDataAlignment, &Texts,
                      Columns, FH, I.FIsTransparent, Spread, P.IsTable);
}

void TItemDrawer::DrawRecordTable() {
  std::vector<const TSingleBase*> subFields;
  if (P.Fields != nullptr)
    for (int32_t k = 0; k < P.Fields->Count(); ++k) {
      const TSingleBase* sub = P.Fields->GetItem(k);
      if (sub != nullptr && sub->ParentID == F.ThisID) subFields.push_back(sub);
    }
  const bool assigned = (F.TypeFlag & tfAtomAssigned) != 0;
  int32_t columns = assigned ? 1 : 0, dataRows = 1;
  for (const TSingleBase* sub : subFields) {
    columns += std::max<int32_t>(sub->ArraySize, 1);
    const TSingleEntry* value = P.Record->ContentFromBase(sub);
    if (value != nullptr) dataRows = std::max<int32_t>(dataRows, value->NRow());
  }
  if (columns == 0) return;
  const int32_t header = I.FIncludeFieldName ? 1 : 0;
  std::vector<AnsiString> cells(static_cast<size_t>(columns * (dataRows + header)), " ");
  const auto put = [&](int32_t row, int32_t column, const AnsiString& text) {
    cells[static_cast<size_t>(row * columns + column)] = text;
  };
  // Places a value's display texts (n columns) into the table columns from First to Last.
  const auto fill = [&](TSingleEntry* value, int32_t first, int32_t last) {
    if (value == nullptr) return;
    TStringList texts;
    int32_t n = value->CreatePictureStrings(&texts, I.FRealStyle, false);
    if (n < 0) return;
    n = std::max(n, 1);
    // A multi-column array starts its texts with its column titles, which the header row has.
    const int32_t titles =
        value->FArraySize > 1 && value->FSingleField != nullptr && value->NRow() > 0 ? n : 0;
    for (int32_t k = titles; k < texts.Count(); ++k) {
      const int32_t row = (k - titles) / n, column = first + (k - titles) % n;
      if (row < dataRows && column <= last) put(header + row, column, texts.Strings(k));
    }
  };
  int32_t column = 0;
  for (const TSingleBase* sub : subFields) {
    const int32_t span = std::max<int32_t>(sub->ArraySize, 1);
    if (header == 1) {
      if (sub->ArraySize < 2)
        put(0, column, sub->FieldName);
      else
        for (int32_t k = 1; k <= sub->ArraySize; ++k) put(0, column + k - 1, sub->ColomnDescription[k]);
    }
    fill(P.Record->ContentFromBase(sub), column, column + span - 1);
    column += span;
  }
  if (assigned) {
    if (header == 1) put(0, column, GetResString(AtomsCaptionString));
    fill(&V, column, columns - 1);
  }
  TStringList table;
  for (const AnsiString& cell : cells) table.Add(cell);
  DrawTexts(table, columns, FCaption, false);
}

void TItemDrawer::DrawSpectra(const TList& Spectra, bool ScaleX, bool ScaleY, bool XAscending, bool ClipY,
                              TMultiDraw Multi) {
  DrawSpectraToMetafile(P.Canvas, &Spectra, ScaleX, L, T, R, B, UndefReal, UndefReal, UndefReal, UndefReal,
                        ScaleY, XAscending, ClipY, I.FIsTransparent, I.FShowContours, I.FShowPoints,
                        I.FShowSpline, I.FShowContours, I.FIsGaussContour, F.ColomnDescription[1],
                        F.ColomnDescription[2], I.FFontName, Multi, FH, I.FHistoStep, false);
}

void TItemDrawer::DrawFunction() {
  CaptionOnTop();
  TFunctionSpectrum graph(UndefReal);
  float start = 0, end = 0;
  FunctionRange(F, P.Record, start, end);
  graph.ChangeGraphics(F.SimpleEquation, F.ColomnDescription[1], start, end, P.Record);
  TList spectra;
  spectra.Add(&graph);
  DrawSpectra(spectra, true, true, true, true, sdColumn);
}

void TItemDrawer::FitMetafile(TMetafile& Picture, int32_t Width, int32_t Height) {
  TRect box;
  if (Width >= 1 && Height >= 1 && FitPictureRect(L, T, R, B, Width, Height, box))
    P.Canvas->StretchDraw(box, &Picture);
}

void TItemDrawer::DrawPluginValue() {
  CaptionOnTop();
  try {
    int32_t width = Units(R - L), height = Units(B - T), resolution = 2540;
    const int32_t size = V.FBlock ? static_cast<int32_t>(V.FBlock->size()) : 0;
    std::unique_ptr<TMetafile> picture = PluginGetMetafile(
        F.FDLLID, size, V.FBlock ? V.FBlock->data() : nullptr, nullptr, width, height, resolution);
    if (!picture) return;
    // The sizes the plug-in gave back (it may keep the box's).
    picture->SetMMWidth(width);
    picture->SetMMHeight(height);
    FitMetafile(*picture, width, height);
  } catch (...) {
    // A plug-in's failure leaves only its own item undrawn.
  }
}

void TItemDrawer::DrawDiagram() {
  CaptionOnTop();
  const int32_t style = V.FFieldType == ftv::PackedArray ? 1 : I.FPictureStyle;
  TSpectrumType kind = stSpline;
  switch (style) {
    case 2:
      kind = stPeak;
      break;
    case 4:
      kind = stLSLine;
      break;
    case 5:
      kind = stHistogram;
      break;
    case 6:
      kind = stContour;
      break;
    default:
      break;
  }
  std::unique_ptr<TSpectrum> curve = V.CreateSpectrum(kind);
  TList spectra;
  if (curve) spectra.Add(curve.get());
  TPrintSpectrumView view;
  TMultiDraw multi = sdColumn;
  bool clipY = true;
  if (P.Document != nullptr && P.Document->FieldSpectrumView(F.ThisID, view)) {
    if (view.Spectra != nullptr)
      for (int32_t k = 1; k < view.Spectra->Count(); ++k) spectra.Add(view.Spectra->Items(k));
    multi = view.MultiDraw;
    clipY = view.ClipY;
  }
  DrawSpectra(spectra, I.FHasRuler, I.FHasRuler, !I.FIsDescendent, clipY, multi);
}

void TItemDrawer::DrawCustomGraphic() {
  CaptionOnTop();
  try {
    TMemoryStream value, structure;
    if (V.SaveToStream(value) < 0) return;
    TSingleEntry* first = P.Record->GetEntryContent(0);
    if (first != nullptr && first->FMolecule) first->FMolecule->SaveToStream(structure);
    int32_t width = Units(R - L), height = Units(B - T), resolution = 2540;
    const HENHMETAFILE handle =
        GetCustomMetafile(I.FPictureID, static_cast<int32_t>(value.Size()), value.Memory(),
                          structure.Size() > 0 ? structure.Memory() : nullptr, width, height, resolution);
    if (handle == nullptr) return;
    TMetafile picture;
    picture.SetHandle(handle);
    picture.SetMMWidth(width);
    picture.SetMMHeight(height);
    FitMetafile(picture, width, height);
  } catch (...) {
    // A plug-in's failure leaves only its own item undrawn.
  }
}

void TItemDrawer::Draw() {
  switch (F.FieldType) {
    case ftv::Structure:
    case ftv::ChemStructure:
      DrawStructures();
      return;
    case ftv::BruttoFormula:
      if (V.FFormula && V.FFormula->ND > 0)
        DrawFormulaCaption(P.Canvas, FCaption, L, T, R, B, I.FFieldAlignment, I.FDataAlignment, *V.FFormula,
                           FH);
      return;
    case ftv::Picture:
      DrawPictures();
      return;
    case ftv::Object:
      // OLE objects are kept as bytes and never shown: the caption stands for them.
      CaptionOnTop();
      return;
    case ftv::Record:
      DrawRecordTable();
      return;
    case ftv::Function:
      DrawFunction();
      return;
    case ftv::PluginData:
      DrawPluginValue();
      return;
    default:
      break;
  }
  if (IsDiagramItem(I, V)) {
    DrawDiagram();
    return;
  }
  if (I.FPictureStyle == PrintPluginPictureStyle) {
    DrawCustomGraphic();
    return;
  }
  if ((F.TypeFlag & tfAtomAssigned) != 0 && I.FAtomAssignePicture == 1) {
    TStringList labels;
    V.CreatePictureStrings(&labels, I.FRealStyle, true);
    CaptionOnTop();
    TSingleEntry* first = P.Record->GetEntryContent(0);
    if (first != nullptr && first->FMolecule) DrawStructure(*first->FMolecule, L, T, R, B, &labels);
    return;
  }
  TStringList texts;
  int32_t columns = 1;
  if (F.FieldType == ftv::Calculated) {
    texts.Add(RealToTextStyle(I.FRealStyle, CalculateFieldValue(F.SimpleEquation, *P.Record, NoRow, 0)));
  } else {
    columns = V.CreatePictureStrings(&texts, I.FRealStyle, false);
    if (columns < 0) return;
  }
  DrawTexts(texts, columns, FCaption, FSub);
}

}  // namespace

bool IsDiagramItem(const TSinglePrintForm& Item, const TSingleEntry& Value) {
  if (Value.FFieldType == ftv::PackedArray) return true;
  const int32_t t = Value.FFieldType, s = Item.FPictureStyle;
  if ((t != ftv::Real && t != ftv::RealUnits && t != ftv::Integer) || s == 0) return false;
  switch (Value.FArraySize) {
    case 1:
      return s == 5;
    case 2:
      return s >= 1 && s <= 4;
    case 3:
      return s == 6;
    default:
      return false;
  }
}

void DrawArrayColumnCaptions(const TSingleBase& Field, float& Left, float& Top, float& Right, float& Bottom,
                             int32_t FontHeight, TCanvas* Canvas) {
  const int32_t columns = Field.ArraySize;
  if (columns <= 1 || Canvas == nullptr || !Canvas->HandleAllocated()) return;
  Canvas->Font()->SetHeight(FontHeight);
  const double cell = static_cast<double>(Round((Right - Left) * 2540.0 / columns));
  const double line = static_cast<double>(Round((Bottom - Top) * 2540.0 / 10));
  double f = 1000000;
  for (int32_t k = 1; k <= columns; ++k) {
    const AnsiString& text = Field.ColomnDescription[static_cast<size_t>(k)];
    if (text.empty()) continue;
    const int32_t w = Canvas->TextWidth(text), h = Canvas->TextHeight(text);
    if (w > 0) f = std::min(f, cell / w);
    if (h > 0) f = std::min(f, line / h);
  }
  if (f < 1) Canvas->Font()->SetHeight(static_cast<int32_t>(FontHeight * f));
  const int32_t y = Units(Top);
  for (int32_t k = 1; k <= columns; ++k) {
    const AnsiString& text = Field.ColomnDescription[static_cast<size_t>(k)];
    if (text.empty()) continue;
    const int32_t d = (static_cast<int32_t>(cell) - Canvas->TextWidth(text)) / 2;
    Canvas->TextOut(static_cast<int32_t>(Round((Left + (Right - Left) * (k - 1) / columns) * 2540.0 + d)), y,
                    text);
  }
  Top += static_cast<float>(Canvas->TextHeight("1")) / 2540;
}

bool FitPictureRect(float Left, float Top, float Right, float Bottom, double Width, double Height,
                    TRect& Rect) {
  const double w = Right - Left, h = Bottom - Top;
  if (Width == 0 || Height == 0 || w == 0 || h == 0) return false;
  if (std::fabs(Height / h) < std::fabs(Width / w)) {
    Rect.Left = Units(Left);
    Rect.Right = Units(Right);
    Rect.Top = Units((h - std::fabs(Height * w / Width)) * 0.5 + Top);
    Rect.Bottom = Rect.Top + static_cast<int32_t>(std::abs(Round(Height * 2540 * w / Width)));
  } else {
    Rect.Top = Units(Top);
    Rect.Bottom = Units(Bottom);
    Rect.Left = Units((w - std::fabs(Width * h / Height)) * 0.5 + Left);
    Rect.Right = Rect.Left + static_cast<int32_t>(std::abs(Round(Width * 2540 * h / Height)));
  }
  return true;
}

void FunctionRange(const TSingleBase& Field, const TFullEntryContent* Record, float& Start, float& End) {
  Start = ReadBound(Field.FXFunctionStart, Record, true);
  End = ReadBound(Field.FXFunctionEnd, Record, false);
  if (IsUndefReal(Start) || IsUndefReal(End)) Start = End = 0;
}

void DrawPrintItem(const TPrintItemPage& Page, const TSinglePrintForm& Item, float Left, float Top,
                   float Right, float Bottom, const TSingleBase& Field, TSingleEntry& Value,
                   bool IsSubField) {
  TItemDrawer(Page, Item, Left, Top, Right, Bottom, Field, Value, IsSubField).Draw();
}
