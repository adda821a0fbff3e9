/*
 * Maps a static element's code to its name, its content property and a new control.
 * CreateStaticControl makes the control, parents and places it, and then applies the element's
 * property text. Link pages take a detour: their text is read into a TDummyControl, which the
 * editor gets as the control itself and a shown form uses only to fill a TLinkPage.
 */
#include <memory>

#include "forms/ui/propertystrings.h"
#include "forms/ui/staticcontrols.h"
#include "platform/gui/datetimepicker.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/shape.h"
#include "schema/viewform.h"

// A new kind needs an entry here, the array size raised here and in the header, and a case in
// NewControl.
const std::array<TStaticControlKind, 11> StaticControlKinds = {{
    {seLabel, "Label", "Caption"},
    {seSingleLineText, "Single-Line text", "Text"},
    {seMultiLineText, "Multi-Line text", "Memo"},
    {sePrimitiveShape, "Primitive shape", "Shape"},
    {sePicture, "Picture", "Picture"},
    {seList, "List", "Items"},
    {seTable, "Table", "DelimitedLines"},
    {seDate, "Date", "Date"},
    {seLinkButton, "Link button", "URL"},
    {seLinkPage, "Link page", "URL"},
    {seOLEObject, "OLE object", "OLEStream"},
}};

namespace {

const TStaticControlKind* FindKind(int32_t Code) {
  for (const TStaticControlKind& kind : StaticControlKinds)
    if (kind.Code == Code) return &kind;
  return nullptr;
}

// Link pages have no case here because CreateStaticControl handles them before calling; every
// other unlisted code gives nullptr.
TControl* NewControl(int32_t Code, TWinControl* AOwner) {
  switch (Code) {
    case seLabel: {
      auto* label = new TLabel(AOwner);
      // With automatic sizing the label would fit itself to its caption and lose the element's
      // bounds.
      label->SetAutoSize(false);
      return label;
    }
    case seSingleLineText: {
      auto* edit = new TEdit(AOwner);
      edit->SetReadOnly(true);
      return edit;
    }
    case seMultiLineText: {
      auto* memo = new TMemo(AOwner);
      memo->SetReadOnly(true);
      return memo;
    }
    case sePrimitiveShape:
      return new TShape(AOwner);
    case sePicture:
      return new TImage(AOwner);
    case seList:
      return new TListBox(AOwner);
    case seTable:
      return new TPropStringGrid(AOwner);
    case seDate:
      return new TDateTimePicker(AOwner);
    case seLinkButton:
      return new TLinkButton(AOwner);
    case seOLEObject:
      return new TPropOLEContainer(AOwner);
    default:
      return nullptr;
  }
}

}  // namespace

AnsiString StaticControlKindName(int32_t Code) {
  const TStaticControlKind* kind = FindKind(Code);
  return kind ? kind->Name : "";
}

AnsiString StaticControlContentProperty(int32_t Code) {
  const TStaticControlKind* kind = FindKind(Code);
  return kind ? kind->ContentProperty : "";
}

TControl* CreateStaticControl(TWinControl* AOwner, const TSingleForm& SF) {
  TControl* result = nullptr;
  TDummyControl* settings = nullptr;
  if (SF.FFieldID == seLinkPage) {
    // The form editor edits the link's settings on their holder; a shown form gets the page.
    auto* dummy = new TDummyControl(AOwner);
    if (FormEditorActive) {
      result = dummy;
    } else {
      settings = dummy;
      result = new TLinkPage(AOwner);
    }
  } else {
    result = NewControl(SF.FFieldID, AOwner);
  }
  if (!result) return nullptr;
  result->SetParent(AOwner);
  result->SetBounds(SF.X, SF.Y, SF.W, SF.H);
  if (SF.FPropertyString.empty()) return result;
  if (!settings) {
    PropertyStringToControl(SF.FPropertyString, result);
    return result;
  }
  // The holder is needed only while its values are copied; it is deleted on return, although
  // AOwner was named as its owner.
  std::unique_ptr<TDummyControl> holder(settings);
  PropertyStringToControl(SF.FPropertyString, holder.get());
  // The cast holds because settings is set only in the branch that made a TLinkPage. Just the four
  // values below are carried over, so a further setting of the holder needs its own line here.
  auto* page = static_cast<TLinkPage*>(result);
  page->SetCursor(holder->Cursor());
  page->SetHint(holder->Hint());
  page->SetShowHint(holder->ShowHint());
  page->SetURL(holder->URL());
  return result;
}
