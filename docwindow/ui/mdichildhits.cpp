// The document window's side of searching: the record sets finished searches leave, the display of
// a query's match on the shown record (the label thread's result, the query form's query, a
// client's fragment), and moving to records by a field value, an index value or a field.
#include <algorithm>
#include <memory>
#include <vector>

#include "core/int32list.h"
#include "core/story.h"
#include "core/ui/showprocess.h"
#include "core/virtarray.h"
#include "docwindow/ui/childsearch.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/editedmolecule.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "engine/indexmanager.h"
#include "forms/ui/commongrid.h"
#include "molecule/atomarray.h"
#include "molecule/bondarray.h"
#include "platform/graphics/color.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/navigator.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/grids.h"
#include "platform/gui/stdctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "records/fullentrycontent.h"
#include "records/singleentry.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "schema/viewform.h"
#include "editor/ui/structw.h"
#include "search/ui/labelthread.h"
#include "search/ui/queryservices.h"
#include "search/ui/sbuild.h"
#include "spectra/spectrum.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// The atom and bond numbers asked for at each labelled position of a query.
constexpr int32_t MaxSubstituents = 20;

// Gives null both for an element without a control and for one whose store holds some other class,
// so callers test a single pointer.
TDataControl* DataControlOf(const TSingleForm& Item) { return dynamic_cast<TDataControl*>(Item.FControlStore); }

// A zeroed bit set of one bit a bond of Molecule, 32 to a 4-byte word.
std::unique_ptr<TVirtArray> BondBits(const TSimpleMolecule& Molecule) {
  // The extra word leaves room for a bit numbered NBonds itself: 31 bonds take 1 word, 32 take 2,
  // and a molecule without bonds still gets 1.
  auto bits = std::make_unique<TVirtArray>(Molecule.FBond->NBonds() / 32 + 1, 4);
  std::fill_n(bits->Memory(), bits->MemSize(), uint8_t{0});
  return bits;
}

void EnableMainWindow(bool Value) {
  if (Application && Application->MainForm()) Application->MainForm()->SetEnabled(Value);
}

}  // namespace

// Brings up the search form and makes this window its selected child only if the form was hidden;
// a form already on screen keeps the child it has.
void TMDIChild::Search2Click(TObject* Sender) {
  if (!FormSearch || !CanChangeSet(true)) return;
  StoryAdd(Sender, "- command executed");
  // Read before Show, after which the form would count as visible in every case.
  const bool wasVisible = FormSearch->Visible();
  FormSearch->Show();
  FormSearch->SetWindowState(wsNormal);
  if (!wasVisible) FormSearch->SelectChild(this);
}

// Created on first use and owned by the window. It holds a reference to the window, so it must not
// outlive it.
TSearchDocument& TMDIChild::SearchDocument() {
  if (!FSearchDocument) FSearchDocument = std::make_unique<TWindowSearchDocument>(*this);
  return *FSearchDocument;
}

// Turns the bookmarked rows into a named set. The set keeps physical record numbers, not
// positions, because a position means something only within the window's current list.
void TMDIChild::SaveBookmarksInSet() {
  if (Navigator->BookmarkCount() == 0) return;
  ++FNSearchNumber;
  auto list = std::make_unique<TInt32List>();
  for (int32_t k = 1; k <= FEnumerator->Count(); ++k)
    if (Navigator->GetBookmark(k)) list->Add(FEnumerator->LogicalToPhysical(k));
  // release() hands the list over to the combo item, whose object pointer is from then on the only
  // one to it.
  ComboSetNames->Items().AddObject("Search_" + IntToStr(FNSearchNumber), list.release());
  ComboSetNames->SetVisible(true);
  LabelSet->SetVisible(true);
  SpeedManipulateSet->SetEnabled(true);
}

void TMDIChild::SetTableRowStart(int32_t Value) { FTableRowStart = Value; }

// A form may show the same field in several elements, so all of them are collected. The pointers
// belong to the form's controls; an unknown field or no selected form gives an empty vector.
std::vector<THighlightStructure*> TMDIChild::StructureControlsOf(const AnsiString& FieldName) const {
  std::vector<THighlightStructure*> controls;
  const TSingleBase* field = DBManager->FDBContent->SBFromName(FieldName);
  if (!field || !FSelectedForm) return controls;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    const TSingleForm item = FSelectedForm->GetData(i);
    TDataControl* control = item.FFieldID == field->ThisID ? DataControlOf(item) : nullptr;
    if (auto* structure = control ? dynamic_cast<THighlightStructure*>(control->MainControl()) : nullptr)
      controls.push_back(structure);
  }
  return controls;
}

