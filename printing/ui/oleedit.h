#pragma once
// "OLE object editor": the place of an embedded object. Embedded objects are kept as bytes and
// never shown or run on this platform, so the dialog only says whether an object is stored; OK
// and Cancel both leave the stored bytes as they are, and there is no object to create.

#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/olecontainer.h"
#include "platform/gui/stdctrls.h"

class TFormOLEEdit : public TForm {
 public:
  explicit TFormOLEEdit(TComponent* AOwner);

  TOleContainer* OleContainer;
  TLabel* LabelObject;
  TPanel* Panel;
  TButton* ButtonOK;
  TButton* ButtonCancel;

  // Takes the stored object's bytes (empty: none) and says what is stored.
  void LoadOLEObject(const AnsiString& stream);
  // The stored bytes, unchanged.
  const AnsiString& SaveOLEObject() const { return FStream; }

 private:
  AnsiString FStream;
};
