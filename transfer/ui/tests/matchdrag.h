#pragma once
// Dragging a line in a TGraphMatch as a user does: pressed on the anchor of one item, moved over
// to the anchor of the other side's item and released there.

#include <cstdint>

#include "core/ui/graphmatch.h"
#include "platform/gui/testing/harness.h"

// The anchors are the control's own; a derived name reaches them from outside.
struct TGraphMatchAnchors : TGraphMatch {
  using TGraphMatch::GetAnchor;
};

// Left and Right: 0-based items of the two lists.
inline void DragMatchLine(TGraphMatch* Match, int32_t Left, int32_t Right) {
  TPoint from, to;
  (Match->*(&TGraphMatchAnchors::GetAnchor))(Left + 1, from);
  (Match->*(&TGraphMatchAnchors::GetAnchor))(-(Right + 1), to);
  gui_test::MouseMove(Match, from.X, from.Y);
  gui_test::MouseDown(Match, from.X, from.Y);
  gui_test::MouseMove(Match, (from.X + to.X) / 2, (from.Y + to.Y) / 2, {ssLeft});
  gui_test::MouseMove(Match, to.X, to.Y, {ssLeft});
  gui_test::MouseUp(Match, to.X, to.Y);
  gui_test::ProcessEvents();
}
