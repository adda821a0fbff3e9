// The plot window's commands: its popup menu with one click handler for all items, and the drop of
// spectrum thumbnails, which adds a spectrum to the plot or replaces the main one.
#include <memory>

#include "core/undef.h"
#include "platform/gui/keys.h"
#include "platform/rtl/strtable.h"
#include "spectra/contourspectrum.h"
#include "spectra/splinespectrum.h"
#include "spectra/ui/graphdlg.h"
#include "spectra/ui/paintdata.h"
#include "spectra/ui/spectrumwindow.h"

namespace {

// Tags of the items; the captions' string numbers are 1980 + tag.
constexpr int32_t tgRestore = 0;
constexpr int32_t tgDerivative = 1;
constexpr int32_t tgPoints = 2;
constexpr int32_t tgSpline = 3;
constexpr int32_t tgContours = 4;
constexpr int32_t tgMultidata = 5;
constexpr int32_t tgContourType = 6;
constexpr int32_t tgLoad = 8;
constexpr int32_t tgSave = 9;
constexpr int32_t tgClearAll = 10;
constexpr int32_t tgClearAdditional = 11;
constexpr int32_t tgMetafile = 12;
constexpr int32_t tgPrint = 14;
constexpr int32_t tgLastLine = 15;
constexpr int32_t tgAddToCash = 16;
constexpr int32_t tgFullScreen = 17;
// Submenu tags are a base plus the enum value, so 51 stands for the second draw type. The bases
// have to stay clear of the top-level tags 0 to 17 and of each other, because ItemOfTag and
// PopupMenuClick tell the groups apart by number alone.
constexpr int32_t tgMultiDrawBase = 50;
constexpr int32_t tgContourTypeBase = 100;
// These two tags are also the string numbers of their captions. They must stay consecutive and in
// submenu order: ItemOfTag takes tag - tgCopyMetafile as the position, 0 or 1.
constexpr int32_t tgCopyMetafile = 1973;
constexpr int32_t tgSaveMetafile = 1974;
constexpr int32_t FirstItemString = 1980;
// Covers tags 0 to 17, including 7 and 13, which have no constant here but still take up a
// position in the menu.
constexpr int32_t ItemCount = 18;

// The order in both arrays has to match the enum values: PopupMenuClick casts the offset from the
// base straight to TMultiDraw or TContourType.
const char* const MultiDrawNames[] = {"sdPerspective", "sdOverlapped", "sdColumn"};
const char* const ContourTypeNames[] = {"ctLorentz", "ctGauss", "ctUser"};

}  // namespace

// All items share one handler, so the tag is what tells PopupMenuClick which command was chosen;
// the caption plays no part in it.
void TGlobalSpectrumWindow::AddMenuItem(TMenuItem* parent, const AnsiString& caption, int32_t tag) {
  auto* item = new TMenuItem(this);
  item->SetCaption(caption);
  item->SetTag(tag);
  item->OnClick = [this](TObject* Sender) { PopupMenuClick(Sender); };
  parent->Add(item);
}

// Builds the menu once. If the window already has a popup menu, that one stays as it is, so
// calling this again adds nothing.
void TGlobalSpectrumWindow::BuildPopupMenu() {
  if (PopupMenu() != nullptr) return;
  auto* menu = new TPopupMenu(this);
  menu->OnPopup = [this](TObject* Sender) { UpdatePopupMenu(Sender); };
  SetPopupMenu(menu);
  // Items go in by ascending tag, so that position equals tag. ItemOfTag depends on this, and the
  // submenus below look up their parents in the same way, which is why the top level has to be
  // complete first.
  for (int32_t tag = 0; tag < ItemCount; ++tag)
    AddMenuItem(menu->Items(), GetResString(FirstItemString + tag), tag);
  for (int32_t i = 0; i < 3; ++i)
    AddMenuItem(menu->Items()->Items(tgMultidata), MultiDrawNames[i], tgMultiDrawBase + i);
  for (int32_t i = 0; i < 3; ++i)
    AddMenuItem(menu->Items()->Items(tgContourType), ContourTypeNames[i], tgContourTypeBase + i);
  AddMenuItem(menu->Items()->Items(tgMetafile), GetResString(tgCopyMetafile), tgCopyMetafile);
  AddMenuItem(menu->Items()->Items(tgMetafile), GetResString(tgSaveMetafile), tgSaveMetafile);
}

