#pragma once
// The static elements of a view form, whose content belongs to the form and is the same for every
// record: the kinds, the factory that makes an element's control, and the controls whose content
// is a property of their own (the link button, the link page with the holder of its settings, the
// table filled from delimited lines and the OLE container that keeps its object's bytes).

#include <array>
#include <cstdint>

#include "platform/gui/grids.h"
#include "platform/gui/olecontainer.h"
#include "platform/gui/stdctrls.h"

struct TSingleForm;

// One kind of static element: its code in FFieldID, its name and the property holding its content.
struct TStaticControlKind {
  int32_t Code;
  const char* Name;
  const char* ContentProperty;
};
extern const std::array<TStaticControlKind, 11> StaticControlKinds;

// The kind's name, or "" for a code that is no static element kind.
AnsiString StaticControlKindName(int32_t Code);
// The name of the kind's content property, or "" for a code that is no static element kind.
AnsiString StaticControlContentProperty(int32_t Code);

// True while a view-form editor exists: link pages are then made as the holder of their settings.
inline bool FormEditorActive = false;

// The control of a static element, owned by AOwner, placed in it at the element's bounds and
// given the element's property text; nullptr for a code that is no static element kind.
TControl* CreateStaticControl(TWinControl* AOwner, const TSingleForm& SF);

// A button that opens its web address in the desktop's browser when clicked.
class TLinkButton : public TButton {
 public:
  explicit TLinkButton(TComponent* AOwner);
  const AnsiString& URL() const { return FURL; }
  void SetURL(const AnsiString& value) { FURL = value; }

 private:
  void OpenLink(TObject* Sender);
  AnsiString FURL;
};

// Stands for a web page on a form: shows the page's address and opens it in the desktop's browser
// when the user clicks it. Nothing is fetched just because a form shows the element.
class TLinkPage : public TCustomControl {
 public:
  explicit TLinkPage(TComponent* AOwner);
  const AnsiString& URL() const { return FURL; }
  void SetURL(const AnsiString& value);
  void Click() override;

 protected:
  void Paint() override;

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
