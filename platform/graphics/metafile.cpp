/*
 * Keeps a picture as raw metafile bytes and moves it between those bytes, heap handles and a
 * drawing device. Loaded bytes are recognised by their header, Enhanced Metafile first and
 * placeable Windows metafile second, and the outcome decides which player draws them later. The
 * size is stored in hundredths of a millimetre and turned into pixels only on request. A recording
 * canvas collects drawing in its own device and hands over the bytes in its destructor, so the
 * metafile must outlive the canvas.
 */
#include "platform/graphics/metafile.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/emfdevice.h"
#include "platform/graphics/emfplayer.h"
#include "platform/graphics/picture_errors.h"
#include "platform/graphics/wmfplayer.h"

namespace {

constexpr int kScreenPpi = 96;

// Rounds halves away from zero and gives -1 for a zero divisor. A stored width of 1000 becomes
// 1000 * 96 / 2540 = 37.8, so 38 pixels; setting 38 pixels stores 1005, so the round trip is not
// exact.
int32_t MulDiv(int32_t a, int32_t b, int32_t c) {
  if (c == 0) return -1;
  const double v = static_cast<double>(a) * b / c;
  return static_cast<int32_t>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

}  // namespace

HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data) {
  if (data == nullptr) return nullptr;
  std::string bytes(reinterpret_cast<const char*>(data), size);
  TEmfHeader h;
  if (!ReadEmfHeader(bytes, h)) return nullptr;
  auto* handle = new TEnhMetaFileObject;
  handle->Bytes = std::move(bytes);
  return handle;
}

namespace {
bool Valid(HENHMETAFILE handle) {
  return handle != nullptr && handle->Magic == TEnhMetaFileObject{}.Magic;
}
}  // namespace

uint32_t GetEnhMetaFileBits(HENHMETAFILE handle, uint32_t size, uint8_t* data) {
  if (!Valid(handle)) return 0;
  const auto total = static_cast<uint32_t>(handle->Bytes.size());
  if (data == nullptr) return total;
  const uint32_t n = std::min(size, total);
  std::copy_n(handle->Bytes.data(), n, reinterpret_cast<char*>(data));
  return n;
}

HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE handle) {
  if (!Valid(handle)) return nullptr;
  return new TEnhMetaFileObject(*handle);
}

bool DeleteEnhMetaFile(HENHMETAFILE handle) {
  if (!Valid(handle)) return false;
  handle->Magic = 0;
  delete handle;
  return true;
}

bool PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const TRect& rect) {
  if (!Valid(handle) || dc == nullptr) return false;
  // Picks the overload that takes the raw bytes, so this is no recursion.
  PlayEnhMetaFile(dc, handle->Bytes, rect);
  return true;
}

HENHMETAFILE TMetafile::Handle() const {
  if (FData.empty() || !FEnhanced) return nullptr;
  // The cached handle is rebuilt once the bytes differ, which frees the object an earlier call
  // returned.
  if (!FHandle || FHandle->Bytes != FData) {
    FHandle = std::make_unique<TEnhMetaFileObject>();
    FHandle->Bytes = FData;
  }
  return FHandle.get();
}

void TMetafile::SetHandle(HENHMETAFILE value) {
  if (!Valid(value)) {
    Clear();
    return;
  }
  std::string bytes = std::move(value->Bytes);
  // The old handle is gone before the bytes are parsed, so it does not leak if LoadFromBytes
  // throws.
  DeleteEnhMetaFile(value);
  LoadFromBytes(bytes);
}

HENHMETAFILE TMetafile::ReleaseHandle() {
  HENHMETAFILE h = FEnhanced && !FData.empty()
                       ? SetEnhMetaFileBits(static_cast<uint32_t>(FData.size()),
                                            reinterpret_cast<const uint8_t*>(FData.data()))
                       : nullptr;
  // Must follow the copy above, since it empties FData.
  Clear();
  return h;
}

int32_t TMetafile::Width() const {
  return MulDiv(FMMWidth, kScreenPpi, 2540);
}
int32_t TMetafile::Height() const {
  return MulDiv(FMMHeight, kScreenPpi, 2540);
}
void TMetafile::SetWidth(int32_t value) {
  FMMWidth = MulDiv(value, 2540, kScreenPpi);
}
void TMetafile::SetHeight(int32_t value) {
  FMMHeight = MulDiv(value, 2540, kScreenPpi);
}

