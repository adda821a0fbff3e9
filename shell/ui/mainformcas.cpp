// The clipboard's CAS number and InChIKey monitor: switched on once per run by a double-click on the
// document area with Shift and Ctrl held, it looks every such identifier copied anywhere up in the
// CAS lookup library beside the program and shows the compound in the CAS structure window.

#include <algorithm>
#include <cstring>
#include <exception>
#include <vector>

#include "editor/ui/structw.h"
#include "molecule/simplemolecule.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/keys.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/sysutils.h"
#include "recordsets/cascheck.h"
#include "shell/casanswer.h"
#include "shell/ui/casdisplay.h"
#include "shell/ui/mainform.h"

namespace {

// The 27 characters of an InChIKey: upper-case letters and hyphens.
bool HasInChIKeyShape(const AnsiString& Text) {
  return Text.size() == 27 &&
         std::all_of(Text.begin(), Text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || c == '-'; });
}

}  // namespace

void TMainZarnForm::FormDblClick(TObject*) {
  if (!(GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0) || FCASLibrary) return;
  try {
    FCASLibrary = std::make_unique<TDynLibrary>(ProgramFilesFolder() + "Numorel.so");
  } catch (const std::exception&) {
    return;  // a later double-click tries again
  }
  // A library without the export stays loaded: later double-clicks do nothing.
  FCASPresent = reinterpret_cast<TCASPresent>(FCASLibrary->FindProc("CASPresent"));
  if (!FCASPresent) return;
  Screen->SetCursor(crHourGlass);
  try {
    std::vector<char> buffer(1000, 0);
    std::strcpy(buffer.data(), "50-00-0");
    FCASPresent(buffer.data(), static_cast<int32_t>(buffer.size()));
  } catch (const std::exception&) {
    // The first call only wakes the library up.
  }
  Clipboard()->SetOnChange([this](TObject*) { WMClipboardUpdate(); });
  if (!FormDisplayStructure) {
    FormDisplayStructure = new TFormDisplayStructure(Application);
    FormDisplayStructure->PlaceInScreenCorner();
    FormDisplayStructure->onBrowseCAS = [this](const AnsiString& CAS) { BrowseCASNumber(CAS); };
  }
  Screen->SetCursor(crDefault);
}

void TMainZarnForm::WMClipboardUpdate() {
  const AnsiString text = Clipboard()->HasFormat(CF_TEXT) ? Trim(Clipboard()->AsText()) : AnsiString();
  if (text.size() <= 5 || !FCASPresent) return;
  if (!CheckCASNumber(text) && !HasInChIKeyShape(text)) return;
  LookUpCAS(text);
}

void TMainZarnForm::BrowseCASNumber(const AnsiString& Text) {
  if (!FCASPresent || !FormDisplayStructure) return;
  const AnsiString text = Trim(Text);
  if (CheckCASNumber(text)) LookUpCAS(text);
}

void TMainZarnForm::LookUpCAS(const AnsiString& Text) {
  if (!FormDisplayStructure) return;
  TFormDisplayStructure& window = *FormDisplayStructure;
  try {
    std::vector<char> buffer(CASAnswerBufferSize, 0);
    std::memcpy(buffer.data(), Text.data(), std::min(Text.size(), buffer.size() - 1));
    if (!FCASPresent(buffer.data(), CASAnswerBufferSize)) {
      window.StructureWindow->Clear();
      window.Hide();
      return;
    }
    // The whole answer is read before anything shows: a damaged one leaves the window as it was.
    TCASAnswer answer;
    TSimpleMolecule molecule;
    if (!ReadCASAnswer(reinterpret_cast<const uint8_t*>(buffer.data()), buffer.size(), answer, molecule))
      return;
    window.EditName->SetText(answer.Name);
    window.StructureWindow->Clear();
    window.StructureWindow->ReadMolecule(&molecule);
    window.StructureWindow->RescaleStructure();
    window.StructureWindow->Invalidate();
    window.setCASConfirmed(answer.CAS, answer.Confirmed);
    // Desktops that activate every window shown get the focus handed back.
    TForm* active = Screen->ActiveForm();
    TControl* focused = Screen->ActiveControl();
    window.ShowNoActivate();
    Application->ProcessMessages();
    try {
      if (auto* control = dynamic_cast<TWinControl*>(focused); control && Screen->ActiveControl() != focused)
        control->SetFocus();
      else if (active && active != &window && Screen->ActiveForm() != active)
        active->BringToFront();
    } catch (const std::exception&) {
      // The window that had the focus may have gone meanwhile.
    }
  } catch (const std::exception&) {
    // The library's failures and damaged answers change nothing.
  }
}

void TMainZarnForm::StopCASMonitor() {
  if (!FCASPresent && !FCASLibrary) return;
  FCASPresent = nullptr;
  Clipboard()->SetOnChange(nullptr);
  FCASLibrary.reset();
  if (FormDisplayStructure) FormDisplayStructure->onBrowseCAS = nullptr;
}
