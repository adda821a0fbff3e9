// The tool panel's drag sources and drop target: the images of one record, of the whole set and
// of the comparison, which drag by themselves, the dataset button, which starts its drag once the pointer
// leaves the press point so that a click still opens its dialog, and the container image that takes the drop.
#include <cstdlib>

#include "docwindow/ui/mdichild.h"
#include "docwindow/ui/transferservices.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"

namespace {

TImage* MakeImage(TMDIChild* Owner, const AnsiString& Picture, const AnsiString& Hint, int32_t Left,
                  int32_t Tag) {
  auto* image = new TImage(Owner);
  image->SetParent(Owner->PanelTools);
  image->SetBounds(Left, 1, 24, 24);
  image->Picture()->Bitmap()->LoadFromResourceName(Picture);
  image->SetTransparent(true);
  image->SetHint(Hint);
  image->SetTag(Tag);
  return image;
}

}  // namespace

void TMDIChild::CreateDragImages() {
  ImageSingleRecord = MakeImage(this, "COPYRECORD", "Copy single record", 552, 1);
  ImageLibrary = MakeImage(this, "COPYDATA", "Copy data", 578, 2);
  ImageCompare = MakeImage(this, "COMPARE", "Compare/sort data", 604, 3);
  ImageAcceptor = MakeImage(this, "ACCEPTOR", "Container of dragged objects", 636, 0);
  for (TImage* source : {ImageSingleRecord, ImageLibrary, ImageCompare}) {
    source->SetDragMode(dmAutomatic);
    source->SetCursor(crDrag);
  }
}

void TMDIChild::SetDragHooks() {
  ImageAcceptor->OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                                     bool& Accept) {
    ImageAcceptorDragOver(Sender, Source, X, Y, State, Accept);
  };
  ImageAcceptor->OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
    ImageAcceptorDragDrop(Sender, Source, X, Y);
  };
  // With exactly two document windows open, a double click compares them as a drop would.
  ImageCompare->OnDblClick = [this](TObject*) {
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (!main || main->MDIChildCount() != 2) return;
    for (int32_t i = 0; i < 2; ++i)
      if (auto* other = dynamic_cast<TMDIChild*>(main->MDIChildren(i)); other && other != this) {
        ImageAcceptorDragDrop(ImageAcceptor, other->ImageCompare, 0, 0);
        return;
      }
  };
  SpeedManipulateSet->OnMouseDown = [this](TObject*, TMouseButton Button, TShiftState, int32_t X, int32_t Y) {
    if (Button == mbLeft) FSetPressPoint = Point(X, Y);
  };
  SpeedManipulateSet->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int32_t, int32_t) {
    FSetPressPoint = Point(-1, -1);
  };
  SpeedManipulateSet->OnMouseMove = [this](TObject*, TShiftState Shift, int32_t X, int32_t Y) {
    const int32_t threshold = Mouse ? Mouse->DragThreshold() : 5;
    if (FSetPressPoint.X < 0 || !Shift.Contains(ssLeft) ||
        (std::abs(X - FSetPressPoint.X) < threshold && std::abs(Y - FSetPressPoint.Y) < threshold))
      return;
    // The button comes up without a click, and the set goes where the pointer takes it.
    FSetPressPoint = Point(-1, -1);
    SpeedManipulateSet->MouseUp(mbLeft, {}, -1, -1);
    SpeedManipulateSet->BeginDrag(true);
  };
}

void TMDIChild::ImageAcceptorDragOver(TObject* /*Sender*/, TObject* Source, int32_t /*X*/, int32_t /*Y*/,
                                      TDragState /*State*/, bool& Accept) {
  const TMDIChild* window = nullptr;
  for (auto* c = dynamic_cast<TControl*>(Source); c && !window; c = c->Parent())
    window = dynamic_cast<const TMDIChild*>(c);
  Accept = window && (Source == window->ImageSingleRecord || Source == window->ImageLibrary ||
                      Source == window->ImageCompare || Source == window->SpeedManipulateSet);
}

void TMDIChild::ImageAcceptorDragDrop(TObject* /*Sender*/, TObject* Source, int32_t /*X*/, int32_t /*Y*/) {
  if (TDocumentTransferServices* services = DocumentTransferServices())
    services->ImageAcceptorDragDrop(*this, Source);
}