void TMetafile::Clear() {
  FData.clear();
  FMMWidth = 0;
  FMMHeight = 0;
  FEnhanced = true;
  FInch = 0;
  Changed();
}

void TMetafile::Draw(TCanvas* canvas, const TRect& rect) const {
  HDC dc = canvas->Handle();
  if (dc == nullptr || FData.empty()) return;
  if (FEnhanced) {
    PlayEnhMetaFile(dc, FData, rect);
  } else {
    PlayPlaceableMetaFile(dc, FData, rect);
  }
}

// Members are assigned only after a header has been read, so a throw leaves the previous picture
// as it was.
void TMetafile::LoadFromBytes(const std::string& bytes) {
  TEmfHeader h;
  if (ReadEmfHeader(bytes, h)) {
    FData = bytes;
    FEnhanced = true;
    FInch = 0;
    FMMWidth = h.Frame.Right - h.Frame.Left;
    FMMHeight = h.Frame.Bottom - h.Frame.Top;
    Changed();
    return;
  }
  TPlaceableHeader p;
  if (ReadPlaceableHeader(bytes, p)) {
    FData = bytes;
    FEnhanced = false;
    FInch = p.Inch;
    // A box 720 units wide at 1440 units per inch is half an inch, stored as 1270.
    FMMWidth = MulDiv(p.Box.Right - p.Box.Left, 2540, p.Inch);
    FMMHeight = MulDiv(p.Box.Bottom - p.Box.Top, 2540, p.Inch);
    Changed();
    return;
  }
  throw EInvalidGraphic("Metafile is not valid");
}

std::unique_ptr<TGraphic> TMetafile::Clone() const {
  auto copy = std::make_unique<TMetafile>();
  copy->Assign(*this);
  return copy;
}

void TMetafile::Assign(const TMetafile& source) {
  FData = source.FData;
  FMMWidth = source.FMMWidth;
  FMMHeight = source.FMMHeight;
  FEnhanced = source.FEnhanced;
  FInch = source.FInch;
  FTransparent = source.FTransparent;
  Changed();
}

// Leaves the size alone: TMetafileCanvas settles it before recording starts.
void TMetafile::SetEmfData(std::string data) {
  FData = std::move(data);
  FEnhanced = true;
  FInch = 0;
  Changed();
}

TMetafileCanvas::TMetafileCanvas(TMetafile* metafile, HDC reference) : FMetafile(metafile) {
  TDeviceCaps caps = ScreenDeviceCaps();
  if (reference != nullptr) {
    caps.Width = reference->GetDeviceCaps(HORZRES);
    caps.Height = reference->GetDeviceCaps(VERTRES);
    caps.DpiX = reference->GetDeviceCaps(LOGPIXELSX);
    caps.DpiY = reference->GetDeviceCaps(LOGPIXELSY);
    caps.PhysicalWidth = reference->GetDeviceCaps(PHYSICALWIDTH);
    caps.PhysicalHeight = reference->GetDeviceCaps(PHYSICALHEIGHT);
    caps.OffsetX = reference->GetDeviceCaps(PHYSICALOFFSETX);
    caps.OffsetY = reference->GetDeviceCaps(PHYSICALOFFSETY);
    caps.Technology = reference->GetDeviceCaps(TECHNOLOGY);
  }
  // A metafile without a size takes the reference device's whole area.
  if (metafile->MMWidth() == 0) metafile->SetMMWidth(MulDiv(caps.Width, 2540, caps.DpiX));
  // Each axis is filled in separately, so a size given for one is kept. For the screen, 1920 x
  // 1080 pixels at 96 per inch become 50800 x 28575.
  if (metafile->MMHeight() == 0) metafile->SetMMHeight(MulDiv(caps.Height, 2540, caps.DpiY));
  FDevice = std::make_unique<TEmfDevice>(caps, TRect{0, 0, metafile->MMWidth(), metafile->MMHeight()});
  SetHandle(FDevice.get());
}

TMetafileCanvas::~TMetafileCanvas() {
  // FDevice is destroyed before the TCanvas base, so the base must let go of the device first.
  SetHandle(nullptr);
  FMetafile->SetEmfData(FDevice->Finish());
}
