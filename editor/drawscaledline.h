#pragma once
// A line between single-precision points, for the example panes of the print designers, whose
// coordinates may lie far outside any device.

class TCanvas;

// Moves to (X1, Y1) and draws to (X2, Y2), each coordinate rounded and kept within -32000..32000
// so that the device's coordinate range is never exceeded. Nothing without a device.
void DrawScaledLine(TCanvas* Canvas, float X1, float Y1, float X2, float Y2);
