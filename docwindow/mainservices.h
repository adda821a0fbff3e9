#pragma once
// What a document window uses of the program's main window, which lies above it: the main window
// registers its implementation at start-up, tests register a double. Without one the windows work
// alone (no size limit, nothing posted).

#include <cstdint>

#include "platform/rtl/types.h"

// Messages the document windows and their controls post to the main window. Each carries the
// window handle of its sender, never an address: TWinControl::FindControl finds the sender while
// it lives, and a message for one gone meanwhile is dropped. Only this process posts them.
constexpr uint32_t WM_SHOWDOCUMENT = 0x61F;      // LParam: a document window moved by automation
constexpr uint32_t WM_SEARCHSTRUCTURE = 0x150F;  // WParam: a structure control for the query form
// LParam: a link control.
constexpr uint32_t WM_DEFINELINK = 0x1D90;
constexpr uint32_t WM_FOLLOWLINK = 0x2179;

class TMainWindowServices {
 public:
  virtual ~TMainWindowServices() = default;

  // The main window's client area and the heights of its tool panel and status bar.
  virtual int32_t ClientWidth() const = 0;
  virtual int32_t ClientHeight() const = 0;
  virtual int32_t ToolPanelHeight() const = 0;
  virtual int32_t StatusBarHeight() const = 0;
  // Status bar panels 0 and 1: width (a negative one keeps the panel's width) and text.
  virtual void SetStatusPanel(int32_t Index, int32_t Width, const AnsiString& Text) = 0;
  // Posts one of the messages above to the main window.
  virtual void PostMessage(uint32_t Msg, intptr_t WParam, intptr_t LParam) = 0;
  // Adds the sender's structure (or spectrum) to the internal structure collection.
  virtual void AddToCash(TObject* Sender) = 0;
  virtual void SaveGraphic(TObject* Sender) = 0;
  // The print template chosen for a document window in the main window's menu; nil when none.
  virtual TObject* GetSelectedTemplate(TObject* Child) = 0;
  // Set while a document window replaces its engine: the main window skips its command refresh.
  virtual bool CannotUpdate() const = 0;
  virtual void SetCannotUpdate(bool Value) = 0;
  // The Edit > "&Lists..." command.
  virtual void Lists1Click(TObject* Sender) = 0;
};

// Not owned; nullptr removes the registration.
void RegisterMainWindowServices(TMainWindowServices* Services);
TMainWindowServices* MainWindowServices();
