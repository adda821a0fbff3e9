#pragma once
// The commands of the import and export subsystem that act on a document window, which lies
// above the window: that subsystem registers its implementation at start-up, tests register a
// double. Without one the commands do nothing.

class TMDIChild;
class TObject;

class TDocumentTransferServices {
 public:
  virtual ~TDocumentTransferServices() = default;

  // Every record of the database becomes the window's list, in physical order, once the shown
  // record's edit is saved (the list stays when it cannot be); marks, descriptions and the
  // similarity column go.
  virtual void ExtractAllData(TMDIChild& Child) = 0;
  // The sort dialog, then a sort worker in the window's sort slot.
  virtual void SortDatabase(TMDIChild& Child) = 0;
  // Fills the window's window-list popup with the other open document windows, for copying
  // (Sender the copy button) or comparing (the compare button).
  virtual void FillWindowListPopup(TMDIChild& Child, TObject* Sender) = 0;
  // A copy source of a document window (Source: its record or data image, or its dataset button)
  // dropped on the container image of Target.
  virtual void ImageAcceptorDragDrop(TMDIChild& Target, TObject* Source) = 0;
};

// Not owned; nullptr removes the registration.
void RegisterDocumentTransferServices(TDocumentTransferServices* Services);
TDocumentTransferServices* DocumentTransferServices();
