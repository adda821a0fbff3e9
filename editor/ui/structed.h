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
  void Paint() override;
  void PaintMolecule(TCanvas* Canvas) override;

 private:
  class TDrag;
  // What a drag shows over the picture; drawing it anew replaces the old.
  struct TFeedback {
    std::vector<TPoint> Line;   // grey polyline of width 2
    uint16_t InvertedAtom = 0;  // atom whose label square shows inverted
  };

  // The number of compass points the molecule's setting asks for (at most the store's size).
  int CompassPoints() const;
  bool CompassPresent() const;
  void ErrTimerTimer(TObject* Sender);
  // Marks an atom whose valence exceeds its element's maximum and starts the error timer.
  void CheckValence(uint16_t AtomN);
  void SetFeedback(TFeedback Feedback);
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

  std::unique_ptr<TAtomArray> FAtomCompass;
  TTimer* FErrTimer = nullptr;  // owned as a component of the canvas
  int32_t FTickCount = 0;
  TActivateType FActivateType = atDblClk;
  HWND FFocusedHandle = 0;
  TFeedback FFeedback;
  bool FCompassShown = false;
};
