// The Tools menu's prediction files: a new code file learnt from the atom-assigned values of the
// active window's records, the prediction of a drawn structure, and a file's fragment browser.
#include <algorithm>
#include <memory>
#include <vector>

#include "analysis/predfiles.h"
#include "analysis/spheres.h"
#include "analysis/ui/definepredict.h"
#include "analysis/ui/predictshow.h"
#include "analysis/ui/spheredemo.h"
#include "core/ui/showprocess.h"
#include "docwindow/ui/mdichild.h"
#include "drawing/editedmolecule.h"
#include "editor/ui/pomekinternal.h"
#include "editor/ui/sedial.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/dialogs.h"
#include "platform/gui/menus.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"
#include "shell/ui/predictionsource.h"

namespace {

// Ties the known code files to two popup menus, one for predicting a drawn structure and one for
// browsing a file's fragments. The lists of files and descriptions are shared state: the file at
// position i has an entry with tag i + 1 in both popups, and tag 0 stands for the external entry.
// A click is first resolved to a file name, newly known files then join both menus, and only after
// that does the prediction or browsing start. Building a new file runs in this thread with the
// main window disabled and a progress window fed by a callback.
constexpr int32_t FragmentBrowserHelp = 52;
const char* const CodeFileDescription = "Fragment library";
const char* const CodeFileExtension = "cdg";

// The code file an entry stands for: the known file of its tag, or for the external entry (tag 0)
// the one the user picks, which becomes known. Empty when none.
AnsiString ChosenPredictionFile(TComponent* Owner, const TMenuItem* Item, int32_t& Added) {
  // Set before any return, so that every way out without a new file reports -1.
  Added = -1;
  TExistingPredData& known = ExistingPredData();
  const auto tag = static_cast<int32_t>(Item ? Item->Tag() : 0);
  // Tags are one above the list position: tag 3 gives FFileList[2]. A tag past the end of the list
  // gives an empty name, and a null Item counts as tag 0.
  if (tag > 0) return tag <= known.FFileList.Count() ? known.FFileList[tag - 1] : AnsiString();
  AnsiString file;
  // An exception from the dialog ends like a cancelled one, with an empty name.
  try {
    TOpenDialog dialog(Owner);
    dialog.SetFilter(AnsiString(CodeFileDescription) + " (*." + CodeFileExtension + ")|*." +
                     CodeFileExtension);
    dialog.SetDefaultExt(CodeFileExtension);
    dialog.SetOptions(dialog.Options() | ofFileMustExist);
    if (!dialog.Execute()) return "";
    file = dialog.FileName();
  } catch (const std::exception&) {
    return "";
  }
  // Only a grown list means a new file. Picking one that is already known leaves Added at -1, so
  // the callers give it no second menu entry.
  const int32_t before = known.FFileList.Count();
  const int32_t index = known.AddFile(file);
  if (known.FFileList.Count() > before) Added = index;
  return file;
}

}  // namespace

void TMainZarnForm::AddPredictionMenuItems(int32_t I) {
  const TExistingPredData& known = ExistingPredData();
  if (I < 0 || I >= known.FDescriptionList.Count()) return;
  const auto add = [&](TMenuItem* Menu, TNotifyEvent Click) {
    TMenuItem* item = NewItem(known.FDescriptionList[I], scNone, false, true, std::move(Click));
    item->SetTag(I + 1);
    Menu->Add(item);
  };
  add(ToolPredictPopup, [this](TObject* Sender) { PredictItemClick(Sender); });
  add(ToolPredictPropertiesPopup, [this](TObject* Sender) { PredictDescriptionItemClick(Sender); });
}

// The external entries get their handlers and are enabled before the early return, since they must
// work even when no file is known yet.
void TMainZarnForm::AddPredictionMenus() {
  PredictExternalItem->OnClick = [this](TObject* Sender) { PredictItemClick(Sender); };
  PredictPropertiesExternalItem->OnClick = [this](TObject* Sender) { PredictDescriptionItemClick(Sender); };
  PredictExternalItem->SetEnabled(true);
  PredictPropertiesExternalItem->SetEnabled(true);
  const TExistingPredData& known = ExistingPredData();
  if (known.FFileList.Count() == 0) return;
  ToolPredictPopup->Add(NewLine());
  ToolPredictPropertiesPopup->Add(NewLine());
  for (int32_t i = 0; i < known.FFileList.Count(); ++i) AddPredictionMenuItems(i);
}

// Before is the position of the first file without entries. With 2 files known earlier and 4 now,
// positions 2 and 3 get entries with tags 3 and 4; when nothing was added the loop does not run.
void TMainZarnForm::AddNewPredictionMenuItems(int32_t Before) {
  const int32_t count = ExistingPredData().FFileList.Count();
  // The first file known gets the separator the start-up gives the list.
  if (Before == 0 && count > 0) {
    ToolPredictPopup->Add(NewLine());
    ToolPredictPropertiesPopup->Add(NewLine());
  }
  for (int32_t i = Before; i < count; ++i) AddPredictionMenuItems(i);
}

