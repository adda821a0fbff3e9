#pragma once
// "Editor Options": the dialog that changes how a structure window draws its molecule (label font,
// colours, hydrogens, stereo marks, double-bond spacing, metafile lines) and the editor's and the
// search's switches. It edits the caller's variables in place through pointers, shows a preview of
// the metafile drawing, and puts everything back on Cancel. OK also stores the display options in
// the settings (section StrDisplay, see strdisplay.h).

#include <array>
#include <memory>

#include "drawing/editedmolecule.h"
#include "editor/ui/bitmapcb.h"
#include "editor/ui/cgsel.h"
#include "editor/ui/graflite.h"
#include "editor/ui/nmfont.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/bevel.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"

using TStructureColorRef = std::array<TColor, 6>;

class TEOptions : public TForm {
 public:
  static constexpr int32_t DialogHelpContext = 31;

  explicit TEOptions(TComponent* AOwner);
  ~TEOptions() override;

  // --- The caller's variables (each setter keeps the pointer, saves the value and loads the
  // control; an option never connected is neither shown nor written) ---
  void SetMolecule(TEditedMolecule* Value);
  void SetReferenceColor(TColor* Value);  // six colours
  void SetIOPT1(TOption1Flags* Value);
  void SetIOPT2(bool* Value);
  void SetIOPT3(TOption3Flags* Value);
  void SetIOPT4(bool* Value);
  void SetIOPT5(TOption5Flags* Value);
  void SetIOPT7(bool* Value);
  void SetIOPT8(bool* Value);
  void SetIOPT9(bool* Value);
  void SetSyntax(bool* Value);
  void SetMTable(bool* Value);
  void SetIOPT10(bool* Value);
  void SetIOPT11(bool* Value);
  void SetIOPT12(TOption12Flags* Value);
  void SetIOPT13(TOption13Flags* Value);
  void SetIOPT15(uint8_t* Value);
  void SetIOPT16(uint8_t* Value);
  void SetFontCheck(bool* Value);
  // Whether Apply may be enabled (it is only on the Font, Colors and View pages).
  void SetApplyEnable(bool Value);
  // The help file the Help button asks for.
  const AnsiString& HelpFile() const { return FHelpFile; }
  void SetHelpFile(const AnsiString& Value) { FHelpFile = Value; }
  // The preview picture; nullptr while the molecule has no atoms.
  const TMetafile* Preview() const { return FMetafile.get(); }

  // --- Handlers ---
  void FormShow(TObject* Sender);
  void MainPageChange(TObject* Sender);
  void ButtonOKClick(TObject* Sender);
  void ButtonApplyClick(TObject* Sender);
  void ButtonCancelClick(TObject* Sender);
  void ButtonHelpClick(TObject* Sender);
  void NonModalFontDialog1Change(TObject* Sender);
  void ColorChange(TObject* Sender);
  void ViewChange(TObject* Sender);
  void EditChange(TObject* Sender);
  void MetafileChange(TObject* Sender);
  void SearchChange(TObject* Sender);
  void LightFontClick(TObject* Sender);
  void LightColorsClick(TObject* Sender);
  void LightViewClick(TObject* Sender);
  void LightEditClick(TObject* Sender);
  void LightMetafileClick(TObject* Sender);
  void LightSearchClick(TObject* Sender);
  void RadioAcyclicClick(TObject* Sender);
  void RadioCyclicClick(TObject* Sender);
  void RadioTripleClick(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);

  // --- Controls ---
  TPageControl* MainPage;
  TTabSheet *TabFont, *TabColors, *TabView, *TabEdit, *TabMetafile, *TabSearch;
  TGraphicLight *LightFont, *LightColors, *LightView, *LightEdit, *LightMetafile, *LightSearch;
  TNonModalFontDialog* NonModalFontDialog1;
  TSelectedColorGrid *ColorForeground, *ColorBackground, *ColorLabel, *ColorRE, *ColorSZ, *ColorEither;
  TBitmapCombo *HydrogenCombo, *DoubleCombo, *StereoCombo;
  TCheckBox *CheckStereoBond, *CheckAtomNumber, *CheckAutoFit, *CheckFontScale, *CheckRunLabel;
  TCheckBox *CheckAtomShift, *CheckFlip, *CheckSyntax, *CheckTable;
  TSpinEdit *SpinBondRatio, *SpinCompass;
  TBevel* BevelCompass;
  TLabel* LabelCompass;
  TRxSpinEdit *SpinAngle, *SpinEither, *SpinWidth, *SpinAcyclic, *SpinCyclic, *SpinTriple;
  TRadioGroup *RadioAcyclic, *RadioCyclic, *RadioTriple;
  TScrollBox* ScrollBox1;
  TPaintBox* PaintBox1;
  TBitmapCombo *ComboCharge, *ComboIsotope, *ComboStereo, *ComboSemipolar;
  TButton *ButtonOK, *ButtonCancel, *ButtonApply, *ButtonHelp;

