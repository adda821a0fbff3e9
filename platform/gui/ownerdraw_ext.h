#pragma once
// Owner-drawn list and combo boxes: the control paints each item, and the face of a closed
// combo box, through a canvas, as the owner-draw styles of Windows list controls do.

#include <cstdint>
#include <functional>

#include "platform/gui/control.h"

class QAbstractItemView;
class QComboBox;

// Paints one item: the canvas carries the control's font and brush, or the highlight colours
// for a selected item; rect is in the coordinates of the list's viewport (of the control for
// a combo box's face).
using TOwnerDrawProc =
    std::function<void(TCanvas* canvas, int32_t index, const TRect& rect, TOwnerDrawState state)>;

// Paints every item of the view through proc, ItemHeight() pixels high each, and answers the
// canvas that the items are painted on (drawing only while an item paints). The view owns the
// painter.
TCanvas* InstallOwnerDrawItems(TWinControl* control, QAbstractItemView* view, std::function<int32_t()> itemHeight,
                           TOwnerDrawProc proc);

// Paints the face of a closed, non-editable combo box: the frame and button by the style, then
// the selected item (index -1 when none) through proc in the field left of the button, whose
// top left is (3, 3).
void InstallOwnerDrawComboFace(TWinControl* control, QComboBox* combo, TOwnerDrawProc proc);
