#pragma once
// "Data field mapping": the fields of a file on the left are connected with the fields of the
// database on the right by dragging lines between the two lists. Equal names are connected at the
// start, a file's structure goes to the first structure field, and only fields of compatible types
// can be connected. Each list item carries its field type number as its object (0 for none, which
// every other type accepts and which accepts every type).

#include <cstdint>

#include "platform/gui/buttons.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TGraphMatch;
class TStringList;

// Whether a file field of type FileType may go into a database field of type BaseType.
bool FieldTypesMatch(int32_t FileType, int32_t BaseType);

class TFormLocalMatching : public TForm {
 public:
  explicit TFormLocalMatching(TComponent* AOwner);

  TLabel* Label1;
  TLabel* Label2;
  TListBox* ListBoxFile;
  TGraphMatch* GraphMatch;
  TListBox* ListBoxBase;
  TBitBtn* BitOK;
  TBitBtn* BitCancel;

  // Fills the lists (upper-cased, the type numbers as objects) and proposes connections; FileName
  // is shown without its folder. Call before showing.
  void SetData(const AnsiString& FileName, const TStringList& FileList, const TStringList& DBList);
  void GraphMatchDragNotify(TObject* Sender, int32_t LeftPoint, bool& CanDrop, int32_t RightPoint);
  // The object of every item i of FileList becomes the right item connected to left item i, -1
  // for none.
  void GetMatching(TStringList& FileList) const;

 private:
  bool Compatible(int32_t Left, int32_t Right) const;
};
