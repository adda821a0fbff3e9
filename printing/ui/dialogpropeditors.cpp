/*
 * Opens a modal dialog for a property that cannot be typed in. The picture and text editors share
 * one path: find the sub-object, copy it into the dialog, and copy it back only on OK. The result
 * tells the caller whether the value changed.
 */
#include "printing/ui/dialogpropeditors.h"

#include <memory>

#include "platform/gui/application.h"
#include "platform/rtl/stringlist.h"
#include "printing/ui/oleedit.h"
#include "printing/ui/pictureedit.h"
#include "printing/ui/stringsedit.h"

namespace {

template <class T>
T* SubObjectOf(TObject* object, const TPublishedProperty& property) {
  // A property without a sub-object and one of another type both end as null, on which the editors
  // return false.
  return dynamic_cast<T*>(property.SubObject ? property.SubObject(object) : nullptr);
}

template <class T>
std::unique_ptr<T> MakeDialog() {
  // The smart pointer frees the dialog on each way out, Cancel included.
  return std::unique_ptr<T>(CreateForm<T>(Application));
}

}  // namespace

bool TZarnPicturePropEditor::Edit(TObject* object, const TPublishedProperty& property) const {
  auto* picture = SubObjectOf<TPicture>(object, property);
  if (!picture) return false;
  auto dialog = MakeDialog<TFormPictureEdit>();
  dialog->Image->Picture()->Assign(picture);
  if (dialog->ShowModal() != mrOk) return false;
  picture->Assign(dialog->Image->Picture());
  return true;
}

bool TZarnStringListPropEditor::Edit(TObject* object, const TPublishedProperty& property) const {
  auto* strings = SubObjectOf<TStrings>(object, property);
  if (!strings) return false;
  auto dialog = MakeDialog<TFormStringsEdit>();
  dialog->Memo->Lines().Assign(*strings);
  if (dialog->ShowModal() != mrOk) return false;
  strings->Assign(dialog->Memo->Lines());
  return true;
}

bool TOLEStreamPropEditor::Edit(TObject* object, const TPublishedProperty& property) const {
  if (!property.Get) return false;
  const TTextValue value = property.Get(object);
  if (value.Kind != TTextValue::vkBinary) return false;
  // A value of 14 bytes passes on the last 10; one shorter than the length prefix counts as empty.
  auto dialog = MakeDialog<TFormOLEEdit>();
  // The value is the stored object's length (32 bits) followed by its bytes.
  dialog->LoadOLEObject(value.Str.size() >= 4 ? value.Str.substr(4) : AnsiString());
  dialog->ShowModal();
  return false;
}
