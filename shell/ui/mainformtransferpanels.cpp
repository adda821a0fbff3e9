// The options panels of the export and import dialogs: made when the dialog shows, arranged for the
// chosen filter entry, and read into the main window's fields (and the duplicates option) when the
// dialog closes.
#include <initializer_list>

#include "core/programoptions.h"
#include "platform/gui/dialogs.h"
#include "shell/ui/formradiogroup.h"
#include "shell/ui/mainform.h"
#include "transfer/ui/transfercodes.h"

namespace {

// The room the panel takes below the dialog's file list.
constexpr int32_t PanelHeight = 60;
// States of the panel: the record limit; the SD type and the record limit; the LINK block switch.
constexpr int32_t LimitState = 1, SDFileState = 2, JCAMPState = 10;

TOpenDialog* DialogOf(TObject* Sender) {
  return static_cast<TOpenDialog*>(Sender);
}

// The transfer code at the dialog's current position; -1 outside the list.
int32_t CodeAt(const std::vector<int32_t>& Codes, const TOpenDialog& Dialog) {
  const int32_t index = Dialog.FilterIndex();
  return index >= 1 && index <= static_cast<int32_t>(Codes.size()) ? Codes[static_cast<size_t>(index - 1)]
                                                                   : -1;
}

// The entries that write numbered part files of a limited number of records.
bool SplitsFiles(int32_t Code) {
  return Code == tcNewDatabase || Code == tcSDFile;
}

bool Among(int32_t Position, std::initializer_list<int32_t> Positions) {
  for (int32_t p : Positions)
    if (p >= 1 && p == Position) return true;
  return false;
}

// The import positions whose panel chooses how a list loads, and those whose panel chooses what
// happens to duplicates (of structures at the SD, RD and JCAMP-LINK ones).
bool ListGroup(const TMainZarnForm& Main, int32_t Position) {
  return Among(Position, {Main.FListIndexStore, Main.FTextIndexStore});
}
bool StructureGroup(const TMainZarnForm& Main, int32_t Position) {
  return Among(Position, {Main.FSDFEditIndexStore, Main.FRDFEditIndexStore, Main.FJCAMPEditIndexStore});
}
bool DuplicatesGroup(const TMainZarnForm& Main, int32_t Position) {
  return StructureGroup(Main, Position) ||
         Among(Position, {Main.FExcelEditIndexStore, Main.FAccessEditIndexStore, Main.FTextEditIndexStore,
                          Main.FListEditIndexStore});
}

const char* DuplicatesQuestion(const TMainZarnForm& Main, int32_t Position) {
  return StructureGroup(Main, Position) ? "Please select how to process duplicated structures"
                                        : "Please select how to process duplicated key field values";
}

// A panel at the left of the dialog's room, as wide as its controls are laid out for, its controls
// shown as they first show.
TFormRadioGroup* PlacePanel(TComponent* Owner, TOpenDialog& Dialog) {
  TWinControl* room = Dialog.PanelRoom();
  room->SetHeight(PanelHeight);
  auto* panel = CreateForm<TFormRadioGroup>(Owner);
  panel->SetParent(room);
  panel->SetBounds(2, 0, panel->ClientWidth(), PanelHeight);
  panel->Show();
  panel->DialShow();
  return panel;
}

void SetItems(TRadioGroup* Radio, std::initializer_list<const char*> Items) {
  Radio->Items()->Clear();
  for (const char* item : Items) Radio->Items()->Add(item);
}

}  // namespace

void TMainZarnForm::SaveDialog1Show(TObject* Sender) {
  if (FExportListRadio) return;
  TOpenDialog& dialog = *DialogOf(Sender);
  FExportDialogHandle = &dialog;
  FExportListRadio = PlacePanel(this, dialog);
  SetItems(FExportListRadio->RadioSelect,
           {"Do not add >M END (ChemBase compatible)", "Add >M END (ISIS/Host compatible)"});
  FExportListRadio->RadioSelect->SetCaption("Type of SD file");
  FExportListRadio->RadioSelect->SetItemIndex(1);
  const int32_t code = CodeAt(FExportCodes, dialog);
  if (SplitsFiles(code) || dialog.FilterIndex() == FJCAMPSaveIndex) SaveDialog1TypeChange(Sender);
}

void TMainZarnForm::SaveDialog1TypeChange(TObject* Sender) {
  if (!FExportDialogHandle) return;
  TOpenDialog& dialog = *DialogOf(Sender);
  // The entry, not its place, decides: places move as entries come and go.
  const int32_t code = CodeAt(FExportCodes, dialog);
  const int32_t state = dialog.FilterIndex() == FJCAMPSaveIndex ? JCAMPState
                        : code == tcSDFile                      ? SDFileState
                        : code == tcNewDatabase                 ? LimitState
                                                                : -1;
  dialog.PanelRoom()->SetVisible(state >= 0);
  if (state >= 0 && FExportListRadio) FExportListRadio->SetState(state);
}

