#pragma once
// "Records with identical data": asked by the interactive comparison of two databases (or of one
// with itself) for each identical pair. The source and destination records stand side by side with
// their structures, gross formulae and compared values; the user sets a hit, sets hits from now on
// without asking, ignores the pair, or stops the comparison (the cancel result).

#include <cstdint>

#include "editor/ui/bfwin.h"
#include "editor/ui/structw.h"
#include "platform/gui/bevel.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TDrawMolecule;

class TFinishCompare : public TForm {
 public:
  // SourceName and DestinationName follow the group captions (the caller passes the database name,
  // a blank and the record's physical number in square brackets). The field row is hidden when all
  // four field texts are empty; CheckBoth is offered only when IsIdentical (one database).
  TFinishCompare(TComponent* AOwner, TDrawMolecule* SourceMol, TDrawMolecule* DestinationMol,
                 const AnsiString& SourceName, const AnsiString& DestinationName,
                 const AnsiString& SourceFieldName, const AnsiString& DestinationFieldName,
                 const AnsiString& SourceFieldValue, const AnsiString& DestinationFieldValue,
                 bool IsIdentical);

  static constexpr int32_t DialogHelpContext = 20;
  int32_t HelpContext() const { return DialogHelpContext; }

  // 0 ignore the pair, 1 set its hits, 2 set hits for it and every later pair without asking.
  int32_t SetHit() const { return FSetHit; }

  TPanel* Panel1;
  TBevel* Bevel1;
  TStructureWindow *StructureSource, *StructureDestination;
  TGroupBox *GroupSource, *GroupDestination;
  TLabel *Label1, *Label2;
  TFormulaDrawWindow *FormulaSource, *FormulaDestination;
  TLabel *LabelSourceFieldName, *LabelDestinationFieldName;
  TLabel *LabelSourceFieldValue, *LabelDestinationFieldValue;
  TPanel* Panel2;
  TBitBtn *BitSetHit, *BitAuto, *BitOK, *BitCancel, *BitHelp;
  TCheckBox* CheckBoth;

  void Panel1Resize(TObject* Sender);
  void BitSetHitClick(TObject* Sender);
  void BitAutoClick(TObject* Sender);

 private:
  void CreateControls();
  TGroupBox* MakeSide(const AnsiString& Caption, TStructureWindow*& Structure,
                      const AnsiString& StructureHint, TLabel*& FormulaLabel, TFormulaDrawWindow*& Formula,
                      const AnsiString& FormulaHint, TLabel*& FieldName, const AnsiString& NameHint,
                      TLabel*& FieldValue, const AnsiString& ValueHint);

  int32_t FSetHit = 0;
};
