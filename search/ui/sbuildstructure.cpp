// The query form's structure page: the options each structure search type shows, the checks on a
// changed query structure, the stored structure options, and the handlers shared by the whole form.
#include "drawing/editedmolecule.h"
#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/settings.h"
#include "search/advancedsearch.h"
#include "search/ui/bonanza.h"
#include "search/ui/labelthread.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"

namespace {

constexpr const char* StructureOptionsKey = "Software\\Norvane\\Vomar\\OPTIONS_STRUCTURE";

// A null molecule counts as having no wedge bond, so a sender without a structure can be passed
// straight in.
bool HasWedgeBond(TSimpleMolecule* Molecule) {
  if (!Molecule) return false;
  // Bonds are numbered from 1 and the last one is NBonds() itself, hence the <= in the condition;
  // an empty molecule skips the loop.
  for (uint32_t b = 1; b <= Molecule->FBond->NBonds(); ++b) {
    const uint8_t type = Molecule->FBond->TB(b);
    if (type == btWedgeUp || type == btWedgeDown) return true;
  }
  return false;
}

}  // namespace

// The bar splits a hint in two: the short text before it pops up at the control, the long text
// after it goes to the status bar. QueryStructureModified also compares a window's hint with this
// text to recognise its own warning, so both places have to use this one constant.
const char* const TFormSearch::BadStereoHint =
    "Bad stereo query-see status bar for details|Thin end of a stereobond should point at stereoatom, "
    "minimal number of bonds, attached to stereoatom, is 3";

// Call this once the structure windows exist: SW and SWAss are tested for null, and a window that
// is missing at that moment gets no OnModify handler and so never reports its edits.
void TFormSearch::BindQueryPages() {
  StructureSearchType->OnClick = [this](TObject* Sender) { StructureSearchTypeClick(Sender); };
  FormulaSearchType->OnClick = [this](TObject* Sender) { StructureSearchTypeClick(Sender); };
  // The handler ignores which of these controls was clicked; it reruns the whole check of the
  // structure in SW.
  for (TControl* c : std::initializer_list<TControl*>{
           CheckCharge, CheckIsotope, SemipolarType, RadioStereo, RadioStereoV3, CheckSemipolarAssignment,
           CheckIsotopeAssignment, CheckChargeAssignment, RadioStereoAssignment})
    c->OnClick = [this](TObject* Sender) { SemipolarTypeClick(Sender); };
  BitStructureOptions->OnClick = [this](TObject* Sender) { BitStructureOptionsClick(Sender); };
  for (TControl* c :
       std::initializer_list<TControl*>{RadioStereoNotSearch, RadioStereoSearch, RadioStereoHard})
    c->OnClick = [this](TObject* Sender) { RadioStereoNotSearchClick(Sender); };
  BitAddFormula->OnClick = [this](TObject* Sender) { BitAddFormulaClick(Sender); };
  BitDeleteFormula->OnClick = [this](TObject* Sender) { BitDeleteFormulaClick(Sender); };
  StringGridFormula->OnMouseDown = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int32_t X,
                                          int32_t Y) {
    StringGridFormulaMouseDown(Sender, Button, Shift, X, Y);
  };
  CheckExactFormula->OnClick = [this](TObject* Sender) { CheckExactFormulaClick(Sender); };
  CheckStayOnTop->OnClick = [this](TObject* Sender) { CheckStayOnTopClick(Sender); };
  rxThreadPriority->OnChange = [this](TObject* Sender) { rxThreadPriorityChange(Sender); };
  BitBuildQueryAssignment->OnClick = [this](TObject* Sender) { BitBuildQueryAssignmentClick(Sender); };
  BitBuildQuery->OnClick = [this](TObject* Sender) { BitBuildQueryClick(Sender); };
  if (SWAss)
    SWAss->SetNewSelection(
        [this](TObject* Sender, TListar* Selection) { AssignmentSelectionChanged(Sender, Selection); });
  // Both windows share one handler, which tells them apart by comparing the sender with each
  // window.
  for (TQueryHighlightStructure* h : {SW.get(), SWAss.get()})
    if (h) h->Window()->OnModify = [this](TObject* Sender) { QueryStructureModified(Sender); };
}

