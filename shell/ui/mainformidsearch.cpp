// The toolbar's identifier buttons: the compound identifiers of any text on the clipboard are
// found in every open database, and the current record's InChI or InChIKey goes to the clipboard.
#include <exception>
#include <vector>

#include "docwindow/ui/mdichild.h"
#include "drawing/drawmolecule.h"
#include "engine/dbmanager.h"
#include "forms/ui/textedit.h"
#include "platform/gui/buttons.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/stringlist.h"
#include "platform/rtl/sysutils.h"
#include "platform/rtl/threads.h"
#include "recordsets/idscan.h"
#include "shell/ui/hourglass.h"
#include "shell/ui/mainform.h"

namespace {

constexpr int ClipboardReads = 6;
constexpr uint32_t ClipboardRetryPause = 100;  // milliseconds

bool Found(const TStrings& List, int32_t Index) {
  return (ObjToInt(List.Objects(Index)) & IdentifierFoundFlag) != 0;
}

// The identifiers no window found: catalogue numbers, then the texts whose keys were searched, in
// the order they were read, then the CAS numbers searched as text.
std::vector<AnsiString> NotFound(const TStrings& Catalogue, const TStrings& Keys, const TStrings& Texts) {
  std::vector<AnsiString> lines;
  for (int32_t i = 0; i < Catalogue.Count(); ++i)
    if (!Found(Catalogue, i))
      lines.push_back(CatalogueLabel(ObjToInt(Catalogue.Objects(i))) + " " + Catalogue.Strings(i));
  for (int32_t i = 0; i < Keys.Count() && i < Texts.Count(); ++i)
    if (!Found(Keys, i))
      lines.push_back(IdentifierKindLabel(ObjToInt(Texts.Objects(i))) + " " + Texts.Strings(i));
  for (int32_t i = Keys.Count(); i < Texts.Count(); ++i)
    if (!Found(Texts, i)) lines.push_back(IdentifierKindLabel(6) + " " + Texts.Strings(i));
  return lines;
}

}  // namespace

void TMainZarnForm::SpeedIndexSearchClick(TObject*) {
  if (!Clipboard()->HasFormat(CF_TEXT)) return;
  // Another program may hold the clipboard for a moment.
  AnsiString text;
  bool read = false;
  for (int attempt = 1; attempt <= ClipboardReads && !read; ++attempt) {
    read = Clipboard()->TryAsText(text);
    if (!read && attempt < ClipboardReads) Sleep(ClipboardRetryPause);
  }
  if (!read) return;
  TStringList catalogue, keys, texts;
  {
    THourGlass wait;
    ScanTextForIdentifiers(text, catalogue, keys, texts);
    for (TForm* child : ChildWindows())
      if (auto* doc = dynamic_cast<TMDIChild*>(child)) doc->indexSearch(catalogue, keys, texts);
  }
  const std::vector<AnsiString> lines = NotFound(catalogue, keys, texts);
  if (lines.empty()) return;
  AnsiString listed = "\r\n";
  for (const AnsiString& line : lines) listed += line + "\r\n";
  if (MessageDlg(
          Format("Listed below identifiers were not found in opened databases. Would you like to process "
                 "them?%s",
                 listed),
          mtConfirmation, {mbYes, mbNo}) != mrYes)
    return;
  auto* window = new TFormTextEdit(this);
  window->SetCaption("Text edit");
  window->prepareForLocal();
  window->SetAutoFree(true);
  AnsiString report;
  for (const AnsiString& line : lines) report += line + "\r\n";
  window->MemoText->Lines().SetText(report);
  window->Show();
}

void TMainZarnForm::SpeedCopyInChIClick(TObject* Sender) {
  TMDIChild* doc = ActiveDocument();
  if (!doc || !doc->CurrentStructure()) return;
  // The structure leaves the database: its export right comes first.
  if (!doc->Manager()->ExportAccess()) return;
  TDrawMolecule& structure = *doc->CurrentStructure();
  const AnsiString value =
      Sender == SpeedCopyInChI ? structure.calculateInChI() : structure.calculateInChIKey();
  Clipboard()->SetAsText(value);
}
