#pragma once
// Contact sheets of the editor's pictures for a reader to look at: the glyphs and speed-bar bitmaps
// at their size and enlarged four times with their command numbers and tool names, the option
// pictures beside their item texts, and both sets of lights.

#include <QString>

// Writes glyphs-1.png, glyphs-2.png, speedbar.png, options.png and lights.png into the folder.
bool WriteContactSheets(const QString& Folder);
