#pragma once
// The print preview ("Print preview"): the pages of a page source one at a time with zoom, and the
// choice of pages, copies and orientation for printing them, in the background or at once.

#include <cstdint>
#include <functional>
#include <memory>

#include "editor/printservices.h"
#include "platform/gui/buttons.h"
#include "platform/gui/comctrls.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/forms.h"
#include "platform/gui/stdctrls.h"
#include "platform/rtl/exception.h"

ZARN_DECLARE_EXCEPTION(EPrintFormContent, Exception)

// The page that holds the owner's current item (0 or less: none).
using TGetCurrentPage = std::function<int32_t(TObject* Sender)>;

// The zoom in per cent at which a page of PaperInches fills a scroll box's client size less its
// scroll bar and 10 pixels, truncated.
int32_t FitZoom(int32_t ClientSize, int32_t ScrollBarSize, int32_t PixelsPerInch, double PaperInches);

class TFormPrintSet : public TForm {
 public:
  // EPrintFormContent without a page source or with fewer than one page.
  TFormPrintSet(TComponent* AOwner, TGetMetafile GetMF, int32_t NTotalPages);
  ~TFormPrintSet() override;

  // When set, printing runs in a TPrintThread, handed to it as the sender; the owner keeps it to
  // stop it and drops it when the thread's OnTerminate comes.
  TNotifyEvent ThreadPrint;
  // Becomes the print thread's termination event.
  TNotifyEvent OnTerminate;
  TGetCurrentPage OnGetCurrentPage;
  // Ask before jobs of more than 10 sheets.
  bool ShowMsgBox = true;
  // Notified once when printing starts.
  TNotifyEvent onPrinting;
  // The page set-up handler; the page set-up button shows only while one is set.
  const TNotifyEvent& onSetup() const { return fOnSetup; }
  void SetOnSetup(TNotifyEvent Value);
  // The help page of F1.
  AnsiString HelpFile;
  int32_t HelpContext = 0;

  // The page shown (nullptr: none) and its number (undefined before the first page and after an
  // orientation change).
  const TMetafile* CurrentMetafile() const { return FCurrentMetafile.get(); }
  int32_t CurrentPage() const { return FCurrentPage; }
  double PaperSizeX() const { return FPaperSizeX; }
  double PaperSizeY() const { return FPaperSizeY; }

  TPanel* PanelTools;
  TGroupBox* GroupPages;
  TRadioButton* RadioAll;
  TRadioButton* RadioCurrent;
  TRadioButton* RadioRange;
  TSpinEdit* SpinFromPage;
  TSpinEdit* SpinToPage;
  TGroupBox* GroupSettings;
  TSpinEdit* SpinNCopy;
  TRadioButton* RadioPortrait;
  TRadioButton* RadioLandscape;
  TGroupBox* GroupZoom;
  TTrackBar* SliderView;
  TSpeedButton* Speed100;
  TSpeedButton* FitToWidth;
  TSpeedButton* FitToHeight;
  TSpeedButton* SpeedPageSetup;
  TSpeedButton* SpeedPrint;
  TSpeedButton* SpeedCopy;
  TSpeedButton* SpeedClose;
  TSpinEdit* SpinPageView;
  TScrollBox* ScrollBox1;
  TPaintBox* PaintBox1;

  void SpeedPrintClick(TObject* Sender);
  void SpeedCopyClick(TObject* Sender);
  void SpeedPageSetupClick(TObject* Sender);
  void SpeedCloseClick(TObject* Sender);
  void SpinPageViewChange(TObject* Sender);
  void SliderViewChange(TObject* Sender);
  void Speed100Click(TObject* Sender);
  void FitToWidthClick(TObject* Sender);
  void FitToHeightClick(TObject* Sender);
  void RadioPortraitClick(TObject* Sender);
  void RadioRangeClick(TObject* Sender);
  void RadioCurrentClick(TObject* Sender);
  void SpinFromPageChange(TObject* Sender);
  void SpinToPageChange(TObject* Sender);
  void PaintBox1Paint(TObject* Sender);

 private:
  void BuildControls();
  // Renders page PageNo for the screen into the current metafile and enables copy and print
  // exactly when it came back.
  void ShowPage(int32_t PageNo);
  void ReadPaperSize();
  void SizePage();
  void CentrePage();
  void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);

  std::unique_ptr<TMetafile> FCurrentMetafile;
  TGetMetafile GetMetafile;
  int32_t FNTotalPages;
  int32_t FCurrentPage;
  double FPaperSizeX = 0;
  double FPaperSizeY = 0;
  bool FIsPortraitNow = true;
  TNotifyEvent fOnSetup;
};
