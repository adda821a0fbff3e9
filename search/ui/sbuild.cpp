// The query form's creation and destruction with its stored options, and its two query
// structure windows.
#include "search/ui/sbuild.h"

#include "core/undef.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/structw.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/menus.h"
#include "platform/gui/rxctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/settings.h"
#include "platform/rtl/strtable.h"
#include "schema/ui/listcontrols.h"
#include "search/advancedsearch.h"
#include "search/ui/bonanza.h"
#include "search/ui/labelthread.h"
#include "search/ui/queryservices.h"
#include "spectra/dataicons.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

constexpr const char* OptionsKey = "Software\\Norvane\\Vomar";

// Menu is the item's owner and frees it with itself, so callers must not delete the returned item.
TMenuItem* AddMenuItem(TMenu* Menu, const AnsiString& Caption, intptr_t Tag) {
  TMenuItem* item = new TMenuItem(Menu);
  item->SetCaption(Caption);
  item->SetTag(Tag);
  Menu->Items()->Add(item);
  return item;
}

// Reads the stored values of one section into their controls; a value that is missing keeps the
// control's design state, a value that cannot be read stops the reading (it raises).
class TOptionReader {
 public:
  // A section that does not exist leaves FOpen false, and each read below then does nothing, as if
  // its value were missing.
  explicit TOptionReader(const AnsiString& Section) {
    FOpen = FRegistry.OpenKeyReadOnly(AnsiString(OptionsKey) + "\\" + Section);
  }
  void Bool(const AnsiString& Name, TCheckBox* Box) {
    if (FOpen && FRegistry.ValueExists(Name)) Box->SetChecked(FRegistry.ReadBool(Name));
  }
  void Index(const AnsiString& Name, TRadioGroup* Group) {
    if (FOpen && FRegistry.ValueExists(Name)) Group->SetItemIndex(FRegistry.ReadInteger(Name));
  }
  // Value is left untouched when the result is false, so a caller may reuse one variable for
  // several names as long as it tests the result first.
  bool Integer(const AnsiString& Name, int32_t& Value) {
    if (!FOpen || !FRegistry.ValueExists(Name)) return false;
    Value = FRegistry.ReadInteger(Name);
    return true;
  }

 private:
  // Read access is enough here, and reading creates no section.
  TRegistry FRegistry{KEY_READ};
  bool FOpen = false;
};

}  // namespace

TFormSearch* FormSearch = nullptr;

// The controls have to exist before handlers are attached to them. FormCreate() comes before the
// two Bind calls, so the handlers that those attach are not yet in place while the stored options
// are put into the controls.
TFormSearch::TFormSearch(TComponent* AOwner) : TForm(AOwner) {
  CreateControls();
  // Closing keeps the form with its queries and settings; the destructor, not the closing, stores
  // the general options.
  OnClose = [](TObject*, TCloseAction& Action) { Action = caHide; };
  ListDatabases->OnDrawItem = [this](TWinControl* Control, int32_t Index, const TRect& Rect,
                                     TOwnerDrawState State) {
    ListDatabasesDrawItem(Control, Index, Rect, State);
  };
  ListDatabases->OnClick = [this](TObject* Sender) { ListDatabasesClick(Sender); };
  ListFields->OnClick = [this](TObject* Sender) { ListFieldsClick(Sender); };
  BitBuild->OnClick = [this](TObject* Sender) { BitBuildClick(Sender); };
  PageControl1->OnChange = [this](TObject* Sender) { PageControl1Change(Sender); };
  CheckKeepBookmarks->OnClick = [this](TObject* Sender) { CheckKeepBookmarksClick(Sender); };
  BitExecute->OnClick = [this](TObject* Sender) { BitExecuteClick(Sender); };
  BitCancel->OnClick = [this](TObject* Sender) { BitCancelClick(Sender); };
  TimerHighlight->OnTimer = [this](TObject* Sender) { TimerHighlightTimer(Sender); };
  FormCreate();
  BindQueryPages();
  BindValuePages();
}

TFormSearch::~TFormSearch() {
  // The global is cleared only when it names this form, so destroying another instance leaves it
  // valid.
  if (FormSearch == this) FormSearch = nullptr;
  // An open list editor goes first, so that its end of editing cannot reach a form being torn down.
  delete ListEditor();
  // The options are read from the check boxes, which still exist here; the base class destructor
  // runs only after this body.
  FormDestroy();
  // A driver still running is stopped before the windows it reports to go.
  FSearchProcessor.reset();
  // The label thread is woken, waited for and freed before the query it copied goes.
  FLabelThread.reset();
  // The structure windows belong to their pages; their views go first.
  SW.reset();
  SWAss.reset();
}