// The item index selects the search type: 0 fragment, 1 exact, 2 similar. The three flags exclude
// each other, so each group of options shows for one type, and with no item selected (-1) all of
// them are hidden.
void TFormSearch::StructureSearchTypeClick(TObject*) {
  const int32_t type = StructureSearchType->ItemIndex();
  const bool fragment = type == 0, exact = type == 1, similar = type == 2;
  for (TControl* c :
       std::initializer_list<TControl*>{CheckCharge, CheckIsotope, SemipolarType, RadioStereoV3})
    c->SetVisible(fragment);
  for (TControl* c :
       std::initializer_list<TControl*>{LabelDifferent, LabelIdentical, Similarity, CheckSortByMatching})
    c->SetVisible(similar);
  CheckSaltPart->SetVisible(exact);
  GroupStereoSearch->SetVisible(exact);
  if (SW) SW->SetQueryVisible(fragment);
}

// An option changes how the structure is matched, so a click is handled like an edit of the
// structure in SW. That path ends in PassQueryToLabels, which hands the new option values to the
// label thread.
void TFormSearch::SemipolarTypeClick(TObject*) {
  if (SW) QueryStructureModified(SW->Window());
}

void TFormSearch::RadioStereoNotSearchClick(TObject*) {
  CheckStereoAtomMatch->Hide();
  CheckStereoBondMatch->Hide();
  CheckStereoConfiguration->Hide();
}

void TFormSearch::BitStructureOptionsClick(TObject*) {
  try {
    TRegistry registry;
    // The true argument lets OpenKey create the key, so the first save works on a machine where it
    // does not exist yet.
    if (!registry.OpenKey(StructureOptionsKey, true)) return;
    registry.WriteBool("ChargeSensitivity", CheckCharge->Checked());
    registry.WriteBool("IsotopeSensitivity", CheckIsotope->Checked());
    registry.WriteBool("SemipolarAsDouble", SemipolarType->Checked());
    // This stores the position of the radio item, not the stereo code that PassQueryToLabels
    // derives from it.
    registry.WriteInteger("StereoLabels", RadioStereoV3->ItemIndex());
  } catch (const Exception&) {
    // The options stay as they are shown; only storing them failed.
  }
}

// This runs after an edit in either structure window and after an option click. A sender that is
// not a structure window gives null pointers, and the window-specific steps are then skipped.
void TFormSearch::QueryStructureModified(TObject* Sender) {
  auto* window = dynamic_cast<TStructureWindow*>(Sender);
  TSimpleMolecule* molecule = window ? window->Molecule() : nullptr;
  const bool wedge = HasWedgeBond(molecule);
  if (SW && window == SW->Window()) {
    // The choice of stereo labels has a meaning only while the structure has an up or down wedge
    // bond. It is set before the query is handed on.
    RadioStereoV3->SetEnabled(wedge);
    PassQueryToLabels();
  }
  if (SWAss && window == SWAss->Window()) {
    // The highlight list refers to the structure as it was before the edit, so it is emptied, and
    // the distance option goes with it, before the state of the execute controls is worked out
    // again.
    SWAss->Highlight()->ReDim(0);
    CheckDistances->Hide();
    UpdateExecuteState();
  }
  if (window) {
    // The warning is withdrawn first and set again only if the structure is still wrong. Any other
    // hint on the window survives a correct structure, because nothing but this exact text is
    // cleared.
    if (window->Hint() == BadStereoHint) window->SetHint(AnsiString());
    if (molecule && !molecule->IsStereoQueryCorrect()) window->SetHint(BadStereoHint);
    window->SetShowHint(true);
  }
  RadioStereoAssignmentV3->SetEnabled(wedge);
}

void TFormSearch::PassQueryToLabels() {
  if (!FLabelThread) return;
  // The stereo codes the query building gives the substructure search: relative 2, absolute 0.
  FLabelThread->SetQuery(Molecule(), CheckCharge->Checked(), CheckIsotope->Checked(),
                         SemipolarType->Checked(), RadioStereoV3->ItemIndex() == 1 ? 2 : 0);
}

// Without a search processor the new value is not passed on here; it just stays in the control.
void TFormSearch::rxThreadPriorityChange(TObject*) {
  if (FSearchProcessor) FSearchProcessor->SetPriority(rxThreadPriority->Value());
}

void TFormSearch::CheckStayOnTopClick(TObject*) {
  // In the VCL a change of form style recreates the native window, and a list box can lose its
  // selection with it. The selected rows are therefore copied by index before the change and put
  // back afterwards.
  std::vector<bool> selected;
  for (int32_t i = 0; i < ListDatabases->Items().Count(); ++i) selected.push_back(ListDatabases->Selected(i));
  SetFormStyle(CheckStayOnTop->Checked() ? fsStayOnTop : fsNormal);
  for (int32_t i = 0; i < static_cast<int32_t>(selected.size()); ++i)
    ListDatabases->SetSelected(i, selected[static_cast<size_t>(i)]);
}
