// Reading JCAMP-DX spectrum files into two-column array values.

#include <cfloat>
#include <cmath>
#include <vector>

#include "core/int32list.h"
#include "core/jcampline.h"
#include "core/textutils.h"
#include "core/undef.h"
#include "core/virtarray.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "records/jcampfiles.h"
#include "records/rowcells.h"
#include "records/singleentry.h"

namespace {

// A value holds at most this many rows.
constexpr size_t kMaxRows = 0xFFFF;

// A real that fits a single; false for text that is no number or a number beyond the single range.
bool ParseSingle(std::string_view text, float& value) {
  double d;
  if (!TryStrToFloat(Trim(text), d) || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
  value = static_cast<float>(d);
  return true;
}

// The text before the first ','.
std::string_view BeforeComma(std::string_view text) {
  return text.substr(0, text.find(','));
}

// The next non-empty data line, cut at "$$", tabs made blanks and trimmed; false at the end of the file.
bool NextDataLine(TextFile& File, AnsiString& Raw, AnsiString& Cut) {
  while (!Eof(File)) {
    Readln(File, Raw);
    Cut = CutDollarComment(Raw);
    TrimBlanks(Cut);
    if (!Cut.empty()) return true;
  }
  return false;
}

bool HoldsLabel(const AnsiString& text) {
  return text.find("##") != AnsiString::npos;
}

// Skips the lines up to and including the next one that holds "##".
void SkipBlock(TextFile& File, AnsiString& Line) {
  AnsiString cut;
  while (NextDataLine(File, Line, cut))
    if (HoldsLabel(cut)) return;
  Line.clear();
}

// The blank-separated tokens of a line.
std::vector<std::string_view> Tokens(std::string_view text) {
  std::vector<std::string_view> tokens;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) tokens.push_back(text.substr(start, i - start));
  }
  return tokens;
}

// The rows read from one block, stored in the value at its end.
class TBlockRows {
 public:
  explicit TBlockRows(TSingleEntry& Entry) : FEntry(Entry) {}
  bool Full() const { return FX.size() + FIX.size() + FEntry.NRow() >= kMaxRows; }
  void Add(float X, float Y) {
    if (Full()) return;
    FX.push_back(X);
    FY.push_back(Y);
  }
  void AddInteger(int32_t X, int32_t Y) {
    if (Full()) return;
    FIX.push_back(X);
    FIY.push_back(Y);
  }
  // Number arrays: the rows follow the value's own.
  void StoreRows() {
    const bool integer = FEntry.FFieldType == ftv::Integer;
    const size_t n = integer ? FIX.size() : FX.size();
    if (n == 0) return;
    TVirtArray& rows = *FEntry.FRows;
    const uint32_t old = rows.MaxIndex();
    if (!rows.ReDim(old + static_cast<uint32_t>(n))) return;
    for (size_t i = 0; i < n; ++i) {
      const uint32_t r = old + static_cast<uint32_t>(i) + 1;
      if (integer) {
        PutRowCell(rows, r, 0, FIX[i]);
        PutRowCell(rows, r, 1, FIY[i]);
      } else {
        PutRowCell(rows, r, 0, FX[i]);
        PutRowCell(rows, r, 1, FY[i]);
      }
    }
    FEntry.SetNRow(static_cast<uint16_t>(old + n));
  }
  // A packed array: the points become its evenly spaced samples.
  void StorePacked() {
    if (FX.empty()) return;
    const auto n = static_cast<uint32_t>(FX.size());
    TFloatListar x(n), y(n);
    for (uint32_t i = 0; i < n; ++i) {
      x.PutData(i + 1, FX[i]);
      y.PutData(i + 1, FY[i]);
    }
    FEntry.SetXYData({&x, &y});
  }

 private:
  TSingleEntry& FEntry;
  std::vector<float> FX, FY;
  std::vector<int32_t> FIX, FIY;
};

// (XY..XY): one pair a line.
void ReadXYBlock(TextFile& File, TSingleEntry& Entry, float XFactor, float YFactor, AnsiString& Line) {
  const bool integer = Entry.FFieldType == ftv::Integer;
  const bool packed = Entry.FFieldType == ftv::PackedArray;
  TBlockRows rows(Entry);
  AnsiString cut;
  Line.clear();
  AnsiString raw;
  while (NextDataLine(File, raw, cut)) {
    Line = raw;
    if (HoldsLabel(cut)) break;
    if (integer) {
      for (char& c : cut)
        if (c == ',') c = ' ';
    }
    const std::vector<std::string_view> tokens = Tokens(cut);
    if (tokens.size() < 2) continue;
    float x, y;
    if (!ParseSingle(tokens[0], x)) continue;
    const bool yParsed = ParseSingle(tokens[1], y);
    if (integer) {
      const int32_t ix = RealToIntUndef(x), iy = yParsed ? RealToIntUndef(y) : UndefInteger;
      // Numbers beyond the integer range do not parse as integers.
      if (yParsed && ix != UndefInteger && iy != UndefInteger) rows.AddInteger(ix, iy);
      continue;
    }
    if (!yParsed) continue;
    if (XFactor != UndefReal) x *= XFactor;
    if (YFactor != UndefReal) y *= YFactor;
    rows.Add(x, y);
  }
  if (packed) {
    rows.StorePacked();
  } else {
    rows.StoreRows();
  }
}

