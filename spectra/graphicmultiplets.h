#pragma once
// A multiplet list that draws itself over a spectrum plot: each top-level multiplet gets a label with
// its multiplicity above the curve and lines from the label down to its peaks. It remembers where
// each label went, so that a mouse position picks a multiplet, and keeps the selected ones, whose
// labels are highlighted.

#include <cstdint>
#include <vector>

#include "core/int32list.h"
#include "platform/graphics/graphics.h"
#include "spectra/multiplets.h"

// The text box of one drawn label, with the multiplet's ID and the label (at most 63 characters).
struct TMultipletRect {
  int32_t Left, Top, Right, Bottom;
  int32_t ID;
  AnsiString Text;
};

class TGraphicMultipletList : public TMultipletList {
 public:
  TGraphicMultipletList() = default;

  // Clears the multiplets and the selection.
  void ClearList() override;
  // A copy of IDList, or none for nil.
  void SetSelectedIDs(const TInt32List* IDList);
  void GetSelectedIDs(TInt32List& IDList) const;
  // The labels of the last DrawMultiplets, in drawing order.
  const std::vector<TMultipletRect>& MultipletRects() const { return FMultipletsRect; }

  // Draws labels and peak lines for the positions ALeft .. ARight across ARect, with a yellow
  // pen that inverts what lies under it, and records the labels.
  void DrawMultiplets(TCanvas* ACanvas, const TRect& ARect, float ALeft, float ARight);
  // The ID of the recorded label whose centre is nearest to the pixel of AProbe, within Delta
  // pixels; 0 for none. The selection stays.
  int32_t ChangeSelection(const TRect& ARect, float ALeft, float ARight, float AProbe, int32_t Delta) const;
  // Writes the labels of the selected multiplets again: plain, or highlighted.
  void ClearSelected(TCanvas* Canvas) const;
  void DrawSelected(TCanvas* Canvas) const;

  // ALeft falls on ARect's left edge and ARight on its right edge.
  static int32_t PositionToPixel(const TRect& ARect, float ALeft, float ARight, float X);
  // Removes bracketed remarks ("(2H)", "{...}", "[...]"), innermost first; a text left with a
  // closing bracket that has no opening one is enclosed in asterisks.
  static void StripBracketedText(AnsiString& S);

 private:
  bool Selected(int32_t ID) const { return FSelectedIDs.IndexOf(ID) >= 0; }
  // The label of a top-level multiplet: its description, else its chain of multiplicities.
  AnsiString Label(const TSingleMultipletDescription& M) const;
  // The peaks under a multiplet: its descendants without children, level by level; itself when it
  // has no children.
  std::vector<const TSingleMultipletDescription*> Peaks(const TSingleMultipletDescription& M) const;
  void WriteSelected(TCanvas* Canvas, TColor font, TColor brush) const;

  std::vector<TMultipletRect> FMultipletsRect;
  TInt32List FSelectedIDs;
};
