// File > Print, File > Printer setup and the commands of File > Print templates: which template is
// the current one, new templates made in their designers, editing and deleting the ticked one.
#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/gui/printsetupdialog.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/strtable.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "shell/ui/mainform.h"
#include "shell/ui/hourglass.h"
#include "transfer/ui/printcommands.h"

namespace {

// Keeps the print template entries of the menu in step with the active database's template list.
// An entry's tag is its template's place counted from 1, and the ticked radio entry is what marks
// the current template. Editing, deleting and printing all look that entry up through
// GetSelectedTemplate, so tags must be renumbered whenever a template goes.
constexpr uint8_t TemplateGroup = 100;
constexpr int32_t CommandLog = 25004;  // "- command executed"
constexpr char Unrecognized[] = "Unrecognized print template. Please, contact with supplier.";

}  // namespace

// Uses the given window, or the active one when aChild is null. Entries with tag 0 stand for no
// template and are passed over; a ticked entry with tag 2 gives item 1 of the list. Null means no
// document, no template list or nothing ticked.
TObject* TMainZarnForm::GetSelectedTemplate(TObject* aChild) {
  auto* child = dynamic_cast<TMDIChild*>(aChild ? aChild : ActiveMDIChild());
  TDBManager* engine = child ? child->Manager() : nullptr;
  const auto* forms =
      engine ? dynamic_cast<const TDBPrintForms*>(engine->FDBPrintFormContent.get()) : nullptr;
  if (!forms) return nullptr;
  for (int32_t i = 0; i < FilePrintTemplatesItem->Count(); ++i) {
    const TMenuItem* entry = FilePrintTemplatesItem->Items(i);
    if (entry->Tag() > 0 && entry->Checked())
      return forms->Forms.GetItem(static_cast<int32_t>(entry->Tag()) - 1);
  }
  return nullptr;
}

// A null Template also ends in the error message, so callers must sort out "nothing selected"
// beforehand.
TPrintFormDescription* TMainZarnForm::RecognizedTemplate(TObject* Template, TObject* Child) {
  if (auto* form = dynamic_cast<TPrintFormDescription*>(Template)) return form;
  StoryAdd(Child, Unrecognized);
  MessageDlg(Unrecognized, mtError, {mbOK});
  return nullptr;
}

// Tag must be the template's place counted from 1. The new entry is selected at once, which makes
// a fresh template the current one.
void TMainZarnForm::AddTemplateEntry(const AnsiString& Name, int32_t Tag) {
  TMenuItem* entry =
      NewItem(Name, scNone, false, true, [this](TObject* Sender) { SelectPrintTemplate(Sender); });
  entry->SetTag(Tag);
  entry->SetGroupIndex(TemplateGroup);
  entry->SetRadioItem(true);
  FilePrintTemplatesItem->Add(entry);
  SelectPrintTemplate(entry);
}

void TMainZarnForm::FileNewFormItemClick(TObject* /*Sender*/) {
  TMDIChild* child = ActiveDocument();
  StoryAdd(child, GetResString(CommandLog));
  if (!child) return;
  const AnsiString name = child->Manager()->NewPrintForm();
  // An empty name means that no template was made. Otherwise the new one is taken as the last of
  // the list: after a fourth is added, Count() and the tag are 4, which GetSelectedTemplate reads
  // as item 3.
  if (!name.empty()) AddTemplateEntry(name, child->Manager()->FDBPrintFormContent->Count());
}

void TMainZarnForm::FileNewTableItemClick(TObject* /*Sender*/) {
  TMDIChild* child = ActiveDocument();
  StoryAdd(child, GetResString(CommandLog));
  if (!child) return;
  const AnsiString name = child->Manager()->NewPrintTable();
  // Tables share the list and the tag numbering with the forms, so the same count serves here.
  if (!name.empty()) AddTemplateEntry(name, child->Manager()->FDBPrintFormContent->Count());
}

void TMainZarnForm::FileEditTemplateItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  TMDIChild* child = ActiveDocument();
  TObject* selected = child ? GetSelectedTemplate(child) : nullptr;
  if (!selected) return;
  if (const TPrintFormDescription* form = RecognizedTemplate(selected, child))
    child->Manager()->EditPrintForm(form->FormName);
}

void TMainZarnForm::FileDeleteTemplateItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  TMDIChild* child = ActiveDocument();
  TObject* selected = child ? GetSelectedTemplate(child) : nullptr;
  if (!selected) return;
  const TPrintFormDescription* form = RecognizedTemplate(selected, child);
  if (!form) return;
  // The result is the position counted from 0, or negative when nothing was deleted, in which case
  // the menu stays as it is. The form pointer is not used after this call, since its template is
  // the one that goes.
  const int32_t deleted = child->Manager()->DeletePrintForm(form->FormName);
  if (deleted < 0) return;
  int32_t place = -1;
  // Runs backwards so that deleting an entry does not move those still to be visited. With deleted
  // = 1, the entry with tag 2 goes and tags 3 and 4 become 2 and 3; tags 0 and 1 stay.
  for (int32_t i = FilePrintTemplatesItem->Count() - 1; i >= 0; --i) {
    TMenuItem* entry = FilePrintTemplatesItem->Items(i);
    if (entry->Tag() > deleted + 1) {
      entry->SetTag(entry->Tag() - 1);
    } else if (entry->Tag() == deleted + 1) {
      FilePrintTemplatesItem->Delete(i);
      place = i;
    }
  }
  if (place < 0 || FilePrintTemplatesItem->Count() == 0) return;
  // Selects the entry that moved up into the gap, or the new last one if the gap was at the end.
  if (place >= FilePrintTemplatesItem->Count()) place = FilePrintTemplatesItem->Count() - 1;
  TMenuItem* next = FilePrintTemplatesItem->Items(place);
  if (next->Tag() != 0) SelectPrintTemplate(next);
}

void TMainZarnForm::FilePrintItemClick(TObject* Sender) {
  // The program always prints into PDF files; the question stays for a missing printer.
  if (!Printer()) {
    MessageDlg("Printer is not installed", mtError, {mbOK});
    return;
  }
  StoryAdd(Sender, GetResString(CommandLog));
  TMDIChild* child = ActiveDocument();
  // One print job per document: while its print thread exists, the command does nothing.
  if (!child || child->FThreadPrint) return;
  THourGlass busy;
  // With nothing ticked, or a template of another kind, ProcessPrint receives null.
  ProcessPrint(*child, dynamic_cast<const TPrintFormDescription*>(GetSelectedTemplate(child)), true);
}

void TMainZarnForm::FilePrinterSetupItemClick(TObject* Sender) {
  StoryAdd(Sender, GetResString(CommandLog));
  TPrinterSetupDialog dialog(this);
  dialog.Execute();
}
