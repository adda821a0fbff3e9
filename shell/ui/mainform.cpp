/*
 * Runs the main window from start to end: building it, restoring its place, loading plug-ins,
 * handling its own messages and shutting down. The constructor builds menus and bars and attaches
 * handlers; FormCreate then does the startup steps in a fixed order and leaves the first database
 * to a posted message. Several global hooks point into this window, so the destructor and
 * FormDestroy must take them away again. FGlobalClose marks the shutdown, after which exceptions
 * are no longer reported.
 */
#include "shell/ui/mainform.h"

#include <cxxabi.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "core/programoptions.h"
#include "core/story.h"
#include "core/ui/aboutdlg.h"
#include "core/ui/drophighlight.h"
#include "core/versioninfo.h"
#include "docwindow/ui/mdichild.h"
#include "editor/ui/ghint.h"
#include "engine/dbmanager.h"
#include "engine/engineservices.h"
#include "formats/inchiintf.h"
#include "formats/structfiles/exchangeformats.h"
#include "platform/gui/application.h"
#include "platform/graphics/bitmap.h"
#include "platform/gui/buttons.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/menus.h"
#include "platform/gui/qtconv.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "plugins/ui/helpobject.h"
#include "schema/listmaintain.h"
#include "search/ui/queryservices.h"
#include "spectra/spectrum.h"
#include "shell/exceptionfilter.h"
#include "shell/fileassociation.h"
#include "shell/ui/license.h"
#include "shell/ui/pluginmenus.h"

TMainZarnForm* MainZarnForm = nullptr;

namespace {

constexpr uint32_t WM_CLOSE = 0x0010;

// The designed size; a first start fits it into the screen's available area.
constexpr int32_t DesignedWidth = 1000;
constexpr int32_t DesignedHeight = 700;

// Kept in a function so that it is built on first use: a handler can be registered before the main
// window exists, even while other static objects are being built.
std::function<void(TForm*)>& ToolOptionsHandler() {
  static std::function<void(TForm*)> handler;
  return handler;
}

AnsiString& FilesFolderSetting() {
  static AnsiString folder;
  return folder;
}

std::function<bool()>& InChILoader() {
  static std::function<bool()> loader;
  return loader;
}

// Argument 0 is the program itself and is left out.
std::vector<AnsiString> ProgramArguments() {
  const QStringList arguments = QCoreApplication::arguments();
  std::vector<AnsiString> names;
  for (qsizetype i = 1; i < arguments.size(); ++i) names.push_back(FromQString(arguments[i]));
  return names;
}

// Gives the class of the actual object, not of the declared type. The buffer from __cxa_demangle
// belongs to the caller, so it is freed once the name is copied; if demangling fails the mangled
// name is used, and freeing null does nothing.
AnsiString ClassNameOf(const TObject* Sender) {
  if (!Sender) return "";
  const char* mangled = typeid(*Sender).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  AnsiString name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  return name;
}

}  // namespace

void RegisterToolOptionsHandler(std::function<void(TForm* Owner)> Handler) {
  ToolOptionsHandler() = std::move(Handler);
  // Registration may come before or after the window is built: the constructor makes the same test
  // for the first case. An empty handler disables the item.
  if (MainZarnForm) MainZarnForm->ToolOptionsItem->SetEnabled(ToolOptionsHandler() != nullptr);
}

void SetProgramFilesFolder(const AnsiString& Folder) {
  FilesFolderSetting() = Folder;
}

AnsiString ProgramFilesFolder() {
  return FilesFolderSetting().empty() ? ProgramFolder() : IncludeTrailingPathDelimiter(FilesFolderSetting());
}

void SetInChILibraryLoader(std::function<bool()> Loader) {
  InChILoader() = std::move(Loader);
}

