#include "plugins/ui/graphiccontrol.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <cmath>
#include <cstring>

#include "core/textutils.h"
#include "platform/graphics/screenres.h"
#include "platform/gui/clipbrd.h"
#include "platform/gui/sysmetrics.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "plugins/entrystreams.h"
#include "plugins/probing.h"

namespace {

// The longest command list read from a plug-in.
constexpr size_t kMaxCommandText = 65500;

int32_t Rounded(double Value) {
  return static_cast<int32_t>(std::lround(Value));
}

AnsiString CommandText(TInvokeGraphicServiceProc InvokeGraphicService) {
  const char* text = InvokeGraphicService(0, 0, nullptr, nullptr);
  return text ? AnsiString(text, strnlen(text, kMaxCommandText)) : AnsiString();
}

}  // namespace

TDrawGraphic::TDrawGraphic(TComponent* AOwner, const TGUID& ADLLID) : TCustomControl(AOwner), FDLLID(ADLLID) {
  const AnsiString path = CustomGraphicDLLName(FDLLID);
  if (!path.empty()) FHLib = LoadLibrary(path);
  FPopup = new TPopupMenu(this);
  const char* captions[] = {"&Original size", "&200%", "&400%", "-", "&Copy", "&Print..."};
  for (int32_t i = 0; i < 6; ++i) AddPopupItem(captions[i], i + 1, "MenuGraphicName" + IntToStr(i));
  for (int32_t i = 0; i < 3; ++i) {
    TMenuItem* zoom = FPopup->Items()->Items(i);
    zoom->SetRadioItem(true);
    zoom->SetGroupIndex(8);
  }
  FPopup->Items()->Items(0)->SetChecked(true);
  AddPluginCommands();
  SetPopupMenu(FPopup);
}

TDrawGraphic::~TDrawGraphic() {
  FMetafile.reset();
  FDData.reset();
  FDStructure.reset();
  if (FHLib) FreeLibrary(FHLib);
}

void TDrawGraphic::AddPopupItem(const AnsiString& Caption, int32_t Tag, const AnsiString& Name) {
  auto* item = new TMenuItem(FPopup);
  item->SetCaption(Caption);
  item->SetTag(Tag);
  item->SetName(Name);
  item->OnClick = [this](TObject* Sender) { PopupItemClick(Sender); };
  FPopup->Items()->Add(item);
}

void TDrawGraphic::AddPluginCommands() {
  auto invoke = FHLib ? FindPluginExport<TInvokeGraphicServiceProc>(FHLib, "InvokeGraphicService") : nullptr;
  if (!invoke) return;
  AnsiString text;
  try {
    text = CommandText(invoke);
  } catch (...) {
    return;
  }
  TrimBlanks(text);
  if (text.empty()) return;
  auto* separator = new TMenuItem(FPopup);
  separator->SetCaption("-");
  FPopup->Items()->Add(separator);
  size_t start = 0;
  for (int32_t position = 0;; ++position) {
    const size_t bar = text.find('|', start);
    AnsiString piece = text.substr(start, bar == AnsiString::npos ? AnsiString::npos : bar - start);
    TrimBlanks(piece);
    const int32_t tag = gtPluginBase + 1 + position;
    if (!piece.empty()) AddPopupItem(piece, tag, "MenuGraphicName" + IntToStr(tag));
    if (bar == AnsiString::npos) break;
    start = bar + 1;
  }
}

int32_t TDrawGraphic::ZoomFactor() const {
  const int32_t factors[] = {1, 2, 4};
  for (int32_t i = 0; i < 3; ++i)
    if (FPopup->Items()->Items(i)->Checked()) return factors[i];
  return 1;
}

void TDrawGraphic::PopupItemClick(TObject* Sender) {
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const auto tag = static_cast<int32_t>(item->Tag());
  if (tag >= gtOriginalSize && tag <= 4) {
    for (int32_t i = 0; i < FPopup->Items()->Count(); ++i) FPopup->Items()->Items(i)->SetChecked(false);
    item->SetChecked(true);
    if (tag <= gt400 && Parent()) {
      const int32_t factor = ZoomFactor();
      SetBounds(Left(), Top(), (Parent()->Width() - 2 * GetSystemMetrics(SM_CXFRAME)) * factor,
                (Parent()->Height() - 2 * GetSystemMetrics(SM_CYFRAME)) * factor);
    }
    Repaint();
  } else if (tag == gtCopy) {
    if (FMetafile && !FMetafile->Empty()) Clipboard()->Assign(FMetafile.get());
  } else if (tag == gtPrint) {
    PrintCustomGraphic("", "", true, 0);
  } else if (tag > 9) {
    InvokeGraphicService(tag - gtPluginBase);
  }
}

