/*
 * Shows one page of a page source at a time, scaled by the zoom slider, and starts the printing of
 * the chosen pages. ShowPage renders a page into the current metafile, SizePage turns paper size
 * and zoom into the paint box's bounds, and PaintBox1Paint stretches the metafile over them. Most
 * buttons only change a slider or spin value and leave the work to that control's change handler.
 * The paper size comes from the printer, so it must be read again after the orientation changes.
 * Printing ends the modal window, either once a print thread has been handed over or after the
 * whole job has run.
 */
#include "printing/ui/printpreview.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "core/undef.h"
#include "platform/graphics/gdidevice.h"
#include "platform/graphics/printer.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/application.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/helpservice.h"
#include "platform/gui/keys.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/sysutils.h"
#include "printing/ui/dialogcontrols.h"
#include "printing/ui/printfile.h"
#include "printing/ui/printjobs.h"

namespace {

constexpr int32_t MaxPages = 10000000;

// The hourglass while the page renders, the arrow again afterwards.
class THourGlass {
 public:
  THourGlass() {
    if (Screen != nullptr) Screen->SetCursor(crHourGlass);
  }
  ~THourGlass() {
    if (Screen != nullptr) Screen->SetCursor(crDefault);
  }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};

// Calls back whenever the scroll box's visible area changes size: the scroll bars come and go, and
// the area is laid out only once the window shows, after the scroll box itself has its size.
class TViewportWatcher : public QObject {
 public:
  TViewportWatcher(QWidget* Viewport, std::function<void()> OnResize)
      : QObject(Viewport), FOnResize(std::move(OnResize)) {
    // The viewport is also the Qt parent, which deletes the watcher together with it.
    Viewport->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Event->type() == QEvent::Resize) FOnResize();
    // The event is only observed; passing it on lets the viewport handle its own resize.
    return QObject::eventFilter(Watched, Event);
  }

 private:
  std::function<void()> FOnResize;
};

// The 8 extra pixels are the 4-pixel edge that PaintBox1Paint leaves on each side. At 96 pixels
// per inch, 8.5 inches at 100 per cent give 816 + 8 = 824.
int32_t PagePixels(double PaperInches, int32_t Zoom) {
  return static_cast<int32_t>(Round(ScreenPixelsPerInch * PaperInches * Zoom / 100.0)) + 8;
}

TSpinEdit* PlaceSpin(TWinControl* Parent, int32_t Left, int32_t Top, int32_t Width, int32_t Min,
                     int32_t Max) {
  auto* spin = PlaceControl<TSpinEdit>(Parent, Left, Top, Width, 22);
  spin->SetMinValue(Min);
  spin->SetMaxValue(Max);
  spin->SetIncrement(1);
  spin->SetValue(1);
  return spin;
}

// A label that names the control it focuses (its mnemonic moves there).
void PlaceCaption(TWinControl* Parent, int32_t Left, int32_t Top, const AnsiString& Caption,
                  TWinControl* Focus) {
  auto* label = PlaceControl<TLabel>(Parent, Left, Top, 0, 16, Caption);
  label->SetFocusControl(Focus);
}

}  // namespace

int32_t FitZoom(int32_t ClientSize, int32_t ScrollBarSize, int32_t PixelsPerInch, double PaperInches) {
  // Without a usable resolution or paper size the division below would fail, so the zoom falls
  // back to 100.
  if (PixelsPerInch <= 0 || PaperInches <= 0) return 100;
  // A client width of 1052 with a 16-pixel scroll bar, 96 pixels per inch and 8.5 inches gives
  // 102600 / 816 = 125.7, so 125. Rounding up could make the page wider than the space. The 10
  // pixels cover the 8 that PagePixels adds. The result is not limited to the slider's range here.
  return static_cast<int32_t>(
      std::trunc((ClientSize - ScrollBarSize - 10) * 100.0 / (PixelsPerInch * PaperInches)));
}

