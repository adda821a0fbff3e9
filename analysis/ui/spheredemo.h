#pragma once
// "Spherical enviroment": steps through the records (fragments) of a code file and shows each
// fragment with its centre atom marked and the statistics of its values, with the file's maximal
// sphere and flags; the file's description can be changed and is saved on OK.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"

class TSpheresCodes;
class TStructureWindow;

class TFormSphereDemo : public TForm {
 public:
  // ACodes stays the caller's. A file without records closes the dialog as soon as it opens.
  TFormSphereDemo(TComponent* AOwner, TSpheresCodes* ACodes);

  TLabel* LabelFragmentNo;
  TRxSpinEdit* rxFragmentNo;
  TLabel* LabelDescription;
  TEdit* EditDescription;
  TStructureWindow* Structure;
  TLabel* LabelCanNotShow;
  TLabel* LabelSphereCaption;
  TLabel* LabelSphereSize;
  TLabel* LabelObservationsCaption;
  TLabel* LabelNoObservations;
  TLabel* LabelAverageCaption;
  TLabel* LabelAverageValue;
  TLabel* LabelMinimalCaption;
  TLabel* LabelMinimalValue;
  TLabel* LabelMaximalCaption;
  TLabel* LabelMaximalValue;
  TLabel* LabelDispersionCaption;
  TLabel* LabelDispersion;
  TLabel* LabelFlagsCaption;
  TLabel* StaticFlags;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  void rxFragmentNoChange(TObject* Sender);
  void EditDescriptionChange(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void StructurePaint(TObject* Sender, TCanvas* Canvas);
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
  void FormResize(TObject* Sender);
  // The centre atom of the shown fragment (0: none) and the box drawn around it; false when none
  // is drawn.
  uint16_t StrLabel() const { return FStrLabel; }
  bool CentreMark(TRect& Box) const;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  TSpheresCodes* FCodes;
  uint16_t FStrLabel = 0;
};

// Shows the dialog modally over the code file; on OK its description is saved into the file. True
// when it was saved; a file that cannot be written says so.
bool ShowSphereDemo(int32_t HelpContext, TSpheresCodes* Codes);