// Starts the match of the shown record's structure on the search form's label thread and returns
// without waiting. The result comes back through the answer callback to ShowQueryLabels. A record
// with no atoms in the search field starts nothing.
void TMDIChild::StartQueryLabels() {
  TShowLabelThread* thread = FormSearch ? FormSearch->LabelThread() : nullptr;
  if (!thread || FormSearch->StructureFieldName().empty()) return;
  TSingleEntry* value = DBManager->FOneEntry->ContentFromName(FormSearch->StructureFieldName());
  if (!value || !value->FMolecule || value->FMolecule->FAtom->NAtoms() == 0) return;
  // The answer can arrive after this window has been destroyed. The weak pointer expires together
  // with FAlive, so a late answer is dropped before the window is touched.
  const auto answer = [this, alive = std::weak_ptr<int>(FAlive)](TObject* Sender) {
    if (alive.lock()) ShowQueryLabels(dynamic_cast<TVirtArray*>(Sender));
  };
  if (!thread->SetStructure(value->FMolecule.get(), answer)) return;
  // Noted before the thread resumes, because ShowQueryLabels compares the two values to decide
  // whether the answer still belongs to the display. When SetStructure refuses the job, the
  // earlier note stays.
  LabelEntrySended = LabelEntrySettled;
  thread->ResumeMatch();
}

void TMDIChild::ShowQueryLabels(const TVirtArray* Labels) {
  // The answer is for the record shown when the thread started; another one is shown now.
  if (!Labels || LabelEntrySended != LabelEntrySettled || !FormSearch) return;
  // Without a query molecule the bond labels are still set below; only the colouring of the
  // labelled positions is left out.
  TEditedMolecule* query = FormSearch->LabelThread() ? FormSearch->LabelThread()->EditedMolecule() : nullptr;
  for (THighlightStructure* structure : StructureControlsOf(FormSearch->StructureFieldName())) {
    structure->SetBondLabels(Labels);
    // What the query's labelled positions found: the first atom and bond beyond the match at each.
    TSimpleMolecule* molecule = structure->Molecule();
    for (int radical = 1; query && molecule && radical <= 9; ++radical) {
      // Fresh zeroed arrays for each position: slots that GetConnectedAtomBond does not fill stay
      // 0 and are skipped, and nothing carries over from the previous position.
      std::vector<int32_t> bonds(MaxSubstituents, 0), atoms(MaxSubstituents, 0);
      bool hydrogen = false;
      query->GetConnectedAtomBond(radical, *molecule, bonds, atoms, hydrogen);
      for (int32_t i = 0; i < MaxSubstituents; ++i) {
        const auto a = static_cast<uint32_t>(atoms[static_cast<size_t>(i)]);
        const auto b = static_cast<uint32_t>(bonds[static_cast<size_t>(i)]);
        // Atoms and bonds are numbered from 1 and are coloured as a pair. Atom 5 with bond 0
        // colours neither, and a number beyond the molecule's counts is skipped too.
        if (atoms[static_cast<size_t>(i)] <= 0 || bonds[static_cast<size_t>(i)] <= 0 ||
            a > molecule->FAtom->NAtoms() || b > molecule->FBond->NBonds())
          continue;
        molecule->FAtom->SetAFColor(a, clBlue);
        molecule->FBond->SetBColor(b, clYellow);
      }
    }
    structure->Invalidate();
  }
}

