// The print template: one print form or table as a text file followed by the field description of
// its database, and the import that puts the items on the fields of another database by name and
// type.
#include <algorithm>
#include <cmath>

#include "core/int32list.h"
#include "core/numbercolumns.h"
#include "core/story.h"
#include "platform/rtl/ansi.h"
#include "platform/rtl/filehandles.h"
#include "platform/rtl/files.h"
#include "platform/rtl/msgbox.h"
#include "platform/rtl/pascalfile.h"
#include "platform/rtl/sysutils.h"
#include "plugins/customgraphics.h"
#include "printing/printform.h"
#include "schema/dbcontent.h"

namespace {

constexpr char kHeader[] = "#Print_form";
constexpr int32_t kReadBuffer = 4097;
// The most items a stored form can hold.
constexpr int64_t kMaxItems = UINT16_MAX;

// A failure the user sees: a history line and an error box.
void Report(const AnsiString& text) {
  StoryAdd(nullptr, text);
  MessageDlg(text, mtError, {mbOK});
}

// The numbers of a template are outside input: each is read wide and checked before it is used.
bool InRange(int64_t value, int64_t low, int64_t high) {
  return value >= low && value <= high;
}

bool ReadFlag(TextFile& f, bool& flag) {
  int64_t value = 0;
  Read(f, value);
  flag = value != 0;
  return InOutRes() == 0 && InRange(value, 0, 1);
}

bool ReadInt(TextFile& f, int32_t& target, int64_t low, int64_t high) {
  int64_t value = 0;
  Read(f, value);
  target = static_cast<int32_t>(std::clamp(value, low, high));
  return InOutRes() == 0 && InRange(value, low, high);
}

bool ReadReal(TextFile& f, float& target) {
  double value = 0;
  Read(f, value);
  target = static_cast<float>(value);
  return InOutRes() == 0 && std::isfinite(target);
}

bool ReadLength(TextFile& f, float& target) {
  return ReadReal(f, target) && target >= 0;
}

void WriteFlags(TNumberColumns& line, std::initializer_list<bool> flags) {
  for (bool flag : flags) line.Number(flag ? 1 : 0, 5);
}

bool ReadHeader(TextFile& f, TPrintFormDescription& form, int64_t& items) {
  Read(f, items);
  bool good = InOutRes() == 0 && InRange(items, 0, kMaxItems) &&
              ReadInt(f, form.NumberColumns, 1, INT16_MAX) && ReadInt(f, form.NumberRows, 1, INT16_MAX);
  for (float* length : {&form.LeftMargin, &form.RightMargin, &form.TopMargin, &form.BottomMargin,
                        &form.HDistance, &form.VDistance})
    good = good && ReadLength(f, *length);
  for (bool* flag : {&form.HasHeader, &form.HasBorder, &form.HasPageNumbers, &form.HasDateTime,
                     &form.FIsPortrait, &form.IsTable, &form.IsRowFilling})
    good = good && ReadFlag(f, *flag);
  Readln(f);
  return good && InOutRes() == 0;
}

void ReadPicture(TextFile& f, TSinglePrintForm& item) {
  AnsiString text;
  Readln(f, text);
  TGUID id{};
  const bool parsed = TryStringToGUID(Trim(text), id);
  item.FPictureID = id;
  // A line that is no GUID names no plug-in either.
  if (!parsed || CustomGraphicDLLName(id).empty()) {
    Report(Format("Custom graphics DLL with CLSID %s was not found", text));
    item.FPictureStyle = 0;
  }
}

// One item; false at a read error or a value out of range.
bool ReadItem(TextFile& f, TSinglePrintForm& item) {
  int32_t atomPicture = 0, binarySize = 0, fontStyle = 0, fieldAlignment = 0, dataAlignment = 0;
  bool good = ReadInt(f, item.FFieldID, INT32_MIN, INT32_MAX) && ReadInt(f, item.X, INT32_MIN, INT32_MAX) &&
              ReadInt(f, item.Y, INT32_MIN, INT32_MAX) && ReadInt(f, item.W, 0, INT32_MAX) &&
              ReadInt(f, item.H, 0, INT32_MAX) && ReadInt(f, item.FFontHeight, 1, INT16_MAX) &&
              ReadInt(f, item.FRealStyle, INT32_MIN, INT32_MAX) &&
              ReadInt(f, item.FPictureStyle, 0, PrintPluginPictureStyle) &&
              ReadInt(f, item.FHistoStep, INT32_MIN, INT32_MAX) && ReadInt(f, atomPicture, 0, UINT8_MAX) &&
              ReadInt(f, binarySize, 0, UINT8_MAX);
  Readln(f);
  if (!good || InOutRes() != 0) return false;
  item.FAtomAssignePicture = static_cast<uint8_t>(atomPicture);
  item.BinarySize = static_cast<uint8_t>(binarySize);
  if (item.FPictureStyle == PrintPluginPictureStyle) ReadPicture(f, item);

  good = ReadInt(f, fontStyle, 0, 15) && ReadInt(f, fieldAlignment, palLeft, palCenter) &&
         ReadInt(f, dataAlignment, palLeft, palCenter);
  for (bool* flag :
       {&item.FHasBorder, &item.FIncludeFieldName, &item.FIsTransparent, &item.FHasRuler, &item.FIsDescendent,
        &item.FShowPoints, &item.FShowSpline, &item.FShowContours, &item.FIsGaussContour, &item.FIsFontScale})
    good = good && ReadFlag(f, *flag);
  Readln(f);
  if (!good || InOutRes() != 0) return false;
  item.FFontStyle = TFontStyles{};
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (fontStyle & (1 << s)) item.FFontStyle.Include(s);
  item.FFieldAlignment = static_cast<uint8_t>(fieldAlignment);
  item.FDataAlignment = static_cast<uint8_t>(dataAlignment);

  for (float* real : {&item.FLineWidth, &item.FSOR, &item.FAngle, &item.FRatio, &item.FRatio1, &item.FRatio2})
    good = good && ReadReal(f, *real);
  Readln(f);
  if (!good || InOutRes() != 0) return false;

  AnsiString fontName, dllName;
  Readln(f, fontName);
  Readln(f, dllName);
  item.FFontName = fontName.substr(0, MaxPrintFontName);
  item.DLLName = dllName.substr(0, MaxPrintDLLName);
  if (item.BinarySize > 0) {
    // Exactly BinarySize bytes, whatever they are (line ends too); the end of the file reads as 0.
    for (uint8_t i = 0; i < item.BinarySize; ++i) {
      char c = 0;
      if (!Eof(f)) Read(f, c);
      item.BinaryArray[i] = static_cast<uint8_t>(c);
    }
    Readln(f);
  }
  return InOutRes() == 0;
}

}  // namespace

