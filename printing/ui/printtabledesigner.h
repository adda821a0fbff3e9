#pragma once
// The print table designer "Print table editing": the columns of a print table as the sections of
// a heading row, appended, assigned to fields, reordered by dragging a heading onto another and
// sized by dragging the headings' borders, with the page settings beside an example page.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/ui/colb.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/rxspin.h"
#include "platform/gui/stdctrls.h"
#include "printing/printform.h"
#include "printing/ui/discardquestions.h"
#include "printing/ui/fielduses.h"
#include "printing/ui/pagesettings.h"
#include "printing/ui/printformdesigner.h"

// The heading row of the columns: away from the section borders the pointer shows the drag
// cursor, near them the header's own border dragging applies.
class TColumnHeader : public TFocusHeader {
 public:
  static constexpr int32_t BorderZone = 8;
  using TFocusHeader::TFocusHeader;
  // Whether X is more than BorderZone pixels away from the right edge of every section.
  bool AwayFromBorders(int32_t X);
  // The section whose edges enclose X, with Y within the heading; else nullptr.
  THeaderSection* SectionAt(int32_t X, int32_t Y);
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
};

// The example page's geometry in inches, from the dialog's settings.
struct TTableExampleLayout {
  double Left = 0, Right = 0, Top = 0, Bottom = 0, Gap = 0;
  int32_t Blocks = 1, Rows = 1;
  bool HasHeader = false;
  double TableTop = 0;  // below the header band when there is one
  double BlockWidth = 0;
  double HeadingHeight = 0;  // the heading row
  double RowStep = 0;
  // The left edge of block c (from 1).
  double BlockLeft(int32_t c) const { return c * Gap + Left + (c - 1) * BlockWidth; }
};

class TPrintTableForm : public TForm {
 public:
  // Raises EFormContent (4394) without a field list. Descr nullptr: a default table of its own.
  // CheckNameExist is empty when an existing table is edited.
  TPrintTableForm(TComponent* AOwner, const TFullDBContent* DBContent, TPrintFormDescription* Descr,
                  TCheckNameExist CheckNameExist);
  ~TPrintTableForm() override;

  bool IsModified() const { return FIsModified; }
  float PaperSizeX() const { return FPaperSizeX; }
  float PaperSizeY() const { return FPaperSizeY; }
  // The working copy of the columns, in the order of the heading's sections.
  const std::vector<TSinglePrintForm>& Columns() const { return FormRec; }
  const TFieldUses& FieldUses() const { return *FUses; }
  THeaderSection* DraggingSection() const { return FDraggingSection; }
  // The example page as the settings lay it out now.
  TTableExampleLayout ExampleLayout();

  TEdit* EditFormName;
  TRxSpinEdit *SpinNRows, *SpinNColumns;
  TRxSpinEdit *SpinMarginLeft, *SpinMarginTop, *SpinMarginRight, *SpinMarginBottom, *SpinHDistance;
  TRadioButton *RadioPortrait, *RadioLandscape, *RadioRow, *RadioColumn;
  TBitBtn *BitAppend, *BitOptions, *BitDelete, *BitOK, *BitCancel;
  TComboBox* ComboFields;
  TLabel* LabelType;
  TGroupBox *GroupMargins, *GroupSelected, *GroupOrder;
  TCheckBox *CheckHasHeader, *CheckHasBorder, *CheckPageNumbers, *CheckDateTime;
  TScrollBox* ScrollHeader;
  TColumnHeader* FieldList;
  TPanel *PanelBottom, *PanelSettings;
  TPaintBox* PaintExample;
  TPaintBox* PaintOrder;

  // What the user's actions do (the controls' events call these).
  void FieldListSectionClick(THeaderSection* Section);
  void ComboFieldsChange();
  void BitAppendClick();
  void BitDeleteClick();
  void BitOptionsClick();
  void BitOKClick();
  void BitCancelClick();

 private:
  void BuildControls();
  void BuildSettings();
  void BuildSelection();
  void FillFromDescription();
  void ShowColumnField(int32_t Entry);
  // The section text of a column on that field-box entry.
  AnsiString ColumnText(int32_t Entry) const;
  void FitFieldList();
  void SelectColumn(int32_t Index);
  void FieldListMouseDown(TMouseButton Button, int32_t X, int32_t Y);
  void FieldListMouseMove(TShiftState Shift, int32_t X, int32_t Y);
  void FieldListDragOver(TObject* Source, int32_t X, int32_t Y, bool& Accept);
  void FieldListDragDrop(int32_t X, int32_t Y);
  void FieldListEndDrag();
  void ReadPaperSize();
  bool NeedsHeader() const;
  void HeaderCheckClick();
  // The two name checks of OK; false (after the message) when one fails.
  bool NameAccepted(bool Log);
  // The dialog's name, settings and these columns (with their headings' widths) written into D.
  void WriteTable(TPrintFormDescription& D, const std::vector<TSinglePrintForm>& Columns) const;
  void PaintExamplePaint();
  void PaintOrderPaint();
  void FormCloseQuery(bool& CanClose);
  void Modified() { FIsModified = true; }

  const TFullDBContent* FDBContent;
  std::unique_ptr<TPrintFormDescription> FOwnDescr;
  TPrintFormDescription* FDescr;
  float FPaperSizeX = 0, FPaperSizeY = 0;
  bool FHasHeader = false;
  bool FIsModified = false;
  std::vector<TSinglePrintForm> FormRec;
  THeaderSection* FDraggingSection = nullptr;
  TCheckNameExist FCheckNameExist;
  std::unique_ptr<TFieldUses> FUses;
  TPageSettingControls FPage;
  // A press on a heading that becomes a drag once the pointer passes the drag threshold.
  bool FPressPending = false;
  TPoint FPressPos;
  TDiscardQuestions FDiscard;
};
