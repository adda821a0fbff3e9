#pragma once
// Loading and saving the program options (programoptions.h) in the settings, key
// Software\Norvane\Vomar of the current user, sections COMMON_OPTIONS and DEFAULT_EXTENSIONS.

// Reads every option, each with its current value as default; a failing store stops the reading
// there and keeps the rest. The hint pause follows ShowHints in every case.
void LoadOptions();
// Writes every option; a failing store stops the writing silently.
void SaveOptions();
// The working folders start at the stored default folders.
void SetWorkingFolders();
