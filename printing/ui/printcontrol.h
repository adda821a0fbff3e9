#pragma once
// The print options of one item of a print form or print table: font, frame, field name,
// alignments, number style, the display of atom-assigned data, the diagram type of numeric arrays
// with its display options, and the drawing options of structures with a live preview of a sample
// structure.

#include <cstdint>
#include <memory>

#include "drawing/drawmolecule.h"
#include "editor/ui/nmfont.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"
#include "printing/printform.h"

class TSingleBase;

// The sample structure of the preview: "teststr." with the structure-template extension beside
// the program, unless another file was set (tests).
AnsiString PrintSampleStructureFile();
void SetPrintSampleStructureFile(const AnsiString& FileName);

class TFormPrintControl : public TForm {
 public:
  // ABase nil: the record-number item. The box (inches on the page) only sizes the structure preview.
  TFormPrintControl(TComponent* AOwner, const TSinglePrintForm& AForm, const TSingleBase* ABase, bool IsTable,
                    float ALeft, float ATop, float ARight, float ABottom);
  ~TFormPrintControl() override;

  // The edited item; valid after the dialog closed with mrOk.
  const TSinglePrintForm& PrintForm() const { return FForm; }
  bool IsModified() const { return FIsModified; }
  // The structure preview picture; nil before it was built or without a sample structure.
  const TMetafile* PreviewPicture() const { return MF.get(); }
  bool HasSampleStructure() const { return FDMol != nullptr; }

  TPageControl* PageControl1;
  TTabSheet *TabFont, *TabEffects, *TabDiagram, *TabStructure;
  TNonModalFontDialog* FontSelection;
  TCheckBox *CheckBorder, *CheckFieldName, *CheckTransparent;
  TRadioGroup *RadioDataAlignment, *RadioFieldAlignment, *RadioAtomAssign;
  TLabel* LabelRealStyle;
  TComboBox* ComboRealStyle;
  TGroupBox* GroupPicture;
  TComboBox* ComboPicture;
  TImage* Image1;
  TCheckBox *CheckScale, *CheckAxes;
  TGroupBox* GroupHisto;
  TSpinEdit* SpinHistoStep;
  TRadioGroup* RadioSpline;
  TGroupBox* GroupContours;
  TCheckBox* CheckContours;
  TRadioButton *RadioGauss, *RadioLorentz;
  TCheckBox* CheckLabels;
  TPaintBox* PaintBox1;
  TRxSpinEdit *SpinLineWidth, *SpinAngle, *SpinAmplitude, *SpinAcyclic, *SpinCyclic, *SpinTriple;
  TCheckBox* CheckScaleFont;
  TRadioGroup *RadioAcyclic, *RadioCyclic, *RadioTriple;
  TBitBtn *BitOK, *BitCancel, *BitHelp;

  void BitOKClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);
  void ComboPictureChange(TObject* Sender);

 protected:
  void DoShow() override;

 private:
  void BuildControls();
  void BuildEffectsPage();
  void BuildDiagramPage();
  void BuildStructurePage();
  void LoadSampleStructure();
  void FillControls();
  void FillPictureTypes();
  int32_t SelectedStyle() const;
  void ApplyPictureRules();
  void UpdateFieldAlignment();
  void BuildPreview();
  void PaintBox1Paint(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void Modified() { FIsModified = true; }
  void StructureChanged();

  TSinglePrintForm FForm;
  bool FIsModified = false;
  // The Cancel button asked (or needed not ask) and the answer was to close.
  bool FCanClose = false;
  bool FIsTable;
  float FXLeft, FXRight, FYBottom, FYTop;
  std::unique_ptr<TDrawMolecule> FDMol;
  std::unique_ptr<TMetafile> MF;
  const TSingleBase* FBase;
  bool FFirstRun = true;
  bool FFilling = false;
};