TFormPrintSet::TFormPrintSet(TComponent* AOwner, TGetMetafile GetMF, int32_t NTotalPages)
    : TForm(AOwner), GetMetafile(std::move(GetMF)), FNTotalPages(NTotalPages), FCurrentPage(UndefInteger) {
  // The test is on the member, because the parameter has already been moved from.
  if (!GetMetafile || NTotalPages <= 0)
    throw EPrintFormContent("Illegal list of parameters - please contact the supplier");
  BuildControls();
  // BuildControls gave the page spins the general limit MaxPages; from here on they end at the
  // real page count.
  SpinFromPage->SetMaxValue(NTotalPages);
  SpinToPage->SetMaxValue(NTotalPages);
  SpinPageView->SetMaxValue(NTotalPages);
  SpinToPage->SetValue(NTotalPages);

  ShowPage(1);

  TPrinter* printer = Printer();
  if (printer->Orientation() == poLandscape) RadioLandscape->SetChecked(true);
  // Holds the orientation the printer has now, against which RadioPortraitClick recognises a real
  // change.
  FIsPortraitNow = RadioPortrait->Checked();
  ReadPaperSize();
  SizePage();

  GroupPages->SetCaption("Print pages" + Format(" - total number: %d.", NTotalPages));
  SpinPageView->SetEnabled(NTotalPages > 1);

  // The handlers come last: setting up the controls above must not act as the user's changes.
  RadioAll->OnClick = [this](TObject* s) { RadioCurrentClick(s); };
  RadioCurrent->OnClick = [this](TObject* s) { RadioCurrentClick(s); };
  RadioRange->OnClick = [this](TObject* s) { RadioRangeClick(s); };
  SpinFromPage->OnChange = [this](TObject* s) { SpinFromPageChange(s); };
  SpinToPage->OnChange = [this](TObject* s) { SpinToPageChange(s); };
  RadioPortrait->OnClick = [this](TObject* s) { RadioPortraitClick(s); };
  RadioLandscape->OnClick = [this](TObject* s) { RadioPortraitClick(s); };
  SliderView->OnChange = [this](TObject* s) { SliderViewChange(s); };
  Speed100->OnClick = [this](TObject* s) { Speed100Click(s); };
  FitToWidth->OnClick = [this](TObject* s) { FitToWidthClick(s); };
  FitToHeight->OnClick = [this](TObject* s) { FitToHeightClick(s); };
  SpinPageView->OnChange = [this](TObject* s) { SpinPageViewChange(s); };
  SpeedPageSetup->OnClick = [this](TObject* s) { SpeedPageSetupClick(s); };
  SpeedPrint->OnClick = [this](TObject* s) { SpeedPrintClick(s); };
  SpeedCopy->OnClick = [this](TObject* s) { SpeedCopyClick(s); };
  SpeedClose->OnClick = [this](TObject* s) { SpeedCloseClick(s); };
  PaintBox1->OnPaint = [this](TObject* s) { PaintBox1Paint(s); };
  // No pointer is kept, since the viewport owns the watcher. It centres the page again whenever
  // the visible area changes, also at the first layout.
  new TViewportWatcher(ScrollBox1->ClientWidget(), [this] { CentrePage(); });
  // With key preview the form sees F1 before the focused control does.
  SetKeyPreview(true);
  OnKeyDown = [this](TObject* s, uint16_t& Key, TShiftState Shift) { FormKeyDown(s, Key, Shift); };
}

TFormPrintSet::~TFormPrintSet() = default;

