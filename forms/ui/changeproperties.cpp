#include "forms/ui/changeproperties.h"

#include "forms/proplist.h"

TFormChangeProperties::TFormChangeProperties(TComponent* AOwner) : TForm(AOwner) {
  SetCaption("Properties of ");
  SetPosition(poScreenCenter);
  SetClientWidth(320);
  SetClientHeight(400);
  ZPropList1 = new TZPropList(this);
  ZPropList1->SetParent(this);
  ZPropList1->SetAlign(alClient);
  // The inspector lets go of its object when the form goes (a handler of the form's own
  // destruction, which runs after this class's part is gone).
  OnDestroy = [list = ZPropList1](TObject*) { list->SetCurrentObject(nullptr); };
}

TFormChangeProperties* TFormChangeProperties::CreateFiltered(TComponent* AOwner) {
  auto* form = new TFormChangeProperties(AOwner);
  form->AfterConstruction();
  for (const char* name : LayoutPropertyNames) form->ZPropList1->HiddenNames()->Add(name);
  return form;
}

TFormChangeProperties* TFormChangeProperties::CreateFilteredZARN(TComponent* AOwner) {
  auto* form = new TFormChangeProperties(AOwner);
  form->AfterConstruction();
  for (const char* name : HiddenInspectorPropertyNames) form->ZPropList1->HiddenNames()->Add(name);
  return form;
}
