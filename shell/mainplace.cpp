/*
 * Moves the main window's settings between a TMainPlaceSettings and the settings store, and fits a
 * saved place to the current screen. Reading and writing use the same section and value names, so
 * a name changed on one side must change on the other.
 */
#include "shell/mainplace.h"

#include <memory>
#include <string>

#include "platform/rtl/exception.h"
#include "platform/rtl/settings.h"

namespace {

const char* const ShellKey = "Software\\Norvane\\Vomar";

AnsiString FileValueName(size_t Index) {
  // Stored names count from 1: index 0 is "File1" and index 8 is "File9".
  return "File" + std::to_string(Index + 1);
}

}  // namespace

TWindowPlace FitOnScreen(TWindowPlace Place, int32_t ScreenWidth, int32_t ScreenHeight) {
  if (Place.Left < 0) Place.Left = 0;
  if (Place.Top < 0) Place.Top = 0;
  // The corner is corrected first because the size limit depends on it. On a screen 1000 wide,
  // Left -50 and Width 1020 become 0 and 1000; tested before the correction, -50 + 1020 = 970
  // would have seemed to fit.
  if (Place.Left + Place.Width > ScreenWidth) Place.Width = ScreenWidth - Place.Left;
  if (Place.Top + Place.Height > ScreenHeight) Place.Height = ScreenHeight - Place.Top;
  return Place;
}

void ReadMainPlaceSettings(TMainPlaceSettings& Settings) {
  try {
    TRegIniFile ini(ShellKey);
    TWindowPlace& place = Settings.MainPosition;
    place.Left = ini.ReadInteger("MAIN_POSITION", "Left", place.Left);
    place.Top = ini.ReadInteger("MAIN_POSITION", "Top", place.Top);
    place.Width = ini.ReadInteger("MAIN_POSITION", "Width", place.Width);
    place.Height = ini.ReadInteger("MAIN_POSITION", "Height", place.Height);
    Settings.DocumentWidth = ini.ReadInteger("DOCUMENT_POSITION", "Width", Settings.DocumentWidth);
    Settings.DocumentHeight = ini.ReadInteger("DOCUMENT_POSITION", "Height", Settings.DocumentHeight);
    // Unlike the numbers above, a missing file entry becomes empty and does not keep what the
    // array held.
    for (size_t i = 0; i < Settings.ShowedFileList.size(); ++i)
      Settings.ShowedFileList[i] = ini.ReadString("OPENED_DOCUMENTV3", FileValueName(i), "");
    Settings.LicenseDisplay = ini.ReadBool("LICENSE", "Display", Settings.LicenseDisplay);
  } catch (const Exception&) {
    // Unreadable settings leave the defaults.
  }
}

void WriteMainPlaceSettings(const TMainPlaceSettings& Settings, bool HasDocuments) {
  try {
    TRegIniFile ini(ShellKey);
    const TWindowPlace& place = Settings.MainPosition;
    ini.WriteInteger("MAIN_POSITION", "Left", place.Left);
    ini.WriteInteger("MAIN_POSITION", "Top", place.Top);
    ini.WriteInteger("MAIN_POSITION", "Width", place.Width);
    ini.WriteInteger("MAIN_POSITION", "Height", place.Height);
    // Empty entries are written too, so that a shorter list overwrites the files stored earlier.
    for (size_t i = 0; i < Settings.ShowedFileList.size(); ++i)
      ini.WriteString("OPENED_DOCUMENTV3", FileValueName(i), Settings.ShowedFileList[i]);
    // Without documents the stored document size stays as it was.
    if (HasDocuments) {
      ini.WriteInteger("DOCUMENT_POSITION", "Width", Settings.DocumentWidth);
      ini.WriteInteger("DOCUMENT_POSITION", "Height", Settings.DocumentHeight);
    }
  } catch (const Exception&) {
    // Settings that cannot be written are not stored; the program closes all the same.
  }
}

void StoreLicenseDisplayOff() {
  try {
    TRegIniFile ini(ShellKey);
    // WriteMainPlaceSettings does not touch this value, so saving the window's place later does
    // not undo it.
    ini.WriteBool("LICENSE", "Display", false);
  } catch (const Exception&) {
    // Not stored: the agreement shows again at the next start.
  }
}
