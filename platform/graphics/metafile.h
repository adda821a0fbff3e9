#pragma once
// Metafiles: pictures kept as Enhanced Metafile records, recorded through a metafile canvas and
// played back onto any canvas.

#include <memory>
#include <string>

#include "platform/graphics/graphics.h"

class TEmfDevice;

// An Enhanced Metafile held in memory, passed by handle between the program, its plug-in
// libraries and automation callers, as Windows passes metafile handles.
struct TEnhMetaFileObject {
  uint32_t Magic = 0x464D4520;
  std::string Bytes;
};
using HENHMETAFILE = TEnhMetaFileObject*;

// A new handle holding a copy of the bytes; nil when they are not an Enhanced Metafile.
HENHMETAFILE SetEnhMetaFileBits(uint32_t size, const uint8_t* data);
// Copies up to size bytes of the metafile into data and answers the count; with no data,
// answers the metafile's size. 0 for an invalid handle.
uint32_t GetEnhMetaFileBits(HENHMETAFILE handle, uint32_t size, uint8_t* data);
HENHMETAFILE CopyEnhMetaFile(HENHMETAFILE handle);
bool DeleteEnhMetaFile(HENHMETAFILE handle);
bool PlayEnhMetaFile(HDC dc, HENHMETAFILE handle, const TRect& rect);

class TMetafile : public TGraphic {
 public:
  bool Empty() const override { return FData.empty(); }
  // Size in screen pixels (96 per inch), derived from the size in 0.01 mm.
  int32_t Width() const override;
  int32_t Height() const override;
  void SetWidth(int32_t value) override;
  void SetHeight(int32_t value) override;
  int32_t MMWidth() const { return FMMWidth; }
  int32_t MMHeight() const { return FMMHeight; }
  void SetMMWidth(int32_t value) { FMMWidth = value; }
  void SetMMHeight(int32_t value) { FMMHeight = value; }
  // Whether the data are an Enhanced Metafile (true for everything this program records).
  bool Enhanced() const { return FEnhanced; }
  void SetEnhanced(bool value) { FEnhanced = value; }
  // Units per inch of a placeable Windows metafile.
  uint16_t Inch() const { return FInch; }
  void SetInch(uint16_t value) { FInch = value; }
  void Clear();

  void Draw(TCanvas* canvas, const TRect& rect) const override;
  std::string SaveToBytes() const override { return FData; }
  // Takes an Enhanced Metafile or a placeable Windows metafile; throws EInvalidGraphic for
  // anything else.
  void LoadFromBytes(const std::string& bytes) override;
  std::unique_ptr<TGraphic> Clone() const override;
  void Assign(const TMetafile& source);
  // The metafile's bytes as recorded or loaded.
  const std::string& Data() const { return FData; }
  void SetEmfData(std::string data);
  // The metafile's own handle (valid while the metafile is unchanged; do not delete it); nil
  // when empty or not enhanced.
  HENHMETAFILE Handle() const;
  // Takes over a handle (which the metafile then deletes): its bytes and its frame's size.
  void SetHandle(HENHMETAFILE value);
  // Hands the metafile's content to the caller as a handle the caller deletes; the metafile
  // becomes empty.
  HENHMETAFILE ReleaseHandle();

 private:
  std::string FData;
  int32_t FMMWidth = 0;
  int32_t FMMHeight = 0;
  bool FEnhanced = true;
  uint16_t FInch = 0;
  mutable std::unique_ptr<TEnhMetaFileObject> FHandle;
};

// A canvas that records into a metafile; the metafile receives the records when the canvas is
// destroyed. Drawing is in the reference device's pixels until a mapping mode says otherwise.
class TMetafileCanvas : public TCanvas {
 public:
  // reference: the device whose resolution the metafile is made for; nil for the screen.
  TMetafileCanvas(TMetafile* metafile, HDC reference);
  ~TMetafileCanvas() override;

 private:
  TMetafile* FMetafile;
  std::unique_ptr<TEmfDevice> FDevice;
};
