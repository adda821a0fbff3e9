/*
 * Moves text, pictures and named byte blocks between the program and the desktop's clipboard as Qt
 * MIME data. Writers fill one pending QMimeData, which Commit hands to Qt when the outermost Open
 * meets its Close; a writer called outside such a pair makes its own. Readers look at the pending
 * data first and at the desktop's clipboard otherwise, so content set inside a pair can be read
 * back before it is published. Named formats take their numbers from one process-wide list.
 */
#include "platform/gui/clipbrd.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "platform/gui/qtconv.h"
#include "platform/rtl/ansi.h"

namespace {

constexpr uint32_t kFirstNamed = 0xC000;
const char* const kEmfMime = "image/x-emf";
const char* const kNamedMimePrefix = "application/x-zarn-format;name=";

TClipboardReadHook& ReadHook() {
  static TClipboardReadHook hook;
  return hook;
}

// Entry i is format 0xC000 + i, so names are only appended: removing or reordering one would
// change the meaning of numbers already given out.
std::vector<AnsiString>& NamedFormats() {
  static std::vector<AnsiString> names;
  return names;
}

// An empty result means the format is unknown, and callers then leave the data alone. A registered
// format carries its name, as first spelled, behind the common prefix.
QString MimeOf(uint32_t format) {
  switch (format) {
    case CF_TEXT:
    case CF_UNICODETEXT:
      return "text/plain";
    case CF_BITMAP:
    case CF_DIB:
      return "application/x-qt-image";
    case CF_ENHMETAFILE:
      return kEmfMime;
    case CF_HDROP:
      return "text/uri-list";
    default:
      break;
  }
  AnsiString name = GetClipboardFormatName(format);
  return name.empty() ? QString() : QString(kNamedMimePrefix) + ToQString(name);
}

QByteArray ToBytes(const std::string& s) {
  return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string FromBytes(const QByteArray& b) {
  return std::string(b.constData(), static_cast<size_t>(b.size()));
}

}  // namespace

uint32_t RegisterClipboardFormat(const AnsiString& name) {
  auto& names = NamedFormats();
  for (size_t i = 0; i < names.size(); ++i)
    if (AnsiSameText(names[i], name)) return kFirstNamed + static_cast<uint32_t>(i);
  names.push_back(name);
  return kFirstNamed + static_cast<uint32_t>(names.size() - 1);
}

AnsiString GetClipboardFormatName(uint32_t format) {
  auto& names = NamedFormats();
  // The lower bound is tested first because the unsigned subtraction would wrap round below it.
  // With two names registered, 0xC001 gives the second and 0xC002 an empty name.
  if (format < kFirstNamed || format - kFirstNamed >= names.size()) return {};
  return names[format - kFirstNamed];
}

TClipboard::TClipboard() = default;
TClipboard::~TClipboard() {
  // Data still pending was not handed to Qt and so is still owned here.
  delete FPending;
}

const QMimeData* TClipboard::Current() const {
  if (FPending) return FPending;
  return QGuiApplication::clipboard()->mimeData();
}

QMimeData* TClipboard::Target() {
  if (!FPending) FPending = new QMimeData();
  return FPending;
}

void TClipboard::Commit() {
  // A pair with no write in it leaves FPending null, so the desktop keeps its content.
  if (FOpenCount > 0 || !FPending) return;
  QGuiApplication::clipboard()->setMimeData(FPending);  // the clipboard takes it
  // Dropping the pointer avoids a second delete and sends Current back to the desktop's clipboard.
  FPending = nullptr;
}

void TClipboard::Open() {
  // Only the outermost call starts afresh; nested ones just count, so their writes join the same
  // content.
  if (FOpenCount++ == 0) {
    delete FPending;
    FPending = nullptr;
  }
}

void TClipboard::Close() {
  if (FOpenCount == 0) return;
  if (--FOpenCount == 0) Commit();
}

void TClipboard::Clear() {
  delete FPending;
  FPending = new QMimeData();
  Commit();
}

bool TClipboard::HasFormat(uint32_t format) const {
  const QMimeData* data = Current();
  if (!data) return false;
  if (format == CF_BITMAP || format == CF_DIB) return data->hasImage();
  if (format == CF_TEXT || format == CF_UNICODETEXT) return data->hasText();
  QString mime = MimeOf(format);
  return !mime.isEmpty() && data->hasFormat(mime);
}

int32_t TClipboard::FormatCount() const {
  int32_t n = 0;
  for (uint32_t f : {CF_TEXT, CF_BITMAP, CF_ENHMETAFILE}) n += HasFormat(f) ? 1 : 0;
  for (size_t i = 0; i < NamedFormats().size(); ++i)
    n += HasFormat(kFirstNamed + static_cast<uint32_t>(i)) ? 1 : 0;
  return n;
}

// Walks the candidates in the same order as FormatCount, so indexes below that count are valid.
// With text and the first registered name present, index 0 gives CF_TEXT, 1 gives 0xC000 and 2
// gives 0.
uint32_t TClipboard::Formats(int32_t index) const {
  std::vector<uint32_t> formats;
  for (uint32_t f : {CF_TEXT, CF_BITMAP, CF_ENHMETAFILE})
    if (HasFormat(f)) formats.push_back(f);
  for (size_t i = 0; i < NamedFormats().size(); ++i)
    if (HasFormat(kFirstNamed + static_cast<uint32_t>(i)))
      formats.push_back(kFirstNamed + static_cast<uint32_t>(i));
  return index >= 0 && index < static_cast<int32_t>(formats.size()) ? formats[static_cast<size_t>(index)] : 0;
}

AnsiString TClipboard::AsText() const {
  const QMimeData* data = Current();
  return data && data->hasText() ? FromQString(data->text()) : AnsiString();
}

bool TClipboard::TryAsText(AnsiString& Text) const {
  // An empty hook counts as leave to read. After a refusal Text keeps its old value.
  if (const TClipboardReadHook& hook = ReadHook(); hook && !hook()) return false;
  Text = AsText();
  return true;
}

void SetClipboardReadHook(TClipboardReadHook Hook) {
  ReadHook() = std::move(Hook);
}

void TClipboard::SetAsText(const AnsiString& text) {
  SetAsBytes(CF_TEXT, text);
}

std::string TClipboard::GetAsBytes(uint32_t format) const {
  const QMimeData* data = Current();
  if (!data) return {};
  if (format == CF_TEXT) return data->hasText() ? FromQString(data->text()) : std::string();
  QString mime = MimeOf(format);
  return mime.isEmpty() ? std::string() : FromBytes(data->data(mime));
}

void TClipboard::SetAsBytes(uint32_t format, const std::string& bytes) {
  QString mime = MimeOf(format);
  if (mime.isEmpty()) return;
  // Outside an open pair this write opens its own, so Close publishes the format as the whole
  // content.
  bool own = FOpenCount == 0;
  if (own) Open();
  if (format == CF_TEXT)
    Target()->setText(ToQString(bytes));
  else
    Target()->setData(mime, ToBytes(bytes));
  if (own) Close();
}

// A null graphic, or one that is neither bitmap nor metafile, writes nothing; outside an open pair
// the clipboard then keeps what it had.
void TClipboard::Assign(const TGraphic* graphic) {
  bool own = FOpenCount == 0;
  if (own) Open();
  if (auto* bitmap = dynamic_cast<const TBitmap*>(graphic)) {
    Target()->setImageData(bitmap->Image());
  } else if (auto* metafile = dynamic_cast<const TMetafile*>(graphic)) {
    Target()->setData(kEmfMime, ToBytes(metafile->SaveToBytes()));
  }
  if (own) Close();
}

bool TClipboard::AssignTo(TBitmap* bitmap) const {
  const QMimeData* data = Current();
  if (!data || !data->hasImage()) return false;
  bitmap->SetImage(qvariant_cast<QImage>(data->imageData()));
  return true;
}

bool TClipboard::AssignTo(TMetafile* metafile) const {
  const QMimeData* data = Current();
  if (!data || !data->hasFormat(kEmfMime)) return false;
  metafile->LoadFromBytes(FromBytes(data->data(kEmfMime)));
  return true;
}

TClipboard* Clipboard() {
  static TClipboard clipboard;
  return &clipboard;
}

void TClipboard::SetOnChange(TNotifyEvent Event) {
  FOnChange = std::move(Event);
  // The signal is connected once, and needs an event and a running Qt application at the time of
  // the call. Later calls just swap FOnChange, which the handler reads afresh at each signal, so
  // an empty event silences it without disconnecting.
  if (FListening || !FOnChange || !QGuiApplication::instance()) return;
  QClipboard* system = QGuiApplication::clipboard();
  QObject::connect(system, &QClipboard::dataChanged, system, [this] {
    if (!FOnChange) return;
    // A listener's failure stays with it: the desktop's signal goes on to the others.
    try {
      // The sender is null, so a listener cannot use it to find the clipboard.
      FOnChange(nullptr);
    } catch (...) {
    }
  });
  FListening = true;
}
