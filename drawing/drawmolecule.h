#pragma once
// The molecule that draws itself: label font, reference colours and the physical settings of
// metafile pictures, the fitting of the coordinates into a target rectangle, and the drawing of
// bonds, atom labels, brackets and whole pictures on a canvas. The edited molecule derives from
// it. Atom coordinates are canvas coordinates once RectResize has mapped them (y points down).

#include <cstdint>
#include <memory>

#include "molecule/simplemolecule.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/screenres.h"

class TCanvas;
class TStrings;
class TBitmap;
class TCenter;

enum TStructureBitmapType : uint8_t { sb_Full, sb_Minimal, sb_Maximal };

// Indexes of the reference colours.
enum : int {
  rcAtomsBonds = 0,  // atoms and bonds
  rcBackground = 1,  // behind labels
  rcAuxiliary = 2,   // marked bonds, valence errors, stereo texts
  rcRE = 3,          // R atoms, E bonds
  rcSZ = 4,          // S atoms, Z bonds
  rcUndetermined = 5
};

class TDrawMolecule : public TSimpleMolecule {
 public:
  TDrawMolecule();
  ~TDrawMolecule() override;

  std::unique_ptr<TSimpleMolecule> NewMolecule() const override;

  // --- Drawing (virtual in this order; descendants replace some) ---
  // Screen rendering of one bond (device pixels).
  virtual void DrawBond(uint16_t BondN, TCanvas* Canvas);
  // Screen rendering of one atom label and its marks with the current canvas font.
  virtual void AtomDraw(uint16_t AtomN, TCanvas* Canvas);
  // Bonds, brackets and labels; AE/BE (both needed) exclude atoms and bonds with a non-zero flag;
  // BL marks bonds (bit set) to draw in the auxiliary colour.
  virtual void FragmentOut(TCanvas* Canvas, const TListar* AE, const TListar* BE, const TVirtArray* BL);
  virtual void DisplayMolecule(TCanvas* Canvas);
  // Writes the gross formula into the window that owns the canvas's device.
  virtual void DisplayFormula(TCanvas* Canvas);
  // Draws into (X1, Y1)-(X2, Y2) inches of a canvas whose logical unit is 1/2540 inch; leaves
  // coordinates, font and options as they were.
  virtual void MetafileSave(TCanvas* Canvas, float X1, float Y1, float X2, float Y2, const TStrings* AtomProperties,
                            int RecommendedFontHeight, bool IsTransparent, double recommendedBondLengthPix);
  virtual void CopyAllOptions(const TDrawMolecule* Source);
  // Fits the atoms into the rectangle; returns the label font height for it.
  virtual float RectResize(float XMin, float YMin, float XMax, float YMax, bool forPrint);

  // --- Non-virtual operations ---
  // Repaints the picture without the NAT atoms of AtList and their bonds, whose numbers go to
  // List[1..BN].
  void SaveWithout(TCanvas* Canvas, uint16_t NAT, uint16_t& BN, TListar& List, const TListar& AtList);
  // Rubber-band lines of BN bonds (List[1..BN], or 1..BN without a list) in not-XOR mode.
  void XORDraw(TCanvas* Canvas, uint16_t BN, const TListar* List);
  // Makes the label font the canvas font.
  void SetFont(TCanvas* Canvas);
  // Inverts the square of half size BSize (at most 8) around an atom.
  void InvertAtom(uint16_t AtomN, int BSize, HDC MyDC);
  // Inverts the hook areas of a drawn bracket.
  void InvertBracket(int BracketN, HDC MyDC);
  // Draws a bracket with the canvas's pen and font and stores its geometry.
  void DrawBracket(int BrackNo, TCanvas* Canvas);
  // Valence check; offending atoms get the auxiliary background colour.
  bool CheckSyntax();
  // A new Width x Height preview bitmap (silver, plain bond lines), owned by the caller; nullptr
  // on failure.
  std::unique_ptr<TBitmap> CreateBitmap(uint16_t Width, uint16_t Height, TStructureBitmapType BitmapType);
  // Places the molecule at bondLength pixels a bond with margins; width and height receive the
  // picture size (or keep larger incoming sizes, centring the picture).
  void scaleBondLength(int bondLength, double& width, double& height);

