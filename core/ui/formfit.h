#pragma once
// Sizing a dialog to its controls on its first showing when the screen's resolution differs
// from the one its layout was designed at.

#include <cstdint>

class TForm;

// Called from a form's OnShow, before the window appears. Resizes the form to enclose its visible controls
// (those inside scroll boxes excluded; windowed controls only when they show with the form) with a margin of
// 4 pixels right of the largest right edge and below the largest bottom edge, in form client coordinates; the
// window system adds frame and caption around the client area. Nothing happens at 96 pixels per inch or for a
// form without controls.
void FitFormToControls(TForm* form, int32_t pixelsPerInch);
