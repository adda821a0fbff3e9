#pragma once
// Metafiles: pictures kept as Enhanced Metafile records, recorded through a metafile canvas and
// played back onto any canvas.

#include <memory>
#include <string>

#include "platform/graphics/graphics.h"

class TEmfDevice;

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

 private:
  std::string FData;
  int32_t FMMWidth = 0;
  int32_t FMMHeight = 0;
  bool FEnhanced = true;
  uint16_t FInch = 0;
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