bool TPrintFormDescription::SaveToTextFile(const TFullDBContent* DBContent, const AnsiString& FileName) {
  if (!DBContent) return false;
  MoveItemsToOrigin();
  const AnsiString failure = Format("Can not create file: %s.", FileName);
  // The new file replaces the old one only once it is complete.
  std::unique_ptr<TAtomicFile> target;
  try {
    target = std::make_unique<TAtomicFile>(FileName);
  } catch (const Exception&) {
    Report(failure);
    return false;
  }
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, target->TempFileName());
  Rewrite(f);
  if (IOResult() != 0) {
    Report(failure);
    return false;
  }
  Writeln(f, kHeader);
  {
    TNumberColumns line(f);
    line.Number(DataCount(), 5).Number(NumberColumns, 5).Number(NumberRows, 5);
    for (float length : {LeftMargin, RightMargin, TopMargin, BottomMargin, HDistance, VDistance})
      line.Real(length, 10, 3);
    WriteFlags(line, {HasHeader, HasBorder, HasPageNumbers, HasDateTime, FIsPortrait, IsTable, IsRowFilling});
    WriteLineEnd(f);
  }
  Writeln(f, FormName);
  for (const TSinglePrintForm& e : FFormData) {
    const int32_t style = std::min(e.FPictureStyle, PrintPluginPictureStyle);
    TNumberColumns(f)
        .Number(e.FFieldID, 10)
        .Number(e.X, 10)
        .Number(e.Y, 10)
        .Number(e.W, 10)
        .Number(e.H, 10)
        .Number(e.FFontHeight, 5)
        .Number(e.FRealStyle, 5)
        .Number(style, 5)
        .Number(e.FHistoStep, 5)
        .Number(e.FAtomAssignePicture, 5)
        .Number(e.BinarySize, 5);
    WriteLineEnd(f);
    if (style == PrintPluginPictureStyle) Writeln(f, GUIDToString(e.FPictureID));
    TNumberColumns flags(f);
    flags.Number(e.FFontStyle.Bits(), 5).Number(e.FFieldAlignment, 5).Number(e.FDataAlignment, 5);
    WriteFlags(flags, {e.FHasBorder, e.FIncludeFieldName, e.FIsTransparent, e.FHasRuler, e.FIsDescendent,
                       e.FShowPoints, e.FShowSpline, e.FShowContours, e.FIsGaussContour, e.FIsFontScale});
    WriteLineEnd(f);
    TNumberColumns reals(f);
    for (float real : {e.FLineWidth, e.FSOR, e.FAngle, e.FRatio, e.FRatio1, e.FRatio2})
      reals.Real(real, 12, 3);
    WriteLineEnd(f);
    Writeln(f, e.FFontName);
    Writeln(f, e.DLLName);
    if (e.BinarySize > 0)
      Writeln(f, std::string_view(reinterpret_cast<const char*>(e.BinaryArray.data()), e.BinarySize));
  }
  bool result = IOResult() == 0 && DBContent->SaveAsText(f);
  CloseFile(f);
  if (IOResult() != 0) result = false;
  if (!result) return false;
  try {
    target->Commit();
  } catch (const Exception&) {
    return false;
  }
  return true;
}

