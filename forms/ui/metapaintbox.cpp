// The picture box's value, its drawing thread and its painting.
#include "forms/ui/metapaintbox.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>

#include "platform/graphics/screenres.h"
#include "platform/gui/forms.h"
#include "platform/rtl/strtable.h"
#include "platform/rtl/sysutils.h"
#include "schema/plugintypes.h"

namespace {

std::atomic<bool> MetaThreadsAllowed{true};

constexpr int32_t kMenuItems = 10;

int32_t Rounded(double Value) {
  return static_cast<int32_t>(std::lround(Value));
}

// Tells the form that a drawing thread started (+1) or ended (-1); nothing without a form.
void PostWaitChange(HWND Form, LPARAM Change) {
  if (Form) PostMessage(Form, WM_METAFILEWAIT, 0, Change);
}

}  // namespace

bool CanRunMetaThread() {
  return MetaThreadsAllowed;
}

void SetCanRunMetaThread(bool Value) {
  MetaThreadsAllowed = Value;
}

TSetMetaThread::TSetMetaThread(const TGUID& ADLLID, TNotifyEvent AOnTerminate, const void* AData,
                               int32_t AHeight, int32_t AWidth, int32_t ADataID, int32_t ADataSize)
    : FDataID(ADataID), FDLLID(ADLLID), FPictureWidth(AWidth), FPictureHeight(AHeight) {
  if (ADataSize > 0 && AData) FData.assign(static_cast<const char*>(AData), static_cast<size_t>(ADataSize));
  OnTerminate = std::move(AOnTerminate);
  SetFreeOnTerminate(true);
  SetPriority(tpLower);
}

TSetMetaThread::~TSetMetaThread() {
  StopAndWait();
  if (FMetaHandle) DeleteEnhMetaFile(FMetaHandle);
}

HENHMETAFILE TSetMetaThread::TakeMetaHandle() {
  HENHMETAFILE handle = FMetaHandle;
  FMetaHandle = nullptr;
  return handle;
}

void TSetMetaThread::Execute() {
  if (FData.empty()) return;
  std::unique_ptr<TMetafile> picture =
      PluginGetMetafile(FDLLID, static_cast<int32_t>(FData.size()), FData.data(), nullptr, FPictureWidth,
                        FPictureHeight, FPixPerInch);
  if (picture) FMetaHandle = picture->ReleaseHandle();
}

TMetaPaintBox::TMetaPaintBox(TComponent* AOwner, const TGUID& ADLLID)
    : TCustomControl(AOwner), FMetafile(std::make_unique<TMetafile>()), FBaseID(ADLLID) {
  OnDblClick = [this](TObject*) { EditCustomData(); };
  if (!PopupMenu()) SetPopupMenu(new TPopupMenu(this));
  PopupMenu()->SetName("Custom_Metafile");
  for (int32_t i = 0; i < kMenuItems; ++i)
    AddItem(GetResString(cmFitWindow + i), cmFitWindow + i, "Custom_Metafile" + IntToStr(i));
  if (const TStringList* verbs = PluginTypeMenuItems(FBaseID))
    for (int32_t i = 0; i < verbs->Count(); ++i)
      AddItem(verbs->Strings(i), i + 1, "Custom_Metafile" + IntToStr(1000 + i));
  PopupMenu()->OnPopup = [this](TObject* Sender) { CustomMetafileCommand(Sender); };
}

TMetaPaintBox::~TMetaPaintBox() {
  // A thread still drawing for the box ends without it: its end handler only tells the form.
  if (FThreadLink) FThreadLink->Box = nullptr;
  TPopupMenu* menu = PopupMenu();
  SetPopupMenu(nullptr);
  delete menu;
}

void TMetaPaintBox::AddItem(const AnsiString& Caption, int32_t Tag, const AnsiString& Name) {
  auto* item = new TMenuItem(PopupMenu());
  item->SetCaption(Caption);
  item->SetTag(Tag);
  item->SetName(Name);
  item->OnClick = [this](TObject* Sender) { CustomMetafileCommand(Sender); };
  PopupMenu()->Items()->Add(item);
}

void TMetaPaintBox::SetData(int32_t Length, const void* Data) {
  FPMem.reset();
  FDataSize = 0;
  if (Length > 0 && Data) {
    FPMem.reset(std::malloc(static_cast<size_t>(Length)));
    if (FPMem) {
      std::memcpy(FPMem.get(), Data, static_cast<size_t>(Length));
      FDataSize = Length;
    }
  }
  ++FDataID;
  FMetafile->Clear();
  Invalidate();
  PostMessage(Handle(), WM_METAFILEWAIT, 0, 0);
  FIsModified = false;
}

void TMetaPaintBox::GetData(int32_t& Length, void*& Data) const {
  Length = FDataSize;
  Data = FPMem.get();
}

void TMetaPaintBox::Clear() {
  // A thread still drawing the old value is outdated by this.
  ++FDataID;
  FMetafile->Clear();
  FPMem.reset();
  FDataSize = 0;
}

void TMetaPaintBox::ResizeRequred() {
  if (!FIsStretchDraw || !Parent()) return;
  SetBounds(Left(), Top(), Parent()->ClientWidth(), Parent()->ClientHeight());
  Repaint();
}

