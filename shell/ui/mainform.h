#pragma once
// The program's one main window: a multi-document frame whose child windows are the document
// windows of open databases, with the main menu, the toolbar row above the document area and the
// status bar below it. It remembers its place, the size of new document windows and the recent
// database files between runs, and filters the exceptions that reach the application.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "docwindow/mainservices.h"
#include "platform/gui/forms.h"
#include "shell/mainplace.h"

class TAboutBoxDlg;
class TBevel;
class TDropHighlight;
class TLabel;
class TListMaintain;
class TMainMenu;
class TMDIChild;
class TMenuItem;
class TPanel;
class TSpeedButton;
class TStatusBar;

// Posted to the main window once its creation has finished: the database named on the command
// line opens from the message loop.
constexpr uint32_t WM_DEFERREDOPEN = 0x465;

class TMainZarnForm : public TForm, public TMainWindowServices {
 public:
  explicit TMainZarnForm(TComponent* AOwner);
  ~TMainZarnForm() override;

  // The window's own events.
  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  // The application's exception and hint handlers while the window lives.
  void AppExceptionFilter(TObject* Sender, const std::exception& E);
  void AppHint(TObject* Sender);

  // Opens the database FileName in a new document window of the document size; nil when it cannot
  // be opened (the engine told the user why).
  TMDIChild* CreateMDIChild(const AnsiString& FileName);
  // The arguments are joined with blanks until they name an existing file (a path with a blank
  // may arrive split), which is opened.
  TMDIChild* OpenCommandLineDatabase(const std::vector<AnsiString>& Arguments);

  // The services of the document windows.
  int32_t ClientWidth() const override { return TForm::ClientWidth(); }
  int32_t ClientHeight() const override { return TForm::ClientHeight(); }
  int32_t ToolPanelHeight() const override;
  int32_t StatusBarHeight() const override;
  void SetStatusPanel(int32_t Index, int32_t Width, const AnsiString& Text) override;
  void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) override;
  void AddToCash(TObject*) override {}
  void SaveGraphic(TObject*) override {}
  TObject* GetSelectedTemplate(TObject*) override { return nullptr; }
  bool CannotUpdate() const override { return FCannotUpdate; }
  void SetCannotUpdate(bool Value) override { FCannotUpdate = Value; }
  void Lists1Click(TObject*) override {}

  void WndProc(TMessage& Message) override;

  int32_t DocumentWidth() const { return FPlace.DocumentWidth; }
  int32_t DocumentHeight() const { return FPlace.DocumentHeight; }
  const TShowedFileList& ShowedFileList() const { return FPlace.ShowedFileList; }
  bool GlobalClose() const { return FGlobalClose; }

  // All value lists of the program folder and of the database folders.
  std::unique_ptr<TListMaintain> FAllList;
  bool FCannotUpdate = false;

  // Controls, named as the form names them.
  TStatusBar* StatusBar;
  TPanel* PanelTool;
  TSpeedButton *SpeedNew, *SpeedOpen, *SpeedExport, *SpeedImport, *SpeedEditFields, *SpeedSearchFind,
      *SpeedEditForm, *SpeedEditTable, *SpeedTileH, *SpeedTileV, *SpeedIndexSearch, *SpeedCopyInChI,
      *SpeedCopyInChIKey, *SpeedAdd;
  TBevel *Bevel1, *Bevel2;
  TLabel *LabelDescription, *LabelServer, *LabelContact;
  TDropHighlight* DropHighlight1;
  TAboutBoxDlg* AboutBoxDlg1;

  TMainMenu* MainMenu1;
  TMenuItem *File1, *FileNewItem, *FileOpenItem, *FileCloseItem, *FileDeleteItem, *FileImportItem,
      *ImportExcelAccess1, *ImporttoanewDB1, *FileExportItem, *ExporttoExcelAccess1, *FilePrintItem,
      *FilePrinterSetupItem, *FilePrintTemplatesItem, *FileNewFormItem, *FileNewTableItem,
      *FileDeleteTemplateItem, *FileEditTemplateItem, *N4, *N6, *FileExitItem;
  // The recent database entries N1name1 to N9name1.
  TMenuItem* RecentItems[9];
  TMenuItem *Edit1, *Lists1;
  TMenuItem* ASearch;
  TMenuItem *Tools1, *Commonlistmanagement1, *ToolOptionsItem, *ToolPredictPopup, *PredictExternalItem,
      *ToolPredictPropertiesPopup, *PredictPropertiesExternalItem, *ToolCreatePredictItem;
  TMenuItem *Diversity, *Diversity1, *Findsimilarcompounds1;
  TMenuItem *Window1, *WindowCascadeItem, *WindowTileHorizontallyItem, *WindowTileverticallyItem,
      *WindowArrangeItem, *WindowMinimizeItem, *WindowRestoreAllItem, *WindowCloseAllItem, *WindowThreadsItem;
  // The background process entries of WindowThreadsItem.
  TMenuItem *ItemThreadSDF, *ItemThreadRDF, *ItemThreadJCAMP, *ItemThreadCopy, *ItemThreadList,
      *ItemThreadPrint, *ItemThreadLoadList, *ItemThreadSort, *ItemThreadSearch, *ItemThreadExcel,
      *ItemCustomThread;
  TMenuItem *Help1, *HelpContentItem, *WWWZarnnews1, *WWWExposureZarndata1, *HelpAboutItem;

 private:
  void BuildMainMenu();
  void BuildToolbar();
  void BuildStatusBar();
  void ReadPlace();
  void HelpContentItemClick(TObject* Sender);
  void HelpAboutItemClick(TObject* Sender);
  void ToolOptionsItemClick(TObject* Sender);

  bool FGlobalClose = false;
  TMainPlaceSettings FPlace;
};

// The one main window while it exists.
extern TMainZarnForm* MainZarnForm;

// What Tools > Options shows (the start-up registers the Options dialog, owner the main window);
// without one the entry is disabled.
void RegisterToolOptionsHandler(std::function<void(TForm* Owner)> Handler);

// Loads the InChI library for the creation handler's check; the start-up and tests may replace it
// (an empty function restores the real loader).
void SetInChILibraryLoader(std::function<bool()> Loader);
