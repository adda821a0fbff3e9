// The data control's larger windows: an array grid in a window of its own (an MDI child to look
// at, a modal window to edit in), with the record's structure beside it for an atom-assigned
// field, and the atom assignment of a single value edited on the record's structure.
#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>

#include "core/virtarray.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/allgrid.h"
#include "forms/ui/basechild.h"
#include "forms/ui/datacontrol.h"
#include "forms/ui/highlightstructure.h"
#include "forms/ui/listgrid.h"
#include "forms/ui/specialdrawgrid.h"
#include "forms/ui/specialstringgrid.h"
#include "platform/gui/application.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/rtl/sysutils.h"
#include "schema/fielddef.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// Null while there is no application object; NewChildWindow then creates its window without an
// owner.
TForm* MainWindow() {
  return Application ? Application->MainForm() : nullptr;
}

// The column captions of the element's grid, for a field of more than one column.
void NameColumns(TCommonGrid& Grid, const TSingleBase& Field) {
  // Captions go into row 0, right of the fixed columns, so a grid without a fixed row has no place
  // for them. Descriptions are read from index 1: with one fixed column, description 1 lands in
  // cell (1, 0). Columns beyond MaxArrayColumns get no caption.
  if (Field.ArraySize <= 1 || Grid.FixedRows() == 0) return;
  for (int32_t k = 1; k <= std::min<int32_t>(Field.ArraySize, MaxArrayColumns); ++k)
    Grid.SetCells(Grid.FixedCols() + k - 1, 0, Field.ColomnDescription[static_cast<size_t>(k)]);
}

// What differs between the four grid classes in their windows.
template <class Grid>
struct TGridTraits;
template <>
struct TGridTraits<TSpecialDrawGrid> {
  // GridWindowRequired reads these at compile time: GlobalSelection is handed to the grid,
  // ColumnNames runs NameColumns, and Layout connects the grid's form changes to
  // GridLayoutChanged.
  static constexpr bool GlobalSelection = false, ColumnNames = true, Layout = false;
};
template <>
struct TGridTraits<TAllGrid> {
  static constexpr bool GlobalSelection = true, ColumnNames = false, Layout = true;
};
template <>
struct TGridTraits<TSpecialStringGrid> {
  static constexpr bool GlobalSelection = true, ColumnNames = true, Layout = false;
};
template <>
struct TGridTraits<TListGrid> {
  static constexpr bool GlobalSelection = false, ColumnNames = true, Layout = false;
};

}  // namespace

// Makes the empty window; the caller fills and shows it. A modal window is only hidden on closing,
// because its caller still reads the edited content afterwards and then deletes it. The other kind
// frees itself when closed, so nobody may keep it.
TBaseChild* TDataControl::NewChildWindow(bool IsModal) const {
  auto* window = new TBaseChild(MainWindow());
  if (FGetTitle) window->SetCaption(FGetTitle());
  if (IsModal) {
    window->CAction = caHide;
    window->SetPosition(poScreenCenter);
    return window;
  }
  window->CAction = caFree;
  // Without the main window's frame (a form shown on its own) the window stays a plain one.
  try {
    window->SetFormStyle(fsMDIChild);
    // A new child shows at once; it waits until it is filled.
    window->Hide();
  } catch (const EInvalidOperation&) {
  }
  return window;
}

// The window owns the view, which is also how ArrayWindowResize finds it again among the
// components. Without a Structure callback, or when that returns null, no molecule is read.
THighlightStructure* TDataControl::NewStructureView(TBaseChild* Window, TAlign Align) const {
  auto* structure = new THighlightStructure(Window);
  structure->SetParent(Window);
  structure->SetAlign(Align);
  structure->SetEditEnable(false);
  structure->SetAutoFontScale(true);
  // Atoms are picked with the mouse.
  structure->SetHighlightAtom(true);
  if (Structure)
    if (TDrawMolecule* molecule = Structure()) structure->ReadMolecule(molecule);
  return structure;
}

