#include "recordsets/ui/hierarchishow.h"

#include "recordsets/ui/childcaption.h"
#include "recordsets/ui/placecontrol.h"

namespace {

constexpr int32_t ComboRightMargin = 8;

}  // namespace

TFormDisplayHierarchi::TFormDisplayHierarchi(TComponent* AOwner) : TForm(AOwner) {
  SetFormStyle(fsMDIChild);
  SetBounds(40, 40, 420, 360);
  PanelID = new TPanel(this);
  PanelID->SetParent(this);
  PanelID->SetAlign(alTop);
  PanelID->SetHeight(64);
  LabelMainID = PlaceLabel(this, PanelID, "&ID field", 100, 10, 70);
  LabelParentID = PlaceLabel(this, PanelID, "&Parent ID", 100, 38, 70);
  ComboMainID = PlaceControl<TComboBox>(this, PanelID, 172, 6, 200, 24);
  ComboMainID->SetStyle(csDropDownList);
  LabelMainID->SetFocusControl(ComboMainID);
  ComboParentID = PlaceControl<TComboBox>(this, PanelID, 172, 34, 200, 24);
  ComboParentID->SetStyle(csDropDownList);
  LabelParentID->SetFocusControl(ComboParentID);
  BitDisplayHierarchy =
      PlaceControl<TBitBtn>(this, PanelID, 8, 6, 80, 25);  // left of the lists, which stretch
  BitDisplayHierarchy->SetCaption("Display");
  BitDisplayHierarchy->SetHint(
      "Display hierarchical tree for the selected IDs and re-display again for changed dataset");
  BitDisplayHierarchy->SetShowHint(true);
  TreeHierarchi = new TTreeView(this);
  TreeHierarchi->SetParent(this);
  TreeHierarchi->SetAlign(alClient);
  TreeHierarchi->SetSortType(stText);
  TreeHierarchi->SetHideSelection(false);
  ComboMainID->OnChange = [this](TObject* s) { ComboMainIDChange(s); };
  ComboParentID->OnChange = [this](TObject* s) { ComboMainIDChange(s); };
  BitDisplayHierarchy->OnClick = [this](TObject* s) { BitDisplayHierarchyClick(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnResize = [this](TObject* s) { FormResize(s); };
}

TFormDisplayHierarchi::~TFormDisplayHierarchi() {
  FormDestroy(this);
}

void TFormDisplayHierarchi::setManager(TForm* aChild, TNotifyEvent closeHierarchy) {
  fChild = aChild;
  fonCloseHierarchy = std::move(closeHierarchy);
  ComboMainID->SetItemIndex(-1);
  ComboParentID->SetItemIndex(-1);
  const int32_t main = ComboMainID->ItemIndex(), parent = ComboParentID->ItemIndex();
  BitDisplayHierarchy->SetEnabled(main >= 0 && parent >= 0 && main != parent);
  SetCaption(CaptionBeforeBracket(fChild->Caption()));
  if (BitDisplayHierarchy->Enabled()) BitDisplayHierarchyClick(nullptr);
}

void TFormDisplayHierarchi::ComboMainIDChange(TObject*) {
  BitDisplayHierarchy->SetEnabled(ComboMainID->ItemIndex() >= 0 && ComboParentID->ItemIndex() >= 0);
}

// The tree of ID and parent ID is not built yet: the command leaves the tree empty.
void TFormDisplayHierarchi::BitDisplayHierarchyClick(TObject*) {}

void TFormDisplayHierarchi::FormResize(TObject*) {
  for (TComboBox* combo : {ComboMainID, ComboParentID})
    combo->SetWidth(PanelID->ClientWidth() - combo->Left() - ComboRightMargin);
}

void TFormDisplayHierarchi::FormClose(TObject*, TCloseAction& Action) {
  Action = caFree;
}

void TFormDisplayHierarchi::FormDestroy(TObject*) {
  if (fonCloseHierarchy) fonCloseHierarchy(this);
}
