// The print template entries of the File menu: one per print form or print table of the active
// database, the database's chosen one ticked, and the hint that describes a template while the
// pointer rests on its entry.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include "core/story.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "printing/dbprintforms.h"
#include "printing/printform.h"
#include "schema/dbcontent.h"
#include "schema/fielddef.h"
#include "shell/ui/mainform.h"

namespace {

// Template entries form one radio group apart from the submenu's fixed entries.
constexpr uint8_t TemplateGroup = 100;
constexpr int32_t PrintFormTitle = 4528;   // "Print form %s:"
constexpr int32_t PrintTableTitle = 4529;  // "Print table %s:"
constexpr int32_t EntriesPerPage = 4530;   // "Number of database entries per page: %d (%d*%d)."
constexpr int32_t FieldsIncluded = 4531;   // "Database fields included:"
constexpr int32_t Numeration = 4398;       // "Numeration"
constexpr int32_t CommandLog = 25004;      // "- command executed"

// A name as the tick compares it: its ASCII letters and digits, in lower case.
AnsiString Reduced(const AnsiString& Name) {
  AnsiString reduced;
  for (const char c : Name)
    if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80)
      reduced += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return reduced;
}

TDBManager* ActiveEngine(TForm* Active) {
  auto* child = dynamic_cast<TMDIChild*>(Active);
  return child ? child->Manager() : nullptr;
}

}  // namespace

bool TMainZarnForm::UpdatePrintTemplates(TDBManager* Engine) {
  for (int32_t i = FilePrintTemplatesItem->Count() - 1; i >= 0; --i)
    if (FilePrintTemplatesItem->Items(i)->Tag() != 0) FilePrintTemplatesItem->Delete(i);
  if (!Engine || !Engine->FDBPrintFormContent) return false;
  const TPrintFormStore& forms = *Engine->FDBPrintFormContent;
  const AnsiString selected = Reduced(Engine->FSelectedPrintForm);
  bool ticked = false;
  for (int32_t i = 0; i < forms.Count(); ++i) {
    TMenuItem* entry = NewItem(forms.FormName(i), scNone, false, true,
                               [this](TObject* Sender) { SelectPrintTemplate(Sender); });
    entry->SetTag(i + 1);
    entry->SetGroupIndex(TemplateGroup);
    entry->SetRadioItem(true);
    if (!ticked && Reduced(forms.FormName(i)) == selected) {
      entry->SetChecked(true);
      ticked = true;
    }
    FilePrintTemplatesItem->Add(entry);
  }
  // A database whose choice names none of its templates takes its first one.
  if (!ticked && forms.Count() > 0) Engine->SetSelectedPrintForm(forms.FormName(0));
  return ticked;
}

void TMainZarnForm::SelectPrintTemplate(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  for (int32_t i = 0; i < FilePrintTemplatesItem->Count(); ++i) {
    TMenuItem* entry = FilePrintTemplatesItem->Items(i);
    if (entry->Tag() != 0) entry->SetChecked(entry->Tag() == item->Tag());
  }
  if (TDBManager* engine = ActiveEngine(ActiveMDIChild())) engine->SetSelectedPrintForm(item->Caption());
  StoryAdd(item, GetResString(CommandLog));
}

void TMainZarnForm::WMMenuSelect(TMenuItem* Item) {
  TDBManager* engine = ActiveEngine(ActiveMDIChild());
  const auto* forms =
      engine ? dynamic_cast<const TDBPrintForms*>(engine->FDBPrintFormContent.get()) : nullptr;
  if (Item && Item->Tag() != 0 && Item->GroupIndex() == TemplateGroup) {
    PrintTemplate = forms ? forms->Forms.GetItem(static_cast<int32_t>(Item->Tag()) - 1) : nullptr;
    if (!MenuHint) {
      MenuHint = std::make_unique<TGraphHintWindow>(nullptr);
      MenuHint->OnPaint = [this](TObject* Sender, TCanvas* Canvas) { PaintTemplateHint(Sender, Canvas); };
      const TPoint at = Mouse->CursorPos();
      MenuHint->ActivateHint(TRect{at.X + 50, at.Y, at.X + 300, at.Y + 200});
    } else {
      MenuHint->Invalidate();
    }
    return;
  }
  PrintTemplate = nullptr;
  MenuHint.reset();
}

std::vector<AnsiString> TMainZarnForm::TemplateHintLines() const {
  if (!PrintTemplate) return {};
  const TPrintFormDescription& form = *PrintTemplate;
  std::vector<AnsiString> lines = {
      Format(GetResString(form.IsTable ? PrintTableTitle : PrintFormTitle), form.FormName),
      Format(GetResString(EntriesPerPage), form.NumberColumns * form.NumberRows, form.NumberColumns,
             form.NumberRows),
      GetResString(FieldsIncluded)};
  TDBManager* engine = ActiveEngine(ActiveMDIChild());
  if (!engine || !engine->FDBContent) return lines;
  for (uint32_t i = 1; i <= form.DataCount(); ++i) {
    const int32_t id = form.GetData(i).FFieldID;
    if (id == 0) {
      lines.push_back(GetResString(Numeration));
    } else if (const TSingleBase* field = engine->FDBContent->SBFromID(id)) {
      lines.push_back(field->FieldName);
    }
  }
  return lines;
}

void TMainZarnForm::PaintTemplateHint(TObject* Sender, TCanvas* Canvas) {
  if (!Canvas->HandleAllocated() || !PrintTemplate) return;
  const auto* control = dynamic_cast<const TControl*>(Sender);
  const int32_t width = control ? control->ClientWidth() : 200;
  Canvas->Brush()->SetStyle(bsClear);
  const std::vector<AnsiString> lines = TemplateHintLines();
  int32_t y = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    // The titles in blue and centred, the figures and fields in black at the left.
    const bool title = i == 0 || i == 2;
    Canvas->Font()->SetColor(title ? clBlue : clBlack);
    const int32_t x = title ? std::max(0, (width - Canvas->TextWidth(lines[i])) / 2) : 0;
    Canvas->TextOut(x, y, lines[i]);
    const int32_t height = Canvas->TextHeight(lines[i]);
    // The field list stands half a line apart.
    y += i == 1 ? static_cast<int32_t>(std::lround(height * 1.5)) : height;
  }
}