void TMainZarnForm::SaveDialog1Close(TObject* Sender) {
  TOpenDialog& dialog = *DialogOf(Sender);
  FSDFChembaseCompartible = true;
  if (TFormRadioGroup* panel = FExportListRadio) {
    if (dialog.FilterIndex() == FJCAMPSaveIndex) {
      FSDFChembaseCompartible = panel->CheckJCAMPHeader->Checked();
    } else {
      FSDFChembaseCompartible = panel->RadioSelect->ItemIndex() == 0;
      // A limit typed for another entry must not keep a file that is not split from the
      // overwrite question.
      if (SplitsFiles(CodeAt(FExportCodes, dialog))) FNExportedMax = panel->GetNRecords();
      fAddSDFHydrogens = panel->CheckAddHydrogens->Checked();
      fAddIDNumber = panel->CheckAddID->Checked();
    }
    delete panel;
  }
  dialog.PanelRoom()->SetVisible(false);
  FExportListRadio = nullptr;
  FExportDialogHandle = nullptr;
}

void TMainZarnForm::OpenImportShow(TObject* Sender) {
  TOpenDialog& dialog = *DialogOf(Sender);
  if (!FImportDialogHandle) FImportDialogHandle = &dialog;
  const int32_t index = dialog.FilterIndex();
  const bool list = ListGroup(*this, index), duplicates = DuplicatesGroup(*this, index);
  if (!(list || duplicates) || FImportListRadio) return;
  FImportListRadio = PlacePanel(this, dialog);
  TRadioGroup* radio = FImportListRadio->RadioSelect;
  if (list) {
    SetItems(radio, {"Create a subset of matched records", "Mark matched records"});
    radio->SetItemIndex(0);
    radio->SetCaption("Import options");
    auto* note = new TLabel(FImportListRadio);
    note->SetParent(FImportListRadio);
    note->SetAutoSize(false);
    note->SetWordWrap(true);
    note->SetBounds(FImportListRadio->ClientWidth() - 200 + 8, 12, 200, 40);
    note->Font()->SetColor(clBlue);
    note->SetCaption(
        "Only selection of matched records. No database update will be made. To update the database, turn on "
        "the Update switch");
  } else {
    SetItems(radio, {"Append", "Overwrite", "Skip", "Ask user"});
    radio->SetColumns(2);
    radio->SetItemIndex(ProgramOptions().ImportDouplicated - 1);
    radio->SetCaption(DuplicatesQuestion(*this, index));
  }
  dialog.PanelRoom()->SetVisible(true);
  FImportListRadio->DialShow();
  OpenImportTypeChange(Sender);
}

void TMainZarnForm::OpenImportTypeChange(TObject* Sender) {
  if (!FImportDialogHandle) return;
  TOpenDialog& dialog = *DialogOf(Sender);
  const int32_t index = dialog.FilterIndex();
  const bool list = ListGroup(*this, index), duplicates = DuplicatesGroup(*this, index);
  TFormRadioGroup* panel = FImportListRadio;
  // Without a panel there is nothing to make room for.
  dialog.PanelRoom()->SetVisible(panel && (list || duplicates));
  if (!panel) return;
  panel->CheckAddHydrogens->SetVisible(index == FSDFEditIndexStore);
  panel->CheckAddID->SetVisible(panel->CheckAddHydrogens->Visible());
  panel->RadioSelect->SetCaption(duplicates ? DuplicatesQuestion(*this, index) : "Import options");
}

void TMainZarnForm::OpenImportClose(TObject* Sender) {
  TOpenDialog& dialog = *DialogOf(Sender);
  if (TFormRadioGroup* panel = FImportListRadio) {
    const int32_t index = dialog.FilterIndex();
    fAddSDFHydrogens = panel->CheckAddHydrogens->Checked();
    fAddIDNumber = panel->CheckAddID->Checked();
    const int32_t chosen = panel->RadioSelect->ItemIndex();
    if (ListGroup(*this, index)) FRadioIndexStore = chosen;
    if (DuplicatesGroup(*this, index)) {
      FRadioIndexStore = chosen;
      ProgramOptions().ImportDouplicated = chosen + 1;
    }
    delete panel;
  }
  dialog.PanelRoom()->SetVisible(false);
  FImportListRadio = nullptr;
  FImportDialogHandle = nullptr;
}
