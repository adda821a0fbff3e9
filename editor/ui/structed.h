#pragma once
// The editing canvas of the structure editor: a structure window whose molecule is the structure
// being edited, in client pixel coordinates (y down). The editor window arms a command in a
// TSelection, the window's pick protocol reports the clicks, and the window calls the canvas's
// operation for the command; the operation changes the molecule, follows the mouse while a button
// is held, repaints and sets IsModified. The canvas also keeps the drawing compass (candidate
// points around an atom, stored as element-0 atoms after the real ones), the timer that clears
// valence-error marks, and the activation events that tell a host the user clicked into it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "editor/selection.h"
#include "editor/ui/structw.h"
#include "molecule/atomarray.h"
#include "platform/gui/application.h"

class TTimer;

enum TActivateType : uint8_t { atNone, atClick, atDblClk };

// Handle is the control that had the input focus (IsActivate true) or that receives it (false).
using TActivateProcedure = std::function<void(TObject* Sender, HWND Handle, bool IsActivate)>;
using TGroupAtomSelected =
    std::function<void(TObject* Sender, int32_t AtomNo, int32_t XPos, int32_t YPos, int32_t CurrentGroup)>;
// Shows a text as the editor's message line and returns the text shown before.
using TCommandChange = std::function<AnsiString(const AnsiString& NewValue)>;

// Bond length of new drawings, in client pixels.
constexpr float DefaultBondLength = 30;
// Points the compass store holds; a larger setting is used as this many.
constexpr int MaxCompassPoints = 36;

class TEditStructure : public TStructureWindow {
 public:
  explicit TEditStructure(TComponent* AOwner);
  ~TEditStructure() override;

  TActivateType ActivateType() const { return FActivateType; }
  void SetActivateType(TActivateType value) { FActivateType = value; }
  // The timer that clears the valence-error marks (interval 2000 ms, three ticks).
  TTimer* ErrTimer() const { return FErrTimer; }

  // --- Atoms, bonds and chains (structedatoms.cpp, structedbonds.cpp, structedchain.cpp) ---
  // Commands 614..631, 690..694, 767..771: places, replaces or marks an atom.
  void NewAtom(TSelection& Sel);
  // Commands 608..611: bonds by two clicks, continuous clicks, a rubber band or the compass;
  // TestInstall is the editor's flag of a compass on the canvas.
  void MakeBond(TSelection& Sel, bool& TestInstall);
  // Commands 632..644, 650..652, 693: a bond's type or query and stereo marks, or a new bond of
  // a type from an atom.
  void NewBond(TSelection& Sel);
  // Command 613: a zig-zag carbon chain dragged from an atom or from empty space.
  void DrawChain(TSelection& Sel);

  // --- Rings and templates (structedrings.cpp, structedtemplate.cpp) ---
  // Command 612: a regular ring of TransferNumber atoms on empty space, spiro at an atom or fused
  // onto a bond.
  void MakePoli(TSelection& Sel);
  // Commands 601..607, 625, 798, 799: the template TempMol on empty space, on an atom (joined by a
  // bond or merged into it) or fused onto a bond, then turned and sized by dragging.
  void Template(TSelection& Sel);

  // --- Moving, turning, mirroring and resizing (structedmove.cpp, structedgeometry.cpp) ---
  // Commands 660..663: drags an atom, a bond, a group or a fragment.
  void IconMove(TSelection& Sel);
  // Moves the N atoms of AtList[1..N] by (Dx, Dy) and shows the Bn bonds of List[1..Bn] moving
  // with them (a lone atom shows an X mark instead).
  virtual void AtomMove(uint16_t N, int32_t Dx, int32_t Dy, uint16_t& Bn, const TListar& List,
                        const TListar& AtList);
  // Commands 664..668: a bond horizontal or vertical, a group or fragment turned by dragging, a
  // group flipped over its bond.
  void Rotate(TSelection& Sel);
  // One step of the turn by dragging: the NB atoms of AtList about (Xc, Yc) by (Xo - Xn) / 100
  // radians (/ 500 with ControlState), added to GR; List[1..BN] are the bonds shown moving.
  void RotateFragment(uint16_t NB, uint16_t BN, float Xc, float Yc, float Xo, float Xn, float& GR,
                      const TListar& AtList, const TListar& List, bool ControlState);
  // Command 669: reflects the smaller side of the acyclic bond CHB across it; List[1..NB] is the
  // side of its first atom.
  void FlipSmall(const TListar& List, uint16_t CHB, uint16_t NB);
  // Command 670: turns a fragment, or everything, out of the drawing plane by dragging.
  void ZROT(TSelection& Sel);
  // One step of that turn: AnX and AnY grow by the mouse's move (/ 100, / 500 with ControlState);
  // the NB atoms of AtList are set from their records in ATOM1 turned about (Xc, Yc).
  void RotateFragmentZ(uint16_t NB, uint16_t BN, float Xc, float Yc, float Xo, float Yo, float Xn, float Yn,
                       const TListar& AtList, const TListar& List, bool ControlState, float& AnX, float& AnY,
                       const TAtomArray& ATOM1);
  // Commands 672..674: inverts x or y, or exchanges the groups of two bonds at one atom.
  void Mirror(TSelection& Sel);
  // Commands 654..658: scales a fragment or everything, lengthens or shortens an acyclic bond, or
  // gives a bond the length of another.
  void Resize(TSelection& Sel);
  using TStructureWindow::Resize;  // the window's own, on a change of size
  // Commands 687, 688: lays out a fragment or a group anew.
  void CleanAll(TSelection& Selection);
  // Command 695: reflects the ring fragments lying between two atoms.
  void reflectCycles(TSelection& Sel);

