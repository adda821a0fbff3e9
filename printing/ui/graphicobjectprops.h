#pragma once
// The published properties of the graphic print objects, so that the run-time property inspector
// edits them. Value types with editors of their own carry their type names: "TZarnStrings" (text
// lines), "TZarnDatabaseField" (a field name), "TPicture", and "Single" for Single numbers, which
// may hold the undefined real.

// Registers the tables of TGraphicObject and its seven kinds; safe to call again.
void RegisterGraphicObjectPublishedClasses();