// Matches the query at once, in the calling thread, unlike StartQueryLabels, and marks the matched
// bonds in every control that shows the search field.
void TMDIChild::DisplayLabel(TSimpleMolecule* Query) {
  if (!Query || !FMolecule || FMolecule->FAtom->NAtoms() == 0) return;
  const AnsiString name = FormSearch ? FormSearch->StructureFieldName() : AnsiString("");
  try {
    TSingleEntry* value = DBManager->FOneEntry->ContentFromName(name);
    // Only a field that holds one structure is marked; a field with an array size is passed over.
    if (!value || !value->FMolecule || (value->FSingleField && value->FSingleField->ArraySize != 0)) return;
    TEditedMolecule query;
    // The charge, isotope and semipolar rules are read from the search form as it stands now, so
    // changing its switches after a search changes what gets marked.
    query.FIOPT10 = FormSearch->CheckCharge->Checked();
    query.FIOPT11 = FormSearch->CheckIsotope->Checked();
    query.FIOPT13 = FormSearch->SemipolarType->Checked() ? sb_EqualDouble : sb_Unique;
    // With "Relative" the query keeps its own stereo option.
    if (FormSearch->RadioStereoV3->ItemIndex() == 0) query.FIOPT12 = ss_Exact;
    query.PrepareQuery(Query, true);
    // The search works on a copy, which keeps the engine's current record out of its reach.
    TSimpleMolecule target;
    target.MoleculeCopy(value->FMolecule.get());
    const std::unique_ptr<TVirtArray> bits = BondBits(*FMolecule);
    // No match returns before any control is touched, so labels already shown stay as they are.
    if (!query.FragmentSearch(target, bits.get())) return;
    for (THighlightStructure* structure : StructureControlsOf(name)) {
      // The bit set is destroyed when this function returns, so a control must not hold on to the
      // pointer.
      structure->SetBondLabels(bits.get());
      structure->Invalidate();
    }
  } catch (const std::exception&) {
    // The display stays unmarked.
  }
}

// Lays the query's first spectrum over the record's own in every spectrum control of the form.
// Index 0 is the record's curve and index 1 the overlay; a control without a spectrum is left
// empty.
void TMDIChild::DisplayLabel(TGlobalSpectrumWindow* Query) {
  if (!Query || Query->GraphicType() == stAny || Query->Count() == 0 || !FSelectedForm) return;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i) {
    TDataControl* control = DataControlOf(FSelectedForm->GetData(i));
    auto* shown = control ? dynamic_cast<TGlobalSpectrumWindow*>(control->MainControl()) : nullptr;
    if (!shown) continue;
    // The first query takes a control from 1 spectrum to 2; the next one replaces index 1, so
    // overlays do not pile up from query to query.
    if (shown->Count() == 1)
      shown->AddSpectrum(Query->Spectrum(0));
    else if (shown->Count() > 1)
      shown->ChangeSpectrum(1, Query->Spectrum(0));
    // The count is read again, since index 1 exists only if the overlay is really there.
    if (shown->Count() > 1) shown->Spectrum(1)->SetColor(clBlue);
    shown->Invalidate();
  }
}

void TMDIChild::HighlightFragment(const Variant& Fragment) {
  try {
    THighlightStructure* target = nullptr;
    // The search stops at the first structure control in element order; further ones on the form
    // are not marked.
    for (uint32_t i = 1; FSelectedForm && i <= FSelectedForm->DataCount() && !target; ++i) {
      const TSingleForm item = FSelectedForm->GetData(i);
      const TSingleBase* field = DBManager->FDBContent->SBFromID(item.FFieldID);
      TDataControl* control = DataControlOf(item);
      if (field && field->FieldType == ftStructure && control)
        target = dynamic_cast<THighlightStructure*>(control->MainControl());
    }
    // Only a one-dimensional byte array is accepted as a fragment; anything else leaves the
    // display unchanged.
    if (!target || !target->Molecule() || VarType(Fragment) != (varArray | varByte) ||
        VarArrayDimCount(Fragment) != 1)
      return;
    TSimpleMolecule fragment;
    fragment.VariantToMolecule(Fragment);
    TEditedMolecule query;
    // Isotopes and stereo are ignored here whatever the search form says, so the fragment matches
    // by its plain structure.
    query.FIOPT11 = false;
    query.FIOPT12 = ss_Ignore;
    const int prepared = query.PrepareQuery(&fragment, true);
    if (prepared != 0 && prepared != -4) return;
    TSimpleMolecule molecule;
    molecule.MoleculeCopy(target->Molecule());
    // Sized from the very copy that is searched, so the bits and the bond numbers agree.
    const std::unique_ptr<TVirtArray> bits = BondBits(molecule);
    if (!query.FragmentSearch(molecule, bits.get())) return;
    target->SetBondLabels(bits.get());
    target->Invalidate();
  } catch (const std::exception&) {
    // A client's fragment never raises into the client.
  }
}