void TMetaPaintBox::MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {
  if ((Button == mbLeft || Button == mbRight) && CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TMetaPaintBox::Resize() {
  TCustomControl::Resize();
  if (Parent()) Parent()->Realign();
}

void TMetaPaintBox::WndProc(TMessage& Message) {
  if (Message.Msg == WM_METAFILEWAIT) {
    StartRendering();
    return;
  }
  TCustomControl::WndProc(Message);
}

HWND TMetaPaintBox::OwnerFormHandle() {
  for (TWinControl* parent = Parent(); parent; parent = parent->Parent())
    if (auto* form = dynamic_cast<TForm*>(parent)) return form->Handle();
  return 0;
}

void TMetaPaintBox::NotifyOwnerForm(HWND Form, bool Started) {
  PostWaitChange(Form, Started ? 1 : -1);
}

void TMetaPaintBox::StartRendering() {
  if (FSetDataThread || !CanRunMetaThread()) return;
  auto link = std::make_shared<TThreadLink>(TThreadLink{this, OwnerFormHandle()});
  const TNotifyEvent done = [link](TObject* Sender) {
    auto* thread = static_cast<TSetMetaThread*>(Sender);
    if (link->Box)
      link->Box->RenderThreadDone(thread);
    else
      PostWaitChange(link->Form, -1);
  };
  auto* thread = new TSetMetaThread(FBaseID, done, FPMem.get(), Parent() ? Parent()->ClientHeight() : 0,
                                    Parent() ? Parent()->ClientWidth() : 0, FDataID, FDataSize);
  thread->Start();
  FSetDataThread = thread;
  FThreadLink = link;
  SetCursor(crHourGlass);
  NotifyOwnerForm(link->Form, true);
}

void TMetaPaintBox::RenderThreadDone(TSetMetaThread* Thread) {
  SetCursor(crDefault);
  NotifyOwnerForm(FThreadLink->Form, false);
  FSetDataThread = nullptr;
  FThreadLink.reset();
  if (Thread->DataID() != FDataID) {
    // The value changed while the thread drew the old one: the current one is drawn now.
    PostMessage(Handle(), WM_METAFILEWAIT, 0, 0);
    return;
  }
  FPictureWidth = Thread->PictureWidth();
  FPictureHeight = Thread->PictureHeight();
  FPixPerInch = Thread->PixPerInch();
  FMetafile->SetHandle(Thread->TakeMetaHandle());
  FMetafile->SetMMWidth(FPictureWidth);
  FMetafile->SetMMHeight(FPictureHeight);
  if (!FIsStretchDraw) FitNaturalSize();
  Invalidate();
}

void TMetaPaintBox::RenderNow() {
  ++FDataID;
  FPictureWidth = Parent() ? Parent()->ClientWidth() : 0;
  FPictureHeight = Parent() ? Parent()->ClientHeight() : 0;
  FPixPerInch = 2540;
  std::unique_ptr<TMetafile> picture =
      PluginGetMetafile(FBaseID, FDataSize, FPMem.get(), nullptr, FPictureWidth, FPictureHeight, FPixPerInch);
  if (picture)
    FMetafile = std::move(picture);
  else
    FMetafile->Clear();
  FMetafile->SetMMWidth(FPictureWidth);
  FMetafile->SetMMHeight(FPictureHeight);
  Invalidate();
}

void TMetaPaintBox::FitNaturalSize() {
  if (FIsStretchDraw || !Parent()) return;
  if (FMetafile->Empty()) {
    if (Width() > Parent()->ClientWidth() || Height() > Parent()->ClientHeight())
      SetBounds(Left(), Top(), Parent()->ClientWidth(), Parent()->ClientHeight());
    return;
  }
  const double p = ScreenPixelsPerInch;
  const double r = FPixPerInch > 0 ? FPixPerInch : 2540;
  SetClientWidth(std::max(Rounded(p * FPictureWidth / r), Parent()->Width()));
  SetClientHeight(std::max(Rounded(p * FPictureHeight / r), Parent()->Height()));
}

void TMetaPaintBox::Paint() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetColor(clWhite);
  canvas->Brush()->SetStyle(bsSolid);
  canvas->FillRect(ClientRect());
  if (FMetafile->Empty()) return;
  TRect target = ClientRect();
  const double w = FMetafile->MMWidth(), h = FMetafile->MMHeight();
  if (w > 0 && h > 0) {
    // The picture keeps its aspect, at the top left of the box.
    if (ClientWidth() / w >= ClientHeight() / h)
      target.Right = Rounded(ClientHeight() * w / h);
    else
      target.Bottom = Rounded(ClientWidth() * h / w);
  }
  canvas->StretchDraw(target, FMetafile.get());
}

void TMetaPaintBox::EditCustomData() {
  if (!FCanModify) return;
  int32_t size = FDataSize;
  void* data = FPMem.release();
  const bool changed = PluginEditData(FBaseID, size, data);
  FPMem.reset(data);
  FDataSize = data ? size : 0;
  if (!changed) return;
  RenderNow();
  FIsModified = true;
}