  // --- Stereo, attributes, deleting and brackets (structedmarks.cpp) ---
  // Command 645: tells the R/S configuration the drawing gives (left button) or stores it.
  void DetermineRS(uint16_t CHA, uint16_t ButtonStatus);
  // Command 646: tells the E/Z configuration of a double bond (left button) or stores it.
  void DetermineZE(uint16_t CHB, uint16_t ButtonStatus);
  // Commands 647..649: sets or clears an R, S or R-or-S label; with another button than the left
  // the wedges at the atom are made to express an R or S label.
  void NewStereo(TSelection& Selection);
  // Commands 680..685, 769, 803 (CHS2 1..8): charge, radical, isotope, valence NewVal and
  // reaction-centre marks; ctrlState sets the natural isotope mix.
  void ChangeChargeIsotop(uint16_t CHA, uint16_t CHS2, int32_t NewVal, bool ctrlState);
  // Commands 675..678: deletes an atom, a bond, a group or a fragment.
  void IconDelete(TSelection& Sel);
  // Command 773: polymer brackets between two atoms; command 775 deletes the picked bracket.
  void AddBrackets(TSelection& Sel);
  void DeleteBrackets(TSelection& Sel);

  // --- The compass (structedcompass.cpp) ---
  // Sets the compass around atom CHA at the length of its first bond (30 without bonds).
  void SetCompass(bool& TestInstall, uint16_t& CHA);
  // Appends the compass points at radius BB around CHA and shows them; Test tells whether made.
  void MakeCompass(uint16_t CHA, bool& Test, float& BB);
  // Shows the compass points, or takes them off the picture when shown (drawing twice restores
  // the picture); Test tells whether a compass is there.
  void DrawCompass(bool& Test);
  // Moves the compass points out of the molecule into the store, and back.
  void DeleteCompass();
  void RestoreCompass();

  // The next mouse move or the release of the button (1 left, 2 right) that started a drag.
  static void LoopUp(int32_t ButtonUp, TMsg& LoopMsg);
  // Whether every atom lies inside the client area less 20 pixels left and right and 10 at the
  // top and bottom (right and bottom edges outside); true without atoms.
  bool InsideBoundaries();
  // Repaints the area of an atom's label, of a bond with its labels (the whole canvas for a
  // bond naming no valid atom); nothing for numbers out of range.
  void InvalidateAtom(uint16_t AtomN);
  void InvalidateBond(uint16_t BondN);

  TActivateProcedure OnActivate;
  TGroupAtomSelected GroupSelection;
  TCommandChange FCommandChange;

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void DblClick() override;
  void DoExit() override;

 protected:
  // What a drag shows over the picture; drawing it anew replaces the old.
  struct TFeedback {
    std::vector<TPoint> Line;   // grey polyline of width 2
    uint16_t InvertedAtom = 0;  // atom whose label square shows inverted
    // Atoms left out of the picture with their bonds while they move, and the bonds drawn as
    // grey lines at their atoms' current places.
    std::vector<uint16_t> Moving;
    std::vector<uint16_t> MovingBonds;
    std::optional<TPoint> Cross;  // the X mark of a lone moving atom
    std::vector<TPoint> Gauge;    // the angle gauge of the out-of-plane turn, in the label colour
  };
  // What the current drag shows.
  const TFeedback& Feedback() const { return FFeedback; }

