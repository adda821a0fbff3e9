#pragma once
// One drag of the editing canvas that follows the mouse: for its life the message line shows the
// drag's prompt, the mouse is captured and the pick notifications are off; at its end (also when
// an exception leaves it) the feedback is gone and all of that is as before.

#include "editor/ui/structed.h"

class TEditStructure::TDrag {
 public:
  TDrag(TEditStructure& Canvas, int PromptId);
  ~TDrag();
  TDrag(const TDrag&) = delete;
  TDrag& operator=(const TDrag&) = delete;

  // Waits for the next move or the release of Button (1 left, 2 other); false at the release.
  // Position is in client coordinates; Shift and Ctrl are the keys held.
  bool Next(uint8_t Button);
  TPoint Position() const { return FPosition; }
  bool Shift() const { return FShift; }
  bool Ctrl() const { return FCtrl; }

 private:
  TEditStructure& FCanvas;
  AnsiString FKept;
  TPoint FPosition{};
  bool FShift = false;
  bool FCtrl = false;
};