 protected:
  void DoShow() override;

 private:
  // The Metafile page's distances: the spin, its unit's radio group and the molecule's value.
  struct TDistance {
    TRxSpinEdit* Spin;
    TRadioGroup* Radio;
    float TEditedMolecule::*Field;
    int32_t Unit;  // the unit the spin shows now: 0 inches, 1 per cents
  };
  enum TUnit : int32_t { uInches = 0, uPercents = 1 };

  // Runs Load with notifications off, so that loading controls changes nothing.
  template <class F>
  void Quietly(F&& Load) {
    const bool was = FNotificationEnable;
    FNotificationEnable = false;
    try {
      Load();
    } catch (...) {
      FNotificationEnable = was;
      throw;
    }
    FNotificationEnable = was;
  }
  void BuildControls();
  TTabSheet* AddPage(const AnsiString& Caption, const AnsiString& Hint, int32_t HelpContext,
                     TGraphicLight*& Light, void (TEOptions::*OnLight)(TObject*));
  void MarkChanged(TGraphicLight* Light);
  // A red light goes yellow after its page was put back; other colours stay.
  bool Restore(TGraphicLight* Light);
  void LoadColors(const TColor* Colors);
  void LoadView();
  void LoadEdit();
  void LoadSearch();
  void LoadMetafile();
  // Shows a molecule distance in its spin and radio group with the unit's range.
  void LoadDistance(TDistance& D, float Value);
  void SetDistanceUnit(TDistance& D, int32_t Unit);
  void ConvertDistance(TDistance& D);
  // The molecule's metafile parameters from the spins.
  void TakeMetafile();
  void PutBackMetafile();
  void BuildPreview();
  void ApplyDisplay();
  void RepaintOwner();
  void UpdateApply();
  void WriteSettings();

  bool FFirstRun = true;
  bool FNotificationEnable = false;
  bool FApplyEnable = false;
  TStructureColorRef FTReferenceColor{};
  LOGFONT FTLogFont{};
  TColor* FPReferenceColor = nullptr;
  TOption1Flags* FPIOPT1 = nullptr;
  TOption1Flags FTIOPT1 = hs_On;
  bool *FPIOPT2 = nullptr, *FPIOPT4 = nullptr, *FPIOPT7 = nullptr, *FPIOPT8 = nullptr, *FPIOPT9 = nullptr,
       *FPIOPT10 = nullptr, *FPIOPT11 = nullptr, *FPFontCheck = nullptr, *FPSyntax = nullptr,
       *FPTable = nullptr;
  bool FTIOPT2 = false, FTIOPT4 = false, FTIOPT7 = false, FTIOPT8 = false, FTIOPT9 = false, FTIOPT10 = false,
       FTIOPT11 = false, FTFontCheck = false, FTSyntax = false, FTTable = false;
  uint8_t *FPIOPT15 = nullptr, *FPIOPT16 = nullptr;
  uint8_t FTIOPT15 = 0, FTIOPT16 = 0;
  TOption3Flags* FPIOPT3 = nullptr;
  TOption3Flags FTIOPT3 = st_Color;
  TOption5Flags* FPIOPT5 = nullptr;
  TOption5Flags FTIOPT5 = ls_Normal;
  TOption12Flags* FPIOPT12 = nullptr;
  TOption12Flags FTIOPT12 = ss_Exact;
  TOption13Flags* FPIOPT13 = nullptr;
  TOption13Flags FTIOPT13 = sb_Unique;
  float FLineWidth = 0, FCenterRatio = 0, FCenterRatio1 = 0, FCenterRatio2 = 0, FSAngle = 0, FSoR = 0;
  TEditedMolecule* FMolecule = nullptr;
  std::unique_ptr<TMetafile> FMetafile;
  std::array<TDistance, 3> FDistances{};
  AnsiString FHelpFile;
};

// The dialog while it exists (ChangeOptions frees one still held before it makes a new one).
extern TEOptions* EOptions;
