// The picture box's menu: fit and natural size, edit, clear, copy and paste of the value, the
// printed page and the plug-in's own commands.
#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "editor/printservices.h"
#include "forms/fieldclipboard.h"
#include "forms/ui/metapaintbox.h"
#include "platform/gui/clipbrd.h"
#include "platform/rtl/guihooks.h"
#include "plugins/ui/graphiccontrol.h"
#include "schema/plugintypes.h"

namespace {

enum TMenuIndex : int32_t { miFit, miAsCreated, miEdit = 3, miClear, miCopy, miPaste, miVerbLine };
constexpr int32_t kOwnItems = 10;
constexpr int32_t kLastVerbTag = 100;

uint32_t CustomDataFormat() {
  return RegisterClipboardFormat(kCustomDataFormat);
}

// The type's 16 bytes as the custom-data block carries them (the Windows layout).
std::array<uint8_t, 16> GuidBytes(const TGUID& ID) {
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(ID.D1 >> (8 * i));
  for (size_t i = 0; i < 2; ++i) bytes[4 + i] = static_cast<uint8_t>(ID.D2 >> (8 * i));
  for (size_t i = 0; i < 2; ++i) bytes[6 + i] = static_cast<uint8_t>(ID.D3 >> (8 * i));
  for (size_t i = 0; i < 8; ++i) bytes[8 + i] = ID.D4[i];
  return bytes;
}

// The clipboard's custom-data block when it is whole; nothing else.
std::optional<TCustomDataBlock> ClipboardBlock() {
  if (!Clipboard()->HasFormat(CustomDataFormat())) return std::nullopt;
  return DecodeCustomData(Clipboard()->GetAsBytes(CustomDataFormat()));
}

}  // namespace

bool TMetaPaintBox::ClipboardBlockFits() const {
  const std::optional<TCustomDataBlock> block = ClipboardBlock();
  return block && block->TypeID == GuidBytes(FBaseID);
}

void TMetaPaintBox::CustomMetafileCommand(TObject* Sender) {
  TPopupMenu* menu = PopupMenu();
  if (Sender == menu) {
    const bool pasteFits = ClipboardBlockFits();
    if (menu->Name() != "Custom_Metafile") return;
    TMenuItem* items = menu->Items();
    const bool idle = FSetDataThread == nullptr;
    items->Items(miFit)->SetChecked(FIsStretchDraw);
    items->Items(miAsCreated)->SetChecked(!FIsStretchDraw);
    items->Items(miEdit)->SetEnabled(FCanModify && idle);
    items->Items(miClear)->SetEnabled(FCanModify && FDataSize > 0 && idle);
    items->Items(miCopy)->SetEnabled(FDataSize > 0 && !FMetafile->Empty());
    items->Items(miPaste)->SetEnabled(FCanModify && pasteFits && idle);
    items->Items(miVerbLine)->SetVisible(items->Count() > kOwnItems);
    return;
  }
  auto* item = dynamic_cast<TMenuItem*>(Sender);
  if (!item) return;
  const auto tag = static_cast<int32_t>(item->Tag());
  if (tag >= 1 && tag <= kLastVerbTag) {
    int32_t size = FDataSize;
    void* data = FPMem.release();
    const bool changed = PluginExecuteVerb(FBaseID, size, data, tag, FCanModify);
    FPMem.reset(data);
    FDataSize = data ? size : 0;
    if (!changed) return;
    FIsModified = true;
    const TBusyCursor busy;
    RenderNow();
    return;
  }
  switch (tag) {
    case cmFitWindow:
      if (Parent()) SetBounds(Left(), Top(), Parent()->ClientWidth(), Parent()->ClientHeight());
      FIsStretchDraw = true;
      Repaint();
      break;
    case cmAsCreated:
      FIsStretchDraw = false;
      FitNaturalSize();
      Repaint();
      break;
    case cmEdit:
      EditCustomData();
      break;
    case cmClear:
      Clear();
      FIsModified = true;
      Repaint();
      break;
    case cmCopy:
      if (!FMetafile->Empty()) CopyToClipboard();
      break;
    case cmPaste:
      PasteFromClipboard();
      break;
    case cmPrint:
      PrintCustom("", "", 0, true);
      break;
    default:
      break;
  }
}

void TMetaPaintBox::CopyToClipboard() {
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  clipboard->Assign(FMetafile.get());
  if (FDataSize > 0) {
    TCustomDataBlock block;
    block.TypeID = GuidBytes(FBaseID);
    block.Data.assign(static_cast<const char*>(FPMem.get()), static_cast<size_t>(FDataSize));
    clipboard->SetAsBytes(CustomDataFormat(), EncodeCustomData(block));
  }
  clipboard->Close();
}

void TMetaPaintBox::PasteFromClipboard() {
  const std::optional<TCustomDataBlock> block = ClipboardBlock();
  // A block of another type, or one whose length does not fit it, changes nothing.
  if (!block || block->TypeID != GuidBytes(FBaseID)) return;
  FPMem.reset();
  FDataSize = 0;
  if (!block->Data.empty()) {
    FPMem.reset(std::malloc(block->Data.size()));
    if (!FPMem) return;
    std::memcpy(FPMem.get(), block->Data.data(), block->Data.size());
    FDataSize = static_cast<int32_t>(block->Data.size());
  }
  RenderNow();
  FIsModified = true;
}

void TMetaPaintBox::PrintCustom(const AnsiString& FDocumentName, const AnsiString& FHelpName,
                                int32_t HelpContext, bool IsPreview) {
  FDocumentNameStore = FDocumentName;
  struct TClearName {
    AnsiString& Name;
    ~TClearName() { Name.clear(); }
  } clear{FDocumentNameStore};
  PrintSinglePage(
      this, [this](int32_t PageNo, HDC RefDC) { return CustomPageMetafile(PageNo, RefDC); }, IsPreview,
      FHelpName, HelpContext);
}

TMetafile* TMetaPaintBox::CustomPageMetafile(int32_t, HDC) {
  if (!FMetafile) return nullptr;
  return PicturePage(FDocumentNameStore, [this](TCanvas& Canvas, const TGraphicPageLayout& Layout) {
    if (!FMetafile->Empty()) Canvas.StretchDraw(Layout.Picture, FMetafile.get());
  });
}
