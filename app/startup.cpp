/*
 * Joins the shell to the layers that it calls only through registered hooks. Two functions fill in
 * registrations: one for the windows, formats and editors of the lower libraries, the other for
 * the options handler and the automation objects. A third returns a set of callables that make the
 * start-up windows, so that the caller decides when each is made. The functions return no status,
 * and the registrations themselves live in the libraries that receive them.
 */
#include "app/startup.h"

#include <cstring>

#include "analysis/predfiles.h"
#include "core/story.h"
#include "docwindow/ui/queryhighlight.h"
#include "drawing/layerservices.h"
#include "editor/ui/sedial.h"
#include "editor/ui/structrecordtarget.h"
#include "engine/ui/enginewindowsui.h"
#include "formats/structfiles/pluginformats.h"
#include "forms/ui/fieldformats.h"
#include "forms/ui/formedit.h"
#include "platform/graphics/printer.h"
#include "platform/gui/application.h"
#include "platform/gui/menus.h"
#include "plugins/custstr.h"
#include "printing/dbprintforms.h"
#include "printing/ui/graphicobjectprops.h"
#include "printing/ui/printformeditors.h"
#include "printing/ui/printpreviewservices.h"
#include "printing/ui/printpropeditors.h"
#include "records/pluginentrystreams.h"
#include "recordsets/addresscachebuild.h"
#include "recordsets/ui/progress.h"
#include "recordsets/ui/querystring.h"
#include "schema/ui/fieldmatch.h"
#include "schema/ui/fullcontent.h"
#include "schema/ui/listdialogs.h"
#include "search/ui/histview.h"
#include "search/ui/sbuild.h"
#include "shell/ui/mainform.h"
#include "shell/ui/optionsdialog.h"
#include "shell/ui/zarnapp.h"
#include "transfer/ui/datamoveregistration.h"
#include "transfer/ui/documentcommands.h"
#include "transfer/ui/identicalregistration.h"
#include "transfer/ui/outsidelibraries.h"
#include "transfer/ui/recordclipboard.h"

// Test fixtures call this before each start, so it can run several times in one process, and an
// added step must bear repetition. The last two steps go beyond registration: they look for files
// beside the program, so the program's folder must be settled by then.
void RegisterProgramServices() {
  // The history log names the acting control or menu item by its caption, else its hint.
  SetStoryPropertyReader([](const TObject& Sender, const char* Name) -> AnsiString {
    // The comparison is exact and case-sensitive, and any other name means the hint: "Caption"
    // reads Caption(), while "Hint" or "caption" reads Hint(). Name must be a terminated string,
    // not null.
    const bool caption = std::strcmp(Name, "Caption") == 0;
    // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a sender
    // that is no menu item falls through to the control test.
    if (const auto* item = dynamic_cast<const TMenuItem*>(&Sender)) return caption ? item->Caption() : item->Hint();
    if (const auto* control = dynamic_cast<const TControl*>(&Sender))
      return caption ? control->Caption() : control->Hint();
    // A sender that is neither a menu item nor a control yields an empty text.
    return {};
  });
  RegisterDrawingLayerServices();
  RegisterStructureWindowRecordTarget();
  RegisterStructurePluginRegistry({CustomStructureCount, GetCustomStructureInfo});
  RegisterFieldClipboardFormats();
  RegisterRecordClipboardFormat();
  RegisterListDialogs();
  RegisterContentDialog();
  RegisterFieldMatchDialog();
  RegisterEngineWindows();
  RegisterDataMoveWindow();
  RegisterIdenticalStructuresDialog();
  RegisterDocumentTransferCommands();
  RegisterHistogramView();
  RegisterQueryHighlightStructures();
  RegisterPrintForms();
  RegisterPrintFormEditors();
  RegisterViewFormEditor();
  RegisterGraphicObjectPublishedClasses();
  RegisterPrintPropertyEditors();
  RegisterPrintPreviewServices();
  // Printed pages go to PDF files the user names for each job.
  Printer()->SetAskFileName(true);
  RegisterProgressWindow();
  RegisterAddressCacheBuild();
  RegisterEntryStreamsForPlugins();
  // The code files of atom-property prediction beside the program and in the user's data folder.
  ScanPredictionFiles();
  // The outside exchange library beside the program, until the program ends.
  LoadSqlExportLibrary();
}

void RegisterShellServices() {
  // The dialog is not made here; the lambda runs on each request and hands on the form it is given
  // as owner.
  RegisterToolOptionsHandler([](TForm* Owner) { ShowOptionsDialog(Owner); });
  RegisterAutomationObjects();
}

// Nothing is created in this function; each window comes into being when its member is called. The
// first three lambdas hold App by reference, so App must outlive the returned value and its
// copies.
TStartupForms ProgramStartupForms(TApplication& App) {
  TStartupForms forms;
  forms.MainWindow = [&App] { App.CreateForm(MainZarnForm); };
  forms.QueryForm = [&App] { App.CreateForm(FormSearch); };
  forms.QueryDefinitionForm = [&App] { App.CreateForm(FormQueryString); };
  // Captures nothing, since this dialog is made by its own function and not through
  // App.CreateForm.
  forms.StructureEditorDialog = [] { CreateFormSEDialog(); };
  return forms;
}