std::unique_ptr<TPrintFormDescription> TPrintFormDescription::CreateFromTextFile(const AnsiString& FileName) {
  if (!FileExists(FileName)) throw EFormContent(Format("File %s does not exists!", FileName));
  TIOCheckScope checks(false);
  TextFile f;
  AssignFile(f, FileName);
  SetTextBuf(f, kReadBuffer);
  Reset(f);
  const int error = IOResult();
  if (f.Mode() != fmInput || error != 0) throw EFormContent(Format("Can not open file %s.", FileName));

  bool found = false;
  while (!Eof(f) && InOutRes() == 0) {
    AnsiString line;
    Readln(f, line);
    if (line.starts_with(kHeader)) {
      found = true;
      break;
    }
  }
  auto form = std::make_unique<TPrintFormDescription>();
  int64_t items = 0;
  if (found && !ReadHeader(f, *form, items)) found = false;
  if (!found) {
    CloseFile(f);
    IOResult();
    throw EFormContent(Format("File %s does not contain print form.", FileName));
  }
  AnsiString name;
  Readln(f, name);
  form->FormName = Trim(name);
  // The count comes from the file: reading also stops where the file ends or an item is damaged.
  for (int64_t i = 0; i < items && InOutRes() == 0 && !SeekEof(f); ++i) {
    TSinglePrintForm item;
    if (!ReadItem(f, item)) break;
    form->FFormData.push_back(item);
  }
  CloseFile(f);
  IOResult();
  return form;
}

TPrintFormDescription* TFullPrintFormContent::LoadFromTextFile(const TFullDBContent* CurrentContent,
                                                               const AnsiString& FileName) {
  std::unique_ptr<TFullDBContent> fileContent = TFullDBContent::CreateFromFile(FileName);
  std::unique_ptr<TPrintFormDescription> form = TPrintFormDescription::CreateFromTextFile(FileName);
  if (!CurrentContent) return nullptr;
  TInt32List matches;
  fileContent->AutoFieldMatch(*CurrentContent, matches, false);
  for (uint32_t n = 1; n <= form->DataCount(); ++n) {
    TSinglePrintForm e = form->GetData(n);
    if (e.FFieldID == 0) continue;
    int32_t destination = -1;
    for (int32_t i = 0; i < fileContent->Count() && i < matches.Count(); ++i) {
      const TSingleBase* field = fileContent->GetItem(i);
      if (field && field->ThisID == e.FFieldID) {
        destination = matches.AsLongint(i);
        break;
      }
    }
    const TSingleBase* target = destination >= 0 ? CurrentContent->GetItem(destination) : nullptr;
    // No field at all, rather than an ID that a real field of the target may carry.
    e.FFieldID = target ? target->ThisID : UndefInteger;
    form->SetData(n, e);
  }
  form->RemoveUndefined(CurrentContent);
  AnsiString name = form->FormName;
  const auto taken = [this](const AnsiString& candidate) {
    return std::any_of(FItems.begin(), FItems.end(),
                       [&](const auto& other) { return other && AnsiSameText(other->FormName, candidate); });
  };
  while (taken(name)) name += "_1";
  form->FormName = name;
  Add(form.get());
  return FItems.back().get();
}
