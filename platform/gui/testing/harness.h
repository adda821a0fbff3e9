#pragma once
// Drives forms and controls in tests the way a user does: mouse and key input goes to the
// controls' widgets as real input events, so every handler on the way runs as in use.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gui/control.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/menus.h"

class QImage;

namespace gui_test {

// Runs pending events, posted messages and due timers.
void ProcessEvents();

// One tick of a timer, as the end of its interval fires it, without waiting; nothing while the
// timer is disabled or has no interval.
void TickTimer(TTimer* timer);

// Mouse input at client coordinates (-1, -1: the centre of the control).
void MouseDown(TControl* control, int32_t x, int32_t y, TMouseButton button = mbLeft, TShiftState shift = {});
void MouseMove(TControl* control, int32_t x, int32_t y, TShiftState shift = {});
void MouseUp(TControl* control, int32_t x, int32_t y, TMouseButton button = mbLeft, TShiftState shift = {});
// One turn of the mouse wheel over a client point (Delta 120 a notch away from the user).
void Wheel(TControl* control, int32_t x, int32_t y, int32_t Delta, TShiftState shift = {});
// The pointer enters the control at a client point (it goes to the control's own widget, as the
// system sends it), or leaves it.
void MouseEnter(TControl* control, int32_t x, int32_t y);
void MouseLeave(TControl* control);
void Click(TControl* control, int32_t x = -1, int32_t y = -1, TMouseButton button = mbLeft,
           TShiftState shift = {});
void DblClick(TControl* control, int32_t x = -1, int32_t y = -1, TShiftState shift = {});
// Presses on one control, moves in steps over to the other and releases there, with the keys of
// shift held throughout.
void Drag(TControl* from, TPoint fromPos, TControl* to, TPoint toPos, int steps = 4, TShiftState shift = {});

// The next mouse loop (a drag that the control follows move by move, see mouseloop.h) runs the
// script once it waits for input; the script sends the moves and the release through MouseMove
// and MouseUp. Queue it before the MouseDown that starts the drag.
void OnNextMouseLoop(std::function<void()> script);

// Files dropped from the desktop onto a control at a client point.
void DropFiles(TWinControl* control, const std::vector<AnsiString>& files, TPoint pos);

// Key input to a control's widget: a virtual key with modifiers, or text typed character by character.
void PressKey(TWinControl* control, uint16_t key, TShiftState shift = {});
void TypeText(TWinControl* control, const AnsiString& text);

// Chooses a menu item as a click in its menu does.
void PickMenuItem(TMenuItem* item);
// Opens the menus above the item on the screen (a top-level one from its form's menu bar, when it
// has one) and highlights the item, as the arrow keys do; the menus stay open.
void HighlightMenuItem(TMenuItem* item);
// A key pressed while a menu shows: it goes to the menu that has the keyboard.
void PressMenuKey(uint16_t key, TShiftState shift = {});

// The next modal form (ShowModal, message boxes) is handed to the function once it shows.
void OnNextModal(std::function<void(TForm* form)> handler);
// The next message box is answered with the button of this result; its text goes to *text.
void AnswerNextMessageBox(TModalResult result, AnsiString* text = nullptr);
// Clicks the button with the modal result on a form (a message dialog or any other).
bool ClickModalButton(TForm* form, TModalResult result);

// The control's window content as an image, and saved as a PNG file.
QImage Grab(TControl* control);
bool GrabToPng(TControl* control, const std::string& path);

}  // namespace gui_test