void TFormPrintSet::BuildControls() {
  SetCaption("Print preview");
  SetBorderStyle(bsSizeable);
  SetBorderIcons(biSystemMenu | biMaximize);
  SetPosition(poScreenCenter);
  SetClientWidth(1052);
  SetClientHeight(720);

  PanelTools = PlaceControl<TPanel>(this, 0, 0, 1052, 112);
  PanelTools->SetAlign(alTop);

  GroupPages = PlaceControl<TGroupBox>(PanelTools, 4, 2, 300, 104, "Print pages");
  RadioAll = PlaceControl<TRadioButton>(GroupPages, 10, 22, 90, 20, "&All");
  RadioCurrent = PlaceControl<TRadioButton>(GroupPages, 10, 48, 90, 20, "Curr&ent");
  RadioRange = PlaceControl<TRadioButton>(GroupPages, 10, 74, 90, 20, "Ran&ge");
  RadioAll->SetHint("Print all pages");
  RadioCurrent->SetHint("Print current page");
  RadioRange->SetHint("Print pages in defined range");
  for (TRadioButton* radio : {RadioAll, RadioCurrent, RadioRange}) radio->SetShowHint(true);
  RadioAll->SetChecked(true);
  SpinFromPage = PlaceSpin(GroupPages, 150, 46, 90, 1, MaxPages);
  PlaceCaption(GroupPages, 110, 49, "&From", SpinFromPage);
  SpinToPage = PlaceSpin(GroupPages, 150, 72, 90, 1, MaxPages);
  PlaceCaption(GroupPages, 110, 75, "&To", SpinToPage);
  // All pages are chosen at the start, so the range spins stay disabled until RadioRangeClick
  // enables them.
  SpinFromPage->SetEnabled(false);
  SpinToPage->SetEnabled(false);

  GroupSettings = PlaceControl<TGroupBox>(PanelTools, 310, 2, 210, 104, "Settings");
  SpinNCopy = PlaceSpin(GroupSettings, 130, 20, 70, 1, 1000);
  PlaceCaption(GroupSettings, 10, 23, "&Number of copies", SpinNCopy);
  RadioPortrait = PlaceControl<TRadioButton>(GroupSettings, 10, 50, 120, 20, "&Portrait");
  RadioLandscape = PlaceControl<TRadioButton>(GroupSettings, 10, 74, 120, 20, "&Landscape");
  RadioPortrait->SetChecked(true);

  GroupZoom = PlaceControl<TGroupBox>(PanelTools, 526, 2, 250, 104, "&Zoom");
  SliderView = PlaceControl<TTrackBar>(GroupZoom, 8, 18, 234, 28);
  SliderView->SetMin(20);
  SliderView->SetMax(200);
  SliderView->SetFrequency(10);
  SliderView->SetPageSize(10);
  SliderView->SetPosition(100);
  PlaceControl<TLabel>(GroupZoom, 12, 48, 0, 16, "20");
  auto* label200 = PlaceControl<TLabel>(GroupZoom, 214, 48, 0, 16, "200");
  label200->SetAlignment(taRightJustify);
  Speed100 = PlaceControl<TSpeedButton>(GroupZoom, 8, 70, 54, 26, "&100");
  Speed100->SetHint("Set zoom to 100%");
  Speed100->SetShowHint(true);
  FitToWidth = PlaceControl<TSpeedButton>(GroupZoom, 66, 70, 86, 26, "Fit to width");
  FitToHeight = PlaceControl<TSpeedButton>(GroupZoom, 156, 70, 86, 26, "Fit to height");

  SpeedPageSetup = PlaceControl<TSpeedButton>(PanelTools, 784, 6, 196, 24, "Page Setup");
  SpeedPageSetup->SetVisible(false);
  SpeedPrint = PlaceControl<TSpeedButton>(PanelTools, 784, 32, 196, 24, "Print");
  SpeedCopy = PlaceControl<TSpeedButton>(PanelTools, 784, 58, 196, 24, "Copy current page to clipboard");
  SpeedClose = PlaceControl<TSpeedButton>(PanelTools, 784, 84, 196, 24, "Close");
  // Print and copy need a rendered page; ShowPage enables them when it has one.
  SpeedPrint->SetEnabled(false);
  SpeedCopy->SetEnabled(false);

  SpinPageView = PlaceSpin(PanelTools, 988, 28, 56, 1, MaxPages);
  PlaceCaption(PanelTools, 988, 10, "Pag&e", SpinPageView);

  ScrollBox1 = PlaceControl<TScrollBox>(this, 0, 112, 1052, 608);
  ScrollBox1->SetAlign(alClient);
  PaintBox1 = PlaceControl<TPaintBox>(ScrollBox1, 0, 0, 100, 100);

  // While the window is sized: wide enough for the tool row, the page at least 200 pixels high.
  Constraints().SetMinWidth(SpinPageView->Left() + SpinPageView->Width() + 8);
  Constraints().SetMinHeight(ScrollBox1->Top() + 200);
}

void TFormPrintSet::SetOnSetup(TNotifyEvent Value) {
  fOnSetup = std::move(Value);
  SpeedPageSetup->SetVisible(static_cast<bool>(fOnSetup));
}

void TFormPrintSet::ShowPage(int32_t PageNo) {
  THourGlass busy;
  // The old page is freed before the new one is rendered, so two never take up memory together and
  // no outdated page stays behind if rendering throws.
  FCurrentMetafile.reset();
  FCurrentMetafile.reset(GetMetafile(PageNo, nullptr));
  PaintBox1->Invalidate();
  // The number is recorded even when the source returned no page; only the buttons and the
  // metafile tell the difference.
  FCurrentPage = PageNo;
  const bool hasPage = FCurrentMetafile != nullptr;
  SpeedCopy->SetEnabled(hasPage);
  SpeedPrint->SetEnabled(hasPage);
}

void TFormPrintSet::ReadPaperSize() {
  HDC dc = Printer()->Handle();
  // GetDeviceCaps reports these sizes in millimetres: 210 becomes about 8.27 inches.
  FPaperSizeX = GetDeviceCaps(dc, HORZSIZE) / 25.4;
  FPaperSizeY = GetDeviceCaps(dc, VERTSIZE) / 25.4;
}

