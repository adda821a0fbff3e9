#pragma once
// Packing the bounding rectangles of a molecule's fragments side by side so that the whole comes
// close to a wanted height-to-width ratio, and moving each fragment into its rectangle.

#include <cstdint>
#include <vector>

class TSimpleMolecule;
class TVirtArray;
class TListar;

// One fragment's rectangle; the records live in a TVirtArray of item size sizeof(TFragmentRect),
// in fragment order. Coordinates grow to the right and downwards.
struct TFragmentRect {
  int32_t FirstAtom;  // the fragment's first atom in the combined molecule
  float Width, Height;
  float Top, Left;  // 0 and 0 until placed
};

// Orders the records widest first (the tallest of the others second) and places every one but
// the first; Ratio is the wanted height over width.
void PackFragmentRects(TVirtArray& Rects, float Ratio);
// Places record Index (1-based) next to records 1..Index-1 without overlap.
void PlaceFragmentRect(TVirtArray& Rects, int Index, float Ratio);
// Whether record Index placed at (X, Y) would overlap one of the records before it or touch one
// of the points spread along their borders.
bool RectCollides(const TVirtArray& Rects, int Index, float X, float Y);
// Whether (PX, PY) lies in the rectangle with corners (X1, Y1) and (X2, Y2), borders included.
bool PointInRect(float X1, float Y1, float X2, float Y2, float PX, float PY);
// Scales (keeping proportions) and moves Atoms[1..Count] into Rect within Margin of its border;
// atoms that all share one point go to its centre.
void FitFragmentIntoRect(TSimpleMolecule& Mol, const TListar& Atoms, int Count, float Margin,
                         const TFragmentRect& Rect);
// Puts the fragments of w side by side at the height-to-width ratio 2/3, each fragment a run of
// atoms starting at firstAtoms[k] (ascending), with half a mean bond length around each.
void PackFragments(TSimpleMolecule& w, const std::vector<uint32_t>& firstAtoms);
