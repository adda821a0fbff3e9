#pragma once
// The state of one armed command of the structure editor: the command and its parameter, what each
// click may pick, the prompts, and what the first and second clicks picked. The editor window
// fills it and hands it to the editing canvas's operation for the command.

#include <cstdint>
#include <memory>

#include "core/virtarray.h"
#include "drawing/editedmolecule.h"
#include "platform/graphics/geometry.h"
#include "platform/rtl/classes.h"

class TSelection : public TObject {
 public:
  // Entries of the work list ListA.
  static constexpr uint32_t ListSize = 2000;

  TSelection();
  ~TSelection() override;
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;

  // Takes over every field of Selection, the template molecule as a copy of its own.
  void Copy(const TSelection& Selection);

  uint16_t CommandNo = 0;
  uint16_t CHA1 = 0;  // atom of the first click (0: none)
  uint16_t CHB1 = 0;  // bond of the first click
  uint16_t CHA2 = 0;  // atom of the second click; a template's anchor atom
  uint16_t CHB2 = 0;  // bond of the second click; a template's anchor bond
  uint16_t CHC1 = 0;  // bracket of the first click
  uint16_t CHC2 = 0;  // bracket of a second click
  TPoint CurPos1{};
  TPoint CurPos2{};
  bool IsS1 = false;  // Shift held at the first click
  bool IsC1 = false;  // Ctrl held at the first click
  bool IsS2 = false;
  bool IsC2 = false;
  uint8_t MouseButton1 = 0;  // 1 left, 2 any other
  uint8_t MouseButton2 = 0;
  // The command's parameter: element, bond type, special code, ring size or valence.
  uint16_t TransferNumber = 0;
  // Work list; the group commands keep the group's atoms in it, ended by a 0 entry.
  std::unique_ptr<TListar> ListA;
  bool SecondRequired = false;
  AnsiString CM1;  // the caption's first part
  AnsiString CM2;  // the caption's second part
  AnsiString CM3;  // prompt for the first click
  bool IsAtomSelection = false;
  bool IsBondSelection = false;
  bool IsBracketSelection = false;
  // The template molecule of template commands.
  std::unique_ptr<TEditedMolecule> TempMol;
  AnsiString CM4;  // CM1 shown during the second click
  AnsiString CM5;  // CM2 shown during the second click
  AnsiString CM6;  // prompt for the second click
  bool SecondAtomSelection = false;
  bool SecondBondSelection = false;
  bool FirstDone = false;
  bool IsEmptySelection = false;
  bool SecondEmptySelection = false;
  bool FirstButtonsEquivalent = false;
  bool SecondButtonsEquivalent = false;
  bool SecondBracketSelection = false;
};
