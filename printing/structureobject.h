/*
 * Declares a printable object that owns a drawing molecule and offers its settings as properties.
 * One group of properties reads and writes the drawing molecule directly, so it takes effect after
 * SetData and starts afresh with the next SetData. The other group is held in the object itself,
 * can be set at any time and reaches the drawing molecule in Draw.
 */
#pragma once
// A molecule's structure drawing, fitted into the object's rectangle by the drawing molecule.

#include "drawing/drawmolecule.h"
#include "printing/graphicobject.h"

class TCSGraphicObject : public TGraphicObject {
 public:
  TCSGraphicObject();
  ~TCSGraphicObject() override;
  // Makes a new drawing molecule, copies AData (a molecule) into it when given, and hands it the
  // object's font at height -16.
  void SetData(float AGraphicWidth, float AGraphicHeight, float ALeft, float ATop, float ARight,
               float ABottom, int32_t APixPerCm, int32_t ADataVersion, TObject* AData) override;
  // Also called by SetData and LoadFromStream with the object's own font, to bring the drawing
  // molecule up to date.
  void SetFont(const TFont* Value) override;
  void Draw(TCanvas* DrawCanvas, TCanvas* RefCanvas) override;
  // Both fail (-1) while there is no drawing molecule.
  int32_t SaveToStream(TStream& Stream) override;
  int32_t LoadFromStream(TStream& Stream) override;
  AnsiString ObjectName() const override { return "Structure"; }
  int32_t ObjectType() const override { return -1; }

  // Null before the first SetData. The object keeps ownership, and a later SetData destroys the
  // molecule a caller may still point to.
  TDrawMolecule* DrawMolecule() const { return FDM.get(); }
  // Owned by the object and there from construction on; Draw passes it to MetafileSave.
  TStringList* AddInfo() const { return FAddInfo.get(); }

  // The drawing molecule's settings; 0 (false) and ignored while there is none.
  float BondLineWidth() const { return FDM ? FDM->FLineWidth : 0; }
  void SetBondLineWidth(float v) {
    if (FDM) FDM->FLineWidth = v;
  }
  // The numbering of the ratios is easy to mix up: FCenterRatio1 is for plain double bonds,
  // FCenterRatio for those in rings, FCenterRatio2 for triple bonds.
  float DoubleBondLineDistance() const { return FDM ? FDM->FCenterRatio1 : 0; }
  void SetDoubleBondLineDistance(float v) {
    if (FDM) FDM->FCenterRatio1 = v;
  }
  float CycleDoubleBondLineDistance() const { return FDM ? FDM->FCenterRatio : 0; }
  void SetCycleDoubleBondLineDistance(float v) {
    if (FDM) FDM->FCenterRatio = v;
  }
  float TripleBondLineDistance() const { return FDM ? FDM->FCenterRatio2 : 0; }
  void SetTripleBondLineDistance(float v) {
    if (FDM) FDM->FCenterRatio2 = v;
  }
  float EitherBondAmplitude() const { return FDM ? FDM->FSor : 0; }
  void SetEitherBondAmplitude(float v) {
    if (FDM) FDM->FSor = v;
  }
  float UpDownBondAngle() const { return FDM ? FDM->FSAngle : 0; }
  void SetUpDownBondAngle(float v) {
    if (FDM) FDM->FSAngle = v;
  }
  bool AutoFontScale() const { return FDM ? FDM->FontScaling() : false; }
  void SetAutoFontScale(bool v) {
    if (FDM) FDM->SetFontScaling(v);
  }

  // Streamed from data version 9 on; Draw does not use it.
  const AnsiString& CommentField() const { return FCommentField; }
  void SetCommentField(const AnsiString& v) { FCommentField = v; }
  TOption1Flags HydrogenShow() const { return FHydrogenShow; }
  void SetHydrogenShow(TOption1Flags v) { FHydrogenShow = v; }
  int32_t MinFontSize() const { return FMinFontSize; }
  void SetMinFontSize(int32_t v) { FMinFontSize = v; }
  int32_t MaxFontSize() const { return FMaxFontSize; }
  void SetMaxFontSize(int32_t v) { FMaxFontSize = v; }
  float MinDoubleBondLineDistanceInch() const { return FMinLineDistance; }
  void SetMinDoubleBondLineDistanceInch(float v) { FMinLineDistance = v; }
  float MaxDoubleBondLineDistanceInch() const { return FMaxLineDistance; }
  void SetMaxDoubleBondLineDistanceInch(float v) { FMaxLineDistance = v; }
  float MaxAverageBondlengthInch() const { return FMaxBondLength; }
  void SetMaxAverageBondlengthInch(float v) { FMaxBondLength = v; }

 private:
  std::unique_ptr<TDrawMolecule> FDM;
  std::unique_ptr<TStringList> FAddInfo;
  AnsiString FCommentField;
  TOption1Flags FHydrogenShow = hs_Hetero;
  int32_t FMinFontSize = 3, FMaxFontSize = 12;
  // In inches: at 96 pixels per inch these are 1, 6 and 48 pixels. They also stand after loading a
  // stream older than version 10.
  float FMinLineDistance = 1.0f / 96, FMaxLineDistance = 0.0625f, FMaxBondLength = 0.5f;
};
