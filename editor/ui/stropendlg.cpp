/*
 * Shows a picture hint for the file selected in an open dialog. Changes of selection and of filter
 * both lead to UpdateHint, which records the file and filter and then opens a hint window that
 * paints through OnPaint. TStructureOpenDialog supplies a painter that reads the recorded file and
 * scales its molecule to the hint. StructureOpenFilter and ReadPreviewStructure must agree on the
 * numbering of formats, because the filter index is passed on as the format number.
 */
#include "editor/ui/stropendlg.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/drawmolecule.h"
#include "editor/ui/structfilememory.h"
#include "editor/ui/structwformats.h"
#include "formats/structfiles/pluginformats.h"
#include "formats/structfiles/structfiles.h"
#include "molecule/molstream.h"
#include "platform/gui/application.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/strtable.h"

namespace {

// Largest number of bytes read for a preview in a built-in text format; of a longer file only the
// beginning is parsed.
constexpr int32_t PreviewReadLimit = 65500;

}  // namespace

// The dialog's own handler of one event; told apart from handlers assigned by others.
struct THintOpenDialog::THandler {
  THintOpenDialog* Dialog;
  void (THintOpenDialog::*Method)();
  void operator()(TObject*) const { (Dialog->*Method)(); }
};

THintOpenDialog::THintOpenDialog(TComponent* AOwner) : TOpenDialog(AOwner), FTimer(new TTimer(this)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(1000);
  FTimer->OnTimer = [this](TObject*) { HintTimer(); };
  InstallHandlers();
}

THintOpenDialog::~THintOpenDialog() {
  CloseHint();
}

void THintOpenDialog::Loaded() {
  InstallHandlers();
}

void THintOpenDialog::InstallHandlers() {
  auto keep = [](TNotifyEvent& current, TNotifyEvent& old) {
    // The dialog's own handler is not saved as an old one. Otherwise a second call, from Loaded,
    // would make SelectionChange call itself without end.
    if (current.target<THandler>() == nullptr) old = current;
  };
  keep(OnSelectionChange, FOldSelectionChange);
  keep(OnTypeChange, FOldTypeChange);
  keep(OnClose, FOldOnClose);
  OnSelectionChange = THandler{this, &THintOpenDialog::SelectionChange};
  OnTypeChange = THandler{this, &THintOpenDialog::TypeChange};
  OnClose = THandler{this, &THintOpenDialog::DialogClose};
}

void THintOpenDialog::SelectionChange() {
  UpdateHint();
  if (FOldSelectionChange) FOldSelectionChange(this);
}

void THintOpenDialog::TypeChange() {
  UpdateHint();
  if (FOldTypeChange) FOldTypeChange(this);
}

void THintOpenDialog::DialogClose() {
  CloseHint();
  if (FOldOnClose) FOldOnClose(this);
}

// May be called with no hint shown, as the destructor and UpdateHint do.
void THintOpenDialog::CloseHint() {
  FTimer->SetEnabled(false);
  FGraphicHint.reset();
}

void THintOpenDialog::UpdateHint() {
  // Done before the tests below, so the previous picture goes even when they end the update early.
  CloseHint();
  // Paths name the same file only when they are equal: file names differ by letter case here.
  if (FileName() == FOldFileName && FilterIndex() == FOldFilterIndex) return;
  if (!FileExists(FileName())) return;
  // Recorded before FileChange and the hint, because the preview painter takes its file and format
  // from these fields.
  FOldFileName = FileName();
  FOldFilterIndex = FilterIndex();
  if (FileChange) FileChange(this);
  if (!OnPaint) return;
  try {
    auto hint = std::make_unique<TGraphHintWindow>(nullptr);
    hint->OnPaint = OnPaint;
    FCursorPos = Mouse->CursorPos();
    // Centred below the pointer: with the pointer at (400, 300) and the size 150 the hint covers
    // 325..475 by 340..490.
    const int32_t left = FCursorPos.X - FHintSize / 2, top = FCursorPos.Y + 40;
    hint->ActivateHint(TRect{left, top, left + FHintSize, top + FHintSize});
    // Kept only once it has been activated; if that throws, the local pointer destroys the window.
    FGraphicHint = std::move(hint);
    FTimer->SetEnabled(true);
  } catch (const Exception&) {
    CloseHint();
  }
}

