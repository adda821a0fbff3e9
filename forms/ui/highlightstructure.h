#pragma once
// The structure field's control: the structure window with a set of highlighted atoms (the atom
// assignment of a grid row or multiplet, or the atoms the user clicks), drawn as boxes over the
// atoms; editing in the shared structure editor dialog, which can move through the host's records
// and append one while it stays open, with the check that the edit renumbered the atoms; and a
// double click on a read-only structure that starts a structure search with it.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/virtarray.h"
#include "editor/ui/structw.h"
#include "forms/ui/commongrid.h"

class TAtomArray;

// Asks the structure control to show its title and molecule in the open structure editor dialog.
constexpr uint32_t WM_SYNCSTRUCTUREEDITOR = 0x800;
// The SpecialCommand requests: may the host navigate (it answers the record count in WParam and the
// current record in LParam), move to the record-change code in LParam, append a record holding the
// control's molecule. The host answers 1 when it did.
constexpr int32_t scNavigationQuery = 0xFFFF;
constexpr int32_t scMoveRecord = 2;
constexpr int32_t scAppendRecord = 3;

inline constexpr const char* StrAssignmentTruncated =
    "Some assigned atom(s) were deleted. Assignment for those are truncated.";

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
  // The structure-edit event: with editing enabled, the molecule is edited in the shared structure
  // editor dialog (made when missing), with record navigation when the host offers it; an edit
  // confirmed with OK replaces the molecule.
  void EditStructure(TObject* Sender);

  TChangeAssignment NewSelection;
  TResultNotify EnumeratorChanged;
  TSpecialNotify SpecialCommand;
  std::function<AnsiString()> GetTitle;

  // However the user changed the molecule (the editor, the popup's paste, load or parse, a drop),
  // the record's identifiers are computed anew when it is saved.
  void SetIsModified(bool v) override;
  void DblClick() override;
  void DoExit() override;
  void WndProc(TMessage& Message) override;

 protected:
  // The dialog's record navigation: the edit so far is taken over, then the host moves by Code and
  // the dialog shows the new record.
  void EditorRecordChange(TObject* Sender, int32_t Code, bool& Accept);
  // The dialog's New button: the edit so far is taken over, then the host appends a record.
  void EditorNewClick(TObject* Sender, bool& Accept);
  // The dialog's molecule replaces the control's, with its identity data computed; when the atoms
  // were renumbered the host corrects the record's atom assignments. A failure changes nothing
  // more and says nothing.
  void TakeOverEditedMolecule();
  void PaintHighlight(TObject* Sender, TCanvas* Canvas);
  // Inverts the window's own mark of the atom or bond under the pointer.
  void InvertOwnMarks(TCanvas* Canvas);

  std::unique_ptr<TListar> FHighlight;
  TColor FColorHighlight = clYellow;
  int32_t FAtomShowNumber = 0;
  bool FIsQueryVisible = false;
  bool FInChIRequired = false;
};