void TFormPrintSet::SizePage() {
  const int32_t zoom = SliderView->Position();
  PaintBox1->SetBounds(PaintBox1->Left(), PaintBox1->Top(), PagePixels(FPaperSizeX, zoom),
                       PagePixels(FPaperSizeY, zoom));
  CentrePage();
}

void TFormPrintSet::CentrePage() {
  const int32_t cw = ScrollBox1->ClientWidth(), ch = ScrollBox1->ClientHeight();
  const int32_t pw = PaintBox1->Width(), ph = PaintBox1->Height();
  // A page of 824 pixels in a client width of 1000 starts at 88. A page larger than the area
  // starts at 0, since a negative offset would put its edge out of reach of scrolling.
  PaintBox1->SetBounds(cw >= pw ? (cw - pw) / 2 : 0, ch >= ph ? (ch - ph) / 2 : 0, pw, ph);
  // The scroll range follows the page's new size; the view stays where it was.
  const TPoint at = ScrollBox1->ScrollPos();
  ScrollBox1->ScrollTo(at.X, at.Y);
}

void TFormPrintSet::PaintBox1Paint(TObject*) {
  THourGlass busy;
  TCanvas* canvas = PaintBox1->Canvas();
  const int32_t width = PaintBox1->Width(), height = PaintBox1->Height();
  canvas->Brush()->SetColor(clWhite);
  canvas->FillRect(TRect{4, 4, width - 4, height - 4});
  canvas->Pen()->SetColor(clBlack);
  canvas->Pen()->SetWidth(1);
  // Black lines along the right and bottom edges, starting 8 pixels in, give the sheet a shadow.
  for (int32_t x = width - 3; x <= width; ++x) {
    canvas->MoveTo(x, 8);
    canvas->LineTo(x, height);
  }
  for (int32_t y = height - 3; y <= height; ++y) {
    canvas->MoveTo(8, y);
    canvas->LineTo(width, y);
  }
  // The metafile fills the same rectangle as the white sheet: a box 824 pixels wide leaves 816 for
  // the page, which is 8.5 inches at 96 pixels per inch.
  if (FCurrentMetafile) canvas->StretchDraw(TRect{4, 4, width - 4, height - 4}, FCurrentMetafile.get());
}

void TFormPrintSet::SpinPageViewChange(TObject*) {
  ShowPage(SpinPageView->Value());
}

void TFormPrintSet::SliderViewChange(TObject*) {
  // Only the size changes with the zoom; the metafile is drawn again at the new scale without
  // asking the page source.
  SizePage();
  PaintBox1->Invalidate();
}

void TFormPrintSet::Speed100Click(TObject*) {
  // The slider's change handler does the resizing.
  SliderView->SetPosition(100);
}

void TFormPrintSet::FitToWidthClick(TObject*) {
  const int32_t zoom =
      FitZoom(ScrollBox1->ClientWidth(), GetSystemMetrics(SM_CXVSCROLL), ScreenPixelsPerInch, FPaperSizeX);
  if (zoom != SliderView->Position()) SliderView->SetPosition(zoom);
}

void TFormPrintSet::FitToHeightClick(TObject*) {
  const int32_t zoom =
      FitZoom(ScrollBox1->ClientHeight(), GetSystemMetrics(SM_CYHSCROLL), ScreenPixelsPerInch, FPaperSizeY);
  if (zoom != SliderView->Position()) SliderView->SetPosition(zoom);
}

void TFormPrintSet::RadioPortraitClick(TObject*) {
  const bool portrait = RadioPortrait->Checked();
  // Both radio buttons call this handler, and one choice may reach it more than once. Only a real
  // change goes on to the printer.
  if (portrait == FIsPortraitNow) return;
  // The printer must be switched first, because ReadPaperSize takes the paper size from its device
  // context.
  Printer()->SetOrientation(portrait ? poPortrait : poLandscape);
  FIsPortraitNow = portrait;
  ReadPaperSize();
  SizePage();
  // The page shown was rendered for the other orientation, so no page counts as current until
  // ShowPage has rendered it anew.
  FCurrentPage = UndefInteger;
  ShowPage(SpinPageView->Value());
}

void TFormPrintSet::RadioRangeClick(TObject*) {
  // With a single page there is no range to choose, and both spins stay disabled.
  const bool several = FNTotalPages > 1;
  SpinFromPage->SetEnabled(several);
  SpinToPage->SetEnabled(several);
}

