#pragma once
// "Picture editor": shows a picture, loads another from a file or clears it. The caller fills
// Image with a copy of the picture, shows the dialog modally and, after OK, takes Image's picture.

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"

class TFormPictureEdit : public TForm {
 public:
  explicit TFormPictureEdit(TComponent* AOwner);

  TImage* Image;
  TButton* ButtonLoad;
  TButton* ButtonClear;
  TButton* ButtonOK;
  TButton* ButtonCancel;

  // The open-picture dialog's file types.
  static const char* const Filter;

  // Asks for a picture file and loads it into the image; a file the picture classes cannot read
  // raises their error and the image keeps its picture.
  void ButtonLoadClick(TObject* Sender);
  void ButtonClearClick(TObject* Sender);
};
