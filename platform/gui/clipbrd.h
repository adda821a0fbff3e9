#pragma once
// The clipboard: text, formats registered by name holding raw byte blocks, bitmaps and
// metafiles. Each format travels as a MIME type of its own next to plain text, so the program's
// formats come back byte for byte, also without a display.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/metafile.h"
#include "platform/rtl/types.h"

class QMimeData;

constexpr uint32_t CF_TEXT = 1;
constexpr uint32_t CF_BITMAP = 2;
constexpr uint32_t CF_DIB = 8;
constexpr uint32_t CF_UNICODETEXT = 13;
constexpr uint32_t CF_ENHMETAFILE = 14;
constexpr uint32_t CF_HDROP = 15;

// The number of a named format: the same name (in any case) gives the same number, from 0xC000 up.
uint32_t RegisterClipboardFormat(const AnsiString& name);
// The name of a registered format; empty for a standard or unknown one.
AnsiString GetClipboardFormatName(uint32_t format);

class TClipboard {
 public:
  TClipboard();
  ~TClipboard();
  TClipboard(const TClipboard&) = delete;
  TClipboard& operator=(const TClipboard&) = delete;

  // Between Open and Close every format set joins the clipboard's content; outside, each one
  // replaces it.
  void Open();
  void Close();
  void Clear();

  bool HasFormat(uint32_t format) const;
  int32_t FormatCount() const;
  uint32_t Formats(int32_t index) const;

  AnsiString AsText() const;
  // The text as AsText gives it; false when the clipboard could not be read because another
  // program holds it (the caller may try again).
  bool TryAsText(AnsiString& Text) const;
  void SetAsText(const AnsiString& text);
  // A raw block of a format; empty when the clipboard does not hold it.
  std::string GetAsBytes(uint32_t format) const;
  void SetAsBytes(uint32_t format, const std::string& bytes);
  // Pictures: a bitmap goes as an image, a metafile as its EMF bytes.
  void Assign(const TGraphic* graphic);
  // Fills a bitmap or a metafile from the clipboard; false when it holds no such picture.
  bool AssignTo(TBitmap* bitmap) const;
  bool AssignTo(TMetafile* metafile) const;

  // Called on the main thread after the desktop's clipboard changed, by any program (this one
  // included); nil: nobody listens. Wayland desktops report changes only while one of the
  // program's windows has the focus.
  void SetOnChange(TNotifyEvent Event);

 private:
  QMimeData* Target();
  void Commit();
  const QMimeData* Current() const;
  QMimeData* FPending = nullptr;
  int32_t FOpenCount = 0;
  TNotifyEvent FOnChange;
  bool FListening = false;
};

// The application's clipboard.
TClipboard* Clipboard();

// Asked before each TryAsText: false stands for a clipboard that another program holds open.
// Tests install one; an empty one restores the default (the desktop's clipboard is always read,
// waiting for its owner as long as the desktop lets it).
using TClipboardReadHook = std::function<bool()>;
void SetClipboardReadHook(TClipboardReadHook Hook);
