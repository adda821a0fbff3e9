#pragma once
// "Results of properties prediction": the predicted value of every atom (or atom group) of a
// structure that a code file knows, one row each; a row's atoms are highlighted in the structure
// below the list, a click on an atom selects its row, and the results print through the preview.

#include <cstdint>
#include <memory>

#include "core/ui/headlist.h"
#include "core/virtarray.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"

class TQueryHighlightStructure;
class TSimpleMolecule;
class TStructureWindow;

class TFormPredictShow : public TForm {
 public:
  // Runs the prediction of AFileName's code file on AMol. IsClosed comes back true when nothing
  // could be predicted: the window has said so and closes itself; the caller does not show it.
  TFormPredictShow(TComponent* AOwner, const TSimpleMolecule* AMol, const AnsiString& AFileName,
                   bool& IsClosed);
  ~TFormPredictShow() override;

  THeaderListbox* HeaderPredicted;
  TBitBtn* BitClose;
  TBitBtn* BitPrint;
  TBitBtn* BitHelp;

  // The structure shown; nullptr when the program has no highlighting structure control.
  TStructureWindow* Structure() const;
  // Its highlighted atoms.
  const TListar* Highlighted() const;
  uint8_t NumberOfPredictedAtoms() const { return FNumberOfPredictedAtoms; }
  const AnsiString& TextDescription() const { return FTextDescription; }

  void HeaderPredictedClick(TObject* Sender);
  void BitPrintClick(TObject* Sender);
  void StructureAtomSelected(uint16_t SelectedAtom);
  // Page PageNo of the printout (1-based), owned by the caller; nullptr when it cannot be drawn.
  TMetafile* PredictionPage(int32_t PageNo, HDC RefDC);
  // The pages the printout of Rows rows takes.
  static int32_t PageCount(int32_t Rows);

 protected:
  void WndProc(TMessage& Message) override;

 private:
  std::unique_ptr<TQueryHighlightStructure> FStructure;
  AnsiString FFileName;
  AnsiString FTextDescription;
  std::unique_ptr<TListar> FAtomList;
  uint8_t FNumberOfPredictedAtoms = 0;
};