// Looks the text up in the identifier index, replaces all bookmarks by the hits and returns the
// lowest marked position, or -1 if the window lists none. The old bookmarks are gone even when
// nothing is found.
int32_t TMDIChild::NavigatorBadNumber(const AnsiString& Text) {
  Navigator->SetAllBookmarks(false);
  TIndexManager* index = DBManager->FIM.get();
  TInt32List found;
  if (index) index->idSearch(Text, found);
  // The index names physical records: each is marked where the window's list holds it.
  std::vector<int32_t> positions;
  for (int32_t i = 0; i < found.Count(); ++i) {
    const int32_t logical = FEnumerator->PhysicalToLogical(found.getAsLongint(i), nullptr);
    // A hit outside the window's current list has no position here and is dropped.
    if (logical >= 1 && logical <= Navigator->RecordCount()) positions.push_back(logical);
  }
  // unique removes only neighbouring duplicates, so the sort must come first; it also puts the
  // returned position in front. Hits at 7, 3 and 7 become 3 and 7, and 3 is returned.
  std::sort(positions.begin(), positions.end());
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  for (const int32_t p : positions) Navigator->SetBookmark(p, true);
  SyncGridSelection();
  return positions.empty() ? -1 : positions.front();
}

void TMDIChild::FindData(int32_t AFieldNumber, int32_t ARowNumber) {
  const TSingleBase* field = DBManager->FDBContent->GetItem(AFieldNumber);
  if (!field || !FSelectedForm) return;
  TSingleForm element;
  for (uint32_t i = 1; i <= FSelectedForm->DataCount(); ++i)
    if (FSelectedForm->GetData(i).FFieldID == field->ThisID) {
      element = FSelectedForm->GetData(i);
      break;
    }
  // A page number the form does not have falls back to the first page.
  const int32_t page = element.FPageNumber >= 0 && element.FPageNumber < FormPages->PageCount() ? element.FPageNumber : 0;
  if (FormPages->PageCount() > 0) FormPages->SetActivePageIndex(page);
  TDataControl* control = DataControlOf(element);
  auto* child = control ? dynamic_cast<TWinControl*>(control->MainControl()) : nullptr;
  if (!child) return;
  // The page was activated first because a control on a hidden page cannot take the focus.
  if (child->CanFocus()) child->SetFocus();
  // Rows are counted from 1 without the fixed ones: 11 rows with 1 fixed accept 1 to 10. Any other
  // number leaves the grid's row as it is.
  if (auto* grid = dynamic_cast<TCommonGrid*>(child);
      grid && ARowNumber >= 1 && ARowNumber <= grid->RowCount() - grid->FixedRows())
    grid->SetRow(ARowNumber);
}

// With a field name, moves to the next record whose value equals the text and returns true. With
// an empty name the text is a record number; that branch returns false even after it has moved.
bool TMDIChild::DisplayRecord(const AnsiString& FieldName, const AnsiString& FieldValue) {
  const AnsiString name = Trim(FieldName), text = Trim(FieldValue);
  const int32_t count = Navigator->RecordCount();
  if (name.empty()) {
    int32_t number = 0;
    if (TryStrToInt(text, number) && number >= 1 && number <= count) Navigator->Clickulator(number);
    return false;
  }
  const TSingleEntry* shown = DBManager->FOneEntry->ContentFromName(name);
  const TSingleBase* field = shown ? shown->FSingleField : nullptr;
  if (!field) return false;
  // The text is converted to the field's own type before comparing. Text that does not parse, or a
  // field of another type, ends the call without reading a record.
  Variant query;
  if (field->FieldType == ftv::Real) {
    double value = 0;
    if (!TryStrToFloat(text, value)) return false;
    query = value;
  } else if (field->FieldType == ftv::Integer) {
    int32_t value = 0;
    if (!TryStrToInt(text, value)) return false;
    query = value;
  } else if (field->FieldType == ftv::ANSIString) {
    query = text;
  } else {
    return false;
  }
  const int32_t start = Navigator->CurrentRecord();
  // Also rules out an empty list, so the remainder by count below never divides by zero.
  if (start < 1 || start > count) return false;
  // The records are read through a buffer of their own: the engine's keeps the shown record.
  TFullEntryContent entry(DBManager->FDBContent.get(), DBManager->FAllList, 0, 0);
  // Both are carried from read to read, so that the open file can be reused. A last still at -1
  // means there is no file to close.
  int file = -1;
  int32_t last = -1, found = -1;
  try {
    // Walks round the list once, starting after the shown record: from 3 of 5 the order is 4, 5,
    // 1, 2. The shown record itself is not tested, and a list of one record ends at once.
    for (int32_t k = start % count + 1; k != start && found < 0; k = k % count + 1) {
      if (!DBManager->ReadQuickEntryInExternal(&entry, file, FEnumerator->LogicalToPhysical(k), last, true,
                                               field->FTableIndex))
        continue;
      const TSingleEntry* value = entry.ContentFromName(name);
      if (value && value->FindExact(query, true)) found = k;
    }
  } catch (const std::exception&) {
    // A failed read counts as not found. Execution goes on below, so the file is closed on this
    // path as well.
    found = -1;
  }
  if (last >= 0) FileClose(file);
  if (found < 0) return false;
  Navigator->Clickulator(found);
  return true;
}

