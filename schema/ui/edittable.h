#pragma once
// "Table editing": the name, columns and row count of one table view, shaped on a live preview
// grid: column borders dragged for widths, headers dragged for the order, the splitter below the
// grid dragged for the number of rows; the selected column's field, colour and digits chosen below.

#include <cstdint>
#include <memory>

#include "core/ui/fontcomb.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "schema/dbcontent.h"
#include "schema/tableview.h"

// The preview grid: each data column painted in its colour (kept as the header cell's object).
class TTablePreviewGrid : public TStringGrid {
 public:
  explicit TTablePreviewGrid(TComponent* AOwner) : TStringGrid(AOwner) {}

 protected:
  void DrawCell(int32_t ACol, int32_t ARow, const TRect& ARect, TGridDrawState AState) override;
};

class TFormEditTable : public TForm {
 public:
  // Descr is edited in place (null: a new view of the dialog's own).
  TFormEditTable(TComponent* AOwner, TFullDBContent* DBContent, TTableDescription* Descr);

  TTablePreviewGrid* StringGrid1;
  TSplitter* Splitter1;
  TPanel* PanelControls;
  TLabel* LabelName;
  TEdit* EditName;
  TButton* BitAdd;
  TButton* BitDelete;
  TGroupBox* GroupColumn;
  TLabel* LabelField;
  TComboBox* ComboField;
  TLabel* LabelColor;
  TColorComboBox* ColorCombo;
  TLabel* LabelReal;
  TComboBox* ComboReal;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  TTableDescription* Description() const { return FDescr; }
  // The number of data columns of the grid.
  int32_t DataColumns() const { return FNoColumn ? 0 : StringGrid1->ColCount() - 1; }
  // The data column's colour and real style.
  TColor ColumnColor(int32_t ACol) const;
  int32_t ColumnRealStyle(int32_t ACol) const;

  void BitAddClick(TObject* Sender);
  void BitDeleteClick(TObject* Sender);
  void ComboFieldChange(TObject* Sender);
  void ColorComboChange(TObject* Sender);
  void ComboRealChange(TObject* Sender);
  void Splitter1Moved(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);

 private:
  // Whether a field may be a table column.
  static bool Listable(const TSingleBase& field);
  const TSingleBase* FieldNamed(const AnsiString& name) const;
  bool IsDataColumn(int32_t ACol) const { return ACol >= 1 && ACol <= DataColumns(); }
  void AddColumn(const AnsiString& header, TColor color, int32_t realStyle, int32_t width);
  // The selection rules for a column: its field list, colour, digits and the buttons.
  void ShowColumn(int32_t ACol);
  void FillFieldList(int32_t ACol);
  void UpdateDigits(int32_t ACol);
  void UpdateButtons();
  // Fits the rows to the grid's height (at least two) and numbers them.
  void Rows();

  TFullDBContent* FDBContent;
  TTableDescription* FDescr;
  std::unique_ptr<TTableDescription> FOwnDescr;
  // The grid keeps one blank column while the view has none.
  bool FNoColumn = false;
  bool FShowing = false;
};
