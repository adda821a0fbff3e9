#pragma once
// The bitmaps compiled into the program, found by name without regard to case. Each library adds
// its pictures with zarn_bitmap_resources() (cmake/ZarnTargets.cmake): a picture file NAME.xpm,
// NAME.bmp or NAME.png becomes the resource NAME.

#include <QImage>
#include <vector>

#include "platform/rtl/exception.h"
#include "platform/rtl/types.h"

ZARN_DECLARE_EXCEPTION(EResNotFound, Exception)

// The picture of that name; false when there is none.
bool FindBitmapResource(const AnsiString& name, QImage& image);
// The picture of that name; EResNotFound "Resource NAME not found" when there is none.
QImage LoadBitmapResource(const AnsiString& name);
// The names of all pictures, as their files are named, sorted.
std::vector<AnsiString> BitmapResourceNames();
