#pragma once
// Workbooks made and read by Debian's openpyxl, an independent judge of the .xlsx files the
// program reads and writes.

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/process.h"
#include "platform/rtl/types.h"

inline TProcessResult RunOpenpyxl(const std::string& Script, const std::vector<AnsiString>& Arguments = {}) {
  TProcessOptions options;
  options.Program = "/usr/bin/python3";
  options.Arguments = {"-c", "import sys, openpyxl\n" + Script};
  for (const AnsiString& a : Arguments) options.Arguments.push_back(a);
  options.CaptureOutput = true;
  options.CaptureError = true;
  return RunProcess(options);
}

// Saves the workbook that Body builds (on "wb", its active sheet "ws") as FileName.
inline void MakeWorkbook(const std::string& FileName, const std::string& Body) {
  const TProcessResult made = RunOpenpyxl(
      "wb = openpyxl.Workbook()\nws = wb.active\n" + Body + "\nwb.save(sys.argv[1])\n", {FileName});
  ASSERT_EQ(made.ExitCode, 0) << made.Output << made.Error;
}

// A small PNG picture (a filled square of the colour) for anchoring in a sheet, in Python.
inline std::string PythonPicture(const std::string& Colour, const std::string& Cell) {
  return "import io\nfrom PIL import Image as PILImage\nfrom openpyxl.drawing.image import Image\n"
         "buf = io.BytesIO()\nPILImage.new('RGB', (8, 8), '" +
         Colour + "').save(buf, 'PNG')\nbuf.seek(0)\nws.add_image(Image(buf), '" + Cell + "')\n";
}
