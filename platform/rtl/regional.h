#pragma once
// The user's regional number format as the environment sets it (LC_ALL, LC_NUMERIC, LANG), for
// the places where the user asks for it; the program's own numbers never follow it.

// The decimal point of the user's locale; '.' when the locale gives none or cannot be loaded.
char RegionalDecimalSeparator();
