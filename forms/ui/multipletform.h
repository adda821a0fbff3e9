#pragma once
// "Multiplets edition": edits the NMR multiplet list of one record. The multiplets show as a table,
// beside the record's structure and, when there is one, the spectrum with the multiplets drawn over
// it. The user combines peaks or multiplets, splits multiplets or deletes peaks, adds peaks lost by
// the peak picker by clicking the spectrum, assigns atoms by clicking the structure, changes
// positions, intensities, descriptions and the observed frequency, undoes and redoes up to ten
// steps, and may replace everything by the peaks of another field.

#include <array>
#include <cstdint>
#include <memory>

#include "platform/gui/forms.h"
#include "spectra/graphicmultiplets.h"

class TBitBtn;
class TComboBox;
class TFloatListar;
class TGlobalSpectrumWindow;
class THeaderListbox;
class TLabel;
class TSimpleMolecule;
class TSpeedButton;
class TStrings;
class TStructureWindow;

inline constexpr int32_t MultipletUndoSteps = 10;

inline constexpr const char* StrCancelMultipletChanges = "Data have been modified! Really cancel changes?";
inline constexpr const char* StrSelectSingleMultiplet = "Please select single multiplet to change value";
inline constexpr const char* StrAddLostPeakHint = "Click at spectrum image to add losted peak";
inline constexpr const char* StrReplaceByPeakField =
    "Current data will be losted and replaced with data from %s field. Continue?";

class TFormEditMultiplets : public TForm {
 public:
  explicit TFormEditMultiplets(TComponent* AOwner);
  ~TFormEditMultiplets() override;

  // The editor takes a copy of the list and shows a copy of the structure (an empty one for nil);
  // with points in AX the spline of AX and AY lies under the multiplets, else the spectrum is
  // hidden and the peak controls move to the bottom row.
  void SetData(TMultipletList& AMultipletList, const TSimpleMolecule* AStructure, TFloatListar* AX,
               TFloatListar* AY);
  // Copies the edited list into AMultipletList.
  void GetData(TMultipletList& AMultipletList);
  // Offers the peak fields of APeakList (objects: their positions in the field list) for Read
  // peaks, which then runs AOnReadClick with the editor as sender; the row of ASuggestedPeakField
  // is chosen when there is one.
  void SetZarnCommunication(const TStrings& APeakList, TNotifyEvent AOnReadClick,
                            int32_t ASuggestedPeakField);

  // The list being edited, with the selected IDs.
  TGraphicMultipletList& MultipletList() { return FMultipletList; }
  bool IsModified() const { return FIsModified; }
  bool ButtonPressed() const { return FButtonPressed; }
  // Undo (and redo) state Index, 1 the newest; nil for an empty slot.
  const TMultipletList* UndoState(int32_t Index) const {
    return FUndoList[static_cast<size_t>(Index - 1)].get();
  }
  const TMultipletList* RedoState(int32_t Index) const {
    return FRedoList[static_cast<size_t>(Index - 1)].get();
  }

  THeaderListbox* HeaderMultiplets;
  TStructureWindow* Structure;
  TGlobalSpectrumWindow* Spectrum;
  TSpeedButton* SpeedCombine;
  TSpeedButton* SpeedDelete;
  TSpeedButton* SpeedAdd;
  TSpeedButton* SpeedClearAssignment;
  TSpeedButton* SpeedUndo;
  TSpeedButton* SpeedRedo;
  TSpeedButton* SpeedEditFrequency;
  TLabel* LabelFrequencyCaption;
  TLabel* LabelObservedFrequency;
  TLabel* LabelPeakCaption;
  TComboBox* ComboPeaksField;
  TBitBtn* BitReadPeaks;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // The handlers of the window's controls.
  void ToolButtonClick(TObject* Sender);
  void SpeedUndoClick(TObject* Sender);
  void SpeedRedoClick(TObject* Sender);
  void SpeedEditFrequencyClick(TObject* Sender);
  void BitReadPeaksClick(TObject* Sender);
  void HeaderMultipletsClick(TObject* Sender);
  // Value editing: Column 0 the position, 1 the intensity, 2 the description.
  void HeaderSectionClick(int32_t Column);
  void SpectrumMouseDown(TMouseButton Button, TShiftState Shift);
  void StructureSelection(uint16_t SelectedAtom);
  void FormResize();

  // The table again from the list's visible multiplets, its selection from the list's.
  void RefreshList();
  void UpdateButtons();
  // Colours the atoms of the selected multiplets: yellow for one, red for more.
  void ShowAssignedAtoms();

 private:
  using TMultipletStates = std::array<std::unique_ptr<TMultipletList>, MultipletUndoSteps>;
  // A copy of the edited list becomes the newest state; the oldest of ten goes.
  void PushState(TMultipletStates& States);
  // The edited list takes the newest state, which leaves the list.
  void PopState(TMultipletStates& States);
  void PushUndo();
  void ClearRedo();
  // The ID of a table row.
  int32_t RowID(int32_t Row);
  bool HasSpectrum() const;
  void ShowPeakControls(bool Value);
  // The table selection follows the list's selected IDs.
  void SelectRowsFromList();
  // The list's selection follows the table's.
  void SelectListFromRows();
  // The edited list and both windows after a change of the list.
  void ShowChangedList();
  void FormCloseQuery(bool& CanClose);

  TGraphicMultipletList FMultipletList;
  // The copy of the record's structure that the structure window was given.
  std::unique_ptr<TSimpleMolecule> FStructure;
  float FLastX, FLastY;
  bool FDisplayPeakAddition = false;
  TMultipletStates FUndoList;
  TMultipletStates FRedoList;
  bool FIsModified = false;
  bool FButtonPressed = false;
  TNotifyEvent FOnReadClick;
};