// The order matters: the menu must exist before ToolOptionsItem is touched, and the toolbar before
// ApplyMinimumSize measures it and PanelTool gets its handler.
TMainZarnForm::TMainZarnForm(TComponent* AOwner) : TForm(AOwner), FHelpObject(std::make_unique<THelpObject>()) {
  MainZarnForm = this;
  SetCaption("Zarn");
  SetKeyPreview(true);
  SetColor(clAppWorkSpace);
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // On an available area of 800 x 600 the window takes all of it; on 1920 x 1040 it keeps 1000 x
  // 700.
  SetBounds(area.left(), area.top(), std::min(DesignedWidth, area.width()),
            std::min(DesignedHeight, area.height()));
  BuildMainMenu();
  ToolOptionsItem->SetEnabled(ToolOptionsHandler() != nullptr);
  BuildToolbar();
  BuildStatusBar();
  ApplyMinimumSize();
  DropHighlight1 = new TDropHighlight(this);
  AboutBoxDlg1 = new TAboutBoxDlg(this);
  SetFormStyle(fsMDIForm);
  LoadBackground();
  DragAcceptFiles(true);
  OnDropFiles = [this](TObject*, const std::vector<AnsiString>& Files, TPoint) { WMDropFiles(Files); };
  OnCreate = [this](TObject* Sender) { FormCreate(Sender); };
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };
  OnDblClick = [this](TObject* Sender) { FormDblClick(Sender); };
  PanelTool->OnDblClick = [this](TObject* Sender) { PanelToolDblClick(Sender); };
  RegisterMainWindowServices(this);
  // The query form hands its spectra to the internal clipboard.
  RegisterSpectrumCash([this](const TSpectrum& Spectrum) { AddCashItem(&Spectrum); });
  UpdateMenuItems(this);
}

// The reopen hook and the spectrum callback hold this window's pointer, so they are cleared here
// with the window services before the object is gone. FormDestroy is called directly and clears
// the handlers in Application and Screen.
TMainZarnForm::~TMainZarnForm() {
  SetReopenDatabaseHook(nullptr);
  FormDestroy(this);
  RegisterSpectrumCash(nullptr);
  RegisterMainWindowServices(nullptr);
}

void TMainZarnForm::ApplyMinimumSize() {
  // The right edge of SpeedAdd in the form's coordinates, so the toolbar up to that button stays
  // in view at the smallest width.
  const int32_t toolbarEnd = PanelTool->ClientToParent(Point(SpeedAdd->Left() + SpeedAdd->Width(), 0)).X;
  Constraints().SetMinWidth(toolbarEnd + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 120);
  Constraints().SetMinHeight(350);
}

// The picture is optional. It is loaded into a local object and handed to FBkgr only on success,
// and the paint handler is attached after that, so it never meets a null picture.
void TMainZarnForm::LoadBackground() {
  try {
    auto picture = std::make_unique<TBitmap>();
    picture->LoadFromFile(ProgramFilesFolder() + "zarn.bmp");
    FBkgr = std::move(picture);
  } catch (...) {
    return;
  }
  OnClientPaint = [this](TObject*, TCanvas* Canvas, const TRect& Rect) { Canvas->StretchDraw(Rect, FBkgr.get()); };
}

