#pragma once
// The print form designer "Print form editing": the printed fields of one print form as boxes on
// a design surface, drawn with the mouse and moved and sized with a stretch handle, with the page
// settings beside them and a preview of the page that shows where the fields will print.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/ui/stretchhandle.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"
#include "printing/printform.h"
#include "printing/ui/discardquestions.h"
#include "printing/ui/fielduses.h"
#include "printing/ui/pagesettings.h"

class TFullDBContent;
class TSingleBase;

// True when a form of that name exists already.
using TCheckNameExist = std::function<bool(const AnsiString& Name)>;

// One field box: the item it shows, placed at the item's X, Y, W and H.
class TPrintDataGroupBox : public TGroupBox {
 public:
  using TGroupBox::TGroupBox;
  TSinglePrintForm FormRec;
};

class TPrintForm : public TForm {
 public:
  static constexpr int32_t GridStep = 8;
  static constexpr int32_t MinBoxSize = 24;

  // Raises EFormContent (4394) without a field list. CheckNameExist may be empty (an existing
  // form is edited).
  TPrintForm(TComponent* AOwner, const TFullDBContent* DBContent, TPrintFormDescription* Descr,
             TCheckNameExist CheckNameExist);

  bool IsModified() const { return FIsModified; }
  float PaperSizeX() const { return FPaperSizeX; }
  float PaperSizeY() const { return FPaperSizeY; }
  // The field boxes in the window's component order.
  const std::vector<TPrintDataGroupBox*>& Boxes() const { return FBoxes; }
  TPrintDataGroupBox* SelectedBox() const;
  // How many boxes show the entry of ComboFields at that index.
  int32_t UseCount(int32_t index) const { return FUses->Uses(index); }
  // The rubber band while a new box is drawn (design surface coordinates).
  bool DrawingBox() const { return Dragging; }
  TRect RubberBand() const;
  // The silver area of a cell of the page preview where the assigned boxes print, in the
  // preview's pixels; empty when nothing is assigned.
  TRect PreviewPrintArea(int32_t Column, int32_t Row) const;

  TPanel* PanelLeft;
  TEdit* EditFormName;
  TComboBox* ComboControls;
  TPaintBox* PaintExample;
  TGroupBox *GroupMultiple, *GroupMargins, *GroupOrder, *GroupSelected;
  TPanel* PanelOrientation;
  TRxSpinEdit *SpinNColumns, *SpinNRows;
  TRxSpinEdit *SpinMarginLeft, *SpinMarginTop, *SpinMarginRight, *SpinMarginBottom, *SpinHDistance,
      *SpinVDistance;
  TCheckBox *CheckHasHeader, *CheckHasBorder, *CheckPageNumbers, *CheckDateTime;
  TRadioButton *RadioPortrait, *RadioLandscape, *RadioRow, *RadioColumn;
  TLabel* LabelType;
  TComboBox* ComboFields;
  TEdit *EditLeft, *EditTop, *EditWidth, *EditHeight;
  TBitBtn *BitOptions, *BitOK, *BitCancel, *BitHelp;
  TStretchHandle* StretchHandle1;
  TScrollBox* ScrollForm;
  TPaintBox* PaintBox1;
  TTimer* Timer1;

  // What the user's actions do (the controls' events call these).
  void PaintBox1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void PaintBox1MouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void PaintBox1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void SelectBox(TPrintDataGroupBox* Box);
  void ComboFieldsChange(TObject* Sender);
  void DeleteSelectedBox();
  void BitOptionsClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);

 private:
  void BuildControls();
  void BuildPageSettings();
  void BuildSelection();
  void FillFromDescription();
  TPrintDataGroupBox* AddBox(const TSinglePrintForm& Rec, const AnsiString& Caption);
  void ReleaseBoxField(TPrintDataGroupBox* Box);
  void ShowFieldType();
  void ShowBoxPlace(int32_t L, int32_t T, int32_t W, int32_t H);
  void EditPlaceExit(TEdit* Edit);
  void ReadPaperSize();
  // The page settings and the boxes written into a form (boxes without a field left out).
  void FillDescription(TPrintFormDescription& D) const;
  // False when the name check stopped it.
  bool ApplyToDescription(bool FromOK);
  bool NeedsHeader() const;
  void PageSettingChanged();
  void HeaderCheckClick();
  void Timer1Timer();
  void PaintBox1Paint();
  void PaintExamplePaint();
  void FormCloseQuery(bool& CanClose);
  void Modified() { FIsModified = true; }

  int32_t FControlCount = 0;
  bool Dragging = false;
  TPoint DragStartPoint, DragFinalPoint;
  const TFullDBContent* FDBContent;
  TPrintFormDescription* FDescr;
  float FPaperSizeX = 0, FPaperSizeY = 0;
  bool FTestMove = false;
  bool FHasHeader = false;
  int32_t FTimerCount = 0;
  bool FIsModified = false;
  TCheckNameExist FCheckNameExist;

  std::unique_ptr<TFieldUses> FUses;
  TPageSettingControls FPage;
  std::vector<TPrintDataGroupBox*> FBoxes;
  TDiscardQuestions FDiscard;
};
