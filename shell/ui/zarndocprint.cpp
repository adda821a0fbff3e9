// The document object's printing: the window's records printed or previewed through the chosen print
// template, the database's templates described, and a field or a one-record page handed out as a
// metafile handle of the program's table of live metafiles.
#include <cstdint>
#include <memory>
#include <utility>

#include "core/int32list.h"
#include "docwindow/mainservices.h"
#include "docwindow/ui/mdichild.h"
#include "engine/dbmanager.h"
#include "engine/enumerator.h"
#include "forms/ui/navigator.h"
#include "platform/graphics/metafilehandles.h"
#include "plugins/customgraphics.h"
#include "printing/dbprintforms.h"
#include "printing/fieldmetafile.h"
#include "printing/printform.h"
#include "records/fullentrycontent.h"
#include "shell/ui/zarndocobject.h"
#include "transfer/ui/exportstart.h"
#include "transfer/ui/printcommands.h"

namespace {

// Print template No (from 1) of the engine; nil for any other number.
TPrintFormDescription* PrintTemplate(TDBManager* Engine, int32_t No) {
  const auto* forms =
      Engine ? dynamic_cast<const TDBPrintForms*>(Engine->FDBPrintFormContent.get()) : nullptr;
  if (!forms || No < 1 || No > forms->Count()) return nullptr;
  return forms->Forms.GetItem(No - 1);
}

// Gives the metafile's content to the table of live metafiles: its handle, 0 for none.
int32_t HandOut(std::unique_ptr<TMetafile> Metafile) {
  return Metafile && !Metafile->Empty() ? AddLiveMetafile(Metafile->ReleaseHandle()) : 0;
}

// The window prints through the template chosen in the main window's menu.
void PrintWindow(TMDIChild* Window, bool IsPreview) {
  if (!Window || !MainWindowServices()) return;
  ProcessPrint(*Window,
               dynamic_cast<const TPrintFormDescription*>(MainWindowServices()->GetSelectedTemplate(nullptr)),
               IsPreview);
}

}  // namespace

void TZarnDocObject::Print() {
  PrintWindow(FDataBase, false);
}

void TZarnDocObject::PrintOut() {
  Print();
}

void TZarnDocObject::PrintPreview() {
  PrintWindow(FDataBase, true);
}

int32_t TZarnDocObject::Get_PrintTemplateCount() {
  return Engine() && Engine()->FDBPrintFormContent ? Engine()->FDBPrintFormContent->Count() : 0;
}

bool TZarnDocObject::PrintTemplateInfo(int32_t TemplateNo, AnsiString& TemplateName, int32_t& NColPrint,
                                       int32_t& NRowPrint) {
  TemplateName.clear();
  NColPrint = 1;
  NRowPrint = 1;
  const TPrintFormDescription* form = PrintTemplate(Engine(), TemplateNo);
  if (!form) return false;
  TSwitchOff off(*this);
  TemplateName = form->FormName;
  NColPrint = form->NumberColumns;
  NRowPrint = form->NumberRows;
  return true;
}

void TZarnDocObject::ForceLoadPrintDLL(int32_t PrintFormNo) {
  const TPrintFormDescription* form = PrintTemplate(Engine(), PrintFormNo);
  if (!form) return;
  TSwitchOff off(*this);
  FDataBase->LoadPrintGraphics(*form);
}

void TZarnDocObject::FreeForceLoaded() {
  FreeCustomGraphicLibraries();
}

int32_t TZarnDocObject::GetMetafile(int32_t FieldNo, int32_t PictureType, int32_t Width, int32_t Height,
                                    bool IsXAscendent, bool ShowYScale, bool showLabels,
                                    int32_t MetaFontHeight) {
  TDBManager* engine = Engine();
  if (!engine || !CurrentRecordValid() || !engine->ExportAccess()) return 0;
  TMDIChild& window = *FDataBase;
  const int32_t record = window.DBNavigator()->CurrentRecord();
  if (FieldNo >= 0) {
    if (FieldNo >= engine->FOneEntry->Count()) return 0;
    try {
      if (!engine->ReadEntry(window.ENumerator()->LogicalToPhysical(record))) return 0;
      return HandOut(FieldToMetafile(*engine->FOneEntry, FieldNo, Width, Height, PictureType % 10,
                                     PictureType / 10, IsXAscendent, ShowYScale, showLabels, MetaFontHeight));
    } catch (...) {
      return 0;
    }
  }
  const TPrintFormDescription* form = PrintTemplate(engine, FieldNo == INT32_MIN ? 0 : -FieldNo);
  // A running print job reads the window's print template and list: they are not exchanged under it.
  if (!form || form->NumberColumns != 1 || form->NumberRows != 1 || window.FThreadPrint) return 0;
  // The page is that of the current record in the window's own list, whatever an earlier print
  // left in the window's print list.
  auto pageForm = std::make_unique<TPrintFormDescription>();
  pageForm->AssignTo(*form);
  std::unique_ptr<TInt32List> pageList;
  if (const TInt32List* list = RecordList(window)) {
    pageList = std::make_unique<TInt32List>();
    for (int32_t i = 0; i < list->Count(); ++i) pageList->Add(list->AsLongint(i));
  }
  std::swap(window.PrintFormStore, pageForm);
  std::swap(window.PrintListStore, pageList);
  struct TPutBack {
    TMDIChild& Window;
    std::unique_ptr<TPrintFormDescription>& Form;
    std::unique_ptr<TInt32List>& List;
    ~TPutBack() {
      std::swap(Window.PrintFormStore, Form);
      std::swap(Window.PrintListStore, List);
    }
  } back{window, pageForm, pageList};
  try {
    return HandOut(GetPrintMetafile(window, record, nullptr));
  } catch (...) {
    return 0;
  }
}
