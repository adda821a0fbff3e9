#pragma once
// Two plane-geometry helpers of the molecule model and the structure window.

// Signed distance of (px, py) from the line through (x1, y1) and (x2, y2): negative on the side
// of the coordinate origin; 32500 when the two points of the line coincide.
float PointLineDistance(float px, float py, float x1, float y1, float x2, float y2);

// Intersection of the line through (x1, y1), (x2, y2) with the line through (x3, y3), (x4, y4);
// x = y = 1,000,000 for parallel lines.
void LineIntersection(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                      float& x, float& y);
