#pragma once
// Keeps the plug-in formats in the user's settings (key Software\Norvane\Pomek, section
// "EXCHANGEFORMATS") and their files associated with the program, together with template files.

// Registers the libraries kept in the settings, reloads the list from the plug-in registry, and,
// when either changed the list, writes the list back and the associations of its readable formats.
// Template files are associated every time. Failures are ignored.
void RegisterExchangeFormats();