// Fills in the search form step by step and calls each control's click handler after setting it.
// The order matters: the database choice comes before the field list is used, and the execute
// button's handler comes last, when the query is complete.
void TMDIChild::StartStructureSearch(const Variant& Structure, int32_t SearchType) {
  if (!FormSearch) return;
  Navigator->SetAllBookmarks(false);
  ShowRowNumbersAndMarks();
  FormSearch->Show();
  TStrings& databases = FormSearch->ListDatabases->Items();
  // Every entry is set or cleared, so databases chosen earlier drop out and only this window's
  // stays selected, compared without regard to case.
  for (int32_t e = 0; e < databases.Count(); ++e)
    FormSearch->ListDatabases->SetSelected(e, AnsiSameText(databases.Strings(e), DBManager->DatabaseName()));
  FormSearch->ListDatabasesClick(FormSearch->ListDatabases);
  if (FormSearch->ListFields->Items().Count() > 0) {
    FormSearch->ListFields->SetItemIndex(0);
    FormSearch->ListFieldsClick(FormSearch->ListFields);
  }
  // Stays empty if the variant is not a one-dimensional byte array; the query window then receives
  // an empty molecule.
  TSimpleMolecule molecule;
  if (VarType(Structure) == (varArray | varByte) && VarArrayDimCount(Structure) == 1)
    molecule.VariantToMolecule(Structure);
  if (TQueryHighlightStructure* window = FormSearch->StructureWindow()) window->Window()->ReadMolecule(&molecule);
  FormSearch->StructureSearchType->SetItemIndex(SearchType);
  FormSearch->StructureSearchTypeClick(FormSearch->StructureSearchType);
  FormSearch->BitExecuteClick(FormSearch->BitExecute);
}

void TMDIChild::MultiSearchFromVariant(Variant& StructureList, int32_t Searchtype, int32_t SearchParam1,
                                       int32_t Searchparam2, int32_t SearchParam3) {
  // Left empty when progress display is off, and passed to the engine in that state.
  TDisplayRecCancelEvent progress;
  if (FDisplayProgress) {
    FSM = new TFormShowProcess(this);
    FSM->SetCaption("Chemical structure search");
    FSM->Show();
    // Must be undone on every way out, which is why both the normal and the failing path call
    // finish.
    EnableMainWindow(false);
    progress = [this](TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
      ProgressCallback(Sender, NTotal, NCurrent, IsCancelled);
    };
  }
  const auto finish = [this] {
    // Enabled before the progress form is destroyed: Windows cannot activate a disabled window and
    // could bring another application's forward instead.
    EnableMainWindow(true);
    delete FSM;
    FSM = nullptr;
  };
  try {
    // The engine searches the window's list itself, every record when there is none.
    DBManager->MultiStructureSearchEx(StructureList, FEnumerator.get(), Searchtype, SearchParam1,
                                      Searchparam2, SearchParam3, progress);
  } catch (...) {
    // Clean-up comes before the rethrow; otherwise the caller would get the error with the main
    // window still disabled and the progress form still open.
    finish();
    throw;
  }
  finish();
}