  // --- Properties ---
  float WMFCyclicDistance() const { return FCenterRatio; }
  void SetWMFCyclicDistance(float v) { FCenterRatio = v; }
  float WMFAcyclicDistance() const { return FCenterRatio1; }
  void SetWMFAcyclicDistance(float v) { FCenterRatio1 = v; }
  float WMFTripleDistance() const { return FCenterRatio2; }
  void SetWMFTripleDistance(float v) { FCenterRatio2 = v; }
  // Reads back the unscaled font that was set.
  LOGFONT StructureLogFont() const;
  void SetStructureLogFont(const LOGFONT& Value);
  bool FontScaling() const { return FIsFontScale; }
  void SetFontScaling(bool v) { FIsFontScale = v; }
  uint16_t FontBoxSize() const { return FFontBoxSize; }
  int32_t FontHeight() const { return FFontHeight; }
  int32_t MinXDraw() const { return FMinXDraw; }
  int32_t MaxXDraw() const { return FMaxXDraw; }
  int32_t MinYDraw() const { return FMinYDraw; }
  int32_t MaxYDraw() const { return FMaxYDraw; }
  bool AutoScaleStructure() const { return fAutoScaleStructure; }
  void SetAutoScaleStructure(bool v) { fAutoScaleStructure = v; }
  // The label font actually used (its height scaled).
  const LOGFONT& ScaledLogFont() const { return FStructureLogFont; }

  // --- Drawing state (set by owners; copied by CopyAllOptions) ---
  int32_t FMinXDraw = 0, FMaxXDraw = 0, FMinYDraw = 0, FMaxYDraw = 0;
  bool fCharSeparate = false;
  float FCorrXText = 0, FXMinText = 0, FCorrYText = 0, FYMinText = 0, FRXMinText = 0, FRYMintext = 0, FRText = 0;
  uint16_t FFontBoxSize = 4;
  int32_t FFontHeight = -12;
  LOGFONT FStructureLogFont{};
  TColor FReferenceColor[6];
  float FLineWidth = 0.005f;
  float FCenterRatio = 20, FCenterRatio1 = 20, FCenterRatio2 = 30;
  float FSAngle = 10;
  float FSor = 0.05f;
  bool fAddMargins = true;
  bool FIsFontScale = false;
  int32_t FMinFontSize = 4, FMaxFontSize = 20;
  float FMinLineDistance = 1.0f / 96, FMaxLineDistance = 1.0f / 16;
  float FMaxBondLength = 1.0f;
  int32_t FPixPerInch = 96;
  bool fAutoScaleStructure = true;

 protected:
  float AdjustFontToBondLength(int PixPerInch);
  uint16_t MeasureFontBoxSize() const;

  // Metafile renderings (logical unit 1/2540 inch).
  void DrawBondWMF(TCanvas* Canvas, uint16_t BondN, const TCenter* Centers, float AverageBondLength);
  void AtomDrawWMF(TCanvas* Canvas, uint16_t AtomN, const TStrings* AtomProperties);
  void SolidLineWMF(TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
  void DottedLineWMF(TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
  void DashedLineWMF(TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
  void LabelTextWMF(int X, int Y, TCanvas* Canvas, const AnsiString& Text);

  // Helpers shared by the renderings.
  // Whether a carbon with two neighbours has its bonds nearly in line (angle above ~154 degrees).
  bool IsLinearAtom(uint16_t AtomN) const;
  // The x side on which an atom's free space lies (positive: right).
  float FreeSide(uint16_t AtomN) const;
  // The label of an atom: the element symbol, an atom list, an R group with its letter.
  AnsiString AtomLabel(uint16_t AtomN) const;
  bool IsAtomList(uint16_t AtomN) const;
  // The half line distance of a double or triple bond in a metafile.
  float HalfLineDistance(uint16_t BondN, bool Ring, float L) const;
};

// Primitive drawing helpers of the drawable molecule.
// Draws a line between rounded points, snapping nearly vertical (1) or horizontal (2) lines.
int DrawStraightLine(const TDrawMolecule& Mol, TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
// Pixels in the pattern pen, brush, brush along the line.
void DrawPixelDottedLine(const TDrawMolecule& Mol, TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
// Cosine of the angle between the directions of two bonds; 0 for a zero-length bond.
float BondAngleCosine(const TSimpleMolecule& Mol, int BondA, int BondB);
// An arrow with a head a third of its length long and a twelfth wide on each side.
void DrawArrow(TCanvas* Canvas, int X1, int Y1, int X2, int Y2, int PenWidth);
void DrawArrowLine(TCanvas* Canvas, double X1, double Y1, double X2, double Y2, double PenWidth, double HeadLength,
                   double HeadHalfWidth);

// Draws a copy of the molecule into the bitmap with fixed pixel margins.
bool DrawStructureInBitmap(const TSimpleMolecule& Molecule, TBitmap& Bitmap);
// Renders the molecule through a metafile into Bitmap cropped to its content; false when the
// picture reached the right, top or bottom border (retry with a larger MarginFactor).
bool RenderStructureBitmap(const TSimpleMolecule& Molecule, TBitmap& Bitmap, double MarginFactor);