// Finds an item by position, not by searching: tag 101 gives the second entry under tgContourType,
// 1974 the second under tgMetafile, and any tag outside the submenu ranges is its own top-level
// index. The window must already have a popup menu.
TMenuItem* TGlobalSpectrumWindow::ItemOfTag(int32_t tag) const {
  TMenuItem* items = PopupMenu()->Items();
  if (tag >= tgMultiDrawBase && tag < tgMultiDrawBase + 3)
    return items->Items(tgMultidata)->Items(tag - tgMultiDrawBase);
  if (tag >= tgContourTypeBase && tag < tgContourTypeBase + 3)
    return items->Items(tgContourType)->Items(tag - tgContourTypeBase);
  if (tag == tgCopyMetafile || tag == tgSaveMetafile)
    return items->Items(tgMetafile)->Items(tag - tgCopyMetafile);
  return items->Items(tag);
}

// Runs each time the menu is about to open and brings visibility, enabling and check marks in line
// with the plot. The main spectrum alone decides which kind-specific items appear.
void TGlobalSpectrumWindow::UpdatePopupMenu(TObject*) {
  // Lookups go by position, so a menu with fewer items than BuildPopupMenu creates is left
  // untouched.
  if (PopupMenu() == nullptr || PopupMenu()->Items()->Count() < ItemCount) return;
  const int32_t main = MainSpectrumIndex();
  TSpectrum* mainSpectrum = main >= 0 ? Spectrum(main) : nullptr;
  auto* spline = dynamic_cast<TSplineSpectrum*>(mainSpectrum);
  auto* contour = dynamic_cast<TContourSpectrum*>(mainSpectrum);
  const bool held = Count() > 0;

  ItemOfTag(tgRestore)->SetEnabled(FXLeft != FInitialXLeft || FXRight != FInitialXRight ||
                                   FYTop != FInitialYTop || FYBottom != FInitialYBottom);
  TMenuItem* derivative = ItemOfTag(tgDerivative);
  derivative->SetVisible(spline != nullptr || contour != nullptr);
  // The check marks are more than display: PopupMenuClick reads the clicked item's mark as the old
  // state and applies the opposite, so each mark must reflect the spectrum before the click.
  if (spline) derivative->SetChecked(spline->DerivativeShow());
  if (contour) derivative->SetChecked(contour->DerivativeShow());
  TMenuItem* points = ItemOfTag(tgPoints);
  points->SetVisible(derivative->Visible() && spline != nullptr);
  if (spline) points->SetChecked(spline->ShowPoints());
  TMenuItem* splineItem = ItemOfTag(tgSpline);
  splineItem->SetVisible(points->Visible());
  if (spline) splineItem->SetChecked(spline->DrawType() == dtSpline);
  TMenuItem* contours = ItemOfTag(tgContours);
  // Contours of type ctUser have no such toggle, though the mark is still kept current for them.
  contours->SetVisible(contour != nullptr && contour->ContourType() != ctUser);
  if (contour) contours->SetChecked(contour->ContoursShow());
  ItemOfTag(tgMultidata)->SetEnabled(Count() > 1);
  for (int32_t i = 0; i < 3; ++i)
    ItemOfTag(tgMultiDrawBase + i)->SetChecked(static_cast<int32_t>(FMDType) == i);
  ItemOfTag(tgContourType)->SetVisible(contour != nullptr);
  if (contour) {
    ItemOfTag(tgContourTypeBase + ctLorentz)->SetChecked(contour->ContourType() == ctLorentz);
    ItemOfTag(tgContourTypeBase + ctGauss)->SetChecked(contour->ContourType() == ctGauss);
  }
  // ctUser can't be picked by hand, and PopupMenuClick has no case for its tag either.
  ItemOfTag(tgContourTypeBase + ctUser)->SetVisible(false);
  // Loading needs a handler, and then either permission to modify or at least one spectrum in the
  // plot. The click repeats this test.
  ItemOfTag(tgLoad)->SetVisible(OnLoadGraphic && (FCanModify || held));
  ItemOfTag(tgSave)->SetVisible(false);
  ItemOfTag(tgSave)->SetEnabled(false);
  ItemOfTag(tgClearAll)->SetEnabled(held && FCanModify);
  ItemOfTag(tgClearAdditional)->SetEnabled(Count() > 1);
  ItemOfTag(tgMetafile)->SetEnabled(held);
  // GetPrintPage uses the print services without testing them, so the command is offered only when
  // they exist.
  ItemOfTag(tgPrint)->SetEnabled(held && PrintServices() != nullptr);
  ItemOfTag(tgAddToCash)->SetVisible(false);
  ItemOfTag(tgAddToCash)->SetEnabled(false);
  ItemOfTag(tgFullScreen)->SetVisible(static_cast<bool>(OnFullScreen));
  // Has to come after the two items it depends on have been set, since it reads their visibility
  // back.
  ItemOfTag(tgLastLine)->SetVisible(ItemOfTag(tgAddToCash)->Visible() || ItemOfTag(tgFullScreen)->Visible());
}

