#pragma once
// The settings as this process sees them: the settings file's content with this process's changes
// not yet written applied on top. Changes are written by FlushSettings: under a lock on the file,
// merged into the file's current content and put in place atomically. Every call is thread-safe.

#include <optional>
#include <vector>

#include "platform/rtl/settingsdata.h"

std::optional<TRegValue> FindSettingsValue(const AnsiString& path, const AnsiString& name);
bool SettingsKeyExists(const AnsiString& path);
std::vector<AnsiString> SettingsSubKeyNames(const AnsiString& path);
std::vector<AnsiString> SettingsValueNames(const AnsiString& path);
void ChangeSettings(TChange change);
// A failure keeps the changes for the next flush: settings never stop the program.
void FlushSettings();