// (X++(Y..Y)): ordinates at even steps from FirstX to LastX.
void ReadCompressedBlock(TextFile& File, int32_t NPoints, TSingleEntry& Entry, float YFactor, float FirstX,
                         float LastX, AnsiString& Line) {
  const bool packed = Entry.FFieldType == ftv::PackedArray;
  TBlockRows rows(Entry);
  TInt32List values;
  AnsiString raw, cut;
  Line.clear();
  int64_t k = 0;  // points read
  bool first = true, firstCompressed = false, previousDif = false;
  while (NextDataLine(File, raw, cut)) {
    Line = raw;
    if (HoldsLabel(cut)) break;
    // Once the value is full, the rest of the block is only passed over.
    if (rows.Full()) continue;
    float x;
    bool compressed = false, difUsed = false;
    if (ParseJcampDataLine(cut, &values, x, compressed, difUsed) != 0) {
      if (!packed) rows.StoreRows();
      SkipBlock(File, Line);
      return;
    }
    if (first) firstCompressed = compressed;
    const int32_t count = values.Count();
    // The last ordinate of a line in difference form comes again at the start of the next line.
    const int32_t start = !first && previousDif && count > 1 ? 1 : 0;
    // A closing line with only the check value of the last point.
    const bool closingCheck = firstCompressed && count == 1 && k >= NPoints;
    if (!closingCheck) {
      for (int32_t i = start; i < count; ++i) {
        float y = values.AsSingle(i);
        if (YFactor != UndefReal) y *= YFactor;
        const double abscissa =
            FirstX + (static_cast<double>(LastX) - FirstX) * static_cast<double>(k) / (NPoints - 1);
        rows.Add(static_cast<float>(abscissa), y);
        ++k;
      }
    }
    previousDif = difUsed;
    first = false;
  }
  if (packed) {
    rows.StorePacked();
  } else {
    rows.StoreRows();
  }
}

// The label of a label line ("##" label '=' value), upper-cased with '_' as blanks; false for other lines.
bool SplitLabel(const AnsiString& Text, AnsiString& Label, AnsiString& Value) {
  if (Text.rfind("##", 0) != 0) return false;
  const size_t eq = Text.find('=');
  if (eq == AnsiString::npos) return false;
  Label = UpperCase(std::string_view(Text).substr(2, eq - 2));
  for (char& c : Label)
    if (c == '_') c = ' ';
  Label = Trim(Label);
  Value = Trim(std::string_view(Text).substr(eq + 1));
  return true;
}

}  // namespace

void ReadJcampSpectrumBlock(TextFile& File, const AnsiString& DataForm, int32_t NPoints, TSingleEntry& Entry,
                            float XFactor, float YFactor, float FirstX, float LastX, AnsiString& Line) {
  const int32_t type = Entry.FFieldType;
  const bool numbers = (type == ftv::Real || type == ftv::RealUnits || type == ftv::Integer) &&
                       Entry.FArraySize == 2 && !Entry.FIsRange;
  const bool takes = (numbers || type == ftv::PackedArray) && !Entry.FIsAtomAssigned && Entry.FRows;
  if (takes && (DataForm.find("XY..XY") != AnsiString::npos || DataForm.empty())) {
    ReadXYBlock(File, Entry, XFactor, YFactor, Line);
  } else if (takes && DataForm.find("X++") != AnsiString::npos && FirstX != UndefReal && LastX != UndefReal &&
             NPoints > 1 && type != ftv::Integer) {
    ReadCompressedBlock(File, NPoints, Entry, YFactor, FirstX, LastX, Line);
  } else {
    SkipBlock(File, Line);
  }
}

bool ReadJcampSpectrumFile(TextFile& File, TSingleEntry& Entry, bool IsMass) {
  int32_t nPoints = UndefInteger;
  float firstX = UndefReal, lastX = UndefReal, xFactor = UndefReal, yFactor = UndefReal;
  AnsiString line, label, value;
  bool pending = false;  // line is the label line that ended a block
  for (;;) {
    if (!pending) {
      if (Eof(File)) return Entry.NRow() > 0;
      Readln(File, line);
    }
    pending = false;
    AnsiString text = CutDollarComment(line);
    TrimBlanks(text);
    if (!SplitLabel(text, label, value)) continue;
    if (label == "END") return Entry.NRow() > 0;
    if (label == "NPOINTS" || label == "VAR DIM") {
      if (!TryStrToInt(Trim(BeforeComma(value)), nPoints)) nPoints = 0;
    } else if (label == "FIRSTX" || label == "FIRST") {
      if (!ParseSingle(BeforeComma(value), firstX)) firstX = UndefReal;
    } else if (label == "LASTX" || label == "LAST") {
      if (!ParseSingle(BeforeComma(value), lastX)) lastX = UndefReal;
    } else if (!IsMass && (label == "XFACTOR" || label == "YFACTOR")) {
      float& factor = label == "XFACTOR" ? xFactor : yFactor;
      if (!ParseSingle(value, factor)) factor = UndefReal;
    } else if (label == "XYDATA" || label == "DATA TABLE" || label == "PEAK TABLE" || label == "DATA" ||
               (IsMass && label == "PEAKTABLE")) {
      ReadJcampSpectrumBlock(File, value, nPoints, Entry, xFactor, yFactor, firstX, lastX, line);
      if (Entry.NRow() > 0) return true;
      pending = HoldsLabel(line);
    }
  }
}