void TDrawGraphic::InvokeGraphicService(int32_t Command) {
  auto invoke = FHLib ? FindPluginExport<TInvokeGraphicServiceProc>(FHLib, "InvokeGraphicService") : nullptr;
  if (!invoke) return;
  // The plug-in may show windows of its own; the keyboard focus comes back where it was.
  const QPointer<QWidget> focus = QApplication::focusWidget();
  try {
    invoke(Command, FDataLength, FDData ? FDData->data() : nullptr,
           FDStructure ? FDStructure->data() : nullptr);
  } catch (...) {
    // The command's result is ignored, and so is its failure.
  }
  if (focus && QApplication::focusWidget() != focus) focus->setFocus();
}

void TDrawGraphic::SetStreams(const AnsiString* Data, const AnsiString* Structure) {
  FDData = Data ? std::make_unique<AnsiString>(*Data) : nullptr;
  FDataLength = Data ? static_cast<int32_t>(Data->size()) : 0;
  FDStructure = Structure ? std::make_unique<AnsiString>(*Structure) : nullptr;
}

void TDrawGraphic::CreateNewMetafile() {
  if (!FMetafile) FMetafile = std::make_unique<TMetafile>();
  const double dpi = ScreenPixelsPerInch;
  int32_t width = Rounded(1270000.0 / dpi);
  // A control without width has no aspect: the picture is asked for without height.
  int32_t height =
      ClientWidth() > 0 ? Rounded(static_cast<double>(ClientHeight()) * 500 / ClientWidth() * 2540 / dpi) : 0;
  int32_t resolution = 2540;
  FMetafile->SetMMWidth(width);
  FMetafile->SetMMHeight(height);
  FMetafile->SetHandle(GetCustomMetafile(FDLLID, FDataLength, FDData ? FDData->data() : nullptr,
                                         FDStructure ? FDStructure->data() : nullptr, width, height,
                                         resolution));
}

void TDrawGraphic::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(ClientRect());
  if ((!FMetafile || FMetafile->Empty()) && FDData && FDStructure) CreateNewMetafile();
  if (FMetafile && !FMetafile->Empty()) canvas->StretchDraw(ClientRect(), FMetafile.get());
}

TCustomGraphicControl::TCustomGraphicControl(TComponent* AOwner, const TGUID& ADLLID) : TScrollBox(AOwner) {
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  FDrawControl = new TDrawGraphic(this, ADLLID);
  FDrawControl->SetParent(this);
  FDrawControl->SetBounds(0, 0, ClientWidth(), ClientHeight());
}

void TCustomGraphicControl::SetData(TSingleEntry* EntryData, TSingleEntry* EntryStructure) {
  const TPluginEntryStreams& streams = PluginEntryStreams();
  AnsiString data, structure;
  bool hasData = false, hasStructure = false;
  try {
    hasData = EntryData && streams.ValueStream && streams.ValueStream(*EntryData, data);
    hasStructure =
        EntryStructure && streams.StructureStream && streams.StructureStream(*EntryStructure, structure);
  } catch (...) {
    // What could not be written is not handed to the plug-in.
  }
  FDrawControl->SetStreams(hasData ? &data : nullptr, hasStructure ? &structure : nullptr);
  try {
    FDrawControl->CreateNewMetafile();
  } catch (...) {
  }
  FDrawControl->Repaint();
}

void TCustomGraphicControl::Resize() {
  TScrollBox::Resize();
  if (!FDrawControl) return;
  const int32_t factor = FDrawControl->ZoomFactor();
  FDrawControl->SetBounds(FDrawControl->Left(), FDrawControl->Top(),
                          (Width() - 2 * GetSystemMetrics(SM_CXFRAME)) * factor,
                          (Height() - 2 * GetSystemMetrics(SM_CYFRAME)) * factor);
}