// Works on the active document window and returns silently without a manager, an enumerator, a
// record or an atom-assigned field. The dialog supplies file name and field, the window supplies
// the record numbers, and CreateIndeces then pulls the structures one after another through a
// callback.
void TMainZarnForm::ToolCreatePredictItemClick(TObject*) {
  auto* doc = dynamic_cast<TMDIChild*>(ActiveMDIChild());
  TDBManager* engine = doc ? doc->Manager() : nullptr;
  if (!engine || !doc->ENumerator() || doc->DBNavigator()->RecordCount() < 1) return;
  TStringList fields;
  if (CountAtomAssignedFields(&fields) == 0) return;
  // Taken before the dialog opens, because the dialog itself can add files to the list.
  const int32_t before = ExistingPredData().FFileList.Count();
  AnsiString fileName;
  int32_t field = -1;
  {
    const std::unique_ptr<TFormDefinePredict> dialog(new TFormDefinePredict(this, fields));
    const bool confirmed = dialog->ShowModal() == mrOk;
    // Files the dialog made known join the menus whatever the answer.
    AddNewPredictionMenuItems(before);
    if (!confirmed || dialog->FNewFileName.empty()) return;
    fileName = dialog->FNewFileName;
    const int32_t chosen = dialog->ComboAssigned->ItemIndex();
    // The number stored with the chosen line is the field's index; with no line chosen, field
    // stays -1.
    if (chosen >= 0) field = static_cast<int32_t>(ObjToInt(dialog->ComboAssigned->Items().Objects(chosen)));
  }
  // The records the window shows, in its order: a subset gives a file of that subset.
  std::vector<int32_t> records;
  // The smaller of the two counts keeps the index inside the enumerator: with 120 and 100 records,
  // only 0 to 99 are read.
  const int32_t shown = std::min(doc->DBNavigator()->RecordCount(), doc->ENumerator()->Count());
  for (int32_t i = 0; i < shown; ++i) records.push_back(doc->ENumerator()->getAsLongint(i));
  const std::unique_ptr<TFormShowProcess> progress(new TFormShowProcess(this));
  progress->SetCaption("Structural Fragment Creation");
  progress->Show();
  // Keeps the user from starting other commands of this window during the build. Both the normal
  // path and the catch block must enable it again, or the window would stay unusable.
  SetEnabled(false);
  bool built = false;
  try {
    TSpheresCodes codes(fileName, true);
    TEditedMolecule molecule;
    TPredictionRecordSource source(*engine, std::move(records), field);
    // The callbacks refer to local objects, so they must not be kept beyond this block.
    // IsCancelled goes by reference, which lets the progress window ask for a stop.
    built = codes.CreateIndeces(
        [&source](TSimpleMolecule& SMol, std::vector<TAtomPropertyEntry>& StrProp, int32_t& NProp,
                  int32_t ACount) { return source.NextPredictionStructure(SMol, StrProp, NProp, ACount); },
        &molecule,
        [&progress](TObject* Sender, int32_t NTotal, int32_t NCurrent, bool& IsCancelled) {
          progress->ProgressDisplay(Sender, NTotal, NCurrent, IsCancelled);
        });
  } catch (...) {
    SetEnabled(true);
    throw;
  }
  SetEnabled(true);
  if (!built) MessageDlg(Format("Can not create file: %s", fileName), mtError, {mbOK});
}

void TMainZarnForm::PredictItemClick(TObject* Sender) {
  int32_t added = -1;
  const AnsiString file = ChosenPredictionFile(this, dynamic_cast<TMenuItem*>(Sender), added);
  // Done before the structure is drawn, so a newly picked file stays in the menus even if the user
  // then cancels the editor.
  if (added >= 0) AddNewPredictionMenuItems(added);
  if (file.empty() || !FormSEDialog) return;
  std::unique_ptr<TSimpleMolecule> molecule;
  try {
    {
      const THourGlass hourglass;
      FormSEDialog->ClearNotifications();
    }
    FormSEDialog->SetIsQuery(false);
    FormSEDialog->SEActive->ActivateTemplate();
    if (FormSEDialog->ShowModal() != mrOk) return;
    molecule = std::make_unique<TSimpleMolecule>();
    molecule->VariantToMolecule(FormSEDialog->Molecule());
    // Starts as true: the window counts as usable only once its constructor has cleared the flag.
    bool closed = true;
    auto* results = new TFormPredictShow(this, molecule.get(), file, closed);
    // A window that cannot predict has said so and closes itself.
    if (closed) return;
    // Counted only for windows that could predict, so a failed one uses up no place on the screen.
    ++FPredShowCount;
    const TPoint place =
        PredictionWindowPlace(FPredShowCount, GetSystemMetrics(SM_CYCAPTION), results->Width(),
                              results->Height(), Screen->Width(), Screen->Height());
    results->SetLeft(place.X);
    results->SetTop(place.Y);
    results->Show();
  } catch (...) {
    // An exception may arrive while a busy cursor is showing; the cursor is reset before the error
    // travels on.
    Screen->SetCursor(crDefault);
    throw;
  }
}

// Opens the file in the fragment browser and, when that returns true, carries the file's
// description over to the known list and to the captions in both popups.
void TMainZarnForm::PredictDescriptionItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  int32_t added = -1;
  const AnsiString file = ChosenPredictionFile(this, item, added);
  if (added >= 0) AddNewPredictionMenuItems(added);
  if (file.empty()) return;
  TSpheresCodes codes(file, true);
  if (!ShowSphereDemo(FragmentBrowserHelp, &codes)) return;
  const auto tag = static_cast<int32_t>(item ? item->Tag() : 0);
  TExistingPredData& known = ExistingPredData();
  // The external entry has tag 0 and thus no list position to update, so its description is not
  // taken over here.
  if (tag < 1 || tag > known.FDescriptionList.Count()) return;
  const AnsiString description = codes.textDescription();
  known.FDescriptionList.SetStrings(tag - 1, description);
  // Entries are found by tag, not by position, because the popups also hold a separator and the
  // external entry.
  for (TMenuItem* menu : {ToolPredictPopup, ToolPredictPropertiesPopup})
    for (int32_t i = 0; i < menu->Count(); ++i)
      if (menu->Items(i)->Tag() == tag) menu->Items(i)->SetCaption(description);
}
