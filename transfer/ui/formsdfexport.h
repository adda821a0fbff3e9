#pragma once
// "Select fields to export ": the fields and options of an SD export (the fields written, the
// structure comment, the registry-number field of the data headers, the chiral flag field, the
// R/S item, the file of prohibited InChIKeys and the identifier items), with the list of what the
// SD format loses, in black for what changes and in red for what is dropped. A database made for
// web export ("CompoundID", "Supplier_String" and "ChemistData") opens it with its own preset as
// "Export database for WWW". The caller shows it modally and reads the controls after OK.

#include <cstdint>
#include <memory>

#include "platform/gui/buttons.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "transfer/ui/picklist.h"

class TFullDBContent;

// The object of the "    <none>" items of the comment and chiral combos, and of "<Do not use>".
inline constexpr int32_t NoFieldChosen = -2;
inline constexpr int32_t NoRegistryField = -1;
// The colours of the warnings stored as ListBad's item objects.
inline constexpr int32_t WarningBlack = 0, WarningRed = 255;

class TFormSDFExport : public TForm {
 public:
  // DBContent: the database's field list, not owned; it outlives the dialog.
  TFormSDFExport(TComponent* AOwner, const TFullDBContent* DBContent);
  ~TFormSDFExport() override;

  TLabel* LabelFields;
  TPickList* ListExportFields;
  TBitBtn *BitSelectAll, *BitDeselectAll;
  TLabel* LabelComment;
  TComboBox* ComboStructureComment;
  TLabel* LabelID;
  TComboBox* ComboExportID;
  TLabel* LabelChiral;
  TComboBox* ComboChiral;
  TLabel* LabelStereo;
  TEdit* EditStereoFieldName;
  TLabel* LabelFilter;
  TEdit* EditFilter;
  TSpeedButton* SpeedButton1;
  TOpenDialog* OpenFilter;
  TCheckBox *CheckExportInChI, *CheckExportiKey, *CheckExportSimilar;
  TLabel* StaticText1;
  TListBox* ListBad;
  TBitBtn *BitOK, *BitCancel, *BitHelp;

  // The field number of a combo's chosen item: NoFieldChosen for "    <none>", NoRegistryField for
  // "<Do not use>" (and when nothing is chosen).
  static int32_t ChosenField(TComboBox* Combo);

  void FormShow(TObject* Sender);
  void ListBadDrawItem(TWinControl* Control, int32_t Index, const TRect& Rect, TOwnerDrawState State);
  void SpeedButton1Click(TObject* Sender);
  void BitSelectAllClick(TObject* Sender);
  void BitDeselectAllClick(TObject* Sender);

 private:
  void CreateControls();
  void FillFields();
  void AddWarning(const AnsiString& Text, int32_t Colour);
  // The web-export preset: the structure and the named fields, the two key items.
  void PresetWebExport();

  const TFullDBContent* FContent;
  bool FFirstRun = true;
};