void TFormPrintSet::RadioCurrentClick(TObject*) {
  // Serves the choice of all pages as well as that of the current page; neither uses the range.
  SpinFromPage->SetEnabled(false);
  SpinToPage->SetEnabled(false);
  if (!OnGetCurrentPage) return;
  const int32_t page = OnGetCurrentPage(this);
  // Moving the spin lets its change handler show the owner's page. A result of 0 or less leaves
  // the preview where it is.
  if (page > 0) SpinPageView->SetValue(page);
}

void TFormPrintSet::SpinFromPageChange(TObject*) {
  // The value being edited gives way: with To at 3, a From of 5 goes back to 3. Together with
  // SpinToPageChange this keeps From at or below To, so the range holds at least one page.
  if (SpinFromPage->Value() > SpinToPage->Value()) SpinFromPage->SetValue(SpinToPage->Value());
}

void TFormPrintSet::SpinToPageChange(TObject*) {
  if (SpinToPage->Value() < SpinFromPage->Value()) SpinToPage->SetValue(SpinFromPage->Value());
}

void TFormPrintSet::SpeedCopyClick(TObject*) {
  if (FCurrentMetafile) Clipboard()->Assign(FCurrentMetafile.get());
}

void TFormPrintSet::SpeedPageSetupClick(TObject* Sender) {
  if (!fOnSetup) return;
  fOnSetup(Sender);
  // The set-up may have changed how the pages look, so the page is rendered again.
  ShowPage(SpinPageView->Value());
}

void TFormPrintSet::SpeedCloseClick(TObject*) {
  SetModalResult(mrCancel);
}

void TFormPrintSet::SpeedPrintClick(TObject*) {
  // All pages is the default, used when neither of the other two choices is checked.
  int32_t first = 1, last = FNTotalPages;
  if (RadioCurrent->Checked()) {
    first = last = SpinPageView->Value();
  } else if (RadioRange->Checked()) {
    first = SpinFromPage->Value();
    last = SpinToPage->Value();
  }
  const int32_t copies = SpinNCopy->Value();
  // Counted in 64 bits, because 1000 copies of 10000000 pages would overflow 32. Four copies of
  // pages 1 to 3 make 12 sheets and bring up the question; two copies of five pages make 10 and do
  // not.
  const int64_t sheets = static_cast<int64_t>(copies) * (last - first + 1);
  if (sheets > 10 && ShowMsgBox &&
      MessageDlg(Format("Do you really want to print %d pages?", sheets), mtConfirmation, mbYesNo, 0) !=
          mrYes)
    return;
  // Declining here or at the question above leaves the preview open with nothing printed.
  if (!ChoosePrintFile(this)) return;
  if (onPrinting) onPrinting(this);

  if (ThreadPrint) {
    TFormAbortPrint* window = nullptr;
    TPrintThread* thread = nullptr;
    try {
      // The window belongs to the preview's owner, not to the preview, which closes while the
      // thread is still printing.
      window = new TFormAbortPrint(Owner());
      window->Show();
      thread = new TPrintThread(window, GetMetafile, first, last, copies);
      // The event must be in place before Start, or a short job could end without it.
      thread->OnTerminate = OnTerminate;
      thread->Start();
      // The last step of Execute is synchronized with the main thread, which is busy here, so the
      // thread object still exists when the owner receives it.
      ThreadPrint(thread);
      SetModalResult(mrOk);
    } catch (...) {
      // A started thread releases its window itself when it ends.
      if (thread != nullptr && !thread->Suspended()) {
        // A running thread frees itself, so it is only told to stop; deleting it here as well
        // would free it twice.
        thread->TerminatePrint();
        thread->Terminate();
      } else {
        // A thread that never started will not free itself or release the window, so both are done
        // here. Deleting a null pointer does nothing.
        delete thread;
        if (window != nullptr) window->Release();
      }
    }
    return;
  }
  // The result is true after an abort too, so the preview then also closes with mrOk.
  SetModalResult(PrintMetafilePages(this, first, last, copies, GetMetafile) ? mrOk : mrCancel);
}

void TFormPrintSet::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
  if (Key != VK_F1 || HelpFile.empty()) return;
  WinHelp(HelpFile, HELP_CONTEXT, static_cast<uintptr_t>(HelpContext));
  // Clearing the key marks it as handled. Without a help file F1 passes through unchanged.
  Key = 0;
}
