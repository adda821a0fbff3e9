#pragma once
// Comparing two document windows: the compare image of one dropped on the container of the other
// (or of itself), its double click with two windows open, and the compare items of the window-list
// popup, which with Ctrl held pair the records of equal structure through the two indexes instead
// and with Shift also write the pairs' identifiers to a correspondence file.

class TMDIChild;

// Source owns the dropped compare image; Target shows the comparison's choices.
void CompareWindows(TMDIChild& Target, TMDIChild& Source);
// A compare item of Child's popup naming Other; Ctrl and Shift are the keyboard's state.
void CompareItemChosen(TMDIChild& Child, TMDIChild& Other, bool Ctrl, bool Shift);
