#pragma once
// The inspector's dialog editors for pictures ("TPicture"), string lists ("TZarnStrings", and
// "TStrings" where the data forms register it) and the stored bytes of OLE objects ("TOLEStream").
// The value is not typed: a double click opens the editor's dialog on a copy of it, and OK copies
// the dialog's value back, which counts as a change.

#include "platform/gui/propeditors.h"

class TDialogPropEditor : public TPropertyEditor {
 public:
  bool SetValue(TObject*, const TPublishedProperty&, const AnsiString&) const override { return false; }
  bool CanType() const override { return false; }
};

class TZarnPicturePropEditor : public TDialogPropEditor {
 public:
  AnsiString GetValue(TObject*, const TPublishedProperty&) const override { return "<Picture>"; }
  bool Edit(TObject* object, const TPublishedProperty& property) const override;
};

class TZarnStringListPropEditor : public TDialogPropEditor {
 public:
  AnsiString GetValue(TObject*, const TPublishedProperty&) const override { return "<Text>"; }
  bool Edit(TObject* object, const TPublishedProperty& property) const override;
};

// The dialog only shows whether an object is stored; the bytes stay as they are, so Edit never
// reports a change.
class TOLEStreamPropEditor : public TDialogPropEditor {
 public:
  AnsiString GetValue(TObject*, const TPublishedProperty&) const override { return "<Data>"; }
  bool Edit(TObject* object, const TPublishedProperty& property) const override;
};
