#include "transfer/partfilename.h"

#include "platform/rtl/sysutils.h"

AnsiString MakePartFileName(const AnsiString& FileName, int32_t PartNo, int32_t PartSize, int32_t Total) {
  if (Total <= PartSize) return FileName;
  // The extension starts at the last dot of the name itself, not at one in a folder name.
  const size_t folderEnd = FileName.find_last_of("/\\");
  const size_t nameStart = folderEnd == AnsiString::npos ? 0 : folderEnd + 1;
  size_t dot = FileName.rfind('.');
  if (dot == AnsiString::npos || dot < nameStart) dot = FileName.size();
  AnsiString result = FileName.substr(0, dot) + "_" + IntToStr(PartNo);
  if (dot + 1 < FileName.size()) result += FileName.substr(dot);
  return result;
}

AnsiString MakePartBaseName(const AnsiString& Base, int32_t PartNo, int32_t PartSize, int32_t Total) {
  const AnsiString name = MakePartFileName(Base + ".x", PartNo, PartSize, Total);
  return name.substr(0, name.size() - 2);
}
