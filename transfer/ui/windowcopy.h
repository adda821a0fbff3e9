#pragma once
// Copying records between document windows and combining their sets: a copy source of one window
// (its single-record or data image, or its dataset button) dropped on the container image of
// another (or of itself), and the popup of the open windows under the "Copy data to database"
// button, which drops the chosen window's data image on this window. The window reaches both
// through its transfer services.

class TMDIChild;
class TObject;

// Source: the dragged control. The copy asks "Copy type selection" first, the compare image
// "Comparison type selection"; the dataset button opens "Data set manipulation" over both windows'
// sets.
void ImageAcceptorDragDrop(TMDIChild& Target, TObject* Source);
// Rebuilds the window's popup from the main window's document windows, one copy item each when
// Sender is the copy button, else one compare item each.
void FillWindowListPopup(TMDIChild& Child, TObject* Sender);
