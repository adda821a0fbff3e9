// The stored form of print forms in the definition file, the same in files and on streams.
#include <algorithm>
#include <bit>

#include "printing/printform.h"
#include "schema/blockio.h"
#include "schema/dbcontent.h"
#include "schema/storedlist.h"

namespace {

using namespace schemaio;

// The fewest bytes an item takes: nine numbers, fifteen bytes, six singles and two empty texts.
constexpr int64_t kMinItemBytes = 9 * 4 + 15 + 6 * 4 + 2;

// Writes the fields grouped by type, not in the order of the struct. LoadItem reads the same
// sequence, so a change to one needs the same change in the other, and kMinItemBytes must follow.
template <class TSink>
bool SaveItem(TWriter<TSink>& w, const TSinglePrintForm& e, int32_t version) {
  // All plug-in styles are stored as 100, with the GUID below telling which plug-in: 103 is
  // written as 100 and comes back as 100.
  const int32_t style = std::min(e.FPictureStyle, PrintPluginPictureStyle);
  for (int32_t value : {e.FFieldID, e.X, e.Y, e.W, e.H, e.FFontHeight, e.FRealStyle, style, e.FHistoStep})
    if (!w.Number(value)) return false;
  // BinarySize goes out here, well before its bytes, because the reader needs it to know how many
  // follow.
  for (uint8_t value :
       {e.FAtomAssignePicture, e.BinarySize, e.FFontStyle.Bits(), e.FFieldAlignment, e.FDataAlignment})
    if (!w.Number(value)) return false;
  for (bool flag : {e.FHasBorder, e.FIncludeFieldName, e.FIsTransparent, e.FHasRuler, e.FIsDescendent,
                    e.FShowPoints, e.FShowSpline, e.FShowContours, e.FIsGaussContour, e.FIsFontScale})
    if (!w.Number(uint8_t{flag})) return false;
  // Stored as bit patterns, so the values come back exactly.
  for (float value : {e.FLineWidth, e.FSOR, e.FAngle, e.FRatio, e.FRatio1, e.FRatio2})
    if (!w.Number(std::bit_cast<uint32_t>(value))) return false;
  if (!w.Str8(e.FFontName.substr(0, MaxPrintFontName)) || !w.Str8(e.DLLName)) return false;
  // Only the used part of the array is written. A one-byte size cannot exceed its 255 bytes.
  if (e.BinarySize > 0 && !w.Bytes(e.BinaryArray.data(), e.BinarySize)) return false;
  if (style == PrintPluginPictureStyle && !w.Guid(e.FPictureID)) return false;
  return version <= 10 || w.Reserved();
}

// Reads what SaveItem writes and stops at the first failed read, leaving e partly filled.
template <class TSource>
bool LoadItem(TReader<TSource>& r, TSinglePrintForm& e, int32_t version, bool flagFound) {
  // Gives defined values to what the data may not hold, such as the GUID of an ordinary style and
  // the unused end of BinaryArray.
  e = TSinglePrintForm{};
  for (int32_t* value :
       {&e.FFieldID, &e.X, &e.Y, &e.W, &e.H, &e.FFontHeight, &e.FRealStyle, &e.FPictureStyle, &e.FHistoStep})
    if (!r.Number(*value)) return false;
  uint8_t style = 0;
  for (uint8_t* value :
       {&e.FAtomAssignePicture, &e.BinarySize, &style, &e.FFieldAlignment, &e.FDataAlignment})
    if (!r.Number(*value)) return false;
  // Rebuilt from the four known styles; other bits are dropped.
  e.FFontStyle = TFontStyles{};
  for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut})
    if (style & (1u << s)) e.FFontStyle.Include(s);
  for (bool* flag : {&e.FHasBorder, &e.FIncludeFieldName, &e.FIsTransparent, &e.FHasRuler, &e.FIsDescendent,
                     &e.FShowPoints, &e.FShowSpline, &e.FShowContours, &e.FIsGaussContour, &e.FIsFontScale}) {
    // Read as a number first, so that any value but 0 counts as true.
    uint8_t byte = 0;
    if (!r.Number(byte)) return false;
    *flag = byte != 0;
  }
  for (float* value : {&e.FLineWidth, &e.FSOR, &e.FAngle, &e.FRatio, &e.FRatio1, &e.FRatio2}) {
    uint32_t bits = 0;
    if (!r.Number(bits)) return false;
    *value = std::bit_cast<float>(bits);
  }
  if (!r.Str8(e.FFontName) || !r.Str8(e.DLLName)) return false;
  // The stored length may exceed the limit, so the name is cut on reading as well as on writing.
  if (e.FFontName.size() > MaxPrintFontName) e.FFontName.resize(MaxPrintFontName);
  if (e.BinarySize > 0 && !r.Bytes(e.BinaryArray.data(), e.BinarySize)) return false;
  // SaveItem caps the style at 100, so testing for equality finds each item it wrote with a GUID.
  if (e.FPictureStyle == PrintPluginPictureStyle && !r.Guid(e.FPictureID)) return false;
  // Up to version 10 an item ends here. Later versions have a reserved part, read only when the
  // enclosing list carried the version bit.
  return version <= 10 || !flagFound || r.Reserved();
}

}  // namespace

