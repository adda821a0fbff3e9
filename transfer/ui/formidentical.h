#pragma once
// "Identical structures": asked by an import when an incoming record's structure is already in the
// database. It sets the incoming record (the source, whose simple values the user may correct in
// the grid) beside one of the database records with that structure (chosen in the combo box) and
// ends with the answer as its modal result (IdenticalAppend … IdenticalSkipAll, or mrCancel to
// stop the import). The caller reads the chosen record with SelectedDestination before it frees
// the dialog.

#include <cstdint>

#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"

class TDBManager;
class TFullEntryContent;
class TInt32List;

class TFormIdentical : public TForm {
 public:
  // ADestList: the physical numbers of the database records with the incoming structure (at least
  // one). ASourceName: the import file's name without folder; ADestinationName: the database's.
  // The caller's LastSourceSelected (the grid row) and LastDestinationSelected (the memo's top
  // line) carry the dialog's place to the next one of the run; they and every object given
  // outlive the dialog.
  TFormIdentical(TComponent* AOwner, TFullEntryContent* ASource, TDBManager* ADestManager,
                 const TInt32List* ADestList, const AnsiString& ASourceName,
                 const AnsiString& ADestinationName, int32_t* LastSourceSelected,
                 int32_t* LastDestinationSelected);
  ~TFormIdentical() override;

  TPanel* Panel1;
  TLabel* LabelSource;
  TLabel* LabelDestination;
  TStringGrid* GridSource;
  TComboBox* ComboSelectDestination;
  TMemo* MemoDestination;
  TPanel* Panel2;
  TStructureWindow* StructureSource;
  TStructureWindow* StructureDestination;
  TPanel* Panel3;
  TBitBtn *BitAppend, *BitOverwrite, *BitSkip, *BitBtn2;
  TBitBtn *BitAppendAll, *BitOverwriteAll, *BitSkipAll, *BitBtn1;

  // The physical number of the database record chosen in the combo box; 0 when none is.
  int32_t SelectedDestination() const;

  void Panel1Resize(TObject* Sender);
  void Panel2Resize(TObject* Sender);
  void GridSourceGetEditText(TObject* Sender, int32_t ACol, int32_t ARow, AnsiString& Value);
  void GridSourceSelectCell(TObject* Sender, int32_t ACol, int32_t ARow, bool& CanSelect);
  void GridSourceSetEditText(TObject* Sender, int32_t ACol, int32_t ARow, const AnsiString& Value);
  void ComboSelectDestinationChange(TObject* Sender);

 private:
  void FillGrid();
  // Keeps the memo's top line for the next dialog, then ends with Result (mrNone: the button's own).
  void ButtonClick(TModalResult Result);

  TFullEntryContent* FSource;
  TDBManager* FDestinationManager;
  AnsiString EditTextStore;
  int32_t* FSourceLastSelected;
  int32_t* FDestinationLastSelected;
  int32_t FDesirableWidth = 0;
};
