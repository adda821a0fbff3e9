#pragma once
// Two-column array values exchanged with JCAMP-DX spectrum files: infrared spectra (evenly spaced
// ordinates in the compressed table form) and mass spectra (peak tables).

#include <cstdint>

#include "platform/rtl/types.h"

class TextFile;
class TSingleEntry;

// What the header of a written file tells about its making.
struct TJcampStamp {
  AnsiString UserName;  // the login name of the user
  TDateTime Moment = 0;
  AnsiString ProgramName;  // the program's internal name
  AnsiString Version;      // its file version
};
// The stamp of a file written now: the login name, the clock and the build's version.
TJcampStamp CurrentJcampStamp();

// Reads the header labels of the open file and the first data block that gives rows into the value
// (emptied by the caller). IsMass takes the labels of the mass format, else those of the infrared one.
// False when the file held no usable block; the value is then left as it was.
bool ReadJcampSpectrumFile(TextFile& File, TSingleEntry& Entry, bool IsMass);

// Reads the data lines after a data label (DataForm: the text after its '=') up to the next label
// line into the value; Line receives the last line read (the label line that ended the block, when
// one did). The parameters carry the undefined values when the header did not set them.
void ReadJcampSpectrumBlock(TextFile& File, const AnsiString& DataForm, int32_t NPoints, TSingleEntry& Entry,
                            float XFactor, float YFactor, float FirstX, float LastX, AnsiString& Line);

// Write the value as a whole file; false for a value of another kind (nothing written) or when the
// file reports an I/O error after the last line. The infrared writer sorts the rows of a number array
// by their abscissas. I/O checks must be off (TIOCheckScope) around the calls.
bool WriteJcampMassSpectrum(TextFile& File, TSingleEntry& Entry,
                            const TJcampStamp& Stamp = CurrentJcampStamp());
bool WriteJcampIRSpectrum(TextFile& File, TSingleEntry& Entry,
                          const TJcampStamp& Stamp = CurrentJcampStamp());
