/*
 * Places multiplet labels along the top of a plot, joins them to their peaks and finds a label
 * again from a position. DrawMultiplets fills the list of label boxes, which ChangeSelection and
 * WriteSelected then read, so it has to run before them. The selection is a separate list of IDs,
 * set from outside; picking a label only returns its ID. Positions pass through PositionToPixel
 * both when drawing and when picking, so both need the same rectangle and range to agree.
 */
#include "spectra/graphicmultiplets.h"

#include <cmath>
#include <set>

#include "platform/rtl/stringlist.h"
#include "spectra/drawrules.h"

void TGraphicMultipletList::ClearList() {
  // The selection goes with the items, as its IDs refer to them.
  TMultipletList::ClearList();
  FSelectedIDs.Clear();
}

void TGraphicMultipletList::SetSelectedIDs(const TInt32List* IDList) {
  FSelectedIDs.Clear();
  if (IDList != nullptr)
    for (int32_t i = 0; i < IDList->Count(); ++i) FSelectedIDs.Add(IDList->getAsLongint(i));
}

void TGraphicMultipletList::GetSelectedIDs(TInt32List& IDList) const {
  IDList.Clear();
  for (int32_t i = 0; i < FSelectedIDs.Count(); ++i) IDList.Add(FSelectedIDs.getAsLongint(i));
}

int32_t TGraphicMultipletList::PositionToPixel(const TRect& ARect, float ALeft, float ARight, float X) {
  // With ALeft 10, ARight 0 and a rectangle from 0 to 500, X = 2.5 gives -125 from the right edge,
  // which is pixel 375.
  const double p =
      std::nearbyint((double(X) - ARight) * (ARect.Left - ARect.Right) / (double(ALeft) - ARight));
  // A double beyond the int32_t range must not be cast; the limit of 1e9 also leaves room for
  // adding ARect.Right.
  return ARect.Right + static_cast<int32_t>(std::clamp(p, -1e9, 1e9));
}

void TGraphicMultipletList::StripBracketedText(AnsiString& S) {
  // All bracket kinds become square ones, so a mixed pair such as "(2H]" matches too.
  for (char& c : S) {
    if (c == '{' || c == '(') c = '[';
    if (c == '}' || c == ')') c = ']';
  }
  for (;;) {
    // The first closing bracket and the last opening one before it form an innermost pair:
    // "dd(J{1})" becomes "dd[J[1]]", then "dd[J]", then "dd". An opening bracket that is never
    // closed stays in the text as "[".
    const size_t close = S.find(']');
    if (close == AnsiString::npos) return;
    const size_t open = S.rfind('[', close);
    if (open == AnsiString::npos) break;
    S.erase(open, close - open + 1);
  }
  // "d)" ends as "*d]*": the unmatched bracket stays.
  S = "*" + S + "*";
}

AnsiString TGraphicMultipletList::Label(const TSingleMultipletDescription& M) const {
  AnsiString label = M.FDescription;
  // The test comes before the stripping, so a description of nothing but remarks, such as "(2H)",
  // gives an empty label and not the chain. The stored description is not changed.
  if (label.empty()) {
    TStringList chain;
    float position, intensity;
    AnsiString self;
    ReturnData(M.FThisID, position, intensity, nullptr, &chain, self);
    for (int32_t i = 0; i < chain.Count(); ++i) label += chain[i];
  }
  StripBracketedText(label);
  return label;
}

std::vector<const TSingleMultipletDescription*> TGraphicMultipletList::Peaks(
    const TSingleMultipletDescription& M) const {
  // The search goes down one level at a time: childless items are collected as peaks, the others
  // form the next level. The pointers still belong to the list and are valid only as long as its
  // items.
  std::vector<const TSingleMultipletDescription*> peaks, level{&M};
  // A stored list may make an item its own descendant: each item is taken once.
  std::set<const TSingleMultipletDescription*> seen{&M};
  TList children;
  while (!level.empty()) {
    std::vector<const TSingleMultipletDescription*> next;
    for (const TSingleMultipletDescription* item : level) {
      item->GetChildList(children);
      for (int32_t i = 0; i < children.Count(); ++i) {
        const auto* child = static_cast<const TSingleMultipletDescription*>(children.Items(i));
        if (!seen.insert(child).second) continue;
        if (child->ChildCount() == 0)
          peaks.push_back(child);
        else
          next.push_back(child);
      }
    }
    level = std::move(next);
  }
  if (M.ChildCount() == 0) peaks.push_back(&M);
  return peaks;
}

