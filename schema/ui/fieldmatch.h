#pragma once
// "Match up database fields with imported file ones": before an import the user sees which source
// field goes into which database field, changes it by dragging destinations between the table and
// the list of unassigned fields, and chooses where duplicated and bad records are written.

#include <memory>
#include <vector>

#include "platform/gui/buttons.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "schema/dbcontent.h"

class TBitmap;
class TInt32List;

class TFieldMatch : public TForm {
 public:
  // Null lists raise EBadList. Fills Match automatically (by name alone with ignoreFieldTypes).
  TFieldMatch(TComponent* AOwner, TFullDBContent* Source, TFullDBContent* Destination, TInt32List* Match,
              const AnsiString& SourceName, const AnsiString& DestinationName, const AnsiString& FilterString,
              bool DisplayDoublyOptions, bool ignoreFieldTypes);
  ~TFieldMatch() override;

  // The heading row and the rows of the three fixed fields, whose assignment never changes.
  static constexpr int32_t FixedRowCount = 4;
  static constexpr int32_t ListRowHeight = 19;

  TLabel* LabelSource;
  TLabel* LabelDestination;
  TLabel* LabelAssignment;
  TStringGrid* GridSource;
  TLabel* LabelUnassigned;
  TListBox* ListDestination;
  // The type lines of the selected row's source field, of its destination and of the selected
  // unassigned field: "Type:", the type name and the description below.
  TLabel* LabelSourceTypeCaption;
  TLabel* LabelSourceType;
  TLabel* LabelSourceDescription;
  TLabel* LabelDestinationTypeCaption;
  TLabel* LabelDestinationType;
  TLabel* LabelDestinationDescription;
  TLabel* LabelUnassignedTypeCaption;
  TLabel* LabelUnassignedType;
  TLabel* LabelUnassignedDescription;
  TCheckBox* CheckSaveDuplicates;
  TEdit* EditSaveDuplicates;
  TButton* BitBrowseDuplicates;
  TCheckBox* CheckSaveBad;
  TEdit* EditSaveBad;
  TButton* BitBrowseBad;
  // Never shown: nothing reads the choice, and the log file is never asked for.
  TRadioGroup* RadioDuplicates;
  TCheckBox* CheckLogFile;
  TEdit* EditSaveLogFile;
  TButton* BitBrowseLog;
  TLabel* LabelHint;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;
  TSaveDialog* FileDialog;

  // The source and destination fields of a grid row (null when none).
  TSingleBase* SourceAt(int32_t row) const;
  TSingleBase* DestinationAt(int32_t row) const;
  TSingleBase* EntryField(int32_t entry) const;
  // Whether the selected list entry may go to the row.
  bool CanAssign(int32_t row) const;

  void FormShow(TObject* Sender);
  void FirstShow(int32_t PixelsPerInch);
  void GridSourceSelectCell(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
  void GridSourceDrawCell(TObject* Sender, int32_t ACol, int32_t ARow, const TRect& Rect,
                          TGridDrawState State);
  void GridSourceMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
  void GridSourceMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void GridSourceDblClick(TObject* Sender);
  void GridSourceDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                          bool& Accept);
  void GridSourceDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
  void ListDestinationDrawItem(TWinControl* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State);
  void ListDestinationClick(TObject* Sender);
  void ListDestinationMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                int32_t Y);
  void ListDestinationMouseMove(TObject* Sender, TShiftState Shift, int32_t X, int32_t Y);
  void ListDestinationDblClick(TObject* Sender);
  void ListDestinationDragOver(TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                               bool& Accept);
  void ListDestinationDragDrop(TObject* Sender, TObject* Source, int32_t X, int32_t Y);
  void CheckSaveDuplicatesClick(TObject* Sender);
  void CheckSaveBadClick(TObject* Sender);
  void CheckLogFileClick(TObject* Sender);
  void BrowseClick(TEdit* Edit);
  void BitOKClick(TObject* Sender);
  void BitHelpClick(TObject* Sender);

 private:
  void BuildControls();
  void PlaceFileRows(bool DisplayDoublyOptions);
  // The row takes the selected list entry (after the question when it had a destination).
  void Assign(int32_t row);
  // The row's destination goes back to the list.
  void Unassign(int32_t row);
  bool IsAssignedRow(int32_t row) const;
  void ShowDescriptions(int32_t row);
  void Describe(const TSingleBase* field, TLabel* typeLabel, TLabel* descriptionLabel) const;
  void DrawImage(TCanvas* canvas, const TSingleBase* field, int32_t x, int32_t y, bool question) const;
  void ApplicationHint(TObject* Sender);

  TInt32List* FMatch;
  TFullDBContent* FDestinationStore;
  int32_t FLastRow = -1;
  int32_t FDragRow = -1;
  TNotifyEvent FHintStore;
  bool FFirstRun = true;
  AnsiString FExtension;
  // Image 0 an unassigned destination, 1 to 24 the field types.
  std::vector<std::shared_ptr<TBitmap>> FImages;
};

// Registers the dialog as the field list's ManualFieldMatch (start-up, tests).
void RegisterFieldMatchDialog();
