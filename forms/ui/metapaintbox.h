#pragma once
// The picture of a plug-in field whose plug-in draws its values as enhanced metafiles. The box
// keeps its own copy of the value's bytes and has the plug-in draw them: the first picture of
// every new value is drawn by a worker thread while the form stays usable, and the box tells its
// form when such a thread starts and ends. Its menu fits or zooms the picture, edits, clears,
// copies and pastes the value, prints the picture and runs the plug-in's own commands.

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/graphics/metafile.h"
#include "platform/gui/control.h"
#include "platform/gui/menus.h"
#include "platform/rtl/hostabi.h"
#include "platform/rtl/threads.h"

// Posted to the box itself: draw the current value. Posted to the box's form with LParam +1 when
// a drawing thread starts and -1 when it has ended, so that the document window does not close
// while a thread still runs for one of its boxes.
constexpr uint32_t WM_METAFILEWAIT = 0x802;

// The program-wide switch that lets picture boxes start drawing threads (on at start); automation
// turns it off and on.
bool CanRunMetaThread();
void SetCanRunMetaThread(bool Value);

// The thread that draws one value: it works on its own copies of the plug-in type, the bytes and
// the proposed size, and frees itself when it ends; its end handler runs on the main thread.
class TSetMetaThread : public TThread {
 public:
  // Created suspended, at lower priority; Start runs it.
  TSetMetaThread(const TGUID& ADLLID, TNotifyEvent AOnTerminate, const void* AData, int32_t AHeight,
                 int32_t AWidth, int32_t ADataID, int32_t ADataSize);
  ~TSetMetaThread() override;

  int32_t DataID() const { return FDataID; }
  int32_t PictureWidth() const { return FPictureWidth; }
  int32_t PictureHeight() const { return FPictureHeight; }
  int32_t PixPerInch() const { return FPixPerInch; }
  // The picture drawn, handed to the caller (who deletes it); nullptr when there is none.
  HENHMETAFILE TakeMetaHandle();

 protected:
  void Execute() override;

 private:
  std::string FData;
  int32_t FDataID;
  HENHMETAFILE FMetaHandle = nullptr;
  TGUID FDLLID;
  int32_t FPictureWidth, FPictureHeight;
  int32_t FPixPerInch = 2540;
};

// Menu tags of the box's own items; the plug-in's commands are tagged 1 to 100 by their position.
enum : int32_t {
  cmFitWindow = 4780,
  cmAsCreated = 4781,
  cmEdit = 4783,
  cmClear = 4784,
  cmCopy = 4785,
  cmPaste = 4786,
  cmPrint = 4788
};

class TMetaPaintBox : public TCustomControl {
 public:
  TMetaPaintBox(TComponent* AOwner, const TGUID& ADLLID);
  ~TMetaPaintBox() override;

  // Takes a copy of the value's bytes (none for a negative length or no data) and draws it anew:
  // the picture is empty until the thread has drawn it. Clears the modified flag.
  void SetData(int32_t Length, const void* Data);
  // The box's own bytes; they stay the box's.
  void GetData(int32_t& Length, void*& Data) const;
  // Empties the picture and the value.
  void Clear();
  // In fit mode the box takes its parent's client size.
  void ResizeRequred();
  void PrintCustom(const AnsiString& FDocumentName, const AnsiString& FHelpName, int32_t HelpContext,
                   bool IsPreview);
  // The printed page: the page header and the picture on a page of the printer's paper, in
  // hundredths of a millimetre; nullptr without a picture object or when the page cannot be made.
  TMetafile* CustomPageMetafile(int32_t PageNo, HDC RefDC);
  // The handler of the menu's popup and of every item.
  void CustomMetafileCommand(TObject* Sender);
  void EditCustomData();

  bool CanModify() const { return FCanModify; }
  void SetCanModify(bool Value) { FCanModify = Value; }
  bool Modified() const { return FIsModified; }
  void SetModified(bool Value) { FIsModified = Value; }
  const TGUID& DBID() const { return FBaseID; }
  bool IsStretchDraw() const { return FIsStretchDraw; }
  TMetafile* Metafile() const { return FMetafile.get(); }
  int32_t PictureWidth() const { return FPictureWidth; }
  int32_t PictureHeight() const { return FPictureHeight; }
  int32_t PixPerInch() const { return FPixPerInch; }
  // The running drawing thread; nullptr when none runs.
  TSetMetaThread* RenderThread() const { return FSetDataThread; }
  TPopupMenu* Menu() const { return PopupMenu(); }

  void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
  void WndProc(TMessage& Message) override;
  // The scroll box around the box takes its new size as its scroll range.
  void Resize() override;

 protected:
  void Paint() override;

 private:
  struct TFree {
    void operator()(void* P) const { std::free(P); }
  };
  // What a running thread's end handler reaches the box through; the box forgets itself here when
  // it goes first, and the handler then only tells the form that the thread has ended.
  struct TThreadLink {
    TMetaPaintBox* Box = nullptr;
    HWND Form = 0;
  };

  void StartRendering();
  void RenderThreadDone(TSetMetaThread* Thread);
  void NotifyOwnerForm(HWND Form, bool Started);
  HWND OwnerFormHandle();
  void FitNaturalSize();
  // Draws the value at once on the main thread.
  void RenderNow();
  bool ClipboardBlockFits() const;
  void CopyToClipboard();
  void PasteFromClipboard();
  void AddItem(const AnsiString& Caption, int32_t Tag, const AnsiString& Name);

  std::unique_ptr<TMetafile> FMetafile;
  std::unique_ptr<void, TFree> FPMem;
  int32_t FDataSize = 0;
  bool FCanModify = true;
  bool FIsModified = false;
  bool FIsStretchDraw = true;
  TGUID FBaseID;
  int32_t FPictureWidth = 0, FPictureHeight = 0;
  int32_t FPixPerInch = 2540;
  TSetMetaThread* FSetDataThread = nullptr;
  std::shared_ptr<TThreadLink> FThreadLink;
  // Grows with every value set; a thread's result for an older value is dropped.
  int32_t FDataID = 0;
  AnsiString FDocumentNameStore;
};
