#pragma once
// "Select structures for import": lists every record of an SD file by name in a check list (all
// checked), shows the structure of the selected one and hands back which records stay checked.

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/stringlist.h"

class TInt32List;

class TFormSelectRecords : public TForm {
 public:
  explicit TFormSelectRecords(TComponent* AOwner);
  ~TFormSelectRecords() override;

  TCheckListBox* CheckListSelected;
  TBitBtn* BitSelectAll;
  TBitBtn* BitBtn2;
  TStructureWindow* StructureWindow;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // Reads every record of the file and fills the list; called once, before the dialog shows.
  void setSDFile(const AnsiString& filename);
  // 1 for each checked item and 0 for each other, in list order.
  void readData(TInt32List& dataList) const;
  void CheckListSelectedClick();
  // Checks every item for BitSelectAll, unchecks every item otherwise.
  void BitSelectAllClick(TObject* Sender);

  int32_t RecordCount() const { return fSDFStructureList.Count(); }
  const AnsiString& RecordName(int32_t k) const { return fSDFStructureList.Strings(k); }
  // The record's molecule; nullptr when its molfile could not be read.
  const TSimpleMolecule* RecordMolecule(int32_t k) const {
    return FMolecules.at(static_cast<size_t>(k)).get();
  }

 private:
  TStringList fSDFStructureList;
  std::vector<std::unique_ptr<TSimpleMolecule>> FMolecules;
};