// Carries out the command of the clicked item. The main spectrum decides whether a toggle applies
// at all, and tags without a case, such as the submenu parents, do nothing.
void TGlobalSpectrumWindow::PopupMenuClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (item == nullptr) return;
  const auto tag = static_cast<int32_t>(item->Tag());
  const int32_t main = MainSpectrumIndex();
  TSpectrum* mainSpectrum = main >= 0 ? Spectrum(main) : nullptr;
  auto* mainSpline = dynamic_cast<TSplineSpectrum*>(mainSpectrum);
  auto* mainContour = dynamic_cast<TContourSpectrum*>(mainSpectrum);
  // A toggle of the main spectrum's kind goes to every spectrum of that kind.
  auto eachSpline = [this](auto change) {
    for (int32_t i = 0; i < Count(); ++i)
      if (auto* s = dynamic_cast<TSplineSpectrum*>(Spectrum(i))) change(*s);
  };
  auto eachContour = [this](auto change) {
    for (int32_t i = 0; i < Count(); ++i)
      if (auto* c = dynamic_cast<TContourSpectrum*>(Spectrum(i))) change(*c);
  };
  // Set by the commands that need the label cleared and the plot redrawn at the end. Saving,
  // printing, the metafile commands and restoring leave it false.
  bool acted = false;
  const bool checked = item->Checked();
  switch (tag) {
    case tgRestore:
      if (FCanRestoreSpectrum) {
        // Perform returns only after the message has been handled, so OnBoundaryResize gets the
        // edges as they are afterwards.
        Perform(WM_SPECTRUMFULLVIEW);
        if (OnBoundaryResize) OnBoundaryResize(FXLeft, FYTop, FXRight, FYBottom);
      }
      break;
    case tgDerivative:
      if (mainSpline) {
        // Here checked is the old state. Turning the derivative on also switches every spline
        // spectrum to dtSpline; turning it off leaves the draw type alone.
        eachSpline([checked](TSplineSpectrum& s) {
          s.SetDerivativeShow(!checked);
          if (!checked) s.SetDrawType(dtSpline);
        });
        acted = true;
      } else if (mainContour) {
        eachContour([checked](TContourSpectrum& c) { c.SetDerivativeShow(!checked); });
        acted = true;
      }
      break;
    case tgPoints:
      if (mainSpline) {
        eachSpline([checked](TSplineSpectrum& s) { s.SetShowPoints(!checked); });
        acted = true;
      }
      break;
    case tgSpline:
      if (mainSpline) {
        eachSpline([checked](TSplineSpectrum& s) { s.SetDrawType(checked ? dtPoint : dtSpline); });
        acted = true;
      }
      break;
    case tgContours:
      if (mainContour) {
        eachContour([checked](TContourSpectrum& c) { c.SetContoursShow(!checked); });
        acted = true;
      }
      break;
    case tgLoad:
      if (OnLoadGraphic && (FCanModify || Count() > 0)) {
        OnLoadGraphic(this);
        // OnEdit follows only if FIsModify is set once the load handler has returned.
        if (FIsModify && OnEdit) OnEdit(this);
        acted = true;
      }
      break;
    case tgSave:
      if (OnSaveGraphic && mainSpectrum) OnSaveGraphic(mainSpectrum);
      break;
    case tgClearAll:
      // Counting down keeps the lower indices valid while spectra are removed.
      for (int32_t i = Count() - 1; i >= 0; --i) DeleteSpectrum(i);
      // The handler runs before FIsModify is set, so it still sees the flag's earlier value.
      // ReplaceMain and AddDropped keep the same order.
      if (OnEdit) OnEdit(this);
      FIsModify = true;
      acted = true;
      break;
    case tgClearAdditional:
      // Stops above the main spectrum: with three spectra and main 0, the ones at 2 and 1 go. This
      // counts as no edit, so neither OnEdit nor FIsModify is touched.
      for (int32_t i = Count() - 1; i > main; --i) DeleteSpectrum(i);
      acted = true;
      break;
    case tgCopyMetafile:
      CopyMetafileToClipboard();
      break;
    case tgSaveMetafile:
      SaveMetafile();
      break;
    case tgPrint:
      PrintSpectrum("", "", true, 0);
      break;
    case tgAddToCash:
      if (OnAddToCash && mainSpectrum) OnAddToCash(mainSpectrum);
      break;
    case tgFullScreen:
      if (OnFullScreen) OnFullScreen(this);
      break;
    case tgMultiDrawBase + sdPerspective:
    case tgMultiDrawBase + sdOverlapped:
    case tgMultiDrawBase + sdColumn:
      SetMultiDrawType(static_cast<TMultiDraw>(tag - tgMultiDrawBase));
      acted = true;
      break;
    case tgContourTypeBase + ctLorentz:
    case tgContourTypeBase + ctGauss:
      if (mainContour) {
        // Unlike the toggles above, the contour type changes for the main spectrum only.
        mainContour->SetContourType(static_cast<TContourType>(tag - tgContourTypeBase));
        acted = true;
      }
      break;
    default:
      break;
  }
  if (acted) ClearLabelAndInvalidate();
}

