#pragma once
// Internal helpers shared by the drawing files.

// Rounds the end points and snaps a line one pixel off vertical (1) or horizontal (2).
int StraightLineEnds(float X1, float Y1, float X2, float Y2, int& x1, int& y1, int& x2, int& y2);