// Reads the form's head, then its items, and returns the bytes read. After -1 the form may hold
// new page values with missing or default items, so it should not be used.
template <class TSource>
int32_t TPrintFormDescription::Load(TSource source, int32_t version, bool flagFound) {
  TReader<TSource> r(source);
  FFormData.clear();
  uint16_t items = 0;
  if (!r.Str8(FormName) || !r.Number(items) || !r.Number(NumberColumns) || !r.Number(NumberRows)) return -1;
  for (float* value : {&LeftMargin, &RightMargin, &TopMargin, &BottomMargin, &HDistance, &VDistance}) {
    uint32_t bits = 0;
    if (!r.Number(bits)) return -1;
    *value = std::bit_cast<float>(bits);
  }
  for (bool* flag : {&HasHeader, &HasBorder, &FIsPortrait, &HasPageNumbers, &HasDateTime, &IsTable}) {
    uint8_t byte = 0;
    if (!r.Number(byte)) return -1;
    *flag = byte != 0;
  }
  // Versions up to 3 have no byte for this, so their forms load as row filling.
  IsRowFilling = true;
  if (version > 3) {
    uint8_t byte = 0;
    if (!r.Number(byte)) return -1;
    IsRowFilling = byte != 0;
  }
  if (version > 10 && flagFound && !r.Reserved()) return -1;
  // Checks the item count against the data left before making room, so that a damaged count fails
  // early. An item takes at least 36 + 15 + 24 + 2 = 77 bytes, so 1000 items need 77000.
  if (!r.Holds(items * kMinItemBytes)) return -1;
  FFormData.assign(items, TSinglePrintForm{});
  for (TSinglePrintForm& item : FFormData)
    if (!LoadItem(r, item, version, flagFound)) return -1;
  return r.Total();
}

// Writes the sequence that Load reads for the same version and returns the bytes written.
template <class TSink>
int32_t TPrintFormDescription::Save(TSink sink, int32_t version) {
  // Changes the form itself, not a copy, and the change stays even when the write fails.
  MoveItemsToOrigin();
  TWriter<TSink> w(sink);
  // The count is stored in 16 bits, where 65536 would become 0. Tested before anything is written.
  if (FFormData.size() > UINT16_MAX) return -1;
  if (!w.Str8(FormName) || !w.Number(static_cast<uint16_t>(FFormData.size())) || !w.Number(NumberColumns) ||
      !w.Number(NumberRows))
    return -1;
  for (float value : {LeftMargin, RightMargin, TopMargin, BottomMargin, HDistance, VDistance})
    if (!w.Number(std::bit_cast<uint32_t>(value))) return -1;
  // The order differs from the declarations in the class, with FIsPortrait third; Load uses the
  // same order.
  for (bool flag : {HasHeader, HasBorder, FIsPortrait, HasPageNumbers, HasDateTime, IsTable})
    if (!w.Number(uint8_t{flag})) return -1;
  // The row-filling byte only where the version's reader reads it, so that a form kept at an old
  // version reads back what was written.
  if (version > 3 && !w.Number(uint8_t{IsRowFilling})) return -1;
  // Written for each version above 10, without a flag; on reading, flagFound decides whether it is
  // expected.
  if (version > 10 && !w.Reserved()) return -1;
  for (const TSinglePrintForm& item : FFormData)
    if (!SaveItem(w, item, version)) return -1;
  return w.Total();
}

// This and the next three methods differ only in the source or sink they wrap, which keeps the
// stored form the same for files and streams.
int32_t TPrintFormDescription::LoadFromFile(int F, int32_t DataID, bool flagFound) {
  return Load(THandleSource{F}, DataID, flagFound);
}
int32_t TPrintFormDescription::SaveToFile(File& F, int32_t DBVersion) {
  return Save(TFileSink{F}, DBVersion);
}
int32_t TPrintFormDescription::LoadFromStream(TStream& Stream, int32_t DataID, bool flagFound) {
  return Load(TStreamSource{Stream}, DataID, flagFound);
}
int32_t TPrintFormDescription::SaveToStream(TStream& Stream, int32_t DBVersion) {
  return Save(TStreamSink{Stream}, DBVersion);
}

int32_t TFullPrintFormContent::SaveToFile(File& F, int32_t DBVersion) const {
  // The list is const, yet each form reaches the callback as non-const, because saving moves its
  // items. The callback writes to the same F as the list, so the order of the calls sets the order
  // in the file.
  return SaveItemList(*this, TFileSink{F}, DBVersion,
                      [&](TPrintFormDescription& form) { return form.SaveToFile(F, DBVersion); });
}
int32_t TFullPrintFormContent::LoadFromFile(int F, int32_t DataID) {
  // LoadItemList hands flagFound to the callback, and each form passes it on to its items to
  // decide on the reserved parts.
  return LoadItemList<TPrintFormDescription>(
      *this, THandleSource{F},
      [&](TPrintFormDescription& form, bool flagFound) { return form.LoadFromFile(F, DataID, flagFound); });
}
int32_t TFullPrintFormContent::SaveToStream(TStream& Stream, int32_t DBVersion) const {
  // Must stay in step with SaveToFile: the same list routine and version, with only the sink and
  // the form's method changed.
  return SaveItemList(*this, TStreamSink{Stream}, DBVersion,
                      [&](TPrintFormDescription& form) { return form.SaveToStream(Stream, DBVersion); });
}
int32_t TFullPrintFormContent::LoadFromStream(TStream& Stream, int32_t DataID) {
  return LoadItemList<TPrintFormDescription>(*this, TStreamSource{Stream},
                                             [&](TPrintFormDescription& form, bool flagFound) {
                                               // The form reads from the same stream as the list,
                                               // so it has to use up exactly its own bytes for the
                                               // next form to start in the right place.
                                               return form.LoadFromStream(Stream, DataID, flagFound);
                                             });
}
