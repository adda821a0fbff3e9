#pragma once
// The structure field's control: the structure window with a set of highlighted atoms (the atom
// assignment of a grid row or multiplet, or the atoms the user clicks), drawn as boxes over the
// atoms, and a double click on a read-only structure that starts a structure search with it.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "forms/ui/commongrid.h"

class TAtomArray;

// Tells the host that the atoms were renumbered; true when assigned atoms had to be dropped.
using TResultNotify = std::function<bool(TObject* Sender)>;
// Record navigation requests to the host (WParam 0xFFFF: ask, 2: move, 3: append).
using TSpecialNotify = std::function<int32_t(TObject* Sender, int32_t& WParam, int32_t& LParam)>;

// Whether an edit renumbered the atoms: OldCount atoms before it, Atoms the molecule after it
// (each atom keeping its previous number as its enumerator). Never for a molecule that had no
// atoms; always when atoms at the end were lost.
bool AtomsRenumbered(uint32_t OldCount, const TAtomArray& Atoms);

class THighlightStructure : public TStructureWindow {
 public:
  explicit THighlightStructure(TComponent* AOwner);

  // The highlighted atom numbers (1-based, any order).
  TListar& Highlight() { return *FHighlight; }
  const TListar& Highlight() const { return *FHighlight; }
  TColor ColorHighlight() const { return FColorHighlight; }
  void SetColorHighlight(TColor value) { FColorHighlight = value; }
  // One atom whose box is drawn in red; 0 for none.
  int32_t AtomShowNumber() const { return FAtomShowNumber; }
  void SetAtomShowNumber(int32_t value) { FAtomShowNumber = value; }
  bool QueryVisible() const { return FIsQueryVisible; }
  void SetQueryVisible(bool value) { FIsQueryVisible = value; }
  bool inChIRequired() const { return FInChIRequired; }

  // The highlight becomes a copy of AtomList (empty for nil); AtomShowNumber 0; repaint.
  virtual void ReadAssignment(TObject* Sender, const TListar* AtomList);
  // The structure window's selection event: the clicked atom is toggled in the highlight, which
  // is then reported through NewSelection.
  void SelectionNotify(TObject* Sender, uint16_t Key, TShiftState Shift, int32_t X, int32_t Y,
                       uint16_t SelectedAtom, uint16_t SelectedBond);

  TChangeAssignment NewSelection;
  TResultNotify EnumeratorChanged;
  TSpecialNotify SpecialCommand;
  std::function<AnsiString()> GetTitle;

  void DblClick() override;
  void DoExit() override;

 protected:
  void PaintHighlight(TObject* Sender, TCanvas* Canvas);
  // Inverts the window's own mark of the atom or bond under the pointer.
  void InvertOwnMarks(TCanvas* Canvas);

  std::unique_ptr<TListar> FHighlight;
  TColor FColorHighlight = clYellow;
  int32_t FAtomShowNumber = 0;
  bool FIsQueryVisible = false;
  bool FInChIRequired = false;
};
