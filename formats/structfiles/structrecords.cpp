/*
 * Reads, replaces, appends and counts single structures inside files that hold many. Loading finds
 * the byte range of a record by scanning lines, reads just that range and hands it to the format's
 * reader. Saving makes the new record's text first, then builds the file anew from the old bytes
 * before it, the record and the old bytes behind it. HIN and SMD files are handled whole, and
 * formats not handled here go to the callbacks registered for the structure window, which also
 * supply the molecule.
 */
#include "formats/structfiles/structrecords.h"

#include <memory>

#include "drawing/editedmolecule.h"
#include "formats/jcampcs.h"
#include "formats/molfiletext.h"
#include "formats/sdfwrite.h"
#include "formats/structfiles/formatnames.h"
#include "formats/structfiles/hinsmd.h"
#include "formats/structfiles/linescanner.h"
#include "formats/structfiles/structfiles.h"
#include "formats/structfiles/structtext.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/files.h"
#include "platform/rtl/stringlist.h"

namespace {

// A static inside a function exists from its first use, so registration works even while other
// global objects are still being set up.
TStructureRecordTarget& Target() {
  static TStructureRecordTarget target;
  return target;
}

// Only the first four characters count, so "$$$$ end" separates records too. A shorter line just
// compares unequal.
bool IsSeparator(std::string_view line) {
  return line.substr(0, 4) == "$$$$";
}

// Where record N of a file lies: its first byte and the byte behind its closing line.
struct TRecordSpan {
  bool Found = false;  // the record's start was reached
  // Equals the number, counted from 1, of the last line in front of the record.
  int64_t LinesBefore = 0;
  int64_t Start = 0, End = 0;
  bool AnySeparator = false;       // the SD file holds a "$$$$" line up to End
  bool LastLineSeparator = false;  // the last line read was a "$$$$" line
  bool EndsWithLineBreak = true;   // the last line read has its line end
};

// SD files: record N begins behind the (N-1)-th "$$$$" line and ends with the next one.
TRecordSpan FindSdRecord(const AnsiString& FileName, int32_t N, bool needEnd) {
  TLineScanner scan(FileName);
  TRecordSpan span;
  // The first record needs no separator in front of it, so it starts at byte 0 and numbers below 1
  // are treated like 1.
  if (N <= 1) span.Found = true;
  int32_t separators = 0;
  std::string_view line;
  // Without needEnd the scan stops as soon as the start is known, which spares reading the rest of
  // a large file.
  while ((!span.Found || needEnd) && scan.Next(line)) {
    const bool separator = IsSeparator(line);
    span.LastLineSeparator = separator;
    // The next line starts beyond this line's text only if line-end bytes lie between them; at an
    // unfinished last line the two positions are equal.
    span.EndsWithLineBreak = scan.NextLineStart() > scan.LineStart() + static_cast<int64_t>(line.size());
    if (!separator) continue;
    span.AnySeparator = true;
    if (!span.Found) {
      // For N = 3 the second separator makes the count 2, and the record starts on the line behind
      // it.
      if (++separators == N - 1) {
        span.Found = true;
        span.LinesBefore = scan.LineNumber();
        span.Start = scan.NextLineStart();
      }
    } else {
      span.End = scan.NextLineStart();
      return span;
    }
  }
  // No closing separator was met, so the record runs to the end of the file. If the start was not
  // reached either, Start equals End and the span is an empty place at the file's end, which
  // SaveSdRecord uses for appending.
  span.End = scan.FileSize();
  if (!span.Found) span.Start = span.End;
  return span;
}

// JCAMP-CS files: block N begins at the "##TITLE" line before the N-th "##ATOMLIST" line and ends
// with the next line beginning with "##END".
TRecordSpan FindJcampRecord(const AnsiString& FileName, int32_t N, bool needEnd) {
  TLineScanner scan(FileName);
  TRecordSpan span;
  // The latest "##TITLE" line is remembered because only a later "##ATOMLIST" line shows whether
  // its block holds a structure. Blocks without one are thus not counted.
  int64_t titleLine = 0, titleStart = 0;
  int32_t atomLists = 0;
  std::string_view line;
  while (scan.Next(line)) {
    if (!span.Found) {
      if (StartsWithNoCase(line, "##TITLE")) {
        titleLine = scan.LineNumber();
        titleStart = scan.LineStart();
      } else if (StartsWithNoCase(line, "##ATOMLIST") && ++atomLists == N) {
        span.Found = titleLine > 0;
        if (!span.Found) return span;
        span.LinesBefore = titleLine - 1;
        span.Start = titleStart;
        if (!needEnd) return span;
      }
    } else if (StartsWithNoCase(line, "##END")) {
      span.End = scan.NextLineStart();
      return span;
    }
  }
  span.End = scan.FileSize();
  return span;
}

// Expects 0 <= Start <= End, as the record finders give them; the difference becomes the size of
// the string.
AnsiString ReadRange(const AnsiString& FileName, int64_t Start, int64_t End) {
  TFileStream file(FileName, fmOpenRead | fmShareDenyNone);
  AnsiString text(static_cast<size_t>(End - Start), '\0');
  file.SetPosition(Start);
  file.ReadBuffer(text.data(), End - Start);
  return text;
}

void CopyRange(TStream& To, TFileStream& From, int64_t Start, int64_t End) {
  // An empty range is normal here, for instance in front of the first record, and must not reach
  // CopyFrom as a zero count.
  if (End <= Start) return;
  From.SetPosition(Start);
  To.CopyFrom(From, End - Start);
}

// A lone CR or LF is enough, so existing line ends are kept. Empty text stays empty, which avoids
// a blank line at the top of a new file.
void EnsureLineEnd(AnsiString& text) {
  if (!text.empty() && text.back() != '\n' && text.back() != '\r') text += "\r\n";
}

bool SaveSdRecord(const AnsiString& FileName, TSimpleMolecule* Molecule, TStrings* Titles, int32_t N,
                  const TStrings* DataItems) {
  AnsiString record;
  // The text is made before the file is opened, so a molecule that gives none leaves the file
  // alone.
  StructureToMolfile(Molecule, Titles, false, record);
  if (record.empty()) return false;
  EnsureLineEnd(record);
  for (int32_t i = 0; DataItems != nullptr && i < DataItems->Count(); i++) {
    const AnsiString& line = DataItems->Strings(i);
    // The caller's list may still contain the old record's closing line. Copying stops there,
    // because the separator is added further down by its own rule.
    if (line.rfind("$$$$", 0) == 0) break;
    record += line + "\r\n";
  }
  const TRecordSpan span = FindSdRecord(FileName, N, true);
  AnsiString before;
  // Appending does not depend on how far N lies beyond the end: N = 9 in a file with two closed
  // records writes record 3. An empty file needs nothing in front of the new record.
  if (!span.Found && span.End > 0) {
    // Appending: the last record gets its line end and its separator, so that the new record does
    // not run into it.
    if (!span.EndsWithLineBreak) before += "\r\n";
    if (!span.LastLineSeparator) before += "$$$$\r\n";
  }
  // A file that holds a single molfile without separator stays one.
  if (!span.Found || span.AnySeparator) record += "$$$$\r\n";
  // The old file stays open as the source while the new content is written elsewhere. The new file
  // consists of the old bytes up to Start, the repair text, the record and the old bytes from End.
  // When appending, Start and End both equal the size, so the last part is empty.
  TFileStream source(FileName, fmOpenRead | fmShareDenyNone);
  const int64_t size = source.Size();
  AtomicReplace(FileName, [&](TStream& out) {
    CopyRange(out, source, 0, span.Start);
    out.WriteBuffer(before.data(), static_cast<int64_t>(before.size()));
    out.WriteBuffer(record.data(), static_cast<int64_t>(record.size()));
    CopyRange(out, source, span.End, size);
  });
  return true;
}

// JCAMP-CS: the blocks before structure N stay, as do the following blocks that hold no structure;
// the first block that holds one is the old structure N and gives way to the new one.
bool SaveJcampRecord(const AnsiString& FileName, TSimpleMolecule* Molecule, TStrings* Titles, int32_t N) {
  AnsiString block;
  StructureToJCAMPCS(Molecule, Titles, block);
  AnsiString content;
  if (block.empty() || !ReadWholeFile(FileName, content)) return false;
  EnsureLineEnd(block);
  size_t pos = 0, prefixEnd = 0;
  std::string_view line;
  // Finds the end of structure N-1: the first "##END" line after the (N-1)-th atom list. If there
  // is none, the whole file becomes the prefix and the new block is appended.
  if (N > 1) {
    int32_t atomLists = 0;
    bool found = false;
    while (!found && NextLine(content, pos, line)) {
      if (StartsWithNoCase(line, "##ATOMLIST"))
        ++atomLists;
      else if (atomLists == N - 1 && StartsWithNoCase(line, "##END"))
        found = true;
    }
    prefixEnd = found ? pos : content.size();
  }
  // oldStart equal to the content size means "no old structure yet"; a real block starts earlier,
  // so the value cannot be mistaken. If it stays so, the new block goes to the end.
  size_t oldStart = content.size(), oldEnd = content.size(), blockStart = prefixEnd;
  bool holdsStructure = false;
  pos = prefixEnd;
  // Example with N = 2 and blocks A (structure), B (none) and C (structure): the prefix ends
  // behind A, the end of B moves blockStart behind B, and the end of C fixes the range to replace.
  // The result is A, B, the new block and whatever followed C.
  while (oldStart == content.size() && NextLine(content, pos, line)) {
    if (StartsWithNoCase(line, "##ATOMLIST"))
      holdsStructure = true;
    else if (StartsWithNoCase(line, "##END")) {
      if (holdsStructure) {
        oldStart = blockStart;
        oldEnd = pos;
      }
      blockStart = pos;
    }
  }
  AnsiString before = content.substr(0, oldStart);
  // Without this, an unfinished last line would run into the new block's first line.
  EnsureLineEnd(before);
  AnsiString result = before + block + content.substr(oldEnd);
  return WriteWholeFile(FileName, result);
}

// Null when no callback is registered; both record functions then return false.
TEditedMolecule* WindowMolecule(TObject* Window) {
  return Target().Molecule ? Target().Molecule(Window) : nullptr;
}

}  // namespace