// The startup proper. Three things cut it short: no TListMaintain, which ends it at once, a
// refused agreement, and a missing InChI library, which still lets the remaining steps run but
// posts a close instead of the first open.
void TMainZarnForm::FormCreate(TObject*) {
  Application->OnHint = [this](TObject* Sender) { AppHint(Sender); };
  // The name is queued and a message posted, so the database opens from the message loop and not
  // inside the call that asked for it.
  SetReopenDatabaseHook([this](const AnsiString& Name) {
    FReopenNames.push_back(Name);
    ::PostMessage(Handle(), WM_REOPENDATABASE);
  });
  Screen->OnActiveFormChange = [this](TObject* Sender) { UpdateMenuItems(Sender); };
  Application->SetHelpFile(ProgramFolder() + "zarn_v3.hlp");
  FPlace.DocumentWidth = 600;
  FPlace.DocumentHeight = 400;
  try {
    FAllList = std::make_unique<TListMaintain>();
  } catch (const std::exception& e) {
    Application->HandleException(this, e);
    return;
  }
  // The present bounds go in before the settings are read, and the resulting place passes through
  // FitOnScreen before it is applied.
  FPlace.MainPosition = {Left(), Top(), Width(), Height()};
  ReadMainPlaceSettings(FPlace);
  const TWindowPlace place = FitOnScreen(FPlace.MainPosition, Screen->Width(), Screen->Height());
  SetBounds(place.Left, place.Top, place.Width, place.Height);
  // The agreement comes before anything the program leaves behind: a refusal writes no desktop
  // entry, loads no plug-in and opens no database.
  if (!AgreementAccepted()) {
    ::PostMessage(Handle(), WM_CLOSE);
    return;
  }
  AssociateDatabaseFiles(ProgramOptions().DBExtension, Application->ExeName());
  RegisterExchangeFormats();
  Application->OnException = [this](TObject* Sender, const std::exception& E) {
    AppExceptionFilter(Sender, E);
  };
  DropHighlight1->SetTimeQuant(500);
  AboutBoxDlg1->SetComments(GetVersionString("Comments"));
  AboutBoxDlg1->SetCopyright(GetVersionString("LegalCopyright"));
  AboutBoxDlg1->SetProductName(GetVersionString("InternalName"));
  AboutBoxDlg1->SetVersion(GetVersionString("FileVersion"));
  // Plug-ins have to be loaded before their menu items are added, and the search menu is counted
  // only after that; it stays hidden while it is empty.
  LoadPlugins(*FHelpObject, ProgramArguments(), ProgramFilesFolder());
  AddPluginMenuItems();
  AddPredictionMenus();
  Commonlistmanagement1->SetVisible(true);
  ASearch->SetVisible(ASearch->Count() > 0);
  const std::function<bool()>& loader = InChILoader();
  // A registered loader replaces the standard one entirely: if it fails, LoadInChILibrary is not
  // tried.
  const bool inchi = loader ? loader() : LoadInChILibrary();
  if (!inchi) {
    MessageDlg("32-bit library libinchi.dll was not found!", mtError, {mbOK});
    ::PostMessage(Handle(), WM_CLOSE);
  }
  SpeedIndexSearch->SetVisible(false);
  SpeedCopyInChI->SetVisible(false);
  SpeedCopyInChIKey->SetVisible(false);
  ShowRecentFiles();
  if (inchi) ::PostMessage(Handle(), WM_DEFERREDOPEN);
}

// Returns true without asking when the display was switched off or there is no agreement file. An
// exception while showing the text counts as a refusal, so a failure cannot pass for consent.
bool TMainZarnForm::AgreementAccepted() {
  const AnsiString fileName = ProgramFilesFolder() + "License.txt";
  if (!FPlace.LicenseDisplay || !FileExists(fileName)) return true;
  try {
    const auto form = std::make_unique<TFormLicense>(Application, fileName);
    return form->ShowModal() == mrOk;
  } catch (const std::exception&) {
    return false;
  }
}

void TMainZarnForm::FormClose(TObject*, TCloseAction& Action) {
  FGlobalClose = true;
  Action = caFree;
  FPlace.MainPosition = {Left(), Top(), Width(), Height()};
  const bool hasDocuments = MDIChildCount() > 0;
  // Bookmarks are saved here while the document windows still exist.
  for (int32_t i = 0; i < MDIChildCount(); ++i)
    if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i))) child->SaveBookmarks();
  // The size of the first document window is kept for later ones. Without documents the sizes in
  // FPlace stay as they were, and WriteMainPlaceSettings is told so.
  if (hasDocuments) {
    FPlace.DocumentWidth = MDIChildren(0)->Width();
    FPlace.DocumentHeight = MDIChildren(0)->Height();
  }
  WriteMainPlaceSettings(FPlace, hasDocuments);
}

