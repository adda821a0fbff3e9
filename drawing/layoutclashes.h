#pragma once
// Judging a 2D layout: the geometry of two segments that cross or nearly touch, and the count of
// clashing bond pairs and crowded atom pairs of a molecule.

class TSimpleMolecule;

// The horizontal offset from (px, py) to the segment (x1, y1)-(x2, y2), the segment's ends
// stretched by a tenth of its length; 1e9 for a (nearly) horizontal segment or a point above or
// below the stretched ends.
float HorizontalSegmentDistance(float x1, float y1, float x2, float y2, float px, float py);
// Whether segment (x1, y1)-(x2, y2) and segment (x3, y3)-(x4, y4) cross, or an end of one lies
// within Tolerance (measured horizontally) of the other.
bool SegmentsClash(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   float Tolerance);
// SegmentsClash of the two bonds, after a quick test of their extents.
bool BondsClash(const TSimpleMolecule& Mol, int Bond1, int Bond2, float Tolerance);
// Pairs of clashing bonds that share no atom plus, when Distance > 0, pairs of atoms closer than
// 2 * Distance. StopAtFirst returns 1 at the first clash. 0 with fewer than two bonds.
int CountLayoutClashes(const TSimpleMolecule& Mol, bool StopAtFirst, float Distance);
