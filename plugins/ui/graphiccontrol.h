#pragma once
// The picture of a graphic plug-in on a form: a scroll box holding the drawing control, which asks
// the plug-in for a metafile of the record's data and offers zoom, copy, print and the plug-in's own
// commands in its popup menu.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/graphics/gdidevice.h"
#include "platform/graphics/metafile.h"
#include "platform/gui/control.h"
#include "platform/gui/extctrls.h"
#include "platform/gui/menus.h"
#include "platform/rtl/dynlib.h"
#include "platform/rtl/hostabi.h"

class TSingleEntry;
struct TPrinterFacts;

// Popup item tags: zoom 1, 2 and 4 times, the separator, copy, print; the plug-in's commands count
// from 101.
enum : int32_t { gtOriginalSize = 1, gt200 = 2, gt400 = 3, gtCopy = 5, gtPrint = 6, gtPluginBase = 100 };

// Where a printed picture goes on its page, in inches and in hundredths of a millimetre.
struct TGraphicPageLayout {
  double Width = 0, Height = 0;                 // the paper, in inches, turned to the printer's orientation
  double Left = 0, Top = 0;                     // the margins, in inches
  TRect Header;                                 // the page header band
  int32_t PictureWidth = 0, PictureHeight = 0;  // the size asked of the plug-in
  TRect Picture;                                // where the picture is drawn
};
TGraphicPageLayout GraphicPageLayout(const TPrinterFacts& Printer);
// A page of the current printer's paper in hundredths of a millimetre: the page header with
// DocName and page 1, then what Draw puts on it (the picture, placed by the layout). The caller
// owns the page; nullptr without a printer or when anything fails.
TMetafile* PicturePage(const AnsiString& DocName,
                       const std::function<void(TCanvas& Canvas, const TGraphicPageLayout& Layout)>& Draw);

class TDrawGraphic : public TCustomControl {
 public:
  // Holds the kind's library (when the kind has one) for the control's life.
  TDrawGraphic(TComponent* AOwner, const TGUID& ADLLID);
  ~TDrawGraphic() override;

  TPopupMenu* Popup() const { return FPopup; }
  TMetafile* Metafile() const { return FMetafile.get(); }
  HMODULE Library() const { return FHLib; }

  // The field's value and the record's structure in their stream forms (each nullptr: none).
  void SetStreams(const AnsiString* Data, const AnsiString* Structure);
  // Asks the plug-in for a picture 500 pixels wide with the aspect of the client area.
  void CreateNewMetafile();
  // The printed page of the picture (the page source of preview and printing); nullptr when the
  // data or the structure is missing, or anything fails.
  TMetafile* PreparePrintMetafile(int32_t PageNo, HDC RefDC);
  void PrintCustomGraphic(const AnsiString& FDocumentName, const AnsiString& FHelpName, bool IsPreview,
                          int32_t HelpContext);
  // The handler of every popup item.
  void PopupItemClick(TObject* Sender);
  // 1, 2 or 4 by the checked zoom item; 1 when no zoom item is checked.
  int32_t ZoomFactor() const;

 protected:
  void Paint() override;

 private:
  void AddPopupItem(const AnsiString& Caption, int32_t Tag, const AnsiString& Name);
  void AddPluginCommands();
  void InvokeGraphicService(int32_t Command);

  std::unique_ptr<TMetafile> FMetafile;
  AnsiString FDocumentNameStore;
  std::unique_ptr<AnsiString> FDData;
  std::unique_ptr<AnsiString> FDStructure;
  TGUID FDLLID{};
  HMODULE FHLib = nullptr;
  int32_t FDataLength = 0;
  TPopupMenu* FPopup = nullptr;
};

class TCustomGraphicControl : public TScrollBox {
 public:
  // A scroll box inside AOwner (a windowed control) holding a drawing control of the kind.
  TCustomGraphicControl(TComponent* AOwner, const TGUID& ADLLID);

  TDrawGraphic* DrawControl() const { return FDrawControl; }
  // The field's value and the record's structure value (each may be nil), drawn anew.
  void SetData(TSingleEntry* EntryData, TSingleEntry* EntryStructure);
  // The drawing control's size at the checked zoom.
  void Resize() override;

 private:
  TDrawGraphic* FDrawControl = nullptr;
};