void TFormSearch::FormCreate() {
  // 1.
  FFirstRun = true;
  FMDIChildStore.clear();
  // 2. and 3.
  CreateStructureWindows();
  // 4.
  FLabelThread = std::make_unique<TShowLabelThread>();
  EmptyNotify = nullptr;
  FilledNotify = nullptr;
  FBlink = false;
  // 5.
  ReadOptions();
  // Of the two stereo groups only RadioStereoV3 is shown, the one into which ReadOptions() puts
  // the stored StereoLabels value.
  RadioStereo->Hide();
  RadioStereoV3->Show();
  // Called directly because a missing or unchanged stored value need not fire a click, and the AND
  // and OR buttons must match the box in any case.
  CheckKeepBookmarksClick(CheckKeepBookmarks);
  // 6. The formula grid starts with carbon, 2 to 5 atoms.
  StringGridFormula->SetCells(0, 0, GetResString(5910));
  StringGridFormula->SetCells(0, 1, GetResString(5911));
  StringGridFormula->SetCells(0, 2, GetResString(5912));
  StringGridFormula->SetColWidths(0, 52);
  StringGridFormula->SetCells(1, 0, "C");
  // The object slot holds the element number itself, not a pointer to an object. It has to agree
  // with the cell's text: 6 for "C".
  StringGridFormula->SetObjects(1, 0, TObjSlot::FromInt(6));
  StringGridFormula->SetCells(1, 1, "2");
  StringGridFormula->SetCells(1, 2, "5");
  // 7.
  StringGridRanges->SetCells(0, 1, GetResString(5928));
  StringGridRanges->SetCells(0, 2, GetResString(5929));
  // 8.
  FLastRow = UndefInteger;
  FLastCol = UndefInteger;
  FLastText.clear();
  // 9.
  if (!StringGridSpectrum->PopupMenu()) {
    // Made only when the grid has no menu of its own; the form owns it.
    PopupSpectraLoad = new TPopupMenu(this);
    PopupSpectraLoad->SetName(GetResString(5906));
    AddMenuItem(PopupSpectraLoad, GetResString(5907), 1);
    AddMenuItem(PopupSpectraLoad, GetResString(5908), 35);
    StringGridSpectrum->SetPopupMenu(PopupSpectraLoad);
  }
  // The plot window may come without a menu. The command with text 5908 carries tag 35 here as in
  // the grid's menu.
  if (TPopupMenu* plotMenu = GlobalSpectrum->PopupMenu()) {
    AddMenuItem(plotMenu, "-", 0);
    AddMenuItem(plotMenu, GetResString(5908), 35);
  }
  // 10.
  ComboSearchSwitch->Items().Add(GetResString(64825));
  ComboSearchSwitch->SetItemIndex(0);
  FCustomOpenRequest = false;
  // The height is noted before ShowPages() runs for the first time, here with no field chosen.
  FHeightStructure = PageControl1->Height();
  ShowPages(nullptr);
}

// Without a registered factory both SW and SWAss stay null and the form works without structure
// windows, which is why the other methods test them before use.
void TFormSearch::CreateStructureWindows() {
  const int32_t width = QueryStructure->ClientWidth() - 16;
  if ((SW = CreateHighlightStructure(QueryStructure))) {
    TStructureWindow* w = SW->Window();
    // The window keeps 8 pixels free at the left, the right and above the search type group: a
    // client width of 400 gives a width of 384, and a group at 200 gives a height of 176, so the
    // window ends at 192.
    w->SetBounds(8, 16, width, StructureSearchType->Top() - 24);
    w->SetVisible(true);
    w->SetHighlightAtom(false);
    w->SetHighlightBond(false);
    SW->SetQueryVisible(true);
    w->SetAutoFontScale(true);
    // Both structure windows share the two drag handlers, which learn from Sender which window is
    // meant.
    w->OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                           bool& Accept) { StructureDragOver(Sender, Source, X, Y, State, Accept); };
    w->OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
      StructureDragDrop(Sender, Source, X, Y);
    };
  }
  if ((SWAss = CreateHighlightStructure(QueryAtomAssigned))) {
    TStructureWindow* w = SWAss->Window();
    // The width was measured on the structure page and is reused here; only the height follows
    // this page's own stereo group.
    w->SetBounds(8, 16, width, RadioStereoAssignment->Top() - 24);
    w->SetVisible(true);
    // Unlike on the structure page, atoms are highlighted here, since this query is built by
    // marking atoms.
    w->SetHighlightAtom(true);
    w->SetHighlightBond(false);
    SWAss->SetQueryVisible(true);
    w->SetAutoFontScale(true);
    w->OnDragOver = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y, TDragState State,
                           bool& Accept) { StructureDragOver(Sender, Source, X, Y, State, Accept); };
    w->OnDragDrop = [this](TObject* Sender, TObject* Source, int32_t X, int32_t Y) {
      StructureDragDrop(Sender, Source, X, Y);
    };
    w->SetHint(GetResString(64827));
    w->SetShowHint(true);
  }
}