namespace {

// The spectrum a drag source carries, or nullptr.
TSpectrum* DraggedSpectrum(TObject* Source) {
  // Gives nullptr for a source that is no thumbnail, for an empty one and for one holding a
  // structure or picture. The spectrum still belongs to the thumbnail.
  auto* thumbnail = dynamic_cast<TPaintData*>(Source);
  return thumbnail != nullptr ? dynamic_cast<TSpectrum*>(thumbnail->Data()) : nullptr;
}

}  // namespace

void TGlobalSpectrumWindow::SpectrumDragOver(TObject*, TObject* Source, int32_t, int32_t, TDragState,
                                             bool& Accept) {
  const TSpectrum* s = DraggedSpectrum(Source);
  // A window whose type is stAny takes any spectrum; otherwise the kinds must match.
  Accept = s != nullptr && (FSpectrumType == stAny || FSpectrumType == s->GraphicType());
}

// Adds or replaces according to the keys held at the drop, and asks when neither Ctrl nor Shift is
// down.
void TGlobalSpectrumWindow::SpectrumDragDrop(TObject*, TObject* Source, int32_t, int32_t) {
  TSpectrum* s = DraggedSpectrum(Source);
  // Repeats the test of SpectrumDragOver and also turns away a spectrum whose own type is stAny.
  if (s == nullptr || s->GraphicType() == stAny ||
      (FSpectrumType != stAny && FSpectrumType != s->GraphicType()))
    return;
  // With an empty plot there is nothing to replace, and without FCanModify replacing is not
  // allowed, so both cases add without asking.
  if (Count() == 0 || !FCanModify) {
    AddDropped(s);
    return;
  }
  // GetKeyState is negative while the key is down. With both keys held, Ctrl wins and the spectrum
  // is added.
  const bool ctrl = GetKeyState(VK_CONTROL) < 0, shift = GetKeyState(VK_SHIFT) < 0;
  if (ctrl) {
    AddDropped(s);
  } else if (shift) {
    ReplaceMain(s);
  } else {
    std::unique_ptr<TFormNewGraphic> ask(CreateForm<TFormNewGraphic>(this));
    // Leaving the dialog by anything but OK changes nothing. After OK, index 1 adds and every
    // other index replaces.
    if (ask->ShowModal() != mrOk) return;
    if (ask->RadioType->ItemIndex() == 1)
      AddDropped(s);
    else
      ReplaceMain(s);
  }
}

void TGlobalSpectrumWindow::AddDropped(TSpectrum* Spectrum) {
  // A spectrum joining others is drawn in blue, and so is the thumbnail's from then on.
  if (Count() > 0) Spectrum->SetColor(clBlue);
  AddSpectrum(Spectrum);
  // The first drop into a window of type stAny fixes its type, so later drags of another kind are
  // refused.
  FSpectrumType = Spectrum->GraphicType();
  // Only the first spectrum counts as an edit; adding one beside others leaves FIsModify alone.
  if (Count() == 1) {
    if (OnEdit) OnEdit(this);
    FIsModify = true;
  }
  ClearLabelAndInvalidate();
}

// Puts the spectrum at index 0 and lets it take over the colour of the one it replaces: if that
// was red, the new one is red too. If there was none, the new spectrum's colour is not touched.
void TGlobalSpectrumWindow::ReplaceMain(const TSpectrum* Spectrum) {
  const bool had = Count() > 0 && this->Spectrum(0) != nullptr;
  // Read before ChangeSpectrum, as afterwards index 0 refers to the new spectrum.
  const TColor color = had ? this->Spectrum(0)->Color() : clBlack;
  ChangeSpectrum(0, Spectrum);
  if (had && this->Spectrum(0) != nullptr) this->Spectrum(0)->SetColor(color);
  if (OnEdit) OnEdit(this);
  FIsModify = true;
  ClearLabelAndInvalidate();
}
