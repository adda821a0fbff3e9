#pragma once
// "Template dialog": shows one template structure (a predefined ring system, a structure file, the
// editor's own molecule, a text template) and returns the atom or bond of it that the user
// clicked, at which the editor attaches the template. The modal result is OK after a pick.

#include <cstdint>

#include "editor/ui/fmpomek.h"
#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"

class TTemplateDialog : public TMDIChildForm {
 public:
  explicit TTemplateDialog(TComponent* AOwner);

  // The caption, and the second line of the editor's status.
  AnsiString Title() const { return Caption(); }
  void SetTitle(const AnsiString& value);

  // Loads a structure file (FilterIndex: the load number of its format; without a name the open
  // dialog asks); the title becomes the molecule's name. True when the molecule has atoms.
  bool FillFromFile(const AnsiString& FileName, int32_t FilterIndex);
  // Record TemplateNo of a template file (molecule records one after another). False when the
  // file cannot be opened, holds fewer records or the record has no atoms.
  bool FillFromPredefined(int32_t TemplateNo, const AnsiString& FileName);
  void FillFromMolecule(TSimpleMolecule* FMolecule);
  // Record TemplateNo of FileName with the attachment of the short ring button TagNo (1 cyclobutane,
  // 2 cyclopentane, 3 cyclohexane, 4 benzene, in record 1 of "POMEK.TPL") in AN and BN, which
  // also become the selection. The editor uses it without showing the dialog.
  void FillFromTemplates(int32_t TemplateNo, int32_t TagNo, const AnsiString& FileName, int32_t& AN,
                         int32_t& BN);
  // A text template file (".ttp"): the structure with its text lines.
  void FillFromTextNameFile(const AnsiString& FileName);

  // The picked atom and bond, 0 for none.
  uint16_t SelectedAtom() const { return FSelectedAtom; }
  uint16_t SelectedBond() const { return FSelectedBond; }
  // The molecule shown.
  TEditedMolecule* Molecule() const { return StructureWindow1->Molecule(); }

  TStructureWindow* StructureWindow1;
  TPanel* Panel1;
  TCheckBox* CheckChild;
  TBitBtn* BitBtn1;
  // No caller sets it.
  TNotifyEvent FTemplateNotify;

 private:
  bool ReadPredefined(int32_t TemplateNo, const AnsiString& FileName);
  void LayoutPanel();

  uint16_t FSelectedAtom = 0;
  uint16_t FSelectedBond = 0;
};