void RegisterStructureRecordTarget(const TStructureRecordTarget& Value) {
  Target() = Value;
}

// Other formats, and the first SD record, answer 0 without opening the file, so 0 does not prove
// that the file exists. A count beyond 32 bits is reported as -1 instead of being cut.
int32_t FindStructureRecordStart(const AnsiString& FileName, const AnsiString& FormatName, int32_t N) {
  const int format = BuiltInFormatNumber(FormatName);
  if (format != bfMol && format != bfJcamp) return 0;
  if (format == bfMol && N < 2) return 0;
  try {
    const TRecordSpan span =
        format == bfMol ? FindSdRecord(FileName, N, false) : FindJcampRecord(FileName, N, false);
    if (!span.Found || span.LinesBefore > INT32_MAX) return -1;
    return static_cast<int32_t>(span.LinesBefore);
  } catch (const Exception&) {
    return -1;
  }
}

bool LoadStructureRecord(const AnsiString& FileName, const AnsiString& FormatName, int32_t N,
                         TStringList* Titles, TObject* Window) {
  if (FileName.empty() || FormatName.empty()) return false;
  const int format = BuiltInFormatNumber(FormatName);
  if (format != bfMol && format != bfJcamp && format != bfHin && format != bfSmd) {
    // Formats not handled here are passed to the window by number; the callback's result is not
    // used.
    if (Target().LoadStructure) Target().LoadStructure(Window, FileName, GetStructureFormatIndex(FormatName));
    return false;
  }
  TEditedMolecule* molecule = WindowMolecule(Window);
  if (molecule == nullptr) return false;
  try {
    AnsiString text;
    if (format == bfHin || format == bfSmd) {
      // These two formats are read as one structure per file, so N and Titles play no part.
      if (!ReadWholeFile(FileName, text)) return false;
    } else {
      const TRecordSpan span =
          format == bfMol ? FindSdRecord(FileName, N, true) : FindJcampRecord(FileName, N, true);
      if (!span.Found) return false;
      text = ReadRange(FileName, span.Start, span.End);
    }
    switch (format) {
      case bfMol:
        MolfileToStructure(molecule, text, Titles);
        break;
      case bfJcamp:
        JCAMPCSToStructure(molecule, text, Titles);
        break;
      case bfHin:
        HinToStructure(molecule, text);
        break;
      default:
        SmdToStructure(molecule, text);
        break;
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool SaveStructureRecord(TObject* Window, const AnsiString& FileName, const AnsiString& FormatName,
                         TStrings* Titles, int32_t N, const TStrings* DataItems) {
  if (FileName.empty() || FormatName.empty()) return false;
  const int format = BuiltInFormatNumber(FormatName);
  if (format != bfMol && format != bfJcamp && format != bfHin && format != bfSmd)
    return Target().SaveStructure && Target().SaveStructure(Window, FileName, FormatName);
  TEditedMolecule* molecule = WindowMolecule(Window);
  if (molecule == nullptr) return false;
  try {
    // The whole file is replaced, whatever N is; Titles and DataItems are not written.
    if (format == bfHin || format == bfSmd) {
      const AnsiString text = StructureTextOfFormat(format, molecule);
      return !text.empty() && WriteWholeFile(FileName, text);
    }
    return format == bfMol ? SaveSdRecord(FileName, molecule, Titles, N, DataItems)
                           : SaveJcampRecord(FileName, molecule, Titles, N);
  } catch (const Exception&) {
    return false;
  }
}

void DetectStructureFileFormat(const AnsiString& FileName, int32_t& Count, AnsiString& FormatName) {
  Count = 0;
  FormatName.clear();
  if (FileName.empty()) return;
  try {
    int format = 0;
    int64_t size = -1;
    try {
      TFileStream probe(FileName, fmOpenRead | fmShareDenyNone);
      // Stays -1 when the file cannot be opened, which skips both content checks and leaves the
      // decision to the file extension.
      size = probe.Size();
    } catch (const EFOpenError&) {
    }
    // From this size on only marker lines are looked for and no reader runs. The first marker
    // decides, and a large file without one is named by its extension.
    if (size >= 65500) {
      TLineScanner scan(FileName);
      std::string_view line;
      while (format == 0 && scan.Next(line))
        if (IsSeparator(line))
          format = bfMol;
        else if (StartsWithNoCase(line, "##ATOMLIST"))
          format = bfJcamp;
    } else if (size >= 0) {
      AnsiString text;
      if (ReadWholeFile(FileName, text)) {
        TSimpleMolecule scratch;
        // The first reader that accepts the text wins, so the order decides for content that more
        // than one would take.
        const int order[] = {bfHin, bfMol, bfSmd, bfJcamp};
        for (int candidate : order)
          if (StructureFromTextOfFormat(candidate, &scratch, text)) {
            format = candidate;
            break;
          }
      }
    }
    if (format == bfMol || format == bfJcamp) {
      // A second pass from the top, since the first one may have stopped at the first marker or
      // not scanned lines at all.
      TLineScanner scan(FileName);
      std::string_view line;
      int32_t count = 0;
      while (scan.Next(line))
        if (format == bfMol ? IsSeparator(line) : StartsWithNoCase(line, "##ATOMLIST")) ++count;
      Count = count;
    }
    FormatName = format != 0 ? BuiltInFormatName(format) : FormatNameFromExtension(FileName);
  } catch (const Exception&) {
    // Both results are reset together, so an error halfway through does not leave a format name
    // without its count.
    Count = 0;
    FormatName.clear();
  }
}