// Builds a second grid of the sender's class in a new window, fills it from the sender and, after
// a modal OK, copies it back. The sender itself is not moved or changed until then.
template <class Grid>
void TDataControl::GridWindowRequired(TObject* Sender, bool IsModal) {
  auto* source = dynamic_cast<Grid*>(Sender);
  TSingleBase* field = Field();
  // A sender of another grid class, or a control without a field, opens no window.
  if (!source || !field) return;
  using Traits = TGridTraits<Grid>;
  TBaseChild* window = NewChildWindow(IsModal);
  THighlightStructure* structure = nullptr;
  TSplitter* splitter = nullptr;
  Grid* grid = nullptr;
  try {
    const bool assigned = (field->TypeFlag & tfAtomAssigned) != 0;
    if (assigned) {
      structure = NewStructureView(window, alLeft);
      splitter = new TSplitter(window);
      splitter->SetParent(window);
      splitter->SetAlign(alLeft);
      splitter->SetWidth(4);
    }
    grid = new Grid(window, FManager, FForm);
    grid->SetParent(window);
    grid->SetAlign(alClient);
    grid->SetGlobalSelection(Traits::GlobalSelection);
    if constexpr (Traits::ColumnNames) NameColumns(*grid, *field);
    if constexpr (Traits::Layout)
      grid->OnFormChange = [this](TObject* Changed) { GridLayoutChanged(Changed); };
    if (assigned) {
      // Structure and grid share the client width equally, after 73 pixels are set aside when a
      // modal window shows its panel: 873 pixels give (873 - 73) / 2 = 400 for the structure.
      const int32_t half =
          (window->ClientWidth() - (window->PanelControl->Visible() && IsModal ? 73 : 0)) / 2;
      structure->SetWidth(half);
      splitter->SetLeft(half);
      // Moving in the grid shows the cell's atoms on the structure. In a modal window the opposite
      // direction is connected too, so picking atoms changes the cell's assignment; in a window
      // for looking, the pick goes to the window instead. The handlers keep plain pointers, which
      // works because grid, structure and handlers share one window.
      grid->CellChange = [structure](TObject* From, const TListar* Atoms) {
        structure->ReadAssignment(From, Atoms);
      };
      if (IsModal) {
        structure->NewSelection = [grid](TObject* From, const TListar* Atoms) {
          grid->NewAssignment(From, Atoms);
        };
      } else {
        structure->OnSelection = [window](TObject* From, uint16_t Key, TShiftState Shift, int32_t X,
                                          int32_t Y, uint16_t Atom, uint16_t Bond) {
          window->StructureSelection(From, Key, Shift, X, Y, Atom, Bond);
        };
        grid->SetOptions(grid->Options() & ~(goEditing | goAlwaysShowEditor));
      }
      window->OnResize = [this](TObject* Resized) { ArrayWindowResize(Resized); };
    }
    grid->AssignArrays(source);
  } catch (const std::exception&) {
    // The parts are deleted before the window that owns them, and those not yet created are still
    // null, which delete accepts. The sender has not been touched at this point.
    delete splitter;
    delete grid;
    delete structure;
    window->Release();
    return;
  }
  if (IsModal) {
    // The window and its grid live until this block ends, so the copy back has to happen inside
    // it. Any result but mrOk leaves the source and the record's modified state as they were.
    std::unique_ptr<TBaseChild> owned(window);
    if (window->ShowModal() == mrOk) {
      source->AssignArrays(grid);
      source->SetIsModified(true);
      MarkModified();
    }
    return;
  }
  // Looking only: what is typed in a full-screen window would not reach the record.
  if constexpr (std::is_same_v<Grid, TAllGrid>) {
    grid->SetCanModify(false);
  } else {
    grid->SetPopupMenu(nullptr);
    grid->SetCanModify(false);
  }
  // NewChildWindow hid the MDI child; it appears here, filled and locked. From now on it belongs
  // to itself and goes when it is closed.
  window->Show();
}

void TDataControl::DrawGridWindowRequired(TObject* Sender, bool IsModal) {
  GridWindowRequired<TSpecialDrawGrid>(Sender, IsModal);
}
void TDataControl::AllGridWindowRequired(TObject* Sender, bool IsModal) {
  GridWindowRequired<TAllGrid>(Sender, IsModal);
}
void TDataControl::StringGridWindowRequired(TObject* Sender, bool IsModal) {
  GridWindowRequired<TSpecialStringGrid>(Sender, IsModal);
}
void TDataControl::ListGridWindowRequired(TObject* Sender, bool IsModal) {
  GridWindowRequired<TListGrid>(Sender, IsModal);
}

// The grid's class picks the handler, and the handler passes the grid on as sender, so the cast in
// GridWindowRequired meets the same class again. A grid of none of these classes is left without
// one.
void TDataControl::SetWindowHandlers(TCommonGrid* Grid) {
  if (auto* g = dynamic_cast<TSpecialStringGrid*>(Grid))
    g->OnWindowRequired = [this](TObject* s, bool m) { StringGridWindowRequired(s, m); };
  else if (auto* l = dynamic_cast<TListGrid*>(Grid))
    l->OnWindowRequired = [this](TObject* s, bool m) { ListGridWindowRequired(s, m); };
  else if (auto* d = dynamic_cast<TSpecialDrawGrid*>(Grid))
    d->OnWindowRequired = [this](TObject* s, bool m) { DrawGridWindowRequired(s, m); };
  else if (auto* a = dynamic_cast<TAllGrid*>(Grid))
    a->OnWindowRequired = [this](TObject* s, bool m) { AllGridWindowRequired(s, m); };
}

