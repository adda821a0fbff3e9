#pragma once
// The editor of simple and measure-unit lists: a grid of numbered names (with the factors A and B
// of measure units) where the user appends, deletes, undeletes, sorts, searches and picks an item.
// OK stores the grid into the list's names and factor arrays.

#include <cstdint>

#include "core/ui/sgsel.h"
#include "core/virtarray.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"

class TFormList : public TForm {
 public:
  // Items is edited in place; AData and BData are the factor arrays of a measure-unit list, or
  // null.
  TFormList(TComponent* AOwner, TStringList* Items, TFloatListar* AData, TFloatListar* BData);

  TModifiedStringGrid* StringGridList;
  TLabel* LabelLine;
  TEdit* EditLine;
  TGroupBox* GroupSearch;
  TLabel* LabelSubstring;
  TEdit* EditSubstring;
  TCheckBox* CheckCase;
  TCheckBox* CheckWord;
  TButton* ButtonSearch;
  TButton* ButtonAppend;
  TButton* ButtonDelete;
  TButton* ButtonUndelete;
  TCheckBox* CheckSort;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;
  TBitBtn* BitHelp;

  // Fills the grid from the names (IDs as objects) and factors and sets FMaxID.
  void FillGrid(const TStringList& LData, const TFloatListar* AData, const TFloatListar* BData);
  // The 1-based grid row of an ID, or the undefined integer.
  int32_t SelectionFromID(int32_t ID) const;
  // The ID of the current row.
  int32_t CurrentID() const;
  bool Changed() const { return StringGridList->Modified(); }

  void FormShow(TObject* Sender);
  // The first showing's set-up; at a resolution other than 96 pixels per inch the dialog is sized
  // to its controls.
  void FirstShow(int32_t PixelsPerInch);
  void EditLineChange(TObject* Sender);
  void EditSubstringChange(TObject* Sender);
  void ButtonSearchClick(TObject* Sender);
  void ButtonAppendClick(TObject* Sender);
  void ButtonDeleteClick(TObject* Sender);
  void ButtonUndeleteClick(TObject* Sender);
  void CheckSortClick(TObject* Sender);
  void BitOKClick(TObject* Sender);
  void BitCancelClick(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);

 private:
  bool HasFactors() const { return FAValue != nullptr; }
  int32_t NumberWidth() const;
  AnsiString RowNumber(int32_t number) const;
  void AddRow(int32_t ID, const TStringList& cells);
  void UpdateButtons();

  TStringList* FItems;
  TFloatListar* FAValue;
  TFloatListar* FBValue;
  TStringList FUndoList;
  bool FHasUndo = false;
  int32_t FRDeleted = 0;
  int32_t FMaxID = 0;
  bool FCanClose = true;
  bool FFirstRun = true;
};

// Shows the editor for the names Items (IDs as objects) with ItemID chosen. AData and BData are
// a measure-unit list's factor arrays, or null. True after OK: ItemID is then the chosen row's ID
// and Changed whether the grid was changed (Items and the arrays then hold the new content).
// False, with Changed false, after Cancel or when the arrays hold fewer cells than there are names.
// OnSaveList is kept for the caller's sake and never called.
bool ExecuteListDialog(TComponent* AOwner, const AnsiString& ListName, TStringList& Items,
                       TNotifyEvent OnSaveList, int32_t& ItemID, bool& Changed, TFloatListar* BData,
                       TFloatListar* AData);

// The program's help file, whose contexts the list dialogs name.
void ShowListHelp(uint32_t Context);
