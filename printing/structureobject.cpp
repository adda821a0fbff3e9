/*
 * Draws a molecule's structure through an owned drawing molecule and keeps its settings in a
 * versioned stream. SetData has to come first: it creates the drawing molecule, and until then
 * Draw stops after the base part, while saving and loading return -1. Line, bond and scaling
 * settings live in the drawing molecule; the size limits and the hydrogen choice live in this
 * object and are copied over at drawing time.
 */
#include "printing/structureobject.h"

#include <cmath>

#include "platform/graphics/fonts.h"
#include "platform/graphics/screenres.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/exception.h"
#include "printing/graphicstream.h"

TCSGraphicObject::TCSGraphicObject() : FAddInfo(std::make_unique<TStringList>()) {}

TCSGraphicObject::~TCSGraphicObject() = default;

void TCSGraphicObject::SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop,
                               float ARight, float ABottom, int32_t APixPerCm, int32_t ADataVersion,
                               TObject* AData) {
  TGraphicObject::SetData(AGraphicWidth, AGraphicHeight, ALeft, ATop, ARight, ABottom, APixPerCm,
                          ADataVersion, AData);
  // Replaces an earlier drawing molecule, so settings made on that one are lost. With a null AData
  // the new one stays empty but still allows saving and loading.
  FDM = std::make_unique<TDrawMolecule>();
  if (AData) FDM->MoleculeCopy(AData);
  FFont->SetHeight(-16);
  SetFont(FFont.get());
}

void TCSGraphicObject::SetFont(const TFont* Value) {
  TGraphicObject::SetFont(Value);
  // Before SetData the base just keeps the font; SetData calls SetFont again to pass it on.
  if (!FDM) return;
  LOGFONT lf{};
  lf.lfHeight = FFont->Height();
  lf.lfItalic = FFont->Style().Contains(fsItalic) ? 1 : 0;
  SetFaceName(lf, AnsiToWide(FFont->Name()));
  FDM->SetStructureLogFont(lf);
}

void TCSGraphicObject::Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) {
  TGraphicObject::Draw(DrawCanvas, RefCanvas);
  if (!FDM) return;
  FDM->FIOPT1 = FHydrogenShow;
  FDM->FMinFontSize = FMinFontSize;
  FDM->FMaxFontSize = FMaxFontSize;
  FDM->FMinLineDistance = FMinLineDistance;
  FDM->FMaxLineDistance = FMaxLineDistance;
  FDM->FMaxBondLength = FMaxBondLength;
  // Scales the height from screen pixels to the target's: -16 at 96 pixels per inch and 100 per
  // centimetre gives -16 x 254 / 96 = -42.3, so -42.
  const int32_t fontHeight =
      static_cast<int32_t>(std::lround(FFont->Height() * 2.54 * FPixPerCm / ScreenPixelsPerInch.load()));
  FDM->MetafileSave(DrawCanvas, LeftAbsolute() / 2.54f, TopAbsolute() / 2.54f, RightAbsolute() / 2.54f,
                    BottomAbsolute() / 2.54f, FAddInfo.get(), fontHeight, FIsTransparent, 0);
}

int32_t TCSGraphicObject::SaveToStream(TStream& Stream) {
  if (!FDM) return -1;
  int32_t n = TGraphicObject::SaveToStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamWriter w(Stream);
    w.Font(*FFont);
    w.Single(FDM->FLineWidth);
    w.Single(FDM->FCenterRatio);
    w.Single(FDM->FCenterRatio1);
    w.Single(FDM->FCenterRatio2);
    w.Single(FDM->FSor);
    w.Single(FDM->FSAngle);
    w.Byte(FDM->FontScaling());
    w.Str32(FCommentField);
    w.Byte(FHydrogenShow);
    w.Int32(FMinFontSize);
    w.Int32(FMaxFontSize);
    w.Single(FMinLineDistance);
    w.Single(FMaxLineDistance);
    w.Single(FMaxBondLength);
    return n + w.Count();
  } catch (const Exception&) {
    return -1;
  }
}

int32_t TCSGraphicObject::LoadFromStream(TStream& Stream) {
  if (!FDM) return -1;
  int32_t n = TGraphicObject::LoadFromStream(Stream);
  if (n < 0) return -1;
  try {
    TGraphicStreamReader r(Stream);
    r.Font(*FFont);
    // Reading changes FFont in place; SetFont then hands the drawing molecule a LOGFONT made from
    // it.
    SetFont(FFont.get());
    FDM->FLineWidth = r.Single();
    FDM->FCenterRatio = r.Single();
    FDM->FCenterRatio1 = r.Single();
    FDM->FCenterRatio2 = r.Single();
    FDM->FSor = r.Single();
    FDM->FSAngle = r.Single();
    // Versions up to 8 end with the angle, 9 adds scaling and comment, 10 the rest; what the
    // stream lacks keeps its present value.
    if (FDataVersion > 8) {
      FDM->SetFontScaling(r.Byte() != 0);
      FCommentField = r.Str32();
    }
    if (FDataVersion >= 10) {
      uint8_t h = r.Byte();
      // Values above hs_Hetero are refused; what was read before stays set.
      if (h > hs_Hetero) return -1;
      FHydrogenShow = static_cast<TOption1Flags>(h);
      FMinFontSize = r.Int32();
      FMaxFontSize = r.Int32();
      FMinLineDistance = r.Single();
      FMaxLineDistance = r.Single();
      FMaxBondLength = r.Single();
    }
    return n + r.Count();
  } catch (const Exception&) {
    return -1;
  }
}