// One try block spans all four sections, so a value that cannot be read also keeps the later
// sections from being read. The section and value names are stored data: a changed spelling would
// no longer find what users have saved.
void TFormSearch::ReadOptions() {
  try {
    TOptionReader s("OPTIONS_STRUCTURE");
    s.Bool("ChargeSensitivity", CheckCharge);
    s.Bool("IsotopeSensitivity", CheckIsotope);
    s.Bool("SemipolarAsDouble", SemipolarType);
    int32_t value = 0;
    // Every stored value other than 0 selects the second item, so a stored 3 gives index 1 and the
    // index stays within two choices.
    if (s.Integer("StereoLabels", value)) RadioStereoV3->SetItemIndex(value == 0 ? 0 : 1);
    TOptionReader n("OPTIONS_NUMERICAL");
    n.Index("RangeSearch", RadioQueryNumberRange);
    if (n.Integer("RFactor", value)) rxHamilton->SetValue(value);
    n.Bool("SortRecords", CheckHamiltonSort);
    n.Bool("InverseXShow", CheckInverseX);
    n.Bool("Autoscale", CheckAutoScale);
    n.Index("PointMatch", RadioMatchType);
    n.Index("BaselineCorrection", RadioBaseline);
    if (n.Integer("MinPercentPoints", value)) rxSpinPercentPoints->SetValue(value);
    TOptionReader t("OPTIONS_ANSIString");
    t.Bool("CaseSensitive", CheckCase);
    t.Bool("WholeWord", CheckWholeWord);
    t.Bool("BeginningPhrase", CheckBeginning);
    t.Index("StringColumnMatch", RadioColumns);
    t.Index("StringRowMatch", RadioRows);
    TOptionReader g("OPTIONS_GENERAL");
    g.Bool("KEEPBOOKMARKS", CheckKeepBookmarks);
    // WriteOptions() stores ORLOGIC as a Boolean that reads back as an integer: 1 checks the OR
    // button, 0 the AND button. Without a stored value neither is touched.
    if (g.Integer("ORLOGIC", value)) (value != 0 ? RadioORBookmark : RadioANDBookmark)->SetChecked(true);
  } catch (const Exception&) {
    // The values read so far stay; the rest keep their design state.
  }
}

// Stores only the two bookmark options; the structure, number and text sections that ReadOptions()
// reads are not written here. It runs from the destructor, where an escaping exception would end
// the program, so a settings failure must be caught inside.
void TFormSearch::WriteOptions() {
  try {
    TRegistry registry;
    if (!registry.OpenKey(AnsiString(OptionsKey) + "\\OPTIONS_GENERAL", true)) return;
    registry.WriteBool("KEEPBOOKMARKS", CheckKeepBookmarks->Checked());
    registry.WriteBool("ORLOGIC", RadioORBookmark->Checked());
  } catch (const Exception&) {
    // A settings failure at the end is ignored.
  }
}

void TFormSearch::FormDestroy() {
  WriteOptions();
}

void TFormSearch::WndProc(TMessage& Message) {
  // Answered before the base class sees it; -1 differs from the 0 that a window usually returns
  // for a message it does not know.
  if (Message.Msg == WM_QUERYFORM_PROBE) {
    Message.Result = -1;
    return;
  }
  // The list editor of the list page, freed after its own event.
  if (ReleaseListEditCombo(Message)) return;
  TForm::WndProc(Message);
}

// The buttons are only disabled, not unchecked, so the choice between AND and OR survives
// switching the box off and on and is still stored at the end.
void TFormSearch::CheckKeepBookmarksClick(TObject*) {
  RadioANDBookmark->SetEnabled(CheckKeepBookmarks->Checked());
  RadioORBookmark->SetEnabled(CheckKeepBookmarks->Checked());
}

TSimpleMolecule* TFormSearch::Molecule() const {
  return SW ? SW->Window()->Molecule() : nullptr;
}

void TFormSearch::BitBuildClick(TObject*) {
  if (SW) SW->EditStructure();
}

void TFormSearch::StructureDragOver(TObject*, TObject* Source, int32_t, int32_t, TDragState, bool& Accept) {
  const auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  // Either cast gives nullptr for another kind of source, which refuses the drag. The icon's
  // molecule is not looked at until the drop, which does nothing when there is none.
  Accept = thumbnail && dynamic_cast<TStructureIcon*>(thumbnail->Data());
}

void TFormSearch::StructureDragDrop(TObject* Sender, TObject* Source, int32_t, int32_t) {
  const auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  const auto* icon = thumbnail ? dynamic_cast<TStructureIcon*>(thumbnail->Data()) : nullptr;
  auto* window = dynamic_cast<TStructureWindow*>(Sender);
  if (!icon || !icon->Molecule() || !window) return;
  // Sender must be one of this form's two query windows; a window that does not exist cannot
  // match.
  if ((!SW || window != SW->Window()) && (!SWAss || window != SWAss->Window())) return;
  window->ReadMolecule(icon->Molecule());
  TEditedMolecule* molecule = window->Molecule();
  // Atoms are numbered from 1, hence the inclusive bound; a molecule without atoms skips the loop.
  // The reset clears any enumerator values that came with the dropped structure, so they do not
  // become part of the query.
  for (uint32_t a = 1; a <= molecule->FAtom->NAtoms(); ++a) molecule->FAtom->SetAEnumerator(a, 0);
  window->SetIsModified(true);
  // Rescaling comes last, when the new molecule is in place, so that it is fitted to this window's
  // size.
  window->RescaleStructure();
}