void THintOpenDialog::HintTimer() {
  if (!FGraphicHint) return;
  const TPoint p = Mouse->CursorPos();
  // The distance is the sum of both axes: 6 pixels right and 5 down make 11 and close the hint,
  // while exactly 10 keeps it.
  if (std::abs(p.X - FCursorPos.X) + std::abs(p.Y - FCursorPos.Y) > 10) CloseHint();
}

// ---------------------------------------------------------------------------------------------

AnsiString StructureOpenFilter() {
  AnsiString filter;
  for (int n = bfTemplates; n <= BuiltInFormatCount; ++n) {
    if (!filter.empty()) filter += "|";
    filter += BuiltInFormatName(n) + "|*." + BuiltInFormatExtension(n);
    // Widens the pattern of the MOL entry instead of adding an entry, so the indexes of the
    // formats after it do not shift.
    if (n == bfMol) filter += "; *.sdf";
  }
  for (const TChemFormatNode& node : ChemFormatList())
    if (IsReadableFormat(node.FormatType)) filter += "|" + node.FormatName + "|*." + node.Extensions;
  return filter;
}

// Failures of every kind, exceptions of the readers included, end as nullptr, so a painter needs
// just one test.
std::unique_ptr<TDrawMolecule> ReadPreviewStructure(const AnsiString& FileName, int32_t Number) {
  auto molecule = std::make_unique<TDrawMolecule>();
  try {
    if (Number == bfTemplates) {
      if (LoadStructureFile(*molecule, FileName) <= 0) return nullptr;
    } else if (Number > bfTemplates && Number <= BuiltInFormatCount) {
      TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
      // Sized to the smaller of file and limit, so ReadBuffer does not ask for more bytes than the
      // file holds.
      AnsiString text(static_cast<size_t>(std::min<int64_t>(file.Size(), PreviewReadLimit)), '\0');
      file.ReadBuffer(text.data(), static_cast<int64_t>(text.size()));
      if (!StructureFromTextOfFormat(Number, molecule.get(), text)) return nullptr;
    } else if (const TChemFormatNode* node = ReadableFormat(Number)) {
      // The unique_ptr takes over the molecule returned; a null result is caught by the test after
      // the try block.
      molecule.reset(LoadStructureByFilterDll(FileName, node->FormatName));
    } else {
      return nullptr;
    }
  } catch (const Exception&) {
    return nullptr;
  }
  if (!molecule || molecule->FAtom->NAtoms() == 0) return nullptr;
  return molecule;
}

TStructureOpenDialog::TStructureOpenDialog(TComponent* AOwner) : THintOpenDialog(AOwner) {
  SetTitle(GetResString(sLoadChemicalStructure));
  SetOptions(Options() | ofFileMustExist);
  SetInitialDir(StructureFileMemory().LoadFolder);
  SetFilter(StructureOpenFilter());
  SetFilterIndex(StructureFileMemory().LoadFilterIndex);
  // This assignment turns the preview on, as UpdateHint opens no hint while OnPaint is empty.
  OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintPreview(Sender, Canvas); };
}

void TStructureOpenDialog::PaintPreview(TObject* Sender, TCanvas* Canvas) {
  std::unique_ptr<TDrawMolecule> molecule = ReadPreviewStructure(SelectedFileName(), SelectedFilter());
  if (!molecule) return;
  // The client size is needed for scaling; it comes from the window behind the canvas, or from
  // Sender when that is no control.
  auto* window = dynamic_cast<TControl*>(WindowFromDC(Canvas->Handle()));
  if (window == nullptr) window = dynamic_cast<TControl*>(Sender);
  if (window == nullptr) return;
  Canvas->Font()->SetName("Times New Roman");
  Canvas->Font()->SetHeight(12);
  Canvas->Brush()->SetColor(molecule->FReferenceColor[rcBackground]);
  const float w = static_cast<float>(window->ClientWidth()), h = static_cast<float>(window->ClientHeight());
  // The molecule gets the middle 70 % of the width and 80 % of the height: in a client area of 150
  // by 150, x from 22.5 to 127.5 and y from 15 to 135.
  molecule->RectResize(0.15f * w, 0.1f * h, 0.85f * w, 0.9f * h, false);
  molecule->SetStructureLogFont(Canvas->Font()->LogFont());
  molecule->DisplayMolecule(Canvas);
}
