#pragma once
// The controls that show the fields of a record on a view form. Each is its library control
// under a class of its own, by which the data control tells its controls apart; the edit box
// and the image add the little behaviour a field needs.

#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"

// The message an image sends its parent when it is pressed: the control was entered.
constexpr uint32_t CM_CONTROLENTERED = 0xB01A;

// A one-line text field. A pasted text loses its control characters (tabs, line breaks), so a
// multi-line text arrives as one line.
class TNEdit : public TEdit {
 public:
  explicit TNEdit(TComponent* AOwner);
  // Replaces the selection with the clipboard's text without its control characters; does
  // nothing when the clipboard holds no text or the paste fails.
  void PasteFromClipboard();

 protected:
  void KeyDown(uint16_t& Key, TShiftState Shift) override;
};

class TNMemo : public TMemo {
 public:
  explicit TNMemo(TComponent* AOwner) : TMemo(AOwner) {}
};

class TNCheckBox : public TCheckBox {
 public:
  explicit TNCheckBox(TComponent* AOwner) : TCheckBox(AOwner) {}
};

// A picture field: pressing it tells the parent (the data control) that it was entered.
class TNImage : public TImage {
 public:
  explicit TNImage(TComponent* AOwner) : TImage(AOwner) {}

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
};

class TNDateEdit : public TDateTimePicker {
 public:
  explicit TNDateEdit(TComponent* AOwner) : TDateTimePicker(AOwner) {}
};

// A long-text field.
class TTextCustom : public TMemo {
 public:
  explicit TTextCustom(TComponent* AOwner) : TMemo(AOwner) {}
  bool CanModify() const { return FCanModify; }
  void SetCanModify(bool value) { FCanModify = value; }

 private:
  bool FCanModify = false;
};

// Paints a grid cell's text with a found match highlighted: MatchStart characters plain, then
// MatchLength highlighted, then the rest plain. An empty cell or a negative length highlights the
// whole cell. Meant for the grid's own drawing of the cell.
void PaintFoundText(TStringGrid* Grid, int32_t ACol, int32_t ARow, int32_t MatchLength, int32_t MatchStart);

// Registers the published properties of the field controls; safe to call again.
void RegisterFieldPublishedClasses();