// Keeps the proportion of structure to grid when the window changes size, including one the user
// has set with the splitter. The parts are looked up by class because the event brings only the
// window.
void TDataControl::ArrayWindowResize(TObject* Sender) {
  auto* window = dynamic_cast<TBaseChild*>(Sender);
  if (!window) return;
  TSplitter* splitter = nullptr;
  THighlightStructure* structure = nullptr;
  TCommonGrid* grid = nullptr;
  for (int32_t i = 0; i < window->ComponentCount(); ++i) {
    TComponent* c = window->Components(i);
    if (auto* s = dynamic_cast<TSplitter*>(c)) splitter = s;
    if (auto* h = dynamic_cast<THighlightStructure*>(c)) structure = h;
    if (auto* g = dynamic_cast<TCommonGrid*>(c)) grid = g;
  }
  // All three parts are needed for the proportion; with one missing the layout stays as it is.
  if (!splitter || !structure || !grid) return;
  int32_t available = window->ClientWidth();
  if (window->PanelControl->Visible()) available -= window->PanelControl->Width();
  const int64_t total = int64_t{splitter->Width()} + structure->Width() + grid->Width();
  if (total <= 0) return;
  // Adding half the total rounds to the nearest pixel, and the product is taken in 64 bits so that
  // it cannot overflow. With a structure of 398, a splitter of 4 and a grid of 398, the total is
  // 800; for 1000 available pixels the structure gets (398000 + 400) / 800 = 498.
  const auto width = static_cast<int32_t>((int64_t{structure->Width()} * available + total / 2) / total);
  structure->SetWidth(width);
  splitter->SetLeft(width);
  grid->SetLeft(width + splitter->Width());
  // The grid takes what is left, 1000 - 498 - 4 = 498 in the same example, and 0 rather than a
  // negative width in a very narrow window.
  grid->SetWidth(std::max(0, available - width - splitter->Width()));
}

// Shows a clone in a window of its own, so the spectrum in the form stays where it is. The window
// is shown only once the clone is in place; if cloning throws, it is released unseen.
void TDataControl::SpectrumFullScreen(TObject* Sender) {
  auto* spectrum = dynamic_cast<TGlobalSpectrumWindow*>(Sender);
  if (!spectrum) return;
  TBaseChild* window = NewChildWindow(false);
  try {
    TGlobalSpectrumWindow* copy = spectrum->Clone(window);
    copy->SetParent(window);
    copy->SetAlign(alClient);
  } catch (const std::exception&) {
    window->Release();
    return;
  }
  window->Show();
}

// A grid has its own modal window, which edits the atoms of its cells, so the click is passed to
// the grid's handler. For a single value the atoms are picked on a structure filling the window
// and kept in FAtomData.
void TDataControl::AtomAssignmentClick(TObject*) {
  if (CanFocus()) SetFocus();
  if (auto* grid = dynamic_cast<TCommonGrid*>(ValueControl())) {
    if (grid->OnWindowRequired) grid->OnWindowRequired(grid, true);
    return;
  }
  TSingleBase* field = Field();
  std::unique_ptr<TBaseChild> window(NewChildWindow(true));
  window->SetCaption("Atom assignment for " + (field ? field->FieldName : AnsiString()));
  THighlightStructure* structure = NewStructureView(window.get(), alClient);
  structure->ReadAssignment(this, FAtomData.get());
  if (window->ShowModal() != mrOk) return;
  // The picked atoms are copied entry by entry, counted from 1, because the highlight list goes
  // with the window when this method returns.
  if (structure->Highlight().MaxIndex() > 0) {
    if (!FAtomData) FAtomData = std::make_unique<TListar>(0);
    FAtomData->ReDim(structure->Highlight().MaxIndex());
    for (uint32_t k = 1; k <= structure->Highlight().MaxIndex(); ++k)
      FAtomData->PutData(k, structure->Highlight().GetData(k));
  } else if (FAtomData) {
    // OK with nothing picked empties the assignment but keeps the list object; if there was no
    // list, none is made.
    FAtomData->ReDim(0);
  }
  MarkModified();
  if (OnChange) OnChange(this);
}
