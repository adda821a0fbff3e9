/*
 * Builds the window in its constructor, then loads the names and shows the structure of the first
 * one. ListNamesClick is the path from a selected name to a drawn structure: loading and searching
 * set the list index and then call it. The list is sorted, so an entry carries the number of its
 * structure as its object, and that number is read against FFileList, which the same LoadNameList
 * call filled. A pick in the structure goes out through OnSelectionNotify and can end a modal run.
 * PrepareForModelless cuts that path and rearranges the search controls.
 */
#include "glossary/ui/glosform.h"

#include <algorithm>

#include "core/ui/combsize.h"
#include "editor/ui/structw.h"
#include "glossary/glossmolecule.h"
#include "glossary/glossnames.h"
#include "platform/graphics/color.h"
#include "platform/gui/application.h"
#include "platform/gui/buttons.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/variant.h"

namespace {

constexpr int32_t MinFormWidth = 250, MinFormHeight = 120, SplitterMargin = 50;

// The shown cursor until the scope ends, whatever ends it.
class TCursorScope {
 public:
  // An earlier cursor is not restored: the destructor sets crDefault, so an inner scope would end
  // the hourglass of an outer one.
  explicit TCursorScope(TCursor Cursor) { Screen->SetCursor(Cursor); }
  ~TCursorScope() { Screen->SetCursor(crDefault); }
  TCursorScope(const TCursorScope&) = delete;
  TCursorScope& operator=(const TCursorScope&) = delete;
};

// Upper-cases the ASCII letters only, as the search compares.
AnsiString UpperAscii(AnsiString Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

}  // namespace

TFormDisplayGlossary::TFormDisplayGlossary(TComponent* AOwner, const AnsiString& DataFolder)
    : TForm(AOwner), FDataFolder(DataFolder) {
  SetCaption("Trivial names");
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(392);
  SetClientHeight(280);

  // The controls are owned by this window through the constructor argument, so they are freed with
  // it and the raw pointers are not deleted here.
  Panel1 = new TPanel(this);
  Panel1->SetParent(this);
  Panel1->SetAlign(alLeft);
  Panel1->SetWidth(168);
  Panel1->SetBevelOuter(bvNone);
  Panel1->SetCaption("");
  Label1 = new TLabel(this);
  Label1->SetParent(Panel1);
  Label1->SetCaption("&Substring");
  Label1->SetBounds(4, 4, 60, 13);
  EditSubstring = new TEdit(this);
  EditSubstring->SetParent(Panel1);
  EditSubstring->SetBounds(4, 20, 92, 21);
  EditSubstring->OnChange = [this](TObject*) { EditSubstringChange(); };
  Label1->SetFocusControl(EditSubstring);
  BitSearch = new TBitBtn(this);
  BitSearch->SetParent(Panel1);
  BitSearch->SetCaption("Find &next");
  BitSearch->SetBounds(100, 18, 64, 25);
  BitSearch->SetEnabled(false);
  BitSearch->OnClick = [this](TObject*) { BitSearchClick(); };
  ListNames = new TListScaled(this);
  ListNames->SetParent(Panel1);
  ListNames->SetSorted(true);
  ListNames->SetTop(48);
  ListNames->OnClick = [this](TObject*) { ListNamesClick(); };
  CheckStayOntop = new TCheckBox(this);
  CheckStayOntop->SetParent(Panel1);
  CheckStayOntop->SetCaption("&Stay on top");
  CheckStayOntop->SetBounds(4, 4, 90, 17);
  // Shares the top strip with Label1 and stays hidden until PrepareForModelless moves the search
  // controls down.
  CheckStayOntop->SetVisible(false);
  CheckStayOntop->OnClick = [this](TObject*) { CheckStayOntopClick(); };
  BitCopy = new TBitBtn(this);
  BitCopy->SetParent(Panel1);
  BitCopy->SetCaption("&Copy");
  BitCopy->SetBounds(100, 2, 64, 25);
  BitCopy->SetVisible(false);
  BitCopy->OnClick = [this](TObject*) { BitCopyClick(); };
  Panel1->OnResize = [this](TObject*) { Panel1Resize(); };

  Splitter1 = new TSplitter(this);
  Splitter1->SetParent(this);
  Splitter1->SetAlign(alLeft);
  Splitter1->SetLeft(168);
  Splitter1->OnMoved = [this](TObject*) { GrabBar1Move(); };

  StructureWindow1 = new TStructureWindow(this);
  StructureWindow1->SetParent(this);
  StructureWindow1->SetAlign(alClient);
  StructureWindow1->SetHasBorder(false);
  StructureWindow1->SetShowHint(false);
  StructureWindow1->SetHighlightAtom(true);
  StructureWindow1->SetHighlightBond(true);
  StructureWindow1->SetAutoFontScale(true);
  StructureWindow1->SetMinSizeToShowHint(100);
  StructureWindow1->SetSizeDataHint(150);
  StructureWindow1->Font()->SetName("Arial");
  StructureWindow1->Font()->SetHeight(-16);
  StructureWindow1->SetColor_R_E(clFuchsia);
  StructureWindow1->SetColor_S_Z(clLime);
  StructureWindow1->SetColorUndefined(clAqua);
  StructureWindow1->OnSelection = [this](TObject*, uint16_t, TShiftState, int32_t, int32_t,
                                         uint16_t SelectedAtom, uint16_t SelectedBond) {
    StructureWindow1Selection(SelectedAtom, SelectedBond);
  };
  OnResize = [this](TObject*) { FormResize(); };
  // ListNames has just a top so far and gets its size here. LoadNameList comes last because it
  // draws the first structure and so needs StructureWindow1 in place.
  Panel1Resize();
  LoadNameList();
}

TFormDisplayGlossary::~TFormDisplayGlossary() = default;

Variant TFormDisplayGlossary::Molecule() const {
  return StructureWindow1->Molecule()->MoleculeToVariant();
}

void TFormDisplayGlossary::LoadNameList() {
  TStringList names;
  {
    TCursorScope cursor(crHourGlass);
    LoadGlossaryNames(FDataFolder, FFileList, names);
  }
  ListNames->Items().BeginUpdate();
  ListNames->Items().Clear();
  for (int32_t k = 0; k < names.Count(); ++k)
    ListNames->Items().AddObject(names.Strings(k), names.Objects(k));
  ListNames->Items().EndUpdate();
  if (ListNames->Items().Count() > 0) {
    ListNames->SetItemIndex(0);
    ListNamesClick();
  }
}

void TFormDisplayGlossary::ListNamesClick() {
  // Clearing first means that a missing selection or a failed read leaves an empty picture, not
  // the structure of the previous name.
  StructureWindow1->Clear();
  const int32_t k = ListNames->ItemIndex();
  if (k >= 0 && k < ListNames->Items().Count()) {
    TGlossaryMolecule molecule;
    if (ReadGlossaryStructure(FFileList, static_cast<int32_t>(ObjToInt(ListNames->Items().Objects(k))),
                              molecule)) {
      StructureWindow1->Molecule()->MoleculeCopy(&molecule);
      StructureWindow1->RescaleStructure();
    }
  }
  StructureWindow1->Invalidate();
}

void TFormDisplayGlossary::EditSubstringChange() {
  BitSearch->SetEnabled(!Trim(EditSubstring->Text()).empty() && ListNames->Items().Count() >= 2);
}

void TFormDisplayGlossary::BitSearchClick() {
  const AnsiString text = UpperAscii(Trim(EditSubstring->Text()));
  const int32_t count = ListNames->Items().Count();
  const int32_t start = ListNames->ItemIndex();
  // Repeats the checks behind the button's enabled state, which is refreshed when the text
  // changes, and also needs a selected name to start from.
  if (text.empty() || count < 2 || start < 0) return;
  bool found = false, refused = false;
  {
    TCursorScope cursor(crHourGlass);
    // From the last name the search goes on at index 0 without a question: with 4 names and start
    // 3, k begins at 0.
    int32_t k = start + 1 < count ? start + 1 : 0;
    while (true) {
      if (ListNames->Items().Strings(k).find(text) != AnsiString::npos) {
        found = true;
        break;
      }
      // Tested before the wrap, so the selected name is looked at last and the loop ends after one
      // round, even when that name is the last in the list.
      if (k == start) break;
      if (k == count - 1) {
        // The normal cursor is shown while the question waits for an answer.
        Screen->SetCursor(crDefault);
        if (MessageDlg("End of compound list was reached. Continue search from beginning?", mtConfirmation,
                       {mbYes, mbNo}, 0) != mrYes) {
          refused = true;
          break;
        }
        Screen->SetCursor(crHourGlass);
        k = 0;
      } else {
        ++k;
      }
    }
    if (found) {
      ListNames->SetItemIndex(k);
      ListNamesClick();
    }
  }
  // A refused wrap ends without this message, since part of the list was not searched.
  if (!found && !refused)
    MessageDlg(Format("Can not find substring %s", EditSubstring->Text()), mtInformation, {mbOK}, 0);
}

void TFormDisplayGlossary::StructureWindow1Selection(uint16_t SelectedAtom, uint16_t SelectedBond) {
  if (OnSelectionNotify) {
    const Variant molecule = Molecule();
    OnSelectionNotify(this, SelectedAtom, SelectedBond, molecule);
  }
  if (CloseAfterSelection) SetModalResult(mrOk);
}

void TFormDisplayGlossary::BitCopyClick() {
  StructureWindow1->CopyClipboard();
}

void TFormDisplayGlossary::CheckStayOntopClick() {
  SetFormStyle(CheckStayOntop->Checked() ? fsStayOnTop : fsNormal);
}

void TFormDisplayGlossary::FormResize() {
  if (Width() < MinFormWidth) SetWidth(MinFormWidth);
  if (Height() < MinFormHeight) SetHeight(MinFormHeight);
}

void TFormDisplayGlossary::Panel1Resize() {
  const int32_t top = ListNames->Top();
  ListNames->SetBounds(4, top, std::max(0, Panel1->ClientWidth() - 8),
                       std::max(0, Panel1->ClientHeight() - top - 4));
}

void TFormDisplayGlossary::GrabBar1Move() {
  const int32_t width = ClientWidth();
  int32_t left = Splitter1->Left();
  // The lower limit is applied last and wins in a window narrower than 100. At a client width of
  // 392 the splitter stays within 50 to 342.
  if (left > width - SplitterMargin) left = width - SplitterMargin;
  if (left < SplitterMargin) left = SplitterMargin;
  if (left != Splitter1->Left()) Panel1->SetWidth(left);
}

void TFormDisplayGlossary::PrepareForModelless() {
  CheckStayOntop->SetVisible(true);
  BitCopy->SetVisible(true);
  // Each top is taken from the control above, so the order of these lines matters. With the
  // constructor's heights the label lands at 23, the edit at 38, the button at 36 and the list at
  // 63.
  Label1->SetTop(CheckStayOntop->Top() + CheckStayOntop->Height() + 2);
  EditSubstring->SetTop(Label1->Top() + Label1->Height() + 2);
  BitSearch->SetTop(EditSubstring->Top() + (EditSubstring->Height() - BitSearch->Height()) / 2);
  ListNames->SetTop(BitSearch->Top() + BitSearch->Height() + 2);
  Panel1Resize();
  // With no handler, a pick neither calls OnSelectionNotify nor sets the modal result.
  StructureWindow1->OnSelection = nullptr;
}

void TFormDisplayGlossary::DoClose(TCloseAction& Action) {
  done = true;
  TForm::DoClose(Action);
}
