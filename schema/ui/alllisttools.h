#pragma once
// "Tools for lists": every loaded list with its type and content, where the user creates, edits,
// converts and deletes lists.

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "schema/listmaintain.h"

class TAllListTools : public TForm {
 public:
  TAllListTools(TComponent* AOwner, TListMaintain* LData);

  TLabel* LabelLists;
  TListBox* ListLists;
  TLabel* LabelContent;
  TListBox* ListContent;
  TButton* ButtonAppend;
  TButton* ButtonEdit;
  TButton* ButtonDelete;
  TRadioGroup* RadioConvert;
  TButton* ButtonConvert;
  TBitBtn* BitClose;
  TBitBtn* BitHelp;

  // The list of the selected entry, or null.
  TListMain* SelectedList() const;

  void FormShow(TObject* Sender);
  void FirstShow(int32_t PixelsPerInch);
  void ListListsClick(TObject* Sender);
  void ButtonAppendClick(TObject* Sender);
  void ButtonEditClick(TObject* Sender);
  void ButtonConvertClick(TObject* Sender);
  void ButtonDeleteClick(TObject* Sender);

 private:
  static AnsiString EntryText(const TListMain& list);

  TListMaintain* FListData;
  bool FFirstRun = true;
};
