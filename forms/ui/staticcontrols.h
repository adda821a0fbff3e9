#pragma once
// Controls of the static elements of a view form whose content is a property of their own: the
// link button, the holder of a link page's settings, the table filled from delimited lines and
// the OLE container that keeps its object's bytes.

#include "platform/gui/grids.h"
#include "platform/gui/olecontainer.h"
#include "platform/gui/stdctrls.h"

// A button that stands for a web address.
class TLinkButton : public TButton {
 public:
  explicit TLinkButton(TComponent* AOwner);
  const AnsiString& URL() const { return FURL; }
  void SetURL(const AnsiString& value) { FURL = value; }

 private:
  AnsiString FURL;
};

// Carries the settings of a "Link page" element; never shown.
class TDummyControl : public TGraphicControl {
 public:
  explicit TDummyControl(TComponent* AOwner);
  const AnsiString& URL() const { return FURL; }
  void SetURL(const AnsiString& value) { FURL = value; }

 private:
  AnsiString FURL;
};

// A string grid filled from lines whose cells are separated by "|".
class TPropStringGrid : public TStringGrid {
 public:
  explicit TPropStringGrid(TComponent* AOwner);
  TStrings* DelimitedLines() { return &FLines; }
  void SetDelimitedLines(const TStrings* value) { FLines.Assign(*value); }
  int32_t NFixedCols() const { return FixedCols(); }
  void SetNFixedCols(int32_t value) { SetFixedCols(value); }
  int32_t NFixedRows() const { return FixedRows(); }
  void SetNFixedRows(int32_t value) { SetFixedRows(value); }

 private:
  void FillFromLines();
  TStringList FLines;
};

// An OLE container that keeps its object's stored bytes.
class TPropOLEContainer : public TOleContainer {
 public:
  explicit TPropOLEContainer(TComponent* AOwner);
  const AnsiString& OLEStream() const { return FStream; }
  void SetOLEStream(const AnsiString& bytes) { FStream = bytes; }
  bool IsLoaded() const { return FIsLoaded; }
  // The object's data: the bytes after the container's 12-byte header when they carry one whose
  // length fits, else all the bytes.
  std::string ObjectData() const;

 protected:
  void Paint() override;

 private:
  AnsiString FStream;
  bool FIsLoaded = false;
};

// Registers the published properties of the platform's controls and of the classes above; safe to
// call again.
void RegisterFormsPublishedClasses();