void TGraphicMultipletList::DrawMultiplets(TCanvas* ACanvas, const TRect& ARect, float ALeft, float ARight) {
  FMultipletsRect.clear();
  TCanvasColours keep(ACanvas);
  // TCanvasColours restores colours but not the pen mode. This guard sets pmCopy on every exit,
  // whatever mode was set before.
  struct TPenModeBack {
    TCanvas* Canvas;
    ~TPenModeBack() { Canvas->Pen()->SetMode(pmCopy); }
  } modeBack{ACanvas};
  ACanvas->Pen()->SetColor(clYellow);
  ACanvas->Pen()->SetMode(pmNotXor);
  for (int32_t i = 0; i < Count(); ++i) {
    const TSingleMultipletDescription& M = *Item(i);
    if (!M.Visible()) continue;
    const AnsiString label = Label(M);
    // The height of "A" serves for all labels, so their lines start on one row whatever the text.
    const int32_t yText = ARect.Top + 2, yLine = yText + ACanvas->TextHeight("A");
    const int32_t x = PositionToPixel(ARect, ALeft, ARight, M.FMultipletPosition);
    const int32_t h = ACanvas->TextWidth(label) / 2;
    // A label that would cross either side of the plot is left out together with its peak lines,
    // and having no box it cannot be picked.
    if (x - h < ARect.Left || x + h > ARect.Right) continue;
    FMultipletsRect.push_back({x - h, yText, x + h, yLine, M.FThisID, label.substr(0, 63)});
    const bool selected = Selected(M.FThisID);
    ACanvas->Font()->SetColor(selected ? clBlue : clBlack);
    ACanvas->Brush()->SetColor(selected ? clYellow : clWhite);
    ACanvas->TextOut(x - h, yText, label);
    for (const TSingleMultipletDescription* peak : Peaks(M)) {
      const int32_t p = PositionToPixel(ARect, ALeft, ARight, peak->FMultipletPosition);
      if (p < ARect.Left || p > ARect.Right) continue;
      // The line slants over 18 rows from the label's centre to the peak's column, then runs
      // straight down to the plot's bottom.
      ACanvas->MoveTo(x, yLine + 2);
      ACanvas->LineTo(p, yLine + 20);
      ACanvas->LineTo(p, ARect.Bottom);
    }
  }
}

int32_t TGraphicMultipletList::ChangeSelection(const TRect& ARect, float ALeft, float ARight, float AProbe,
                                               int32_t Delta) const {
  const int32_t probe = PositionToPixel(ARect, ALeft, ARight, AProbe);
  int32_t id = 0;
  int64_t best = 0;
  for (const TMultipletRect& r : FMultipletsRect) {
    // The 64-bit difference cannot overflow, even for a probe far outside the plot.
    const int64_t d = std::abs(int64_t{(r.Left + r.Right) / 2} - probe);
    // On a tie the label drawn first wins: centres 100 and 108 with the probe at 104 give the
    // first.
    if (d <= Delta && (id == 0 || d < best)) {
      id = r.ID;
      best = d;
    }
  }
  return id;
}

// The font and brush colours stay set on the canvas afterwards, also when nothing is selected.
void TGraphicMultipletList::WriteSelected(TCanvas* Canvas, TColor font, TColor brush) const {
  Canvas->Font()->SetColor(font);
  Canvas->Brush()->SetColor(brush);
  for (const TMultipletRect& r : FMultipletsRect)
    if (Selected(r.ID)) Canvas->TextOut(r.Left, r.Top, r.Text);
}

// Must run before SetSelectedIDs replaces the selection, because it repaints the labels selected
// at the time of the call.
void TGraphicMultipletList::ClearSelected(TCanvas* Canvas) const {
  WriteSelected(Canvas, clBlack, clWhite);
}

void TGraphicMultipletList::DrawSelected(TCanvas* Canvas) const {
  WriteSelected(Canvas, clBlue, clYellow);
}