// Marks the document windows as closing with the program before the base class asks them. If the
// closing is refused, only the marks set here are taken back; a window that already had a nonzero
// mark keeps it.
bool TMainZarnForm::CloseQuery() {
  std::vector<TMDIChild*> marked;
  for (int32_t i = 0; i < MDIChildCount(); ++i)
    if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i)); child && child->GlobalClose() == 0) {
      child->SetGlobalClose(1);
      marked.push_back(child);
    }
  const bool canClose = TForm::CloseQuery();
  // The asking may have destroyed some windows, so the list of present children is walked again.
  // The pointers in marked are only compared, never followed.
  if (!canClose)
    for (int32_t i = 0; i < MDIChildCount(); ++i)
      if (auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
          child && std::find(marked.begin(), marked.end(), child) != marked.end())
        child->SetGlobalClose(0);
  return canClose;
}

// Clears what refers to this window. Application and Screen are tested because they may already be
// gone when the window is destroyed at program end.
void TMainZarnForm::FormDestroy(TObject*) {
  FGlobalClose = true;
  StopCASMonitor();
  // Another window may have taken the global pointer since; then it is left alone.
  if (MainZarnForm == this) MainZarnForm = nullptr;
  // The handlers point into this window.
  if (Application) {
    Application->OnException = nullptr;
    Application->OnHint = nullptr;
  }
  if (Screen) Screen->OnActiveFormChange = nullptr;
  FAllList.reset();
  WinHelp(Application ? Application->HelpFile() : AnsiString(), HELP_QUIT);
}

// Exceptions during shutdown are dropped. Otherwise each one is written to the story, and
// ExceptionMessageShown decides by its text whether the user sees it as well.
void TMainZarnForm::AppExceptionFilter(TObject* Sender, const std::exception& E) {
  if (FGlobalClose) return;
  const AnsiString message = E.what();
  StoryAdd(Sender, ExceptionLogLine(message, ClassNameOf(Sender)));
  if (ExceptionMessageShown(message)) Application->ShowException(E);
}

void TMainZarnForm::AppHint(TObject*) {
  StatusBar->Panels(0)->SetText(Application->Hint());
}

// This member hides the global function of the same name inside the class, so code here that
// passes a window handle has to write ::PostMessage.
void TMainZarnForm::PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
  ::PostMessage(Handle(), Msg, static_cast<WPARAM>(WParam), LParam);
}

// Handles the window's own messages without passing them on; the rest go to the base class.
// Startup and the reopen hook depend on it, as they only post.
void TMainZarnForm::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CLOSE) {
    Close();
  } else if (Message.Msg == WM_REOPENDATABASE) {
    // The queue is emptied before anything is opened, so a name added meanwhile waits for its own
    // message and cannot disturb the loop. Two names queued in a row post two messages: the first
    // opens both and the second finds nothing to do.
    const std::vector<AnsiString> names = std::move(FReopenNames);
    FReopenNames.clear();
    for (const AnsiString& name : names)
      CreateMDIChild(name + "." + ProgramOptions().DBExtension, "", false, false, nullptr);
  } else if (Message.Msg == WM_DEFINELINK) {
    WMLinkRequest(Message.LParam);
  } else if (Message.Msg == WM_FOLLOWLINK) {
    WMLinkJump(Message.LParam);
  } else if (Message.Msg == WM_SEARCHSTRUCTURE) {
    WMStructureToQuery(static_cast<intptr_t>(Message.WParam));
  } else if (Message.Msg == WM_SHOWDOCUMENT) {
    WMShowForm(Message.LParam);
  } else if (Message.Msg == WM_DEFERREDOPEN) {
    OpenFirstDatabase(ProgramArguments(), ProgramFolder());
  } else {
    TForm::WndProc(Message);
  }
}

void TMainZarnForm::HelpContentItemClick(TObject*) {
  WinHelp(Application->HelpFile(), HELP_CONTENTS);
}

void TMainZarnForm::HelpAboutItemClick(TObject*) {
  AboutBoxDlg1->Execute();
}

void TMainZarnForm::ToolOptionsItemClick(TObject*) {
  // The item is disabled while no handler is registered; the test also covers a direct call, since
  // calling an empty function object would throw.
  if (ToolOptionsHandler()) ToolOptionsHandler()(this);
}
