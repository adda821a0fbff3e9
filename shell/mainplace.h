#pragma once
// What the main window keeps between runs in the settings store (key Software\Norvane\Vomar): its
// place on the screen, the size of new document windows, the recent database files and whether the
// agreement text still shows at start.

#include <array>
#include <cstdint>

#include "platform/rtl/types.h"

// A window's place in logical pixels.
struct TWindowPlace {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool operator==(const TWindowPlace&) const = default;
};

// The recent database files, most recent first; entry i is stored as "File" + (i + 1).
using TShowedFileList = std::array<AnsiString, 9>;

struct TMainPlaceSettings {
  TWindowPlace MainPosition;
  int32_t DocumentWidth = 600;
  int32_t DocumentHeight = 400;
  TShowedFileList ShowedFileList;
  // The agreement text beside the program is shown at start while this is true (LICENSE Display).
  bool LicenseDisplay = true;
};

// A saved place made to start on the screen: a negative left or top becomes 0, and a window that
// would reach past the screen's right or bottom edge is cut to end there.
TWindowPlace FitOnScreen(TWindowPlace Place, int32_t ScreenWidth, int32_t ScreenHeight);

// Reads the stored values over Settings, whose fields are the defaults. A failure ends the reading
// where it happens and keeps the defaults of what is left.
void ReadMainPlaceSettings(TMainPlaceSettings& Settings);
// Stores the main window's place and the recent files, and, when HasDocuments, the document size.
// A failure ends the writing silently.
void WriteMainPlaceSettings(const TMainPlaceSettings& Settings, bool HasDocuments);
// The user accepted the agreement for good: LICENSE Display becomes false (a failure is ignored).
void StoreLicenseDisplayOff();
