/*
 * Builds the dialog in code and keeps the object's bytes in a string, from which it takes only the
 * size for its message.
 */
#include "printing/ui/oleedit.h"

#include "platform/rtl/sysutils.h"
#include "printing/ui/dialogcontrols.h"

TFormOLEEdit::TFormOLEEdit(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("OLE object editor");
  SetBorderStyle(bsSizeable);
  SetClientWidth(481);
  SetClientHeight(269);
  Panel = PlaceControl<TPanel>(this, 0, 232, 481, 37);
  Panel->SetAlign(alBottom);
  Panel->SetBevelOuter(bvNone);
  OleContainer = PlaceControl<TOleContainer>(this, 0, 0, 481, 232);
  OleContainer->SetAlign(alClient);
  // The label lies inside the container with a margin of 8 on each side: 481 - 16 = 465 and 232 -
  // 16 = 216. Its anchors keep that margin on resizing.
  LabelObject = PlaceControl<TLabel>(OleContainer, 8, 8, 465, 216);
  LabelObject->SetAutoSize(false);
  LabelObject->SetAnchors(akLeft | akTop | akRight | akBottom);
  LabelObject->SetAlignment(taCenter);
  LabelObject->SetLayout(tlCenter);
  LabelObject->SetWordWrap(true);
  ButtonOK = PlaceButton(Panel, 0, 6, "OK", mrOk);
  ButtonCancel = PlaceButton(Panel, 0, 6, "Cancel", mrCancel);
  // The buttons are created at x = 0 and get their real places here, on each resize and once
  // directly below.
  Panel->OnResize = [this](TObject*) { PlaceOKCancel(this, ButtonOK, ButtonCancel); };
  PlaceOKCancel(this, ButtonOK, ButtonCancel);
  // Starts with the message for no object, so the label is never blank.
  LoadOLEObject("");
}

void TFormOLEEdit::LoadOLEObject(const AnsiString& stream) {
  FStream = stream;
  LabelObject->SetCaption(FStream.empty()
                              ? AnsiString("No OLE object is stored here.")
                              : "An OLE object of " + IntToStr(static_cast<int64_t>(FStream.size())) +
                                    " bytes is stored here. It cannot be shown on this system and is "
                                    "kept as it is.");
}
