#pragma once
// A spectrum, structure or picture file turned into a draggable thumbnail for the main window's
// tool panel.

class TComponent;
class TPaintData;

struct TPaintDataLoad {
  TPaintData* Data = nullptr;  // owned by the owner given; nullptr when nothing could be read
  bool Cancelled = false;      // the dialog was closed without a choice
};

// Asks for a file among the field-data load formats, the structure formats and the picture kinds,
// reads it as the chosen entry says and wraps what was read in a new thumbnail owned by Owner.
// Message 4911 when there is no load format.
TPaintDataLoad LoadPaintDataFromFile(TComponent* Owner);