  void Paint() override;
  void PaintMolecule(TCanvas* Canvas) override;

 private:
  class TDrag;

  // The number of compass points the molecule's setting asks for (at most the store's size).
  int CompassPoints() const;
  bool CompassPresent() const;
  void ErrTimerTimer(TObject* Sender);
  // Marks an atom whose valence exceeds its element's maximum and starts the error timer.
  void CheckValence(uint16_t AtomN);
  void SetFeedback(TFeedback Feedback);
  // The bonds touching the atoms (what the picture leaves out while they move).
  std::vector<uint16_t> BondsTouching(const std::vector<uint16_t>& Atoms) const;
  // Atoms shown moving with Bonds at their current places (a lone atom with its X mark).
  TFeedback MovingFeedback(const std::vector<uint16_t>& Atoms, const std::vector<uint16_t>& Bonds) const;
  void PaintFeedback(TCanvas* Canvas);
  // Fits the picture into the client area (15 % margins left and right, 10 % at top and bottom).
  void FitPicture();
  // Fits it when automatic fitting is on and an atom lies outside the boundaries.
  void FitWhenOutside();
  // Removes atoms above Count (the ones an operation made when its bond could not be made).
  void DropAtomsAbove(uint32_t Count);
  // The first-bond length of an atom and its free direction snapped to 30 degrees unless Exact.
  float FirstBondLength(uint16_t AtomN) const;
  void FreeDirection(uint16_t AtomN, bool Exact, float& X, float& Y) const;
  // Follows the mouse with the line of a new bond from atom A; returns the line's end at the
  // release. PromptId is the message-line text during the drag.
  void DragNewBond(uint16_t A, uint8_t Button, bool Exact, int PromptId, float& EndX, float& EndY);
  // The element-list prompt of the query commands 301 and 302; false on Cancel.
  bool AskElementList(std::vector<uint8_t>& Codes);
  // Shows a text on the message line; the text shown before.
  AnsiString ExchangeMessage(const AnsiString& Text);
  void RaiseGroupSelection(uint16_t AtomN);
  // Lists of atom or bond numbers as the molecule's operations take them (1-based), and back.
  static std::unique_ptr<TListar> ListOf(const std::vector<uint16_t>& Numbers);
  static std::vector<uint16_t> VectorOf(const TListar& List, uint32_t N);
  // The connected atoms of AtomN without the step to Excluded; every atom; the group of ListA.
  std::vector<uint16_t> FragmentOf(uint16_t AtomN, uint16_t Excluded = 0) const;
  std::vector<uint16_t> AllAtoms() const;
  std::vector<uint16_t> GroupOf(const TSelection& Sel) const;
  // Exchanges up and down wedges of the bonds whose first atom (or, with EitherAtom, either
  // atom) is listed.
  void ExchangeWedges(const std::vector<uint16_t>& Atoms, bool EitherAtom);
  // Reflects the atoms across the line of bond Bond; wedges starting at them change.
  void ReflectAcrossBond(uint16_t Bond, const std::vector<uint16_t>& Atoms);
  // Turns the atoms about (Cx, Cy) by Angle radians (clockwise on the screen).
  void TurnAtoms(const std::vector<uint16_t>& Atoms, double Cx, double Cy, double Angle);
  // The drag that turns a group (666) or a fragment (667).
  void TurnByDragging(TSelection& Sel);
  // The end of a geometry operation: fitted by the common rule, repainted, modified.
  void FinishGeometry();
  // After a fused ring: new atoms above OldCount within 3 pixels of old ones merge with them.
  void MergeRingAtoms(uint32_t OldCount);
  // Makes the wedges at A express its R or S label (NewStereo with another button).
  void AdjustWedges(uint16_t A);
  // The bond at A to become the wedge when A has none; 0 when none fits.
  uint16_t WedgeBondFor(uint16_t A) const;
  // The R/S configuration the drawing gives at an atom (0 none, 1 R, 2 S).
  uint16_t DrawnConfiguration(uint16_t AtomN);

  std::unique_ptr<TAtomArray> FAtomCompass;
  TTimer* FErrTimer = nullptr;  // owned as a component of the canvas
  int32_t FTickCount = 0;
  TActivateType FActivateType = atDblClk;
  HWND FFocusedHandle = 0;
  TFeedback FFeedback;
  bool FCompassShown = false;
};
