#pragma once
// The draggable 16 × 16 thumbnail of a spectrum, a structure or a picture: it shows the kind's
// picture, the data themselves in a 100 × 100 hint while the mouse rests on it, and offers a menu
// to delete it or to convert a spectrum into another kind.

#include <memory>

#include "editor/ui/ghint.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"

class TPaintData : public TPaintBox {
 public:
  explicit TPaintData(TComponent* AOwner);
  ~TPaintData() override;

  // The held object: a spectrum of any kind, a TStructureIcon or a TPictureIcon; nullptr when empty.
  TObject* Data() const { return FData.get(); }
  // Holds a copy of a spectrum, structure icon or picture icon (anything else empties the
  // thumbnail); the caller keeps what it passed.
  void SetData(const TObject* value);
  // What the data are, and where they came from: the tooltip shows both.
  const AnsiString& DataType() const { return FDataType; }
  void SetDataType(const AnsiString& value) { FDataType = value; }
  const AnsiString& FileName() const { return FFileName; }
  void SetFileName(const AnsiString& value);
  // Asks the owner to delete this thumbnail (Sender the thumbnail) or all of them (Sender nil).
  TNotifyEvent OnDelete;

  // The hint window while the mouse is over the thumbnail, else nullptr.
  TGraphHintWindow* DataHint() const { return FDataHint; }

  // Draws the held object whole on the canvas of the hint window.
  virtual void PaintHint(TObject* Sender, TCanvas* Canvas);

  void MouseEnter() override;
  void MouseLeave() override;

 private:
  void MenuPopup(TObject* Sender);
  void MenuClick(TObject* Sender);
  void AddItem(TMenuItem* parent, const AnsiString& caption, intptr_t tag);
  void Convert(intptr_t tag);
  void UpdateHint();

  std::unique_ptr<TObject> FData;
  TGraphHintWindow* FDataHint = nullptr;
  AnsiString FDataType;
  AnsiString FFileName;
};
